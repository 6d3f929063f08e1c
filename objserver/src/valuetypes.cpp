// The value-type table and the Ty functions that name, size, test, set and convert values.
#include "objserver/valuetypes.h"
#include "baselib/modulestring.h"

#include "objserver/vstring.h"

#include "baselib/readable.h"
#include "module.h"

#include <math.h>
#include <string.h>

namespace {

struct TypeInfo {
    const char* internalName;
    UINT nameStringId; // display name in the object server's string table
    uint32_t base;     // immediate base; a root is its own base
    uint32_t size;     // meaningful for roots only
};

const TypeInfo kTypes[kValueTypeCount] = {
    {"<Null>", 1, vtNull, 0},
    {"CHAR", 2, vtChar, 1},
    {"SINT8", 3, vtSInt8, 1},
    {"UINT8", 4, vtUInt8, 1},
    {"SINT16", 5, vtSInt16, 2},
    {"UINT16", 6, vtUInt16, 2},
    {"SINT32", 7, vtSInt32, 4},
    {"UINT32", 8, vtUInt32, 4},
    {"INT", 42, vtInt, 4},
    {"UINT", 43, vtUInt, 4},
    {"ENUM", 9, vtEnum, 4},
    {"REAL", 10, vtReal, 8},
    {"BOOL", 11, vtBool, 4},
    {"OBJECT", 12, vtObject, 4},
    {"STRING", 44, vtString, 4},
    {"DATE", 13, vtDate, 4},
    {"TIME", 14, vtTime, 4},
    {"DATETIME", 213, vtDateTime, 8},
    {"GPSSECOND", 46, vtGpsSecond, 4},
    {"GPSPERIOD", 51, vtGpsPeriod, 8},
    {"LLH", 16, vtLLH, 24},
    {"XYZ", 17, vtXYZ, 24},
    {"DIST", 20, vtReal, 8},
    {"AREA", 21, vtReal, 8},
    {"VOLUME", 22, vtReal, 8},
    {"ANGLE", 23, vtReal, 8},
    {"PRESS", 24, vtReal, 8},
    {"TEMP", 25, vtReal, 8},
    {"RATIO", 247, vtReal, 8},
    {"SCALEF", 26, vtReal, 8},
    {"HDIST", 27, vtDist, 8},
    {"VDIST", 28, vtDist, 8},
    {"SDIST", 29, vtDist, 8},
    {"NORTH", 30, vtHDist, 8},
    {"EAST", 31, vtHDist, 8},
    {"ELEV", 32, vtVDist, 8},
    {"HANG", 33, vtAngle, 8},
    {"VANG", 34, vtAngle, 8},
    {"AZIMUTH", 35, vtAngle, 8},
    {"LAT", 36, vtAngle, 8},
    {"LON", 37, vtAngle, 8},
    {"CHAINAGE", 38, vtDist, 8},
    {"TARGHT", 39, vtVDist, 8},
    {"INSTRHT", 40, vtVDist, 8},
    {"PRISMCONST", 41, vtDist, 8},
    {"HUMIDITY", 47, vtReal, 8},
    {"SEMIMAJORAXIS", 48, vtDist, 8},
    {"FLATTENING", 49, vtReal, 8},
    {"ELEVMASK", 50, vtAngle, 8},
    {"RESIDUAL", 245, vtReal, 8},
    {"GRADE", 15, vtRatio, 8},
    {"SIDESLOPE", 243, vtRatio, 8},
};

bool Known(uint32_t id) {
    return id < kValueTypeCount;
}

uint32_t Root(uint32_t id) {
    while (kTypes[id].base != id)
        id = kTypes[id].base;
    return id;
}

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

const char* TyGetName(uint32_t id) {
    if (!Known(id)) return "";
    char text[256];
    baselib::LoadModuleString(objsvr::OwnModule(), kTypes[id].nameStringId, text, sizeof text);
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

bool TyIsBaseTypeOf(uint32_t base, uint32_t id) {
    if (!Known(base) || !Known(id)) return false;
    for (;;) {
        if (id == base) return true;
        if (kTypes[id].base == id) return false;
        id = kTypes[id].base;
    }
}

uint32_t TyGetCommonBase(uint32_t a, uint32_t b) {
    if (!Known(a) || !Known(b)) return 0;
    for (;;) {
        if (TyIsBaseTypeOf(a, b)) return a;
        if (kTypes[a].base == a) return 0;
        a = kTypes[a].base;
    }
}

uint32_t TyGetSize(uint32_t id) {
    return Known(id) ? kTypes[Root(id)].size : 0;
}

void TyEnumTypes(VTypeEnumCallback* callback) {
    if (!XebReadable(callback, sizeof(void*)) ||
        !XebReadable(*reinterpret_cast<void**>(callback), sizeof(void*)))
        return;
    for (uint32_t id = 1; id < kValueTypeCount; ++id)
        if (!callback->OnType(id)) return;
}

bool TyIsUnsigned(uint32_t id) {
    return id == vtUInt8 || id == vtUInt16 || id == vtUInt32 || id == vtUInt;
}
bool TyIsInteger(uint32_t id) {
    return id >= vtSInt8 && id <= vtUInt;
}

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
        return !XebReadable(Load<const void*>(value), 1);
    case vtReal:
        return IsNullReal(value);
    case vtDateTime: {
        TyDateTime v = Load<TyDateTime>(value);
        return v.date == kNullDate && v.time == kNullTime;
    }
    case vtGpsPeriod: {
        TyGpsPeriod v = Load<TyGpsPeriod>(value);
        return v.start == kNullGpsSecond && v.end == kNullGpsSecond;
    }
    case vtLLH:
    case vtXYZ: {
        const char* reals = static_cast<const char*>(value);
        return IsNullReal(reals) && IsNullReal(reals + 8) && IsNullReal(reals + 16);
    }
    }
    return true;
}

bool TyIsAnyNull(uint32_t id, const void* value) {
    if ((id != vtLLH && id != vtXYZ) || !XebReadable(value, 24)) return false;
    const char* reals = static_cast<const char*>(value);
    return IsNullReal(reals) || IsNullReal(reals + 8) || IsNullReal(reals + 16);
}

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
    if (!XebReadable(value, 8)) return 0;
    uint64_t bits = RealBits(value);
    return bits == kPlusInfinityBits ? 1 : bits == kMinusInfinityBits ? -1 : 0;
}

void TySetInfinity(double* value, int32_t sign) {
    if (sign == 0 || !XebWritable(value, 8)) return;
    Store(value, sign > 0 ? kPlusInfinityBits : kMinusInfinityBits);
}

namespace {

// The root under which a numeric conversion treats a type: INT as SINT32, UINT as UINT32.
uint32_t NumericRoot(uint32_t id) {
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
    if (isnan(real)) {
        *v = 0;
        return false;
    }
    if (real < -2147483648.0) real = -2147483648.0;
    if (real > 4294967295.0) real = 4294967295.0;
    *v = static_cast<int64_t>(real);
    return true;
}

} // namespace

bool TyConvertNumeric(uint32_t sourceId, const void* source, uint32_t destinationId, void* destination) {
    if (!Known(sourceId) || !Known(destinationId)) return false;
    uint32_t from = NumericRoot(sourceId), to = NumericRoot(destinationId);
    if (!XebReadable(source, kTypes[from].size ? kTypes[from].size : 1) ||
        !XebWritable(destination, kTypes[to].size ? kTypes[to].size : 1))
        return false;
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
    if (!IsConvertible(from) || !IsConvertible(to)) return false;

    if (to == vtReal) {
        Store<double>(destination, static_cast<double>(LoadInteger(from, source)));
        return true;
    }
    int64_t v = 0;
    bool valid =
        from == vtReal ? RealToInteger(Load<double>(source), &v) : (v = LoadInteger(from, source), true);
    StoreInteger(to, destination, v);
    IntegerRange range = RangeOf(to);
    return valid && v >= range.lowest && v <= range.highest;
}
