// Value types: names, hierarchy, sizes, null values and numeric conversion.
#include "objserver/valuetypes.h"

#include <gtest/gtest.h>
#include <string.h>
#include <vector>

namespace {

// Tests compare bit patterns because a NaN is unequal even to itself, and == cannot tell one NaN
// from another.
uint64_t Bits(double value) {
    uint64_t bits;
    memcpy(&bits, &value, 8);
    return bits;
}
double FromBits(uint64_t bits) {
    double value;
    memcpy(&value, &bits, 8);
    return value;
}

// base is the next type up and root the end of that chain; a type without a base names itself in
// both. NORTH has base HDIST, and following the chain over DIST ends at REAL, which also gives it
// the size 8.
struct TypeRow {
    uint32_t id;
    const char* internalName;
    const char* displayName;
    uint32_t base;
    uint32_t root;
    uint32_t size;
};

// A sample across the table: roots, composite roots and unit kinds two levels down.
const TypeRow kTypeRows[] = {
    {vtNull, "<Null>", "NullType", vtNull, vtNull, 0},
    {vtChar, "CHAR", "Character", vtChar, vtChar, 1},
    {vtUInt16, "UINT16", "Unsigned 16-bit Integer", vtUInt16, vtUInt16, 2},
    {vtInt, "INT", "Integer", vtInt, vtInt, 4},
    {vtReal, "REAL", "Real", vtReal, vtReal, 8},
    {vtString, "STRING", "String", vtString, vtString, 4},
    {vtDateTime, "DATETIME", "DateTime", vtDateTime, vtDateTime, 8},
    {vtGpsPeriod, "GPSPERIOD", "GPS Period", vtGpsPeriod, vtGpsPeriod, 8},
    {vtLLH, "LLH", "Lat/Lon/Ht", vtLLH, vtLLH, 24},
    {vtXYZ, "XYZ", "Cartesian Coord (X,Y,Z)", vtXYZ, vtXYZ, 24},
    {vtDist, "DIST", "Distance", vtReal, vtReal, 8},
    {vtRatio, "RATIO", "Ratio", vtReal, vtReal, 8},
    {vtNorth, "NORTH", "Northing", vtHDist, vtReal, 8},
    {vtElev, "ELEV", "Elevation", vtVDist, vtReal, 8},
    {vtAzimuth, "AZIMUTH", "Azimuth", vtAngle, vtReal, 8},
    {vtSemiMajorAxis, "SEMIMAJORAXIS", "Semi-major Axis", vtDist, vtReal, 8},
    {vtResidual, "RESIDUAL", "Residual", vtReal, vtReal, 8},
    {vtSideSlope, "SIDESLOPE", "Side Slope", vtRatio, vtReal, 8},
};

TEST(ValueTypes, NamesBasesAndSizes) {
    for (const TypeRow& row : kTypeRows) {
        SCOPED_TRACE(row.internalName);
        EXPECT_STREQ(TyGetNameI(row.id), row.internalName);
        EXPECT_STREQ(TyGetName(row.id), row.displayName);
        EXPECT_EQ(TyGetImmedBaseType(row.id), row.base);
        EXPECT_EQ(TyGetBaseType(row.id), row.root);
        EXPECT_EQ(TyGetSize(row.id), row.size);
    }
}

TEST(ValueTypes, EveryIdAboveTheTableIsNeutral) {
    // 52 is the first id after the last type, 51. Such ids get neutral answers instead of a table
    // access out of range, and even a null pointer counts as their null value.
    for (uint32_t id : {52u, 100u, 0xFFFFFFFFu}) {
        EXPECT_STREQ(TyGetNameI(id), "");
        EXPECT_STREQ(TyGetName(id), "");
        EXPECT_EQ(TyGetBaseType(id), 0u);
        EXPECT_EQ(TyGetSize(id), 0u);
        EXPECT_FALSE(TyIsBaseTypeOf(vtReal, id));
        EXPECT_TRUE(TyIsNull(id, nullptr));
    }
}

TEST(ValueTypes, EveryUnitKindIsARealAndEveryOtherTypeItsOwnRoot) {
    for (uint32_t id = 0; id < kValueTypeCount; ++id) {
        SCOPED_TRACE(TyGetNameI(id));
        // The first 22 ids, 0 to 21, are roots, and everything from 22 on leads to REAL. A new
        // root type added behind the unit kinds would break this rule.
        EXPECT_EQ(TyGetBaseType(id), id < 22 ? id : uint32_t(vtReal));
        // The name is copied into a std::string at once, since the next TyGetName call overwrites
        // the shared text.
        EXPECT_NE(std::string(TyGetName(id)), "") << "every type has a display name";
    }
}

TEST(ValueTypes, DisplayNameIsOneSharedString) {
    const char* first = TyGetName(vtAngle);
    EXPECT_STREQ(first, "Angle");
    TyGetName(vtTemp);
    EXPECT_STREQ(first, "Temperature") << "a second call changes the text a first caller holds";
}

// The answer is the nearest type on both chains. NORTH goes over HDIST and ELEV over VDIST, and
// they meet at DIST. A type can be the common base itself, as DIST is for DIST and NORTH; DATE and
// REAL never meet, which gives 0.
TEST(ValueTypes, CommonBase) {
    struct Case {
        uint32_t a, b, common;
    } cases[] = {
        {vtNorth, vtElev, vtDist},  {vtHAng, vtDist, vtReal},    {vtDate, vtReal, 0},
        {vtEast, vtNorth, vtHDist}, {vtGrade, vtGrade, vtGrade}, {vtDist, vtNorth, vtDist},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TyGetCommonBase(c.a, c.b), c.common) << c.a << " " << c.b;
    // The supposed base comes first, the type to test second.
    EXPECT_TRUE(TyIsBaseTypeOf(vtDist, vtNorth));
    EXPECT_FALSE(TyIsBaseTypeOf(vtNorth, vtDist));
}

TEST(ValueTypes, IntegerAndUnsignedTestTheIdItself) {
    std::vector<uint32_t> integers, unsignedIds;
    for (uint32_t id = 0; id < kValueTypeCount; ++id) {
        if (TyIsInteger(id)) integers.push_back(id);
        if (TyIsUnsigned(id)) unsignedIds.push_back(id);
    }
    // The numeric ids are written out on purpose: within this range the odd ids are the unsigned
    // types, so renumbering the types shows up here.
    EXPECT_EQ(integers, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(unsignedIds, (std::vector<uint32_t>{3, 5, 7, 9}));
}

// Records every id it is given and asks to stop at one of them. The id is stored before the
// answer, so the stopping id is part of the list: stopAt 3 leaves 1, 2, 3. Because ids start at 1,
// stopAt 0 never stops the run.
class CountingCallback final : public VTypeEnumCallback {
public:
    explicit CountingCallback(uint32_t stopAt) : stopAt_(stopAt) {}
    bool OnType(uint32_t id) override {
        ids.push_back(id);
        return id != stopAt_;
    }
    std::vector<uint32_t> ids;

private:
    uint32_t stopAt_;
};

TEST(ValueTypes, EnumTypesRunsFromOneUntilTheCallbackStops) {
    CountingCallback all(0), three(3);
    TyEnumTypes(&all);
    TyEnumTypes(&three);
    // A null callback must simply be accepted.
    TyEnumTypes(nullptr);
    ASSERT_EQ(all.ids.size(), 51u);
    EXPECT_EQ(all.ids.front(), 1u);
    EXPECT_EQ(all.ids.back(), 51u);
    EXPECT_EQ(three.ids, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(ValueTypes, NullValuesOfEveryRoot) {
    // The bytes are in little-endian order, so the SINT16 null 0x8000 stands as 00 80. Signed
    // types use their smallest value, unsigned ones all bits set, and CHAR a zero byte. DATETIME
    // joins the null of a date with four FF bytes.
    struct Case {
        uint32_t id;
        std::vector<uint8_t> null;
    } cases[] = {
        {vtChar, {0}},
        {vtSInt8, {0x80}},
        {vtUInt8, {0xFF}},
        {vtSInt16, {0x00, 0x80}},
        {vtUInt16, {0xFF, 0xFF}},
        {vtInt, {0, 0, 0, 0x80}},
        {vtDate, {0, 0, 0, 0x80}},
        {vtEnum, {0xFF, 0xFF, 0xFF, 0xFF}},
        {vtGpsSecond, {0xFF, 0xFF, 0xFF, 0xFF}},
        {vtElev, {0, 0, 0, 0, 0, 0, 0xF8, 0xFF}},
        {vtDateTime, {0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}},
        {vtGpsPeriod, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TyGetNameI(c.id));
        // The filler 0x11 is not the null of any type listed, so the first check must fail and
        // each byte of the null has to come from TySetNull.
        std::vector<uint8_t> value(c.null.size(), 0x11);
        EXPECT_FALSE(TyIsNull(c.id, value.data()));
        TySetNull(c.id, value.data());
        EXPECT_EQ(value, c.null);
        EXPECT_TRUE(TyIsNull(c.id, value.data()));
    }
}

TEST(ValueTypes, RealNullIsEitherQuietNaNPatternAndNoOtherNaN) {
    double negative = FromBits(0xFFF8000000000000ull);
    EXPECT_TRUE(TyIsNull(vtReal, &negative));
    double positive = FromBits(0x7FF8000000000000ull);
    EXPECT_TRUE(TyIsNull(vtDist, &positive));
    // This differs from the positive null pattern in its lowest bit only, which shows that the
    // whole pattern counts and not just being a NaN.
    double otherNaN = FromBits(0x7FF8000000000001ull);
    EXPECT_FALSE(TyIsNull(vtReal, &otherNaN));
    // Both patterns are recognised, but only the one with the sign bit set is ever written here.
    double value = 1.5;
    TySetNull(vtAngle, &value);
    EXPECT_EQ(Bits(value), 0xFFF8000000000000ull);
}

TEST(ValueTypes, CompositeNullsNeedEveryPart) {
    // One part is null and the other is 5, so the value as a whole is not null.
    TyDateTime dateTime = {kNullDate, 5};
    EXPECT_FALSE(TyIsNull(vtDateTime, &dateTime));
    TyGpsPeriod period = {kNullGpsSecond, 5};
    EXPECT_FALSE(TyIsNull(vtGpsPeriod, &period));

    TyLLH point;
    TySetNull(vtLLH, &point);
    EXPECT_TRUE(TyIsNull(vtLLH, &point));
    EXPECT_TRUE(TyIsAnyNull(vtLLH, &point));
    // With one component set, the two questions part: the point is no longer null as a whole, but
    // latitude and longitude still are.
    point.height = 12.0;
    EXPECT_FALSE(TyIsNull(vtLLH, &point));
    EXPECT_TRUE(TyIsAnyNull(vtLLH, &point));
    point = {0.1, 0.2, 0.3};
    EXPECT_FALSE(TyIsAnyNull(vtLLH, &point));
    EXPECT_FALSE(TyIsAnyNull(vtReal, &point)) << "only LLH and XYZ have components";
}

TEST(ValueTypes, PointerRulesOfNulls) {
    EXPECT_FALSE(TyIsNull(vtBool, nullptr)) << "BOOL has no null value";
    EXPECT_TRUE(TyIsNull(vtSInt32, nullptr));
    EXPECT_TRUE(TyIsNull(vtNull, nullptr));
    // The value of a STRING is itself a pointer, so the address of that pointer is passed. 0x10
    // lies in a range that Windows leaves unmapped.
    void* unreadable = reinterpret_cast<void*>(0x10);
    EXPECT_TRUE(TyIsNull(vtString, &unreadable)) << "an unreadable string pointer counts as null";
    int32_t flag = 0;
    TySetNull(vtBool, &flag);
    EXPECT_EQ(flag, 0);
    // Without a value there are no components to look at, so the answer is false, whereas TyIsNull
    // treats a null pointer as null for most types tried here.
    EXPECT_FALSE(TyIsAnyNull(vtXYZ, nullptr));
}

TEST(ValueTypes, Infinities) {
    double value = 0;
    // Only the sign of the second argument matters: 5 stores plus infinity just as 1 would.
    TySetInfinity(&value, 5);
    EXPECT_EQ(Bits(value), 0x7FF0000000000000ull);
    EXPECT_EQ(TyGetInfinity(&value), 1);
    TySetInfinity(&value, -1);
    EXPECT_EQ(Bits(value), 0xFFF0000000000000ull);
    EXPECT_EQ(TyGetInfinity(&value), -1);
    TySetInfinity(&value, 0);
    EXPECT_EQ(TyGetInfinity(&value), -1) << "sign 0 stores nothing";
    value = 3.0;
    EXPECT_EQ(TyGetInfinity(&value), 0);
    EXPECT_EQ(TyGetInfinity(nullptr), 0);
}

// One numeric conversion: source value bytes, expected stored bytes and answer.
struct ConversionCase {
    const char* what;
    uint32_t from;
    double realSource; // used when from has the root REAL
    int64_t intSource; // used otherwise
    uint32_t to;
    int64_t expectInt; // stored integer (read in the destination's width)
    double expectReal; // stored real
    // False does not mean that nothing was stored. 300.7 becomes 300, or 0x12C, whose low byte
    // 0x2C is stored as 44 with the answer false. Dropping a fraction, as in -1.9 to -1, or
    // limiting a real to the 32-bit range still answers true.
    bool answer;
};

// Integer nulls are not treated as null in conversion: 65535 is the UINT16 null pattern, yet it
// arrives as -1 and not as the SINT16 null. Only a REAL source has its null carried over.
const ConversionCase kConversions[] = {
    {"300.7 into SINT8 keeps the low byte", vtDist, 300.7, 0, vtSInt8, 44, 0, false},
    {"-5.0 into SINT32", vtReal, -5.0, 0, vtSInt32, -5, 0, true},
    {"65535 UINT16 into SINT16", vtUInt16, 0, 65535, vtSInt16, -1, 0, false},
    {"-1.9 truncates toward zero", vtAngle, -1.9, 0, vtSInt16, -1, 0, true},
    {"4294967295.0 into UINT32", vtReal, 4294967295.0, 0, vtUInt, 4294967295LL, 0, true},
    {"1e12 is limited to 4294967295", vtReal, 1e12, 0, vtUInt32, 4294967295LL, 0, true},
    {"-1e12 is limited to -2147483648", vtReal, -1e12, 0, vtInt, -2147483648LL, 0, true},
    {"-1 SINT8 into UINT8", vtSInt8, 0, -1, vtUInt8, 255, 0, false},
    {"200 UINT8 into SINT8", vtUInt8, 0, 200, vtSInt8, -56, 0, false},
    {"INT into REAL", vtInt, 0, -123456, vtHDist, 0, -123456.0, true},
    {"UINT32 into REAL", vtUInt32, 0, 4000000000LL, vtReal, 0, 4000000000.0, true},
    {"INT into SINT32 is one root", vtInt, 0, 77, vtSInt32, 77, 0, true},
    {"the SINT8 pattern 0x80 is taken by value", vtSInt8, 0, -128, vtSInt32, -128, 0, true},
};

// Reads the stored bytes in the width and sign of the destination's root and widens them to 64
// bits. The byte FF is -1 as SINT8 but 255 as UINT8. The default case reads four unsigned bytes,
// so UINT and UINT32 give 4294967295 and not -1.
int64_t StoredInteger(uint32_t id, const uint8_t* bytes) {
    switch (TyGetBaseType(id)) {
    case vtSInt8:
        return static_cast<int8_t>(bytes[0]);
    case vtUInt8:
        return bytes[0];
    case vtSInt16: {
        int16_t v;
        memcpy(&v, bytes, 2);
        return v;
    }
    case vtUInt16: {
        uint16_t v;
        memcpy(&v, bytes, 2);
        return v;
    }
    case vtSInt32:
    case vtInt: {
        int32_t v;
        memcpy(&v, bytes, 4);
        return v;
    }
    default: {
        uint32_t v;
        memcpy(&v, bytes, 4);
        return v;
    }
    }
}

TEST(ValueTypes, ConvertNumeric) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.what);
        uint8_t source[8] = {}, destination[8] = {};
        // The source bytes are laid out in the type's own width. The integer -1 has all 64 bits
        // set, so copying one byte for SINT8 gives FF, which is -1 again.
        if (TyGetBaseType(c.from) == vtReal)
            memcpy(source, &c.realSource, 8);
        else
            memcpy(source, &c.intSource, TyGetSize(c.from)); // little-endian low bytes
        EXPECT_EQ(TyConvertNumeric(c.from, source, c.to, destination), c.answer);
        if (TyGetBaseType(c.to) == vtReal) {
            double stored;
            memcpy(&stored, destination, 8);
            // Exact comparison works here because the expected reals are whole numbers that a
            // double holds without rounding.
            EXPECT_EQ(stored, c.expectReal);
        } else {
            EXPECT_EQ(StoredInteger(c.to, destination), c.expectInt);
        }
    }
}

TEST(ValueTypes, ConvertNumericNullsAndRefusals) {
    double nullReal;
    TySetNull(vtReal, &nullReal);
    int16_t small = 7;
    // DIST takes its null from its root REAL, so a null set as vtReal is recognised. Converting a
    // null counts as success.
    EXPECT_TRUE(TyConvertNumeric(vtDist, &nullReal, vtSInt16, &small));
    // The cast is needed because the int16_t holds -32768, which would not equal the int constant
    // 0x8000, or 32768.
    EXPECT_EQ(static_cast<uint16_t>(small), 0x8000) << "a null source stores the destination's null";

    int32_t date = 100, out = 5;
    EXPECT_FALSE(TyConvertNumeric(vtDate, &date, vtSInt32, &out)) << "DATE is not a number";
    // A refused type leaves the destination as it was.
    EXPECT_EQ(out, 5);
    // The destination id 52 lies just past the table.
    EXPECT_FALSE(TyConvertNumeric(vtReal, &nullReal, 52, &out));
    EXPECT_FALSE(TyConvertNumeric(vtReal, nullptr, vtSInt32, &out));

    double nan = FromBits(0x7FF0000000000123ull);
    EXPECT_FALSE(TyConvertNumeric(vtReal, &nan, vtSInt32, &out)) << "a NaN that is not null has no integer";
    // Unlike the refused DATE, which left 5 in place, this NaN does change the destination: it
    // stores 0 and still answers false.
    EXPECT_EQ(out, 0);
}

} // namespace
