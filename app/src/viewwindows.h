// The MDI children that host the plug-in views: SMDIChild (the program's MDI child),
// SAliasWindow (a window object around the view's own window, which the view keeps owning),
// SViewMDIChild (owns its view, asks it for its window once and makes that window its client)
// and RPWin (the reduced coordinates window with the point commands and its context menu).
#pragma once

#include <windows.h>

#include <memory>

#include "winlib/mdi.h"
#include "winlib/window.h"

class VView;
class VPointview;
class VDB;

class SMDIChild : public TMDIChild {
public:
    SMDIChild(TMDIClient& parent, const char* title = nullptr, TWindow* client = nullptr,
              bool shrinkToClient = false, TModule* module = nullptr)
        : TMDIChild(parent, title, client, shrinkToClient, module) {}
};

// Destroying the alias never destroys the view's window; its messages go to the window's own
// procedure, untouched by response tables.
class SAliasWindow : public TWindow {
public:
    explicit SAliasWindow(HWND window) : TWindow(window) {}
    void Destroy(int) override {}
};

class SViewMDIChild : public SMDIChild {
public:
    // The child owns the view from here on.
    SViewMDIChild(TMDIClient& parent, VView* view, const char* title);
    ~SViewMDIChild() override;

    // Creates the child's window, then once the view's window in it, which becomes the client.
    bool Create() override;
    VView* GetView() const { return view_; }

private:
    std::unique_ptr<SAliasWindow> alias_; // none until the view made its window
    VView* view_;
};

class RPWin : public SViewMDIChild {
public:
    RPWin(TMDIClient& parent, VPointview* view, VDB* store, const char* title);
    bool Find(TEventInfo& event) override;
    VPointview* GetPointview() const { return pointview_; }

protected:
    void CmIncludePoints();
    void CmExcludePoints();
    void CeIncludePoints(TCommandEnabler& enabler);
    void CeExcludePoints(TCommandEnabler& enabler);
    // The list passes its right-button presses on (in its own client coordinates).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowContextMenu(POINT listPoint);

    VDB* store_;
    VPointview* pointview_;
    static const TResponse Responses[];
};
