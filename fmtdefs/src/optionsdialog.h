// OptionsDlg, "Record and Field Properties": how the definition's records are framed (fixed
// length or terminated, multiline) and which field options the format uses (tagged, variable
// order, optional). Once a record exists the framing is locked, once a field exists the
// field options are. OK writes the seven entries; Cancel writes nothing.
#pragma once

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class TComboBox;

class OptionsDlg : public DefinitionDialog {
public:
    // Works on the given open document (the current definition, or the New dialog's scratch).
    OptionsDlg(TWindow* parent, HINIFILE document);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void FillTerminators(int recordId, const std::string& terminatedBy);
    void ShowLocks();
    bool Checked(int id) const;
    void Check(int id, bool on);
    void CmFixedLength();
    void CeRecordFraming(TCommandEnabler& enabler);
    void CeFieldOptions(TCommandEnabler& enabler);

    HINIFILE document_;
    TComboBox* terminator_;
    bool recordsLocked_ = false; // a record exists
    bool fieldsLocked_ = false;  // a field exists
    static const TResponse Responses[];
};
