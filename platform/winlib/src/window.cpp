// Window objects: creation, binding of windows to objects, and message dispatch.
#include "winlib/window.h"

#include <algorithm>

#include "winlib/application.h"
#include "winlib/enabler.h"

namespace {

// The window property that holds the bound object. Every module's copy of the library uses
// the same name, so an object is found whichever module made the window.
const char kObjectProperty[] = "Tessarun.WindowObject";
const char kDefaultClass[] = "TessarunWindow";

// The object whose window is being made, waiting for that window's first message. It is kept per
// thread because CreateWindowEx sends its first messages on the calling thread.
thread_local TWindow* creating = nullptr;

} // namespace

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : title_(title ? title : ""), parent_(parent), module_(module) {
    if (parent_) {
        // The parent owns the object from here on and deletes it in its destructor.
        parent_->children_.push_back(this);
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    }
}

// An alias stands for a window that it does not own: it is not bound to the handle, and neither
// Destroy nor the destructor ends the window.
TWindow::TWindow(HWND handle, TModule* module) : handle_(handle), module_(module), alias_(true) {}

TWindow::~TWindow() {
    // Set before DestroyWindow, which sends WM_NCDESTROY back into ReceiveMessage; the flag stops
    // a window that is deleted on close from deleting itself a second time.
    destroying_ = true;
    if (handle_ && !alias_ && IsWindow(handle_)) DestroyWindow(handle_);
    if (handle_ && !alias_) Detach();
    handle_ = nullptr;
    // Each child takes itself out of this list in its own destructor, which is what brings the
    // loop to its end.
    while (!children_.empty())
        delete children_.back();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TWindow::SetParent(TWindow* parent) {
    // The parent can change only while there is no window.
    if (handle_ || parent == parent_) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        Attr.Style = (Attr.Style & ~DWORD(WS_POPUP | WS_OVERLAPPEDWINDOW)) | WS_CHILD | WS_VISIBLE;
    }
}

TWindow* TWindow::ChildWithId(int id) const {
    for (TWindow* child : children_)
        if (child->Attr.Id == id) return child;
    return nullptr;
}

// The nearest module wins: the window's own, then that of the closest ancestor that has one, then
// the current module.
TModule* TWindow::GetModule() const {
    if (module_) return module_;
    if (parent_) return parent_->GetModule();
    return &GetCurrentModule();
}

TApplication* TWindow::GetApplication() const {
    return GetApplicationObject();
}

TWindow* TWindow::FromHandle(HWND window) {
    return window ? static_cast<TWindow*>(GetPropA(window, kObjectProperty)) : nullptr;
}

void TWindow::SetCreating(TWindow* window) {
    creating = window;
}

TWindow* TWindow::TakeCreating() {
    TWindow* window = creating;
    creating = nullptr;
    return window;
}

void TWindow::Attach(HWND window) {
    handle_ = window;
    SetPropA(window, kObjectProperty, this);
}

void TWindow::Detach() {
    // The property is removed only if it still names this object, so a binding made by another
    // object survives.
    if (handle_ && FromHandle(handle_) == this) RemovePropA(handle_, kObjectProperty);
    if (handle_ && previousProc_ && IsWindow(handle_))
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    previousProc_ = nullptr;
    handle_ = nullptr;
    setupDone_ = false;
}

void TWindow::SubclassWindowFunction() {
    if (previousProc_) return;
    WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle_, GWLP_WNDPROC));
    // A window of our own class already runs StandardWndProc. Saving that as the previous
    // procedure would make DefWindowProc call back into it without end.
    if (current == StandardWndProc) return;
    previousProc_ = current;
    SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandardWndProc));
}

const char* TWindow::GetClassName() {
    return kDefaultClass;
}

void TWindow::GetWindowClass(WNDCLASSA& windowClass) {
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = StandardWndProc;
    windowClass.hInstance = GetModule()->GetInstance();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
}

bool TWindow::RegisterOwnClass(const char* className) {
    HINSTANCE instance = GetModule()->GetInstance();
    WNDCLASSA existing;
    // A class the instance already knows is used as it stands, so GetWindowClass has no effect on
    // it.
    if (GetClassInfoA(instance, className, &existing)) return true;
    WNDCLASSA windowClass = {};
    GetWindowClass(windowClass);
    // The name and instance are set last, so they match the lookup above whatever GetWindowClass
    // filled in.
    windowClass.lpszClassName = className;
    windowClass.hInstance = instance;
    return RegisterClassA(&windowClass) != 0;
}

HWND TWindow::PerformCreate(HWND parent, HMENU menuOrId) {
    return CreateWindowExA(Attr.ExStyle, GetClassName(), title_.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                           Attr.H, parent, menuOrId, GetModule()->GetInstance(), this);
}

bool TWindow::Create() {
    if (handle_) return true;
    const char* className = GetClassName();
    if (!RegisterOwnClass(className)) return false;
    HWND parentHandle = parent_ ? parent_->handle_ : nullptr;
    HMENU menuOrId = nullptr;
    // CreateWindowEx has one parameter for both uses: a child's identifier, or the menu of a
    // top-level window.
    if (Attr.Style & WS_CHILD)
        menuOrId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(Attr.Id));
    else if (!Attr.Menu.IsNull())
        menuOrId = GetModule()->LoadMenu(Attr.Menu);
    if (!Attr.AccelTable.IsNull()) accelerators_ = GetModule()->LoadAccelerators(Attr.AccelTable);

    SetCreating(this);
    HWND created = PerformCreate(parentHandle, menuOrId);
    // If StandardWndProc did not take the object, it is withdrawn here; otherwise the next window
    // made on this thread could be bound to it by mistake.
    if (creating == this) TakeCreating();
    if (!created) {
        // A window destroys its menu along with itself, but with no window made the menu is still
        // ours to free.
        if (menuOrId && !(Attr.Style & WS_CHILD)) DestroyMenu(menuOrId);
        if (handle_) Detach();
        return false;
    }
    // A system class: its procedure never saw this object, so route it through ours now.
    if (!handle_) AttachSubclassed(created);
    // For our own classes WM_CREATE has done the setup already and this does nothing; for a system
    // class the setup happens here.
    RunSetupOnce();
    return true;
}

void TWindow::AttachSubclassed(HWND window) {
    Attach(window);
    SubclassWindowFunction();
}

void TWindow::RunSetupOnce() {
    if (setupDone_) return;
    // Marked before the call, so that a message arriving during SetupWindow cannot start it again.
    setupDone_ = true;
    SetupWindow();
}

void TWindow::SetupWindow() {
    // Walks a copy, as creating a child can run code that changes the list.
    std::vector<TWindow*> pending = children_;
    for (TWindow* child : pending)
        if (!child->handle_ && child->autoCreate_) child->Create();
    // Comes after the children are created, since the transfer skips those without a window.
    TransferData(TTransferDirection::SetData);
}

// Children without a window are not asked, and the first refusal ends the search.
bool TWindow::CanClose() {
    for (TWindow* child : children_)
        if (child->handle_ && !child->CanClose()) return false;
    return true;
}

void TWindow::CloseWindow(int result) {
    if (CanClose()) Destroy(result);
}

void TWindow::Destroy(int) {
    // The window's WM_NCDESTROY arrives inside this call and may delete the object, so callers
    // must not use the object afterwards unless they know it is kept.
    if (handle_ && !alias_) DestroyWindow(handle_);
}

bool TWindow::IdleAction(long idleCount) {
    bool more = false;
    // A copy again, because idle work may add or remove children.
    std::vector<TWindow*> children = children_;
    for (TWindow* child : children)
        if (child->handle_ && child->IdleAction(idleCount)) more = true;
    return more;
}

bool TWindow::PreProcessMsg(MSG& message) {
    return accelerators_ && TranslateAcceleratorA(handle_, accelerators_, &message);
}

void TWindow::TransferData(TTransferDirection direction) {
    for (TWindow* child : children_)
        if (child->handle_) child->Transfer(direction);
}

LRESULT CALLBACK TWindow::StandardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TWindow* object = FromHandle(window);
    if (!object) {
        // The first message of a window made by Create (WM_GETMINMAXINFO, or WM_NCCREATE for
        // a child), sent from inside CreateWindowEx on this thread.
        object = TakeCreating();
        if (!object) return ::DefWindowProcA(window, message, wParam, lParam);
        object->Attach(window);
    }
    return object->ReceiveMessage(message, wParam, lParam);
}

LRESULT TWindow::ReceiveMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* defaulted) {
    // Handlers can cause further messages to the same window before they return. The frames form a
    // stack through outer, so DefaultProcessing sees the innermost message, and the outer one is
    // current again afterwards.
    CurrentMessage frame{message, wParam, lParam, false, current_};
    current_ = &frame;
    LRESULT result = WindowProc(message, wParam, lParam);
    current_ = frame.outer;
    if (defaulted) *defaulted = frame.defaulted;
    // The last message a window receives: the object lets go of the handle here and, if it is
    // deleted on close, ends. Nothing after the delete may touch a member; result is a local.
    if (message == WM_NCDESTROY) {
        Detach();
        if (deleteOnClose_ && !destroying_) delete this;
    }
    return result;
}

LRESULT TWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Creation, commands and notifications return from this switch, so response table entries for
    // those three raw messages are not reached. WM_DESTROY goes on to the table.
    switch (message) {
    case WM_CREATE:
        return EvCreate();
    case WM_COMMAND:
        return EvCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    case WM_NOTIFY:
        return EvNotify(UINT(reinterpret_cast<NMHDR*>(lParam)->idFrom), *reinterpret_cast<NMHDR*>(lParam));
    case WM_DESTROY:
        CleanupWindow();
        // The end of the main window ends the program: PostQuitMessage makes the message loop see
        // WM_QUIT.
        if (TApplication* application = GetApplication())
            if (application->GetMainWindow() == this) PostQuitMessage(0);
        break;
    }
    TEventInfo event(TEventKind::Message, message);
    if (Find(event)) return Dispatch(event, wParam, lParam);
    // Tested after the table, so a WM_CLOSE entry there replaces EvClose.
    if (message == WM_CLOSE) {
        EvClose();
        return 0;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT TWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed control falls back to the procedure it had before, which holds its real
    // behaviour.
    if (previousProc_) return CallWindowProcA(previousProc_, handle_, message, wParam, lParam);
    return ::DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT TWindow::DefaultProcessing() {
    // Outside a message there is nothing to pass on.
    if (!current_) return 0;
    return DefWindowProc(current_->message, current_->wParam, current_->lParam);
}

LRESULT TWindow::EvCreate() {
    LRESULT result = DefaultProcessing();
    // A result of -1 makes CreateWindowEx fail, so the setup is skipped.
    if (result == -1) return -1;
    RunSetupOnce();
    return 0;
}

void TWindow::EvClose() {
    TApplication* application = GetApplication();
    // For the main window the application decides whether to close; other windows ask only
    // themselves and their children.
    if (application && application->GetMainWindow() == this) {
        if (application->CanClose()) Destroy();
    } else {
        CloseWindow();
    }
}

// A control's message is offered first to the control's own table, then to this window as a
// notification with the control's identifier. A click that nobody took is then treated as a
// command, so a button with identifier 101 can share the handler of menu command 101. Menus and
// accelerators send no control handle and go straight to the command step.
LRESULT TWindow::EvCommand(UINT id, HWND control, UINT notifyCode) {
    if (control) {
        TWindow* child = FromHandle(control);
        if (child && child != this) {
            TEventInfo own(TEventKind::OwnNotify, 0, notifyCode);
            if (child->Find(own)) return child->Dispatch(own, 0, 0);
        }
        TEventInfo notification(TEventKind::ChildNotify, id, notifyCode);
        if (Find(notification)) return Dispatch(notification, 0, 0);
        // Other notifications than a click are not commands.
        if (notifyCode != BN_CLICKED) return DefaultProcessing();
    }
    TEventInfo command(TEventKind::Command, id);
    if (Find(command)) return Dispatch(command, id, 0);
    return DefaultProcessing();
}

LRESULT TWindow::EvNotify(UINT id, NMHDR& header) {
    TEventInfo notification(TEventKind::Notify, id, header.code);
    if (Find(notification)) return Dispatch(notification, 0, reinterpret_cast<LPARAM>(&header));
    return DefaultProcessing();
}

void TWindow::EvCommandEnable(TCommandEnabler& enabler) {
    // A command without an enable handler leaves the enabler untouched.
    TEventInfo event(TEventKind::CommandEnable, enabler.GetId());
    if (Find(event)) Dispatch(event, 0, 0, &enabler);
}

// Looks the command up without running it.
bool TWindow::HasCommandHandler(UINT id) {
    TEventInfo command(TEventKind::Command, id);
    return Find(command);
}

std::string WindowTextOf(HWND window) {
    if (!window) return std::string();
    int length = GetWindowTextLengthA(window);
    // One character more than the text, for the zero that GetWindowTextA writes; the string is
    // then cut to the number actually copied.
    std::string text(size_t(length) + 1, '\0');
    length = GetWindowTextA(window, &text[0], length + 1);
    text.resize(size_t(length > 0 ? length : 0));
    return text;
}

std::string TWindow::GetCaption() const {
    return handle_ ? WindowTextOf(handle_) : title_;
}

void TWindow::SetCaption(const char* text) {
    // Kept even without a window, so that a caption set early is used by PerformCreate.
    title_ = text ? text : "";
    if (handle_) SetWindowTextA(handle_, title_.c_str());
}

TRect TWindow::GetClientRect() const {
    TRect rect;
    ::GetClientRect(handle_, &rect);
    return rect;
}

TRect TWindow::GetWindowRect() const {
    TRect rect;
    ::GetWindowRect(handle_, &rect);
    return rect;
}

void TWindow::MoveWindow(const TRect& rect, bool repaint) {
    ::MoveWindow(handle_, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void TWindow::SetWindowPos(HWND after, const TRect& rect, UINT flags) {
    ::SetWindowPos(handle_, after, rect.left, rect.top, rect.Width(), rect.Height(), flags);
}
