// The driver registry over outside driver libraries made by the tests (drivers/testdriver.cpp
// in several forms, copied into a client folder as "*.CDV" files) and a VORIDIR.INI of a
// temporary folder.
#include "drivermanager.h"

#include "drivers/testdriver.h"
#include "instdrv/inientries.h"
#include "objserver/vstring.h"
#include "testkit.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

#include <string.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The folder of the running test program, without a trailing backslash, so callers add their own
// before a file name.
std::string TestFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = '\0';
    return path;
}

// The memset leaves deviceName empty and subDevice, deviceKind and the port settings zero, so
// whatever a test later finds in those fields was put there by the manager or by the test itself.
// A kindMask of -1 has its bits all set and so admits devices of every kind. The strings are
// copied without a length check and must fit their fields.
HlcPick Pick(const char* name, const char* driver, const char* owner, int32_t kindMask = -1) {
    HlcPick pick;
    memset(&pick, 0, sizeof pick);
    strcpy(pick.name, name);
    strcpy(pick.driverName, driver);
    strcpy(pick.ownerDevice, owner);
    pick.kindMask = kindMask;
    return pick;
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        LlcInitialize();
        // client ends in a backslash, so the tests append bare file names to it.
        client = folder.Path() + "\\";
    }
    void TearDown() override {
        // The manager goes first, so that its destructor still runs between LlcInitialize and
        // LlcDeinitialize.
        manager.reset();
        LlcDeinitialize();
    }
    // Copies a test library into the client folder under name.
    void Place(const char* built, const char* name) {
        // An ASSERT in a helper leaves the helper, not the test that called it: after a failed
        // copy the test is marked failed but runs on.
        ASSERT_TRUE(CopyFileA((TestFolder() + "\\" + built).c_str(), (client + name).c_str(), FALSE))
            << built;
    }
    void PlaceGoodPair() {
        Place("cdvtest_alpha.dll", "Alpha.CDV");
        Place("cdvtest_beta.dll", "Beta.CDV");
    }
    // The good pair's files in the order the file system lists them.
    std::vector<std::string> FindOrder() {
        // The order of a search depends on the file system, so the tests ask for it instead of
        // assuming that Alpha comes before Beta. The name check is needed because "*.CDV" can also
        // match longer extensions through their short 8.3 names.
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((client + "*.CDV").c_str(), &found);
        do {
            const std::string name = found.cFileName;
            if (name == "Alpha.CDV" || name == "Beta.CDV") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }
    // Starts a fresh manager in the order used throughout: settings opened, then the folder
    // scanned. The new manager is constructed before reset destroys the previous one, so a test
    // that must have the old one gone first calls manager.reset() itself. Library and device
    // pointers from an earlier manager are dead afterwards.
    DriverManager& Scan() {
        manager.reset(new DriverManager((client + "VORIDIR.INI").c_str()));
        manager->OpenSettings();
        manager->ScanDrivers(client.c_str());
        return *manager;
    }
    // Takes an index among the manager's libraries and follows the sibling chain of that library's
    // children, so the names come in tree order.
    std::vector<std::string> Devices(int library) {
        std::vector<std::string> names;
        for (NTree* at = manager->Library(library)->firstChild; at; at = at->next)
            names.push_back(static_cast<CDVDevice*>(at)->record.name);
        return names;
    }
    // Finds a library by its path, since both libraries of the good pair give the driver name
    // "Alpha". The comparison ignores case, and the result is null when no library has that path.
    CDV* LibraryOfFile(const std::string& file) {
        for (int i = 0; i < manager->ChildCount(); ++i)
            if (lstrcmpiA(manager->Library(i)->path(), (client + file).c_str()) == 0)
                return manager->Library(i);
        return nullptr;
    }

    testkit::TempFolder folder{"drv"};
    std::string client;
    std::unique_ptr<DriverManager> manager;
};

TEST_F(RegistryTest, OnlyGoodLibrariesNamedCdvBecomeNodesInFindOrder) {
    PlaceGoodPair();
    Place("cdvtest_nocaps.dll", "NoCaps.CDV");
    Place("cdvtest_null.dll", "NullCaps.CDV");
    // A search for "*.CDV" can return this file too, by its short name, so the scan has to look at
    // the real extension.
    Place("cdvtest_alpha.dll", "x.CDVold");
    Place("cdvtest_helper.dll", "Helper.CDV");
    // The helper library lies in the current folder (and on PATH, the test folder): neither
    // may serve a driver library's imports.
    testkit::TempFolder current("cur");
    ASSERT_TRUE(CopyFileA((TestFolder() + "\\cdvhelper.dll").c_str(),
                          (current.Path() + "\\cdvhelper.dll").c_str(), FALSE));
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    SetCurrentDirectoryA(current.Path().c_str());
    Scan();
    // Loaded the usual way, the helped library would have found its helper.
    HMODULE plain = LoadLibraryA((client + "Helper.CDV").c_str());
    EXPECT_TRUE(plain);
    if (plain) FreeLibrary(plain);
    // Put back before current goes out of scope: Windows does not remove a folder that is still a
    // process's current directory.
    SetCurrentDirectoryA(before);

    const std::vector<std::string> order = FindOrder();
    // Five files were placed and two may remain: those without usable capabilities, with the
    // longer extension or with an unresolved import leave no node behind.
    ASSERT_EQ(2, manager->ChildCount());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(client + order[i], manager->Library(i)->path());
        EXPECT_FALSE(manager->Library(i)->module()) << "unloaded after the scan";
    }
    // Alpha.CDV reports three record addresses with a null in the middle. The null is skipped and
    // does not end the list, so "Alpha Two" is still found.
    EXPECT_EQ((std::vector<std::string>{"Alpha One", "Alpha Two"}),
              Devices(LibraryOfFile("Alpha.CDV")->IndexOfChild(nullptr)));
    EXPECT_EQ((std::vector<std::string>{"Alpha One", std::string(39, 'B')}),
              Devices(LibraryOfFile("Beta.CDV")->IndexOfChild(nullptr)))
        << "a name filling its field is cut to 39 characters";
    // The library is already unloaded here, so the bitmap has to outlive the module it came from.
    CDVDevice* device = static_cast<CDVDevice*>(manager->Library(0)->firstChild);
    EXPECT_TRUE(device->bitmap) << "the device's bitmap from its library";
}

TEST_F(RegistryTest, AClientFolderThatIsNotAFullPathScansNothing) {
    PlaceGoodPair();
    // Made by hand because Scan would pass the full client path.
    manager.reset(new DriverManager("VORIDIR.INI"));
    EXPECT_FALSE(manager->ScanDrivers("drv\\"));
    EXPECT_EQ(0, manager->ChildCount());
}

TEST_F(RegistryTest, FindDeviceByDriverAndOwnerOrTheFirstInTheMaskForANewPick) {
    PlaceGoodPair();
    Scan();
    CDV* first = manager->Library(0);
    // Both libraries are "Alpha" and list "Alpha One": the first library's.
    HlcPick named = Pick("p", "Alpha", "Alpha One");
    CDVDevice* found = manager->FindDevice(&named);
    ASSERT_TRUE(found);
    EXPECT_EQ(first, found->library());
    // Pick left deviceKind at zero, so FindDevice itself must have filled it: 1 if Alpha.CDV came
    // first, 2 if Beta.CDV did.
    EXPECT_EQ(found->record.kind, named.deviceKind);

    // An empty OwnerDevice: the first library's first device inside the mask.
    HlcPick fresh = Pick("p", "", "", 4);
    found = manager->FindDevice(&fresh);
    // Kinds are tested as bits against the mask of 4. Alpha.CDV has kinds 1 and 4, so "Alpha One"
    // is passed over (1 & 4 is 0) and "Alpha Two" taken. Beta.CDV has 2 and 1, neither of which
    // matches, and the search does not go on to the second library. The expected answer therefore
    // depends on the find order.
    const bool alphaFirst = first == LibraryOfFile("Alpha.CDV");
    if (alphaFirst) {
        ASSERT_TRUE(found);
        EXPECT_STREQ("Alpha Two", found->record.name);
        EXPECT_EQ(4u, fresh.deviceKind);
    } else {
        EXPECT_FALSE(found) << "Beta lists no device of kind 4";
    }

    // A named device that no library lists: none, not another driver's device.
    HlcPick stranger = Pick("p", "Alpha", "Gamma", -1);
    // A marker value that is no device's kind: finding it unchanged below shows that a failed
    // search leaves the pick's kind alone.
    stranger.deviceKind = 77;
    EXPECT_FALSE(manager->FindDevice(&stranger));
    EXPECT_EQ(77u, stranger.deviceKind);

    // No scan follows, so this manager has no children. The pointers in first and found die with
    // the old manager.
    manager.reset(new DriverManager((client + "VORIDIR.INI").c_str()));
    HlcPick nothing = Pick("p", "", "", -1);
    EXPECT_FALSE(manager->FindDevice(&nothing)) << "no libraries";
}

TEST_F(RegistryTest, DefaultsOfAnEmptyDeviceSectionAreReadNotWritten) {
    Place("cdvtest_alpha.dll", "Alpha.CDV");
    Scan();
    HlcPick pick = Pick("p", "Alpha", "Alpha One");
    manager->ReadPortSettings(&pick);
    // These values lie within the capabilities that Alpha One reports: 19200 is the highest of its
    // three rates, and it allows no parity, eight data bits and one stop bit. Parity 3 is shown as
    // N.
    EXPECT_STREQ("COM1, 19200, N, 8, 1", pick.portText);
    EXPECT_EQ(1, pick.portSettings.comNumber);
    EXPECT_EQ(19200u, pick.portSettings.baud);
    EXPECT_EQ(3, pick.portSettings.parity);
    EXPECT_EQ(8, pick.portSettings.dataBits);
    EXPECT_EQ(1, pick.portSettings.stopBits);
    // Closed before the bytes are read, so the checks see the file as the manager leaves it.
    manager->CloseSettings();
    const std::string written = testkit::ReadFileBytes(client + "VORIDIR.INI");
    EXPECT_NE(std::string::npos, written.find("[Alpha::Alpha One]")) << "the section is made";
    EXPECT_EQ(std::string::npos, written.find("Baud")) << "defaults are not written";
}

TEST_F(RegistryTest, ANamedConfigurationReadsAndWritesItsSubSection) {
    Place("cdvtest_alpha.dll", "Alpha.CDV");
    Scan();
    HlcPick pick = Pick("p", "Alpha", "Alpha One");
    strcpy(pick.deviceName, "Site 4");
    pick.subDevice = 1;
    // The order is COM number, baud, data bits, parity, stop bits, while the text puts parity
    // before data bits. So 3, 9600, 7, 1, 1 reads back as "COM3, 9600, E, 7, 1", with parity 1
    // shown as E.
    pick.portSettings = {3, 9600, 7, 1, 1};
    manager->WritePortSettings(&pick);
    // With deviceName empty and subDevice zero this pick addresses the device's own section, which
    // the write to "Site 4" must not have touched.
    HlcPick device = Pick("p", "Alpha", "Alpha One");
    manager->ReadPortSettings(&device);
    EXPECT_STREQ("COM1, 19200, N, 8, 1", device.portText) << "the device section keeps its defaults";
    // A new pick with zeroed settings, so the values checked below can only come from the settings
    // file.
    HlcPick again = Pick("p", "Alpha", "Alpha One");
    strcpy(again.deviceName, "Site 4");
    again.subDevice = 1;
    manager->ReadPortSettings(&again);
    EXPECT_STREQ("COM3, 9600, E, 7, 1", again.portText);
    EXPECT_TRUE(manager->DeleteConfiguration(&again));
    manager->ReadPortSettings(&again);
    EXPECT_STREQ("COM1, 19200, N, 8, 1", again.portText) << "deleted, then made again empty";
}

TEST_F(RegistryTest, AnIncompletePortSettingGivesTheFixedText) {
    Place("cdvtest_alpha.dll", "Alpha.CDV");
    Scan();
    HlcPick pick = Pick("p", "Alpha", "Alpha One");
    // Just the baud is zero. Reading must not patch the gap with the default of 19200: the
    // settings keep baud 0 and the text becomes the fixed one.
    pick.portSettings = {2, 0, 8, 3, 1};
    manager->WritePortSettings(&pick);
    HlcPick read = Pick("p", "Alpha", "Alpha One");
    manager->ReadPortSettings(&read);
    EXPECT_STREQ(DriverManager::kNoPortSettings, read.portText);
    EXPECT_EQ(0u, read.portSettings.baud);
}

TEST_F(RegistryTest, CreateArchiveAndArchivePath) {
    // No library is placed: the archive settings need the open settings file but no driver.
    Scan();
    EXPECT_TRUE(manager->GetCreateArchive("Archive")) << "missing";
    manager->SetCreateArchive(1, "Archive");
    EXPECT_TRUE(manager->GetCreateArchive("Archive"));
    manager->SetCreateArchive(0, "Archive");
    EXPECT_FALSE(manager->GetCreateArchive("Archive"));
    manager->SetArchivePath("C:\\Survey\\Archive", "Archive");
    char path[64];
    manager->GetArchivePath(path, sizeof path, "Archive");
    EXPECT_STREQ("C:\\Survey\\Archive", path);
    // The path has 17 characters and needs 18 bytes with its terminator, so it cannot fit in 8.
    // The "x" shows that the buffer is really emptied and not just left alone.
    char small[8] = "x";
    manager->GetArchivePath(small, sizeof small, "Archive");
    EXPECT_STREQ("", small) << "never a shortened path";
}

TEST_F(RegistryTest, SettingsWrittenInOneRunReadBackInTheNext) {
    Place("cdvtest_alpha.dll", "Alpha.CDV");
    {
        DriverManager& first = Scan();
        HlcPick pick = Pick("Job pick", "Alpha", "Alpha Two");
        strcpy(pick.deviceName, "North site");
        pick.subDevice = 1;
        pick.portSettings = {2, 38400, 7, 1, 2};
        first.WritePortSettings(&pick);
        first.WritePick(&pick);
        first.SetCreateArchive(0, "Client");
        first.SetArchivePath("D:\\Jobs", "Client");
        // Closing the settings and destroying the manager leaves the file as the sole carrier
        // between the two runs. The reference first is dead after the reset.
        first.CloseSettings();
        manager.reset();
    }
    DriverManager& second = Scan();
    // Only the pick's name is given. ReadPick must run before ReadPortSettings, because it
    // supplies the driver, owner and configuration names by which the port section is found.
    HlcPick pick = Pick("Job pick", "", "");
    second.ReadPick(&pick);
    second.ReadPortSettings(&pick);
    EXPECT_STREQ("North site", pick.deviceName);
    EXPECT_STREQ("Alpha Two", pick.ownerDevice);
    EXPECT_STREQ("Alpha", pick.driverName);
    EXPECT_EQ(1, pick.subDevice);
    // The test never set a kind on the pick it wrote; 4 is the kind in Alpha Two's record.
    EXPECT_EQ(4u, pick.deviceKind);
    EXPECT_STREQ("COM2, 38400, E, 7, 2", pick.portText);
    EXPECT_FALSE(second.GetCreateArchive("Client"));
    char path[32];
    second.GetArchivePath(path, sizeof path, "Client");
    EXPECT_STREQ("D:\\Jobs", path);
}

TEST_F(RegistryTest, AnEntryPointGetsTheOwnerAndSettingsWithTheLibraryLoadedForTheCall) {
    Place("cdvtest_alpha.dll", "Alpha.CDV");
    Scan();
    // Windows counts loads of the same file, so while this handle is held the manager's own unload
    // does not discard the library's static data. The calls pointer below points into that data
    // and is valid until FreeLibrary.
    HMODULE held = LoadLibraryA((client + "Alpha.CDV").c_str()); // keeps the recorded calls
    ASSERT_TRUE(held);
    TestDriverCalls* calls = reinterpret_cast<TestDriverRecordedProc>(
        reinterpret_cast<void*>(GetProcAddress(held, "TestDriverRecorded")))();
    HlcPick pick = Pick("p", "Alpha", "Alpha Two");
    pick.portSettings = {4, 4800, 8, 2, 1};
    CDVDevice* device = manager->FindDevice(&pick);
    ASSERT_TRUE(device);
    const HWND owner = GetDesktopWindow();
    EXPECT_EQ(1, device->SendFile(owner, &pick.portSettings));
    EXPECT_EQ(1, calls->count);
    EXPECT_EQ(1, calls->lastEntry);
    EXPECT_EQ(owner, calls->owner);
    EXPECT_EQ(4800u, calls->settings.baud);
    // Alpha Two's receive address is null, so the answer is 0 without a call. Utilities also
    // answers 0, but from an entry that ran; the count, 1 after this line and 2 after that one,
    // tells the two apart.
    EXPECT_EQ(0, device->ReceiveFile(owner, &pick.portSettings)) << "no receive entry";
    EXPECT_EQ(1, calls->count);
    EXPECT_EQ(0, device->Utilities(owner, &pick.portSettings)) << "the entry's own answer";
    EXPECT_EQ(2, calls->count);
    // This is the manager's own handle; the library itself stays mapped through held.
    EXPECT_FALSE(device->library()->module()) << "unloaded after the call";
    FreeLibrary(held);
}

TEST_F(RegistryTest, TheDeviceTreeHoldsLibrariesDevicesAndConfigurations) {
    // The window class must exist before CreateWindowA and is removed after the window is
    // destroyed.
    ASSERT_TRUE(SftTree_RegisterApp2(GetModuleHandleA(nullptr)));
    Place("cdvtest_alpha.dll", "Alpha.CDV");
    Scan();
    HlcPick pick = Pick("p", "Alpha", "Alpha One");
    pick.subDevice = 1;
    pick.portSettings = {1, 9600, 8, 3, 1};
    for (const char* configuration : {"East", "West"}) {
        strcpy(pick.deviceName, configuration);
        manager->WritePortSettings(&pick);
    }
    HWND tree = CreateWindowA("SoftelTreeControl32", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(tree);
    // The mask 1 admits Alpha One, whose kind is 1, and drops Alpha Two, since 4 & 1 is 0.
    EXPECT_TRUE(manager->FillDeviceTree(tree, 1));
    std::vector<std::string> rows;
    for (LRESULT row = 0; row < SendMessageA(tree, TKM_ROWCOUNT, 0, 0); ++row) {
        char text[TREEKIT_TEXT_MAX + 1] = "";
        SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
        // Level and text are joined, so "2 East" checks the nesting and the name of a row at once.
        rows.push_back(std::to_string(SendMessageA(tree, TKM_GETLEVEL, WPARAM(row), 0)) + " " + text);
    }
    EXPECT_EQ((std::vector<std::string>{"0 Alpha", "1 Alpha One", "2 East", "2 West"}), rows)
        << "Alpha Two is kind 4";
    // What a row's data means depends on its level: the library node at 0, the device node at 1
    // and the settings section handle at 2.
    EXPECT_EQ(LRESULT(manager->Library(0)), SendMessageA(tree, TKM_GETROWDATA, 0, 0));
    EXPECT_EQ(LRESULT(manager->Library(0)->firstChild), SendMessageA(tree, TKM_GETROWDATA, 1, 0));
    EXPECT_TRUE(SendMessageA(tree, TKM_GETROWBITMAP, 1, 0));
    char name[32];
    ini_GetSectionName(HINISECTION(SendMessageA(tree, TKM_GETROWDATA, 2, 0)), name, sizeof name);
    EXPECT_STREQ("East", name);
    DestroyWindow(tree);
    SftTree_UnregisterApp2(GetModuleHandleA(nullptr));
}

} // namespace

namespace {

TEST(IniEntries, AStringIsWrittenAndReleasedAndAnEntryOverwritten) {
    testkit::TempFolder folder("ini");
    HINIFILE file = ini_OpenOrCreateFile(folder.File("t.ini").c_str());
    ASSERT_TRUE(file);
    HINISECTION section = ini_CreateSection(file, "Device");
    VString* text = SvrCreateStringA("COM4", 0, -1);
    ASSERT_TRUE(text);
    // The count goes from 1 to 2 here and back to 1 when IniWriteEntry drops the reference it was
    // handed. Without this extra reference the string would be gone before its count could be
    // checked.
    text->AddRef(); // ours, to look at it afterwards
    IniWriteEntry(section, "Port", text);
    EXPECT_EQ(1, text->GetRefCount()) << "the call's reference is released";
    text->Release();
    char read[256];
    IniReadString(section, "Port", read);
    EXPECT_STREQ("COM4", read);
    IniCreateEntry(section, "Port", "COM5");
    IniReadString(section, "Port", read);
    EXPECT_STREQ("COM5", read);
    // The buffer still holds "COM5", so the empty result shows that a missing entry clears it.
    IniReadString(section, "Missing", read);
    EXPECT_STREQ("", read);
    ini_Close(file, 0);
}

} // namespace
