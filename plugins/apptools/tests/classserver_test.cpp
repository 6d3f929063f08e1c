// The utility library as a class server: what GetClassServerInfo hands over, what the object
// server registers from it, the abstract view base and a view class of another server derived
// from it, and the copy rule of every class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apptools/apptools.h"
#include "objserver/objserver.h"
#include "servers/apptest_views.h"
#include "support.h"
#include "testkit.h"

namespace {

// Checks the library from both sides: the raw record that its exported function fills, then the
// classes as the object server knows them. The first test walks the record's linked list by hand,
// and the later ones go through SvrGetMetaClass and SvrCreateObject. One test runs this same
// program again as a child process, because it needs a different set of class servers, and reads
// the result from the exit code.
std::string ProgramFile(const char* name) {
    return std::string(TESSARUN_BIN_DIR) + "\\" + name;
}

TEST(ClassServer, InfoOnAZeroedRecordNamesFiveClassesInOrder) {
    HMODULE library = LoadLibraryA(ProgramFile("apptools.dll").c_str());
    ASSERT_NE(library, nullptr);
    auto info = reinterpret_cast<GetClassServerInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetClassServerInfo")));
    ASSERT_NE(info, nullptr);
    ClassServerInfo record = {};
    EXPECT_EQ(info(&record), &record);
    EXPECT_EQ(record.Flags, 36u);
    EXPECT_EQ(record.Version, 512);
    EXPECT_EQ(record.Version2, 512);
    EXPECT_EQ(record.EnumList, nullptr);
    struct Expected {
        uint32_t id;
        const char* name;
        uint32_t base;
        uint16_t flags;
        bool factory;
    };
    // In list order, which is not id order: 0x0701 comes fourth, after 0x0703. VView is the one
    // entry without a factory.
    const Expected expected[] = {
        {0x0700, "VView", 0x0100, 0x8000, false}, {0x0702, "VUndoList", 0x0100, 0, true},
        {0x0703, "VPrinter", 0x0100, 0, true},    {0x0701, "VFileLink", 0x0101, 0, true},
        {0x0704, "VAboutDlg", 0x0100, 0, true},
    };
    ClassRegNode* node = record.ClassList;
    for (const Expected& want : expected) {
        // Stops the test on a list that is too short, before the node is read.
        ASSERT_NE(node, nullptr) << want.name;
        const ClassDescriptor* descriptor = node->Descriptor;
        EXPECT_EQ(descriptor->ClassId, want.id);
        EXPECT_STREQ(descriptor->Name, want.name);
        EXPECT_EQ(descriptor->BaseClassId, want.base);
        EXPECT_EQ(descriptor->Version, 0);
        EXPECT_EQ(descriptor->BaseVersion, 0);
        EXPECT_EQ(descriptor->Flags, want.flags);
        EXPECT_EQ(descriptor->Factory != nullptr, want.factory);
        EXPECT_EQ(descriptor->PropertyCount, 0);
        EXPECT_EQ(descriptor->DescriptionStringId, 0);
        // Only the view base's node stores no metaclass.
        EXPECT_EQ(node->MetaClassSlot == nullptr, want.id == 0x0700);
        node = node->Next;
    }
    // The list must end here, so a sixth class would fail.
    EXPECT_EQ(node, nullptr);
    FreeLibrary(library);
}

TEST(ClassServer, RegistersEveryClassAndTheViewBaseCreatesNothing) {
    for (uint32_t id : {0x0700u, 0x0701u, 0x0702u, 0x0703u, 0x0704u})
        EXPECT_NE(SvrGetMetaClass(id), nullptr) << std::hex << id;
    EXPECT_TRUE(SvrGetMetaClass(ClassId::VView)->IsAbstract());
    // An abstract class is registered and can be looked up, but asking for an object of it gives
    // null.
    EXPECT_EQ(SvrCreateObject(ClassId::VView, nullptr), nullptr);
}

TEST(ClassServer, AViewOfAnotherServerDerivesFromTheViewBase) {
    VMetaClass* meta = SvrGetMetaClass(apptest::kTestViewClass);
    ASSERT_NE(meta, nullptr);
    // The base belongs to a different server, so this link holds only when both are registered.
    EXPECT_TRUE(meta->IsKindOf(ClassId::VView));
    auto* view = static_cast<VTestView*>(SvrCreateObject(apptest::kTestViewClass, nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetTitle(), apptest::kTestViewTitle);
    EXPECT_TRUE(view->CanClose());
    EXPECT_EQ(view->Reserved9(), 1);
    EXPECT_EQ(view->Impl(), view);
    SvrDeleteObject(view);
}

// In a child process whose list names the test class server alone (see main.cpp).
TEST(ClassServer, WithoutTheUtilityLibraryTheDerivedViewIsNotRegistered) {
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(testkit::StartProcess("\"" + testkit::ThisProgram() + "\" " + apptest::kWithoutUtilityLibrary,
                                      &child));
    // Waits up to a minute. The exit code below means something only once the child has ended.
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    // Remains 99 if the exit code cannot be read.
    DWORD code = 99;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    EXPECT_EQ(code, apptest::kViewClassMissing);
}

// Copy takes state only from an object of its own class: from any other it answers false.
TEST(ClassServer, CopyFromAnotherClassAnswersFalse) {
    // VView is left out because no object of it can be created.
    const uint32_t classes[] = {ClassId::VFileLink, ClassId::VUndoList, ClassId::VPrinter,
                                ClassId::VAboutDlg};
    std::vector<VObject*> objects;
    for (uint32_t id : classes) {
        objects.push_back(SvrCreateObject(id, nullptr));
        ASSERT_NE(objects.back(), nullptr) << std::hex << id;
        EXPECT_EQ(objects.back()->GetMetaClass()->GetId(), id);
    }
    // Tries all 16 pairs of the four objects. The four where target and source are equal copy an
    // object onto itself, which must answer true; the other twelve must answer false.
    for (size_t target = 0; target < objects.size(); ++target)
        for (size_t source = 0; source < objects.size(); ++source)
            EXPECT_EQ(objects[target]->Copy(objects[source]), target == source)
                << std::hex << classes[target] << " from " << classes[source];
    // Null is no object of the class either, so it is refused in the same way.
    for (VObject* object : objects)
        EXPECT_FALSE(object->Copy(nullptr));
    // Deleted only now, since each object served as both target and source above.
    for (VObject* object : objects)
        SvrDeleteObject(object);
}

} // namespace
