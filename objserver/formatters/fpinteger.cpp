// The integer formatter VFPInteger (class 0x011D): every integer type of 8, 16 and 32 bits,
// signed or unsigned, in decimal with optional digit groups. A number that does not fit the
// type is refused when read.
#include "fmtbase.h"
#include "fmtstringids.h"
#include "fmtclasses.h"
#include "realtext.h"

#include <stdio.h>
#include <string.h>

namespace objsvr {
namespace fmt {

namespace {

// The data block of class level 0x011D.
struct IntegerData {
    // None of these fields is a pointer, so the block can be copied as a whole.
    BOOL hasSeparators;
    char separatorChar;
    // A size of 0 counts as 3 when Format groups the digits; the field itself keeps the 0.
    uint8_t digitGroupSize;
};

// Both bounds are inclusive. They are 64 bits wide so that INT32_MIN and UINT32_MAX fit the same
// type and one signed comparison serves all types; size is the number of bytes to store.
struct IntegerRange {
    int64_t low, high;
    uint32_t size;
};

// An unknown type falls into the default and is taken as 32 bits signed, so the caller has to test
// TyIsInteger first.
IntegerRange RangeOf(uint32_t typeId) {
    switch (typeId) {
    case vtSInt8:
        return {INT8_MIN, INT8_MAX, 1};
    case vtUInt8:
        return {0, UINT8_MAX, 1};
    case vtSInt16:
        return {INT16_MIN, INT16_MAX, 2};
    case vtUInt16:
        return {0, UINT16_MAX, 2};
    case vtUInt32:
    case vtUInt:
        return {0, UINT32_MAX, 4};
    default:
        return {INT32_MIN, INT32_MAX, 4}; // SINT32 and INT
    }
}

// The value in the width of its type, read as signed or unsigned by the type.
int64_t IntegerValue(uint32_t typeId, const void* value) {
    // The pointer type decides both how many bytes are read and how they widen: the byte 0xFF
    // becomes -1 as vtSInt8 and 255 as vtUInt8.
    switch (typeId) {
    case vtSInt8:
        return *static_cast<const int8_t*>(value);
    case vtUInt8:
        return *static_cast<const uint8_t*>(value);
    case vtSInt16:
        return *static_cast<const int16_t*>(value);
    case vtUInt16:
        return *static_cast<const uint16_t*>(value);
    case vtUInt32:
    case vtUInt:
        return *static_cast<const uint32_t*>(value);
    default:
        return *static_cast<const int32_t*>(value);
    }
}

// All types pass through one int64_t: Format widens the value with IntegerValue, and Parse reads a
// 64-bit number and holds it against RangeOf before narrowing it.
class CFPInteger final : public CFmtParse<CFPInteger, VFPInteger> {
    using Base = CFmtParse<CFPInteger, VFPInteger>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPInteger;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        integer_ = static_cast<CFPInteger*>(source)->integer_;
        return true;
    }
    VFPInteger* Impl() override { return this; }
    // A separator or group size of 0 is stored as given; the defaults for them are applied where
    // the values are used.
    void ApplyRecord(const VFPInteger::Ctor& record) {
        Set(kClassId, FmtProp::IntegerHasSeparators, BOOL(record.HasSeparators != 0));
        Set(kClassId, FmtProp::IntegerSeparatorChar, record.SeparatorChar);
        Set(kClassId, FmtProp::IntegerDigitGroupSize, record.DigitGroupSize);
    }

    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        // Tested first because IntegerValue would read four bytes for a type it does not know.
        if (!TyIsInteger(typeId)) return false;
        if (BeginFormat(0, typeId, value, out, max) == FormatStart::Null) return true;
        // Ample room: the longest text, "-2147483648", has 11 characters, and even a full 64-bit
        // number needs no more than 20.
        char buffer[32];
        // The cast makes the argument match %lld wherever int64_t is a long.
        snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(IntegerValue(typeId, value)));
        std::string text = buffer;
        if (integer_.hasSeparators) {
            // Grouping starts behind a minus sign. Were the sign counted as a digit, -123456 would
            // come out as "-,123,456" instead of "-123,456".
            size_t first = text[0] == '-' ? 1 : 0;
            InsertDigitGroups(text, first, text.size(), integer_.digitGroupSize ? integer_.digitGroupSize : 3,
                              SeparatorChar());
        }
        CopyOut(text, out, max);
        return true;
    }

    bool Parse(uint32_t typeId, const char* text, void* value) override {
        if (!TyIsInteger(typeId)) return false;
        std::string trimmed;
        ParseStart start = BeginParse(0, typeId, text, value, 79, &trimmed);
        if (start != ParseStart::Text) return start == ParseStart::Null;
        int64_t number;
        // Depends on the TyIsInteger test above, like IntegerValue in Format.
        IntegerRange range = RangeOf(typeId);
        // The range test is what refuses "300" for vtUInt8; its low byte alone would be stored as
        // 44. A failed ReadInteger ends the condition before number is looked at. The separator is
        // passed whatever hasSeparators says.
        if (!ReadInteger(trimmed, SeparatorChar(), &number) || number < range.low || number > range.high)
            return false;
        // The low bytes of the number are its value in the type's width (little-endian).
        if (XebWritable(value, range.size)) memcpy(value, &number, range.size);
        return true;
    }

    void ResetDefaults() override {
        Set(kClassId, FmtProp::IntegerHasSeparators, BOOL(FALSE));
        Set(kClassId, FmtProp::IntegerSeparatorChar, RegionalChar("sThousand", ','));
        // The cast gives the value the width of the property's vtUInt8 row; a bare 3 would be an
        // int.
        Set(kClassId, FmtProp::IntegerDigitGroupSize, uint8_t(3));
    }
    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        // Goes straight into the data block, not through Set. The separator character is not taken
        // from the profile.
        ReadDigitGroups(ProfileSection(file, section), &integer_.hasSeparators, &integer_.digitGroupSize);
    }
    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        WriteDigitGroups(ProfileSection(file, section), integer_.hasSeparators, integer_.digitGroupSize);
    }
    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(integer_.hasSeparators);
        fields.Raw(integer_.separatorChar);
        return fields.Ok();
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == kClassId ? &integer_ : Base::GetDataBlock(classId);
    }

private:
    // A 0 separator (left by a creation record or a property write) stands for the default,
    // as an empty regional setting does.
    char SeparatorChar() const {
        // The default is looked up on each call and the field keeps its 0, so Format and Parse
        // agree on the character without either changing the setting.
        return integer_.separatorChar ? integer_.separatorChar : RegionalChar("sThousand", ',');
    }

    IntegerData integer_ = {};
};

// Offsets count from the start of IntegerData, the block GetDataBlock returns for this class id.
// The type column has to match the width of the field.
constexpr PropDescriptor kIntegerRows[] = {
    {"HasSeparators", FS_INTEGER_HAS_SEPARATORS, vtBool, 0, offsetof(IntegerData, hasSeparators), 0},
    {"SeparatorChar", FS_INTEGER_SEPARATOR_CHAR, vtChar, 0, offsetof(IntegerData, separatorChar), 0},
    {"DigitGroupSize", FS_INTEGER_DIGIT_GROUP_SIZE, vtUInt8, 0, offsetof(IntegerData, digitGroupSize), 0},
};
// The argument 3 is the number of rows above.
constexpr PropertyTable<3> kIntegerProperties(kIntegerRows);

} // namespace

// Names VFmtParse as the parent level, which matches GetDataBlock handing other ids to the base.
ClassDescriptor gFPIntegerDescriptor =
    DescribeClass(ClassId::VFPInteger, ClassId::VFmtParse, "VFPInteger", FS_CLASS_FPINTEGER,
                  &FormatterFactory<CFPInteger, VFPInteger::Ctor>, kIntegerProperties);

} // namespace fmt
} // namespace objsvr
