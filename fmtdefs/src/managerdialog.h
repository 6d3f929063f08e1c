// StartDlg, the "Conversion Definition Manager": the definition files of the definitions
// folder, "&New" (the New Conversion Definition dialog, then the editor on the new
// definition) and "&Edit" (the editor on the selected file). A file that the definitions
// library refuses is named in a warning and left as it is.
#pragma once

#include <string>

#include "definitiondialog.h"

class TListBox;

class StartDlg : public DefinitionDialog {
public:
    StartDlg(TWindow* parent, const std::string& folder);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;

private:
    void FillList();
    void EnableEdit(bool enable);
    void CmNew();
    void CmEdit();
    void RunEditor();
    void CmClose();
    void FileSelected();

    std::string folder_;
    TListBox* files_;
    static const TResponse Responses[];
};
