// NewTableDlg, "New Conversion Definition": the name of a new definition (proposed as the
// first free "CONVERT<n>", n from 1 to 254), the definition it copies ("(none)" for a new,
// empty one), its kind, and the record and field properties it starts with ("&Properties",
// worked on the scratch definition "dummy.tdf"). OK makes the file in the definitions folder
// and leaves it open as the current definition.
#pragma once

#include <string>

#include "definitiondialog.h"

class TComboBox;
class TEdit;

class NewTableDlg : public DefinitionDialog {
public:
    NewTableDlg(TWindow* parent, const std::string& folder);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmCancel() override;

private:
    void FillCopyFrom();
    void CmProperties();
    void CeNameGiven(TCommandEnabler& enabler);
    // Makes the definition of that name and opens it as the current definition; false, with
    // the user told why, when it could not be made.
    bool CreateDefinition(const std::string& name);
    bool CreateEmpty(const std::string& path);
    bool CreateCopy(const std::string& source, const std::string& path);
    std::string NameText() const;

    std::string folder_;
    TEdit* name_;
    TComboBox* copyFrom_;
    bool dummyUsed_ = false; // "&Properties" made the scratch definition
    static const TResponse Responses[];
};
