// CImportTdf: the text-format importer object.
#include "cimptdf.h"

#include "filechoice.h"
#include "strings.h"
#include "texts.h"

#include "baselib/asciicase.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"

#include <new>

// Imports data files through text-format definitions and supplies the definition lookup. Import
// checks its arguments, gets an open definition from FindEntryDefinition, lets a new engine load
// it, closes it and runs the engine. The station memory lives in the importer and is handed to
// each engine, so one object must serve all files that are to share it.
VMetaClass* gImportTdfMetaClass = nullptr;

namespace xchange {

namespace {

std::string ReadDescriptionText(HINISECTION section, const char* key) {
    HINIENTRY entry = ini_FindEntry(section, key);
    // A missing key reads as empty text, just like an empty value, so a definition without
    // "Extension" matches a data file that has none.
    if (!entry) return std::string();
    char buffer[2048] = "";
    ini_GetEntryString(entry, buffer, sizeof buffer);
    return buffer;
}

// The name shown in the entry: the description before " (*.".
std::string WantedName(const std::string& description) {
    // "Points (*.txt)" becomes "Points". Without "(*." the find gives npos and the whole
    // description is kept.
    std::string name = description.substr(0, description.find("(*."));
    if (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The extension of the data file's own name; empty when the name has none.
std::string WantedExtension(const std::string& path) {
    size_t name = path.find_last_of("\\/:");
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "C:\jobs.old\points" has no extension,
    // while "C:\jobs\a.b.txt" gives "txt".
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return std::string();
    return path.substr(dot + 1);
}

} // namespace

// The first match in the order of the directory search wins. It is returned open and the caller
// must close it; every other file opened on the way is closed before the next is tried.
HINIFILE FindDefinition(const char* folder, const char* description, const char* dataPath) {
    if (!folder || !description || !dataPath) return nullptr;
    std::string name = WantedName(description), extension = WantedExtension(dataPath);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\*.tdf").c_str(), &found);
    HINIFILE chosen = nullptr;
    for (bool more = search != INVALID_HANDLE_VALUE; more && !chosen; more = FindNextFileA(search, &found)) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        HINIFILE file = ini_OpenFile((std::string(folder) + "\\" + found.cFileName).c_str());
        HINISECTION head = file ? ini_FindSection(file, "TDF Description") : nullptr;
        if (head && baselib::AsciiEqualNoCase(ReadDescriptionText(head, "Name"), name) &&
            baselib::AsciiEqualNoCase(ReadDescriptionText(head, "Extension"), extension))
            chosen = file;
        else if (file)
            ini_Close(file, 0);
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return chosen;
}

HINIFILE FindEntryDefinition(const FileTypeEntry& entry, HWND owner) {
    HINIFILE definition = FindDefinition(entry.folder, entry.description, entry.extension);
    // The user is told here, so callers just return 0 when they get null. A null folder or
    // description ends in the same message.
    if (!definition) Warn(owner, OwnText(DefinitionString::kNoDescription));
    return definition;
}

} // namespace xchange

CImportTdf::CImportTdf(HWND owner) : Converter(&gImportTdfMetaClass, owner, false, 0, ClassId::VImpTDF) {}

bool CImportTdf::Copy(VObject* source) {
    CImportTdf* other = SameClass(source);
    if (!other) return false;
    SwapShared(*other);
    // The station memories are exchanged, not duplicated: the source is left with this object's.
    std::swap(stations_, other->stations_);
    return true;
}

VLinkList* CImportTdf::GetFileTypes(void* arguments) {
    xchange::FreeFileTypeList(fileTypes_);
    fileTypes_ = xchange::ListDefinitionFiles(arguments, ClassId::VImpTDF, owner_);
    return fileTypes_;
}

uint32_t CImportTdf::Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                            VFieldBook* fieldBook, VProgress* progress) {
    if (!entry || !entry->extension || !database || !rawData || !project || !fieldBook) return 0;
    xchange::ImportTarget target = {entry->extension, database, rawData, project,
                                    fieldBook,        progress, owner_};
    HINIFILE definition = xchange::FindEntryDefinition(*entry, owner_);
    if (!definition) return 0;
    xchange::import_data engine(target, stations_);
    engine.file = definition;
    engine.importing = true;
    bool loaded = engine.LoadDefinition();
    // The handle is closed whether or not loading succeeded, and before Run, which uses what the
    // engine has loaded.
    ini_Close(definition, 0);
    engine.file = nullptr;
    return loaded ? engine.Run() : 0;
}

void CImportTdf::SetOptionString(VString* text) {
    // The text is not used, but the reference handed in is still given up here, so the caller must
    // not release it again.
    if (text) text->Release();
}

VObject* CreateImportTdf(uint32_t, void* creationRecord) {
    CImportTdf* importer = new (std::nothrow) CImportTdf(OwnerOf(creationRecord));
    return importer ? importer->Impl() : nullptr;
}
