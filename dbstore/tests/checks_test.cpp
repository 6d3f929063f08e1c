// The store's internal checks fire when an invariant is broken on purpose: a handed-out object
// whose stored identity is changed to another handed-out object's id. The assertion box shows
// the check; a watcher thread reads it and answers Ignore, and the store then refuses the
// release instead of giving back the other object's user.
#include "support.h"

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

} // namespace
