// The field commands; see fieldcommands.h.
#include "fieldcommands.h"

#include "fielddialogs.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "messages.h"
#include "namechecker.h"
#include "resource_ids.h"

namespace fmtdefs {

namespace {

// The commands look a field up by name in the current definition, run the dialogs on its section
// and report the outcome to the caller. An unknown or empty name finds no section, and EditField
// and DeleteField then end without a dialog. New and edited fields are flushed only after the
// properties dialog ended with OK.
HINISECTION FieldSection(const std::string& name) {
    HINISECTION fields = tdf::TdfFindSection(tdf::kFieldSection);
    return fields && !name.empty() ? ini_FindSubSection(fields, name.c_str()) : nullptr;
}

} // namespace

bool FieldsTagged() {
    return tdf::ReadFlag(tdf::TdfFindSection(tdf::kFieldSection), tdf::kFieldsTagged) != 0;
}

NewFieldResult NewField(TWindow* parent) {
    NewFieldResult result;
    NewFieldDlg naming(parent);
    if (naming.Execute() != IDOK) return result;
    // The naming dialog has already created the section when it returns IDOK, so from here on
    // leaving has to either keep or delete it.
    FieldPropDlg properties(parent, naming.GetNewSection(), FieldsTagged());
    if (properties.Execute() != IDOK) {
        // Cancel gives up the new field: the subsection "New Field" made goes again.
        ini_DeleteSection(naming.GetNewSection());
        return result;
    }
    ini_Flush(tdf::CurrentDefinition());
    result.saved = true;
    // The name is taken from the second dialog because the user can still change it there.
    result.savedName = properties.GetSavedName();
    return result;
}

std::string EditField(TWindow* parent, const std::string& name) {
    HINISECTION section = FieldSection(name);
    if (!section) return std::string();
    FieldPropDlg properties(parent, section, FieldsTagged());
    if (properties.Execute() != IDOK) return std::string();
    ini_Flush(tdf::CurrentDefinition());
    return properties.GetSavedName();
}

bool DeleteField(TWindow* parent, const std::string& name) {
    HINISECTION section = FieldSection(name);
    if (!section) return false;
    HWND owner = parent ? parent->GetHandle() : nullptr;
    TDFValidator checker(tdf::CurrentDefinition());
    // Use is checked before the question is asked, and the same checker then supplies the message
    // that completes the warning.
    if (checker.UsedInRecordLayouts(name)) {
        SWarningBox(owner,
                    (LoadText(IDS_DELETION_NOT_ALLOWED) + "\n" + LoadText(IDS_FIELD_USED) + checker.Message())
                        .c_str());
        return false;
    }
    if (SMessageBox(owner, LoadText(IDS_DELETE_FIELD).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    return ini_DeleteSection(section) != 0;
}

} // namespace fmtdefs
