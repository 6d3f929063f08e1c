// The ini_* functions: handle checks, name rules and buffer copies around the document
// model. No exception leaves the library: a failure of any kind answers 0.
#include "nestcfg/nestcfg.h"

#include "baselib/boundary.h"

#include "docfile.h"
#include "document.h"
#include "names.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

using namespace nestcfg;

namespace {

// Every ini_* function: whatever is thrown, out of memory above all, answers its failure.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
    return xeb::Guarded(body, failure);
}

Document* DocumentOf(HINIFILE file) {
    return FromHandle<Document>(file);
}

// The nameless root holds the top-level sections and is never a caller's section.
Section* SectionOf(HINISECTION section) {
    Section* found = FromHandle<Section>(section);
    return found && !found->IsRoot() ? found : nullptr;
}

Entry* EntryOf(HINIENTRY entry) {
    return FromHandle<Entry>(entry);
}

// The flag is only raised here, never lowered; a successful write clears it. FlushDocument skips
// writing an existing file while it is false, so every edit made through a handle has to pass
// here.
void MarkChanged(Section* section, bool changed) {
    if (changed) section->OwningDocument()->changed = true;
}

int CopyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the terminator and longer text is cut without an error: with size 4,
    // "abc" is copied whole and "abcd" becomes "abc", both answering 1.
    size_t length = text.size() < size_t(size) ? text.size() : size_t(size) - 1;
    memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return 1;
}

// A failed getter still leaves a terminated, empty buffer behind.
int FailEmpty(char* buffer, int size) {
    // With a null buffer or a size of 0 or less, CopyOut writes nothing.
    CopyOut(std::string(), buffer, size);
    return 0;
}

// Callers may pass null for a text, which then counts as the empty string; null names and paths
// are refused instead.
std::string TextOrEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

bool PathNames(const char* path, std::vector<std::string>* names) {
    return path && SplitSectionPath(path, names);
}

// Trimming comes first because IsValidEntryName refuses a name with blanks at its ends; lookups
// and stored names then use the same trimmed form.
bool EntryName(const char* name, std::string* trimmed) {
    if (!name) return false;
    *trimmed = TrimBlanks(name);
    return IsValidEntryName(*trimmed);
}

// A null base is accepted and finds nothing, so callers can hand over the result of SectionOf
// unchecked.
HINISECTION FindBelow(Section* base, const char* path) {
    std::vector<std::string> names;
    if (!base || !PathNames(path, &names)) return nullptr;
    return ToHandle<HINISECTION>(base->FindPath(names));
}

HINISECTION MakeBelow(Section* base, const char* path) {
    std::vector<std::string> names;
    // The whole path is checked before any level is made: "A::" fails on its empty second part,
    // and no section "A" is left behind.
    if (!base || !PathNames(path, &names)) return nullptr;
    bool created = false;
    Section* section = base->MakePath(names, &created);
    // Marking through base is enough, since base and the new section belong to the same document.
    MarkChanged(base, created);
    return ToHandle<HINISECTION>(section);
}

Entry* FindNamedEntry(HINISECTION handle, const char* name) {
    Section* section = SectionOf(handle);
    std::string trimmed;
    if (!section || !EntryName(name, &trimmed)) return nullptr;
    return section->FindEntry(trimmed);
}

// Both the text and the number functions store through here, so an existing entry of that name is
// overwritten in place, and storing the value it already has does not mark the document as
// changed.
HINIENTRY PutText(HINISECTION handle, const char* name, const std::string& text) {
    Section* section = SectionOf(handle);
    std::string trimmed;
    if (!section || !EntryName(name, &trimmed)) return nullptr;
    bool changed = false;
    Entry* entry = section->SetEntry(trimmed, text, &changed);
    MarkChanged(section, changed);
    return ToHandle<HINIENTRY>(entry);
}

// The values 1, -2 and 3 become "1,-2,3", the form that SplitNumbers reads back.
std::string JoinNumbers(const int* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

// Exactly count decimal numbers of 32 bits, separated by commas, blanks allowed around them.
bool SplitNumbers(const std::string& text, int count, std::vector<int>* numbers) {
    numbers->clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string item =
            TrimBlanks(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // An empty item has to be caught here, because strtoll would turn it into 0 without an
        // error; "1,,2", "1," and an empty value all fail.
        if (item.empty()) return false;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old error would
        // otherwise be taken for a new one.
        errno = 0;
        // The 64-bit parse lets 2147483648 be seen and refused as out of range, where a long, 32
        // bits wide on Windows, could not hold it. Text left after the digits, as in "12x", stops
        // end short of the terminator and is refused too.
        long long value = strtoll(item.c_str(), &end, 10);
        if (errno || *end || value < INT32_MIN || value > INT32_MAX) return false;
        numbers->push_back(int(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Too few numbers fail as well as too many, so "1,2" answers neither a count of 1 nor one of
    // 3.
    return int(numbers->size()) == count;
}

// The array must end with a null pointer, which is what stops the count.
int CountNames(const char* const* names) {
    int count = 0;
    while (names[count])
        ++count;
    return count;
}

} // namespace

// ---- files ----

HINIFILE ini_OpenOrCreateFile(const char* path) {
    // release() gives up the unique_ptr's ownership: from here on the document lives until
    // ini_Close deletes it, and the caller holds only its number. A failed open releases null and
    // so answers a null handle.
    return Guarded<HINIFILE>(nullptr, [&] { return ToHandle<HINIFILE>(OpenDocument(path, true).release()); });
}

HINIFILE ini_OpenFile(const char* path) {
    return Guarded<HINIFILE>(nullptr,
                             [&] { return ToHandle<HINIFILE>(OpenDocument(path, false).release()); });
}

int ini_Flush(HINIFILE file) {
    return Guarded(0, [&] {
        Document* document = DocumentOf(file);
        return document && FlushDocument(*document) ? 1 : 0;
    });
}

int ini_Close(HINIFILE file, int save) {
    return Guarded(0, [&] {
        Document* document = DocumentOf(file);
        if (!document) return 0;
        // The flush has to come before the delete. If it answers false the document is deleted all
        // the same, so a 0 may mean that the handle is gone and the changes were not written.
        bool ok = !save || FlushDocument(*document);
        delete document;
        return ok ? 1 : 0;
    });
}

int ini_SetFileName(HINIFILE file, const char* path) {
    return Guarded(0, [&] {
        Document* document = DocumentOf(file);
        return document && RenameDocument(*document, path) ? 1 : 0;
    });
}

int ini_GetFileName(HINIFILE file, char* buffer, int size) {
    return Guarded(0, [&] {
        Document* document = DocumentOf(file);
        // A path is not cut to fit as names and values are, since a shortened path would name
        // another file. The comparison leaves room for the terminator: a path of 10 characters
        // needs a size of at least 11.
        if (!document || size <= 0 || document->path.size() >= size_t(size)) return FailEmpty(buffer, size);
        return CopyOut(document->path, buffer, size);
    });
}

// ---- sections ----

HINISECTION ini_FindSection(HINIFILE file, const char* name) {
    return Guarded<HINISECTION>(nullptr, [&] {
        Document* document = DocumentOf(file);
        // The search starts at the root, so the name may be a path such as "A::B".
        return document ? FindBelow(&document->Root(), name) : nullptr;
    });
}

HINISECTION ini_CreateSection(HINIFILE file, const char* name) {
    return Guarded<HINISECTION>(nullptr, [&] {
        Document* document = DocumentOf(file);
        return document ? MakeBelow(&document->Root(), name) : nullptr;
    });
}

HINISECTION ini_FindSubSection(HINISECTION section, const char* name) {
    return Guarded<HINISECTION>(nullptr, [&] { return FindBelow(SectionOf(section), name); });
}

HINISECTION ini_CreateSubSection(HINISECTION section, const char* name) {
    return Guarded<HINISECTION>(nullptr, [&] { return MakeBelow(SectionOf(section), name); });
}

// Starts a walk over the sub-sections that ini_GetNextSection continues. Null means the end of the
// list as well as a bad handle.
HINISECTION ini_GetSubSection(HINISECTION section) {
    return Guarded<HINISECTION>(nullptr, [&] {
        Section* found = SectionOf(section);
        return found ? ToHandle<HINISECTION>(found->FirstChild()) : nullptr;
    });
}

// The position is found from the section itself, so a caller that deletes sections while walking
// has to fetch the next handle before deleting the current one.
HINISECTION ini_GetNextSection(HINISECTION section) {
    return Guarded<HINISECTION>(nullptr, [&] {
        Section* found = SectionOf(section);
        return found ? ToHandle<HINISECTION>(found->NextSibling()) : nullptr;
    });
}

int ini_GetSectionName(HINISECTION section, char* buffer, int size) {
    return Guarded(0, [&] {
        Section* found = SectionOf(section);
        if (!found) return FailEmpty(buffer, size);
        return CopyOut(found->Name(), buffer, size);
    });
}

int ini_RenameSection(HINISECTION section, const char* name) {
    return Guarded(0, [&] {
        Section* found = SectionOf(section);
        if (!found || !name) return 0;
        std::string trimmed = TrimBlanks(name);
        if (!IsValidSectionName(trimmed)) return 0;
        // The comparison is exact: an identical name succeeds without marking a change, while a
        // change of case goes on to Rename and counts as one.
        if (trimmed == found->Name()) return 1;
        if (!found->Rename(trimmed)) return 0;
        MarkChanged(found, true);
        return 1;
    });
}

int ini_DeleteSection(HINISECTION section) {
    return Guarded(0, [&] {
        Section* found = SectionOf(section);
        if (!found) return 0;
        Section* parent = found->Parent();
        // The parent is never null here, as SectionOf refuses the root. It also carries the mark,
        // because the section itself is gone after RemoveChild, together with the handles of
        // everything below it.
        MarkChanged(parent, true);
        parent->RemoveChild(found);
        return 1;
    });
}

// ---- text entries ----

HINIENTRY ini_FindEntry(HINISECTION section, const char* name) {
    return Guarded<HINIENTRY>(nullptr, [&] { return ToHandle<HINIENTRY>(FindNamedEntry(section, name)); });
}

// An entry that already exists gets the new text and keeps its handle, so this also serves to set
// a value by name.
HINIENTRY ini_CreateEntryString(HINISECTION section, const char* name, const char* text) {
    return Guarded<HINIENTRY>(nullptr, [&] { return PutText(section, name, TextOrEmpty(text)); });
}

int ini_GetEntryString(HINIENTRY entry, char* buffer, int size) {
    return Guarded(0, [&] {
        Entry* found = EntryOf(entry);
        if (!found) return FailEmpty(buffer, size);
        return CopyOut(found->Value(), buffer, size);
    });
}

int ini_SetEntryString(HINIENTRY entry, const char* text) {
    return Guarded(0, [&] {
        Entry* found = EntryOf(entry);
        if (!found) return 0;
        // SetValue answers whether the text differs, so writing the same text again does not cause
        // a write at the next flush.
        MarkChanged(found->Owner(), found->SetValue(TextOrEmpty(text)));
        return 1;
    });
}

HINIENTRY ini_GetFirstEntry(HINISECTION section) {
    return Guarded<HINIENTRY>(nullptr, [&] {
        Section* found = SectionOf(section);
        return found ? ToHandle<HINIENTRY>(found->FirstEntry()) : nullptr;
    });
}

HINIENTRY ini_GetNextEntry(HINIENTRY entry) {
    return Guarded<HINIENTRY>(nullptr, [&] {
        Entry* found = EntryOf(entry);
        // The entry's owner holds the list, so the walk needs no section handle; null follows the
        // last entry.
        return found ? ToHandle<HINIENTRY>(found->Owner()->NextEntry(found)) : nullptr;
    });
}

int ini_GetEntryName(HINIENTRY entry, char* buffer, int size) {
    return Guarded(0, [&] {
        Entry* found = EntryOf(entry);
        if (!found) return FailEmpty(buffer, size);
        return CopyOut(found->Name(), buffer, size);
    });
}

// ---- 32-bit data and choices ----

HINIENTRY ini_PutEntryData(HINISECTION section, const char* name, const int* values, int count) {
    return Guarded<HINIENTRY>(nullptr, [&]() -> HINIENTRY {
        // A count of 0 is refused because it would store an empty text, which SplitNumbers never
        // accepts.
        if (!values || count <= 0) return nullptr;
        return PutText(section, name, JoinNumbers(values, count));
    });
}

int ini_RetEntryData(HINISECTION section, const char* name, int* values, int count) {
    return Guarded(0, [&] {
        Entry* entry = FindNamedEntry(section, name);
        std::vector<int> numbers;
        // Everything is parsed into a separate vector first, so the caller's array stays untouched
        // unless the entry holds exactly count valid numbers; the copy below then fits the array.
        if (!entry || !values || count <= 0 || !SplitNumbers(entry->Value(), count, &numbers)) return 0;
        memcpy(values, numbers.data(), numbers.size() * sizeof(int));
        return 1;
    });
}

HINIENTRY ini_PutEntryDataEnum(HINISECTION section, const char* name, const int* index,
                               const char* const* names) {
    return Guarded<HINIENTRY>(nullptr, [&]() -> HINIENTRY {
        // The pointers are tested before *index is read, and the index must lie within the list:
        // with two names only 0 and 1 pass.
        if (!index || !names || *index < 0 || *index >= CountNames(names)) return nullptr;
        // The entry stores the name and not the index, so the list can be reordered without
        // changing what a stored choice means.
        return PutText(section, name, names[*index]);
    });
}

int ini_RetEntryDataEnum(HINISECTION section, const char* name, int* index, const char* const* names) {
    return Guarded(0, [&] {
        Entry* entry = FindNamedEntry(section, name);
        if (!entry || !index || !names) return 0;
        for (int i = 0; names[i]; ++i) {
            // Case is ignored and the first match wins: with the names "Low" and "High", a value
            // of "high" gives 1. Without a match *index keeps what the caller put there.
            if (SameName(entry->Value(), names[i])) {
                *index = i;
                return 1;
            }
        }
        return 0;
    });
}
