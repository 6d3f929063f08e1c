// The in-memory document: a tree of sections under a nameless root, each section holding its
// sub-sections and its entries in creation order. Names are unique among siblings (compared
// as names.h says). An entry remembers whether it came from a plain INI line, the form in
// which the Windows profile functions read and write it.
#pragma once

#include "handles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nestcfg {

class Document;
class Section;

class Entry final : public Handled {
public:
    static constexpr HandleKind kHandleKind = HandleKind::Entry;

    Entry(Section* owner, const std::string& name, const std::string& value)
        : Handled(kHandleKind), owner_(owner), name_(name), value_(value) {}

    Section* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    bool IsPlain() const { return plain_; }

    // Both answer whether anything changed.
    bool SetValue(const std::string& value);
    bool SetPlain(bool plain);

private:
    Section* owner_;
    std::string name_;
    std::string value_;
    bool plain_ = false;
};

class Section final : public Handled {
public:
    static constexpr HandleKind kHandleKind = HandleKind::Section;

    Section(Document* document, Section* parent, const std::string& name)
        : Handled(kHandleKind), document_(document), parent_(parent), name_(name) {}

    Document* OwningDocument() const { return document_; }
    bool IsRoot() const { return parent_ == nullptr; }
    Section* Parent() const { return parent_; }
    const std::string& Name() const { return name_; }
    // The names from the top level down, joined by "::"; empty for the root.
    std::string Path() const;

    const std::vector<std::unique_ptr<Section>>& Children() const { return children_; }
    const std::vector<std::unique_ptr<Entry>>& Entries() const { return entries_; }

    Section* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Section* FindChild(const std::string& name) const;
    Section* NextSibling() const;
    Section* FindPath(const std::vector<std::string>& names);
    // Finds or else appends every level; *created tells whether a level was new.
    Section* MakePath(const std::vector<std::string>& names, bool* created);
    // False when a sibling already has the name.
    bool Rename(const std::string& name);
    void RemoveChild(const Section* child);

    Entry* FirstEntry() const { return entries_.empty() ? nullptr : entries_.front().get(); }
    Entry* FindEntry(const std::string& name) const;
    Entry* NextEntry(const Entry* entry) const;
    // Gives an existing entry the value (it keeps its place and form) or appends a new one in
    // the library's own form; *changed tells whether anything changed.
    Entry* SetEntry(const std::string& name, const std::string& value, bool* changed);
    void RemoveEntry(const Entry* entry);

private:
    Document* document_;
    Section* parent_;
    std::string name_;
    std::vector<std::unique_ptr<Section>> children_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

// The plain entries' values keyed by PlainKey, as the file held them at the last read or write.
using PlainValues = std::map<std::string, std::string>;

class Document final : public Handled {
public:
    static constexpr HandleKind kHandleKind = HandleKind::Document;

    Document() : Handled(kHandleKind), root_(this, nullptr, std::string()) {}

    Section& Root() { return root_; }
    const Section& Root() const { return root_; }

    std::string path;        // full path of the file
    bool changed = false;    // changed since the file was last read or written
    PlainValues plainOnDisk; // the file's plain entries at the last read or write

private:
    Section root_;
};

} // namespace nestcfg
