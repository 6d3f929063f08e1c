// The value-type table and the Ty functions that name, size, test, set and convert values.
#include "objserver/valuetypes.h"
#include "strings.h"
#include "baselib/modulestring.h"

#include "objserver/vstring.h"

#include "baselib/readable.h"
#include "module.h"

#include <math.h>
#include <string.h>

namespace {

// One row of the type table. The row carries no id of its own: its position in kTypes is the id.
struct TypeInfo {
    const char* internalName;
    UINT nameStringId; // display name in the object server's string table
    uint32_t base;     // immediate base; a root is its own base
    uint32_t size;     // meaningful for roots only
};

// Rows must stand in the order of the vt ids, because every lookup indexes the table with the id.
// Each base chain must end in a row that names itself, or the loops that climb it never finish.
// NORTH, for example, climbs through HDIST and DIST to REAL.
const TypeInfo kTypes[kValueTypeCount] = {
    {"<Null>", OS_TYPE_NULL, vtNull, 0},
    {"CHAR", OS_TYPE_CHAR, vtChar, 1},
    {"SINT8", OS_TYPE_SINT8, vtSInt8, 1},
    {"UINT8", OS_TYPE_UINT8, vtUInt8, 1},
    {"SINT16", OS_TYPE_SINT16, vtSInt16, 2},
    {"UINT16", OS_TYPE_UINT16, vtUInt16, 2},
    {"SINT32", OS_TYPE_SINT32, vtSInt32, 4},
    {"UINT32", OS_TYPE_UINT32, vtUInt32, 4},
    {"INT", OS_TYPE_INT, vtInt, 4},
    {"UINT", OS_TYPE_UINT, vtUInt, 4},
    {"ENUM", OS_TYPE_ENUM, vtEnum, 4},
    {"REAL", OS_TYPE_REAL, vtReal, 8},
    {"BOOL", OS_TYPE_BOOL, vtBool, 4},
    {"OBJECT", OS_TYPE_OBJECT, vtObject, 4},
    {"STRING", OS_TYPE_STRING, vtString, 4},
    {"DATE", OS_TYPE_DATE, vtDate, 4},
    {"TIME", OS_TYPE_TIME, vtTime, 4},
    {"DATETIME", OS_TYPE_DATETIME, vtDateTime, 8},
    {"GPSSECOND", OS_TYPE_GPSSECOND, vtGpsSecond, 4},
    {"GPSPERIOD", OS_TYPE_GPSPERIOD, vtGpsPeriod, 8},
    {"LLH", OS_TYPE_LLH, vtLLH, 24},
    {"XYZ", OS_TYPE_XYZ, vtXYZ, 24},
    {"DIST", OS_TYPE_DIST, vtReal, 8},
    {"AREA", OS_TYPE_AREA, vtReal, 8},
    {"VOLUME", OS_TYPE_VOLUME, vtReal, 8},
    {"ANGLE", OS_TYPE_ANGLE, vtReal, 8},
    {"PRESS", OS_TYPE_PRESS, vtReal, 8},
    {"TEMP", OS_TYPE_TEMP, vtReal, 8},
    {"RATIO", OS_TYPE_RATIO, vtReal, 8},
    {"SCALEF", OS_TYPE_SCALEF, vtReal, 8},
    {"HDIST", OS_TYPE_HDIST, vtDist, 8},
    {"VDIST", OS_TYPE_VDIST, vtDist, 8},
    {"SDIST", OS_TYPE_SDIST, vtDist, 8},
    {"NORTH", OS_TYPE_NORTH, vtHDist, 8},
    {"EAST", OS_TYPE_EAST, vtHDist, 8},
    {"ELEV", OS_TYPE_ELEV, vtVDist, 8},
    {"HANG", OS_TYPE_HANG, vtAngle, 8},
    {"VANG", OS_TYPE_VANG, vtAngle, 8},
    {"AZIMUTH", OS_TYPE_AZIMUTH, vtAngle, 8},
    {"LAT", OS_TYPE_LAT, vtAngle, 8},
    {"LON", OS_TYPE_LON, vtAngle, 8},
    {"CHAINAGE", OS_TYPE_CHAINAGE, vtDist, 8},
    {"TARGHT", OS_TYPE_TARGHT, vtVDist, 8},
    {"INSTRHT", OS_TYPE_INSTRHT, vtVDist, 8},
    {"PRISMCONST", OS_TYPE_PRISMCONST, vtDist, 8},
    {"HUMIDITY", OS_TYPE_HUMIDITY, vtReal, 8},
    {"SEMIMAJORAXIS", OS_TYPE_SEMIMAJORAXIS, vtDist, 8},
    {"FLATTENING", OS_TYPE_FLATTENING, vtReal, 8},
    {"ELEVMASK", OS_TYPE_ELEVMASK, vtAngle, 8},
    {"RESIDUAL", OS_TYPE_RESIDUAL, vtReal, 8},
    {"GRADE", OS_TYPE_GRADE, vtRatio, 8},
    {"SIDESLOPE", OS_TYPE_SIDESLOPE, vtRatio, 8},
};

bool Known(uint32_t id) {
    return id < kValueTypeCount;
}

// Needs a known id, since it indexes the table unchecked. ELEV goes to VDIST, DIST and then REAL,
// whose base is itself, and the loop stops there.
uint32_t Root(uint32_t id) {
    while (kTypes[id].base != id)
        id = kTypes[id].base;
    return id;
}

// The null and infinity tests work on bits, because a floating-point comparison cannot recognise a
// NaN pattern: a NaN is unequal even to itself.
uint64_t RealBits(const void* value) {
    uint64_t bits;
    memcpy(&bits, value, 8);
    return bits;
}

bool IsNullReal(const void* value) {
    return objsvr::IsNullRealBits(RealBits(value));
}

void SetNullReal(void* value) {
    memcpy(value, &kNullRealBits, 8);
}

// Load and Store copy bytes instead of casting the pointer, so a value may lie at any alignment,
// such as inside a packed record.
template <typename T>
T Load(const void* value) {
    T v;
    memcpy(&v, value, sizeof v);
    return v;
}
template <typename T>
void Store(void* value, T v) {
    memcpy(value, &v, sizeof v);
}

// The object server's copy of the display name handed out by TyGetName.
VString* gTypeName = nullptr;

} // namespace

const char* TyGetNameI(uint32_t id) {
    return Known(id) ? kTypes[id].internalName : "";
}

// The result points into one shared string. The next call with a known id may overwrite or move
// that text, so a caller that keeps a name must copy it.
const char* TyGetName(uint32_t id) {
    if (!Known(id)) return "";
    char text[256];
    baselib::LoadModuleString(objsvr::OwnModule(), kTypes[id].nameStringId, text, sizeof text);
    // When creation fails the pointer stays null, so this call returns "" and the next one tries
    // again.
    if (!gTypeName)
        gTypeName = SvrCreateStringW(text, 0, -1);
    else
        gTypeName->Assign(text);
    return gTypeName ? gTypeName->GetText() : "";
}

uint32_t TyGetImmedBaseType(uint32_t id) {
    return Known(id) ? kTypes[id].base : 0;
}
uint32_t TyGetBaseType(uint32_t id) {
    return Known(id) ? Root(id) : 0;
}

// A type counts as a base of itself. Equality is tested before the root test, so a match on the
// root itself is still found: REAL is a base of NORTH, while VDIST is not, because the climb from
// NORTH ends at REAL without meeting it.
bool TyIsBaseTypeOf(uint32_t base, uint32_t id) {
    if (!Known(base) || !Known(id)) return false;
    for (;;) {
        if (id == base) return true;
        if (kTypes[id].base == id) return false;
        id = kTypes[id].base;
    }
}

// Only a climbs; the first of its ancestors that is also a base of b is the nearest common one.
// For NORTH and ELEV, NORTH and HDIST fail and DIST is returned.
uint32_t TyGetCommonBase(uint32_t a, uint32_t b) {
    if (!Known(a) || !Known(b)) return 0;
    for (;;) {
        if (TyIsBaseTypeOf(a, b)) return a;
        // The root of a is not a base of b either, so the two types are unrelated, as with DATE
        // and REAL.
        if (kTypes[a].base == a) return 0;
        a = kTypes[a].base;
    }
}

uint32_t TyGetSize(uint32_t id) {
    // The size is taken from the root's row, so the size column of a derived row has no effect
    // here.
    return Known(id) ? kTypes[Root(id)].size : 0;
}

void TyEnumTypes(VTypeEnumCallback* callback) {
    // The second probe reads the object's first word, its virtual table pointer, since the call
    // below goes through that table.
    if (!XebReadable(callback, sizeof(void*)) ||
        !XebReadable(*reinterpret_cast<void**>(callback), sizeof(void*)))
        return;
    // Id 0, the "<Null>" row, is not reported. A callback that returns false ends the enumeration.
    for (uint32_t id = 1; id < kValueTypeCount; ++id)
        if (!callback->OnType(id)) return;
}

bool TyIsUnsigned(uint32_t id) {
    // Exact ids are compared, without climbing to a root; CHAR, BOOL and ENUM do not count.
    return id == vtUInt8 || id == vtUInt16 || id == vtUInt32 || id == vtUInt;
}
bool TyIsInteger(uint32_t id) {
    // Relies on the ids from SINT8 to UINT being consecutive. A new id placed between them would
    // count as an integer.
    return id >= vtSInt8 && id <= vtUInt;
}

// BOOL has no null pattern, so it is answered before the pointer is looked at. Unknown types and
// unreadable values count as null.
bool TyIsNull(uint32_t id, const void* value) {
    if (id == vtBool) return false;
    if (!Known(id) || id == vtNull) return true;
    uint32_t root = Root(id);
    if (!XebReadable(value, kTypes[root].size)) return true;
    switch (root) {
    case vtChar:
        return Load<uint8_t>(value) == kNullChar;
    case vtSInt8:
        return Load<uint8_t>(value) == kNullSInt8;
    case vtUInt8:
        return Load<uint8_t>(value) == kNullUInt8;
    case vtSInt16:
        return Load<uint16_t>(value) == kNullSInt16;
    case vtUInt16:
        return Load<uint16_t>(value) == kNullUInt16;
    case vtSInt32:
    case vtInt:
    case vtDate:
        return Load<uint32_t>(value) == kNullSInt32;
    case vtUInt32:
    case vtUInt:
    case vtEnum:
    case vtTime:
    case vtGpsSecond:
        return Load<uint32_t>(value) == kNullUInt32;
    case vtObject:
    case vtString:
        // The value is itself a pointer, and it is null whenever its target cannot be read, not
        // just when it is zero.
        return !XebReadable(Load<const void*>(value), 1);
    case vtReal:
        return IsNullReal(value);
    case vtDateTime: {
        TyDateTime v = Load<TyDateTime>(value);
        // Both halves must be null; a date without a time is still a value.
        return v.date == kNullDate && v.time == kNullTime;
    }
    case vtGpsPeriod: {
        TyGpsPeriod v = Load<TyGpsPeriod>(value);
        return v.start == kNullGpsSecond && v.end == kNullGpsSecond;
    }
    case vtLLH:
    case vtXYZ: {
        const char* reals = static_cast<const char*>(value);
        // All three reals must be null here; TyIsAnyNull answers for a partly filled position.
        return IsNullReal(reals) && IsNullReal(reals + 8) && IsNullReal(reals + 16);
    }
    }
    // Each root except vtNull and vtBool has a case above, and those two returned earlier. A new
    // root without a case would be reported as null.
    return true;
}

bool TyIsAnyNull(uint32_t id, const void* value) {
    // Unreadable memory gives false here, whereas TyIsNull gives true for it.
    if ((id != vtLLH && id != vtXYZ) || !XebReadable(value, 24)) return false;
    const char* reals = static_cast<const char*>(value);
    return IsNullReal(reals) || IsNullReal(reals + 8) || IsNullReal(reals + 16);
}

// Writes the patterns that TyIsNull recognises, so the two switches must change together. BOOL
// values stay untouched.
void TySetNull(uint32_t id, void* value) {
    if (!Known(id) || id == vtBool || id == vtNull) return;
    uint32_t root = Root(id);
    if (!XebWritable(value, kTypes[root].size)) return;
    switch (root) {
    case vtChar:
        Store<uint8_t>(value, kNullChar);
        break;
    case vtSInt8:
        Store<uint8_t>(value, kNullSInt8);
        break;
    case vtUInt8:
        Store<uint8_t>(value, kNullUInt8);
        break;
    case vtSInt16:
        Store<uint16_t>(value, kNullSInt16);
        break;
    case vtUInt16:
        Store<uint16_t>(value, kNullUInt16);
        break;
    case vtSInt32:
    case vtInt:
    case vtDate:
        Store<uint32_t>(value, kNullSInt32);
        break;
    case vtUInt32:
    case vtUInt:
    case vtEnum:
    case vtTime:
    case vtGpsSecond:
        Store<uint32_t>(value, kNullUInt32);
        break;
    case vtObject:
    case vtString:
        // The old pointer is overwritten without a release; a caller that owns a reference must
        // drop it first.
        Store<void*>(value, nullptr);
        break;
    case vtReal:
        SetNullReal(value);
        break;
    case vtDateTime:
        Store(value, TyDateTime{kNullDate, kNullTime});
        break;
    case vtGpsPeriod:
        Store(value, TyGpsPeriod{kNullGpsSecond, kNullGpsSecond});
        break;
    case vtLLH:
    case vtXYZ:
        for (int i = 0; i < 3; ++i)
            SetNullReal(static_cast<char*>(value) + 8 * i);
        break;
    }
}

int32_t TyGetInfinity(const double* value) {
    // Unreadable memory gives 0, the same answer as a finite number.
    if (!XebReadable(value, 8)) return 0;
    uint64_t bits = RealBits(value);
    return bits == kPlusInfinityBits ? 1 : bits == kMinusInfinityBits ? -1 : 0;
}

void TySetInfinity(double* value, int32_t sign) {
    if (sign == 0 || !XebWritable(value, 8)) return;
    // Store takes its width from the constants, which must therefore be 64 bits wide to fill the
    // double.
    Store(value, sign > 0 ? kPlusInfinityBits : kMinusInfinityBits);
}

namespace {

// The root under which a numeric conversion treats a type: INT as SINT32, UINT as UINT32.
uint32_t NumericRoot(uint32_t id) {
    // Folding the pairs together makes INT to SINT32 a plain copy in TyConvertNumeric and spares
    // the switches below their own cases for INT and UINT.
    uint32_t root = Root(id);
    if (root == vtInt) return vtSInt32;
    if (root == vtUInt) return vtUInt32;
    return root;
}

bool IsConvertible(uint32_t root) {
    return (root >= vtSInt8 && root <= vtUInt32) || root == vtReal;
}

struct IntegerRange {
    int64_t lowest;
    int64_t highest;
};

// The default serves UINT32, so only integer roots may be passed. The bounds are 64-bit so that
// the signed and unsigned 32-bit ranges both fit.
IntegerRange RangeOf(uint32_t root) {
    switch (root) {
    case vtSInt8:
        return {-128, 127};
    case vtUInt8:
        return {0, 255};
    case vtSInt16:
        return {-32768, 32767};
    case vtUInt16:
        return {0, 65535};
    case vtSInt32:
        return {INT32_MIN, INT32_MAX};
    default:
        return {0, UINT32_MAX};
    }
}

// The type loaded decides the sign: the byte 0xFF becomes -1 as SINT8 and 255 as UINT8.
int64_t LoadInteger(uint32_t root, const void* value) {
    switch (root) {
    case vtSInt8:
        return Load<int8_t>(value);
    case vtUInt8:
        return Load<uint8_t>(value);
    case vtSInt16:
        return Load<int16_t>(value);
    case vtUInt16:
        return Load<uint16_t>(value);
    case vtSInt32:
        return Load<int32_t>(value);
    default:
        return Load<uint32_t>(value);
    }
}

// Stores the value reduced to the destination's width (the low bytes of its two's complement).
void StoreInteger(uint32_t root, void* value, int64_t v) {
    // Converting a negative number to unsigned is defined as wrapping, so -1 keeps its low bytes:
    // 255 in one byte, 65535 in two.
    uint64_t bits = static_cast<uint64_t>(v);
    switch (kTypes[root].size) {
    case 1:
        Store<uint8_t>(value, static_cast<uint8_t>(bits));
        break;
    case 2:
        Store<uint16_t>(value, static_cast<uint16_t>(bits));
        break;
    default:
        Store<uint32_t>(value, static_cast<uint32_t>(bits));
        break;
    }
}

// A real limited to -2147483648..4294967295 and truncated toward zero; false for a NaN that is
// not the null value (it stores 0).
bool RealToInteger(double real, int64_t* v) {
    // Must come before the limits: a NaN fails both comparisons and would reach the cast, whose
    // result is then undefined.
    if (isnan(real)) {
        *v = 0;
        return false;
    }
    // The limits span SINT32 and UINT32 together, which keeps the cast within int64_t. The
    // narrower range of the destination is checked by the caller: 3000000000.0 passes here but
    // fails for SINT32.
    if (real < -2147483648.0) real = -2147483648.0;
    if (real > 4294967295.0) real = 4294967295.0;
    *v = static_cast<int64_t>(real);
    return true;
}

} // namespace

bool TyConvertNumeric(uint32_t sourceId, const void* source, uint32_t destinationId, void* destination) {
    if (!Known(sourceId) || !Known(destinationId)) return false;
    uint32_t from = NumericRoot(sourceId), to = NumericRoot(destinationId);
    // The NULL type has size 0, so one byte is probed instead and a bad pointer is still refused.
    if (!XebReadable(source, kTypes[from].size ? kTypes[from].size : 1) ||
        !XebWritable(destination, kTypes[to].size ? kTypes[to].size : 1))
        return false;
    // Equal roots copy the bytes for any type, numeric or not, so null patterns survive. NORTH to
    // ELEV is such a copy, both being REAL. The copied pointer of a STRING or OBJECT gains no
    // reference.
    if (from == to) {
        if (source != destination) memmove(destination, source, kTypes[to].size);
        return true;
    }
    // An integer source is taken by its value, even when it is its type's null pattern (65535
    // as a UINT16 converts to -1 as a SINT16); any other null source gives the destination's
    // null.
    bool integerSource = from >= vtSInt8 && from <= vtUInt32;
    if (!integerSource && TyIsNull(sourceId, source)) {
        TySetNull(destinationId, destination);
        return true;
    }
    // Comes after the null branch, so a null DATE can still become a null REAL, while a DATE with
    // a value is refused and the destination stays unchanged.
    if (!IsConvertible(from) || !IsConvertible(to)) return false;

    if (to == vtReal) {
        // The source can only be an integer here, since REAL to REAL was copied above. A double
        // holds every 32-bit integer exactly.
        Store<double>(destination, static_cast<double>(LoadInteger(from, source)));
        return true;
    }
    int64_t v = 0;
    bool valid =
        from == vtReal ? RealToInteger(Load<double>(source), &v) : (v = LoadInteger(from, source), true);
    // The reduced value is stored before the range check, so false does not mean an untouched
    // destination: 300 to UINT8 leaves 44 and returns false.
    StoreInteger(to, destination, v);
    IntegerRange range = RangeOf(to);
    return valid && v >= range.lowest && v <= range.highest;
}
