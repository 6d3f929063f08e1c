/*
 * Holds the steps formatters share: checking caller pointers and value kinds, settling null values
 * before the real formatting or parsing, and moving text, reals, settings and string references in
 * and out. BeginFormat and BeginParse run first, and their result tells the formatter whether it
 * still has a value or text to handle. String slots own one reference each, and the helpers that
 * replace a slot release the old one.
 */
#include "fmtbase.h"

#include "texttools.h"

#include "baselib/readable.h"

#include "src/text.h"

#include <string.h>

namespace objsvr {
namespace fmt {

bool ReadableText(const char* text) {
    // The qualification matters: unqualified, the name would find this function and recurse
    // without end.
    return objsvr::ReadableText(text);
}

void CopyOut(const std::string& text, char* out, uint32_t max) {
    if (!out || max == 0) return;
    // max is at least 1 here, so max - 1 cannot wrap. With max 5, "12.345" is stored as "12.3" and
    // the terminator.
    size_t n = text.size() < max - 1 ? text.size() : max - 1;
    if (!XebWritable(out, n + 1)) return;
    memcpy(out, text.data(), n);
    out[n] = 0;
}

FormatStart BeginFormat(uint32_t baseKind, uint32_t typeId, const void* value, char* out, uint32_t max) {
    bool rightKind = baseKind == 0 || TyIsBaseTypeOf(baseKind, typeId);
    // Null is tested before the kind, so a null value of the wrong kind still gives the null text.
    if (TyIsNull(typeId, value)) {
        CopyOut(NullValueText(), out, max);
        return FormatStart::Null;
    }
    return rightKind ? FormatStart::Value : FormatStart::WrongKind;
}

ParseStart BeginParse(uint32_t baseKind, uint32_t typeId, const char* text, void* value, size_t maxChars,
                      std::string* trimmed) {
    if (baseKind != 0 && !TyIsBaseTypeOf(baseKind, typeId)) return ParseStart::Fail;
    if (!ReadableText(text)) return ParseStart::Fail;
    *trimmed = TrimBlanks(text);
    if (trimmed->empty() || EqualsIgnoringCase(*trimmed, NullValueText())) {
        TySetNull(typeId, value);
        return ParseStart::Null;
    }
    // A longer text is refused rather than read in part.
    return trimmed->size() <= maxChars ? ParseStart::Text : ParseStart::Fail;
}

bool StoreReal(void* value, double v) {
    if (!XebWritable(value, sizeof v)) return false;
    memcpy(value, &v, sizeof v);
    return true;
}

bool ReadRealValue(const void* value, double* v) {
    if (!XebReadable(value, sizeof *v)) return false;
    memcpy(v, value, sizeof *v);
    return true;
}

bool IsObjectOfClass(VObject* source, uint32_t classId) {
    // Probes the pointer-sized start of the object, through which the virtual call below goes.
    if (!XebReadable(source, sizeof(void*))) return false;
    VMetaClass* meta = source->GetMetaClass();
    return meta && meta->GetId() == classId;
}

bool SettingsSection(const char* file, const char* section) {
    return ReadableText(file) && ReadableText(section);
}

std::string TextOf(VString* string) {
    return string ? std::string(string->GetText()) : std::string();
}

void ShareString(VString*& slot, VString* value) {
    // Adding before releasing keeps the string alive when the slot already holds it.
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

void AssignString(VString*& slot, const std::string& text) {
    VString* string = NewString(text);
    // On failure the slot keeps its old string; on success it takes over the new string's
    // reference without adding one.
    if (!string) return;
    if (slot) slot->Release();
    slot = string;
}

void ReleaseString(VString*& slot) {
    if (slot) slot->Release();
    slot = nullptr;
}

void ReadDigitGroups(const ProfileSection& profile, BOOL* hasSeparators, uint8_t* digitGroupSize) {
    bool separators = *hasSeparators != FALSE;
    profile.ReadYesNo("HasSeparators", &separators);
    *hasSeparators = separators;
    long group = *digitGroupSize;
    profile.ReadNumber("DigitGroupSize", 0, 9, &group);
    *digitGroupSize = static_cast<uint8_t>(group);
}

void WriteDigitGroups(const ProfileSection& profile, BOOL hasSeparators, uint8_t digitGroupSize) {
    profile.WriteYesNo("HasSeparators", hasSeparators != FALSE);
    profile.WriteNumber("DigitGroupSize", digitGroupSize);
}

bool FieldStream::Ok() const {
    return stream_ && stream_->GetError() == peNone;
}

bool FieldStream::Version() {
    if (!stream_) return false;
    uint32_t version = stream_->Count(0);
    return Ok() && version == 0;
}

void FieldStream::String(VString*& slot) {
    if (writing_) {
        stream_->WriteString(slot);
        return;
    }
    VString* string = stream_->ReadString();
    // After a failed read the slot keeps its old string, and what was read is released.
    if (!Ok()) {
        if (string) string->Release();
        return;
    }
    if (slot) slot->Release();
    slot = string;
}

} // namespace fmt
} // namespace objsvr
