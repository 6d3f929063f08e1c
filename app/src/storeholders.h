// Objects and containers held from the store for one scope: given back to the store on every
// path out of it.
#pragma once

#include "dbstore/dbstore.h"

// Takes an object or container from the store on construction and gives it back on destruction, so
// an early return cannot leave it held. With a null store, or when the store yields nothing, the
// holder is empty and releases nothing. The store is not owned and must outlive the holder.
class HeldObject {
public:
    HeldObject(VDB* store, int32_t id) : store_(store), object_(store ? store->GetObject(id, 0) : nullptr) {}
    ~HeldObject() {
        if (object_) store_->ReleaseObject(object_);
    }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;
    VObject* get() const { return object_; }
    VRtti* rtti() const { return static_cast<VRtti*>(object_); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    VDB* store_;
    VObject* object_;
};

class HeldContainer {
public:
    HeldContainer(VDB* store, int32_t id)
        : store_(store), object_(store ? store->GetContainer(id, 0) : nullptr) {}
    ~HeldContainer() {
        if (object_) store_->ReleaseContainer(object_);
    }
    // A copy would give the same container back twice.
    HeldContainer(const HeldContainer&) = delete;
    HeldContainer& operator=(const HeldContainer&) = delete;
    VObject* get() const { return object_; }
    // Null for an empty holder, so test the holder before using the arrow.
    VDBContainerBase* operator->() const { return list(); }
    VDBContainerBase* list() const { return static_cast<VDBContainerBase*>(object_); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    VDB* store_;
    VObject* object_;
};
