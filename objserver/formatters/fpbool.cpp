// The yes/no formatter VFPBool (class 0x0121): BOOL values written as the short or long
// entry of the name lists "T+True" and "F+False" and read as any entry of them.
#include "fmtbase.h"
#include "fmtstringids.h"
#include "fmtclasses.h"
#include "namelist.h"

#include <string.h>

namespace objsvr {
namespace fmt {

namespace {

// The data block of class level 0x0121.
struct BoolData {
    BOOL longBool;
    // The object owns a reference to each name list and gives it up in the destructor. Both
    // pointers start as null.
    VString* falseName;
    VString* trueName;
};

class CFPBool final : public CFmtParse<CFPBool, VFPBool> {
    using Base = CFmtParse<CFPBool, VFPBool>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPBool;

    ~CFPBool() {
        ReleaseString(bool_.falseName);
        ReleaseString(bool_.trueName);
    }
    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        const BoolData& other = static_cast<CFPBool*>(source)->bool_;
        // The members are copied one by one on purpose: assigning the whole struct would duplicate
        // the two string pointers, and both destructors would then release the same references.
        bool_.longBool = other.longBool;
        ShareString(bool_.falseName, other.falseName);
        ShareString(bool_.trueName, other.trueName);
        return true;
    }
    VFPBool* Impl() override { return this; }
    void ApplyRecord(const VFPBool::Ctor& record) {
        // A nonzero LongBool in the record is brought to 1. The record sets no names, so those
        // already in the object remain.
        Set(kClassId, FmtProp::BoolLongBool, BOOL(record.LongBool != 0));
    }

    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        FormatStart start = BeginFormat(vtBool, typeId, value, out, max);
        if (start != FormatStart::Value) return start == FormatStart::Null;
        int32_t flag;
        if (!XebReadable(value, sizeof flag)) return false;
        // The bytes are copied rather than read through a cast pointer, so the value need not be
        // aligned. A nonzero flag counts as true.
        memcpy(&flag, value, sizeof flag);
        std::string names = TextOf(flag ? bool_.trueName : bool_.falseName);
        // Entry 0 is the short form and entry 1 the long one: a true value with the list "T+True"
        // gives "T", or "True" when LongBool is set.
        CopyOut(NameEntry(names.c_str(), bool_.longBool ? 1 : 0), out, max);
        return true;
    }

    bool Parse(uint32_t typeId, const char* text, void* value) override {
        std::string trimmed;
        ParseStart start = BeginParse(vtBool, typeId, text, value, SIZE_MAX, &trimmed);
        if (start != ParseStart::Text) return start == ParseStart::Null;
        int32_t flag;
        // The false list is tried first, so a text that matches both lists is read as false. A
        // text in neither list fails the parse, and no flag is stored.
        if (MatchName(trimmed.c_str(), TextOf(bool_.falseName).c_str()) >= 0)
            flag = 0;
        else if (MatchName(trimmed.c_str(), TextOf(bool_.trueName).c_str()) >= 0)
            flag = 1;
        else
            return false;
        if (!XebWritable(value, sizeof flag)) return false;
        memcpy(value, &flag, sizeof flag);
        return true;
    }

    void ResetDefaults() override {
        Set(kClassId, FmtProp::BoolLongBool, BOOL(FALSE));
        // The default names come from the string table, so they follow the language of the
        // module's resources.
        SetStringProperty(kClassId, FmtProp::BoolFalseName, LoadText(StringId::kFalseName));
        SetStringProperty(kClassId, FmtProp::BoolTrueName, LoadText(StringId::kTrueName));
    }
    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        // A local bool is used because the profile works with bool while the property is a
        // four-byte BOOL.
        bool longBool = bool_.longBool != FALSE;
        profile.ReadYesNo("LongBool", &longBool);
        bool_.longBool = longBool;
        std::string name;
        // A name is replaced when the profile delivers one; otherwise the present list stays.
        if (profile.Read("FalseName", kLongValue, &name)) AssignString(bool_.falseName, name);
        if (profile.Read("TrueName", kLongValue, &name)) AssignString(bool_.trueName, name);
    }
    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        profile.WriteYesNo("LongBool", bool_.longBool != FALSE);
        // The whole list is written, not the entry in use, so the short and long forms both
        // survive a round trip.
        profile.Write("FalseName", TextOf(bool_.falseName));
        profile.Write("TrueName", TextOf(bool_.trueName));
    }
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        // The field order is the stream layout and has to stay as it is for streams already
        // written.
        fields.Raw(bool_.longBool);
        fields.String(bool_.falseName);
        fields.String(bool_.trueName);
        return fields.Ok();
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == kClassId ? &bool_ : Base::GetDataBlock(classId);
    }

private:
    BoolData bool_ = {};
};

// Offsets count from the start of BoolData, the block GetDataBlock returns for this class. No row
// has custom flags, so these properties need no accessors.
constexpr PropDescriptor kBoolRows[] = {
    {"LongBool", FS_BOOL_LONG_BOOL, vtBool, 0, offsetof(BoolData, longBool), 0},
    {"FalseName", FS_BOOL_FALSE_NAME, vtString, 0, offsetof(BoolData, falseName), 0},
    {"TrueName", FS_BOOL_TRUE_NAME, vtString, 0, offsetof(BoolData, trueName), 0},
};
constexpr PropertyTable<3> kBoolProperties(kBoolRows);

} // namespace

ClassDescriptor gFPBoolDescriptor =
    DescribeClass(ClassId::VFPBool, ClassId::VFmtParse, "VFPBool", FS_CLASS_FPBOOL,
                  &FormatterFactory<CFPBool, VFPBool::Ctor>, kBoolProperties);

} // namespace fmt
} // namespace objsvr
