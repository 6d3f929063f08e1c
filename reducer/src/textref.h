// TextRef: one reference of its own to an object-server string, or none. Copies add a
// reference, destruction releases it; the record values and the reductions hold their ids and
// feature codes in these, so no string is shared or released by hand.
#pragma once

#include "objserver/vstring.h"

#include <utility>

class TextRef {
public:
    TextRef() = default;
    // Keeps the caller's reference (a string just read, say).
    static TextRef Take(VString* string) {
        TextRef ref;
        ref.string_ = string;
        return ref;
    }
    // Adds a reference of its own.
    static TextRef Share(VString* string) { return Take(string ? string->AddRef() : nullptr); }
    TextRef(const TextRef& other) : string_(other.string_ ? other.string_->AddRef() : nullptr) {}
    TextRef(TextRef&& other) noexcept : string_(other.string_) { other.string_ = nullptr; }
    TextRef& operator=(TextRef other) noexcept {
        std::swap(string_, other.string_);
        return *this;
    }
    ~TextRef() {
        if (string_) string_->Release();
    }

    VString* Get() const { return string_; }

private:
    VString* string_ = nullptr;
};
