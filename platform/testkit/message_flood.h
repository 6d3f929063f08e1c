// A message load for the tests of waits: a window that posts itself a message for every one it
// handles, so that the thread's queue is never empty while it lives. A wait that counted only
// its quiet rounds, or moved its clock only when no message came, would never end under it.
#pragma once

#include <windows.h>

#include <functional>

namespace serialio_test {

class MessageFlood {
public:
    MessageFlood();
    // Each message handled also calls each (a test's user, pressing a button at its time).
    explicit MessageFlood(std::function<void()> each);
    ~MessageFlood();
    MessageFlood(const MessageFlood&) = delete;
    MessageFlood& operator=(const MessageFlood&) = delete;
    int Handled() const { return handled_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    int handled_ = 0;
    std::function<void()> each_;
};

} // namespace serialio_test
