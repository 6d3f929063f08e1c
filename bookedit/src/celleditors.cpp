// The tree grid's in-place editors.
#include "celleditors.h"

#include "bookedit/treeedit.h"

namespace {

// Lays a standard Windows control over a cell of the tree and subclasses it, so that keys which
// end or move the edit are caught before the control sees them. Attach ties the window to its
// editor object through a window property; Procedure looks the object up and calls its virtual
// OnMessage, which asks OnKeyDown and otherwise falls through to the control's former procedure.
// The editors do not commit anything themselves: they post a code or a cancel message to the tree,
// and GetCommitText supplies the text.
const char kEditorProperty[] = "TreeEditEditor";

bool ShiftHeld() {
    // The high bit tells whether the key is down; the low bit is only its toggle state.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

} // namespace

TreeEditEditor::~TreeEditEditor() {
    // The window may already be gone, since destroying the tree destroys its children.
    if (window_ && IsWindow(window_)) {
        // The former procedure goes back first, so messages sent during DestroyWindow no longer
        // reach this half-destroyed object.
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropA(window_, kEditorProperty);
        DestroyWindow(window_);
    }
}

void TreeEditEditor::Attach(HWND window, HWND tree) {
    window_ = window;
    tree_ = tree;
    if (!window_) return;
    // Set before the procedure is exchanged, because Procedure finds the editor only through this
    // property.
    SetPropA(window_, kEditorProperty, this);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeEditEditor::Procedure)));
}

void TreeEditEditor::PostCode(UINT code) const {
    // The code travels as the timer id. Posting instead of sending lets the key handler return
    // before the tree acts, even if the tree then deletes this editor.
    PostMessageA(tree_, WM_TIMER, code, 0);
}

void TreeEditEditor::PostCancel() const {
    PostMessageA(tree_, kTreeEditCancelMessage, 0, 0);
}

void TreeEditEditor::TakeFocus() {
    if (window_ && IsWindow(window_)) SetFocus(window_);
}

LRESULT TreeEditEditor::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Claims Tab, Enter, Escape and the arrows, which a dialog's keyboard handling would
        // otherwise take.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam)) return 0;
        break;
    case WM_CHAR:
        // Enter, Tab and Escape have done their work as keys; the controls would only beep.
        if (wParam == '\r' || wParam == '\t' || wParam == 0x1B) return 0;
        break;
    }
    return CallWindowProcA(previous_, window_, message, wParam, lParam);
}

LRESULT CALLBACK TreeEditEditor::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* editor = static_cast<TreeEditEditor*>(GetPropA(window, kEditorProperty));
    if (!editor) return DefWindowProcA(window, message, wParam, lParam);
    return editor->OnMessage(message, wParam, lParam);
}

// ---- Edit box ------------------------------------------------------------------------------

STreeEditEdit::STreeEditEdit(HWND tree, const RECT& place, const std::string& text, HFONT font) {
    HWND window =
        CreateWindowExA(0, "EDIT", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, tree,
                        reinterpret_cast<HMENU>(INT_PTR(kTreeEditEditId)),
                        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(tree, GWLP_HINSTANCE)), nullptr);
    Attach(window, tree);
    if (!window) return;
    SendMessageA(window, EM_LIMITTEXT, kCellTextMax, 0);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Selects the whole text, so the first character typed replaces it.
    SendMessageA(window, EM_SETSEL, 0, -1);
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
}

std::string STreeEditEdit::GetCommitText() const {
    // One more than the limit, for the terminating zero.
    char text[kCellTextMax + 1] = {};
    GetWindowTextA(window_, text, sizeof text);
    return text;
}

// Up and Down leave the cell here because a single line has no use for them, while Left and Right
// stay with the caret. The drop-down list does the reverse, as Up and Down move its selection.
bool STreeEditEdit::OnKeyDown(WPARAM key) {
    switch (key) {
    case VK_TAB:
        PostCode(ShiftHeld() ? 2 : 1);
        return true;
    case VK_RETURN:
        PostCode(0);
        return true;
    case VK_UP:
        PostCode(3);
        return true;
    case VK_DOWN:
        PostCode(4);
        return true;
    case VK_ESCAPE:
        PostCancel();
        return true;
    default:
        return false;
    }
}

void STreeEditEdit::TakeFocus() {
    TreeEditEditor::TakeFocus();
    SendMessageA(window_, EM_SETSEL, 0, -1);
}

LRESULT STreeEditEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Swallowed so that the edit control's own menu does not open.
    if (message == WM_CONTEXTMENU) return 0;
    return TreeEditEditor::OnMessage(message, wParam, lParam);
}

// ---- Drop-down list ------------------------------------------------------------------------

STreeEditCombo::STreeEditCombo(HWND tree, const RECT& place, const std::vector<std::string>& choices,
                               const std::string& current, HFONT font) {
    int height = place.bottom - place.top;
    // A combo box's creation height includes its dropped list: a cell 20 pixels high gives 120 for
    // both together.
    HWND window = CreateWindowExA(
        0, "COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, place.left, place.top,
        place.right - place.left, height * 6, tree, reinterpret_cast<HMENU>(INT_PTR(kTreeEditComboId)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(tree, GWLP_HINSTANCE)), nullptr);
    Attach(window, tree);
    if (!window) return;
    SendMessageA(window, CB_LIMITTEXT, kCellTextMax, 0);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const std::string& choice : choices)
        SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
    // Starting at -1 searches the whole list, and the match ignores case. Without a match nothing
    // is selected, and the commit text is empty until the user chooses an entry.
    LRESULT found =
        SendMessageA(window, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(current.c_str()));
    if (found != CB_ERR) SendMessageA(window, CB_SETCURSEL, WPARAM(found), 0);
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
}

std::string STreeEditCombo::GetCommitText() const {
    LRESULT selected = SendMessageA(window_, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR) return "";
    LRESULT length = SendMessageA(window_, CB_GETLBTEXTLEN, WPARAM(selected), 0);
    if (length == CB_ERR) return "";
    // CB_GETLBTEXT also writes a terminating zero, so there is room for one more character, cut
    // off again afterwards.
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(window_, CB_GETLBTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(size_t(length));
    // List entries can be longer than a cell allows, so the limit is applied to the chosen text
    // here.
    if (text.size() > size_t(kCellTextMax)) text.resize(kCellTextMax);
    return text;
}

bool STreeEditCombo::OnKeyDown(WPARAM key) {
    switch (key) {
    case VK_TAB:
        PostCode(ShiftHeld() ? 2 : 1);
        return true;
    case VK_RETURN:
        PostCode(0);
        return true;
    case VK_LEFT:
        PostCode(5);
        return true;
    case VK_RIGHT:
        PostCode(6);
        return true;
    case VK_ESCAPE:
        // An open list closes first; a closed one drops the edit.
        if (SendMessageA(window_, CB_GETDROPPEDSTATE, 0, 0)) return false;
        PostCancel();
        return true;
    default:
        return false;
    }
}
