// The file types of the text-format converters.
#include "filechoice.h"

#include "filetypes.h"
#include "strings.h"
#include "texts.h"

#include "nestcfg/nestcfg.h"
#include "objserver/classids.h"

#include <string>

namespace xchange {

namespace {

// Builds a converter's file-type list by probing the definition files of one folder.
// ListDefinitionFiles makes that folder the current directory, hands each match of the search to
// DescribeDefinition and adds an entry for those it accepts. DescribeDefinition opens the
// definition, compares its head section with the class id and asks HasRecordInAPass whether the
// import or export section has content. The current directory is process-wide state, so it has to
// be put back once the search is over.
constexpr size_t kEntrySize = 2048;

std::string ReadText(HINISECTION section, const char* key) {
    HINIENTRY entry = section ? ini_FindEntry(section, key) : nullptr;
    if (!entry) return std::string();
    char buffer[kEntrySize] = "";
    ini_GetEntryString(entry, buffer, sizeof buffer);
    return buffer;
}

// Whether a pass of the section holds at least one record.
bool HasRecordInAPass(HINISECTION section) {
    // Passes are the subsections of the section and records the subsections of a pass, so an empty
    // pass does not count and the search goes on to the next one.
    for (HINISECTION pass = section ? ini_GetSubSection(section) : nullptr; pass;
         pass = ini_GetNextSection(pass))
        if (ini_GetSubSection(pass)) return true;
    return false;
}

// The entry of one definition, or false when it does not suit the converter.
bool DescribeDefinition(const std::string& path, const std::string& name, uint32_t kind, HWND owner,
                        std::string& description) {
    HINIFILE file = ini_OpenFile(path.c_str());
    // An unopened file leaves head null as well, so this warning is followed by the one below that
    // names the file.
    if (!file) Warn(owner, OwnText(DefinitionString::kNoTdfFile));
    HINISECTION head = file ? ini_FindSection(file, "TDF Description") : nullptr;
    if (!head) {
        Warn(owner, name + " " + OwnText(DefinitionString::kNotATdfFile));
        if (file) ini_Close(file, 0);
        return false;
    }
    bool coordinate = ReadText(head, "File Type") == "Coordinate";
    // The reduced-coordinate export takes only "Coordinate" definitions; the import and the
    // raw-data export take all the others.
    bool suits = kind == ClassId::VExpRedTDF ? coordinate : !coordinate;
    const char* section = kind == ClassId::VImpTDF ? "Import" : "Export";
    if (suits && HasRecordInAPass(ini_FindSection(file, section))) {
        std::string extension = ReadText(head, "Extension");
        description = ReadText(head, "Name") + " (*." + extension + ") |*." + extension + "|";
    } else {
        suits = false;
    }
    ini_Close(file, 0);
    return suits;
}

} // namespace

VLinkList* ListDefinitionFiles(void* arguments, uint32_t kind, HWND owner) {
    const char* folder = arguments ? *static_cast<const char* const*>(arguments) : nullptr;
    VLinkList* list = XebCreateLinkList(sizeof(FileTypeEntry), kFileTypeListGrowth);
    if (!list || !folder) return list;
    char previous[MAX_PATH] = "";
    DWORD kept = GetCurrentDirectoryA(sizeof previous, previous);
    if (!SetCurrentDirectoryA(folder)) return list;
    char current[MAX_PATH] = "";
    // Read back from the system, so that the paths built below are absolute even when folder is a
    // relative path.
    GetCurrentDirectoryA(sizeof current, current);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*.tdf", &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::string description;
        if (!DescribeDefinition(std::string(current) + "\\" + found.cFileName, found.cFileName, kind, owner,
                                description))
            continue;
        FileTypeEntry entry = {SharedCopy(folder), nullptr, SharedCopy(description.c_str()), kind};
        list->AddHead(&entry);
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    // A result of 0 means the call failed, and one of the buffer size or more that the path did
    // not fit; previous holds no usable path in either case.
    if (kept > 0 && kept < sizeof previous) SetCurrentDirectoryA(previous);
    return list;
}

} // namespace xchange
