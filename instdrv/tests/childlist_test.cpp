// The shared code of directory-like objects on small fake nodes: the child list and its
// identity rule, nested enumerations (also across a re-read), FindChild, DeleteAll and the
// tear-down when the last reference goes.
#include "fake_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// The names an enumeration yields from where its cursor stands to the end.
std::vector<std::wstring> Rest(IDirectoryInfo* directory) {
    std::vector<std::wstring> names;
    ISystemInfo* child = nullptr;
    // A successful Next hands out a counted reference, so the child is released once its name is
    // copied. The first failure ends the loop, which is how an enumeration reports its end.
    while (SUCCEEDED(directory->Next(&child))) {
        names.push_back(NameOf(child));
        child->Release();
    }
    return names;
}

// Opens an enumeration of its own and closes it again, so it starts at the first child and leaves
// the number of open enumerations as it was.
std::vector<std::wstring> List(IDirectoryInfo* directory) {
    directory->BeginEnum();
    std::vector<std::wstring> names = Rest(directory);
    directory->EndEnum();
    return names;
}

// Moves the innermost cursor by one child. A failure comes back as the text "<end>", so a test can
// compare the end of a list like a name.
std::wstring NextName(IDirectoryInfo* directory) {
    ISystemInfo* child = nullptr;
    if (FAILED(directory->Next(&child))) return L"<end>";
    std::wstring name = NameOf(child);
    child->Release();
    return name;
}

// The fake objects start with a reference count of zero, and their destruction is recorded in the
// tally. The tally is a member, so it outlives the release of the root in TearDown.
class Directory : public testing::Test {
protected:
    void SetUp() override { root->AddRef(); }
    void TearDown() override {
        // Tests that release the root themselves set it to null first, which keeps this from
        // releasing it a second time.
        if (root) root->Release();
    }
    // The returned file has no reference yet: AddChild gives it its first. A test that needs the
    // file after its removal from the list must call AddRef itself.
    FakeFile* File(const wchar_t* name) { return new FakeFile(name, &tally); }
    Tally tally;
    FakeDirectory* root = new FakeDirectory(&tally);
};

TEST_F(Directory, OneObjectThroughTwoInterfacePointersIsOneChild) {
    FakeFile* file = File(L"JOB1.HXW");
    ISystemInfo* face = file->Face();
    // Guards the premise of the test: the two pointers have different addresses although they lead
    // to one object. A list that compared raw addresses would end up with two children here.
    ASSERT_NE(static_cast<void*>(face), static_cast<void*>(static_cast<ISystemInfo*>(file)));
    EXPECT_EQ(S_OK, root->AddChild(file));
    EXPECT_EQ(S_OK, root->AddChild(face));
    EXPECT_EQ(S_OK, root->AddChild(file));
    EXPECT_EQ(1u, root->Children().Count());
    EXPECT_EQ(1, file->References()) << "the list holds one reference";
    // Adding null reports success but leaves the list alone, unlike RemoveChild, which refuses
    // null.
    EXPECT_EQ(S_OK, root->AddChild(nullptr));
    EXPECT_EQ(1u, root->Children().Count());

    // Removing through the other face finds it too.
    file->AddRef();
    EXPECT_EQ(S_OK, root->RemoveChild(face));
    EXPECT_EQ(0u, root->Children().Count());
    // The count was two before the removal, the list's and the test's. One is left, so the list
    // gave back its own, and the Release below destroys the file.
    EXPECT_EQ(1, file->References());
    file->Release();
    EXPECT_EQ(1, tally.filesDestroyed);
}

TEST_F(Directory, RemovingAStrangerChangesNothing) {
    root->AddChild(File(L"A"));
    FakeFile* stranger = File(L"B");
    stranger->AddRef();
    // A child that is not in the list counts as removed, so the call succeeds. The stranger's
    // count must stay at one, since the list holds no reference it could give back.
    EXPECT_EQ(S_OK, root->RemoveChild(stranger));
    EXPECT_EQ(E_INVALIDARG, root->RemoveChild(nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"A"}), List(root));
    EXPECT_EQ(1, stranger->References());
    stranger->Release();
}

TEST_F(Directory, ChildrenListInTheOrderAdded) {
    root->AddChild(File(L"A"));
    root->AddChild(File(L"B"));
    root->AddChild(File(L"C"));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), List(root));
}

TEST_F(Directory, NextPastTheEndAndWithoutEnumerationFails) {
    root->AddChild(File(L"A"));
    // A pointer value that is not null shows that a failing Next clears the output itself. Without
    // it, an untouched variable would pass the check for null.
    ISystemInfo* child = reinterpret_cast<ISystemInfo*>(0x1234);
    EXPECT_EQ(E_FAIL, root->Next(&child));
    EXPECT_EQ(nullptr, child);
    EXPECT_EQ(E_FAIL, root->EndEnum());
    EXPECT_EQ(E_INVALIDARG, root->Next(nullptr));
    EXPECT_EQ(S_OK, root->BeginEnum());
    EXPECT_EQ(L"A", NextName(root));
    child = reinterpret_cast<ISystemInfo*>(0x1234);
    EXPECT_EQ(E_FAIL, root->Next(&child));
    EXPECT_EQ(nullptr, child);
    EXPECT_EQ(S_OK, root->EndEnum());
    // The first EndEnum closed the one open enumeration, so a second has nothing to close.
    EXPECT_EQ(E_FAIL, root->EndEnum());
}

// Next works on the cursor opened last, and EndEnum drops that one. The outer cursor has yielded
// A, the inner one yields A and B, and after the inner one closes the outer goes on with B.
TEST_F(Directory, NestedEnumerationsInterleave) {
    for (const wchar_t* name : {L"A", L"B", L"C"})
        root->AddChild(File(name));
    root->BeginEnum();
    EXPECT_EQ(L"A", NextName(root));
    root->BeginEnum();
    EXPECT_EQ(L"A", NextName(root));
    EXPECT_EQ(L"B", NextName(root));
    root->EndEnum();
    EXPECT_EQ(L"B", NextName(root)) << "the outer cursor kept its place";
    ISystemInfo* found = nullptr;
    // At this point the outer cursor stands before C, the very child that is searched for. If
    // FindChild moved that cursor, the next call would give "<end>" instead of C.
    EXPECT_EQ(S_OK, root->FindChild(L"c", &found)) << "FindChild runs its own enumeration";
    if (found) found->Release();
    EXPECT_EQ(L"C", NextName(root));
    EXPECT_EQ(L"<end>", NextName(root));
    root->EndEnum();
}

TEST_F(Directory, AnInnerReReadLeavesTheOuterCursorOnTheOldEntries) {
    root->source = {L"A", L"B", L"C"};
    // Touch makes the next BeginEnum read the source again; a changed source alone is not what the
    // test relies on.
    root->Touch();
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"B", L"A"}), List(root)) << "a re-read lists head-first";

    root->BeginEnum();
    EXPECT_EQ(L"C", NextName(root));
    // The new source keeps B, drops A and C and adds D. The inner enumeration lists D and B, while
    // the outer one, which has yielded C, still has the old B and A ahead of it.
    root->source = {L"B", L"D"};
    root->Touch();
    root->BeginEnum(); // re-reads while the outer enumeration is open
    EXPECT_EQ(L"D", NextName(root));
    EXPECT_EQ(L"B", NextName(root));
    EXPECT_EQ(L"<end>", NextName(root));
    root->EndEnum();
    EXPECT_EQ(0, tally.filesDestroyed) << "the outer cursor still holds the old entries";
    EXPECT_EQ(L"B", NextName(root));
    EXPECT_EQ(L"A", NextName(root));
    EXPECT_EQ(L"<end>", NextName(root));
    root->EndEnum();
    // A and C went with the last cursor over them; B kept its object.
    EXPECT_EQ(2, tally.filesDestroyed);
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"A"}), tally.destroyedNames);
    EXPECT_EQ((std::vector<std::wstring>{L"D", L"B"}), List(root));
}

TEST_F(Directory, RemovingUnderAnOpenCursorKeepsTheCursorValid) {
    // This pointer holds no reference. It stays usable for the RemoveChild below because the list
    // owns the file by then.
    FakeFile* b = File(L"B");
    root->AddChild(File(L"A"));
    root->AddChild(b);
    root->AddChild(File(L"C"));
    root->BeginEnum();
    EXPECT_EQ(L"A", NextName(root));
    // B leaves the list while the cursor has yet to reach it. The open enumeration keeps B alive
    // and still yields it; B is destroyed at EndEnum, and the next listing no longer shows it.
    root->RemoveChild(b);
    EXPECT_EQ(0, tally.filesDestroyed);
    EXPECT_EQ(L"B", NextName(root));
    EXPECT_EQ(L"C", NextName(root));
    root->EndEnum();
    EXPECT_EQ(1, tally.filesDestroyed);
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C"}), List(root));
}

TEST_F(Directory, FindChildFoldsAsciiLettersOnly) {
    root->AddChild(File(L"HXW3A"));
    root->AddChild(File(L"\u00C4RGER")); // Ä
    ISystemInfo* found = nullptr;
    ASSERT_EQ(S_OK, root->FindChild(L"hxw3a", &found));
    EXPECT_EQ(L"HXW3A", NameOf(found));
    // One reference belongs to the list and one to the caller, who must release it.
    EXPECT_EQ(2, static_cast<FakeFile*>(found)->References()) << "the caller keeps Next's reference";
    found->Release();
    found = reinterpret_cast<ISystemInfo*>(0x1234);
    // The two letters differ by case alone, but they lie outside ASCII and so do not match. The
    // failed search also has to clear the output pointer.
    EXPECT_EQ(E_FAIL, root->FindChild(L"\u00E4rger", &found)); // ä
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(E_INVALIDARG, root->FindChild(nullptr, &found));
    EXPECT_EQ(E_INVALIDARG, root->FindChild(L"HXW3A", nullptr));
    // The searches that succeeded, failed or were refused left no enumeration open.
    EXPECT_EQ(0u, root->Children().OpenEnums());
}

TEST_F(Directory, DeleteAllHandsEveryChildToDeleteChildren) {
    for (const wchar_t* name : {L"A", L"B", L"C"})
        root->AddChild(File(name));
    // The children are handed over together and in list order, and the fake directory notes their
    // names in deleted. No test reference exists here, so a collected reference that was not
    // released would show up as a file not destroyed.
    EXPECT_EQ(S_OK, root->DeleteAll());
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C"}), root->deleted);
    EXPECT_EQ(3, tally.filesDestroyed) << "the collected references were released";
    EXPECT_EQ(0u, root->Children().Count());
    EXPECT_EQ(0u, root->Children().OpenEnums());
    root->deleted.clear();
    EXPECT_EQ(S_OK, root->DeleteAll()) << "an empty directory deletes nothing";
    EXPECT_TRUE(root->deleted.empty());
}

TEST_F(Directory, QueryInterfaceOffersTheDirectoryButNotADevice) {
    void* object = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, root->QueryInterface(IID_IDeviceInfo, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_NOINTERFACE, root->QueryInterface(IID_IFileInfo, &object));
    ASSERT_EQ(S_OK, root->QueryInterface(IID_IDirectoryInfo, &object));
    EXPECT_EQ(static_cast<IDirectoryInfo*>(root), object);
    EXPECT_EQ(2, root->References());
    // Gives back the reference that QueryInterface added, leaving the fixture's own for TearDown.
    root->Release();
    // The device starts without a reference, so the one from QueryInterface is its first and the
    // Release at the end destroys it.
    FakeDevice* device = new FakeDevice(L"HXW3A", 0, PSW_DEFAULT, 1);
    ASSERT_EQ(S_OK, device->QueryInterface(IID_IDeviceInfo, &object));
    EXPECT_EQ(static_cast<IDeviceInfo*>(device), object);
    device->Release();
}

TEST_F(Directory, ReleasingTheLastReferenceTearsDownOnce) {
    FakeFile* kept = File(L"KEPT");
    kept->AddRef();
    root->AddChild(File(L"A"));
    root->AddChild(kept);
    root->AddChild(File(L"B"));
    root->BeginEnum();
    EXPECT_EQ(L"A", NextName(root));
    // Two enumerations stay open on purpose: the tear-down must drop their hold on the entries
    // too, or A and B would not be destroyed.
    root->BeginEnum();
    FakeDirectory* directory = root;
    root = nullptr;
    EXPECT_EQ(0u, directory->Release());
    EXPECT_EQ(1, tally.directoriesDestroyed);
    EXPECT_EQ(2, tally.filesDestroyed) << "A and B, each once";
    EXPECT_EQ(1, kept->References()) << "the list's reference to KEPT is gone, the caller's stays";
    kept->Release();
    EXPECT_EQ(3, tally.filesDestroyed);
    EXPECT_EQ(1, tally.directoriesDestroyed);
}

// A child that calls on its directory as it goes (takes and drops a reference): the count of
// 100 keeps the releases made during the tear-down from destroying the directory again.
TEST_F(Directory, ReleasesDuringTheTearDownDoNotDestroyAgain) {
    // Its destructor runs while the directory is being torn down. With a count of zero, AddRef and
    // Release would go from 0 to 1 and back to 0 and start the destruction again; from 100 they go
    // to 101 and back.
    class Caller : public FakeFile {
    public:
        Caller(Tally* tally, IDirectoryInfo* owner) : FakeFile(L"CALLER", tally), owner_(owner) {}
        ~Caller() override {
            owner_->AddRef();
            owner_->Release();
        }

    private:
        IDirectoryInfo* owner_; // borrowed
    };
    FakeDirectory* directory = root;
    root = nullptr;
    directory->AddChild(new Caller(&tally, directory));
    directory->AddChild(new Caller(&tally, directory));
    EXPECT_EQ(0u, directory->Release());
    EXPECT_EQ(2, tally.filesDestroyed);
    EXPECT_EQ(1, tally.directoriesDestroyed);
}

} // namespace
} // namespace instdrv_test
