// Implementation of the shared test helpers.
#include "testkit.h"
#include "childprocess.h"

#include <stdio.h>

namespace testkit {

TempFolder::TempFolder(const char* stem) {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // CreateDirectoryA fails for a name that exists, so the folder is always a new one, and a
    // clash just moves on to the next attempt number.
    for (unsigned attempt = 0;; ++attempt) {
        char name[MAX_PATH + 64];
        snprintf(name, sizeof name, "%s%s%lu_%lu_%u", base, stem, GetCurrentProcessId(), GetTickCount(),
                 attempt);
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            return;
        }
    }
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

// Empties the folder depth first, then removes it. Results on the way down are not checked one by
// one: RemoveDirectoryA refuses a folder that is not empty, so anything left behind makes the
// final result false.
bool RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Without this the recursion would enter the folder itself and its parent.
            if (name == "." || name == "..") continue;
            std::string full = path + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFileA refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &found));
        // The search handle keeps the folder in use and must be closed before the folder can be
        // removed.
        FindClose(search);
    }
    return RemoveDirectoryA(path.c_str()) != 0;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result matters
    // because buffered bytes may reach the disk only then.
    return fclose(file) == 0 && ok;
}

// A file that cannot be opened and an empty file both give an empty string.
std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    fclose(file);
    return bytes;
}

// The condition is tested before the time, so a timeout of 0 still tests it once. This thread
// handles no posted messages meanwhile; a condition that depends on them needs PumpUntil.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start >= timeoutMilliseconds) return false;
        Sleep(10);
    }
}

void AwaitKill() {
    for (;;)
        Sleep(INFINITE);
}

// A window that is merely hidden counts as gone.
bool WaitUntilGone(HWND window, DWORD timeoutMilliseconds) {
    return WaitUntil([window] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMilliseconds);
}

// The condition is never true, so the pumping lasts the full time.
void PumpMessages(DWORD milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

void DispatchPending() {
    // With no time allowed, PumpUntil empties the queue once and returns before it would wait.
    PumpMessages(0);
}

// The queue is emptied before the condition is tested, so the test sees the effect of messages
// already posted.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMilliseconds) return false;
        // Wakes early for new input, and after 10 ms at the latest, so a condition that changes
        // without a message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// WM_NULL asks nothing of the window, so a reply shows just that its thread is handling messages
// again; a timeout or an invalid window gives false.
bool WaitUntilAnswering(HWND window, DWORD timeoutMilliseconds) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMilliseconds, &answer) != 0;
}

namespace {

// Carries the time limit into the child enumeration and the combined result back out.
struct PaintRound {
    DWORD timeoutMilliseconds;
    bool painted;
};

// The limit applies to each of the two messages, so one window may take up to twice the timeout;
// if the frame message fails, WM_PAINT is not sent.
bool PaintOne(HWND window, DWORD timeoutMilliseconds) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NCPAINT, 1, 0, SMTO_NORMAL, timeoutMilliseconds, &answer) &&
           SendMessageTimeoutA(window, WM_PAINT, 0, 0, SMTO_NORMAL, timeoutMilliseconds, &answer);
}

BOOL CALLBACK PaintChild(HWND child, LPARAM data) {
    auto* round = reinterpret_cast<PaintRound*>(data);
    // PaintOne stands before the && so that the remaining children are painted even after one has
    // failed.
    round->painted = PaintOne(child, round->timeoutMilliseconds) && round->painted;
    return TRUE;
}

} // namespace

bool PaintNow(HWND window, DWORD timeoutMilliseconds) {
    // This marks the window and its children as needing paint but draws nothing by itself; the
    // messages sent below do the drawing, and their replies show that it is done.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    PaintRound round{timeoutMilliseconds, PaintOne(window, timeoutMilliseconds)};
    EnumChildWindows(window, PaintChild, reinterpret_cast<LPARAM>(&round));
    return round.painted;
}

std::string WindowText(HWND window) {
    // Longer text is cut to 4095 characters, and a failed call leaves the empty string.
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {

struct TopSearch {
    std::string caption;
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchTopWindow(HWND window, LPARAM data) {
    TopSearch* search = reinterpret_cast<TopSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Returning TRUE goes on to the next window. The text is fetched only for visible windows of
    // the wanted process.
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    if (WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
    auto* children = reinterpret_cast<std::vector<ChildInfo>*>(data);
    children->push_back({window, ClassName(window), WindowText(window), GetDlgCtrlID(window)});
    return TRUE;
}

} // namespace

// A processId of 0 means this process, and a timeout gives null. WaitUntil pumps no messages, so
// the window has to come from another thread or process.
HWND WaitForTopWindow(const std::string& caption, DWORD timeoutMilliseconds, DWORD processId) {
    TopSearch search{caption, processId ? processId : GetCurrentProcessId(), nullptr};
    WaitUntil(
        [&search] {
            EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMilliseconds);
    return search.found;
}

// EnumChildWindows goes through all levels, so children of children are in the list as well.
std::vector<ChildInfo> Children(HWND parent) {
    std::vector<ChildInfo> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION* info) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateChildProcess(commandLine, FALSE, nullptr, &startup, info);
}

std::string ThisProgram() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Expresses path relative to the folder of objserver.dll by climbing to the drive's root. With the
// library in C:\app\bin, C:\tmp\a.lst becomes ..\..\tmp\a.lst. Both must be on the same drive, and
// path must start with a drive, colon and backslash, as three characters are cut off unchecked.
std::string ObjectServerListName(const std::string& path) {
    char module[MAX_PATH] = "";
    GetModuleFileNameA(GetModuleHandleA("objserver.dll"), module, MAX_PATH);
    std::string folder(module);
    folder = folder.substr(0, folder.rfind('\\') + 1);
    std::string up;
    // Starting after the drive's own backslash, each further one stands for one folder to climb.
    for (size_t i = 3; i < folder.size(); ++i)
        if (folder[i] == '\\') up += "..\\";
    return up + path.substr(3);
}

namespace {

// Copies the pixels from the screen, not from a window, so whatever covers the area is in the
// picture too. An empty area gives false and no file.
bool SaveScreenArea(RECT area, const std::string& name) {
    int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height stores the rows bottom up, the order a BMP file has, so the bits can be
    // written out unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // The bitmap must be out of the memory context before DeleteObject can free it.
    SelectObject(memory, old);

    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    DWORD stride = (width * 3 + 3) & ~3u, imageSize = stride * height;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    // The pixel memory belongs to the bitmap, so it is copied before DeleteObject releases it.
    bytes.append(static_cast<const char*>(bits), imageSize);

    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The result is ignored because the call also fails when the folder already exists; a folder
    // that is really missing makes the write below fail.
    CreateDirectoryA(TESSARUN_SCREENSHOT_DIR, nullptr);
    return WriteFileBytes(std::string(TESSARUN_SCREENSHOT_DIR) + "\\" + name + ".bmp", bytes);
}

} // namespace

bool SaveScreenshot(HWND window, const std::string& name) {
    RECT area;
    // A null window means the whole primary screen.
    if (window)
        GetWindowRect(window, &area);
    else
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return SaveScreenArea(area, name);
}

bool SaveScreenshot(const std::vector<HWND>& windows, const std::string& name) {
    RECT area = {};
    for (HWND window : windows) {
        RECT place;
        // UnionRect ignores an empty rectangle, so the initial area does not pull in the screen's
        // corner. Windows that are null or already gone are skipped; if none is left, the area
        // stays empty and the result is false.
        if (window && GetWindowRect(window, &place)) UnionRect(&area, &area, &place);
    }
    return SaveScreenArea(area, name);
}

} // namespace testkit
