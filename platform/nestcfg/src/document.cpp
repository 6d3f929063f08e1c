// The section tree of a document. Sections hold few children, so lookups walk the lists.
#include "document.h"

#include "names.h"

#include <algorithm>

namespace nestcfg {

namespace {

// The first match is the only one, because MakePath, SetEntry and Rename each look a name up
// before they add or change it.
template <typename T>
T* FindNamed(const std::vector<std::unique_ptr<T>>& items, const std::string& name) {
    for (const auto& item : items)
        if (SameName(item->Name(), name)) return item.get();
    return nullptr;
}

template <typename T>
T* FollowingItem(const std::vector<std::unique_ptr<T>>& items, const T* item) {
    // The test uses i + 1 because size() - 1 would wrap round on an empty list; the last item has
    // no follower and falls through to null.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].get() == item) return items[i + 1].get();
    return nullptr;
}

// Erasing the unique_ptr destroys the item, and a section takes its whole subtree with it, so
// pointers and handles to any of these find nothing to use afterwards.
template <typename T>
void RemoveItem(std::vector<std::unique_ptr<T>>& items, const T* item) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [item](const std::unique_ptr<T>& p) { return p.get() == item; }),
                items.end());
}

} // namespace

bool Entry::SetValue(const std::string& value) {
    if (value_ == value) return false;
    value_ = value;
    return true;
}

bool Entry::SetPlain(bool plain) {
    if (plain_ == plain) return false;
    plain_ = plain;
    return true;
}

// Top-level sections end the recursion, since going on to the nameless root would put a "::" in
// front: B inside A gives "A::B".
std::string Section::Path() const {
    if (IsRoot() || parent_->IsRoot()) return name_;
    return parent_->Path() + "::" + name_;
}

Section* Section::FindChild(const std::string& name) const {
    return FindNamed(children_, name);
}

Section* Section::NextSibling() const {
    return parent_ ? FollowingItem(parent_->children_, this) : nullptr;
}

Section* Section::FindPath(const std::vector<std::string>& names) {
    Section* section = this;
    for (const std::string& name : names)
        if (!(section = section->FindChild(name))) return nullptr;
    return section;
}

// *created is only ever set to true, so the caller has to start it at false. The names must
// already be valid, as nothing checks them here.
Section* Section::MakePath(const std::vector<std::string>& names, bool* created) {
    Section* section = this;
    for (const std::string& name : names) {
        Section* child = section->FindChild(name);
        if (!child) {
            section->children_.push_back(std::make_unique<Section>(document_, section, name));
            child = section->children_.back().get();
            *created = true;
        }
        section = child;
    }
    return section;
}

bool Section::Rename(const std::string& name) {
    Section* holder = parent_ ? parent_->FindChild(name) : nullptr;
    // The section may find itself, which lets a rename change the case alone, such as "video" to
    // "Video".
    if (holder && holder != this) return false;
    name_ = name;
    return true;
}

void Section::RemoveChild(const Section* child) {
    RemoveItem(children_, child);
}

Entry* Section::FindEntry(const std::string& name) const {
    return FindNamed(entries_, name);
}

Entry* Section::NextEntry(const Entry* entry) const {
    return FollowingItem(entries_, entry);
}

// *changed is left as it was when the value is the same, so the caller starts it at false and may
// pass one flag through several calls.
Entry* Section::SetEntry(const std::string& name, const std::string& value, bool* changed) {
    if (Entry* entry = FindEntry(name)) {
        if (entry->SetValue(value)) *changed = true;
        return entry;
    }
    entries_.push_back(std::make_unique<Entry>(this, name, value));
    *changed = true;
    return entries_.back().get();
}

void Section::RemoveEntry(const Entry* entry) {
    RemoveItem(entries_, entry);
}

} // namespace nestcfg
