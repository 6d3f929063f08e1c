// The children of a directory-like object and its enumerations; see childlist.h.
#include "childlist.h"

#include "instdrv/portsettings.h"

// COM promises one IUnknown pointer per object, while its other interface pointers may differ, so
// this is the one to compare. The query's reference is dropped at once: the result serves for
// comparison only, while the caller keeps the object alive.
IUnknown* IdentityOf(IUnknown* object) {
    if (!object) return nullptr;
    IUnknown* identity = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity)
        return object;
    identity->Release();
    return identity;
}

ChildList::ChildList() : current_(new Generation{1, {}}) {}

ChildList::~ChildList() {
    while (!cursors_.empty())
        EndEnum();
    Drop(current_);
}

// The last user frees the list: with the directory and one cursor on it users is 2, so the first
// Drop leaves 1 and the second releases the children.
void ChildList::Drop(Generation* list) {
    if (--list->users > 0) return;
    for (ISystemInfo* child : list->children)
        child->Release();
    delete list;
}

ChildList::Generation* ChildList::Unshared() {
    if (current_->users == 1) return current_;
    Generation* copy = new Generation{1, current_->children};
    // Each list releases its children when it goes, so the copy needs references of its own.
    for (ISystemInfo* child : copy->children)
        child->AddRef();
    Drop(current_);
    current_ = copy;
    return current_;
}

std::vector<ISystemInfo*>::iterator ChildList::Find(ISystemInfo* child) const {
    IUnknown* identity = IdentityOf(child);
    std::vector<ISystemInfo*>& children = current_->children;
    for (auto it = children.begin(); it != children.end(); ++it)
        if (IdentityOf(*it) == identity) return it;
    return children.end();
}

bool ChildList::Contains(ISystemInfo* child) const {
    return child && Find(child) != current_->children.end();
}

HRESULT ChildList::Add(ISystemInfo* child) {
    if (!child) return S_OK;
    // The list's reference is taken first: the identity test takes and drops one of its own,
    // which would destroy a new object still at count 0.
    child->AddRef();
    if (Contains(child)) {
        child->Release();
        return S_OK;
    }
    // Appending leaves every cursor's position as it was.
    current_->children.push_back(child);
    return S_OK;
}

HRESULT ChildList::Remove(ISystemInfo* child) {
    if (!child) return E_INVALIDARG;
    if (!Contains(child)) return S_OK;
    Generation* list = Unshared();
    // Unshared may have replaced current_, so the child is looked up again in the list that is
    // edited.
    auto it = Find(child);
    // The stored pointer may be another interface of the same object than the caller's, and the
    // list's reference was taken through the stored one. It is unlinked before its release.
    ISystemInfo* listed = *it;
    list->children.erase(it);
    listed->Release();
    return S_OK;
}

size_t ChildList::Count() const {
    return current_->children.size();
}

ISystemInfo* ChildList::First() const {
    return current_->children.empty() ? nullptr : current_->children.front();
}

void ChildList::BeginEnum() {
    ++current_->users;
    cursors_.push_back({current_, 0});
}

HRESULT ChildList::Next(ISystemInfo** child) {
    if (!child) return E_INVALIDARG;
    *child = nullptr;
    if (cursors_.empty()) return E_FAIL;
    Cursor& cursor = cursors_.back();
    // The size is read on each call, so a child appended to this same list while the cursor is
    // open is still delivered.
    if (cursor.at >= cursor.list->children.size()) return E_FAIL;
    *child = cursor.list->children[cursor.at++];
    (*child)->AddRef();
    return S_OK;
}

HRESULT ChildList::EndEnum() {
    if (cursors_.empty()) return E_FAIL;
    Generation* list = cursors_.back().list;
    cursors_.pop_back();
    Drop(list);
    return S_OK;
}

ISystemInfo* ChildList::FindByName(LPCOLESTR name) const {
    if (!name) return nullptr;
    for (ISystemInfo* child : current_->children) {
        BSTR childName = nullptr;
        bool same =
            SUCCEEDED(child->GetName(&childName)) && childName && WStrCompareNoCase(childName, name) == 0;
        SysFreeString(childName);
        if (same) return child;
    }
    return nullptr;
}

void ChildList::Replace(const std::vector<ISystemInfo*>& delivered) {
    // A, B, C delivered are stored as C, B, A. A child kept from the old list survives the Drop
    // below through the reference it brings in delivered.
    Generation* list = new Generation{1, std::vector<ISystemInfo*>(delivered.rbegin(), delivered.rend())};
    Drop(current_);
    current_ = list;
}
