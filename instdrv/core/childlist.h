// ChildList: the children of a directory-like object (the device root, a device, a PC folder)
// and the stack of its open enumerations.
//
// The children stand in a list that holds one reference on each. An enumeration is a cursor
// into a list; cursors stack, so enumerations of one directory nest (FindChild and DeleteAll
// run their own while the caller's is open). A list that cursors point into is never changed
// under them: a removal or a re-read makes a new list, and the old one, with its references,
// lives on until the last cursor over it closes. Identity is the IUnknown pointer.
// User-interface thread only.
#pragma once

#include "instdrv/deviceinterfaces.h"

#include <vector>

class ChildList {
public:
    ChildList();
    ~ChildList(); // releases every child and every list still held by a cursor
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    // AddChild: null or a child already listed (same identity) changes nothing; else the
    // child goes at the end with a reference added. S_OK.
    HRESULT Add(ISystemInfo* child);
    // RemoveChild: null E_INVALIDARG; a listed child is unlinked and the list's reference
    // released; a stranger changes nothing. S_OK. The object is borrowed: its identity test
    // takes and drops a reference, so the caller must hold one.
    HRESULT Remove(ISystemInfo* child);
    bool Contains(ISystemInfo* child) const;
    size_t Count() const;
    // The first child (borrowed), or null.
    ISystemInfo* First() const;

    // Pushes a cursor at the first child.
    void BeginEnum();
    // The child under the innermost cursor with a reference added, and the cursor moves on;
    // null out E_INVALIDARG; no enumeration or the end: E_FAIL with a null child.
    HRESULT Next(ISystemInfo** child);
    // Pops the innermost cursor; E_FAIL when none is open.
    HRESULT EndEnum();
    size_t OpenEnums() const { return cursors_.size(); }

    // A re-read: the listed child of that name (borrowed), for the new list to keep; null.
    ISystemInfo* FindByName(LPCOLESTR name) const;
    // A re-read: the children in the order the source delivered them, each with a reference
    // the list takes over; the new list holds them head-first (the last delivered first).
    void Replace(const std::vector<ISystemInfo*>& delivered);

private:
    struct Generation {
        int users; // the directory (while current) and every cursor into it
        std::vector<ISystemInfo*> children;
    };
    struct Cursor {
        Generation* list;
        size_t at;
    };

    static void Drop(Generation* list);
    // The current list, copied first when cursors point into it.
    Generation* Unshared();
    std::vector<ISystemInfo*>::iterator Find(ISystemInfo* child) const;

    Generation* current_;
    std::vector<Cursor> cursors_; // innermost last
};

// The identity of an object: its IUnknown pointer (no reference kept); null for null.
IUnknown* IdentityOf(IUnknown* object);
