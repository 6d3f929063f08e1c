// The field dialogs; see fielddialogs.h.
#include "fielddialogs.h"

#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "framework/sfttree.h"
#include "messages.h"
#include "nameinput.h"
#include "namechecker.h"
#include "objserver/valuetypes.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/validator.h"

namespace {

// Two dialogs work on field sections. NewFieldDlg checks a name, creates the section at once and
// can copy another field's entries into it; FieldPropDlg then edits such a section. The latter
// fills its lists, loads the entries through ReadField, and on OK checks the name, then the
// values, before WriteField renames the section and stores the controls. ReadField and WriteField
// mirror each other, so an entry added to one needs its counterpart in the other.
constexpr int kNameLimit = 255;
const char kNone[] = "(none)";

// The If Null buttons and the words they store, in the order OK looks at them (each
// replacing the last).
struct NullRule {
    int id;
    const char* word;
};
const NullRule kNullRules[] = {{IDC_FIELD_NULL_OMIT, "Omit"},
                               {IDC_FIELD_NULL_NULLS, "Null"},
                               {IDC_FIELD_NULL_VALUE, "Value"},
                               {IDC_FIELD_NULL_ERROR, "Error"}};

// The position in this array is the alignment's choice number, 0 for left, 1 for right and 2 for
// centre; ReadField and WriteField index it that way, so the order has to match kAlignments.
const int kAlignmentIds[] = {IDC_FIELD_ALIGN_LEFT, IDC_FIELD_ALIGN_RIGHT, IDC_FIELD_ALIGN_CENTER};

// An empty start matches any text, so ReadField checks for an empty type before calling this.
bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && _strnicmp(text.c_str(), start.c_str(), start.size()) == 0;
}

// Copies every entry of the source into the target, name and text, in the source's order.
void CopyEntries(HINISECTION source, HINISECTION target) {
    for (HINIENTRY entry = ini_GetFirstEntry(source); entry; entry = ini_GetNextEntry(entry)) {
        char name[256] = {};
        std::string value(tdf::kEntryBufferSize, '\0');
        // An entry whose name cannot be read is left out, and the copy goes on with the next one.
        if (!ini_GetEntryName(entry, name, sizeof name)) continue;
        ini_GetEntryString(entry, &value[0], int(value.size()));
        // The string is cut at its first terminator, as it would otherwise keep the full buffer
        // size.
        value.resize(strlen(value.c_str()));
        ini_CreateEntryString(target, name, value.c_str());
    }
}

} // namespace

const TResponse NewFieldDlg::Responses[] = {
    OnCommandEnable<&NewFieldDlg::CeNameGiven>(IDOK),
};

// The dialog's own table is searched first, and DefinitionDialog sees only the events it does not
// handle.
bool NewFieldDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

NewFieldDlg::NewFieldDlg(TWindow* parent) : DefinitionDialog(parent, IDD_NEW_FIELD, true) {
    name_ = new TEdit(this, IDC_NEW_FIELD_NAME, kNameLimit);
    name_->SetValidator(new TFilterValidator(fmtdefs::kNameFilter));
    copyFrom_ = new TComboBox(this, IDC_NEW_FIELD_COPY);
}

void NewFieldDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    name_->SendMessage(EM_LIMITTEXT, kNameLimit);
    // Item data 0 turns into a null source in CmOk, so "(none)" copies nothing.
    copyFrom_->SetItemData(copyFrom_->AddString(kNone), 0);
    HINISECTION fields = tdf::TdfFindSection(tdf::kFieldSection);
    if (fields) {
        for (HINISECTION field = ini_GetSubSection(fields); field; field = ini_GetNextSection(field)) {
            const std::string name = tdf::SectionName(field);
            if (name.empty()) continue;
            // The data goes to the index AddString returned, which stays right if the combo box
            // sorts its items. Holding the section handle saves CmOk a lookup by name.
            copyFrom_->SendMessage(CB_SETITEMDATA, WPARAM(copyFrom_->AddString(name.c_str())),
                                   reinterpret_cast<LPARAM>(field));
        }
    }
    // Selecting by text finds "(none)" wherever it was placed; -1 starts the search at the first
    // item.
    copyFrom_->SendMessage(CB_SELECTSTRING, WPARAM(-1), LPARAM(kNone));
    RunControlEnablers();
}

void NewFieldDlg::CeNameGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_NEW_FIELD_NAME).empty());
}

void NewFieldDlg::CmOk() {
    const std::string name = GetItemText(IDC_NEW_FIELD_NAME);
    // A field needs a name: the lists skip empty names, so a nameless field could not be reached.
    if (name.empty() || !fmtdefs::CheckHoldableName(GetHandle(), name)) return;
    TDFValidator checker(tdf::CurrentDefinition());
    // NameInUse has to run before the section is created, or the new section's own name would be
    // found. Its Message is what the box shows.
    if (checker.NameInUse(name)) {
        MessageBoxA(GetHandle(), checker.Message().c_str(), fmtdefs::LoadText(IDS_ERROR).c_str(), MB_OK);
        return;
    }
    // In a definition that has no field section yet, the path of section and name, joined by "::",
    // is used to create the field.
    HINISECTION fields = tdf::TdfFindSection(tdf::kFieldSection);
    newSection_ = fields ? ini_CreateSubSection(fields, name.c_str())
                         : tdf::TdfCreateSection((std::string(tdf::kFieldSection) + "::" + name).c_str());
    // The dialog stays open after a failed creation, so the user can try another name.
    if (!newSection_) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_SECTION).c_str());
        return;
    }
    const int selection = copyFrom_->GetSelIndex();
    HINISECTION source =
        selection >= 0
            ? reinterpret_cast<HINISECTION>(copyFrom_->SendMessage(CB_GETITEMDATA, WPARAM(selection)))
            : nullptr;
    // Copying a section into itself would add entries to the very list being walked, so that case
    // is excluded.
    if (source && source != newSection_) CopyEntries(source, newSection_);
    EndModal(IDOK);
}

const TResponse FieldPropDlg::Responses[] = {
    OnCommand<&FieldPropDlg::CmFixedLength>(IDC_FIELD_FIXED),
    OnCommand<&FieldPropDlg::CmMissingValue>(IDC_FIELD_MISSING_VALUE),
    OnCommand<&FieldPropDlg::CmNullValue>(IDC_FIELD_NULL_VALUE),
    OnChildNotify<&FieldPropDlg::TerminatorSelected>(IDC_FIELD_TERMINATORS, TKN_SELCHANGE),
    OnChildNotify<&FieldPropDlg::TerminatorActivated>(IDC_FIELD_TERMINATORS, TKN_ACTIVATE),
    OnCommandEnable<&FieldPropDlg::CeFollowsRadio>(IDC_FIELD_TERMINATORS),
    OnCommandEnable<&FieldPropDlg::CeFollowsRadio>(IDC_FIELD_LENGTH),
    OnCommandEnable<&FieldPropDlg::CeFollowsRadio>(IDC_FIELD_VALUE),
    OnCommandEnable<&FieldPropDlg::CeFollowsRadio>(IDC_FIELD_EXPORT_VALUE),
    OnCommandEnable<&FieldPropDlg::CeNameGiven>(IDOK),
};

bool FieldPropDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

// The filters refuse unsuitable characters while the user types: the length takes digits only, and
// the name and the tag each have their own filter. Missing values are a matter for ValuesGiven on
// OK.
FieldPropDlg::FieldPropDlg(TWindow* parent, HINISECTION section, bool tagged)
    : DefinitionDialog(parent, IDD_FIELD, true), section_(section), tagged_(tagged) {
    TEdit* name = new TEdit(this, IDC_FIELD_NAME, kNameLimit);
    name->SetValidator(new TFilterValidator(fmtdefs::kNameFilter));
    TEdit* tag = new TEdit(this, IDC_FIELD_TAG, kNameLimit);
    tag->SetValidator(new TFilterValidator(fmtdefs::kTagFilter));
    TEdit* length = new TEdit(this, IDC_FIELD_LENGTH, 0);
    length->SetValidator(new TFilterValidator("0-9"));
    for (int id : {IDC_FIELD_FULL, IDC_FIELD_RIGHT, IDC_FIELD_LEFT})
        new TEdit(this, id, 1);
    terminators_ = new SSftTree(this, IDC_FIELD_TERMINATORS);
    types_ = new TComboBox(this, IDC_FIELD_TYPE);
}

void FieldPropDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    SendDlgItemMessageA(GetHandle(), IDC_FIELD_NAME, EM_LIMITTEXT, kNameLimit, 0);
    for (int id : {IDC_FIELD_FULL, IDC_FIELD_RIGHT, IDC_FIELD_LEFT})
        SendDlgItemMessageA(GetHandle(), id, EM_LIMITTEXT, 1, 0);
    // Both lists have to be filled before ReadField, which looks for the stored terminator and
    // type among their rows.
    FillTerminators();
    FillTypes();
    if (section_) ReadField();
    // This follows ReadField so that a tag just loaded is blanked again. In a definition without
    // tags, WriteField then stores an empty tag and a cleared ignore-case flag.
    if (!tagged_) {
        SetDlgItemTextA(GetHandle(), IDC_FIELD_TAG, "");
        Check(IDC_FIELD_IGNORE_CASE, false);
        ::EnableWindow(::GetDlgItem(GetHandle(), IDC_FIELD_TAG), FALSE);
        ::EnableWindow(::GetDlgItem(GetHandle(), IDC_FIELD_IGNORE_CASE), FALSE);
    }
    RunControlEnablers();
}

// Separators and groups become rows of level 0, with the members of a group below it at level 1.
// Members are there to show what a group contains; the choice itself is made among level 0 rows.
void FieldPropDlg::FillTerminators() {
    for (HINISECTION separator = ini_GetSubSection(tdf::TdfFindSection(tdf::kSeparatorSection)); separator;
         separator = ini_GetNextSection(separator)) {
        const std::string name = tdf::SectionName(separator);
        if (!name.empty()) terminators_->SendMessage(TKM_ADDROW, 0, LPARAM(name.c_str()));
    }
    for (HINISECTION group = ini_GetSubSection(tdf::TdfFindSection(tdf::kGroupSection)); group;
         group = ini_GetNextSection(group)) {
        const std::string name = tdf::SectionName(group);
        if (name.empty()) continue;
        const int row = int(terminators_->SendMessage(TKM_ADDROW, 0, LPARAM(name.c_str())));
        for (const std::string& member : tdf::SplitList(tdf::IniReadEntry(group, tdf::kGroupMembers))) {
            const int line = int(terminators_->SendMessage(TKM_ADDROW, 0, LPARAM(member.c_str())));
            // A row becomes a child of the group through its level, so members have to be added
            // right behind their group and before the next one.
            terminators_->SendMessage(TKM_SETLEVEL, WPARAM(line), 1);
        }
        // The low word of the parameter is 1 to open a row and 0 to close it, as in
        // TerminatorActivated; groups start open.
        terminators_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(1, 0));
    }
}

void FieldPropDlg::FillTypes() {
    for (uint32_t type = 0; type < ::kValueTypeCount; ++type)
        types_->AddString(TyGetName(type));
}

bool FieldPropDlg::Checked(int id) const {
    return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED;
}

void FieldPropDlg::Check(int id, bool on) {
    CheckDlgButton(GetHandle(), id, on ? BST_CHECKED : BST_UNCHECKED);
}

void FieldPropDlg::ReadField() {
    using namespace tdf;
    HWND dialog = GetHandle();
    // The name at opening is kept so that NamesAllowed can tell a rename from an edit under the
    // same name.
    openingName_ = SectionName(section_);
    SetDlgItemTextA(dialog, IDC_FIELD_NAME, openingName_.c_str());
    SetDlgItemTextA(dialog, IDC_FIELD_TAG, IniReadEntry(section_, kTag).c_str());
    Check(IDC_FIELD_IGNORE_CASE, ReadFlag(section_, kIgnoreCase) != 0);
    // Choice 1 is a terminated field; anything else, such as an entry without a known word, shows
    // as fixed length.
    Check(ReadChoice(section_, kFieldProp, kFieldProps) == 1 ? IDC_FIELD_TERMINATED : IDC_FIELD_FIXED, true);
    SetDlgItemTextA(dialog, IDC_FIELD_LENGTH, IniReadEntry(section_, kFieldFixedLength).c_str());
    terminatedBy_ = IniReadEntry(section_, kFieldTerminatedBy);
    for (int row = 0; row < terminators_->GetRowCount(); ++row) {
        // Only level 0 rows are compared, so a group member that shares its name with the stored
        // terminator is not selected by mistake.
        if (terminators_->GetLevel(row) == 0 && terminators_->GetText(row) == terminatedBy_) {
            terminators_->SendMessage(TKM_SETSELECTEDROW, WPARAM(row));
            break;
        }
    }
    const std::string type = IniReadEntry(section_, kDataType);
    // The stored type may be the beginning of a listed name, in any case: "ab" selects the first
    // type that starts with "Ab". With no stored type the combo box stays unselected, and
    // ValuesGiven asks for a choice.
    if (!type.empty()) {
        for (int index = 0; index < types_->GetCount(); ++index) {
            if (StartsWithNoCase(types_->GetString(index), type)) {
                types_->SetSelIndex(index);
                break;
            }
        }
    }
    // The pad controls hold one character, but the edit limit does not apply to text set by the
    // program, hence the cut here.
    SetDlgItemTextA(dialog, IDC_FIELD_FULL, IniReadEntry(section_, kFullPad).substr(0, 1).c_str());
    SetDlgItemTextA(dialog, IDC_FIELD_RIGHT, IniReadEntry(section_, kRightPad).substr(0, 1).c_str());
    SetDlgItemTextA(dialog, IDC_FIELD_LEFT, IniReadEntry(section_, kLeftPad).substr(0, 1).c_str());
    const int alignment = ReadChoice(section_, kAlignment, kAlignments);
    // An index outside 0 to 2 falls back to left, which leaves one alignment button checked in
    // each case.
    Check(kAlignmentIds[alignment >= 0 && alignment < 3 ? alignment : 0], true);
    Check(ReadChoice(section_, kSetMissingTo, kMissingRules) == 1 ? IDC_FIELD_MISSING_VALUE
                                                                  : IDC_FIELD_MISSING_NULL,
          true);
    SetDlgItemTextA(dialog, IDC_FIELD_VALUE, IniReadEntry(section_, kMissingValue).c_str());
    SetDlgItemTextA(dialog, IDC_FIELD_DECIMALS, IniReadEntry(section_, kDecimals).c_str());
    SetDlgItemTextA(dialog, IDC_FIELD_EXPORT_VALUE, IniReadEntry(section_, kExportValue).c_str());
    // A word that matches none of the rules leaves the four buttons unchecked, and WriteField then
    // keeps the stored entry as it is.
    const std::string ifNull = IniReadEntry(section_, kIfNullExport);
    for (const NullRule& rule : kNullRules)
        if (ifNull == rule.word) Check(rule.id, true);
}

int FieldPropDlg::SelectedTerminatorRow() const {
    return int(terminators_->SendMessage(TKM_GETSELECTEDROW));
}

// A group ends a field as a whole, so selecting one of its members moves the selection to the
// group's row. Should that raise another selection notice, the level test ends it there.
void FieldPropDlg::SelectTerminatorGroup() {
    const int row = SelectedTerminatorRow();
    if (row < 0 || terminators_->GetLevel(row) == 0) return;
    terminators_->SendMessage(TKM_SETSELECTEDROW, WPARAM(terminators_->GetParentRow(row)));
}

void FieldPropDlg::TerminatorSelected() {
    SelectTerminatorGroup();
}

void FieldPropDlg::TerminatorActivated() {
    // Activation works on the caret row, which it opens or closes according to its present state;
    // the selection is then moved to the group as after a plain click.
    const int row = int(terminators_->SendMessage(TKM_GETCARET));
    if (row >= 0) {
        const bool expanded = terminators_->SendMessage(TKM_ISEXPANDED, WPARAM(row)) != 0;
        terminators_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(expanded ? 0 : 1, 0));
    }
    SelectTerminatorGroup();
}

// The length is enabled before it gets the focus, because a disabled window cannot take it. The
// terminator tree is switched off along with it, in line with CeFollowsRadio.
void FieldPropDlg::CmFixedLength() {
    HWND length = ::GetDlgItem(GetHandle(), IDC_FIELD_LENGTH);
    ::EnableWindow(length, TRUE);
    ::EnableWindow(terminators_->GetHandle(), FALSE);
    ::SetFocus(length);
}

// The value control is enabled here because SetFocus would fail on it while disabled;
// CeFollowsRadio keeps it enabled as long as the button is checked.
void FieldPropDlg::CmMissingValue() {
    HWND value = ::GetDlgItem(GetHandle(), IDC_FIELD_VALUE);
    ::EnableWindow(value, TRUE);
    ::SetFocus(value);
}

// As with the missing value, the export value has to be enabled before it can take the focus.
void FieldPropDlg::CmNullValue() {
    HWND value = ::GetDlgItem(GetHandle(), IDC_FIELD_EXPORT_VALUE);
    ::EnableWindow(value, TRUE);
    ::SetFocus(value);
}

void FieldPropDlg::CeFollowsRadio(TCommandEnabler& enabler) {
    switch (enabler.GetId()) {
    case IDC_FIELD_TERMINATORS:
        enabler.Enable(Checked(IDC_FIELD_TERMINATED));
        break;
    case IDC_FIELD_LENGTH:
        // The length follows the Terminated button rather than the Fixed one, the same test that
        // ValuesGiven and WriteField use to decide between the two.
        enabler.Enable(!Checked(IDC_FIELD_TERMINATED));
        break;
    case IDC_FIELD_VALUE:
        enabler.Enable(Checked(IDC_FIELD_MISSING_VALUE));
        break;
    // The remaining id in the response table is the export value, so a further control mapped to
    // this enabler needs a case of its own.
    default:
        enabler.Enable(Checked(IDC_FIELD_NULL_VALUE));
        break;
    }
}

void FieldPropDlg::CeNameGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_FIELD_NAME).empty());
}

bool FieldPropDlg::NamesAllowed(const std::string& name) {
    if (name.empty() || !fmtdefs::CheckHoldableName(GetHandle(), name)) return false;
    // An unchanged name ends the check here, since the lookup below would find the field itself
    // and report it as a duplicate.
    if (name == openingName_) return true;
    TDFValidator checker(tdf::CurrentDefinition());
    if (checker.NameInUse(name)) {
        SWarningBox(GetHandle(),
                    ("\n" + fmtdefs::LoadText(IDS_DUPLICATE_NAME) + checker.Message() + "\n").c_str());
        return false;
    }
    // Record layouts refer to a field by name, so renaming one that is laid out would leave those
    // records pointing at a name that no longer exists. The old name is the one looked up.
    if (checker.UsedInRecordLayouts(openingName_)) {
        SWarningBox(GetHandle(), (fmtdefs::LoadText(IDS_CHANGE_NOT_ALLOWED) + "\n" +
                                  fmtdefs::LoadText(IDS_FIELD_USED) + checker.Message())
                                     .c_str());
        return false;
    }
    return true;
}

bool FieldPropDlg::ValuesGiven() {
    // The messages are gathered so that one box names the whole set of missing values; a text
    // still equal to the starting line break means that nothing is missing.
    std::string problems = "\n";
    if (tagged_ && GetItemText(IDC_FIELD_TAG).empty()) problems += fmtdefs::LoadText(IDS_TAG_REQUIRED);
    const bool terminated = Checked(IDC_FIELD_TERMINATED);
    // Length and terminator exclude each other, so only the one belonging to the checked button is
    // required.
    if (!terminated && GetItemText(IDC_FIELD_LENGTH).empty())
        problems += fmtdefs::LoadText(IDS_LENGTH_REQUIRED);
    if (terminated && SelectedTerminatorRow() < 0) problems += fmtdefs::LoadText(IDS_TERMINATOR_REQUIRED);
    if (types_->GetSelIndex() < 0) problems += fmtdefs::LoadText(IDS_TYPE_REQUIRED);
    if (Checked(IDC_FIELD_MISSING_VALUE) && GetItemText(IDC_FIELD_VALUE).empty())
        problems += fmtdefs::LoadText(IDS_REPLACE_VALUE_REQUIRED);
    if (problems == "\n") return true;
    SWarningBox(GetHandle(), problems.c_str());
    return false;
}

bool FieldPropDlg::WriteField(const std::string& name) {
    using namespace tdf;
    const bool terminated = Checked(IDC_FIELD_TERMINATED);
    const int row = SelectedTerminatorRow();
    // A negative row means that nothing is selected, in which case the name read at opening stands
    // in.
    std::string terminatedBy = row >= 0 ? terminators_->GetText(row) : terminatedBy_;
    std::string length = GetItemText(IDC_FIELD_LENGTH);
    // The side not in use is stored empty: a field switched to a terminator with "12" still in the
    // length control is saved with no length.
    if (terminated)
        length.clear();
    else
        terminatedBy.clear();
    const bool missingValue = Checked(IDC_FIELD_MISSING_VALUE);
    int alignment = 0;
    for (int i = 0; i < 3; ++i)
        if (Checked(kAlignmentIds[i])) alignment = i;
    const int typeIndex = types_->GetSelIndex();
    // The rename comes before the first write, so when it fails the section's entries are still
    // untouched and the dialog can stay open.
    if (!ini_RenameSection(section_, name.c_str())) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_SECTION).c_str());
        return false;
    }
    IniWriteEntry(section_, kTag, tagged_ ? GetItemText(IDC_FIELD_TAG) : std::string());
    WriteFlag(section_, kIgnoreCase, tagged_ && Checked(IDC_FIELD_IGNORE_CASE));
    WriteChoice(section_, kFieldProp, terminated ? 1 : 0, kFieldProps);
    IniWriteEntry(section_, kFieldFixedLength, length);
    IniWriteEntry(section_, kFieldTerminatedBy, terminatedBy);
    // The type is stored as the text of the selected item, not as its index, so the order of the
    // combo box has no bearing on the definition.
    IniWriteEntry(section_, kDataType, typeIndex >= 0 ? types_->GetString(typeIndex) : std::string());
    IniWriteEntry(section_, kFullPad, GetItemText(IDC_FIELD_FULL).substr(0, 1));
    IniWriteEntry(section_, kRightPad, GetItemText(IDC_FIELD_RIGHT).substr(0, 1));
    IniWriteEntry(section_, kLeftPad, GetItemText(IDC_FIELD_LEFT).substr(0, 1));
    WriteChoice(section_, kAlignment, alignment, kAlignments);
    WriteChoice(section_, kSetMissingTo, missingValue ? 1 : 0, kMissingRules);
    // The replacement value is kept only while its button is checked; with missing values set to
    // null, an older value is cleared.
    IniWriteEntry(section_, kMissingValue, missingValue ? GetItemText(IDC_FIELD_VALUE) : std::string());
    IniWriteEntry(section_, kDecimals, GetItemText(IDC_FIELD_DECIMALS).substr(0, kNameLimit));
    const char* ifNull = nullptr;
    // The loop runs through the rules in table order and lets the last checked button win; with
    // none checked ifNull stays null and the entry is not written.
    for (const NullRule& rule : kNullRules)
        if (Checked(rule.id)) ifNull = rule.word;
    if (ifNull) IniCreateEntry(section_, kIfNullExport, ifNull);
    IniWriteEntry(section_, kExportValue, GetItemText(IDC_FIELD_EXPORT_VALUE));
    return true;
}

void FieldPropDlg::CmOk() {
    const std::string name = GetItemText(IDC_FIELD_NAME);
    // The name is checked first, and the values are looked at only when it passes, so the user
    // gets one warning at a time. The name is also sure not to be empty here, which matters
    // because EditField returns an empty name for a cancelled dialog.
    if (!NamesAllowed(name) || !ValuesGiven()) return;
    if (section_ && !WriteField(name)) return;
    // The saved name is set only after WriteField succeeded; NewField and EditField pass it on to
    // their callers.
    savedName_ = name;
    EndModal(IDOK);
}
