// The view windows' MDI children: the view's window adopted as the client, the view deleted
// with its child, and the reduced coordinates window's point commands and context menu.
#include "viewwindows.h"

#include "apptools/view.h"
#include "bookedit/bookedit.h"
#include "objserver/objects.h"
#include "pointview/pointview.h"
#include "resource.h"
#include "vantorapp.h"
#include "winlib/application.h"
#include "winlib/enabler.h"

SViewMDIChild::SViewMDIChild(TMDIClient& parent, VView* view, const char* title)
    : SMDIChild(parent, title), view_(view) {}

SViewMDIChild::~SViewMDIChild() {
    SetClientWindow(nullptr);
    alias_.reset();
    // Deleting the view destroys its window.
    SvrDeleteObject(view_);
    view_ = nullptr;
}

bool SViewMDIChild::Create() {
    bool created = SMDIChild::Create();
    if (created && !alias_ && view_) {
        HWND window = view_->CreateWindow(GetHandle());
        if (window) {
            alias_.reset(new SAliasWindow(window));
            SetClientWindow(alias_.get());
        }
    }
    return created;
}

const TResponse RPWin::Responses[] = {
    OnCommand<&RPWin::CmIncludePoints>(CM_INCLUDEPOINTS),
    OnCommand<&RPWin::CmExcludePoints>(CM_EXCLUDEPOINTS),
    OnCommandEnable<&RPWin::CeIncludePoints>(CM_INCLUDEPOINTS),
    OnCommandEnable<&RPWin::CeExcludePoints>(CM_EXCLUDEPOINTS),
};

bool RPWin::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SViewMDIChild::Find(event);
}

RPWin::RPWin(TMDIClient& parent, VPointview* view, VDB* store, const char* title)
    : SViewMDIChild(parent, view, title), store_(store), pointview_(view) {}

void RPWin::CmIncludePoints() {
    if (pointview_) pointview_->IncludeSelected();
}

// The editor's pages are kept busy while the points change (when the editor is open).
void RPWin::CmExcludePoints() {
    if (!pointview_) return;
    auto* application = dynamic_cast<VantorApp*>(GetApplication());
    VBookeditWin* editor = application ? application->EditorView() : nullptr;
    if (editor) editor->BeginUpdate();
    pointview_->ExcludeSelected();
    if (editor) editor->EndUpdate();
}

void RPWin::CeIncludePoints(TCommandEnabler& enabler) {
    enabler.Enable(pointview_ && pointview_->IsSelectionIncluded() != 1 && pointview_->GetRowCount() != 0);
}

void RPWin::CeExcludePoints(TCommandEnabler& enabler) {
    enabler.Enable(pointview_ && pointview_->IsSelectionExcluded() != 1 && pointview_->GetRowCount() != 0);
}

LRESULT RPWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONDOWN && pointview_ && pointview_->GetRowCount() != 0) {
        POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        ShowContextMenu(point);
        return 0;
    }
    return SViewMDIChild::WindowProc(message, wParam, lParam);
}

void RPWin::ShowContextMenu(POINT listPoint) {
    // The row under the pointer becomes the current row first.
    pointview_->PassRightButtonUp();
    HMENU menu = GetModule()->LoadMenu(IDM_REDUCEDPOPUP);
    if (!menu) return;
    POINT screen = listPoint;
    TWindow* client = GetClientWindow();
    ClientToScreen(client ? client->GetHandle() : GetHandle(), &screen);
    // The main window owns the popup, so that the enablers run along the command chain.
    HWND owner = GetApplication() && GetApplication()->GetMainWindow()
                     ? GetApplication()->GetMainWindow()->GetHandle()
                     : GetHandle();
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner,
                   nullptr);
    DestroyMenu(menu);
}
