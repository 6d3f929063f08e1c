// The main frame's Field Book list, regional settings and command routing, and the MDI
// client's notices and popup.
#include "mainframe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "resource.h"
#include "vantorapp.h"

const TResponse VantorMDIClient::Responses[] = {
    On<WM_MDIDESTROY, &VantorMDIClient::EvMDIDestroy>(),
    On<WM_RBUTTONDOWN, &VantorMDIClient::EvRButtonDown>(),
};

VantorMDIClient::VantorMDIClient(VantorApp& application)
    : TMDIClient(&application), application_(application) {}

bool VantorMDIClient::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TMDIClient::Find(event);
}

void VantorMDIClient::EvMDIDestroy(HWND child) {
    // The application hears of the closing before the default processing destroys the child, so
    // the handle it gets still names a live window.
    application_.ChildClosing(child);
    DefaultProcessing();
}

void VantorMDIClient::EvRButtonDown(UINT, const TPoint& point) {
    HMENU menu = GetModule()->LoadMenu(IDM_CLIENTPOPUP);
    if (!menu) return;
    POINT screen = point;
    // The click comes in client coordinates, but TrackPopupMenu takes screen coordinates.
    ClientToScreen(GetHandle(), &screen);
    // The frame owns the popup, so that its enablers run and its commands take the
    // application's routes.
    HWND owner = Parent() ? Parent()->GetHandle() : GetHandle();
    // TrackPopupMenu needs a popup and not the loaded menu itself, so the first submenu is shown.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner,
                   nullptr);
    // The call above returns once the popup has closed, and destroying the loaded menu destroys
    // its submenu too.
    DestroyMenu(menu);
}

const TResponse ADecoratedMDIFrame::Responses[] = {
    On<WM_INITMENUPOPUP, &ADecoratedMDIFrame::EvInitMenuPopup>(),
    On<WM_SETTINGCHANGE, &ADecoratedMDIFrame::EvSettingChange>(),
};

ADecoratedMDIFrame::ADecoratedMDIFrame(VantorApp& application, const char* title, TResId menuId,
                                       VantorMDIClient& client, UINT placeholderId, int mostRecentFiles)
    : SDecoratedMDIFrame(title, menuId, client, true, &application, placeholderId, mostRecentFiles),
      application_(application), client_(client) {}

bool ADecoratedMDIFrame::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDecoratedMDIFrame::Find(event);
}

LRESULT ADecoratedMDIFrame::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // A command from a menu has no control handle. ListFieldBooks numbers its items from
    // CM_FIRSTFIELDBOOK, so the difference is the page, counted from 0: CM_FIRSTFIELDBOOK + 2
    // selects page 2.
    if (!control && id >= CM_FIRSTFIELDBOOK && id <= CM_LASTFIELDBOOK) {
        application_.SelectFieldBookPage(int(id - CM_FIRSTFIELDBOOK));
        return 0;
    }
    return SDecoratedMDIFrame::EvCommand(id, control, notifyCode);
}

void ADecoratedMDIFrame::SaveViews() {
    application_.SaveViews();
}

void ADecoratedMDIFrame::RestoreViews() {
    application_.RestoreViews();
}

void ADecoratedMDIFrame::EvSettingChange(const char* section) {
    application_.RegionalSettingsChanged(section);
    DefaultProcessing();
}

void ADecoratedMDIFrame::EvInitMenuPopup(HMENU popup, UINT index, bool isSystem) {
    TFrameWindow::EvInitMenuPopup(popup, index, isSystem);
    // The Field Book menu is known by its first item, so CM_NEWFIELDBOOK must stay at the top of
    // it.
    if (isSystem || GetMenuItemID(popup, 0) != CM_NEWFIELDBOOK) return;
    ListFieldBooks(popup);
}

void ADecoratedMDIFrame::ListFieldBooks(HMENU popup) {
    int count = GetMenuItemCount(popup);
    // The first opening, before anything is appended, gives the number of fixed items. With 4 of
    // them and 3 books the menu grows to 8 items with the separator; the next opening deletes
    // places 7 down to 4.
    if (fieldBookMenuItems_ == 0) fieldBookMenuItems_ = count;
    // The books appended the last time the menu opened.
    for (int position = count - 1; position >= fieldBookMenuItems_; --position)
        DeleteMenu(popup, UINT(position), MF_BYPOSITION);

    std::vector<std::string> names;
    int currentPage = -1;
    // The old entries are already gone at this point, so when there is nothing to list the menu
    // shows just its fixed items.
    if (!application_.ListFieldBooks(names, currentPage, VantorApp::kMostListedFieldBooks)) return;
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    // The cap holds even if more names come back, which keeps the number of command ids used here
    // bounded.
    size_t listed = std::min(names.size(), VantorApp::kMostListedFieldBooks);
    for (size_t i = 0; i < listed; ++i) {
        // A current page of -1 matches no index, so no book is checked then.
        UINT flags = MF_STRING | (int(i) == currentPage ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuA(popup, flags, CM_FIRSTFIELDBOOK + i, names[i].c_str());
    }
}
