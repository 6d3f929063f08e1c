/*
 * Wraps the formatter calls, carries objects through a persistent stream in memory, and manages
 * the regional values and profile files the tests rely on. The regional functions share one table:
 * PinRegionalSettings records the user's values there and sets the pinned ones, a
 * ScopedRegionalValue changes one for a while, and RestoreRegionalSettings puts back what was
 * recorded. Pinning therefore has to come first, since the other two work from the table it fills.
 */
#include "formattertests.h"

#include <windows.h>

#include <string.h>

namespace fmttest {

namespace {

// Passed as the default when a key is read, so that an absent key can be told from an empty one.
const char kMissing[] = "@#$";

// A regional value: its "intl" key and, for the values the locale gives the formatters, the
// locale item that holds it.
struct RegionalValue {
    const char* key;
    LCTYPE item; // 0: the "intl" section only
    const char* pinned;
    std::string original;
    bool present;
};

RegionalValue gValues[] = {
    {"sDecimal", LOCALE_SDECIMAL, ".", "", false},
    {"sThousand", LOCALE_STHOUSAND, ",", "", false},
    {"sGrouping", LOCALE_SGROUPING, "3;0", "", false},
    {"iDigits", 0, "2", "", false},
    {"sShortDate", 0, "M/d/yy", "", false},
    {"sLongDate", 0, "dddd, MMMM dd, yyyy", "", false},
    {"s1159", 0, "am", "", false},
    {"s2359", 0, "pm", "", false},
    {"iTime", 0, "0", "", false},
    {"sTime", 0, ":", "", false},
};

RegionalValue* Find(const std::string& key) {
    for (RegionalValue& value : gValues)
        if (key == value.key) return &value;
    return nullptr;
}

// Without a text the key is deleted from the "intl" section, even for a value the locale holds,
// because SetLocaleInfoA needs a text to set.
void Put(const RegionalValue& value, const char* text) {
    if (value.item && text)
        SetLocaleInfoA(LOCALE_USER_DEFAULT, value.item, text);
    else
        WriteProfileStringA("intl", value.key, text);
}

} // namespace

std::string FormatReal(VFmtParse* formatter, uint32_t typeId, double value, uint32_t max) {
    return FormatValue(formatter, typeId, value, max);
}

bool ParseReal(VFmtParse* formatter, uint32_t typeId, const char* text, double* value) {
    return formatter->Parse(typeId, text, value);
}

std::string Persisted(VPersistent* object) {
    MemoryStream bytes;
    VPersistStream* stream = SvrCreatePersistStream(&bytes, true);
    stream->WriteObject(object);
    stream->Destroy();
    return bytes.Bytes();
}

// The caller owns the object returned. The error is fetched before Destroy, while the stream still
// exists.
VPersistent* ReadBack(const std::string& bytes, uint32_t classId, uint32_t* error) {
    MemoryStream source(bytes);
    VPersistStream* stream = SvrCreatePersistStream(&source, false);
    VPersistent* object = stream->ReadObject(classId);
    if (error) *error = stream->GetError();
    stream->Destroy();
    return object;
}

void PinRegionalSettings() {
    char buffer[256];
    for (RegionalValue& value : gValues) {
        GetProfileStringA("intl", value.key, kMissing, buffer, sizeof buffer);
        value.present = strcmp(buffer, kMissing) != 0;
        value.original = value.present ? buffer : "";
        Put(value, value.pinned);
    }
}

void RestoreRegionalSettings() {
    for (RegionalValue& value : gValues) {
        if (value.present)
            Put(value, value.original.c_str());
        else if (!value.item)
            WriteProfileStringA("intl", value.key, nullptr);
    }
}

ScopedRegionalValue::ScopedRegionalValue(const char* key, const char* value) : key_(key) {
    RegionalValue* known = Find(key);
    if (known)
        Put(*known, value);
    else
        WriteProfileStringA("intl", key, value);
}

ScopedRegionalValue::~ScopedRegionalValue() {
    RegionalValue* known = Find(key_);
    if (known)
        Put(*known, known->pinned);
    else
        WriteProfileStringA("intl", key_.c_str(), nullptr);
}

ProfileFile::ProfileFile(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    // GetTempPathA ends the folder with a backslash, so the name follows directly; the process id
    // keeps test runs side by side from sharing a file.
    path_ = std::string(folder) + std::to_string(GetCurrentProcessId()) + "_" + name;
    // Clears a file left behind under the same name, so that a test starts without old keys.
    DeleteFileA(path_.c_str());
}

ProfileFile::~ProfileFile() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()); // flush the profile cache
    DeleteFileA(path_.c_str());
}

std::string ProfileFile::Value(const char* section, const char* key) const {
    char buffer[600];
    GetPrivateProfileStringA(section, key, kMissing, buffer, sizeof buffer, path_.c_str());
    return buffer;
}

} // namespace fmttest
