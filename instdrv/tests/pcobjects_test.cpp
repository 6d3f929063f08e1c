// The PC side of the transfer window on temporary folders under Wine's shell: the listing
// cache with a test clock, attributes, sizes and type names, the copy of device files and
// folders into a folder with its questions answered by watchers, deletion through the shell
// (its recycle bin kept inside the build tree) and rename.
#include "pcobjects.h"

#include "boxanswerer.h"
#include "fake_nodes.h"
#include "hostwindow.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace instdrv_test {
namespace {

// The time by which the listings age. It stands still unless a test moves it, and it is not set
// back between tests, so tests only add to it.
time_t testNow = 1000000;
time_t TestClock() {
    return testNow;
}

// The caller owns the string GetPath returns, so it is copied and freed here; a failed call gives
// an empty text, and freeing null does nothing.
std::wstring PathText(ISystemInfo* node) {
    BSTR path = nullptr;
    std::wstring text;
    if (SUCCEEDED(node->GetPath(&path)) && path) text = path;
    SysFreeString(path);
    return text;
}

// The names as the objects list them, which may come from the cached listing and so lag behind the
// disk. Next hands over a reference for each child, released once its name is taken. They are
// sorted so that the tests don't depend on the shell's order.
std::vector<std::wstring> Names(IDirectoryInfo* folder) {
    std::vector<std::wstring> names;
    if (FAILED(folder->BeginEnum())) return names;
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(folder->Next(&child))) {
        names.push_back(NameOf(child));
        child->Release();
    }
    folder->EndEnum();
    std::sort(names.begin(), names.end());
    return names;
}

// Names of the files of a folder on disk, sorted.
std::vector<std::string> DiskNames(const std::string& folder) {
    // Read straight from the disk, past the objects and their cache, so that a leftover partial or
    // set-aside file of a copy would show.
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE found = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (found == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(found, &entry));
    FindClose(found);
    std::sort(names.begin(), names.end());
    return names;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return WStrCompareNoCase(a.c_str(), b.c_str()) == 0;
}

// The folder object of a file-system path, found from the desktop down as the pane does:
// through the shell's virtual folders (the computer) and the folders whose paths lead there.
IDirectoryInfo* Descend(IDirectoryInfo* from, const std::wstring& path, int depth) {
    // The depth limit bounds the recursion. Each level has to be opened for enumeration, and one
    // that cannot be leads nowhere.
    if (depth > 12 || FAILED(from->BeginEnum())) return nullptr;
    IDirectoryInfo* found = nullptr;
    ISystemInfo* child = nullptr;
    while (!found && SUCCEEDED(from->Next(&child))) {
        IDirectoryInfo* folder = nullptr;
        // Files lack this interface and are passed over. A successful query adds a reference, to
        // be released or handed on below.
        if (SUCCEEDED(child->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(&folder)))) {
            std::wstring childPath = PathText(child);
            std::wstring prefix = childPath;
            // The closing backslash makes the comparison stop at whole names: "C:\ab" is then no
            // parent of "C:\abc\d". A drive's path has one already.
            if (!prefix.empty() && prefix.back() != L'\\') prefix += L'\\';
            if (SamePath(childPath, path)) {
                found = folder;
                // The reference passes to the caller through found; clearing folder keeps the
                // release below from taking it back.
                folder = nullptr;
            } else if ((depth == 0 && childPath.compare(0, 2, L"::") == 0) ||
                       (path.size() > prefix.size() && SamePath(path.substr(0, prefix.size()), prefix))) {
                // At the top level, paths that begin with "::" are entered too, since the drives
                // lie behind such a virtual folder; below that only true prefixes are followed.
                // For "C:\a\b" the way goes through the computer, "C:\" and "C:\a".
                found = Descend(folder, path, depth + 1);
            }
            if (folder) folder->Release();
        }
        child->Release();
    }
    from->EndEnum();
    return found;
}

// A device file whose CopyTo writes known bytes, or half of them and then fails.
class ScriptedDeviceFile : public FakeFile {
public:
    ScriptedDeviceFile(const std::wstring& name, const std::string& bytes, bool failHalfway)
        : FakeFile(name, nullptr), bytes_(bytes), failHalfway_(failHalfway) {
        AddRef(); // the test's own: it lives on the test's stack
    }
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override {
        // Recorded before anything is written, so an empty list proves that the copy never reached
        // the device.
        targets.push_back(pcPath);
        const std::string path = NarrowText(pcPath);
        if (!failHalfway_) return testkit::WriteFileBytes(path, bytes_) ? S_OK : E_FAIL;
        // Leaves a truncated file behind, as a broken transfer would: of 27 bytes, 13 are written
        // before the failure is reported.
        testkit::WriteFileBytes(path, bytes_.substr(0, bytes_.size() / 2));
        return E_FAIL;
    }
    std::vector<std::wstring> targets;

private:
    std::string bytes_;
    bool failHalfway_;
};

// Every test gets an empty temporary folder and the folder object for it, found by descending from
// a fresh desktop object. Tests change the disk directly and then use the object's methods, so
// they call Touch, or move the clock, when the object has to see the change. The desktop's owner
// window is the host window.
class PcObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Wine's recycle bin under the build tree: the shell finds it through XDG_DATA_HOME.
        std::string unix = std::string(TESSARUN_TEST_DIR) + "\\pc-trash";
        CreateDirectoryA(unix.c_str(), nullptr);
        // Turns the Windows path into a Unix one by dropping the drive and turning the
        // backslashes: "Z:\build\pc-trash" becomes "/build/pc-trash". That holds where the drive
        // stands for the Unix root, as Wine's Z: normally does.
        if (unix.size() > 2 && unix[1] == ':') unix = unix.substr(2);
        std::replace(unix.begin(), unix.end(), '\\', '/');
        SetEnvironmentVariableA("XDG_DATA_HOME", unix.c_str());
    }
    static void TearDownTestSuite() { testkit::RemoveTree(std::string(TESSARUN_TEST_DIR) + "\\pc-trash"); }
    void SetUp() override {
        // OLE must be running before the first shell object is made, and TearDown ends it only
        // after the last one is released.
        OleInitialize(nullptr);
        SetPcClock(TestClock);
        desktop = new DesktopDirectoryObject;
        // The test's own reference, given back by the Release in TearDown.
        desktop->AddRef();
        ASSERT_EQ(desktop->Init(host.Handle()), S_OK);
        folder = Descend(desktop, WideText(temp.Path()), 0);
        // When this fails the test body is skipped but TearDown still runs, which is why it checks
        // the folder for null.
        ASSERT_NE(folder, nullptr) << temp.Path();
    }
    void TearDown() override {
        if (folder) folder->Release();
        desktop->Release();
        SetPcClock(nullptr);
        // Undoes the replacement made by the type name test even if that test stops early, so that
        // later tests ask the shell again.
        SetPcShellTypeName(nullptr);
        OleUninitialize();
    }
    // Returns a reference that the caller must release, or null when the folder has no such child.
    ISystemInfo* Child(const std::wstring& name) {
        ISystemInfo* child = nullptr;
        folder->FindChild(name.c_str(), &child);
        return child;
    }
    template <class Interface>
    Interface* ChildAs(const std::wstring& name, REFIID iid) {
        // The child's first reference is released here whether or not it has the interface; the
        // caller owns only the returned one.
        ISystemInfo* child = Child(name);
        Interface* face = nullptr;
        if (child) child->QueryInterface(iid, reinterpret_cast<void**>(&face));
        if (child) child->Release();
        return face;
    }

    testkit::HostWindow host{"PC objects owner"};
    testkit::TempFolder temp{"pco"};
    DesktopDirectoryObject* desktop = nullptr;
    IDirectoryInfo* folder = nullptr;
};

TEST_F(PcObjects, ListsHiddenFilesAndKeepsTheListingForThirtySeconds) {
    const std::string hidden = temp.File("hidden.txt");
    ASSERT_TRUE(testkit::WriteFileBytes(hidden, "h"));
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    folder->Touch();
    EXPECT_EQ(Names(folder), std::vector<std::wstring>({L"hidden.txt"}));

    // Within 30 seconds the shell is not asked: a file made meanwhile is not listed yet.
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("later.txt"), "l"));
    // At 29 seconds the old listing still stands, and one second more makes it stale: an age of
    // exactly 30 is already too old.
    testNow += 29;
    EXPECT_EQ(Names(folder), std::vector<std::wstring>({L"hidden.txt"}));
    testNow += 1;
    EXPECT_EQ(Names(folder), std::vector<std::wstring>({L"hidden.txt", L"later.txt"}));

    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("touched.txt"), "t"));
    EXPECT_EQ(Names(folder).size(), 2u);
    folder->Touch();
    EXPECT_EQ(Names(folder).size(), 3u);

    IDirectoryInfo* made = nullptr;
    // The call returns a reference to the new folder, and the listing below shows it without a
    // Touch, so making a folder also renews the listing.
    ASSERT_EQ(folder->MakeDirectory(L"Survey", &made), S_OK);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(NameOf(made), L"Survey");
    EXPECT_TRUE(SamePath(PathText(made), WideText(temp.File("Survey"))));
    made->Release();
    EXPECT_EQ(Names(folder),
              std::vector<std::wstring>({L"Survey", L"hidden.txt", L"later.txt", L"touched.txt"}));
}

TEST_F(PcObjects, ReReadKeepsTheObjectsOfItemsStillPresent) {
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("kept.txt"), "k"));
    folder->Touch();
    ISystemInfo* first = Child(L"kept.txt");
    ASSERT_NE(first, nullptr);
    folder->Touch();
    ISystemInfo* second = Child(L"kept.txt");
    // The first reference is still held here, so a new object could not have got the same address;
    // equal identities mean the same object.
    EXPECT_EQ(IdentityOf(first), IdentityOf(second));
    first->Release();
    second->Release();
}

TEST_F(PcObjects, FacesAndCapabilities) {
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("a.txt"), "abc"));
    CreateDirectoryA(temp.File("sub").c_str(), nullptr);
    folder->Touch();
    ISystemInfo* file = Child(L"a.txt");
    ISystemInfo* sub = Child(L"sub");
    ASSERT_TRUE(file && sub);
    IFileInfo* fileFace = nullptr;
    IDirectoryInfo* subFace = nullptr;
    ASSERT_EQ(file->QueryInterface(IID_IFileInfo, reinterpret_cast<void**>(&fileFace)), S_OK);
    ASSERT_EQ(sub->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(&subFace)), S_OK);
    // ISystemInfo is the other face; IUnknown the object itself.
    EXPECT_NE(static_cast<void*>(file), static_cast<void*>(fileFace));
    EXPECT_EQ(IdentityOf(file), IdentityOf(fileFace));
    // Starts nonzero and is reused, so each call has to write its value; the desktop's 0 replaces
    // the 0x181e left by the folder.
    DWORD capabilities = 1;
    EXPECT_EQ(file->GetCapabilities(&capabilities), S_OK);
    EXPECT_EQ(capabilities, 0x0002u);
    EXPECT_EQ(sub->GetCapabilities(&capabilities), S_OK);
    EXPECT_EQ(capabilities, 0x181eu);
    EXPECT_EQ(desktop->GetCapabilities(&capabilities), S_OK);
    EXPECT_EQ(capabilities, 0u);
    EXPECT_EQ(file->GetCapabilities(nullptr), E_INVALIDARG);
    DWORD size = 0;
    EXPECT_EQ(fileFace->GetSize(&size), S_OK);
    EXPECT_EQ(size, 3u);
    HICON icon = nullptr;
    EXPECT_EQ(file->GetIcon(&icon), S_OK);
    EXPECT_NE(icon, nullptr);
    // A non-null start shows that the failed query really sets the pointer to null, as COM
    // requires.
    IDeviceInfo* device = reinterpret_cast<IDeviceInfo*>(1);
    EXPECT_EQ(sub->QueryInterface(IID_IDeviceInfo, reinterpret_cast<void**>(&device)), E_NOINTERFACE);
    EXPECT_EQ(device, nullptr);
    fileFace->Release();
    subFace->Release();
    file->Release();
    sub->Release();
}

TEST_F(PcObjects, AttributesSizeAndModified) {
    IDirectoryInfo* drive = Descend(desktop, L"C:\\", 0);
    ASSERT_NE(drive, nullptr);
    DWORD attributes = 0;
    // The root of a drive gives no attributes, unlike the ordinary folder checked next.
    EXPECT_EQ(drive->GetAttributes(&attributes), E_FAIL);
    drive->Release();
    EXPECT_EQ(folder->GetAttributes(&attributes), S_OK);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));

    // A sparse file of 5 GB.
    const std::string big = temp.File("big.bin");
    HANDLE file =
        CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at;
    // 5368709120 bytes do not fit in the DWORD that GetSize fills. The expected answer is the
    // largest DWORD; plain truncation would give 1073741824, a believable but false size.
    at.QuadPart = 5LL * 1024 * 1024 * 1024;
    ASSERT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    FILETIME written;
    // The third field is the day of the week, which the conversion ignores, so 10 is the day of
    // the month.
    SYSTEMTIME stamp = {2026, 3, 0, 10, 14, 30, 5, 0};
    SystemTimeToFileTime(&stamp, &written);
    SetFileTime(file, nullptr, nullptr, &written);
    // The file was opened without sharing, so it is closed before the folder is read again.
    CloseHandle(file);
    folder->Touch();
    IFileInfo* bigFile = ChildAs<IFileInfo>(L"big.bin", IID_IFileInfo);
    ASSERT_NE(bigFile, nullptr);
    DWORD size = 0;
    EXPECT_EQ(bigFile->GetSize(&size), S_OK);
    EXPECT_EQ(size, 0xFFFFFFFFu);
    SYSTEMTIME modified = {};
    EXPECT_EQ(bigFile->GetModified(&modified), S_OK);
    EXPECT_EQ(modified.wYear, 2026);
    EXPECT_EQ(modified.wMonth, 3);
    EXPECT_EQ(modified.wDay, 10);
    EXPECT_EQ(modified.wHour, 14); // as stored, not local time
    EXPECT_EQ(modified.wMinute, 30);
    EXPECT_EQ(bigFile->GetAttributes(&size), S_OK);
    // The entry gone: size and time fail.
    DeleteFileA(big.c_str());
    // The object outlives its file and the folder has not been touched, so these failures show
    // that the values are read from the disk at each call, not kept from the listing.
    EXPECT_EQ(bigFile->GetSize(&size), E_FAIL);
    EXPECT_EQ(bigFile->GetModified(&modified), E_FAIL);
    EXPECT_EQ(bigFile->GetAttributes(&size), E_FAIL);
    bigFile->Release();
}

// Stands in for a shell that knows no type name, so that the fallback is tested whatever types the
// system has registered.
std::wstring NoShellTypeName(const std::wstring&) {
    return std::wstring();
}

TEST_F(PcObjects, TypeNames) {
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("job.vqx"), "j"));
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("README"), "r"));
    folder->Touch();
    IFileInfo* job = ChildAs<IFileInfo>(L"job.vqx", IID_IFileInfo);
    IFileInfo* readme = ChildAs<IFileInfo>(L"README", IID_IFileInfo);
    ASSERT_TRUE(job && readme);
    // The shell's own name when it gives one.
    SHFILEINFOW info = {};
    SHGetFileInfoW(WideText(temp.File("job.vqx")).c_str(), 0, &info, sizeof info, SHGFI_TYPENAME);
    BSTR type = nullptr;
    EXPECT_EQ(job->GetTypeName(&type), S_OK);
    // The shell's answer depends on the system; when it has no name for the type there is nothing
    // to compare.
    if (info.szTypeName[0]) {
        EXPECT_EQ(std::wstring(type), std::wstring(info.szTypeName));
    }
    SysFreeString(type);

    // Without a name from the shell the type is the extension without its dot, "vqx". README has
    // none, so the call fails and leaves the string null.
    SetPcShellTypeName(NoShellTypeName);
    type = nullptr;
    EXPECT_EQ(job->GetTypeName(&type), S_OK);
    EXPECT_EQ(std::wstring(type), L"vqx");
    SysFreeString(type);
    type = nullptr;
    EXPECT_EQ(readme->GetTypeName(&type), E_FAIL);
    EXPECT_EQ(type, nullptr);
    EXPECT_EQ(readme->GetTypeName(nullptr), E_INVALIDARG);
    job->Release();
    readme->Release();
}

TEST_F(PcObjects, CopyOntoAnExistingFileCancelledWritesNothing) {
    const std::string existing = temp.File("JOB1.RAW");
    ASSERT_TRUE(testkit::WriteFileBytes(existing, "old bytes"));
    ScriptedDeviceFile device(L"JOB1.RAW", "new bytes", false);
    // The answerer must be waiting before the copy starts, because CopyHere does not return until
    // its question is answered.
    testkit::BoxAnswerer cancel(testkit::BoxQuery{"Overwrite File?", "JOB1.RAW", 0}, IDCANCEL);
    EXPECT_EQ(folder->CopyHere(device.Face()), E_FAIL);
    ASSERT_TRUE(cancel.Found());
    EXPECT_TRUE(device.targets.empty());
    EXPECT_EQ(testkit::ReadFileBytes(existing), "old bytes");
    // The question comes before anything in the folder is moved or written, so cancelling leaves
    // just the old file.
    EXPECT_EQ(DiskNames(temp.Path()), std::vector<std::string>({"JOB1.RAW"}));
}

TEST_F(PcObjects, CopyOverwriteThatFailsPutsTheOldFileBack) {
    const std::string existing = temp.File("JOB1.RAW");
    ASSERT_TRUE(testkit::WriteFileBytes(existing, "old bytes, all of them"));
    ScriptedDeviceFile device(L"JOB1.RAW", "new bytes that stop halfway", true);
    testkit::BoxAnswerer overwrite(testkit::BoxQuery{"Overwrite File?", "JOB1.RAW", 0}, IDOK);
    EXPECT_EQ(folder->CopyHere(device.Face()), E_FAIL);
    ASSERT_TRUE(overwrite.Found());
    ASSERT_EQ(device.targets.size(), 1u);
    // The device wrote 13 of its 27 bytes before failing; the old contents must come back whole,
    // with neither the partial file nor a second copy left beside them.
    EXPECT_EQ(testkit::ReadFileBytes(existing), "old bytes, all of them");
    EXPECT_EQ(DiskNames(temp.Path()), std::vector<std::string>({"JOB1.RAW"}));
}

TEST_F(PcObjects, CopyOverwriteThatSucceedsLeavesOnlyTheNewFile) {
    const std::string existing = temp.File("JOB1.RAW");
    ASSERT_TRUE(testkit::WriteFileBytes(existing, "old"));
    ScriptedDeviceFile device(L"JOB1.RAW", "new bytes", false);
    testkit::BoxAnswerer overwrite(testkit::BoxQuery{"Overwrite File?", "JOB1.RAW", 0}, IDOK);
    EXPECT_EQ(folder->CopyHere(device.Face()), S_OK);
    ASSERT_TRUE(overwrite.Found());
    EXPECT_EQ(testkit::ReadFileBytes(existing), "new bytes");
    // Nothing that was set aside for a failed copy may remain once the copy has succeeded.
    EXPECT_EQ(DiskNames(temp.Path()), std::vector<std::string>({"JOB1.RAW"}));
    EXPECT_EQ(Names(folder), std::vector<std::wstring>({L"JOB1.RAW"})); // CopyHere made it re-read
}

TEST_F(PcObjects, CopyRenameOffersTheSaveDialogInTheTargetsFolder) {
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("JOB1.RAW"), "old"));
    ScriptedDeviceFile device(L"JOB1.RAW", "new", false);
    // Answer 103 leads to the Save As dialog instead of overwriting or giving up.
    testkit::BoxAnswerer rename(testkit::BoxQuery{"Overwrite File?", "JOB1.RAW", 0}, 103);
    std::string seenFolder, seenName;
    // CopyHere keeps this thread inside the dialog, so another one has to find, read and close it.
    // If no dialog appears, the texts stay empty and the checks below fail.
    std::thread watcher([&] {
        HWND save = testkit::WaitForTopWindow("Save As", 20000);
        if (!save) return;
        char text[MAX_PATH] = "";
        // The dialog writes straight into this buffer, which works because the watcher runs in the
        // dialog's own process.
        SendMessageA(save, CDM_GETFOLDERPATH, sizeof text, LPARAM(text));
        seenFolder = text;
        // Cleared so that the folder's path cannot pass for the file's if the second message
        // writes nothing.
        text[0] = 0;
        SendMessageA(save, CDM_GETFILEPATH, sizeof text, LPARAM(text));
        seenName = text;
        testkit::SaveScreenshot(save, "instdrv_pc_copy_save_as");
        // Posted rather than sent, so the watcher does not wait while the dialog closes.
        PostMessageA(save, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(folder->CopyHere(device.Face()), E_FAIL);
    // The watcher writes both texts, so they may be read only after it has ended.
    watcher.join();
    EXPECT_TRUE(rename.Found());
    EXPECT_TRUE(SamePath(WideText(seenFolder), WideText(temp.Path()))) << seenFolder;
    EXPECT_NE(seenName.find("JOB1.RAW"), std::string::npos) << seenName;
    EXPECT_TRUE(device.targets.empty());
    EXPECT_EQ(testkit::ReadFileBytes(temp.File("JOB1.RAW")), "old");
}

// A name as the device reports it, and the file name it must get on the PC.
struct DeviceNameCase {
    const wchar_t* deviceName;
    const char* landsAs;
};

class PcDeviceNames : public PcObjects, public ::testing::WithParamInterface<DeviceNameCase> {};

TEST_P(PcDeviceNames, LandInsideTheFolder) {
    ScriptedDeviceFile device(GetParam().deviceName, "bytes", false);
    EXPECT_EQ(folder->CopyHere(device.Face()), S_OK);
    ASSERT_EQ(device.targets.size(), 1u);
    EXPECT_TRUE(SamePath(device.targets[0], WideText(temp.File(GetParam().landsAs))));
    EXPECT_EQ(DiskNames(temp.Path()), std::vector<std::string>({GetParam().landsAs}));
    EXPECT_EQ(testkit::ReadFileBytes(temp.File(GetParam().landsAs)), "bytes");
}

// Characters that would lead out of the folder become underscores one for one, so "C:\y.txt" gives
// "C__y.txt". CON is reserved by Windows and gets an underscore in front.
INSTANTIATE_TEST_SUITE_P(Unsafe, PcDeviceNames,
                         ::testing::Values(DeviceNameCase{L"..\\x.txt", ".._x.txt"},
                                           DeviceNameCase{L"C:\\y.txt", "C__y.txt"},
                                           DeviceNameCase{L"CON", "_CON"}));

TEST_F(PcObjects, FolderCopiedOntoAnExistingOneAsksOnceThenPerFile) {
    testkit::TempFolder source{"pcs"};
    const std::string from = source.File("Area");
    CreateDirectoryA(from.c_str(), nullptr);
    ASSERT_TRUE(testkit::WriteFileBytes(from + "\\one.raw", "one new"));
    ASSERT_TRUE(testkit::WriteFileBytes(from + "\\two.raw", "two new"));
    CreateDirectoryA(temp.File("Area").c_str(), nullptr);
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("Area\\one.raw"), "one old"));
    testNow += 60; // the folders above were listed before the source was made
    IDirectoryInfo* sourceArea = Descend(desktop, WideText(from), 0);
    ASSERT_NE(sourceArea, nullptr);
    folder->Touch();

    // Both answerers wait from the start and are told apart by title and text. The folder is asked
    // about once, then only "one.raw", because "two.raw" does not exist in the target yet.
    testkit::BoxAnswerer folderQuestion(testkit::BoxQuery{"Confirm File Replace", "Overwrite Area?", 0},
                                        IDOK);
    testkit::BoxAnswerer fileQuestion(testkit::BoxQuery{"Overwrite File?", "one.raw", 0}, IDOK);
    ISystemInfo* face = nullptr;
    sourceArea->QueryInterface(IID_ISystemInfo, reinterpret_cast<void**>(&face));
    EXPECT_EQ(folder->CopyHere(face), S_OK);
    EXPECT_TRUE(folderQuestion.Found());
    EXPECT_TRUE(fileQuestion.Found());
    EXPECT_EQ(testkit::ReadFileBytes(temp.File("Area\\one.raw")), "one new");
    EXPECT_EQ(testkit::ReadFileBytes(temp.File("Area\\two.raw")), "two new");

    // Cancelled, the folder copy fails and writes nothing.
    ASSERT_TRUE(testkit::WriteFileBytes(from + "\\three.raw", "three"));
    // Makes the new file part of the source's listing, so that its absence from the target below
    // is due to the cancel and not to an old listing.
    sourceArea->Touch();
    testkit::BoxAnswerer cancel(testkit::BoxQuery{"Confirm File Replace", "Overwrite Area?", 0}, IDCANCEL);
    EXPECT_EQ(folder->CopyHere(face), E_FAIL);
    EXPECT_TRUE(cancel.Found());
    EXPECT_EQ(DiskNames(temp.File("Area")), std::vector<std::string>({"one.raw", "two.raw"}));
    face->Release();
    sourceArea->Release();
}

TEST_F(PcObjects, DeleteThroughTheShellAndRename) {
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("gone1.txt"), "1"));
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("gone2.txt"), "2"));
    ASSERT_TRUE(testkit::WriteFileBytes(temp.File("stays.txt"), "3"));
    folder->Touch();
    ISystemInfo* doomed[2] = {Child(L"gone1.txt"), Child(L"gone2.txt")};
    ASSERT_TRUE(doomed[0] && doomed[1]);
    {
        // The shell's own confirmation, answered Yes.
        testkit::BoxAnswerer confirm(testkit::BoxQuery{}, IDYES);
        // The block ends the answerer as soon as the deletion is done, so it cannot answer a later
        // box. The caller keeps its references to the deleted children and releases them
        // afterwards.
        EXPECT_EQ(folder->DeleteChildren(doomed, 2), S_OK);
        EXPECT_TRUE(confirm.Found());
        EXPECT_FALSE(confirm.Seen().buttons.empty());
    }
    doomed[0]->Release();
    doomed[1]->Release();
    EXPECT_EQ(DiskNames(temp.Path()), std::vector<std::string>({"stays.txt"}));
    EXPECT_EQ(Names(folder), std::vector<std::wstring>({L"stays.txt"}));
    // An empty selection is refused as a bad argument rather than reported as a successful
    // deletion.
    EXPECT_EQ(folder->DeleteChildren(nullptr, 0), E_INVALIDARG);

    ISystemInfo* file = Child(L"stays.txt");
    ASSERT_NE(file, nullptr);
    // Only the last part of the new name counts, so the file stays in its folder. The same object
    // then answers with the new name and path.
    EXPECT_EQ(file->Rename(L"ignored\\renamed.txt"), S_OK);
    EXPECT_EQ(NameOf(file), L"renamed.txt");
    EXPECT_TRUE(SamePath(PathText(file), WideText(temp.File("renamed.txt"))));
    EXPECT_EQ(DiskNames(temp.Path()), std::vector<std::string>({"renamed.txt"}));
    file->Release();

    CreateDirectoryA(temp.File("old").c_str(), nullptr);
    folder->Touch();
    ISystemInfo* sub = Child(L"old");
    ASSERT_NE(sub, nullptr);
    // A folder is renamed the same way, and its object follows without a Touch.
    EXPECT_EQ(sub->Rename(L"new"), S_OK);
    EXPECT_EQ(NameOf(sub), L"new");
    EXPECT_TRUE(SamePath(PathText(sub), WideText(temp.File("new"))));
    sub->Release();
}

TEST_F(PcObjects, LongPathsAreRefused) {
    // 300 characters are more than the 260 of MAX_PATH before the folder's own path is added.
    const std::wstring tooLong(300, L'x');
    EXPECT_EQ(folder->MakeDirectory(tooLong.c_str(), nullptr), E_FAIL);
    ScriptedDeviceFile device(tooLong, "bytes", false);
    EXPECT_EQ(folder->CopyHere(device.Face()), E_FAIL);
    // The name is refused before the device is asked for any bytes, so no partial file can arise.
    EXPECT_TRUE(device.targets.empty());
    EXPECT_TRUE(DiskNames(temp.Path()).empty());
}

TEST_F(PcObjects, OwnerIsForgottenWithTheLastObject) {
    EXPECT_EQ(PcOwnerWindow(), host.Handle());
    EXPECT_GT(LivePcObjects(), 0);
    folder->Release();
    // Cleared so that TearDown does not release the folder a second time.
    folder = nullptr;
    desktop->Release();
    // Zero only if the cached listings gave up their objects too; a reference leaked by an object
    // still alive would keep the count up and the owner remembered.
    EXPECT_EQ(LivePcObjects(), 0);
    EXPECT_EQ(PcOwnerWindow(), nullptr);
    // TearDown releases the desktop without a null check, so it needs a new one to release.
    desktop = new DesktopDirectoryObject;
    desktop->AddRef();
}

} // namespace
} // namespace instdrv_test
