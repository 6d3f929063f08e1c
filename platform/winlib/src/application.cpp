// The application object: main window, message loop with idle processing, 3-D controls.
#include "winlib/application.h"

#include "winlib/window.h"

namespace {

// One application object per module copy of the library.
TApplication* currentApplication = nullptr;

// Lets the two-argument constructor do without WinMain's show command. The field wShowWindow means
// something only when STARTF_USESHOWWINDOW is set; without the flag the window is shown normally.
int StartupShowCommand() {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

} // namespace

TApplication* GetApplicationObject() {
    return currentApplication;
}

TApplication::TApplication(const char* name, HINSTANCE instance)
    : TModule(name, instance), showCommand_(StartupShowCommand()) {
    Register();
}

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE, const char*, int showCommand)
    : TModule(name, instance), showCommand_(showCommand) {
    Register();
}

// The first application object wins: a later one leaves the pointer as it is, and the destructor
// clears it only for the object it names.
void TApplication::Register() {
    if (!currentApplication) currentApplication = this;
}

TApplication::~TApplication() {
    // No longer the main window while it goes, so that its end posts no quit message.
    TWindow* window = mainWindow_;
    mainWindow_ = nullptr;
    // The window goes before the 3-D library, which is still loaded while the window's controls
    // are taken down.
    delete window;
    EnableCtl3d(false);
    if (currentApplication == this) currentApplication = nullptr;
}

// A main window object without a handle gives status 1, as its creation failed; no main window
// object at all gives 0 without entering the loop. Either way the status passes through
// TermInstance.
int TApplication::Run() {
    InitApplication();
    InitInstance();
    int status = 0;
    if (mainWindow_ && mainWindow_->GetHandle())
        status = MessageLoop();
    else if (mainWindow_)
        status = 1;
    return TermInstance(status);
}

void TApplication::InitInstance() {
    InitMainWindow();
    if (!mainWindow_) return;
    if (mainWindow_->Create()) mainWindow_->Show(showCommand_);
}

bool TApplication::CanClose() {
    return !mainWindow_ || !mainWindow_->GetHandle() || mainWindow_->CanClose();
}

bool TApplication::IdleAction(long idleCount) {
    return mainWindow_ && mainWindow_->GetHandle() && mainWindow_->IdleAction(idleCount);
}

// A true result means a window object used up the message. GetParent also gives the owner of a
// popup, so the walk can go on from a dialog to its owner. Windows without an object are passed
// over, and a message with a null handle is claimed by nobody.
bool TApplication::ProcessAppMsg(MSG& message) {
    // The windows from the target up, each with the first look at what is meant for it.
    for (HWND window = message.hwnd; window; window = GetParent(window)) {
        TWindow* object = TWindow::FromHandle(window);
        if (object && object->PreProcessMsg(message)) return true;
    }
    return false;
}

bool TApplication::ProcessMsg(MSG& message) {
    // A message that was used up must not be dispatched too, or one key press would act twice.
    if (!ProcessAppMsg(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

// The previous window is not deleted; the caller gets it back and decides what becomes of it.
TWindow* TApplication::SetMainWindow(TWindow* window) {
    TWindow* previous = mainWindow_;
    mainWindow_ = window;
    return previous;
}

// With the queue empty, IdleAction gets 0, 1, 2 and so on for as long as it answers true; the
// first false puts the thread to sleep until input comes. Each processed message starts the count
// at 0 again.
int TApplication::MessageLoop() {
    long idleCount = 0;
    for (;;) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return int(message.wParam);
            ProcessMsg(message);
            idleCount = 0;
        } else if (!IdleAction(idleCount++)) {
            WaitMessage();
        }
    }
}

namespace {

using Ctl3dCall = BOOL(WINAPI*)(HINSTANCE);

Ctl3dCall Ctl3dEntry(HMODULE library, const char* name) {
    return reinterpret_cast<Ctl3dCall>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace

bool TApplication::EnableCtl3d(bool enable) {
    if (enable == (ctl3d_ != nullptr)) return true;
    if (!enable) {
        // The entry point lies inside the library, so it has to be called before FreeLibrary.
        if (auto unregister = Ctl3dEntry(ctl3d_, "Ctl3dUnregister")) unregister(GetInstance());
        FreeLibrary(ctl3d_);
        ctl3d_ = nullptr;
        return true;
    }
    ctl3d_ = LoadLibraryA("CTL3D32.DLL");
    if (!ctl3d_) return false;
    auto registerApp = Ctl3dEntry(ctl3d_, "Ctl3dRegister");
    auto autoSubclass = Ctl3dEntry(ctl3d_, "Ctl3dAutoSubclass");
    // A missing entry or a refused registration undoes the load, so a non-null ctl3d_ means that
    // registration succeeded. The test at the top of the method relies on this.
    if (!registerApp || !autoSubclass || !registerApp(GetInstance())) {
        FreeLibrary(ctl3d_);
        ctl3d_ = nullptr;
        return false;
    }
    autoSubclass(GetInstance());
    return true;
}
