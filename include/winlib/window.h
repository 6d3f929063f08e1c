// TWindow: a C++ object bound to one window.
//
// Every window of the library runs through one window procedure: it finds the object bound
// to the window (bound with the window's first message, which arrives inside CreateWindowEx,
// or when a system control is subclassed), and the object dispatches the message through its
// response tables (events.h) to a typed handler; what no table answers goes to the window's
// default procedure. Child window objects belong to their parent object, which deletes them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winlib/events.h"
#include "winlib/geometry.h"
#include "winlib/module.h"

class TApplication;
class TCommandEnabler;

enum class TTransferDirection { SetData, GetData };

// The text of any window (empty for none).
std::string WindowTextOf(HWND window);

// What CreateWindowEx is given. X, Y, W and H are in the parent's client coordinates for a
// child, in screen coordinates for a top-level window.
struct TWindowAttr {
    DWORD Style = WS_OVERLAPPEDWINDOW;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT;
    int Y = CW_USEDEFAULT;
    int W = CW_USEDEFAULT;
    int H = CW_USEDEFAULT;
    int Id = 0;        // a child's control id
    TResId Menu;       // a top-level window's menu resource
    TResId AccelTable; // accelerators translated for this window and its descendants
};

class TWindow : public TEventHandler {
public:
    // A window to be created by Create (or by the parent's set-up when the parent exists first).
    explicit TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // An alias of a window somebody else created: no window is created, and neither Destroy
    // nor deleting the object touches the window.
    explicit TWindow(HWND handle, TModule* module = nullptr);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindowAttr Attr;

    HWND GetHandle() const { return handle_; }
    operator HWND() const { return handle_; }
    bool IsAlias() const { return alias_; }
    TWindow* Parent() const { return parent_; }
    // Moves a window object that has no window yet under another parent (a frame takes its
    // client this way); it becomes a visible child.
    void SetParent(TWindow* parent);
    const std::vector<TWindow*>& Children() const { return children_; }
    TWindow* ChildWithId(int id) const;
    TModule* GetModule() const;
    TApplication* GetApplication() const;
    // The object bound to a window of any module, or none.
    static TWindow* FromHandle(HWND window);

    // Creating and closing.
    virtual bool Create();
    // Runs once the window exists: creates the child windows not yet made, then transfers the
    // bound values into the controls.
    virtual void SetupWindow();
    // Runs when the window is being destroyed, before its children go.
    virtual void CleanupWindow() {}
    // Whether the window may close: by default when every child agrees.
    virtual bool CanClose();
    // Closes the window when it may close.
    virtual void CloseWindow(int result = 0);
    virtual void Destroy(int result = 0);
    // Whether the child's window is made by the parent's set-up (true unless changed).
    void SetAutoCreate(bool create) { autoCreate_ = create; }
    // The object deletes itself once its window is gone (an MDI child closed by the user).
    void SetDeleteOnClose(bool remove) { deleteOnClose_ = remove; }

    // Message loop hooks: idle work (true asks for more idle calls) and pre-translation of a
    // message (true when the window consumed it: accelerators, dialog keys).
    virtual bool IdleAction(long idleCount);
    virtual bool PreProcessMsg(MSG& message);

    // Values between controls and their bound variables.
    virtual void TransferData(TTransferDirection direction);
    virtual void Transfer(TTransferDirection direction) {}

    // Dispatch.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default procedure for the message being handled now.
    LRESULT DefaultProcessing();
    virtual LRESULT EvCommand(UINT id, HWND control, UINT notifyCode);
    virtual LRESULT EvNotify(UINT id, NMHDR& header);
    virtual void EvCommandEnable(TCommandEnabler& enabler);
    // Whether this window's tables hold a handler for the command.
    bool HasCommandHandler(UINT id);

    // Thin wrappers of the window functions.
    std::string GetCaption() const;
    void SetCaption(const char* text);
    bool Show(int command) { return ShowWindow(handle_, command) != 0; }
    bool IsVisible() const { return handle_ && IsWindowVisible(handle_); }
    bool EnableWindow(bool enable) { return ::EnableWindow(handle_, enable) != 0; }
    bool IsEnabled() const { return ::IsWindowEnabled(handle_) != 0; }
    TRect GetClientRect() const;
    TRect GetWindowRect() const;
    void MoveWindow(const TRect& rect, bool repaint = true);
    void SetWindowPos(HWND after, const TRect& rect, UINT flags);
    DWORD GetStyle() const { return DWORD(GetWindowLongA(handle_, GWL_STYLE)); }
    void SetStyle(DWORD style) { SetWindowLongA(handle_, GWL_STYLE, LONG(style)); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(handle_, message, wParam, lParam);
    }
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(handle_, message, wParam, lParam) != 0;
    }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(handle_, id); }
    void Invalidate(bool erase = true) { InvalidateRect(handle_, nullptr, erase); }
    void SetFocus() { ::SetFocus(handle_); }

protected:
    // Creates the window itself; an MDI child overrides it to ask its client.
    virtual HWND PerformCreate(HWND parent, HMENU menuOrId);
    // The window class: a name and, for a class of this library, how to register it.
    virtual const char* GetClassName();
    virtual void GetWindowClass(WNDCLASSA& windowClass);
    virtual LRESULT EvCreate();
    virtual void EvClose();
    // Routes a system control's messages through this object (the control's own procedure
    // becomes the default procedure).
    void SubclassWindowFunction();
    // Binds the object to a window that was created for it.
    void Attach(HWND window);
    // Binds the object to a window made by someone else's procedure and routes it through ours.
    void AttachSubclassed(HWND window);
    // SetupWindow, once per window.
    void RunSetupOnce();

    static LRESULT CALLBACK StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window being created on this thread, taken by the first message of a new window.
    static void SetCreating(TWindow* window);
    static TWindow* TakeCreating();

    // One message in progress; DefaultProcessing uses the innermost.
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool defaulted; // a dialog procedure answers "not handled" when the handler deferred
        CurrentMessage* outer;
    };
    LRESULT ReceiveMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* defaulted = nullptr);
    CurrentMessage* current_ = nullptr;

    std::string title_;

private:
    void Detach();
    bool RegisterOwnClass(const char* className);

    HWND handle_ = nullptr;
    TWindow* parent_ = nullptr;
    std::vector<TWindow*> children_;
    TModule* module_ = nullptr;
    WNDPROC previousProc_ = nullptr;
    HACCEL accelerators_ = nullptr;
    bool alias_ = false;
    bool autoCreate_ = true;
    bool setupDone_ = false;
    bool deleteOnClose_ = false;
    bool destroying_ = false;
};
