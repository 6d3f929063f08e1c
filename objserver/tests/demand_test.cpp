// Demand-loaded class servers: the cache of the three most recently released servers,
// reloading on creation with the same fresh class ids, a library that cannot be loaded again,
// and a creation that yields no object. Each scenario runs in a child process.
#include "support.h"

#include "testkit.h"

#include <gtest/gtest.h>

namespace {

using ostest::IsChild;
using ostest::ModuleLoaded;
using ostest::RecordingHook;
using ostest::ServerNamed;
using ostest::TestModule;
using ostest::WriteList;

TEST(DemandLoading, UnloadAndReload) {
    ostest::RunScenario("InChildDemand.UnloadedAfterThreeOthersAndReloaded");
}
TEST(DemandLoading, FailedLoad) {
    ostest::RunScenario("InChildDemand.ALibraryThatCannotBeLoadedGivesNoObject");
}
TEST(DemandLoading, FactoryWithoutObject) {
    ostest::RunScenario("InChildDemand.ACreationWithoutObjectGivesTheServerUseBack");
}

std::string DemandName(int index) {
    return "ostest_demand" + std::to_string(index) + ".dll";
}

std::vector<std::string> DemandList(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(TestModule(DemandName(i)));
    return lines;
}

TestDemandState StateOf(const std::string& module) {
    TestDemandState state = {};
    auto proc = reinterpret_cast<OsTestDemandStateProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA(module.c_str()), "OsTestDemandState")));
    EXPECT_TRUE(proc) << module << " is not loaded";
    if (proc) proc(&state);
    return state;
}

uint32_t FreshIdOf(int index) {
    VMetaClass* meta = SvrFindMetaClassI(("VDemandFresh" + std::to_string(index)).c_str(), false);
    return meta ? meta->GetId() : 0;
}

// Creates an object of a demand server's fixed class and deletes it again.
void UseOnce(int index) {
    VObject* object = SvrCreateObject(testids::kDemandFixed + index, nullptr);
    ASSERT_TRUE(object) << index;
    SvrDeleteObject(object);
}

TEST(InChildDemand, UnloadedAfterThreeOthersAndReloaded) {
    ASSERT_TRUE(IsChild());
    RecordingHook hook;
    ASSERT_TRUE(SvrAddHook(&hook, hmAll));
    std::vector<std::string> lines = DemandList(4);
    lines.insert(lines.begin(), TestModule("ostest_props.dll"));
    SvrRegisterClient(WriteList("cache.lst", lines).c_str());
    VClassServer* first = ServerNamed(DemandName(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetFlags(), testids::kDemandFlags);

    // Registration loads each server once; the fourth pushes the first out of the cache.
    EXPECT_EQ(hook.Messages(), std::vector<uint32_t>{hmServerUnloading}) << "no message 1 for a first load";
    EXPECT_EQ(hook.DataOf(hmServerUnloading), std::vector<void*>{first});
    EXPECT_FALSE(ModuleLoaded(DemandName(1)));
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(ModuleLoaded(DemandName(i))) << i;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(FreshIdOf(i), ClassId::kFirstFresh + i - 1) << i;

    hook.calls.clear();
    uint32_t freshId = FreshIdOf(1);
    VObject* object = SvrCreateObject(freshId, nullptr);
    ASSERT_TRUE(object);
    EXPECT_EQ(hook.Messages(), (std::vector<uint32_t>{hmServerLoaded, hmObjectCreated}));
    EXPECT_EQ(hook.calls[0].data, first);
    TestDemandState state = StateOf(DemandName(1));
    EXPECT_EQ(state.freshDescriptorId, freshId) << "the reloaded library's descriptor got the same fresh id";
    EXPECT_EQ(state.freshMetaClass, SvrGetMetaClass(freshId));
    EXPECT_EQ(state.fixedMetaClass, SvrGetMetaClass(testids::kDemandFixed + 1));
    EXPECT_EQ(object->GetMetaClass(), SvrGetMetaClass(freshId));
    // The reload re-binds only what the server registered itself.
    EXPECT_EQ(state.duplicateMetaClass, nullptr);
    VObject* shape = SvrCreateObject(testids::kShape, nullptr);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetMetaClass()->GetClassServer(), ServerNamed("ostest_props.dll"));
    int32_t code;
    EXPECT_TRUE(SvrGetPropValue(static_cast<VRtti*>(shape), testids::kShape, ShapeProp::Code, &code))
        << "a real shape";
    SvrDeleteObject(shape);

    VObject* second = SvrCreateObject(testids::kDemandFixed + 1, nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(hook.DataOf(hmServerLoaded).size(), 1u) << "a server in use is not loaded again";

    hook.calls.clear();
    SvrDeleteObject(object);
    EXPECT_TRUE(hook.DataOf(hmServerUnloading).empty()) << "still in use";
    SvrDeleteObject(second);
    // The released server goes to the front of the cache and pushes the oldest one out.
    EXPECT_EQ(hook.DataOf(hmServerUnloading), std::vector<void*>{ServerNamed(DemandName(2))});
    EXPECT_TRUE(ModuleLoaded(DemandName(1)));
    EXPECT_FALSE(ModuleLoaded(DemandName(2)));
    SvrRemoveHook(&hook, hmAll);
}

// The first load fails, the cache is emptied (unloading its three servers) and the load is
// tried once more; when that fails too, the creation yields no object.
TEST(InChildDemand, ALibraryThatCannotBeLoadedGivesNoObject) {
    ASSERT_TRUE(IsChild());
    std::string copy = ostest::ScratchFile("gone.dll");
    ASSERT_TRUE(CopyFileA(TestModule(DemandName(1)).c_str(), copy.c_str(), FALSE));
    std::vector<std::string> lines = DemandList(4);
    lines[0] = copy;
    SvrRegisterClient(WriteList("gone.lst", lines).c_str());
    ASSERT_FALSE(ModuleLoaded(copy)) << "pushed out of the cache by the other three";
    ASSERT_TRUE(DeleteFileA(copy.c_str()));

    RecordingHook hook;
    ASSERT_TRUE(SvrAddHook(&hook, hmAll));
    EXPECT_EQ(SvrCreateObject(testids::kDemandFixed + 1, nullptr), nullptr);
    std::vector<void*> flushed = {ServerNamed(DemandName(4)), ServerNamed(DemandName(3)),
                                  ServerNamed(DemandName(2))};
    EXPECT_EQ(hook.DataOf(hmServerUnloading), flushed);
    EXPECT_TRUE(hook.DataOf(hmServerLoaded).empty());
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(ModuleLoaded(DemandName(i))) << i;

    hook.calls.clear();
    EXPECT_EQ(SvrCreateObject(testids::kDemandFixed + 1, nullptr), nullptr) << "and again";
    VObject* other = SvrCreateObject(testids::kDemandFixed + 2, nullptr);
    ASSERT_TRUE(other) << "other servers load again";
    EXPECT_EQ(hook.DataOf(hmServerLoaded), std::vector<void*>{ServerNamed(DemandName(2))});
    SvrDeleteObject(other);
    SvrRemoveHook(&hook, hmAll);
}

// A creation whose factory yields nothing must not keep its server in use: the server goes
// back into the cache and is unloaded in its turn.
TEST(InChildDemand, ACreationWithoutObjectGivesTheServerUseBack) {
    ASSERT_TRUE(IsChild());
    SvrRegisterClient(WriteList("nothing.lst", DemandList(4)).c_str());
    RecordingHook hook;
    ASSERT_TRUE(SvrAddHook(&hook, hmServerUnloading));
    TestDemandCtor fail = {{0}, 1};
    EXPECT_EQ(SvrCreateObject(testids::kDemandFixed + 2, &fail), nullptr);
    // The cache now runs 2, 4, 3; three more releases push 2 out.
    UseOnce(1);
    UseOnce(3);
    EXPECT_TRUE(ModuleLoaded(DemandName(2)));
    UseOnce(4);
    EXPECT_EQ(hook.DataOf(hmServerUnloading).back(), ServerNamed(DemandName(2)));
    EXPECT_FALSE(ModuleLoaded(DemandName(2)));
    SvrRemoveHook(&hook, hmServerUnloading);
}

} // namespace
