// NTree: the n-ary tree node of the driver registry (the registry's root, its driver
// libraries and their devices derive from it). A node owns its children: deleting a node
// deletes its branch and unlinks it from its parent. Orders: 1 is post-order, any other value
// pre-order.
#pragma once

#include <windows.h>

class NTree {
public:
    // Called by ForEach with the depth left, the caller's context and the node; FALSE stops.
    typedef BOOL(WINAPI* Visitor)(int depthLeft, void* context, NTree* node);

    NTree() = default;
    // Deletes the children, then unlinks the node from its parent.
    virtual ~NTree();
    NTree(const NTree&) = delete;
    NTree& operator=(const NTree&) = delete;

    // Links child in (unlinked from a former parent first): at the head for position 0 or no
    // children, else after the child position - 1 steps from the first (stopping at the last:
    // -1 or any position past the end appends). Nothing for a null child or one of ours.
    void InsertChild(NTree* child, int position);
    void Unlink();
    NTree* GetChild(int index) const; // null for a negative index or too few children
    void DeleteChildren();
    NTree* LastChild() const;
    // The child's index, -1 when it is not ours; a null child gives this node's own index.
    int IndexOfChild(const NTree* child) const;
    int ChildCount() const;
    int LastSiblingIndex() const; // the parent's child count - 1; -1 without a parent
    int Depth() const;            // ancestors
    NTree* Root();
    NTree* PrevSibling() const;
    NTree* Next(int order);
    NTree* Prev(int order);
    NTree* First(int order);
    // Visits the descendants in pre-order; descending needs depth left and uses one level.
    // Answers the number of calls that answered TRUE.
    int ForEach(Visitor visitor, void* context, int depth);

    // Generations from b up to a when a is an ancestor of b, else 0.
    static int AncestorDistance(const NTree* a, const NTree* b);
    // k when b is the k-th ancestor of a, -k when a is the k-th ancestor of b, else 0.
    static int Relation(const NTree* a, const NTree* b);
    static bool IsApart(const NTree* a, const NTree* b);
    static NTree* CommonAncestor(NTree* a, const NTree* b);
    // Ancestors (or a == b): Relation, negated for order 0; else 1 when a's branch comes before
    // b's below their common ancestor, -1 after; 0 without a common ancestor.
    static int Compare(const NTree* a, const NTree* b, int order);
    static void SwapSiblings(NTree* a, NTree* b);
    static void MoveAfter(NTree* a, NTree* b);
    static void MoveFirst(NTree* a);
    static void MoveLast(NTree* a);

    NTree* parent = nullptr;
    NTree* next = nullptr; // next sibling
    NTree* firstChild = nullptr;

private:
    int Visit(Visitor visitor, void* context, int depth, bool* stopped);
};
