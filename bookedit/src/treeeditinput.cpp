// The tree grid's current cell and what moves it: the tree's keys and characters, the codes
// that the editors post as WM_TIMER, the kit's mouse notifications; and in-place editing.
#include <string.h>

#include <string>
#include <vector>

#include "bookedit/treeedit.h"
#include "celleditors.h"
#include "cellmechanic.h"
#include "framework/messagebox.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

namespace {

// The highest WM_TIMER id that is a move code (0 to 6); the kit ignores these ids.
constexpr UINT kLastMoveCode = 6;
// Opens the cell's editor in EvKeyDown, as Enter and Insert do.
constexpr UINT kVkF14 = 0x85;

// The high bit of GetKeyState means that the key is down; the low bit is only its toggle state and
// is masked out.
bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

// ---- Current cell --------------------------------------------------------------------------

void STreeEdit::SetCellColours(int row, int column, COLORREF background, COLORREF text) {
    TreeKitCellInfo info = {};
    info.row = row;
    info.column = column;
    // The whole record is read, two fields are changed and it is sent back, so the cell's other
    // settings survive.
    if (!SendMessage(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info))) return;
    info.background = background;
    info.text = text;
    SendMessage(TKM_SETCELLINFO, 0, reinterpret_cast<LPARAM>(&info));
}

// Moves the current cell, first settling whatever the old one left open. False means that there
// are no cells or that a refused value keeps the old cell current, so callers must not act on the
// new cell then.
bool STreeEdit::SetCurrentCell(int row, int column) {
    int rows = GetRowCount();
    int columns = GetColumnCount();
    if (rows <= 0 || columns <= 0) return false;
    // Positions outside the grid are pulled to its edge: with 3 columns, 5 becomes 2 and -1
    // becomes 0. MoveByCode relies on this when it steps past an end.
    row = row < 0 ? 0 : row >= rows ? rows - 1 : row;
    column = column < 0 ? 0 : column >= columns ? columns - 1 : column;
    if (editor_) {
        // The commit returns no result; an editor that is still open afterwards is the sign of
        // refusal.
        CommitEditor();
        if (editor_) {
            // The refused value stays in its editor, over its own cell: the kit, which may
            // have moved to the clicked row already, comes back to it.
            SelectInKit(currentRow_, currentColumn_);
            return false;
        }
    }
    std::unique_ptr<CellMechanic> mechanic = MakeMechanic(row, column);
    CellKey newKey = {};
    const bool newComposite = mechanic && mechanic->IsComposite() && mechanic->GetKey(newKey);
    // Cells showing parts of one value have equal keys. Moving from its date to its time therefore
    // stays in the group, and a pending edit is not written yet.
    const bool sameGroup = hasKey_ && newComposite && memcmp(&newKey, &currentKey_, sizeof newKey) == 0;
    if (hasKey_ && !sameGroup) {
        // Leaving the group writes a pending edit; one that stays pending keeps the cell here.
        if (pending_ && !CommitGroup()) {
            RECT cell = {};
            // TKM_GETCELLRECT takes the column number in the left field and returns the cell's
            // rectangle in the same structure.
            cell.left = currentColumn_;
            SendMessage(TKM_GETCELLRECT, WPARAM(currentRow_), reinterpret_cast<LPARAM>(&cell));
            // The kit is given a button release just inside the cell that stays current, and the
            // posted reselect brings it back there once this message is done.
            SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 1, cell.top + 1));
            PostReselect();
            return false;
        }
        // The group's cells are found through the current key, so their colours must be reset
        // before hasKey_ is cleared.
        PaintGroup(false);
        hasKey_ = false;
    }
    if (currentRow_ >= 0 && currentRow_ < rows) {
        bool grouped = hasKey_ && InGroup(currentRow_, currentColumn_);
        COLORREF background = !grouped ? TREEKIT_DEFAULT_COLOR : pending_ ? kPendingColour : kGroupColour;
        SetCellColours(currentRow_, currentColumn_, background, TREEKIT_DEFAULT_COLOR);
    }
    // These fields are set before PaintGroup, which leaves out the current cell by comparing them.
    currentMechanic_ = std::move(mechanic);
    currentRow_ = row;
    currentColumn_ = column;
    if (newComposite) {
        currentKey_ = newKey;
        hasKey_ = true;
        PaintGroup(true);
    }
    if (column != 0)
        SetCellColours(row, column, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    // SelectionChanged reads the selected rows from the kit, so the kit has to be moved first.
    SelectInKit(row, column);
    SelectionChanged();
    return true;
}

void STreeEdit::SelectInKit(int row, int column) {
    SendMessage(TKM_SETCARET, WPARAM(row));
    SendMessage(TKM_SETCURRENTCOLUMN, WPARAM(column));
    SendMessage(TKM_SETCURRENTROW, WPARAM(row));
    // The two messages take the row in different parameters. In a multiple-selection tree the row
    // is added to those already selected; otherwise it replaces the selected one.
    if (GetStyle() & TKS_MULTISELECT)
        SendMessage(TKM_SELECTROW, 1, LPARAM(row));
    else
        SendMessage(TKM_SETSELECTEDROW, WPARAM(row), 0);
}

// Cells need not be in column order, so the highest column is searched for. An unbound row gives
// 0.
int STreeEdit::LastColumnOf(int row) const {
    ItemDescr* binding = GetRowBinding(row);
    int last = 0;
    for (uint8_t i = 0; binding && binding->Cells && i < binding->CellCount; ++i)
        last = std::max<int>(last, binding->Cells[i].Column);
    return last;
}

// Rows that are not shown are passed over; -1 means none is left, and the callers then keep the
// row they have.
int STreeEdit::PreviousShownRow(int row) const {
    for (int r = row - 1; r >= 0; --r)
        if (IsShown(r)) return r;
    return -1;
}

int STreeEdit::NextShownRow(int row) const {
    for (int r = row + 1; r < GetRowCount(); ++r)
        if (IsShown(r)) return r;
    return -1;
}

// The moves of the editors' codes and of the tree's Tab, arrows, Home and End.
void STreeEdit::MoveByCode(UINT code) {
    // Code 0 matches no case, so the current cell is simply set again; PostReselect uses this.
    int row = currentRow_;
    int column = currentColumn_;
    switch (code) {
    case 1:
        // With cells up to column 3, Tab in column 3 goes to column 0 of the next shown row. If
        // there is none, the column still steps on and SetCurrentCell holds it inside the grid.
        if (column + 1 > LastColumnOf(row)) {
            int next = NextShownRow(row);
            if (next >= 0) {
                row = next;
                column = 0;
            } else {
                column += 1;
            }
        } else {
            column += 1;
        }
        break;
    case 2:
        // Going back from column 1 leads to the last cell of the previous shown row, passing over
        // column 0. Only without such a row does column 1 lead to column 0.
        if (column <= 1) {
            int previous = PreviousShownRow(row);
            if (previous >= 0) {
                row = previous;
                column = LastColumnOf(previous);
            } else {
                column -= 1;
            }
        } else {
            column -= 1;
        }
        break;
    case 3: {
        int previous = PreviousShownRow(row);
        if (previous >= 0) row = previous;
        break;
    }
    case 4: {
        int next = NextShownRow(row);
        if (next >= 0) row = next;
        break;
    }
    // The sideways arrows never change rows; at either edge SetCurrentCell keeps the column in
    // range.
    case 5:
        column -= 1;
        break;
    case 6:
        column += 1;
        break;
    }
    SetCurrentCell(row, column);
}

void STreeEdit::EvTimer(UINT id) {
    if (id > kLastMoveCode) {
        DefaultProcessing();
        return;
    }
    if (currentRow_ < 0) return;
    MoveByCode(id);
}

// Posted, not called, so that the cell is selected again only after the message now being handled
// has finished.
void STreeEdit::PostReselect() {
    PostMessage(WM_TIMER, 0, 0);
}

// Only the row and column numbers are set here; the mechanic, the colours and the selection notice
// come with the next SetCurrentCell. False means an empty tree.
bool STreeEdit::EnsureCurrentRow() {
    if (GetRowCount() <= 0) return false;
    if (currentRow_ < 0) {
        int top = int(SendMessage(TKM_GETTOPROW));
        currentRow_ = top < 0 ? 0 : top;
        currentColumn_ = 0;
    }
    if (currentRow_ >= GetRowCount()) currentRow_ = GetRowCount() - 1;
    return true;
}

// ---- Keys and characters of the tree -------------------------------------------------------

void STreeEdit::EvKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat;
    (void)flags;
    if (!EnsureCurrentRow()) {
        DefaultProcessing();
        return;
    }
    switch (key) {
    case VK_TAB:
        MoveByCode(KeyHeld(VK_SHIFT) ? 2 : 1);
        break;
    case VK_RETURN:
    case VK_INSERT:
    case kVkF14:
        BeginEdit();
        break;
    case VK_ESCAPE:
        DefaultProcessing();
        // An edit can be pending with no editor open, after a move within a group. The values
        // typed into its cells are dropped and the stored ones shown again.
        if (pending_) {
            CancelGroup();
            PostReselect();
        }
        break;
    case VK_END:
        SetCurrentCell(currentRow_, LastColumnOf(currentRow_));
        break;
    case VK_HOME:
        SetCurrentCell(currentRow_, 0);
        break;
    case VK_LEFT:
        MoveByCode(5);
        break;
    case VK_RIGHT:
        MoveByCode(6);
        break;
    case VK_UP:
        MoveByCode(3);
        break;
    case VK_DOWN:
        MoveByCode(4);
        break;
    default:
        DefaultProcessing();
        break;
    }
}

void STreeEdit::EvChar(UINT key, UINT repeat, UINT flags) {
    if (currentRow_ < 0 && !EnsureCurrentRow()) return; // no rows: the character is dropped
    // Windows sends these as characters too, after the key press that EvKeyDown has already
    // handled.
    if (key == '\t' || key == '\r') return;
    // These three signs work on the tree and do not open an editor; other printable ASCII
    // characters do.
    if (key == '*')
        ExpandEveryRow();
    else if (key == '+')
        Expand(currentRow_);
    else if (key == '-')
        Collapse(currentRow_);
    else if (key >= 0x20 && key <= 0x7E)
        BeginEdit();
    // The character that opened the editor is passed on to it, so the first one typed is not lost.
    // If the cell cannot be edited there is no editor, and the tree's default handling gets it.
    if (HWND editor = GetEditorWindow()) {
        ::SendMessageA(editor, WM_CHAR, key, MAKELPARAM(repeat, flags));
    } else {
        DefaultProcessing();
    }
}

// In a dialog, Tab, Enter, Escape and the arrows would otherwise go to the dialog's own navigation
// and not reach EvKeyDown.
LRESULT STreeEdit::EvGetDlgCode(WPARAM, LPARAM) {
    return DLGC_WANTALLKEYS;
}

// ---- Kit notifications ---------------------------------------------------------------------

void STreeEdit::NotifyPress(UINT) {
    int row = int(SendMessage(TKM_GETCARET));
    int column = int(SendMessage(TKM_GETCURRENTCOLUMN));
    if (row < 0) return;
    // If a refused value holds the current cell, the row is neither expanded nor collapsed. A
    // column below zero skips the move but still toggles the row.
    if (column >= 0 && !SetCurrentCell(row, column)) return;
    if (SendMessage(TKM_ISEXPANDED, WPARAM(row)))
        Collapse(row);
    else if (KeyHeld(VK_CONTROL))
        ExpandAllBelow(row);
    else
        Expand(row);
}

void STreeEdit::NotifyEditCell(UINT) {
    int row = int(SendMessage(TKM_GETCARET));
    int column = int(SendMessage(TKM_GETCURRENTCOLUMN));
    if (row < 0 || column < 0) return;
    // A first click makes a cell current and a second one opens its editor. With an editor open,
    // even a click on the same cell goes through SetCurrentCell and so commits.
    if (row == currentRow_ && column == currentColumn_ && !editor_)
        BeginEdit();
    else
        SetCurrentCell(row, column);
}

void STreeEdit::NotifyOpenCell(UINT) {
    int row = int(SendMessage(TKM_GETCARET));
    int column = int(SendMessage(TKM_GETCURRENTCOLUMN));
    if (row < 0 || column < 0) return;
    if (SetCurrentCell(row, column)) BeginEdit();
}

void STreeEdit::NotifyCommitEditor() {
    CommitEditor();
}

void STreeEdit::NotifyCloseEditor() {
    if (!editor_) return;
    CloseEditor();
    PostReselect();
}

// ---- In-place editing ----------------------------------------------------------------------

HWND STreeEdit::GetEditorWindow() const {
    return editor_ ? editor_->GetHandle() : nullptr;
}

void STreeEdit::CommitEditor() {
    if (!editor_ || !currentMechanic_) return;
    // The text is copied out first, because a successful commit closes the editor it came from.
    std::string text = editor_->GetCommitText();
    currentMechanic_->Commit(text.c_str());
}

void STreeEdit::CloseEditor() {
    if (!editor_) return;
    // Focus is checked while the editor still exists. It is then moved out of editor_ before being
    // destroyed, so any handler that runs during the destruction finds no editor to commit or
    // close again.
    bool hadFocus = GetFocus() == editor_->GetHandle();
    std::unique_ptr<TreeEditEditor> closing = std::move(editor_);
    closing.reset();
    refusal_.clear();
    if (hadFocus) SetFocus();
}

// Escape in the editor: the typed text goes, the cell (a composite group: every cell of it)
// shows the stored value again, and the cell stays current.
LRESULT STreeEdit::EvCancelEdit(WPARAM, LPARAM) {
    if (!editor_) return 0;
    bool hadFocus = GetFocus() == editor_->GetHandle();
    if (currentMechanic_)
        currentMechanic_->CancelEdit();
    else
        CloseEditor();
    if (hadFocus) SetFocus();
    return 0;
}

void STreeEdit::RefuseValue(const std::string& reason) {
    refusal_ = reason;
    // One posted message serves all refusals until it arrives: of two in a row, only the later
    // reason is shown. If posting fails the flag stays down, so the next refusal tries again.
    if (refusalPosted_ || !GetHandle()) return;
    refusalPosted_ = PostMessage(kTreeEditRefusalMessage, 0, 0) != FALSE;
}

// A refusal that a later commit took back (the editor closed, the group written or
// dropped) has been cleared by then and shows nothing.
LRESULT STreeEdit::EvShowRefusal(WPARAM, LPARAM) {
    // The flag and the text are cleared before the box opens, because the box runs its own message
    // loop and a new refusal may arrive meanwhile.
    refusalPosted_ = false;
    if (refusal_.empty()) return 0;
    std::string reason = refusal_;
    refusal_.clear();
    SWarningBox(GetAncestor(GetHandle(), GA_ROOT), reason.c_str());
    if (editor_)
        editor_->TakeFocus();
    else
        SetFocus();
    return 0;
}

void STreeEdit::BeginEdit() {
    if (editor_ || currentRow_ < 0 || !currentMechanic_ || !currentMechanic_->MayEdit()) return;
    // A composite group counts as pending as soon as an editor opens on it, before anything is
    // typed.
    if (!pending_ && currentMechanic_->IsComposite()) {
        pending_ = true;
        PaintGroup(true);
    }
    RECT cell = {};
    cell.left = currentColumn_;
    if (!SendMessage(TKM_GETCELLRECT, WPARAM(currentRow_), reinterpret_cast<LPARAM>(&cell))) return;
    int prefixWidth = 0;
    std::string prefix = currentMechanic_->LabelPrefix();
    // The label stays visible: its width in the tree's font moves the editor's left edge to where
    // the value begins.
    if (!prefix.empty()) {
        HDC dc = GetDC(GetHandle());
        HFONT treeFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        HGDIOBJ old = SelectObject(dc, treeFont ? treeFont : GetDefaultFont());
        SIZE size = {};
        GetTextExtentPoint32A(dc, prefix.c_str(), int(prefix.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(GetHandle(), dc);
        prefixWidth = size.cx;
    }
    OpenEditor(*currentMechanic_, cell, prefixWidth);
}

void STreeEdit::OpenEditor(CellMechanic& mechanic, const RECT& cell, int prefixWidth) {
    RECT place = cell;
    place.left = cell.left + prefixWidth;
    const uint32_t type = mechanic.ValueType();
    const CellDescr& descr = mechanic.Cell();
    // Fixed choices, enumerations and yes-or-no values get a drop-down list; every other type gets
    // a text field.
    bool list = descr.ChoiceCount > 0 || type == vtEnum || type == vtBool;
    if (!list) {
        char shown[TREEKIT_TEXT_MAX + 1] = {};
        SetTextColumn(currentColumn_);
        // The field starts from the text the tree shows, not the stored value, since a cell of a
        // pending group may show typing that has not been written.
        SendMessage(TKM_GETTEXT, WPARAM(currentRow_), reinterpret_cast<LPARAM>(shown));
        shown[kCellTextMax] = '\0';
        std::string text = shown;
        std::string prefix = mechanic.LabelPrefix();
        // With the prefix "Height: ", the shown text "Height: 12" becomes "12". A text without the
        // prefix is left whole.
        if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
        editor_.reset(new STreeEditEdit(GetHandle(), place, text, editingFont_));
        return;
    }
    std::vector<std::string> choices;
    if (descr.ChoiceCount > 0 && descr.Choices) {
        // A null choice still adds an empty line, so list positions keep matching the cell's
        // choices.
        for (uint32_t i = 0; i < descr.ChoiceCount; ++i)
            choices.push_back(descr.Choices[i] ? descr.Choices[i]->GetText() : "");
    } else if (type == vtEnum) {
        if (VEnumInfo* info = mechanic.Enumeration())
            for (uint32_t i = 0; i < info->GetValueCount(); ++i)
                choices.push_back(info->GetValueLabel(i));
    } else if (VFmtParse* units = GetUnitSettings()) {
        // The texts are added for 0 and then 1, so the position in the list equals the value.
        // Without unit settings the list stays empty.
        for (int32_t value = 0; value <= 1; ++value) {
            char text[kCellTextMax] = {};
            units->Format(vtBool, &value, text, sizeof text);
            choices.push_back(text);
        }
    }
    char current[kCellTextMax + 1] = {};
    mechanic.GetText(current, sizeof current);
    editor_.reset(new STreeEditCombo(GetHandle(), place, choices, current, editingFont_));
}
