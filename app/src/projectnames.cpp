// The names of project files, companion folders, backups and snapshots.
#include <stdio.h>

#include "baselib/asciicase.h"
#include "baselib/file.h"
#include "projectapp.h"
#include "projectdialogs.h"

namespace {

const int kMostNumbers = 999; // suffixes of offered names run from 1 to 999

// Any answer but XEB_TYPE_NONE counts as taken, whatever kind of entry holds the name.
bool ExistsIn(const std::string& folder, const std::string& name) {
    return XebGetFileType(SProjectApplication::ProjectPath(folder, name).c_str()) != XEB_TYPE_NONE;
}

} // namespace

// Cuts at the last dot, so "a.b.prj" gives "a.b.dir"; a name without a dot simply gains ".dir".
std::string SProjectApplication::ProjectFolderName(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".dir";
}

// With the extension "prj", "Site.txt" gives "site_bak.prj": the name's own extension is dropped,
// and the dot added to a bare name gives the cut a place.
std::string SProjectApplication::BackupName(const std::string& name) const {
    std::string text = name;
    if (text.find('.') == std::string::npos) text += '.';
    size_t dot = text.find_last_of('.');
    // A stem already ending in "_bak" keeps it once; a one-letter stem is too short to have it.
    if (dot > 5 && baselib::AsciiLowered(text.substr(dot - 4, 4)) == "_bak") dot -= 4;
    return baselib::AsciiLowered(text.substr(0, dot) + "_bak." + projectExtension_);
}

// A backup name is one that BackupName leaves unchanged but for case, so the extension must match
// as well as "_bak".
bool SProjectApplication::IsBackupName(const std::string& name) const {
    return BackupName(name) == baselib::AsciiLowered(name);
}

std::string SProjectApplication::ProjectPath(const std::string& folder, const std::string& name) {
    std::string path = ResolveChosenPath(folder);
    if (path.empty() || path.back() != '\\') path += '\\';
    return baselib::AsciiLowered(path + name);
}

// Cuts the last suggestion after its last 't', so "project7.prj" gives the stem "project"; without
// a 't' the whole stem is kept and the number follows it.
std::string SProjectApplication::NewProjectName(const std::string& folder) {
    std::string name = lastSuggestedName_.empty() ? "project1." + projectExtension_ : lastSuggestedName_;
    if (name.find('.') == std::string::npos) name += '.';
    size_t dot = name.find_last_of('.');
    // Searching back from the dot keeps a 't' in the extension out of it.
    size_t t = name.find_last_of('t', dot);
    std::string cut = name.substr(0, t == std::string::npos ? dot : t + 1);
    std::string candidate;
    for (int i = 1;; ++i) {
        char number[16];
        snprintf(number, sizeof number, "%d", i);
        candidate = cut + number + "." + projectExtension_;
        if (!ExistsIn(folder, candidate) || i >= kMostNumbers) break;
    }
    // The next call reuses this stem but counts from 1 again, so a suggestion that no file has
    // taken is offered again.
    lastSuggestedName_ = baselib::AsciiLowered(candidate);
    return lastSuggestedName_;
}

std::string SProjectApplication::SnapshotName(const std::string& folder, const std::string& name) const {
    std::string text = name;
    if (text.find('.') == std::string::npos) text += '.';
    size_t cut = text.find_last_of('.');
    // Just the underscore is tested, so "site_004.prj" and "site_bak.prj" both continue as
    // "site_001.prj".
    if (cut >= 4 && text[cut - 4] == '_') cut -= 4;
    std::string candidate;
    for (int i = 1;; ++i) {
        char suffix[16];
        // Three digits keep the suffix at four characters up to 999, the length that the cut above
        // removes.
        snprintf(suffix, sizeof suffix, "_%03d", i);
        candidate = baselib::AsciiLowered(text.substr(0, cut) + suffix + "." + projectExtension_);
        if (!ExistsIn(folder, candidate) || i >= kMostNumbers) break;
    }
    return candidate;
}
