// The popup menu: loading, editing and tracking.
#include "framework/popupmenu.h"

#include "framework/application.h"
#include "winlib/window.h"

#include <string>

namespace {

// The first item of the menu, from position 0, that opens a sub-menu; none when no item does.
HMENU FirstSubMenu(HMENU menu) {
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
        if (HMENU sub = GetSubMenu(menu, position)) return sub;
    return nullptr;
}

} // namespace

SPopupMenu::SPopupMenu(TModule* module) : module_(module) {
    menu_ = CreatePopupMenu();
    popup_ = menu_;
}

SPopupMenu::SPopupMenu(TResId menuId, TModule* module) : module_(module) {
    menu_ = Module().LoadMenu(menuId);
    popup_ = menu_ ? FirstSubMenu(menu_) : nullptr;
}

TModule& SPopupMenu::Module() const {
    return module_ ? *module_ : GetCurrentModule();
}

SPopupMenu::~SPopupMenu() {
    if (menu_) DestroyMenu(menu_);
}

bool SPopupMenu::AppendItem(UINT commandId, const char* text, UINT flags) {
    return popup_ && AppendMenuA(popup_, flags, commandId, text ? text : "");
}

bool SPopupMenu::AppendItem(UINT commandId, UINT stringId, UINT flags) {
    std::string text = Module().LoadString(stringId);
    return AppendItem(commandId, text.c_str(), flags);
}

bool SPopupMenu::InsertItem(UINT position, UINT commandId, const char* text, UINT flags) {
    return popup_ && InsertMenuA(popup_, position, flags, commandId, text ? text : "");
}

bool SPopupMenu::InsertItem(UINT position, UINT commandId, UINT stringId, UINT flags) {
    std::string text = Module().LoadString(stringId);
    return InsertItem(position, commandId, text.c_str(), flags);
}

bool SPopupMenu::RemoveItem(UINT position, UINT flags) {
    // RemoveMenu, unlike DeleteMenu, leaves a sub-menu to whoever still holds it.
    return popup_ && RemoveMenu(popup_, position, flags);
}

HWND SPopupMenu::DefaultOwner(HWND window) const {
    if (auto* application = dynamic_cast<SApplication*>(&Module()))
        if (TWindow* main = application->GetMainWindow())
            if (main->GetHandle()) return main->GetHandle();
    return window;
}

bool SPopupMenu::Track(int x, int y, HWND window, HWND owner) {
    if (!popup_ || !IsWindow(window)) return false;
    if (!owner) owner = DefaultOwner(window);
    if (!IsWindow(owner)) return false;
    POINT point = {x, y};
    ClientToScreen(window, &point);
    // The menu answers its choice instead of posting it, so that the owner has handled the
    // command before Track returns (and before a combo button shows released again).
    SetLastError(0);
    UINT command = UINT(TrackPopupMenu(popup_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                       point.x, point.y, 0, owner, nullptr));
    if (command != 0) {
        SendMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return true;
    }
    // Zero is both "closed without a choice" and "could not be shown"; only the latter sets
    // an error.
    return GetLastError() == 0;
}
