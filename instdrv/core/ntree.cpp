// The registry's tree node; see ntree.h.
#include "ntree.h"

namespace {

// Climbs the parent links from node, so a null node gives false.
bool IsAncestorOrSelf(const NTree* ancestor, const NTree* node) {
    for (; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}

} // namespace

NTree::~NTree() {
    DeleteChildren();
    if (parent) Unlink();
}

// child must not be this node or one of its ancestors, or the parent chain would become a loop.
void NTree::InsertChild(NTree* child, int position) {
    if (!child || child->parent == this) return;
    child->Unlink();
    child->parent = this;
    if (!firstChild || position == 0) {
        child->next = firstChild;
        firstChild = child;
        return;
    }
    NTree* after = firstChild;
    // With children A, B, C and position 2, one step leads to B and the child lands at index 2. A
    // negative position runs to the last child.
    for (int step = 1; (position < 0 || step < position) && after->next; ++step)
        after = after->next;
    child->next = after->next;
    after->next = child;
}

// The node keeps its own children, so a whole branch moves with it.
void NTree::Unlink() {
    if (parent) {
        if (parent->firstChild == this) {
            parent->firstChild = next;
        } else {
            // Must come before parent is cleared, because PrevSibling searches the parent's list.
            NTree* before = PrevSibling();
            if (before) before->next = next;
        }
    }
    parent = nullptr;
    next = nullptr;
}

NTree* NTree::GetChild(int index) const {
    if (index < 0) return nullptr;
    NTree* child = firstChild;
    for (; child && index > 0; --index)
        child = child->next;
    return child;
}

void NTree::DeleteChildren() {
    // The loop ends because each child's destructor unlinks it, which moves firstChild on to the
    // next one.
    while (firstChild)
        delete firstChild;
}

NTree* NTree::LastChild() const {
    NTree* child = firstChild;
    while (child && child->next)
        child = child->next;
    return child;
}

int NTree::IndexOfChild(const NTree* child) const {
    if (!child) return parent ? parent->IndexOfChild(this) : -1;
    int index = 0;
    for (NTree* at = firstChild; at; at = at->next, ++index)
        if (at == child) return index;
    return -1;
}

int NTree::ChildCount() const {
    int count = 0;
    for (NTree* at = firstChild; at; at = at->next)
        ++count;
    return count;
}

int NTree::LastSiblingIndex() const {
    return parent ? parent->ChildCount() - 1 : -1;
}

int NTree::Depth() const {
    int depth = 0;
    for (NTree* at = parent; at; at = at->parent)
        ++depth;
    return depth;
}

NTree* NTree::Root() {
    NTree* root = this;
    while (root->parent)
        root = root->parent;
    return root;
}

// There is no back link, so this walks the parent's list from its head.
NTree* NTree::PrevSibling() const {
    if (!parent || parent->firstChild == this) return nullptr;
    NTree* at = parent->firstChild;
    while (at && at->next != this)
        at = at->next;
    return at;
}

// For a root R with children A (holding a1, a2) and B, pre-order is R, A, a1, a2, B and post-order
// is a1, a2, A, B, R. The walk covers the whole tree, not just the branch it began in.
NTree* NTree::Next(int order) {
    if (order == 1) {
        if (!next) return parent;
        // In post-order a sibling's branch starts at its deepest first descendant.
        NTree* at = next;
        while (at->firstChild)
            at = at->firstChild;
        return at;
    }
    if (firstChild) return firstChild;
    // Climbs to the nearest node with a next sibling: from a2 through A to B.
    for (NTree* at = this; at; at = at->parent)
        if (at->next) return at->next;
    return nullptr;
}

NTree* NTree::Prev(int order) {
    if (order == 1) {
        if (NTree* last = LastChild()) return last;
        for (NTree* at = this; at; at = at->parent)
            if (NTree* before = at->PrevSibling()) return before;
        return nullptr;
    }
    NTree* before = PrevSibling();
    if (!before) return parent;
    // The pre-order predecessor is the last node of the previous sibling's branch: from B it is
    // a2, not A.
    while (NTree* last = before->LastChild())
        before = last;
    return before;
}

// Starts from the root of the whole tree, whichever node it is called on.
NTree* NTree::First(int order) {
    NTree* at = Root();
    if (order == 1)
        while (at->firstChild)
            at = at->firstChild;
    return at;
}

// stopped is shared by all levels, so one FALSE ends the whole walk; that call is not counted. The
// visitor must not delete or unlink the node it is given, since its children and next link are
// read afterwards.
int NTree::Visit(Visitor visitor, void* context, int depth, bool* stopped) {
    int calls = 0;
    for (NTree* child = firstChild; child && !*stopped; child = child->next) {
        if (!visitor(depth - 1, context, child)) {
            *stopped = true;
            break;
        }
        ++calls;
        if (depth - 1 > 0) calls += child->Visit(visitor, context, depth - 1, stopped);
    }
    return calls;
}

int NTree::ForEach(Visitor visitor, void* context, int depth) {
    if (!visitor || depth <= 0) return 0;
    bool stopped = false;
    return Visit(visitor, context, depth, &stopped);
}

int NTree::AncestorDistance(const NTree* a, const NTree* b) {
    if (!a || !b) return 0;
    int generations = 0;
    for (const NTree* at = b->parent; at; at = at->parent) {
        ++generations;
        if (at == a) return generations;
    }
    return 0;
}

int NTree::Relation(const NTree* a, const NTree* b) {
    if (int up = AncestorDistance(b, a)) return up;
    return -AncestorDistance(a, b);
}

// One-sided: false only when a is b or lies below b. An a above b still counts as apart.
bool NTree::IsApart(const NTree* a, const NTree* b) {
    return a != b && AncestorDistance(b, a) == 0;
}

// The result can be a or b itself when one lies above the other.
NTree* NTree::CommonAncestor(NTree* a, const NTree* b) {
    if (!b) return nullptr;
    for (NTree* at = a; at; at = at->parent)
        if (IsAncestorOrSelf(at, b)) return at;
    return nullptr;
}

int NTree::Compare(const NTree* a, const NTree* b, int order) {
    if (!a || !b) return 0;
    // For a parent a and its child b, Relation is -1, so order 0 gives 1 (a comes first) and any
    // other order -1. The size grows with the generations between them.
    if (a == b || IsAncestorOrSelf(a, b) || IsAncestorOrSelf(b, a)) {
        const int relation = Relation(a, b);
        return order == 0 ? -relation : relation;
    }
    const NTree* common = CommonAncestor(const_cast<NTree*>(a), b);
    if (!common) return 0;
    const NTree* branchA = a;
    // Neither node is above the other here, so both climbs end at a child of common.
    while (branchA->parent != common)
        branchA = branchA->parent;
    const NTree* branchB = b;
    while (branchB->parent != common)
        branchB = branchB->parent;
    return common->IndexOfChild(branchA) < common->IndexOfChild(branchB) ? 1 : -1;
}

void NTree::SwapSiblings(NTree* a, NTree* b) {
    if (!a || !b || !a->parent || a->parent != b->parent) return;
    NTree* parent = a->parent;
    int indexA = parent->IndexOfChild(a), indexB = parent->IndexOfChild(b);
    if (indexA == indexB) return;
    // Makes a the earlier node so that both indices hold during the moves. Swapping A and C in A,
    // B, C, D gives C, A, B, D and then, with A put back at 2, C, B, A, D.
    if (indexA > indexB) {
        NTree* first = b;
        b = a;
        a = first;
        const int index = indexB;
        indexB = indexA;
        indexA = index;
    }
    // b takes a's place, which moves a one on; a then takes b's.
    b->Unlink();
    parent->InsertChild(b, indexA);
    a->Unlink();
    parent->InsertChild(a, indexB);
}

void NTree::MoveAfter(NTree* a, NTree* b) {
    if (!a || !b || a == b || !a->parent || a->parent != b->parent) return;
    NTree* parent = a->parent;
    // Unlinking before b->next is read keeps a from pointing to itself when it already follows b.
    a->Unlink();
    a->parent = parent;
    a->next = b->next;
    b->next = a;
}

void NTree::MoveFirst(NTree* a) {
    if (!a || !a->parent) return;
    // Saved because Unlink clears it. The unlinking is needed, as InsertChild ignores a node that
    // is already its child.
    NTree* parent = a->parent;
    a->Unlink();
    parent->InsertChild(a, 0);
}

void NTree::MoveLast(NTree* a) {
    if (!a || !a->parent) return;
    NTree* parent = a->parent;
    a->Unlink();
    parent->InsertChild(a, -1);
}
