// The field dialogs: NewFieldDlg ("New Field": a name, optionally copying another field's
// entries) and FieldPropDlg ("New/Edit Field": every property of one field, written on OK in
// a fixed entry order after the name checks and the required-value checks).
#pragma once

#include <string>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class SSftTree;
class TComboBox;
class TEdit;

class NewFieldDlg : public DefinitionDialog {
public:
    explicit NewFieldDlg(TWindow* parent);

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

class FieldPropDlg : public DefinitionDialog {
public:
    // section: the field's subsection; tagged: the definition's fields carry tags.
    FieldPropDlg(TWindow* parent, HINISECTION section, bool tagged);

    bool Find(TEventInfo& event) override;
    // The name the field was saved under by OK.
    const std::string& GetSavedName() const { return savedName_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void FillTerminators();
    void FillTypes();
    void ReadField();
    bool Checked(int id) const;
    void Check(int id, bool on);
    // The checks of OK; false, with the user told why, when the field cannot be written.
    bool NamesAllowed(const std::string& name);
    bool ValuesGiven();
    bool WriteField(const std::string& name);
    int SelectedTerminatorRow() const;
    void SelectTerminatorGroup();
    void CmFixedLength();
    void CmMissingValue();
    void CmNullValue();
    void TerminatorSelected();
    void TerminatorActivated();
    void CeFollowsRadio(TCommandEnabler& enabler);
    void CeNameGiven(TCommandEnabler& enabler);

    HINISECTION section_;
    bool tagged_;
    std::string openingName_;
    std::string savedName_;
    std::string terminatedBy_; // the stored "Terminatedby", kept when no line is selected
    SSftTree* terminators_;
    TComboBox* types_;
    static const TResponse Responses[];
};
