// Registration from list files, each scenario in a child process with an empty registry:
// the order of the list, the lines that are skipped, the default list name and the end of the
// registry at shut-down.
#include "support.h"

#include <gtest/gtest.h>

namespace {

using ostest::IsChild;
using ostest::ModuleLoaded;
using ostest::RecordingHook;
using ostest::ServerNamed;
using ostest::TestModule;
using ostest::WriteList;

BOOL CALLBACK CountVisible(HWND window, LPARAM counter) {
    if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// The visible top-level windows of this thread: a registration problem is never shown.
int VisibleWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountVisible, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(Registration, ListOrder) {
    ostest::RunScenario("InChildRegistration.DerivedServerBeforeItsBase");
}
TEST(Registration, ListLines) {
    ostest::RunScenario("InChildRegistration.LinesThatCannotBeLoadedAreSkipped");
}
TEST(Registration, DefaultList) {
    ostest::RunScenario("InChildRegistration.NoNameReadsTheDefaultList");
}
TEST(Registration, Shutdown) {
    ostest::RunScenario("InChildRegistration.UnregisterEndsTheRegistry");
}

// The classes of a server listed before the server of their base are left out without a
// message; its enumerations, which need no base, do register (and keep their ids).
TEST(InChildRegistration, DerivedServerBeforeItsBase) {
    ASSERT_TRUE(IsChild());
    EXPECT_EQ(SvrRegisterClient(
                  WriteList("order.lst", {TestModule("ostest_derived.dll"), TestModule("ostest_props.dll")})
                      .c_str()),
              1u);
    EXPECT_EQ(SvrGetMetaClass(testids::kCircle), nullptr);
    ASSERT_TRUE(SvrGetMetaClass(testids::kRecord));
    EXPECT_STREQ(SvrGetMetaClass(testids::kRecord)->GetName(), "VTestRecord")
        << "the derived server's description of the id could not register before its base";
    ASSERT_TRUE(SvrGetEnum(testids::kStyleEnum));
    EXPECT_STREQ(SvrGetEnum(testids::kStyleEnum)->GetName(), "ImpostorStyle")
        << "the first enumeration stays";
    VClassServer* derived = ServerNamed("ostest_derived.dll");
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->GetMetaClassCount(), 0u);
    EXPECT_EQ(VisibleWindows(), 0);
}

// Lines of fewer than two characters, libraries that are missing, have no
// GetClassServerInfo or report a newer version, and folders are skipped without a message.
// A line longer than 260 characters is read as several lines.
TEST(InChildRegistration, LinesThatCannotBeLoadedAreSkipped) {
    ASSERT_TRUE(IsChild());
    std::string list = WriteList("lines.lst", {
                                                  "",
                                                  "x",
                                                  TestModule("missing_server.dll"),
                                                  TestModule("ostest_noinfo.dll"),
                                                  TestModule("ostest_badver.dll"),
                                                  TestModule(""),  // a folder
                                                  "objserver.dll", // beside the object server
                                                  std::string(260, 'x') + TestModule("ostest_derived.dll"),
                                                  TestModule("ostest_props.dll"),
                                              });
    EXPECT_EQ(SvrRegisterClient(list.c_str()), 1u);

    std::vector<std::string> files;
    for (VClassServer* server = SvrFirstClassServer(); server; server = server->GetNext())
        files.push_back(server->GetFileName());
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[1], files[0]) << "a name without a folder is looked for beside the object server";
    EXPECT_EQ(ServerNamed("ostest_derived.dll"), SvrFirstClassServer()->GetNext()->GetNext())
        << "the rest of a long line is a line of its own";
    EXPECT_EQ(ServerNamed("ostest_props.dll"), SvrFirstClassServer()->GetNext()->GetNext()->GetNext());
    EXPECT_FALSE(ModuleLoaded("ostest_noinfo.dll")) << "freed again";
    EXPECT_FALSE(ModuleLoaded("ostest_badver.dll")) << "freed again";
    EXPECT_EQ(SvrGetMetaClass(testids::kBadVersionServerClass), nullptr);
    EXPECT_EQ(VisibleWindows(), 0);

    EXPECT_EQ(SvrRegisterClient(WriteList("again.lst", {TestModule("ostest_demand1.dll")}).c_str()), 1u);
    EXPECT_EQ(ServerNamed("ostest_demand1.dll"), nullptr) << "a second call loads nothing";
}

// The object server's folder holds no "CLSSVR32.LST": nothing is loaded, the answer is still 1.
TEST(InChildRegistration, NoNameReadsTheDefaultList) {
    ASSERT_TRUE(IsChild());
    EXPECT_EQ(SvrRegisterClient(nullptr), 1u);
    ASSERT_TRUE(SvrFirstClassServer());
    EXPECT_EQ(SvrFirstClassServer()->GetNext(), nullptr);
    ASSERT_TRUE(SvrGetMetaClass(ClassId::VRtti));
}

TEST(InChildRegistration, UnregisterEndsTheRegistry) {
    ASSERT_TRUE(IsChild());
    RecordingHook hook;
    ASSERT_TRUE(SvrAddHook(&hook, hmServerUnloading));
    SvrRegisterClient(
        WriteList("end.lst", {TestModule("ostest_props.dll"), TestModule("ostest_demand1.dll")}).c_str());
    VObject* object = SvrCreateObject(testids::kDemandFixed + 1, nullptr);
    ASSERT_TRUE(object);
    SvrDeleteObject(object);
    VClassServer* demand = ServerNamed("ostest_demand1.dll");
    ASSERT_TRUE(demand);
    ASSERT_TRUE(ModuleLoaded("ostest_demand1.dll")) << "cached";
    EXPECT_TRUE(hook.calls.empty());

    SvrUnregisterClient();
    EXPECT_EQ(hook.DataOf(hmServerUnloading), std::vector<void*>{demand});
    EXPECT_FALSE(ModuleLoaded("ostest_demand1.dll"));
    EXPECT_TRUE(ModuleLoaded("ostest_props.dll")) << "a resident library stays loaded";
    EXPECT_EQ(SvrFirstClassServer(), nullptr);
    EXPECT_EQ(SvrFirstMetaClass(), nullptr);
    EXPECT_EQ(SvrFirstEnum(), nullptr);
    EXPECT_EQ(SvrGetMetaClass(ClassId::VObject), nullptr);
    EXPECT_EQ(SvrCreateObject(testids::kShape, nullptr), nullptr);
    EXPECT_EQ(SvrRegisterClient(WriteList("after.lst", {TestModule("ostest_props.dll")}).c_str()), 1u);
    EXPECT_EQ(SvrFirstClassServer(), nullptr) << "the client flag stays set";
    SvrRemoveHook(&hook, hmServerUnloading);
}

} // namespace
