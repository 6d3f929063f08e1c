// Registered enumerations and their lookups.
#include "enuminfo.h"

#include "baselib/readable.h"
#include "module.h"
#include "text.h"

#include <new>
#include <string.h>

namespace objsvr {

namespace {
EnumInfo* gFirst = nullptr;
EnumInfo* gLast = nullptr;

// Compares addresses only and never reads through info, so a pointer to an enumeration already
// freed can be asked about.
bool IsListed(VEnumInfo* info) {
    for (EnumInfo* e = gFirst; e; e = e->next_)
        if (e == info) return true;
    return false;
}
} // namespace

EnumInfo* EnumInfo::Build(const EnumDescriptor& descriptor, HMODULE strings) {
    EnumInfo* info = new (std::nothrow) EnumInfo();
    // Fill may stop halfway; Free copes with that because the members start out null.
    if (info && !info->Fill(descriptor, strings)) {
        info->Free();
        info = nullptr;
    }
    return info;
}

bool EnumInfo::Fill(const EnumDescriptor& d, HMODULE strings) {
    id_ = d.EnumId;
    name_ = CopyText(ReadableText(d.Name) ? d.Name : "");
    if (!name_) return false;
    // String id 0 means no text and leaves the member null, which the getters replace. A non-zero
    // id whose text cannot be had fails the whole enumeration.
    if (d.DescriptionStringId && !(description_ = LoadOwnedString(strings, d.DescriptionStringId)))
        return false;
    if (d.NullStringId && !(nullLabel_ = LoadOwnedString(strings, d.NullStringId))) return false;
    // Without value names the enumeration is still valid, with a value count of 0.
    if (!ReadableText(d.ValueNames)) return true;

    joinedNames_ = CopyText(d.ValueNames);
    if (!joinedNames_) return false;
    // One more value than there are bars: "A|B|C" gives 3, and an empty text gives one value with
    // an empty name.
    uint32_t count = 1;
    for (const char* c = joinedNames_; *c; ++c)
        count += *c == '|';
    names_ = new (std::nothrow) const char*[count];
    // The labels start out null so that Free can delete a partly filled array. count_ is set only
    // once both arrays exist, because Free uses it as the bound.
    labels_ = new (std::nothrow) char*[count]();
    if (!names_ || !labels_) return false;
    count_ = count;
    char* piece = joinedNames_;
    for (uint32_t i = 0; i < count; ++i) {
        // The names are not copies but point into joinedNames_, which is cut up in place and must
        // live as long as they do.
        names_[i] = piece;
        char* bar = strchr(piece, '|');
        if (bar) {
            *bar = 0;
            piece = bar + 1;
        }
    }
    // The id table is used whole or not at all; when it is unreadable every label is an empty
    // text.
    bool haveIds = XebReadable(d.ValueStringIds, count * sizeof(uint16_t));
    for (uint32_t i = 0; i < count; ++i)
        if (!(labels_[i] = haveIds ? LoadOwnedString(strings, d.ValueStringIds[i]) : CopyText("")))
            return false;
    return true;
}

void EnumInfo::Free() {
    if (labels_)
        for (uint32_t i = 0; i < count_; ++i)
            delete[] labels_[i];
    delete[] labels_;
    delete[] names_;
    delete[] joinedNames_;
    delete[] nullLabel_;
    delete[] description_;
    delete[] name_;
    delete this;
}

const char* EnumInfo::GetValueName(uint32_t i) {
    if (i == kEnumNullIndex) return "<Null>";
    return i < count_ ? names_[i] : "";
}

const char* EnumInfo::GetValueLabel(uint32_t i) {
    if (i == kEnumNullIndex) return nullLabel_ ? nullLabel_ : NullText();
    return i < count_ ? labels_[i] : "";
}

bool EnumInfo::FindValueI(const char* name, uint32_t* i) {
    return FindValueBy(names_, name, i, NameMatches);
}

bool EnumInfo::FindValue(const char* label, uint32_t* i) {
    return FindValueBy(labels_, label, i, DisplayTextMatches);
}

// Shared by both lookups, ignoring case. The first match in value order wins, and it returns true
// even if the index cannot be written.
bool EnumInfo::FindValueBy(const char* const* texts, const char* text, uint32_t* i,
                           bool (*matches)(const char*, const char*, bool)) {
    if (!ReadableText(text)) return false;
    for (uint32_t v = 0; v < count_; ++v)
        if (matches(texts[v], text, true)) {
            if (XebWritable(i, sizeof *i)) *i = v;
            return true;
        }
    return false;
}

EnumInfo* FirstEnum() {
    return gFirst;
}

EnumInfo* FindEnum(uint32_t id) {
    for (EnumInfo* e = gFirst; e; e = e->next_)
        if (e->GetId() == id) return e;
    return nullptr;
}

// The list takes ownership, and FreeAllEnums frees the entry. Ids are not compared here; with a
// duplicate, FindEnum returns the one registered first.
void AppendEnum(EnumInfo* info) {
    info->next_ = nullptr;
    if (gLast)
        gLast->next_ = info;
    else
        gFirst = info;
    gLast = info;
}

void FreeAllEnums() {
    while (gFirst) {
        // Read before Free, which deletes the node.
        EnumInfo* next = gFirst->next_;
        gFirst->Free();
        gFirst = next;
    }
    gLast = nullptr;
}

} // namespace objsvr

using namespace objsvr;

VEnumInfo* SvrFirstEnum() {
    return FirstEnum();
}
VEnumInfo* SvrGetEnum(uint32_t enumId) {
    return FindEnum(enumId);
}

VEnumInfo* SvrFindEnumI(const char* name, bool ignoreCase) {
    if (!ReadableText(name)) return nullptr;
    for (EnumInfo* e = FirstEnum(); e; e = e->next_)
        if (NameMatches(e->GetName(), name, ignoreCase)) return e;
    return nullptr;
}

VEnumInfo* SvrFindEnum(const char* description, bool ignoreCase) {
    if (!ReadableText(description)) return nullptr;
    for (EnumInfo* e = FirstEnum(); e; e = e->next_)
        if (DisplayTextMatches(e->GetDescription(), description, ignoreCase)) return e;
    return nullptr;
}

// Accepts null and pointers that are not enumerations, as only list membership counts.
bool SvrIsValidEnum(VEnumInfo* enumInfo) {
    return enumInfo && IsListed(enumInfo);
}
