// The record layout editor; see recorddialog.h.
#include "recorddialog.h"

#include <stdio.h>
#include <string.h>

#include "fieldcommands.h"
#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/combobutton.h"
#include "framework/messagebox.h"
#include "framework/sfttree.h"
#include "messages.h"
#include "previewwindow.h"
#include "resource_ids.h"
#include "separatorsdialog.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"
#include "winlib/inputdialog.h"
#include "winlib/module.h"

namespace {

// Edits the ordered elements of one record through a RecordLayout. The layout commands find the
// selected element in the tree, change layout_, show the notices it left and rebuild the tree with
// ShowLayout. Group members take rows of their own at level 1, so rows and elements are counted
// differently, and SelectedElement and RowOfElement translate between them. An alias can also be
// edited in place: AliasEditProc posts kEndAliasEdit to the dialog, and EndAliasEdit closes the
// editor and renames the field. StoreRecord writes the record on OK and before the field and
// separator dialogs open.
constexpr size_t kTextLength = 29; // of the name and the identifier
// The editor's limit and the buffer in EndAliasEdit both derive from this: 79 characters and a
// terminator make 80 bytes.
constexpr int kAliasLength = 79;
constexpr int kUsingNameWidth = 125;
const UINT kEndAliasEdit = WM_APP + 21; // wParam: 1 keeps the text, 0 drops it
const char kDialogProperty[] = "fmtdefs.recorddialog";

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    // The comparison stops at the length of start, so "FIELD1" starts with "Field"; an empty start
    // would match every text.
    return text.size() >= start.size() && _strnicmp(text.c_str(), start.c_str(), start.size()) == 0;
}

// The in-place alias editor keeps its keys: Enter keeps the text, Escape drops it, and
// leaving the editor keeps it.
LRESULT CALLBACK AliasEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // LayoutClicked keeps the edit control's former procedure in its user data and the dialog's
    // handle in a window property.
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_USERDATA));
    HWND dialog = static_cast<HWND>(GetPropA(edit, kDialogProperty));
    switch (message) {
    case WM_GETDLGCODE:
        // Without this the dialog manager would take Enter for the default button and Escape for
        // Cancel, and the editor would not see them.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // Posted, not sent: the dialog destroys this edit control in answer, which must wait
            // until the control has left its own procedure.
            PostMessageA(dialog, kEndAliasEdit, wParam == VK_RETURN ? 1 : 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        // The key press was already handled above; passing its character on would make a
        // single-line edit control beep.
        if (wParam == '\r' || wParam == 27) return 0;
        break;
    case WM_KILLFOCUS:
        PostMessageA(dialog, kEndAliasEdit, 1, 0);
        break;
    case WM_NCDESTROY:
        // Window properties have to be removed before their window is gone, and this is the last
        // message the window gets.
        RemovePropA(edit, kDialogProperty);
        break;
    }
    return CallWindowProcA(original, edit, message, wParam, lParam);
}

} // namespace

const TResponse RecordDefDlg::Responses[] = {
    OnCommand<&RecordDefDlg::CmAddField>(IDC_RECORD_ADD_FIELD),
    OnCommand<&RecordDefDlg::CmAddSeparator>(IDC_RECORD_ADD_SEPARATOR),
    OnCommand<&RecordDefDlg::CmUp>(IDC_RECORD_UP),
    OnCommand<&RecordDefDlg::CmDown>(IDC_RECORD_DOWN),
    OnCommand<&RecordDefDlg::CmRemove>(IDC_RECORD_REMOVE),
    OnCommand<&RecordDefDlg::CmRename>(IDC_RECORD_RENAME),
    OnCommand<&RecordDefDlg::CmPreview>(IDC_RECORD_PREVIEW),
    OnCommand<&RecordDefDlg::CmDefineSeparators>(IDC_RECORD_DEFINE_SEPARATORS),
    OnCommand<&RecordDefDlg::CmNewField>(CM_NEW_FIELD),
    OnCommand<&RecordDefDlg::CmEditField>(CM_EDIT_FIELD),
    OnCommand<&RecordDefDlg::CmDeleteField>(CM_DELETE_FIELD),
    OnChildNotify<&RecordDefDlg::SeparatorSelected>(IDC_RECORD_SEPARATORS, TKN_SELCHANGE),
    OnChildNotify<&RecordDefDlg::SeparatorSelected>(IDC_RECORD_SEPARATORS, TKN_ACTIVATE),
    OnChildNotify<&RecordDefDlg::LayoutSelected>(IDC_RECORD_LAYOUT, TKN_SELCHANGE),
    OnChildNotify<&RecordDefDlg::LayoutClicked>(IDC_RECORD_LAYOUT, TKN_LCLICK_CELL),
    OnChildNotify<&RecordDefDlg::LayoutEditorCommit>(IDC_RECORD_LAYOUT, TKN_COMMITEDITOR),
    OnChildNotify<&RecordDefDlg::LayoutEditorClose>(IDC_RECORD_LAYOUT, TKN_CLOSEEDITOR),
    OnMessage<&RecordDefDlg::EvEndAliasEdit>(kEndAliasEdit),
    OnCommandEnable<&RecordDefDlg::CeLayoutCommand>(IDC_RECORD_UP),
    OnCommandEnable<&RecordDefDlg::CeLayoutCommand>(IDC_RECORD_DOWN),
    OnCommandEnable<&RecordDefDlg::CeLayoutCommand>(IDC_RECORD_REMOVE),
    OnCommandEnable<&RecordDefDlg::CeLayoutCommand>(IDC_RECORD_PREVIEW),
    OnCommandEnable<&RecordDefDlg::CeAddField>(IDC_RECORD_ADD_FIELD),
    OnCommandEnable<&RecordDefDlg::CeAddSeparator>(IDC_RECORD_ADD_SEPARATOR),
};

// The dialog's own table is searched first, so an entry there wins over the base dialog's.
bool RecordDefDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

RecordDefDlg::RecordDefDlg(TWindow* parent, int mode, HINISECTION record)
    : DefinitionDialog(parent, IDD_RECORD, true), mode_(mode), record_(record),
      layout_(new RecordLayout(tdf::CurrentDefinition())) {
    fields_ = new TListBox(this, IDC_RECORD_FIELDS);
    separators_ = new SSftTree(this, IDC_RECORD_SEPARATORS);
    layoutTree_ = new SSftTree(this, IDC_RECORD_LAYOUT);
    new SComboButton(this, IDC_RECORD_FIELD_MENU, IDM_FIELD_COMMANDS);
    new TGlyphButton(this, IDC_RECORD_ADD_FIELD, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_RECORD_ADD_SEPARATOR, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_RECORD_DOWN, IDB_COPY_DOWN, IDB_COPY_DOWN_DISABLED);
    new TGlyphButton(this, IDC_RECORD_UP, IDB_MOVE_UP, IDB_MOVE_UP_DISABLED);
    new TGlyphButton(this, IDC_RECORD_REMOVE, IDB_REMOVE, IDB_REMOVE_DISABLED);
    TModule& module = GetCurrentModule();
    // ShowLayout picks by position: 0 is a field, 1 a separator or a group's member, 2 a group.
    const int pictures[3] = {IDB_FIELD, IDB_SEPARATOR, IDB_GROUP};
    for (int i = 0; i < 3; ++i)
        pictures_[i] = module.LoadBitmap(pictures[i]);
}

RecordDefDlg::~RecordDefDlg() {
    for (HBITMAP picture : pictures_)
        if (picture) DeleteObject(picture);
}

void RecordDefDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    TreeKitColumn columns[2] = {};
    columns[0].width = kUsingNameWidth;
    columns[0].title = "Using Name";
    columns[1].width = -1;
    columns[1].title = "Defined Name";
    layoutTree_->SendMessage(TKM_DEFINECOLUMNS, 2, reinterpret_cast<LPARAM>(columns));
    layoutTree_->SetItemFont(reinterpret_cast<HFONT>(fields_->SendMessage(WM_GETFONT)), false);
    if (mode_ == EditMode) SetWindowTextA(GetHandle(), fmtdefs::LoadText(IDS_EDIT_RECORD).c_str());
    // The section is made when missing, so that FillFields has a parent whose subsections it can
    // walk; the separators get the same below.
    if (!tdf::TdfFindSection(tdf::kFieldSection)) tdf::TdfCreateSection(tdf::kFieldSection);
    FillFields();
    fields_->SendMessage(LB_SETCURSEL, 0);
    if (!tdf::TdfFindSection(tdf::kSeparatorSection)) tdf::TdfCreateSection(tdf::kSeparatorSection);
    FillSeparators();
    recordName_ = tdf::SectionName(record_);
    SetDlgItemTextA(GetHandle(), IDC_RECORD_NAME, recordName_.c_str());
    SetDlgItemTextA(GetHandle(), IDC_RECORD_IDENTIFIER, tdf::IniReadEntry(record_, tdf::kIdentifier).c_str());
    CheckDlgButton(GetHandle(), IDC_RECORD_IGNORE_CASE, tdf::ReadFlag(record_, tdf::kIgnoreCase) ? 1 : 0);
    CheckDlgButton(GetHandle(), IDC_RECORD_LIVE, tdf::ReadFlag(record_, tdf::kLive) ? 1 : 0);
    // Holds the stored flag, not the check box: CmAddField passes this value on, and StoreRecord
    // updates it after a successful store.
    variableOrder_ = tdf::ReadFlag(record_, tdf::kVariableFieldOrder) != 0;
    CheckDlgButton(GetHandle(), IDC_RECORD_VARIABLE, variableOrder_ ? 1 : 0);
    layout_->Load(record_);
    ShowNotices();
    ShowLayout(0);
    // A disabled box keeps its mark, so StoreRecord still reads the value loaded from the record.
    if (!fmtdefs::FieldsTagged()) ::EnableWindow(::GetDlgItem(GetHandle(), IDC_RECORD_VARIABLE), FALSE);
    RunControlEnablers();
}

// Filling the list anew drops its selection, so the callers select an entry afterwards.
void RecordDefDlg::FillFields() {
    fields_->ClearList();
    for (HINISECTION field = ini_GetSubSection(tdf::TdfFindSection(tdf::kFieldSection)); field;
         field = ini_GetNextSection(field)) {
        const std::string name = tdf::SectionName(field);
        if (!name.empty()) fields_->AddString(name.c_str());
    }
}

// Plain separators come first, then the groups with their members one level below. The level later
// tells whether a row can be added to a layout, as members cannot.
void RecordDefDlg::FillSeparators() {
    separators_->SendMessage(TKM_DELETEALL);
    for (HINISECTION separator = ini_GetSubSection(tdf::TdfFindSection(tdf::kSeparatorSection)); separator;
         separator = ini_GetNextSection(separator)) {
        const std::string name = tdf::SectionName(separator);
        if (!name.empty()) separators_->SendMessage(TKM_ADDROW, 0, LPARAM(name.c_str()));
    }
    for (HINISECTION group = ini_GetSubSection(tdf::TdfFindSection(tdf::kGroupSection)); group;
         group = ini_GetNextSection(group)) {
        const std::string name = tdf::SectionName(group);
        if (name.empty()) continue;
        const int row = int(separators_->SendMessage(TKM_ADDROW, 0, LPARAM(name.c_str())));
        // The inner message adds the member's row and answers its index, which the outer one then
        // puts at level 1.
        for (const std::string& member : layout_->GroupMembers(group))
            separators_->SendMessage(TKM_SETLEVEL,
                                     separators_->SendMessage(TKM_ADDROW, 0, LPARAM(member.c_str())), 1);
        separators_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(1, 0));
    }
}

void RecordDefDlg::ShowLayout(int selectElement) {
    layoutTree_->SendMessage(TKM_DELETEALL);
    const std::vector<LayoutElement>& elements = layout_->Elements();
    for (const LayoutElement& element : elements) {
        const int row = int(layoutTree_->SendMessage(TKM_ADDROW, 0, LPARAM(element.alias.c_str())));
        HBITMAP picture = pictures_[element.kind == ElementKind::Field       ? 0
                                    : element.kind == ElementKind::Separator ? 1
                                                                             : 2];
        layoutTree_->SetLabelBitmap(row, picture);
        if (element.kind == ElementKind::Field) {
            // TKM_SETTEXT writes to the current text column, so that is switched to 1 for the
            // field's defined name and back to 0 before the next row.
            layoutTree_->SetTextColumn(1);
            layoutTree_->SendMessage(TKM_SETTEXT, WPARAM(row),
                                     LPARAM(tdf::SectionName(element.section).c_str()));
            layoutTree_->SetTextColumn(0);
        }
        if (element.kind != ElementKind::Group) continue;
        for (const std::string& member : layout_->GroupMembers(element.section)) {
            const int line = int(layoutTree_->SendMessage(TKM_ADDROW, 0, LPARAM(member.c_str())));
            layoutTree_->SendMessage(TKM_SETLEVEL, WPARAM(line), 1);
            layoutTree_->SetLabelBitmap(line, pictures_[1]);
        }
        layoutTree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(1, 0));
    }
    if (elements.empty()) return;
    if (selectElement < 0) selectElement = 0;
    // Callers may pass an index that is now past the end: after removing element 2 of three, two
    // are left and element 1 is selected.
    if (selectElement >= int(elements.size())) selectElement = int(elements.size()) - 1;
    const int row = RowOfElement(selectElement);
    layoutTree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(row));
    layoutTree_->SendMessage(TKM_SETCARET, WPARAM(row));
    layoutTree_->SendMessage(TKM_SHOWROW, WPARAM(row));
}

// Callers run this before ShowLayout, so the message boxes appear while the tree still shows the
// former layout.
void RecordDefDlg::ShowNotices() {
    for (const LayoutNotice& notice : layout_->Notices()) {
        switch (notice.kind) {
        case LayoutNotice::Warning:
            SWarningBox(GetHandle(), notice.text.c_str());
            break;
        case LayoutNotice::Caution:
            MessageBoxA(GetHandle(), notice.text.c_str(), fmtdefs::LoadText(IDS_WARNING).c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
            break;
        case LayoutNotice::Information:
            MessageBoxA(GetHandle(), notice.text.c_str(), fmtdefs::LoadText(IDS_WARNING).c_str(),
                        MB_OK | MB_ICONINFORMATION);
            break;
        case LayoutNotice::Error:
            fmtdefs::ErrorBox(GetHandle(), notice.text);
            break;
        }
    }
}

// Counts level 0 rows; the && keeps seen unchanged on member rows. For a field, a group of two
// members and a field, the elements 0, 1, 2 stand in rows 0, 1, 4. Answers -1 when there is no
// such element.
int RecordDefDlg::RowOfElement(int element) const {
    int seen = -1;
    for (int row = 0; row < layoutTree_->GetRowCount(); ++row)
        if (layoutTree_->GetLevel(row) == 0 && ++seen == element) return row;
    return -1;
}

// The reverse of RowOfElement. A member's row counts to its group: with a group in row 1 and its
// members in rows 2 and 3, row 3 answers element 1. Without a selection the answer is -1.
int RecordDefDlg::SelectedElement() const {
    int row = int(layoutTree_->SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return -1;
    int element = -1;
    for (int at = 0; at <= row; ++at)
        if (layoutTree_->GetLevel(at) == 0) ++element;
    return element;
}

std::string RecordDefDlg::SelectedField() const {
    const int selection = int(fields_->SendMessage(LB_GETCURSEL));
    return selection < 0 ? std::string() : fields_->GetString(selection);
}

bool RecordDefDlg::StoreRecord() {
    RecordLayout::Options options;
    // Longer entries are cut to 29 characters without a message.
    options.name = GetItemText(IDC_RECORD_NAME).substr(0, kTextLength);
    options.identifier = GetItemText(IDC_RECORD_IDENTIFIER).substr(0, kTextLength);
    options.ignoreCase = IsDlgButtonChecked(GetHandle(), IDC_RECORD_IGNORE_CASE) == BST_CHECKED;
    options.live = IsDlgButtonChecked(GetHandle(), IDC_RECORD_LIVE) == BST_CHECKED;
    options.variableOrder = IsDlgButtonChecked(GetHandle(), IDC_RECORD_VARIABLE) == BST_CHECKED;
    const bool stored = layout_->Store(record_, options);
    ShowNotices();
    failedStore_ = !stored;
    // The cached name and order follow a successful store alone, so after a failure they still
    // match what was last loaded or stored.
    if (stored) {
        variableOrder_ = options.variableOrder;
        recordName_ = options.name;
    }
    return stored;
}

void RecordDefDlg::CmAddField() {
    const int selection = int(fields_->SendMessage(LB_GETCURSEL));
    if (selection < 0) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_NO_FIELD_SELECTED).c_str());
        return;
    }
    // The selected element tells the layout where to add, and is -1 while nothing is selected. A
    // negative answer means nothing was added, so the tree is left as it is.
    const int added = layout_->AddField(SelectedField(), SelectedElement(), variableOrder_);
    ShowNotices();
    if (added >= 0) ShowLayout(added);
}

void RecordDefDlg::CmAddSeparator() {
    const int row = int(separators_->SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return;
    // Level 1 is a member within a group; a group can be added as a whole, from its own row.
    if (separators_->GetLevel(row) != 0) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_NOT_ADDABLE).c_str());
        return;
    }
    const int added = layout_->AddSeparator(separators_->GetText(row), SelectedElement());
    ShowNotices();
    if (added >= 0) ShowLayout(added);
}

void RecordDefDlg::CmUp() {
    const int row = int(layoutTree_->SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return;
    // SelectedElement answers the group for a member's row, so without this check the command
    // would move the whole group.
    if (layoutTree_->GetLevel(row) != 0) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_MOVE).c_str());
        return;
    }
    // MoveUp answers the index at which to select after the move; the argument is worked out
    // before ShowLayout empties the tree.
    ShowLayout(layout_->MoveUp(SelectedElement()));
}

void RecordDefDlg::CmDown() {
    const int row = int(layoutTree_->SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return;
    if (layoutTree_->GetLevel(row) != 0) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_INVALID_MOVE).c_str());
        return;
    }
    ShowLayout(layout_->MoveDown(SelectedElement()));
}

void RecordDefDlg::CmRemove() {
    const int row = int(layoutTree_->SendMessage(TKM_GETSELECTEDROW));
    // The editor remembers its field by index, and removing an element while it is open could make
    // that index mean another field.
    if (aliasEdit_ || row < 0) return;
    if (layoutTree_->GetLevel(row) != 0) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_DELETE_NOT_ALLOWED).c_str());
        return;
    }
    const int element = SelectedElement();
    layout_->Remove(element);
    // The same index now names the element that followed; ShowLayout falls back to the last one
    // when the end was removed.
    ShowLayout(element);
}

void RecordDefDlg::CmRename() {
    const int element = SelectedElement();
    if (element < 0) return;
    const LayoutElement& selected = layout_->Elements()[element];
    if (selected.kind != ElementKind::Field) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_RENAME_ONLY_FIELDS).c_str());
        return;
    }
    char prompt[300];
    snprintf(prompt, sizeof prompt, "Rename: %s", selected.alias.c_str());
    char buffer[256];
    // The buffer goes both ways: it offers the present alias and holds the user's text when the
    // input dialog ends with OK.
    snprintf(buffer, sizeof buffer, "%s", selected.alias.c_str());
    TInputDialog input(this, "Rename Field", prompt, buffer, sizeof buffer);
    if (input.Execute() != IDOK) return;
    layout_->Rename(element, buffer);
    ShowNotices();
    ShowLayout(element);
}

void RecordDefDlg::CmPreview() {
    std::string names, aliases;
    std::vector<std::string> texts;
    for (const LayoutElement& element : layout_->Elements()) {
        const std::string name = tdf::SectionName(element.section);
        if (name.empty()) {
            SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_SECTION_NAME_FAILED).c_str());
            return;
        }
        // The trailing comma here and the trailing blanks below are needed, since the preview
        // leaves out the last character when drawing. Elements A and B give "A,B,", shown as
        // "A,B".
        names += name + ",";
        aliases += element.alias + ",";
        switch (element.kind) {
        case ElementKind::Field:
            texts.push_back(element.alias + " ");
            break;
        case ElementKind::Group:
            texts.push_back(name + " ");
            break;
        case ElementKind::Separator: {
            const int code = tdf::SeparatorCode(tdf::IniReadEntry(element.section, tdf::kValue));
            // A separator with code 44 gives ", " and shows a comma; a negative code gives a
            // single blank, which shows an empty box.
            texts.push_back(code < 0 ? std::string(" ") : std::string(1, char(code)) + " ");
            break;
        }
        }
    }
    // The alias text is used for its width alone, and these blanks widen it: three elements add
    // six.
    aliases += std::string(2 * layout_->Elements().size(), ' ');
    char title[300];
    snprintf(title, sizeof title, "Layout Preview for Record %s", recordName_.c_str());
    TPreviewWin preview(this, title, names, aliases, texts);
    preview.Execute();
}

void RecordDefDlg::CmDefineSeparators() {
    // The layout is read back from record_ further down, so the edits made here have to be in the
    // record before that.
    StoreRecord();
    const int row = int(separators_->SendMessage(TKM_GETSELECTEDROW));
    // The rows are rebuilt after the dialog, so the selection is remembered by its text; when that
    // text is gone, row 0 is selected.
    const std::string before = row >= 0 ? separators_->GetText(row) : std::string();
    DefineSepsDlg dialog(this);
    if (dialog.Execute() != IDOK) return;
    ini_Flush(tdf::CurrentDefinition());
    FillSeparators();
    int select = 0;
    for (int at = 0; at < separators_->GetRowCount(); ++at)
        if (separators_->GetText(at) == before) select = at;
    if (separators_->GetRowCount() > 0) separators_->SendMessage(TKM_SETSELECTEDROW, WPARAM(select));
    if (!layout_->Elements().empty()) {
        // Taken while the tree still shows the old rows. If the reload leaves fewer elements,
        // ShowLayout brings the index back into range.
        const int element = SelectedElement();
        layout_->Load(record_);
        ShowNotices();
        ShowLayout(element);
    }
}

void RecordDefDlg::CmNewField() {
    StoreRecord();
    fmtdefs::NewFieldResult result = fmtdefs::NewField(this);
    if (!result.saved) return;
    FillFields();
    // Starting at -1 searches the whole list for the full name; a failed search answers a negative
    // value, and the first field is selected.
    const int index =
        int(fields_->SendMessage(LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(result.savedName.c_str())));
    fields_->SendMessage(LB_SETCURSEL, WPARAM(index >= 0 ? index : 0));
}

void RecordDefDlg::CmEditField() {
    const std::string field = SelectedField();
    if (field.empty()) return;
    StoreRecord();
    const std::string saved = fmtdefs::EditField(this, field);
    if (saved.empty()) return;
    FillFields();
    const int index = int(fields_->SendMessage(LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(saved.c_str())));
    fields_->SendMessage(LB_SETCURSEL, WPARAM(index >= 0 ? index : 0));
    // The tree shows the defined names of the fields, so it is rebuilt in case the edit changed
    // one.
    ShowLayout(SelectedElement());
}

void RecordDefDlg::CmDeleteField() {
    const std::string field = SelectedField();
    if (field.empty()) return;
    StoreRecord();
    const int index = int(fields_->SendMessage(LB_GETCURSEL));
    fmtdefs::DeleteField(this, field);
    FillFields();
    const int count = fields_->GetCount();
    // The same position now holds the next field, and the last one steps back: deleting index 4 of
    // five leaves four and selects 3.
    if (count > 0) fields_->SendMessage(LB_SETCURSEL, WPARAM(index < count ? index : count - 1));
}

void RecordDefDlg::SeparatorSelected() {
    const int row = int(separators_->SendMessage(TKM_GETSELECTEDROW));
    // A selected member hands the selection to its group's row, the one that CmAddSeparator
    // accepts.
    if (row >= 0 && separators_->GetLevel(row) != 0)
        separators_->SendMessage(TKM_SETSELECTEDROW, WPARAM(separators_->GetParentRow(row)));
}

void RecordDefDlg::LayoutSelected() {
    // Tells LayoutClicked that this click moved the selection, so it selects without opening the
    // alias editor.
    selectionChanged_ = true;
    const int element = SelectedElement();
    if (element < 0) return;
    // For a member's row this is the row of its group, so the selection moves up to the group.
    const int row = RowOfElement(element);
    layoutTree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(row));
    layoutTree_->SendMessage(TKM_SHOWROW, WPARAM(row));
    const LayoutElement& selected = layout_->Elements()[element];
    const std::string name = tdf::SectionName(selected.section);
    if (name.empty()) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_SECTION_NAME_FAILED).c_str());
        return;
    }
    if (selected.kind == ElementKind::Field) {
        for (int index = 0; index < fields_->GetCount(); ++index) {
            if (StartsWithNoCase(fields_->GetString(index), name)) {
                fields_->SendMessage(LB_SETCURSEL, WPARAM(index));
                break;
            }
        }
        return;
    }
    for (int at = 0; at < separators_->GetRowCount(); ++at) {
        // The level test keeps a group's member of the same name from being taken for the
        // separator itself.
        if (separators_->GetLevel(at) == 0 && separators_->GetText(at) == name) {
            separators_->SendMessage(TKM_SETSELECTEDROW, WPARAM(at));
            break;
        }
    }
}

void RecordDefDlg::LayoutClicked() {
    // The first click on a row finds the flag set, clears it and stops here; the next click on the
    // same row finds it clear and goes on to open the editor.
    const bool wasSelected = !selectionChanged_;
    selectionChanged_ = false;
    if (!wasSelected || aliasEdit_) return;
    const int row = int(layoutTree_->SendMessage(TKM_GETSELECTEDROW));
    const int element = SelectedElement();
    if (row < 0 || element < 0 || layoutTree_->GetLevel(row) != 0) return;
    // Column 0 holds the alias; the defined name in column 1 is not edited here.
    if (layoutTree_->SendMessage(TKM_GETCURRENTCOLUMN) != 0) return;
    if (layout_->Elements()[element].kind != ElementKind::Field) return;
    RECT cell = {};
    if (!layoutTree_->GetCellRect(row, 0, cell)) return;
    aliasEdit_ = CreateWindowExA(0, "EDIT", layout_->Elements()[element].alias.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left, cell.top,
                                 cell.right - cell.left, cell.bottom - cell.top, layoutTree_->GetHandle(),
                                 reinterpret_cast<HMENU>(IDC_RECORD_ALIAS_EDIT),
                                 GetCurrentModule().GetInstance(), nullptr);
    if (!aliasEdit_) return;
    // Kept apart from the selection, which may have moved to another row by the time the posted
    // end of the edit arrives.
    aliasElement_ = element;
    ::SendMessageA(aliasEdit_, WM_SETFONT, fields_->SendMessage(WM_GETFONT), 0);
    ::SendMessageA(aliasEdit_, EM_LIMITTEXT, kAliasLength, 0);
    SetPropA(aliasEdit_, kDialogProperty, GetHandle());
    // The inner call installs AliasEditProc and answers the former procedure, which the outer call
    // stores for it to call. The property comes first, because the new procedure reads the
    // dialog's handle from it.
    SetWindowLongPtrA(aliasEdit_, GWLP_USERDATA,
                      SetWindowLongPtrA(aliasEdit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AliasEditProc)));
    ::SendMessageA(aliasEdit_, EM_SETSEL, 0, -1);
    ::SetFocus(aliasEdit_);
}

void RecordDefDlg::EndAliasEdit(bool commit) {
    // A second request to end the same edit arrives here after the first has closed the editor,
    // and has nothing left to do.
    if (!aliasEdit_) return;
    HWND edit = aliasEdit_;
    if (commit) {
        char text[kAliasLength + 1] = {};
        GetWindowTextA(edit, text, sizeof text);
        if (!*text) {
            ::SetFocus(edit); // an alias needs a text: the editor stays
            return;
        }
        // Cleared before the window is destroyed: losing the focus makes the editor post another
        // kEndAliasEdit, which must find no editor.
        aliasEdit_ = nullptr;
        // Asked before the window goes. The tree takes the focus when the editor had it; if the
        // user moved to another control, the focus stays there.
        const bool hadFocus = GetFocus() == edit;
        DestroyWindow(edit);
        if (hadFocus) ::SetFocus(layoutTree_->GetHandle());
        // The rename uses the index saved when the editor opened, and runs with the editor gone,
        // so its notices can take the focus without ending the edit again.
        layout_->Rename(aliasElement_, text);
        ShowNotices();
        ShowLayout(aliasElement_);
        return;
    }
    aliasEdit_ = nullptr;
    const bool hadFocus = GetFocus() == edit;
    DestroyWindow(edit);
    if (hadFocus) ::SetFocus(layoutTree_->GetHandle());
}

LRESULT RecordDefDlg::EvEndAliasEdit(WPARAM commit, LPARAM) {
    EndAliasEdit(commit != 0);
    return 0;
}

void RecordDefDlg::LayoutEditorCommit() {
    EndAliasEdit(true);
}

void RecordDefDlg::LayoutEditorClose() {
    EndAliasEdit(false);
}

void RecordDefDlg::CeLayoutCommand(TCommandEnabler& enabler) {
    const size_t count = layout_->Elements().size();
    const bool moves = enabler.GetId() == IDC_RECORD_UP || enabler.GetId() == IDC_RECORD_DOWN;
    // Moving needs at least two elements, while remove and preview need one.
    enabler.Enable(moves ? count >= 2 : count >= 1);
}

void RecordDefDlg::CeAddField(TCommandEnabler& enabler) {
    enabler.Enable(fields_->GetCount() > 0);
}

void RecordDefDlg::CeAddSeparator(TCommandEnabler& enabler) {
    enabler.Enable(separators_->GetRowCount() > 0);
}

void RecordDefDlg::CmOk() {
    if (aliasEdit_) EndAliasEdit(true);
    // An empty alias leaves the editor open, and then the dialog stays open as well.
    if (aliasEdit_) return;
    // A failed store has shown its notices, and the dialog stays so that the user can correct the
    // record.
    if (StoreRecord()) EndModal(IDOK);
}

void RecordDefDlg::CmCancel() {
    // With the alias editor open, Cancel gives up that edit alone; a further Cancel closes the
    // dialog.
    if (aliasEdit_) {
        EndAliasEdit(false);
        return;
    }
    EndModal(IDCANCEL);
}
