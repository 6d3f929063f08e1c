// The sheet's keyboard: Ctrl+Page Up/Down from anywhere, the Tab ring that runs through the
// strip, the current page's controls and the sheet's own controls, and Alt+letter for tabs
// and for the controls of the side that does not hold the focus.
#include "unitsdialog/propertysheet.h"

#include <ctype.h>

#include <vector>

namespace {

// The sign bit of GetKeyState means the key is down. The state is the one at the time of the
// message being handled, so a modifier released later does not change how a queued key is read.
bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

// The direct child of parent that holds the window (or is it), or none.
HWND ChildHolding(HWND parent, HWND window) {
    // The climb ends at null when the window does not lie below parent, so callers get no holder
    // instead of an unrelated window.
    while (window && GetParent(window) != parent)
        window = GetParent(window);
    return window;
}

// IsWindowVisible also looks at the ancestors, so the controls of a hidden page count as unusable
// even when their own visible bit is set.
bool Usable(HWND window) {
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

// The page's tab stops, in window order.
std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (Usable(child) && (GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP)) stops.push_back(child);
    return stops;
}

// The low style bits mean different things in different window classes, so the style test alone
// could take another control for a radio button. The dialog code confirms the class.
bool IsAutoRadio(HWND window) {
    return (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
           SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON;
}

// A radio button's group is entered at its checked button.
HWND CheckedOfGroup(HWND dialog, HWND window) {
    // Other controls and a checked button are their own entry point. Otherwise the walk goes round
    // the group: with A, B and C and only C checked, entering at A returns C. With none checked it
    // comes back to A, and A is returned.
    if (!IsAutoRadio(window) || SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED) return window;
    HWND member = window;
    do {
        if (SendMessageA(member, BM_GETCHECK, 0, 0) == BST_CHECKED) return member;
        member = GetNextDlgGroupItem(dialog, member, FALSE);
    } while (member && member != window);
    return window;
}

void FocusControl(HWND window) {
    SetFocus(window);
    // Controls that report DLGC_HASSETSEL, such as edits, get their whole text selected, so that
    // typing replaces it as in ordinary dialog navigation.
    if (SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(window, EM_SETSEL, 0, 0x7fff);
}

std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The first usable child of the dialog whose text has the mnemonic (the strip excepted).
HWND ChildWithMnemonic(HWND dialog, char letter, HWND except) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The letter must be upper case and not zero, because LabelMnemonic answers upper case and
        // uses 0 for a label without a mnemonic.
        if (child == except || !Usable(child)) continue;
        if (LabelMnemonic(TextOf(child)) == letter) return child;
    }
    return nullptr;
}

void ClickControl(HWND dialog, HWND control) {
    // A control without a tab stop, typically a static label, passes the click on to the next tab
    // stop, which is the field it labels.
    if (!(GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP)) {
        HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        if (next) control = next;
    }
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(control, WM_LBUTTONUP, 0, 0);
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, 0x7fff);
}

} // namespace

SPropertyPage* SPropertyDialog::PageContaining(HWND window) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        SPropertyPage* page = GetPage(i);
        // IsChild is false for the window itself, so the page's own handle needs the separate
        // comparison. Pages without a window are skipped.
        if (page->GetHandle() && (window == page->GetHandle() || IsChild(page->GetHandle(), window)))
            return page;
    }
    return nullptr;
}

bool SPropertyDialog::PreProcessMsg(MSG& message) {
    if (!tab_ || !GetHandle()) return TDialog::PreProcessMsg(message);
    // Messages for windows outside the sheet are left untouched for the caller to dispatch.
    if (message.hwnd != GetHandle() && !IsChild(GetHandle(), message.hwnd)) return false;
    if (message.message == WM_KEYDOWN) {
        bool control = KeyDown(VK_CONTROL);
        if (control && message.wParam == VK_NEXT) {
            SelectNextPage();
            return true;
        }
        if (control && message.wParam == VK_PRIOR) {
            SelectPreviousPage();
            return true;
        }
        // A false answer from MoveFocusByTab is not the end of the key: it falls through to the
        // page or the sheet below, whose normal dialog handling then moves the focus.
        if (message.wParam == VK_TAB && !KeyDown(VK_MENU) && MoveFocusByTab(KeyDown(VK_SHIFT))) return true;
    }
    SPropertyPage* page = PageContaining(message.hwnd);
    if (message.message == WM_SYSCHAR) {
        char letter = char(toupper(int(message.wParam & 0xFF)));
        // The search covers the side that owns the message. A control found there wins over a tab
        // with the same letter, since HandleMnemonic, which tries the tabs first, is then not
        // called.
        HWND dialog = page ? page->GetHandle() : GetHandle();
        // The focused window's own dialog resolves its mnemonics itself.
        if (!ChildWithMnemonic(dialog, letter, tab_->GetHandle()) && HandleMnemonic(letter)) return true;
    }
    if (page) return page->PreProcessMsg(message);
    return TDialog::PreProcessMsg(message);
}

// Returns true when the key has been dealt with here, and false when ordinary dialog navigation
// should take it. Only the passages into, through and out of the page need this code, as the sheet
// and the page are separate dialogs.
bool SPropertyDialog::MoveFocusByTab(bool backwards) {
    SPropertyPage* page = GetPage(-1);
    if (!page || !page->GetHandle() || !page->IsVisible()) return false;
    HWND strip = tab_->GetHandle();
    HWND focus = GetFocus();
    std::vector<HWND> stops = TabStops(page->GetHandle());
    if (focus == strip) {
        // Shift+Tab on the strip goes back among the sheet's own controls, which the default
        // handling does; so does Tab when the page has no stops.
        if (backwards || stops.empty()) return false;
        FocusControl(CheckedOfGroup(page->GetHandle(), stops.front()));
        return true;
    }
    if (focus && IsChild(page->GetHandle(), focus)) {
        // The focus can be in a window nested inside a control, such as the edit of a combo box,
        // while the stops are direct children of the page. The holder is what can be compared with
        // them.
        HWND holder = ChildHolding(page->GetHandle(), focus);
        int position = -1;
        for (size_t i = 0; i < stops.size(); ++i)
            if (stops[i] == holder) position = int(i);
        // A control without a tab stop counts from the last stop before it.
        if (position < 0)
            for (HWND child = GetWindow(page->GetHandle(), GW_CHILD); child && child != holder;
                 child = GetWindow(child, GW_HWNDNEXT))
                for (size_t i = 0; i < stops.size(); ++i)
                    if (stops[i] == child) position = int(i);
        // Position -1 means that no stop precedes the focus, so Tab goes to stop 0. With stops A
        // and C and the focus on a non-stop B between them, position is 0 and Tab goes to C. After
        // the last stop the ring continues with the sheet's control that follows the strip.
        if (!backwards) {
            if (position + 1 < int(stops.size()))
                FocusControl(CheckedOfGroup(page->GetHandle(), stops[size_t(position) + 1]));
            else if (HWND next = GetNextDlgTabItem(GetHandle(), strip, FALSE))
                FocusControl(next);
        } else {
            if (position > 0)
                FocusControl(CheckedOfGroup(page->GetHandle(), stops[size_t(position) - 1]));
            else
                FocusControl(strip);
        }
        return true;
    }
    // Coming backwards from the sheet control just after the strip, the default would land on the
    // strip and pass over the page. The page is entered at its last stop instead.
    if (backwards && focus && GetNextDlgTabItem(GetHandle(), focus, TRUE) == strip && !stops.empty()) {
        FocusControl(CheckedOfGroup(page->GetHandle(), stops.back()));
        return true;
    }
    return false;
}

bool SPropertyDialog::HandleMnemonic(char letter) {
    if (!tab_) return false;
    letter = char(toupper(static_cast<unsigned char>(letter)));
    if (tab_->SelectByMnemonic(letter)) return true;
    SPropertyPage* page = GetPage(-1);
    if (!page || !page->GetHandle()) return false;
    HWND focus = GetFocus();
    bool inPage = focus && IsChild(page->GetHandle(), focus);
    // This picks the side that PreProcessMsg has not searched: the sheet when the focus is in the
    // page, and the page in every other case.
    HWND dialog = inPage ? GetHandle() : page->GetHandle();
    HWND found = ChildWithMnemonic(dialog, letter, tab_->GetHandle());
    if (!found) return false;
    ClickControl(dialog, found);
    return true;
}
