// The part every formatter class shares: the defaults of the VRtti and VFmtParse slots, the
// shared start of Format and Parse (kind test, null value, null and empty texts), copying
// text out, storing parsed values, persisting fields and holding string references.
//
// A formatter class is a chain of templates over its interface, one level per class level
// (real, then distance, then chainage), each holding its level's data block: the properties
// of a level sit at their offsets in that block, and GetDataBlock answers it for the level's
// class id.
#pragma once

#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/metaclass.h"
#include "objserver/persist.h"
#include "objserver/valuetypes.h"
#include "objserver/vstring.h"

#include "fmtstrings.h"
#include "profilekeys.h"

#include "baselib/readable.h"

#include <stddef.h>

#include <new>
#include <string>

namespace objsvr {
namespace fmt {

// Copies text into out cut to max - 1 characters and terminated; nothing for a missing or
// unwritable out or a max of 0.
void CopyOut(const std::string& text, char* out, uint32_t max);

// The start of Format. Null: the null text was written (the answer is true). WrongKind: the
// type is not the formatter's kind (false). Value: format the value. A baseKind of 0 makes
// no kind test.
enum class FormatStart { Null, WrongKind, Value };
FormatStart BeginFormat(uint32_t baseKind, uint32_t typeId, const void* value, char* out, uint32_t max);

// The start of Parse. Fail: wrong kind, unreadable text or a text longer than maxChars.
// Null: the type's null was stored (true). Text: read text, the text without blanks at both
// ends.
enum class ParseStart { Fail, Null, Text };
ParseStart BeginParse(uint32_t baseKind, uint32_t typeId, const char* text, void* value, size_t maxChars,
                      std::string* trimmed);

bool StoreReal(void* value, double v);
bool ReadRealValue(const void* value, double* v);

// A readable text up to its terminator.
bool ReadableText(const char* text);
// Whether source is a readable object of exactly the class id.
bool IsObjectOfClass(VObject* source, uint32_t classId);
// The settings section of a ReadSettings or WriteSettings call; false for unreadable names.
bool SettingsSection(const char* file, const char* section);

// The text of a string slot ("" for none).
std::string TextOf(VString* string);
// Replaces the reference in a slot by another (adding a reference to it).
void ShareString(VString*& slot, VString* value);
// Replaces the reference in a slot by a new string of the text.
void AssignString(VString*& slot, const std::string& text);
void ReleaseString(VString*& slot);

// The digit-group settings of the real and integer levels: "HasSeparators" (yes/no) and
// "DigitGroupSize" (0 to 9).
void ReadDigitGroups(const ProfileSection& profile, BOOL* hasSeparators, uint8_t* digitGroupSize);
void WriteDigitGroups(const ProfileSection& profile, BOOL hasSeparators, uint8_t digitGroupSize);

// Reads or writes a level's fields in order; a level begins with its version count 0, and on
// reading a level whose count is not 0 reads none of its fields.
class FieldStream {
public:
    explicit FieldStream(VPersistStream* stream) : stream_(stream) {}
    bool Writing() const { return writing_; }
    bool Ok() const;
    // The level's version count; false (read nothing more) when reading finds another.
    bool Version();
    template <typename T>
    void Raw(T& field) {
        if (writing_) {
            stream_->Write(&field, sizeof field);
        } else {
            T value;
            if (stream_->Read(&value, sizeof value) == sizeof value) field = value;
        }
    }
    void String(VString*& slot);

private:
    VPersistStream* stream_;
    bool writing_ = stream_ ? stream_->IsWriting() : false;
};

// The VRtti and VFmtParse defaults of every formatter: no custom property access, data blocks
// of the object's own levels, settings and defaults that do nothing, a version count as its
// persistent form.
template <class Derived, class Interface>
class CFmtParse : public Interface {
public:
    void Destroy() override { delete static_cast<Derived*>(this); }
    VMetaClass* GetMetaClass() override { return SvrGetMetaClass(Derived::kClassId); }
    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        FieldStream fields(stream);
        fields.Version();
        return fields.Ok();
    }
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return false; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        VMetaClass* meta = GetMetaClass();
        return meta && meta->IsKindOf(classId) ? static_cast<VRtti*>(this) : nullptr;
    }
    void ResetDefaults() override {}
    void ReadSettings(const char*, const char*) override {}
    void WriteSettings(const char*, const char*) override {}

protected:
    // Stores a value through the object server, so validation and the property-set message
    // apply.
    bool SetProperty(uint32_t classId, uint16_t index, const void* value) {
        return SvrSetPropValue(this, classId, index, value);
    }
    template <typename T>
    bool Set(uint32_t classId, uint16_t index, T value) {
        return SetProperty(classId, index, &value);
    }
    bool SetStringProperty(uint32_t classId, uint16_t index, const std::string& text) {
        VString* string = NewString(text);
        bool ok = string && SetProperty(classId, index, &string);
        if (string) string->Release();
        return ok;
    }
};

// The factory of a formatter class: a new object with its defaults, then the creation
// record's values when one is given.
template <class T, class Record>
VObject* FormatterFactory(uint32_t, void* record) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    object->ResetDefaults();
    if (record && !IsBadReadPtr(record, sizeof(Record)))
        object->ApplyRecord(*static_cast<const Record*>(record));
    return object->Impl();
}

} // namespace fmt
} // namespace objsvr
