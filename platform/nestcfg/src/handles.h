// The handles that callers hold: every document, section and entry carries a number of its
// own, drawn from one counter and never reused, and a call finds its object by that number.
// A handle of something deleted or closed, or a handle of the wrong kind, finds nothing.
#pragma once

#include <stdint.h>

namespace nestcfg {

enum class HandleKind { Document, Section, Entry };

class Handled {
public:
    explicit Handled(HandleKind kind);
    ~Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    uint32_t Handle() const { return handle_; }
    HandleKind Kind() const { return kind_; }

private:
    uint32_t handle_;
    HandleKind kind_;
};

// The object of a handle of that kind, or null.
Handled* FindHandled(uintptr_t handle, HandleKind kind);

template <typename T>
T* FromHandle(const void* handle) {
    return static_cast<T*>(FindHandled(reinterpret_cast<uintptr_t>(handle), T::kHandleKind));
}

template <typename H>
H ToHandle(const Handled* object) {
    return object ? reinterpret_cast<H>(uintptr_t(object->Handle())) : nullptr;
}

} // namespace nestcfg
