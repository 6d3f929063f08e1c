// Memory in the process of another program's window, for the messages that hand a control a
// buffer by its address: a control's own messages (WM_USER and above), which Windows passes
// between processes as plain numbers, so the buffer must lie in the receiving process.
#pragma once

#include <windows.h>

#include <string>

namespace testkit {

class RemoteBuffer {
public:
    // size bytes, zeroed, in the process of the window.
    RemoteBuffer(HWND window, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Valid() const { return address_ != nullptr; }
    // The buffer's address in the other process, for a message's parameter.
    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
    bool Write(const void* bytes, size_t size);
    bool Read(void* bytes, size_t size) const;
    // The zero-terminated text at the buffer's start.
    std::string Text() const;

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_ = 0;
};

} // namespace testkit
