// The one lookup of transformation files: the folder from the registry value "XFMDir" or, without
// it, from the coordinate system manager's profile key or the program folder's "XFM"; and the
// file that a plain name or a full path stands for.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/transformfolder.h"
#include "transformfolders.h"

namespace {

// Checks how FindTransformationFolder chooses a folder and how LocateTransformationFile turns a
// name into a folder and a file name. Each test that depends on the registry value or the
// manager's folder first puts them into a known state through scoped objects, which have to stay
// alive during the lookups. WriteRawValue stores exact bytes of a chosen type, for values that a
// plain text setter could not express. The name rules are tested with the folder passed in, the
// combination with the stored settings through the one-argument form.
std::string ProgramPath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Writes the value as raw bytes of a type (none: deleted).
void WriteRawValue(DWORD type, const std::string* bytes) {
    HKEY key = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, kXFMDirKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    if (bytes)
        RegSetValueExA(key, kXFMDirValue, 0, type, reinterpret_cast<const BYTE*>(bytes->data()),
                       DWORD(bytes->size()));
    else
        RegDeleteValueA(key, kXFMDirValue);
    RegCloseKey(key);
}

TEST(TransformationFolder, TheRegistryValueWinsAndAnUnusableOneNamesNoFolderWithItsError) {
    testkit::ScopedTransformFolder restore(nullptr);
    // With a usable manager folder in place, an empty result proves that a bad registry value is
    // not silently replaced by the fallback.
    testkit::ScopedManagerFolder manager("E:\\Manager");
    // Needed by the expandable row; the variable belongs to the whole process, so it is removed
    // again at the end.
    SetEnvironmentVariableA("TESSARUN_GRIDS", "F:\\Grids");
    const std::string longest(511, 'x');
    // The limit is 512 bytes including a terminator: 511 characters fit with or without one, while
    // 512 without one leave no room to add it. Explicit lengths such as 14 for the 13 characters
    // of "C:\Survey\Xfm" make the terminator part of the stored bytes.
    const struct Case {
        const char* what;
        DWORD type;
        std::string bytes;
        std::string folder;
        long queryError;
    } cases[] = {
        {"a text with its terminator", REG_SZ, std::string("C:\\Survey\\Xfm", 14), "C:\\Survey\\Xfm", 0},
        {"a text without one", REG_SZ, "D:\\Grids", "D:\\Grids", 0},
        {"trailing backslashes", REG_SZ, "D:\\Grids\\\\", "D:\\Grids", 0},
        {"the longest that fits", REG_SZ, longest, longest, 0},
        {"the longest, terminated", REG_SZ, longest + '\0', longest, 0},
        {"a full buffer without a terminator", REG_SZ, std::string(512, 'z'), "", ERROR_MORE_DATA},
        {"longer than the buffer", REG_SZ, std::string(600, 'y'), "", ERROR_MORE_DATA},
        {"an expandable text", REG_EXPAND_SZ, std::string("%TESSARUN_GRIDS%\\XFM", 21), "F:\\Grids\\XFM", 0},
        {"a number", REG_DWORD, std::string(4, '\1'), "", ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        WriteRawValue(c.type, &c.bytes);
        const TransformationFolder found = FindTransformationFolder();
        EXPECT_EQ(found.path, c.folder) << c.what;
        EXPECT_EQ(found.queryError, c.queryError) << c.what;
        // The key exists in each case, so a failure may only appear in queryError.
        EXPECT_EQ(found.openError, 0) << c.what;
    }
    SetEnvironmentVariableA("TESSARUN_GRIDS", nullptr);
}

TEST(TransformationFolder, WithoutTheValueItIsTheCoordinateSystemManagersFolder) {
    testkit::ScopedTransformFolder restore(nullptr);
    const std::string program = ProgramPath();
    const std::string programFolder = program.substr(0, program.rfind('\\'));
    {
        testkit::ScopedManagerFolder manager(nullptr);
        EXPECT_EQ(FindTransformationFolder().path, programFolder + "\\XFM") << "the manager's default";
        // The first lookup had at most the value missing; now the key is gone too. Neither counts
        // as an error, so both codes stay 0.
        RegDeleteKeyA(HKEY_CURRENT_USER, kXFMDirKey);
        const TransformationFolder noKey = FindTransformationFolder();
        EXPECT_EQ(noKey.path, programFolder + "\\XFM") << "no key at all";
        EXPECT_EQ(noKey.openError, 0);
        EXPECT_EQ(noKey.queryError, 0);
    }
    // The trailing backslash is dropped here as well, as it is for a registry value.
    testkit::ScopedManagerFolder manager("E:\\Manager\\");
    EXPECT_EQ(FindTransformationFolder().path, "E:\\Manager") << "the folder the manager was given";
    // Asked afresh: a value set now holds at once.
    testkit::ScopedTransformFolder::Set("D:\\Own");
    EXPECT_EQ(FindTransformationFolder().path, "D:\\Own");
}

TEST(TransformationFile, APlainNameIsAFileOfTheFolderAndAFullPathStandsAsItIs) {
    // Plain names get ".xfm" unless they already end in it in either case, so "a.b" becomes
    // "a.b.xfm". Full paths get nothing added. Relative paths, a drive without a backslash, and
    // paths that end in a backslash or in ".." name no file.
    const struct Case {
        const char* name;
        const char* folder; // "" with the name: no file
        const char* file;
    } cases[] = {
        {"utm", "C:\\XFM", "utm.xfm"},
        {"utm.xfm", "C:\\XFM", "utm.xfm"},
        {"ZONE55.XFM", "C:\\XFM", "ZONE55.XFM"},
        {"a.b", "C:\\XFM", "a.b.xfm"},
        {"D:\\Survey\\site.xfm", "D:\\Survey", "site.xfm"},
        {"d:/Survey/site", "d:/Survey", "site"},
        {"\\\\server\\grids\\site.xfm", "\\\\server\\grids", "site.xfm"},
        {"E:\\site.xfm", "E:", "site.xfm"},
        {"", "", ""},
        {".", "", ""},
        {"..", "", ""},
        {"sub\\utm", "", ""},
        {"..\\utm", "", ""},
        {"/etc/passwd", "", ""},
        {"C:utm", "", ""},
        {"D:\\Survey\\", "", ""},
        {"D:\\Survey\\..", "", ""},
    };
    for (const Case& c : cases) {
        const TransformationFile file = LocateTransformationFile("C:\\XFM", c.name);
        EXPECT_EQ(file.folder, c.folder) << c.name;
        EXPECT_EQ(file.name, c.file) << c.name;
        EXPECT_EQ(file.Found(), c.file[0] != '\0') << c.name;
    }
    EXPECT_EQ(LocateTransformationFile("C:\\XFM", "utm").Path(), "C:\\XFM\\utm.xfm");
    // The folder is held as "E:" without its backslash, and Path() puts it back.
    EXPECT_EQ(LocateTransformationFile("E:\\site.xfm").Path(), "E:\\site.xfm");
    EXPECT_FALSE(LocateTransformationFile("", "utm").Found()) << "a plain name needs a folder";
    // 250 characters, a backslash and the 10 of "ZONE55.xfm" make 261, more than MAX_PATH.
    EXPECT_FALSE(LocateTransformationFile(std::string(250, 'F'), "ZONE55").Found()) << "too long a path";
    EXPECT_FALSE(LocateTransformationFile("", ("C:\\" + std::string(300, 'G') + "\\a.xfm").c_str()).Found());
}

TEST(TransformationFile, WithoutAFolderValueAPlainNameIsAFileOfTheManagersFolder) {
    testkit::ScopedTransformFolder restore(nullptr);
    testkit::ScopedManagerFolder manager("E:\\Manager");
    EXPECT_EQ(LocateTransformationFile("utm").Path(), "E:\\Manager\\utm.xfm");
    // The manager's folder is still set here, yet a plain name must not fall back to it.
    testkit::ScopedTransformFolder::Set(std::string(600, 'y').c_str());
    EXPECT_FALSE(LocateTransformationFile("utm").Found()) << "an unusable value names no folder";
    EXPECT_EQ(LocateTransformationFile("E:\\site.xfm").Path(), "E:\\site.xfm") << "a full path needs none";
}

} // namespace
