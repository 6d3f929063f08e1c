// What the application takes from its surroundings at construction and start-up: the
// transformation folder in the registry, the NT flag, the class-server list, the program
// folders and the objects it made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbstore/dbstore.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "objtestkit.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace {

const char kKey[] = "Software\\Olvaris\\Tessarun";

// Sets (or, with no bytes, deletes) the value "XFMDir" and answers the folder a new
// application object reads.
std::string FolderReadFrom(DWORD type, const std::string* bytes) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (bytes)
        RegSetValueExA(key, "XFMDir", 0, type, reinterpret_cast<const BYTE*>(bytes->data()),
                       DWORD(bytes->size()));
    else
        RegDeleteValueA(key, "XFMDir");
    RegCloseKey(key);
    VantorApp application;
    return VantorApp::GetTransformationFolder();
}

TEST(TransformationFolder, IsReadWithItsSizeAndAlwaysTerminated) {
    std::string withTerminator("C:\\Survey\\Xfm", 14);
    EXPECT_EQ(FolderReadFrom(REG_SZ, &withTerminator), "C:\\Survey\\Xfm");
    // Stored without its terminator, the text ends where the value ends.
    std::string bare = "D:\\Grids";
    EXPECT_EQ(FolderReadFrom(REG_SZ, &bare), "D:\\Grids");
    std::string longest(511, 'x');
    EXPECT_EQ(FolderReadFrom(REG_SZ, &longest), longest);
    std::string longestTerminated = longest + '\0';
    EXPECT_EQ(FolderReadFrom(REG_SZ, &longestTerminated), longest);
    std::string full(512, 'z');
    EXPECT_EQ(FolderReadFrom(REG_SZ, &full), "");
    // A longer value would be cut to a folder that is not the one named: none is taken.
    std::string tooLong(600, 'y');
    EXPECT_EQ(FolderReadFrom(REG_SZ, &tooLong), "");
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
}

// The program's folder and its profile, as the application object derives them.
std::string ProgramPath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

TEST(TransformationFolder, WithoutTheValueIsTheCoordinateSystemManagersFolder) {
    const std::string program = ProgramPath();
    const std::string folder = program.substr(0, program.rfind('\\'));
    const std::string profile = program.substr(0, program.rfind('.')) + ".INI";
    char kept[MAX_PATH + 1] = "";
    const bool hadKey =
        GetPrivateProfileStringA("COORDSYS", "Directory", "", kept, sizeof kept, profile.c_str()) > 0;
    WritePrivateProfileStringA("COORDSYS", "Directory", nullptr, profile.c_str());
    EXPECT_EQ(FolderReadFrom(REG_SZ, nullptr), folder + "\\XFM") << "the manager's default folder";
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(FolderReadFrom(REG_SZ, nullptr), folder + "\\XFM") << "no key at all";
    WritePrivateProfileStringA("COORDSYS", "Directory", "E:\\Manager\\", profile.c_str());
    EXPECT_EQ(FolderReadFrom(REG_SZ, nullptr), "E:\\Manager") << "the folder the manager was given";
    // A value of the program's own still wins.
    std::string own = "D:\\Grids";
    EXPECT_EQ(FolderReadFrom(REG_SZ, &own), "D:\\Grids");
    WritePrivateProfileStringA("COORDSYS", "Directory", hadKey ? kept : nullptr, profile.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
}

struct SystemCase {
    const char* value; // null: no variable
    bool isNT;
};

TEST(NTFlag, OnlyTheExactWindowsNTValueSetsIt) {
    const SystemCase cases[] = {
        {"Windows_NT", true}, {"windows_nt", false}, {"Windows_NT ", false}, {"", false}, {nullptr, false},
    };
    char kept[64] = "";
    bool had = GetEnvironmentVariableA("OS", kept, sizeof kept) > 0;
    for (const SystemCase& entry : cases) {
        SCOPED_TRACE(entry.value ? entry.value : "(none)");
        SetEnvironmentVariableA("OS", entry.value);
        VantorApp application;
        EXPECT_EQ(application.IsNT(), entry.isNT);
    }
    SetEnvironmentVariableA("OS", had ? kept : nullptr);
}

TEST(StartUp, TheProgramFoldersAndFoldersOfTheDialogs) {
    std::string program = testkit::ThisProgram();
    std::string folder = program.substr(0, program.find_last_of('\\'));
    EXPECT_EQ(std::string(App().GetProgramFolder()), folder);
    EXPECT_EQ(App().GetDataFolder(), folder + "\\Data");
    EXPECT_EQ(App().GetTdfFolder(), folder + "\\Tdf");
    EXPECT_EQ(App().GetYdfFolder(), folder + "\\Ydf");
    for (const char* name : {"Data", "Tdf", "Ydf"})
        EXPECT_EQ(GetFileAttributesA((folder + "\\" + name).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
                  DWORD(FILE_ATTRIBUTE_DIRECTORY))
            << name;
    // No folder stored in a fresh profile: both dialogs start in the data folder.
    EXPECT_EQ(App().GetImportFolder(), folder + "\\Data");
    EXPECT_EQ(App().GetExportFolder(), folder + "\\Data");
    EXPECT_EQ(App().GetProjectExtension(), "TPQ");
    EXPECT_EQ(App().GetFileFilter(), "Tessarun Project(*.TPQ)|*.TPQ|");
    EXPECT_EQ(App().GetTitle(), "Tessarun");
    EXPECT_EQ(std::string(App().GetName()), "Tessarun");
    EXPECT_EQ(testkit::WindowText(MainFrame()), "Tessarun");
    EXPECT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(App().GetSplash(), nullptr);
}

// The file names of the registered class servers, without their folders, in chain order.
std::vector<std::string> RegisteredServers() {
    std::vector<std::string> names;
    for (VClassServer* server = SvrFirstClassServer(); server; server = server->GetNext()) {
        std::string path = server->GetFileName();
        names.push_back(path.substr(path.find_last_of("\\/") + 1));
    }
    return names;
}

std::vector<std::string> ListedServers();

TEST(StartUp, TheApplicationIsAClientOfTheObjectServer) {
    // The object server's own class server and every class server of the tests' list (the
    // program's list with the stand-ins), in list order.
    std::vector<std::string> expected{"objserver.dll"};
    for (const std::string& listed : TestServerList())
        expected.push_back(listed.substr(listed.find_last_of('\\') + 1));
    std::vector<std::string> registered = RegisteredServers();
    for (std::string& name : registered)
        for (char& c : name)
            c = char(tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(registered, expected);
}

TEST(StartUp, EveryObjectOfARegisteredClassIsMadeTheOthersAreNone) {
    struct Made {
        uint32_t classId;
        const void* object;
    };
    const Made made[] = {
        {ClassId::VDB, App().GetDatabase()},
        {ClassId::VVantorSchema, App().GetSchemaRoot()},
        {ClassId::VPrinter, App().GetPrinterObject()},
        {ClassId::VFmtParseAll, App().GetUnitSettings()},
    };
    for (const Made& entry : made)
        EXPECT_EQ(entry.object != nullptr, SvrGetMetaClass(entry.classId) != nullptr) << entry.classId;
    // The database store and the record schema are built: the database object is there for
    // the project commands, and the schema root keeps the schema's class server loaded.
    ASSERT_NE(App().GetDatabase(), nullptr);
    ASSERT_NE(App().GetSchemaRoot(), nullptr);
    EXPECT_EQ(App().GetDatabase()->GetMetaClass()->GetId(), ClassId::VDB);
    EXPECT_EQ(App().GetSchemaRoot()->GetMetaClass()->GetId(), ClassId::VVantorSchema);
    // No coordinate-system class yet: no current transformation.
    if (!SvrGetMetaClass(ClassId::VCoordSys)) {
        EXPECT_EQ(App().GetCurrentTransformation(), nullptr);
    }
}

// The names of the libraries in the program folder that are class servers: they export
// GetClassServerInfo (the object server itself too, but it is never listed).
std::vector<std::string> ClassServersInProgramFolder() {
    std::vector<std::string> servers;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(TESSARUN_BIN_DIR) + "\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return servers;
    do {
        std::string name = found.cFileName;
        if (_stricmp(name.c_str(), "objserver.dll") == 0) continue;
        HMODULE library = LoadLibraryExA((std::string(TESSARUN_BIN_DIR) + "\\" + name).c_str(), nullptr,
                                         DONT_RESOLVE_DLL_REFERENCES);
        if (!library) continue;
        if (GetProcAddress(library, "GetClassServerInfo")) servers.push_back(name);
        FreeLibrary(library);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return servers;
}

std::vector<std::string> ListedServers() {
    std::string text = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ClassServerList, NamesEveryBuiltClassServerInLoadingOrder) {
    // A library after every library whose public classes its classes derive from.
    const char* const order[] = {"geoxform.dll",   "dbstore.dll",   "recschema.dll",   "apptools.dll",
                                 "bookusage.dll",  "pointview.dll", "bookedit.dll",    "reducer.dll",
                                 "fmtdefs.dll",    "xchange.dll",   "coordsysmgr.dll", "booksettings.dll",
                                 "unitsdialog.dll"};
    std::vector<std::string> listed = ListedServers();
    std::vector<std::string> built = ClassServersInProgramFolder();
    std::vector<std::string> expected;
    for (const char* name : order)
        for (const std::string& server : built)
            if (_stricmp(server.c_str(), name) == 0) expected.push_back(name);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(built.size(), expected.size())
        << "a class server of the program folder is missing from the order";
}

} // namespace

namespace {

TEST(UnitSettings, TheApplicationStartsWithTheProgramsDefaultPrecisions) {
    VFmtParseAll* units = App().GetUnitSettings();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetPrecision(vtAzimuth), 4);
    EXPECT_EQ(units->GetPrecision(vtAngle), 6);
    EXPECT_EQ(units->GetPrecision(vtScaleF), 12);
    // Latitudes and longitudes ask for 11 digits, which the angle formatters refuse in their
    // default unit (seconds, at most 9): they keep their own precision.
    VFmtParseAll::Ctor record = {{0}, 1};
    auto* plain = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, &record));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(units->GetPrecision(vtLat), plain->GetPrecision(vtLat));
    EXPECT_EQ(units->GetPrecision(vtLon), plain->GetPrecision(vtLon));
    SvrDeleteObject(plain);
    EXPECT_EQ(units->GetFormatter(vtLLH), nullptr);
}

TEST(UnitSettings, StoredValuesOverrideTheDefaults) {
    std::string profile = apptest::OwnProfile();
    apptest::WriteValue(profile, "UnitSettings::Azimuth", "Precision", "2");
    apptest::WriteValue(profile, "UnitSettings::Angle", "Precision", "3");
    {
        VantorApp application;
        VFmtParseAll* units = application.GetUnitSettings();
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->GetPrecision(vtAzimuth), 2);
        EXPECT_EQ(units->GetPrecision(vtAngle), 3);
        EXPECT_EQ(units->GetPrecision(vtScaleF), 12);
    }
    WritePrivateProfileStringA("UnitSettings::Azimuth", nullptr, nullptr, profile.c_str());
    WritePrivateProfileStringA("UnitSettings::Angle", nullptr, nullptr, profile.c_str());
}

using Messages = std::vector<std::pair<uint32_t, void*>>;

// The regional and formatter changes among the hook's calls since the last take.
Messages TakeSettingMessages(objtest::RecordingHook& hook) {
    Messages taken;
    for (const objtest::RecordingHook::Call& call : hook.calls)
        if (call.message == hmIntlChanged || call.message == hmFmtParseChanged)
            taken.emplace_back(call.message, call.data);
    hook.Clear();
    return taken;
}

TEST(RegionalSettings, AChangeOfTheIntlSectionReachesTheUnitSettingsAndAnOpenProject) {
    objtest::RecordingHook hook;
    SvrAddHook(&hook, hmAll);
    static const char kIntl[] = "INTL";
    static const char kWindows[] = "windows";
    SendMessageA(MainFrame(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kIntl));
    Messages withoutProject = TakeSettingMessages(hook);
    int dummy = 0;
    App().SetProjectForTest(reinterpret_cast<VRtti*>(&dummy));
    SendMessageA(MainFrame(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kIntl));
    Messages withProject = TakeSettingMessages(hook);
    SendMessageA(MainFrame(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kWindows));
    SendMessageA(MainFrame(), WM_SETTINGCHANGE, 0, 0);
    App().SetProjectForTest(nullptr);
    SvrRemoveHook(&hook, hmAll);

    void* units = App().GetUnitSettings();
    EXPECT_EQ(withoutProject, (Messages{{hmFmtParseChanged, units}}));
    EXPECT_EQ(withProject, (Messages{{hmFmtParseChanged, units}, {hmIntlChanged, nullptr}}));
    EXPECT_TRUE(TakeSettingMessages(hook).empty());
}

} // namespace
