// The store's internal checks fire when an invariant is broken on purpose: a handed-out object
// whose stored identity is changed to another handed-out object's id, and an index of the
// caches' list put out of step with the list. The assertion box shows the check; a watcher
// thread reads it and answers Ignore, and the store then goes on as well as it can: it
// refuses the release instead of giving back the other object's user, and finds an item by
// walking the list when its index entry is wrong.
#include "support.h"

#include "doublelist.h"

#include <atomic>
#include <thread>

using namespace dbtest;

namespace {

// Waits for this process's assertion box, keeps its text and presses Ignore.
std::thread IgnoreWhenShown(std::string* text, std::atomic<bool>* shown) {
    return std::thread([=] {
        HWND box = testkit::WaitForTopWindow("PROGRAM FAILURE", 20000, GetCurrentProcessId());
        if (!box) return;
        for (const testkit::ChildInfo& child : testkit::Children(box))
            if (child.text.find("Line") != std::string::npos) *text = child.text;
        *shown = true;
        SendMessageA(GetDlgItem(box, IDIGNORE), BM_CLICK, 0, 0);
    });
}

TEST(Checks, AHandedOutObjectGivenAnotherObjectsIdFiresTheOpenObjectTableCheck) {
    Project project;
    VObject* first = NewRecord(project.Db(), "A-1", "FB", 1);
    VObject* second = NewRecord(project.Db(), "A-2", "FB", 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int32_t firstId = IdOf(first), secondId = IdOf(second);
    ASSERT_TRUE(SvrSetPropValue(AsRtti(second), ClassId::VDBObject, dpObjectId, &firstId));

    std::string text;
    std::atomic<bool> shown{false};
    std::thread watcher = IgnoreWhenShown(&text, &shown);
    bool released = project->ReleaseObject(second);
    watcher.join();
    ASSERT_TRUE(shown) << "no check fired";
    EXPECT_NE(text.find("Check failed: !entry || entry->object == object"), std::string::npos) << text;
    EXPECT_NE(text.find("cdb_objects.cpp"), std::string::npos) << text;
    EXPECT_FALSE(released);
    EXPECT_EQ(project->GetErrorCode(), DBI_ERR_BAD_ARGUMENT);

    // Nothing was given back for the wrong object: both still have their users.
    ASSERT_TRUE(SvrSetPropValue(AsRtti(second), ClassId::VDBObject, dpObjectId, &secondId));
    EXPECT_TRUE(project->ReleaseObject(first));
    EXPECT_TRUE(project->ReleaseObject(second));
    project.Reopen();
    Fetched again(project.Db(), secondId);
    EXPECT_EQ(TextOf(again, rpPointId), "A-2");
}

// A list of the caches' template whose index a test can put out of step with the list.
struct Entry {
    int32_t id;
    int value;
};

class PlantedList : public PrioritList<Entry> {
public:
    // The index entry of key names the node of another key.
    void PointAtOtherNode(int32_t key, int32_t other) { index_.Find(key)->node = index_.Find(other)->node; }
    // The index forgets a key the list holds.
    void Forget(int32_t key) { index_.Drop(key); }
    // The index holds a key that no node has.
    void AddPhantom(int32_t key) { index_.Add(key, nullptr); }
};

struct PlantCase {
    const char* name;
    void (*plant)(PlantedList& list);
    // What runs into the check: a find, the whole comparison, or enough changes for the
    // comparison that every build with checks makes after as many changes as the list holds.
    void (*trigger)(PlantedList& list);
    const char* check;
};

void Fill(PlantedList& list, int count) {
    for (int32_t id = 1; id <= count; ++id)
        list.AddHead(new Entry{id, id * 10});
}

void Churn(PlantedList& list) {
    for (int32_t id = 1000; id < 1100; ++id)
        list.AddTail(new Entry{id, 0});
}

class IndexChecks : public testing::TestWithParam<PlantCase> {};

TEST_P(IndexChecks, AnIndexOutOfStepWithTheListFiresTheCheck) {
    const PlantCase& c = GetParam();
    PlantedList list;
    Fill(list, 20);
    c.plant(list);
    std::string text;
    std::atomic<bool> shown{false};
    std::thread watcher = IgnoreWhenShown(&text, &shown);
    c.trigger(list);
    watcher.join();
    ASSERT_TRUE(shown) << "no check fired";
    EXPECT_NE(text.find(std::string("Check failed: ") + c.check), std::string::npos) << text;
    EXPECT_NE(text.find("doublelist.h"), std::string::npos) << text;
}

TEST(IndexChecks, AWrongIndexEntryIsPassedByAWalkOnceTheCheckIsIgnored) {
    PlantedList list;
    Fill(list, 20);
    list.PointAtOtherNode(7, 12);
    std::string text;
    std::atomic<bool> shown{false};
    std::thread watcher = IgnoreWhenShown(&text, &shown);
    Entry* found = list.Find(7, true);
    watcher.join();
    EXPECT_TRUE(shown);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 70);
    EXPECT_EQ(list.First()->id, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, IndexChecks,
    testing::Values(PlantCase{"EntryNamesAnotherNode", [](PlantedList& l) { l.PointAtOtherNode(5, 9); },
                              [](PlantedList& l) { l.Find(5, false); }, "node && KeyOf(node->item) == key"},
                    PlantCase{"KeyForgotten", [](PlantedList& l) { l.Forget(5); },
                              [](PlantedList& l) { l.CheckIndex(); }, "everyNodeIndexed"},
                    PlantCase{"PhantomKeyFoundAfterChanges", [](PlantedList& l) { l.AddPhantom(77); }, Churn,
                              "nodes == count_ && index_.Nodes() == count_"}),
    [](const testing::TestParamInfo<PlantCase>& info) { return info.param.name; });

} // namespace
