// The program tests' helpers.
#include "support.h"

#include "testapp.h"

#include <string.h>

#include "testkit.h"

namespace apptest {

std::string OwnProfile() {
    // The extension is cut at the last dot, so a program path ending in run.exe gives one ending
    // in run.INI.
    std::string program = testkit::ThisProgram();
    size_t dot = program.find_last_of('.');
    return program.substr(0, dot) + ".INI";
}

namespace {

void CollectItems(HMENU menu, std::vector<MenuItem>& items) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (HMENU popup = GetSubMenu(menu, position)) {
            // The descent happens in place, which keeps menu order; the popup itself is not
            // recorded, only what lies under it.
            CollectItems(popup, items);
            continue;
        }
        UINT id = GetMenuItemID(menu, position);
        // GetMenuItemID answers 0 for a separator and -1 for an item that opens a popup.
        if (id == 0 || id == UINT(-1)) continue;
        UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
        char text[256] = "";
        GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
        items.push_back({id, !(state & (MF_GRAYED | MF_DISABLED)), (state & MF_CHECKED) != 0, text});
    }
}

} // namespace

std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    if (menu) CollectItems(menu, items);
    return items;
}

const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
    for (const MenuItem& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

void InitMenuPopups(HWND window, HMENU menu) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        HMENU popup = GetSubMenu(menu, position);
        if (!popup) continue;
        // The window hears of a popup before its submenus are walked, so changes its handler makes
        // to the popup are seen by the descent. FALSE says that it is not the window menu.
        SendMessageA(window, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(position, FALSE));
        InitMenuPopups(window, popup);
    }
}

bool MenuItemEnabled(UINT command) {
    InitMenuPopups(MainFrame(), GetMenu(MainFrame()));
    UINT state = GetMenuState(GetMenu(MainFrame()), command, MF_BYCOMMAND);
    // A command that is not in the menu gives -1 and counts as not enabled.
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

} // namespace apptest
