// Where every module of the program finds its transformation files ("*.xfm"): one rule for the
// folder and one for the file a name stands for, so that the program, the field book editor,
// the field books, the importers and the reducer all open the same file for the same name.
//
// The folder: the registry value "XFMDir" under HKEY_CURRENT_USER "Software\Olvaris\Tessarun"
// when it is there; otherwise the coordinate system manager's folder, the key "Directory" of
// the profile section "COORDSYS" of the program's profile (the program's path with ".INI"),
// else the program folder's "XFM". It is looked up afresh at every call, so a folder chosen in
// the manager holds at once for every module. Nothing here writes the registry or the profile.
//
// The file: a plain file name ("utm", "utm.xfm") is a file of the folder, with ".xfm" appended
// unless it ends with it in any letter case; a full path (a drive's or a network path, as the
// data-collector importer keeps it in the project) is the file as it stands. Any other name
// (a relative folder part, "..", a drive-relative name) names no file.
#pragma once

#include <string>

// The registry value that names the transformation folder.
constexpr const char kXFMDirKey[] = "Software\\Olvaris\\Tessarun";
constexpr const char kXFMDirValue[] = "XFMDir";
// The value is read into this many bytes, its terminator included.
constexpr unsigned kXFMDirBytes = 512;

struct TransformationFolder {
    std::string path; // without a trailing backslash; empty when no folder can be used
    // When "XFMDir" is there but cannot be used, the Windows error code of the failed step (the
    // key's opening, or the value's reading: ERROR_MORE_DATA for a value that does not fit,
    // ERROR_INVALID_DATA for a value that is not a text); 0 otherwise. A missing key or value
    // is no failure: the manager's folder is taken.
    long openError = 0;
    long queryError = 0;
};

TransformationFolder FindTransformationFolder();

// A transformation file: its folder (without a trailing backslash) and its name in it. Both
// are empty when the name given names no file.
struct TransformationFile {
    std::string folder;
    std::string name;

    bool Found() const { return !name.empty(); }
    std::string Path() const { return Found() ? folder + "\\" + name : std::string(); }
};

// The file a name stands for, in the given folder or, for a full path, where the path says.
// A plain name needs a folder; a path that would not fit MAX_PATH names no file.
TransformationFile LocateTransformationFile(const std::string& folder, const char* name);
// The same in the folder that FindTransformationFolder answers.
TransformationFile LocateTransformationFile(const char* name);
