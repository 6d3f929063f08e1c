// The property sheet tests' fixture (sheetfixture.h).
#include "sheetfixture.h"

#include "testkit.h"

#include <string.h>

namespace sheettest {

const TResponse Owner::Responses[] = {
    On<WM_ENTERIDLE, &Owner::EvEnterIdle>(),
};

bool Owner::Find(TEventInfo& event) {
    // The fixture's own table is tried first; TWindow's search runs only when it has no match.
    return event.Search(this, Responses) || TWindow::Find(event);
}

HWND Strip(HWND sheet) {
    return GetDlgItem(sheet, TPropertyTab::ControlId);
}

TPoint CentreOf(const TRect& rect) {
    return TPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Both messages are queued, so a step must return to the modal loop before a later step can see
// their effect.
void Click(HWND window, const TPoint& point) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

HeldKeys::HeldKeys(std::vector<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    memcpy(state, saved_, sizeof state);
    // 0x80 is the key-down bit; unlisted keys keep their saved state.
    for (int key : keys)
        state[key] = 0x80;
    SetKeyboardState(state);
}

// Puts back the whole snapshot, so overlapping objects must end in reverse order of creation.
HeldKeys::~HeldKeys() {
    SetKeyboardState(saved_);
}

void PostKey(HWND window, UINT key) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
}

void PostAltLetter(HWND window, char letter) {
    // Bit 29 says Alt is held; the low 1 is the repeat count.
    PostMessageA(window, WM_SYSCHAR, WPARAM(letter), LPARAM(1 | (1 << 29)));
}

void Shoot(HWND window, const char* name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::SaveScreenshot(window, name);
}

bool Visible(SPropertyPage* page) {
    // A page with a null handle counts as not visible.
    return page->GetHandle() && IsWindowVisible(page->GetHandle());
}

} // namespace sheettest
