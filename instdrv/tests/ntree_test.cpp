// The registry's tree node over a three-level tree:
//   R ── A ── A1 ── A1a
//   │    └─── A2
//   ├─── B ── B1
//   └─── C
#include "ntree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A tree node that carries a name, so that the tests can write the expected walks and child lists
// as text. Every node in these tests is a Named, which the cast in NameOf relies on.
class Named : public NTree {
public:
    explicit Named(const char* n) : name(n) {}
    std::string name;
};

// A null node reads "-", so a missing relative shows up in a failed comparison instead of crashing
// the test.
std::string NameOf(NTree* node) {
    return node ? static_cast<Named*>(node)->name : "-";
}

class NTreeTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C", "A1", "A2", "A1a", "B1"})
            nodes[name] = new Named(name);
        // Position -1 appends, so the order of these calls is the sibling order that the walks
        // expect.
        root.InsertChild(nodes["A"], -1);
        root.InsertChild(nodes["B"], -1);
        root.InsertChild(nodes["C"], -1);
        nodes["A"]->InsertChild(nodes["A1"], -1);
        nodes["A"]->InsertChild(nodes["A2"], -1);
        nodes["A1"]->InsertChild(nodes["A1a"], -1);
        nodes["B"]->InsertChild(nodes["B1"], -1);
        // The root is a member and not allocated like the others; it is listed only so that N can
        // find it.
        nodes["R"] = &root;
    }
    // The step is a pointer to a member, so one loop serves Next and Prev; the walk ends when the
    // step returns null.
    std::string Walk(NTree* from, NTree* (NTree::*step)(int), int order) {
        std::string walk;
        for (NTree* at = from; at; at = (at->*step)(order))
            walk += NameOf(at) + " ";
        return walk;
    }
    // The name must be one from SetUp: the map's operator [] adds a null entry for an unknown one.
    NTree* N(const char* name) { return nodes[name]; }

    Named root{"R"};
    std::map<std::string, NTree*> nodes;
};

// Order 0 puts a parent before its children and order 1 after them. Prev runs the same sequence
// backwards, so it starts at the last node: C for order 0, the root for order 1.
TEST_F(NTreeTest, PreAndPostOrderBothWays) {
    EXPECT_EQ("R A A1 A1a A2 B B1 C ", Walk(root.First(0), &NTree::Next, 0));
    EXPECT_EQ("C B1 B A2 A1a A1 A R ", Walk(N("C"), &NTree::Prev, 0));
    EXPECT_EQ("A1a A1 A2 A B1 B C R ", Walk(root.First(1), &NTree::Next, 1));
    EXPECT_EQ("R C B B1 A A2 A1 A1a ", Walk(&root, &NTree::Prev, 1));
}

// The relation is the number of levels a lies below b, negative when it lies above and 0 when
// neither contains the other. Compare is positive when a comes first in the given order; its size
// is that distance for related nodes and 1 for others. A1a lies two below A, so it gives 2, then
// -2 in order 0 and 2 in order 1.
struct Pair {
    const char* a;
    const char* b;
    int relation;
    int compareOrder0; // Compare(a, b, 0)
    int compareOrder1;
};

TEST_F(NTreeTest, RelationAndCompareSigns) {
    const Pair pairs[] = {
        {"A1a", "A", 2, -2, 2},  {"A", "A1a", -2, 2, -2},  {"A1", "A1", 0, 0, 0}, {"A1", "B", 0, 1, 1},
        {"B1", "A2", 0, -1, -1}, {"A2", "A1a", 0, -1, -1}, {"C", "R", 1, -1, 1},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(p.relation, NTree::Relation(N(p.a), N(p.b))) << p.a << " " << p.b;
        EXPECT_EQ(p.compareOrder0, NTree::Compare(N(p.a), N(p.b), 0)) << p.a << " " << p.b;
        EXPECT_EQ(p.compareOrder1, NTree::Compare(N(p.a), N(p.b), 1)) << p.a << " " << p.b;
    }
    EXPECT_EQ("A", NameOf(NTree::CommonAncestor(N("A1a"), N("A2"))));
    EXPECT_EQ("R", NameOf(NTree::CommonAncestor(N("A1a"), N("B1"))));
    EXPECT_TRUE(NTree::IsApart(N("A1"), N("B")));
    EXPECT_FALSE(NTree::IsApart(N("A1a"), N("A")));
    EXPECT_EQ(3, N("A1a")->Depth());
    // B has one child, and a null argument gives 1, the index just past it.
    EXPECT_EQ(2, N("B")->IndexOfChild(nullptr) + 1);
    EXPECT_EQ(1, N("A1")->LastSiblingIndex());
}

// Global because the callback's one pointer already carries the name to stop at; it must be
// cleared before each walk.
std::vector<std::string> visited;
// Returning FALSE ends the walk. The number recorded after the name is how many levels may still
// be entered below that node.
BOOL WINAPI Collect(int depthLeft, void* stopAt, NTree* node) {
    visited.push_back(NameOf(node) + std::to_string(depthLeft));
    return stopAt == nullptr || NameOf(node) != static_cast<const char*>(stopAt);
}

TEST_F(NTreeTest, ForEachSpendsOneLevelADescent) {
    // The root itself is not visited, and depth 0 visits nothing. The node that stops the walk is
    // visited but not counted: with "B" there are five visits and a result of 4.
    const struct {
        int depth;
        const char* stopAt;
        int calls;
        std::vector<std::string> visits;
    } cases[] = {
        {1, nullptr, 3, {"A0", "B0", "C0"}},
        {2, nullptr, 6, {"A1", "A10", "A20", "B1", "B10", "C1"}},
        {3, nullptr, 7, {"A2", "A11", "A1a0", "A21", "B2", "B11", "C2"}},
        {3, "B", 4, {"A2", "A11", "A1a0", "A21", "B2"}},
        {0, nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        visited.clear();
        EXPECT_EQ(c.calls, root.ForEach(Collect, const_cast<char*>(c.stopAt), c.depth)) << c.depth;
        EXPECT_EQ(c.visits, visited) << c.depth;
    }
}

TEST(NTree, InsertChildAtTheHeadInsideAndPastTheEnd) {
    Named parent("P");
    // A position past the end appends, even in an empty parent; "w" at 2 goes in front of "z", the
    // child that held that index.
    const struct {
        const char* name;
        int position;
        const char* children;
    } steps[] = {
        {"x", 2, "x "}, {"y", 0, "y x "}, {"z", -1, "y x z "}, {"w", 2, "y x w z "}, {"v", 99, "y x w z v "},
    };
    for (const auto& step : steps) {
        parent.InsertChild(new Named(step.name), step.position);
        std::string children;
        for (NTree* at = parent.firstChild; at; at = at->next)
            children += NameOf(at) + " ";
        EXPECT_EQ(step.children, children) << step.name;
    }
    NTree* x = parent.GetChild(1);
    parent.InsertChild(x, 0); // already a child: nothing
    EXPECT_EQ(x, parent.GetChild(1));
    // From "y x w z v" the swap gives "z x w y v", MoveAfter takes z behind v, and MoveFirst
    // brings it back to the front.
    NTree::SwapSiblings(parent.GetChild(0), parent.GetChild(3));
    NTree::MoveAfter(parent.GetChild(0), parent.GetChild(4));
    NTree::MoveFirst(parent.LastChild());
    std::string children;
    for (NTree* at = parent.firstChild; at; at = at->next)
        children += NameOf(at) + " ";
    EXPECT_EQ("z x w y v ", children);
    EXPECT_EQ(nullptr, parent.GetChild(-1));
    EXPECT_EQ(nullptr, parent.GetChild(5));
    // Deleting a node also takes it out of its parent's list, so four children remain.
    delete parent.GetChild(2);
    EXPECT_EQ(4, parent.ChildCount());
}

} // namespace
