// The part every converter object shares: its owner window (where its messages go), its
// file-type list, its metaclass, deletion and the class test of Copy. A converter class is
// Converter<its interface, itself>; the interface fixes the slot order, so this level adds
// no virtual operation of its own (and no virtual destructor: Destroy deletes the object as
// its own class).
#pragma once

#include "filetypes.h"

#include "objserver/metaclass.h"
#include "xchange/xchange.h"

#include <utility>

template <class Interface, class Self>
class Converter : public Interface {
public:
    void Destroy() override { delete static_cast<Self*>(this); }
    VMetaClass* GetMetaClass() override { return *metaClass_; }
    VLinkList* GetFileTypes(void*) override { return fileTypes_; }

protected:
    // withList: the one-entry list of that string and kind, built now.
    Converter(VMetaClass** metaClass, HWND owner, bool withList, unsigned descriptionId, uint32_t kind)
        : metaClass_(metaClass), owner_(owner) {
        if (withList) fileTypes_ = xchange::NewFileTypeList(descriptionId, kind);
    }
    ~Converter() { xchange::FreeFileTypeList(fileTypes_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The source as this class, or none when it is another class (or this object).
    Self* SameClass(VObject* source) {
        VMetaClass* meta = source ? source->GetMetaClass() : nullptr;
        VMetaClass* own = GetMetaClass();
        if (!meta || !own || meta->GetId() != own->GetId() || source == this) return nullptr;
        return static_cast<Self*>(static_cast<Interface*>(source));
    }
    // Takes over the shared part of another object of the class.
    void SwapShared(Converter& other) {
        std::swap(owner_, other.owner_);
        std::swap(fileTypes_, other.fileTypes_);
    }

    VMetaClass** metaClass_;
    HWND owner_ = nullptr;
    VLinkList* fileTypes_ = nullptr; // none for a bare object
};

// The creation record's owner window, none without a record.
inline HWND OwnerOf(void* creationRecord) {
    return creationRecord ? static_cast<const VXchange::Ctor*>(creationRecord)->owner : nullptr;
}
