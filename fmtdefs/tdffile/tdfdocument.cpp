// The definition document and its helpers; see tdfdocument.h.
#include "fmtdefs/tdfdocument.h"

#include <windows.h>

#include "fmtdefs/tdfnames.h"

namespace tdf {

// Opens the file or, unless it must exist, creates it. The reason for a null result is taken from
// the thread's last error, and failure may be null when the caller does not need it. The caller
// owns the returned document and closes it.
HINIFILE OpenDefinition(const std::string& path, bool mustExist, OpenFailure* failure) {
    // Cleared first, so that an error left by an earlier call cannot be read below as the reason
    // for this one.
    SetLastError(ERROR_SUCCESS);
    HINIFILE document = mustExist ? ini_OpenFile(path.c_str()) : ini_OpenOrCreateFile(path.c_str());
    if (failure) {
        DWORD error = GetLastError();
        // The handle decides before the error code does, since a call that succeeds may still
        // leave a last error behind.
        if (document)
            *failure = OpenFailure::None;
        else if (error == ERROR_FILE_CORRUPT)
            *failure = OpenFailure::Damaged;
        else if (error == ERROR_NOT_SUPPORTED)
            *failure = OpenFailure::OtherVersion;
        else
            *failure = OpenFailure::Unreadable;
    }
    return document;
}

// Fills an empty document with the default sections, flags and terminators. A test compares the
// saved file byte for byte with a fixture, so a change to the values or their order here can show
// up there. False means that some part is missing, and what was written before stays in the
// document.
bool WriteNewDefinition(HINIFILE document, int fileType) {
    HINISECTION description = ini_CreateSection(document, kDescriptionSection);
    HINISECTION record = ini_CreateSection(document, kRecordSection);
    HINISECTION field = ini_CreateSection(document, kFieldSection);
    HINISECTION terminators = ini_CreateSection(document, kTerminatorSection);
    if (!description || !record || !field || !terminators) return false;
    // The chain stops at the first write that fails. The file type goes in as raw data here and is
    // replaced at the end by the kind asked for.
    bool written = WriteChoice(record, kRecordId, rfTerminated, kRecordIds) &&
                   IniCreateEntry(record, kTerminatedBy, kNewTerminatedBy) &&
                   WriteFlag(record, kMultiline, 0) && WriteFlag(field, kFieldsTagged, 0) &&
                   WriteFlag(field, kFieldsVariable, 0) && WriteFlag(field, kFieldsOptional, 0) &&
                   WriteChoice(description, kFileType, ftRawData, kFileTypes);
    for (const TerminatorEntry& terminator : kNewTerminators) {
        HINISECTION section = ini_CreateSubSection(terminators, terminator.name);
        // After a failure the remaining subsections are still created but get no value, and the
        // result stays false.
        written = written && section && IniCreateEntry(section, kValue, terminator.value);
    }
    return written && WriteChoice(description, kFileType, fileType, kFileTypes);
}

// Returned by reference so that callers set it by assignment. It does not own the document:
// whoever closes that must also reset this to null, or the helpers without a document parameter
// would use a dead handle.
HINIFILE& CurrentDefinition() {
    static HINIFILE current = nullptr;
    return current;
}

std::string FileName(HINIFILE document) {
    char path[MAX_PATH * 2] = {};
    if (!document || !ini_GetFileName(document, path, sizeof path)) return std::string();
    return path;
}

HINISECTION TdfFindSection(HINIFILE document, const char* name) {
    return document ? ini_FindSection(document, name) : nullptr;
}

HINISECTION TdfCreateSection(HINIFILE document, const char* name) {
    return document ? ini_CreateSection(document, name) : nullptr;
}

HINISECTION TdfFindSection(const char* name) {
    return TdfFindSection(CurrentDefinition(), name);
}

HINISECTION TdfCreateSection(const char* name) {
    return TdfCreateSection(CurrentDefinition(), name);
}

// A missing top section gives null, like a missing pass; looking up creates nothing. The creating
// twin below makes the top section as well.
HINISECTION TdfFindPass(const char* top, const std::string& name) {
    HINISECTION section = TdfFindSection(top);
    return section ? ini_FindSubSection(section, name.c_str()) : nullptr;
}

HINISECTION TdfCreatePass(const char* top, const std::string& name) {
    HINISECTION section = TdfCreateSection(top);
    return section ? ini_CreateSubSection(section, name.c_str()) : nullptr;
}

HINISECTION TdfFindPass(const char* top, int number) {
    // Passes are subsections named by their decimal number, so pass 2 of Import is the section
    // [Import::2].
    return TdfFindPass(top, std::to_string(number));
}

HINISECTION TdfCreatePass(const char* top, int number) {
    return TdfCreatePass(top, std::to_string(number));
}

HINISECTION TdfFindPassItem(const char* top, int number, const std::string& item) {
    HINISECTION pass = TdfFindPass(top, number);
    return pass ? ini_FindSubSection(pass, item.c_str()) : nullptr;
}

// Makes whatever is missing on the way down: the top section, the pass and then the item.
HINISECTION TdfCreatePassItem(const char* top, int number, const std::string& item) {
    HINISECTION pass = TdfCreatePass(top, number);
    return pass ? ini_CreateSubSection(pass, item.c_str()) : nullptr;
}

std::string SectionName(HINISECTION section) {
    char name[256] = {};
    if (!section || !ini_GetSectionName(section, name, sizeof name)) return std::string();
    return name;
}

// Collects the names of the direct children only, in the order the library walks them. They are
// copies, so the caller may rename or delete sections while going through the list.
std::vector<std::string> SubSectionNames(HINISECTION section) {
    std::vector<std::string> names;
    if (!section) return names;
    for (HINISECTION child = ini_GetSubSection(section); child; child = ini_GetNextSection(child))
        names.push_back(SectionName(child));
    return names;
}

void IniReadEntry(HINISECTION section, const char* name, std::string& value) {
    char buffer[kEntryBufferSize];
    IniReadEntryText(section, name, buffer);
    value = buffer;
}

std::string IniReadEntry(HINISECTION section, const char* name) {
    std::string value;
    IniReadEntry(section, name, value);
    return value;
}

// The buffer must hold kEntryBufferSize characters, as that size is passed on unchecked. It ends
// up as an empty string for a null section, a missing entry or a failed read, so callers cannot
// tell these from an empty value.
void IniReadEntryText(HINISECTION section, const char* name, char* buffer) {
    buffer[0] = '\0';
    HINIENTRY entry = section ? ini_FindEntry(section, name) : nullptr;
    if (entry && !ini_GetEntryString(entry, buffer, kEntryBufferSize)) buffer[0] = '\0';
}

bool IniWriteEntry(HINISECTION section, const char* name, const std::string& value) {
    return IniCreateEntry(section, name, value.c_str());
}

bool IniCreateEntry(HINISECTION section, const char* name, const char* text) {
    return section && ini_CreateEntryString(section, name, text) != nullptr;
}

// The value starts as the fallback and the call's result is not looked at, so a missing entry
// leaves the fallback standing. A fallback outside the stored range, such as -1, lets the caller
// notice that.
int ReadFlag(HINISECTION section, const char* name, int fallback) {
    int value = fallback;
    if (section) ini_RetEntryData(section, name, &value, 1);
    return value;
}

bool WriteFlag(HINISECTION section, const char* name, int value) {
    return section && ini_PutEntryData(section, name, &value, 1) != nullptr;
}

int ReadChoice(HINISECTION section, const char* name, const char* const* names, int fallback) {
    int index = fallback;
    if (section) ini_RetEntryDataEnum(section, name, &index, names);
    return index;
}

// The file holds the name at this index, not the number, so the index must lie within the table
// and reading needs the same table.
bool WriteChoice(HINISECTION section, const char* name, int index, const char* const* names) {
    return section && ini_PutEntryDataEnum(section, name, &index, names) != nullptr;
}

} // namespace tdf
