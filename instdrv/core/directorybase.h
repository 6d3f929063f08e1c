// DirectoryBase: what every directory-like object of the instrument library shares, over the
// interface it implements (IDirectoryInfo, or IDeviceInfo for a device): QueryInterface,
// the reference count with the tear-down at zero, the child list with its nested
// enumerations, FindChild and the common DeleteAll. Derived is the implementing class (it
// declares its own destructor after its last operation); before an enumeration opens,
// BeginEnum calls Derived::ReadChildrenIfDue, whose failure it reports while still opening
// the enumeration over the children it has.
#pragma once

#include "childlist.h"
#include "instdrv/portsettings.h"

#include <type_traits>
#include <vector>

template <class Interface, class Derived>
class DirectoryBase : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISystemInfo) ||
            IsEqualIID(iid, IID_IDirectoryInfo) ||
            (std::is_base_of<IDeviceInfo, Interface>::value && IsEqualIID(iid, IID_IDeviceInfo))) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    // At zero the count becomes 100, so that the releases of the tear-down cannot destroy the
    // object again; every child is removed and every enumeration closed, then it is destroyed.
    ULONG STDMETHODCALLTYPE Release() override {
        if (--references_ != 0) return ULONG(references_);
        references_ = 100;
        TearDown();
        delete static_cast<Derived*>(this);
        return 0;
    }

    HRESULT STDMETHODCALLTYPE FindChild(LPCOLESTR name, ISystemInfo** child) override {
        if (!name || !child) return E_INVALIDARG;
        *child = nullptr;
        this->BeginEnum();
        ISystemInfo* next = nullptr;
        while (SUCCEEDED(this->Next(&next))) {
            BSTR childName = nullptr;
            const bool same =
                SUCCEEDED(next->GetName(&childName)) && childName && WStrCompareNoCase(childName, name) == 0;
            SysFreeString(childName);
            if (same) {
                *child = next; // keeps the reference Next gave
                break;
            }
            next->Release();
        }
        this->EndEnum();
        return *child ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE AddChild(ISystemInfo* child) override { return children_.Add(child); }
    HRESULT STDMETHODCALLTYPE RemoveChild(ISystemInfo* child) override { return children_.Remove(child); }
    HRESULT STDMETHODCALLTYPE BeginEnum() override {
        const HRESULT read = static_cast<Derived*>(this)->ReadChildrenIfDue();
        children_.BeginEnum();
        return read;
    }
    HRESULT STDMETHODCALLTYPE Next(ISystemInfo** child) override { return children_.Next(child); }
    HRESULT STDMETHODCALLTYPE EndEnum() override { return children_.EndEnum(); }
    // Counts the children with one enumeration, collects them with a second (a reference
    // each), hands them to DeleteChildren and answers what it answered.
    HRESULT STDMETHODCALLTYPE DeleteAll() override {
        DWORD count = 0;
        ISystemInfo* child = nullptr;
        this->BeginEnum();
        while (SUCCEEDED(this->Next(&child))) {
            ++count;
            child->Release();
        }
        this->EndEnum();
        std::vector<ISystemInfo*> collected;
        collected.reserve(count);
        this->BeginEnum();
        while (collected.size() < count && SUCCEEDED(this->Next(&child)))
            collected.push_back(child);
        this->EndEnum();
        ISystemInfo* none = nullptr; // an empty array is still an array
        const HRESULT result =
            this->DeleteChildren(collected.empty() ? &none : collected.data(), DWORD(collected.size()));
        for (ISystemInfo* held : collected)
            held->Release();
        return result;
    }

    // Nothing to re-read by default.
    HRESULT ReadChildrenIfDue() { return S_OK; }
    ChildList& Children() { return children_; }
    LONG References() const { return references_; }

protected:
    DirectoryBase() = default;
    ~DirectoryBase() = default;

    // What Release does at zero before the destruction: every child removed, every
    // enumeration closed.
    void TearDown() {
        while (ISystemInfo* child = children_.First()) {
            const size_t before = children_.Count();
            this->RemoveChild(child);
            if (children_.Count() >= before) children_.Remove(child); // a RemoveChild that refused
        }
        while (SUCCEEDED(this->EndEnum())) {
        }
    }
    // For an object that outlives its count (a device singleton) and counts itself.
    LONG& ReferenceCount() { return references_; }

    ChildList children_;

private:
    LONG references_ = 0;
};
