// TFrameWindow: a top-level window with a menu, an icon, accelerators and a client window
// that fills it. The frame routes commands and command enablers: from the window that has
// the focus up through its parents to the frame, then to the application; a command that no
// one handles and no one enables is disabled in menus and tool bars.
#pragma once

#include <windows.h>

#include <vector>

#include "winlib/window.h"

class TMDIClient;

// The commands the library's frames and MDI clients handle themselves.
enum : UINT {
    CM_EXIT = 24310,
    CM_CASCADECHILDREN = 24361,
    CM_TILECHILDREN = 24362,      // side by side
    CM_TILECHILDRENHORIZ = 24363, // one above the other
    CM_ARRANGEICONS = 24364,
    CM_CLOSECHILDREN = 24365,
};

class TFrameWindow : public TWindow {
public:
    // The frame takes the client as its child (and owns it).
    TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* client = nullptr,
                 bool shrinkToClient = false, TModule* module = nullptr);
    ~TFrameWindow() override;

    bool Find(TEventInfo& event) override;
    TWindow* GetClientWindow() const { return client_; }
    // Makes the window the client after construction and lays it out; answers the previous
    // client. A client without a window yet becomes the frame's child (and the frame owns
    // it); the owner of a client that has its window already keeps it.
    TWindow* SetClientWindow(TWindow* client);
    // Sets the menu resource (before or after creation).
    bool AssignMenu(TResId menuId);
    void SetIconResource(TModule* module, TResId iconId);

    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;
    // Routes the enabler; when no handler answers, the command is enabled exactly when some
    // window of the chain or the application handles it.
    void EvCommandEnable(TCommandEnabler& enabler) override;
    bool PreProcessMsg(MSG& message) override;

protected:
    // The windows a command is offered to, the first first: the focus window's chain up to
    // the frame (an MDI frame offers its active child's chain and its client).
    virtual std::vector<TWindow*> CommandChain();
    virtual TMDIClient* GetMDIClient() const { return nullptr; }
    void SetupWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EvInitMenuPopup(HMENU popup, UINT index, bool isSystem);
    void EvSize(UINT sizeType, const TSize& size);
    void CmExit();
    // Lays out the client over the whole client area; decorated frames lay out their bars.
    virtual void Layout();

private:
    // The command chain, then the application.
    std::vector<TEventHandler*> CommandHandlers();
    bool RouteCommand(UINT id);

    TWindow* client_;
    HICON icon_ = nullptr;
    HMENU menu_ = nullptr;
    static const TResponse Responses[];
};
