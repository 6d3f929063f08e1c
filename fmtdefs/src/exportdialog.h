// DefineExportDlg, "Define Export": the export passes and the record classes each pass
// writes: a coordinate definition offers the reduced point and user-defined classes only. The
// user-defined class may stand in several passes, once in each; any other class in one pass.
#pragma once

#include "passtreedialog.h"

class DefineExportDlg : public PassTreeDialog {
public:
    explicit DefineExportDlg(TWindow* parent);

protected:
    bool FillItems(TListBox& list) override;
    bool MayAdd(int pass, const std::string& description) override;
    void RunLinks(int pass, const std::string& description) override;
};
