// DefineRecordsDlg, "Define Records": the sorted list of the definition's records with New,
// Edit and Delete (a record that passes use is not deleted); and NewRecordDlg, "New Record":
// a record's name (its first 29 characters), optionally copying another record's entries.
#pragma once

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class TComboBox;
class TEdit;
class TListBox;

class DefineRecordsDlg : public DefinitionDialog {
public:
    explicit DefineRecordsDlg(TWindow* parent);
    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;

private:
    void FillList();
    HINISECTION SelectedRecord() const;
    void CmNew();
    void CmEdit();
    void CmDelete();
    void CeSelected(TCommandEnabler& enabler);

    HINISECTION records_ = nullptr;
    TListBox* list_;
    static const TResponse Responses[];
};

class NewRecordDlg : public DefinitionDialog {
public:
    explicit NewRecordDlg(TWindow* parent);
    bool Find(TEventInfo& event) override;
    HINISECTION GetNewSection() const { return newSection_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void CeNameGiven(TCommandEnabler& enabler);

    TEdit* name_;
    TComboBox* copyFrom_;
    HINISECTION newSection_ = nullptr;
    static const TResponse Responses[];
};
