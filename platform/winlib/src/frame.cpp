// Frame windows: client layout, menus, and the routing of commands and their enablers.
#include "winlib/frame.h"

#include <algorithm>

#include "winlib/application.h"
#include "winlib/enabler.h"
#include "winlib/mdi.h"

// Keeps a client window fitted to the frame and decides who answers a command. Menu picks and
// button clicks arrive in EvCommand, which walks the handlers from the focused or active window
// out to the frame and then the application. Opening a menu walks the same handlers through
// EvCommandEnable, so an item is enabled for the same objects that would receive its command. With
// an MDI client, default processing and accelerators also go through the MDI functions of Windows.
const TResponse TFrameWindow::Responses[] = {
    On<WM_INITMENUPOPUP, &TFrameWindow::EvInitMenuPopup>(),
    On<WM_SIZE, &TFrameWindow::EvSize>(),
    OnCommand<&TFrameWindow::CmExit>(CM_EXIT),
};

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* client, bool, TModule* module)
    : TWindow(parent, title, module), client_(client) {
    // Only a frame without a parent gets the overlapped style with caption and sizing border.
    // Clipping children keeps the frame from painting over its client.
    if (!parent) Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (client_) client_->SetParent(this);
}

TFrameWindow::~TFrameWindow() {
    // Destroyed here, while the frame's default procedure still applies to its last messages.
    if (GetHandle() && IsWindow(GetHandle())) DestroyWindow(GetHandle());
}

// Hands the previous client back without destroying or hiding it; that is left to the caller. A
// client with no window yet is only given its parent here, while one already created is fitted and
// shown at once, without being activated. Null leaves the frame with no client.
TWindow* TFrameWindow::SetClientWindow(TWindow* client) {
    TWindow* previous = client_;
    client_ = client;
    if (client_ && !client_->GetHandle()) client_->SetParent(this);
    if (client_ && client_->GetHandle() && GetHandle()) {
        Layout();
        ::ShowWindow(client_->GetHandle(), SW_SHOWNA);
    }
    return previous;
}

bool TFrameWindow::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

// Before the window exists the id is only recorded, so true does not yet mean that the menu could
// be loaded. Afterwards a failed load returns false and leaves the displayed menu in place.
bool TFrameWindow::AssignMenu(TResId menuId) {
    Attr.Menu = menuId;
    if (!GetHandle()) return true;
    HMENU menu = GetModule()->LoadMenu(menuId);
    if (!menu) return false;
    HMENU previous = ::GetMenu(GetHandle());
    ::SetMenu(GetHandle(), menu);
    // Windows frees only the menu attached to a window when that window is destroyed, so the
    // replaced one must be freed here, after SetMenu has detached it.
    if (previous) DestroyMenu(previous);
    DrawMenuBar(GetHandle());
    return true;
}

// The icon is loaded at once but sent only if the window exists; otherwise SetupWindow sends it.
void TFrameWindow::SetIconResource(TModule* module, TResId iconId) {
    icon_ = (module ? module : GetModule())->LoadIcon(iconId);
    if (GetHandle() && icon_) SendMessage(WM_SETICON, ICON_BIG, LPARAM(icon_));
}

void TFrameWindow::SetupWindow() {
    TWindow::SetupWindow();
    if (icon_) SendMessage(WM_SETICON, ICON_BIG, LPARAM(icon_));
    Layout();
}

LRESULT TFrameWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Each top-level window receives this broadcast, so only the main window passes it on and the
    // application hears of a change once.
    if (message == WM_SETTINGCHANGE) {
        TApplication* application = GetApplication();
        if (application && application->GetMainWindow() == this)
            application->EvWinIniChange(reinterpret_cast<const char*>(lParam));
    }
    // A plain frame hands the focus to its client. An MDI frame skips this because DefFrameProc
    // does the same for the MDI client.
    if (message == WM_SETFOCUS && client_ && client_->GetHandle() && !GetMDIClient()) {
        ::SetFocus(client_->GetHandle());
        return 0;
    }
    return TWindow::WindowProc(message, wParam, lParam);
}

// An MDI frame must use DefFrameProc, which needs the client's handle. Until that window exists,
// the ordinary default applies.
LRESULT TFrameWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    TMDIClient* client = GetMDIClient();
    if (client && client->GetHandle())
        return DefFrameProcA(GetHandle(), client->GetHandle(), message, wParam, lParam);
    return TWindow::DefWindowProc(message, wParam, lParam);
}

bool TFrameWindow::PreProcessMsg(MSG& message) {
    TMDIClient* client = GetMDIClient();
    // MDI keys such as Ctrl+F4 are tried first; true tells the caller that the message is used up.
    if (client && client->GetHandle() && TranslateMDISysAccel(client->GetHandle(), &message)) return true;
    return TWindow::PreProcessMsg(message);
}

void TFrameWindow::EvSize(UINT sizeType, const TSize&) {
    // Not the default: an MDI frame's default would stretch the client over the bars.
    if (sizeType != SIZE_MINIMIZED) Layout();
}

void TFrameWindow::Layout() {
    if (client_ && client_->GetHandle()) client_->MoveWindow(GetClientRect());
}

// Exit ends the program from whichever frame the command reaches first: an MDI child (the
// active view window comes before the main frame in the command chain) closes the main window,
// not itself.
void TFrameWindow::CmExit() {
    TApplication* application = GetApplication();
    TWindow* main = application ? application->GetMainWindow() : nullptr;
    (main && main->GetHandle() ? main : this)->SendMessage(WM_CLOSE);
}

// Lists windows from the innermost outwards, ending with the frame. With the focus in an edit
// control inside active MDI child A, the chain is edit, A, MDI client, frame, less any window that
// has no TWindow object.
std::vector<TWindow*> TFrameWindow::CommandChain() {
    std::vector<TWindow*> chain;
    HWND frame = GetHandle();
    HWND focus = GetFocus();
    // Focus outside this frame is ignored, so the chain then starts at the active MDI child or
    // holds just the client, if it is an MDI one, and the frame.
    HWND start = focus && (focus == frame || IsChild(frame, focus)) ? focus : nullptr;
    TMDIClient* client = GetMDIClient();
    if (client && client->GetHandle()) {
        HWND active = reinterpret_cast<HWND>(client->SendMessage(WM_MDIGETACTIVE));
        // Focus outside the active child, for instance in a bar, must not hide that child from
        // commands, so the walk starts at the child instead.
        if (active && !(start && (start == active || IsChild(active, start)))) start = active;
    }
    for (HWND window = start; window && window != frame; window = ::GetParent(window))
        if (TWindow* object = FromHandle(window)) chain.push_back(object);
    // The walk has usually passed the MDI client already; adding it again would ask it twice.
    if (client && std::find(chain.begin(), chain.end(), client) == chain.end()) chain.push_back(client);
    chain.push_back(this);
    return chain;
}

std::vector<TEventHandler*> TFrameWindow::CommandHandlers() {
    std::vector<TWindow*> chain = CommandChain();
    std::vector<TEventHandler*> handlers(chain.begin(), chain.end());
    if (TApplication* application = GetApplication()) handlers.push_back(application);
    return handlers;
}

// The first handler with an entry takes the command and the rest are not asked. The loop ends
// right after the dispatch, so no later pointer in the list is used once the command has run.
bool TFrameWindow::RouteCommand(UINT id) {
    for (TEventHandler* handler : CommandHandlers()) {
        TEventInfo command(TEventKind::Command, id);
        if (handler->Find(command)) {
            handler->Dispatch(command, id, 0);
            return true;
        }
    }
    return false;
}

LRESULT TFrameWindow::EvCommand(UINT id, HWND control, UINT notifyCode) {
    // Notifications of the frame's own child controls stay with the frame.
    if (control && notifyCode != BN_CLICKED) return TWindow::EvCommand(id, control, notifyCode);
    // A button click is first offered to the frame's own notification entries, and only then
    // routed like a menu command.
    if (control) {
        TEventInfo notification(TEventKind::ChildNotify, id, notifyCode);
        if (Find(notification)) return Dispatch(notification, 0, 0);
    }
    if (RouteCommand(id)) return 0;
    return DefaultProcessing();
}

// Asks the enable handlers first. One that leaves the enabler unhandled passes the question on to
// the next.
void TFrameWindow::EvCommandEnable(TCommandEnabler& enabler) {
    std::vector<TEventHandler*> handlers = CommandHandlers();
    for (TEventHandler* handler : handlers) {
        TEventInfo event(TEventKind::CommandEnable, enabler.GetId());
        if (handler->Find(event)) {
            handler->Dispatch(event, 0, 0, &enabler);
            if (enabler.WasHandled()) return;
        }
    }
    // With no answer, the existence of a command handler decides. CM_EXIT has a command entry in
    // this frame's table, so its item ends up enabled unless an enable handler settled it earlier;
    // an id that nobody handles is greyed.
    bool handled = false;
    for (TEventHandler* handler : handlers) {
        TEventInfo command(TEventKind::Command, enabler.GetId());
        if (handler->Find(command)) handled = true;
    }
    enabler.Enable(handled);
}

void TFrameWindow::EvInitMenuPopup(HMENU popup, UINT, bool isSystem) {
    DefaultProcessing();
    if (isSystem) return;
    // The count is read on every turn: an enabler may rebuild the popup it stands in.
    for (int position = 0; position < GetMenuItemCount(popup); ++position) {
        UINT id = GetMenuItemID(popup, position);
        if (id == 0 || id == UINT(-1)) continue; // separators and popups
        if (GetMDIClient() && id >= TMDIClient::kFirstChildId &&
            id < TMDIClient::kFirstChildId + TMDIClient::kListedChildren)
            continue; // the MDI window list
        TMenuItemEnabler enabler(popup, id, UINT(position), GetHandle());
        EvCommandEnable(enabler);
    }
}
