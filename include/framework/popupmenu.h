// SPopupMenu: a popup menu, built empty or loaded from a menu resource of the module that
// uses it, shown at a point of a window; its chosen command goes to an owner window.
//
// A loaded menu resource is a menu bar: the popup that is shown and edited is the first of
// its items, counted from position 0, that opens a sub-menu. A resource that holds no
// sub-menu, or does not load, leaves the object without a popup: then Track, AppendItem,
// InsertItem and RemoveItem all answer false. The object owns the menu it made or loaded and
// destroys it with itself; a window that is not a menu's owner never keeps its handle.
#pragma once

#include <windows.h>

#include "winlib/module.h"

class SPopupMenu {
public:
    // An empty popup, which the owner fills with AppendItem and InsertItem. The module gives
    // the strings of the string-id forms (none: the current module).
    explicit SPopupMenu(TModule* module = nullptr);
    // The first sub-menu of the menu resource of that id in the module (none: the current
    // module, that is its application object; in a plug-in library the library's own).
    explicit SPopupMenu(TResId menuId, TModule* module = nullptr);
    ~SPopupMenu();
    SPopupMenu(const SPopupMenu&) = delete;
    SPopupMenu& operator=(const SPopupMenu&) = delete;

    // The menu that is shown and edited; none when the resource held no sub-menu.
    HMENU GetPopup() const { return popup_; }

    // Appends an item (MF_ flags as AppendMenu takes them) to the popup.
    bool AppendItem(UINT commandId, const char* text, UINT flags = MF_STRING);
    // The same with the text of that id from the module's string table (empty when missing).
    bool AppendItem(UINT commandId, UINT stringId, UINT flags = MF_STRING);
    // Inserts an item before the position, which is a command id with MF_BYCOMMAND in the
    // flags and an index from 0 with MF_BYPOSITION.
    bool InsertItem(UINT position, UINT commandId, const char* text, UINT flags = MF_BYPOSITION | MF_STRING);
    bool InsertItem(UINT position, UINT commandId, UINT stringId, UINT flags = MF_BYPOSITION | MF_STRING);
    // Takes an item out; a sub-menu that it opens stays alive (its handle stays valid).
    bool RemoveItem(UINT position, UINT flags = MF_BYPOSITION);

    // Shows the popup with its top-left corner at the client point (x, y) of the window;
    // items are chosen with either mouse button. The chosen command reaches the owner as a
    // WM_COMMAND message before Track returns. Without an owner it goes to the main window
    // of an SApplication module, else to the window itself. Answers whether the menu could
    // be shown (a menu closed without a choice was shown).
    bool Track(int x, int y, HWND window, HWND owner = nullptr);

private:
    // The module given, else the current module's application object as it is at the time.
    TModule& Module() const;
    HWND DefaultOwner(HWND window) const;

    TModule* module_;
    HMENU menu_ = nullptr;  // owned: the created popup or the loaded menu bar
    HMENU popup_ = nullptr; // the menu shown: menu_ itself, a sub-menu of it, or none
};
