// The MDI client, which holds the MDI child windows of a frame, and the MDI child window.
#pragma once

#include <windows.h>

#include <vector>

#include "winlib/frame.h"

class TMDIChild;

class TMDIClient : public TWindow {
public:
    // The window list of the frame's "Window" menu: ids 32001 to 32032.
    static const UINT kFirstChildId = 32001;
    static const UINT kListedChildren = 32;

    explicit TMDIClient(TModule* module = nullptr);
    bool Find(TEventInfo& event) override;

    TMDIChild* GetActiveMDIChild() const;
    std::vector<TMDIChild*> GetMDIChildren() const;
    // Closes every child when all of them may close; false when one refuses.
    bool CloseChildren();

protected:
    const char* GetClassName() override { return "MDICLIENT"; }
    HWND PerformCreate(HWND parent, HMENU menuOrId) override;
    void CmCascadeChildren();
    void CmTileChildren();
    void CmTileChildrenHoriz();
    void CmArrangeIcons();
    void CmCloseChildren();
    void CeChildren(TCommandEnabler& enabler);

private:
    static const TResponse Responses[];
};

// An MDI child: a frame window inside the client. Closing it deletes the object as well.
class TMDIChild : public TFrameWindow {
public:
    TMDIChild(TMDIClient& parent, const char* title = nullptr, TWindow* client = nullptr,
              bool shrinkToClient = false, TModule* module = nullptr);
    ~TMDIChild() override;
    void Destroy(int result = 0) override;

protected:
    const char* GetClassName() override { return "TessarunMDIChild"; }
    HWND PerformCreate(HWND parent, HMENU menuOrId) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
