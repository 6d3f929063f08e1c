// DefineTranslationDlg, the "Conversion Definition Editor" of the current definition: its
// file name, data-file extension and conversion name, its seven current properties, and the
// way to the record, import, export and properties dialogs. OK writes the document, renames
// its file when the name changed (refused, with the dialog kept open, when another definition
// has that name) and closes it; Cancel closes it unwritten and removes never-written, empty
// definitions of the folder.
#pragma once

#include <string>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class TEdit;

class DefineTranslationDlg : public DefinitionDialog {
public:
    explicit DefineTranslationDlg(TWindow* parent);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmCancel() override;

private:
    void ShowProperties();
    void RefreshPassButtons();
    bool StoreDescription();
    void CmRecords();
    void CmImport();
    void CmExport();
    void CmProperties();
    void CeNamesGiven(TCommandEnabler& enabler);

    HINIFILE document_;
    std::string folder_;      // with its "\"
    std::string openingName_; // the base name the file had when the editor opened
    TEdit* fileName_;
    TEdit* extension_;
    TEdit* name_;
    static const TResponse Responses[];
};
