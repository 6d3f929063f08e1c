// Helpers that the GoogleTest programs share: temporary folders, finding and driving the
// windows a test opens (its own process's only, so tests running side by side under one
// display never touch each other's windows), child processes and screenshots.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// A fresh folder under the temporary folder, removed with everything in it at destruction.
class TempFolder {
public:
    explicit TempFolder(const char* stem = "tst");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

bool RemoveTree(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// Dispatches the calling thread's messages for the given time.
void PumpMessages(DWORD milliseconds);
// Dispatches the messages already queued for the calling thread (paints included) and returns
// without waiting for more.
void DispatchPending();
// Dispatches messages until the condition holds or the time is up; answers the condition.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds);
// Has the window's thread take a message sent now, waiting up to the time-out; answers whether
// it did. A thread takes sent messages only where it waits for messages, so once this answers
// true the thread has finished the handler it was in when the call was made (a window of
// another thread or process that was still being made or filled is ready).
bool WaitUntilAnswering(HWND window, DWORD timeoutMilliseconds);
// Invalidates the window with its frame and its children and has each of them paint at once,
// on its own thread (a sent WM_NCPAINT and WM_PAINT are taken there at once), so that a
// screenshot taken next shows what they hold; answers whether every one painted in time.
bool PaintNow(HWND window, DWORD timeoutMilliseconds = 5000);
// Checks the condition every 10 ms until it holds or the time is up, dispatching nothing: for
// what another thread or another process makes true. Answers the condition.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds);
// Holds a child process where it is, with everything it has open, until the test that started
// it kills it; the child first tells that test it got there (a marker file, a report line).
[[noreturn]] void AwaitKill();
// Waits until the window is destroyed or hidden; answers whether it went in time.
bool WaitUntilGone(HWND window, DWORD timeoutMilliseconds);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

// The first visible top-level window of the process (0: this process) whose caption equals
// caption, waiting up to the time-out; 0 when none appears.
HWND WaitForTopWindow(const std::string& caption, DWORD timeoutMilliseconds, DWORD processId = 0);

struct ChildInfo {
    HWND window;
    std::string className;
    std::string text;
    int id;
};
std::vector<ChildInfo> Children(HWND parent);

// Runs a program with a command line, in the job that ends it with the test program at the
// latest (childprocess.h); the caller closes the handles.
bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION* info);
// The path of the running test program.
std::string ThisProgram();

// The name under which the object server finds a class-server list file at path: the object
// server reads list names relative to its own folder, so this climbs from that folder to the
// drive's root and down to path (both on one drive).
std::string ObjectServerListName(const std::string& path);

// Writes the window (0: the whole screen) as a BMP file named name.bmp into the build's
// screenshot folder, for a person to look at; the test command converts them to PNG.
bool SaveScreenshot(HWND window, const std::string& name);
// The same of the area that holds all the windows (a box over its owner).
bool SaveScreenshot(const std::vector<HWND>& windows, const std::string& name);

} // namespace testkit
