// Properties of objects as key=value lines of transformation text files.
#include "propertytext.h"

#include "valuetext.h"

#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"
#include "objserver/vstring.h"

#include <stdio.h>
#include <string.h>

namespace xfm {
namespace {

// A property as a line sees it: where it is declared and how its value is stored.
struct Property {
    // The class in the chain that declares the property. index counts within this level and not
    // over the whole chain, so the object server must get both together.
    VMetaClass* level = nullptr;
    uint16_t index = 0;
    uint32_t storage = vtNull; // vtEnum for an enumeration, else the root type
};

// Fills out only for a property whose value is a single scalar or string; on refusal out stays as
// it was. The enumeration test comes first because such a property carries an enumeration's id as
// its type, which is no value type to look up a base for.
bool Describe(VMetaClass* level, uint16_t index, Property* out) {
    if (!level || level->IsPropObject(index) || level->IsPropClassId(index) || level->IsPropArray(index))
        return false;
    out->level = level;
    out->index = index;
    out->storage = level->IsPropEnum(index) ? vtEnum : TyGetBaseType(level->GetPropType(index));
    return true;
}

struct IntegerRange {
    uint32_t type;
    int64_t low, high;
    uint32_t size;
};
// The sign of low also tells ValueText whether the stored bytes are signed, and size is the count
// of bytes copied in both directions.
const IntegerRange kIntegers[] = {
    {vtSInt8, -128, 127, 1},
    {vtUInt8, 0, 255, 1},
    {vtSInt16, -32768, 32767, 2},
    {vtUInt16, 0, 65535, 2},
    {vtSInt32, INT32_MIN, INT32_MAX, 4},
    {vtUInt32, 0, UINT32_MAX, 4},
    {vtInt, INT32_MIN, INT32_MAX, 4},
    {vtUInt, 0, UINT32_MAX, 4},
    {vtEnum, 0, UINT32_MAX, 4},
};

// Doubles as the test for integer storage: null means the type has no row in the table.
const IntegerRange* IntegerOf(uint32_t storage) {
    for (const IntegerRange& range : kIntegers)
        if (range.type == storage) return &range;
    return nullptr;
}

// Blank text counts as null too. The comparison works on a trimmed copy because the caller's text
// is const.
bool IsNullText(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    char trimmed[16];
    snprintf(trimmed, sizeof(trimmed), "%s", text);
    for (char* end = trimmed + strlen(trimmed); end > trimmed && (end[-1] == ' ' || end[-1] == '\t');)
        *--end = 0;
    return !*trimmed || _stricmp(trimmed, kNullText) == 0;
}

// An integer of the range, with an optional sign; the null text is the type's null value.
bool ParseInteger(const char* text, const IntegerRange& range, uint8_t value[8]) {
    // Tested before the digits, since neither an empty text nor the null word would parse as a
    // number.
    if (IsNullText(text)) {
        TySetNull(range.type, value);
        return true;
    }
    const bool negative = *text == '-';
    uint32_t magnitude = 0;
    if (!ParseUnsigned(negative ? text + 1 : text, 0xFFFFFFFFu, &magnitude)) return false;
    // Held in 64 bits so that a negated 32-bit magnitude fits and the range is checked before
    // anything is cut off. For vtSInt8, "-129" gives -129, which lies below -128 and is refused.
    const int64_t number = negative ? -static_cast<int64_t>(magnitude) : magnitude;
    if (number < range.low || number > range.high) return false;
    // The conversion is modulo 2^32, so -5 becomes 0xFFFFFFFB; a vtSInt16 then takes its low two
    // bytes, FB FF, which are again -5.
    const uint32_t bits = static_cast<uint32_t>(number);
    memcpy(value, &bits, range.size); // little-endian: the low bytes
    return true;
}

// Takes 0 and 1, the form ValueText writes, and the English words and letters without regard to
// case.
bool ParseBool(const char* text, uint8_t value[8]) {
    uint32_t number = 0;
    int32_t truth;
    if (ParseUnsigned(text, 1, &number))
        truth = static_cast<int32_t>(number);
    else if (_stricmp(text, "Yes") == 0 || _stricmp(text, "True") == 0 || _stricmp(text, "Y") == 0)
        truth = 1;
    else if (_stricmp(text, "No") == 0 || _stricmp(text, "False") == 0 || _stricmp(text, "N") == 0)
        truth = 0;
    else
        return false;
    // A truth value is stored as four bytes, the width ValueText reads back.
    memcpy(value, &truth, 4);
    return true;
}

// An empty text sets a null string pointer instead of an empty string object; ValueText turns null
// back into an empty text, so the value survives a round trip.
bool SetString(VRtti* object, const Property& p, const char* text) {
    VString* string = *text ? SvrCreateStringW(text, 0, -1) : nullptr;
    // A null string is right for an empty text alone; here it means the string could not be made.
    if (*text && !string) return false;
    const bool set = SvrSetPropValue(object, p.level->GetId(), p.index, &string);
    // The reference made above is given up whether or not the property was set.
    if (string) string->Release();
    return set;
}

} // namespace

// The formatter collection belongs to this object, so a pointer obtained from Get must not be used
// after it is gone.
DefaultUnits::~DefaultUnits() {
    SvrDeleteObject(units_);
}

VFmtParse* DefaultUnits::Get() {
    if (!tried_) {
        // Set before the attempt, so that a failed creation is not repeated for each further
        // value; later calls then return null.
        tried_ = true;
        units_ =
            static_cast<VFmtParse*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr)));
        if (units_) units_->ResetDefaults();
    }
    return units_;
}

bool SetPropertyFromText(VRtti* object, const char* key, const char* value, char decimalChar,
                         DefaultUnits* units) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    VMetaClass* level = nullptr;
    uint16_t index = 0;
    Property p;
    if (!meta || !meta->FindPropIInChain(key, &level, &index) || !Describe(level, index, &p)) return false;
    // Eight bytes hold the widest value, a double; narrower types fill the front and leave the
    // rest zero.
    uint8_t stored[8] = {0};
    if (p.storage == vtString) return SetString(object, p, value);
    bool parsed = false;
    if (p.storage == vtChar) {
        // Only the first character counts. An empty text stores 0, which ValueText writes as an
        // empty text again.
        stored[0] = static_cast<uint8_t>(value[0]);
        parsed = true;
    } else if (p.storage == vtReal) {
        double real;
        // The plain number is tried first, so the formatter collection is made only when a text
        // fails as a number and the caller gave units.
        parsed = ParseReal(value, decimalChar, &real) ||
                 (units && units->Get() && units->Get()->Parse(p.level->GetPropType(p.index), value, &real));
        memcpy(stored, &real, 8);
    } else if (p.storage == vtBool) {
        parsed = ParseBool(value, stored);
    } else if (const IntegerRange* range = IntegerOf(p.storage)) {
        parsed = ParseInteger(value, *range, stored);
    }
    // A text that did not parse never reaches the object server, so the property keeps its value.
    return parsed && SvrSetPropValue(object, p.level->GetId(), p.index, stored);
}

namespace {

// Must name the same kinds as ValueText handles: a kind accepted here but not there would make
// AddPropertyLines fail for the whole object instead of leaving the property out.
bool HasLineForm(const Property& p) {
    return p.storage == vtString || p.storage == vtChar || p.storage == vtReal || p.storage == vtBool ||
           IntegerOf(p.storage) != nullptr;
}

// The text of one property value; false when the property has no line form or its value
// cannot be read back from a line.
bool ValueText(VRtti* object, const Property& p, std::string* text) {
    if (p.storage == vtString) {
        VString* string = nullptr;
        if (!SvrGetPropValue(object, p.level->GetId(), p.index, &string)) return false;
        *text = string ? string->GetText() : "";
        // Released only after the text has been copied into the std::string.
        if (string) string->Release();
        return FitsOnALine(text->c_str());
    }
    uint8_t value[8] = {0};
    if (!SvrGetPropValue(object, p.level->GetId(), p.index, value)) return false;
    char buffer[40];
    if (p.storage == vtChar) {
        snprintf(buffer, sizeof(buffer), "%c", value[0]);
        *text = value[0] ? buffer : "";
        return FitsOnALine(text->c_str());
    }
    if (p.storage == vtReal) {
        double real;
        memcpy(&real, value, 8);
        FormatReal(real, buffer, sizeof(buffer));
    } else if (p.storage == vtBool) {
        int32_t truth;
        memcpy(&truth, value, 4);
        snprintf(buffer, sizeof(buffer), "%d", truth ? 1 : 0);
    } else if (const IntegerRange* range = IntegerOf(p.storage)) {
        uint32_t bits = 0;
        // Only the type's own bytes are copied, so a negative narrow value needs its sign
        // restored. A vtSInt8 of -5 is stored as 0xFB: bits is 251, bit 7 is set, and 251 - 256
        // gives -5. Four-byte signed values get theirs from the cast to int32_t.
        memcpy(&bits, value, range->size);
        if (TyIsNull(range->type, value))
            snprintf(buffer, sizeof(buffer), "%s", kNullText);
        else if (range->low < 0 && range->size < 4 && (bits >> (8 * range->size - 1)) & 1)
            snprintf(buffer, sizeof(buffer), "%ld", static_cast<long>(bits) - (1L << (8 * range->size)));
        else if (range->low < 0)
            snprintf(buffer, sizeof(buffer), "%ld", static_cast<long>(static_cast<int32_t>(bits)));
        else
            snprintf(buffer, sizeof(buffer), "%lu", static_cast<unsigned long>(bits));
    } else {
        // AddPropertyLines filters with HasLineForm first, so its calls do not end here.
        return false;
    }
    *text = buffer;
    return true;
}

} // namespace

bool AddPropertyLines(VRtti* object, const char* indent, TextBuilder* builder) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    if (!meta) return false;
    // Counts the properties of the whole chain; each flat number is resolved to the declaring
    // level and the index within it.
    const uint16_t total = meta->GetTotalPropCount();
    for (uint16_t flat = 0; flat < total; ++flat) {
        VMetaClass* level = nullptr;
        uint16_t index = 0;
        Property p;
        if (!meta->ResolveFlatIndex(flat, &level, &index) || level->IsPropReadOnly(index) ||
            level->IsPropObject(index))
            continue;
        // Properties of a kind no line form exists for are left out, as object-valued ones are.
        if (!Describe(level, index, &p) || !HasLineForm(p)) continue;
        std::string text;
        // One value that cannot be written ends the whole run. Lines added before it remain in
        // builder, so after false its content is incomplete.
        if (!ValueText(object, p, &text)) return false;
        builder->Property(indent, level->GetPropName(index), text.c_str());
    }
    return true;
}

} // namespace xfm
