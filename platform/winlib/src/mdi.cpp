// The MDI client and MDI child windows.
#include "winlib/mdi.h"

#include "winlib/enabler.h"

namespace {

// The popup of the menu that holds the window commands: the MDI client lists its children
// there.
HMENU WindowMenu(HMENU menu) {
    // A null menu gives a count of 0, so the loop is skipped and the result is null.
    for (int i = 0, count = menu ? GetMenuItemCount(menu) : 0; i < count; ++i) {
        HMENU popup = GetSubMenu(menu, i);
        // GetMenuState returns -1 when the popup has no such command. The search by command also
        // looks into nested submenus, but the popup returned is the top-level one.
        if (popup && GetMenuState(popup, CM_CASCADECHILDREN, MF_BYCOMMAND) != UINT(-1)) return popup;
    }
    return nullptr;
}

} // namespace

const TResponse TMDIClient::Responses[] = {
    OnCommand<&TMDIClient::CmCascadeChildren>(CM_CASCADECHILDREN),
    OnCommand<&TMDIClient::CmTileChildren>(CM_TILECHILDREN),
    OnCommand<&TMDIClient::CmTileChildrenHoriz>(CM_TILECHILDRENHORIZ),
    OnCommand<&TMDIClient::CmArrangeIcons>(CM_ARRANGEICONS),
    OnCommand<&TMDIClient::CmCloseChildren>(CM_CLOSECHILDREN),
    OnCommandEnable<&TMDIClient::CeChildren>(CM_CASCADECHILDREN),
    OnCommandEnable<&TMDIClient::CeChildren>(CM_TILECHILDREN),
    OnCommandEnable<&TMDIClient::CeChildren>(CM_TILECHILDRENHORIZ),
    OnCommandEnable<&TMDIClient::CeChildren>(CM_ARRANGEICONS),
    OnCommandEnable<&TMDIClient::CeChildren>(CM_CLOSECHILDREN),
};

TMDIClient::TMDIClient(TModule* module) : TWindow(static_cast<TWindow*>(nullptr), nullptr, module) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    Attr.ExStyle = WS_EX_CLIENTEDGE;
}

bool TMDIClient::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

HWND TMDIClient::PerformCreate(HWND parent, HMENU menuOrId) {
    // The client appends its list of children to this popup, and numbers them upwards from
    // kFirstChildId, so commands should stay clear of that range.
    CLIENTCREATESTRUCT client = {WindowMenu(::GetMenu(parent)), kFirstChildId};
    return CreateWindowExA(Attr.ExStyle, GetClassName(), nullptr, Attr.Style, 0, 0, 0, 0, parent, menuOrId,
                           GetModule()->GetInstance(), &client);
}

TMDIChild* TMDIClient::GetActiveMDIChild() const {
    // With no active child the message returns null, FromHandle passes that on, and the cast
    // yields null. A window bound to another type of object gives null too.
    return dynamic_cast<TMDIChild*>(FromHandle(reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE))));
}

// Returns a separate list of the children that have a window, so a caller may destroy children
// while walking it.
std::vector<TMDIChild*> TMDIClient::GetMDIChildren() const {
    std::vector<TMDIChild*> children;
    for (TWindow* child : Children())
        if (auto* mdiChild = dynamic_cast<TMDIChild*>(child))
            if (mdiChild->GetHandle()) children.push_back(mdiChild);
    return children;
}

bool TMDIClient::CloseChildren() {
    // Works in two passes: every child is asked before one is destroyed, so a single refusal
    // leaves all of them open. The list is a copy because a child that is deleted on close takes
    // itself out of the client's own list.
    std::vector<TMDIChild*> children = GetMDIChildren();
    for (TMDIChild* child : children)
        if (!child->CanClose()) return false;
    for (TMDIChild* child : children)
        child->Destroy();
    return true;
}

void TMDIClient::CmCascadeChildren() {
    SendMessage(WM_MDICASCADE);
}
void TMDIClient::CmTileChildren() {
    SendMessage(WM_MDITILE, MDITILE_VERTICAL);
}
void TMDIClient::CmTileChildrenHoriz() {
    SendMessage(WM_MDITILE, MDITILE_HORIZONTAL);
}
void TMDIClient::CmArrangeIcons() {
    SendMessage(WM_MDIICONARRANGE);
}
void TMDIClient::CmCloseChildren() {
    CloseChildren();
}
void TMDIClient::CeChildren(TCommandEnabler& enabler) {
    // The five window commands share this handler, so they are enabled and greyed together.
    enabler.Enable(!GetMDIChildren().empty());
}

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TWindow* client, bool shrinkToClient,
                     TModule* module)
    : TFrameWindow(&parent, title, client, shrinkToClient, module) {
    // WS_CHILD makes TWindow::Create pass an identifier instead of loading a menu; PerformCreate
    // strips it again before asking the client for the window.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
    // Closing the window deletes the object, once WM_NCDESTROY has been handled in ReceiveMessage.
    // Such a child must therefore be allocated with new, and pointers to it end with its window.
    SetDeleteOnClose(true);
}

TMDIChild::~TMDIChild() {
    // Being deleted already: the window's end must not delete the object again. The client
    // destroys its children, with this object's default procedure still in place.
    SetDeleteOnClose(false);
    // This cannot be left to TWindow's destructor: by then the object is no longer a TMDIChild,
    // and its window would be destroyed directly instead of through the client.
    if (GetHandle() && IsWindow(GetHandle())) Destroy();
}

HWND TMDIChild::PerformCreate(HWND parent, HMENU) {
    MDICREATESTRUCTA create = {};
    create.szClass = GetClassName();
    create.szTitle = title_.c_str();
    create.hOwner = GetModule()->GetInstance();
    create.x = Attr.X;
    create.y = Attr.Y;
    create.cx = Attr.W;
    create.cy = Attr.H;
    create.style = Attr.Style & ~DWORD(WS_CHILD);
    create.lParam = reinterpret_cast<LPARAM>(this);
    // An MDI child is made by the client on request, not by CreateWindowEx here. The client's own
    // call sends the first message on this thread, and StandardWndProc then binds the window to
    // the object that Create announced.
    return reinterpret_cast<HWND>(::SendMessageA(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

void TMDIChild::Destroy(int) {
    // The client must do the destroying so that it can activate another child and update its
    // window list. Without a live parent window nothing happens.
    if (GetHandle() && Parent() && Parent()->GetHandle())
        Parent()->SendMessage(WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetHandle()));
}

LRESULT TMDIChild::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The MDI child's default procedure keeps the maximised state and activation from these.
    if (message == WM_SIZE) {
        LRESULT result = DefWindowProc(message, wParam, lParam);
        // Layout follows the default processing, and is skipped for a minimised window, which has
        // no client area to fill.
        if (wParam != SIZE_MINIMIZED) Layout();
        return result;
    }
    if (message == WM_SETFOCUS) {
        LRESULT result = DefWindowProc(message, wParam, lParam);
        // The frame hands the focus on to its client window, after the default procedure has dealt
        // with activation.
        if (GetClientWindow() && GetClientWindow()->GetHandle()) ::SetFocus(GetClientWindow()->GetHandle());
        return result;
    }
    return TFrameWindow::WindowProc(message, wParam, lParam);
}

LRESULT TMDIChild::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // MDI children need this procedure in place of DefWindowProc for maximising, activation and
    // the system menu keys to work.
    return DefMDIChildProcA(GetHandle(), message, wParam, lParam);
}
