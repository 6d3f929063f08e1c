// The transformation record (XFORM) and the geodetic position records (WGS84LLH, LocalLLH).
#include "../records/recordkit.h"

#include "recschema/recgeodetic.h"
#include "recschema/rectransform.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace rstest;

namespace {

// These tests read and write transformation and geodetic position lines and check the properties,
// the text and the values left in the layout object. A transformation line has the same columns in
// both layouts, whereas a position line changes the width of its id (16 or 4) and height (16 or
// 10) and keeps latitude and longitude at 16. Positions are held in radians and heights in metres,
// and the writer converts them back. Parsing also updates the layout, with the initial set-up from
// a transformation and with quality and method from a position, so the order of parses on one
// layout matters.
const std::string kTransform =
    "97  " + Left("NZGD2000.xfm", 20) + Left("New Zealand TM", 20) + Left("NZTM", 20) + "1";

// Builds a long line for the two-digit record type given: 4 + 5 * 16 = 84 columns, then the
// quality and method digits at 84 and 85. "26" stands for quality 1 and method 5, each digit being
// one more than its value.
std::string LongGeodetic(const char* type) {
    return std::string(type) + "  " + Right("W1", 16) + Left("-41.2865", 16) + Left("174.7762", 16) +
           Left("25.3000", 16) + Left("TRIG", 16) + "26";
}
// The short counterpart: 4 + 4 + 16 + 16 + 10 + 16 = 66 columns before the digits. It carries "MS"
// in the derivation columns, and "51" stands for quality 4 and method 0.
std::string ShortGeodetic(const char* type) {
    return std::string(type) + "MS" + Right("W2", 4) + Left("51.4779", 16) + Left("-0.0015", 16) +
           Left("45.0000", 10) + Left("OBSERVATORY", 16) + "51";
}

TEST(GeodeticRecords, LinesRoundTripInBothLayouts) {
    const LineCase kCases[] = {
        {"XFORM, long", ClassId::VRecTransform, 1, kTransform},
        {"XFORM, short", ClassId::VRecTransform, 0, kTransform},
        {"XFORM without texts", ClassId::VRecTransform, 0, "97  " + Blanks(60) + "0"},
        {"WGS84LLH, long", ClassId::VRecWGS84LLH, 1, LongGeodetic("98")},
        {"WGS84LLH, short", ClassId::VRecWGS84LLH, 0, ShortGeodetic("98")},
        {"WGS84LLH without values, long", ClassId::VRecWGS84LLH, 1, "98  " + Blanks(80) + "00"},
        {"LocalLLH, long", ClassId::VRecLocalLLH, 1, LongGeodetic("99")},
        {"LocalLLH, short", ClassId::VRecLocalLLH, 0, ShortGeodetic("99")},
        {"LocalLLH without values, short", ClassId::VRecLocalLLH, 0,
         "99  " + Blanks(4 + 32 + 10 + 16) + "00"},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
    // The sizes pin the sample lines themselves, since other tests cut them at fixed columns such
    // as 64 and 84.
    EXPECT_EQ(kTransform.size(), 65u);
    EXPECT_EQ(LongGeodetic("98").size(), 86u);
    EXPECT_EQ(ShortGeodetic("98").size(), 68u);
}

TEST(TransformRecord, TextsAndTheInitialSetUp) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> transform = Parsed(ClassId::VRecTransform, kTransform, layout.get());
    ExpectProps(transform.get(),
                {TextProp(ClassId::VRecTransform, RecTransformProp::FileName, "NZGD2000.xfm"),
                 TextProp(ClassId::VRecTransform, RecTransformProp::Description, "New Zealand TM"),
                 TextProp(ClassId::VRecTransform, RecTransformProp::DatumZone, "NZTM"),
                 IntProp(ClassId::VRecTransform, RecTransformProp::InitCoordSetup, 1),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 97)},
                "XFORM");
    // This value of 1 is also the starting point for the next check, where it has to be
    // overwritten with 0.
    EXPECT_EQ(layout->GetInitCoordSetup(), 1);

    // Not a digit in column 64: 0 ("Arbitrary"), also in the context.
    Parsed(ClassId::VRecTransform, kTransform.substr(0, 64) + "K", layout.get());
    EXPECT_EQ(layout->GetInitCoordSetup(), 0);

    // A file name of 25 characters is written whole and moves the later fields five columns.
    rstest::SetText(transform.get(), ClassId::VRecTransform, RecTransformProp::FileName,
                    "c:\\survey\\nz\\nzgd2000.xfm");
    std::string line = rstest::Format(transform.get(), layout.get());
    // The rest of the sample starts at column 24, after the 4 code columns and the 20 of the file
    // name, and follows the longer name without a gap.
    EXPECT_EQ(line, "97  c:\\survey\\nz\\nzgd2000.xfm" + kTransform.substr(24));
    // The digit moves from column 64 to 69. It is still "1" although the layout now holds 0, so
    // the writer takes the record's own value and not the one in the layout.
    EXPECT_EQ(line.substr(69), "1");
}

// Latitude and longitude are 16 columns of decimal degrees in both layouts and whatever the
// angle unit; only the point id and the height follow the layout.
TEST(GeodeticPositionRecord, DegreesInBothLayouts) {
    // The value tells the units apart: converted with the layout's unit, it would be written as
    // about 38.1972 in gons and 611.1550 in mils.
    const double kLatitude = 0.6; // radians: 34.37746770784939 degrees
    for (uint32_t classId : {ClassId::VRecWGS84LLH, ClassId::VRecLocalLLH}) {
        for (int32_t vqxType : {0, 1}) {
            for (int32_t angleUnit : {0, 1, 2, 9}) {
                rstest::Owned<VVQXInfo> layout = UnitLayout(vqxType, 0, 0, angleUnit);
                rstest::Owned<VRecBase> position = rstest::Create<VRecBase>(classId);
                // Just the latitude is set, and the check below cuts out its field alone, so the
                // other properties need no values.
                ASSERT_TRUE(
                    SetProps(position.get(), {RealProp(classId, RecGeodeticProp::Latitude, kLatitude)}));
                std::string line = rstest::Format(position.get(), layout.get());
                // The latitude follows the 4 code columns and the id, so it starts at 4 + 16 = 20
                // in the long layout and at 4 + 4 = 8 in the short one.
                uint32_t latitudeColumn = vqxType == 1 ? 20 : 8;
                EXPECT_EQ(line.substr(latitudeColumn, 16), Left("34.3775", 16))
                    << std::hex << classId << std::dec << ", layout " << vqxType << ", angle unit "
                    << angleUnit;
            }
        }
    }
}

TEST(GeodeticPositionRecord, ShortLineValuesAndContext) {
    // Gons are chosen so that a latitude read in the layout's angle unit would give a wrong value,
    // while US survey feet show that the height does use the distance unit.
    rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 2, 1); // US survey feet, gons
    rstest::Owned<VRecBase> position = Parsed(ClassId::VRecLocalLLH, ShortGeodetic("99"), layout.get());
    // The recorded id fills both the working and the original id. In the digits "51", the 1 is a
    // real value, method 0, and must not be confused with the absent value -1.
    ExpectProps(position.get(),
                {TextProp(ClassId::VRecLocalLLH, RecGeodeticProp::PointId, "W2"),
                 TextProp(ClassId::VRecLocalLLH, RecGeodeticProp::OriginalPointId, "W2"),
                 RealProp(ClassId::VRecLocalLLH, RecGeodeticProp::Latitude, 51.4779 * kDegree),
                 RealProp(ClassId::VRecLocalLLH, RecGeodeticProp::Longitude, -0.0015 * kDegree),
                 RealProp(ClassId::VRecLocalLLH, RecGeodeticProp::Height, 45.0 * kUsFoot),
                 TextProp(ClassId::VRecLocalLLH, RecGeodeticProp::Description, "OBSERVATORY"),
                 IntProp(ClassId::VRecLocalLLH, RecGeodeticProp::Quality, 4),
                 IntProp(ClassId::VRecLocalLLH, RecGeodeticProp::Method, 0),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 99)},
                "short LocalLLH");
    EXPECT_EQ(layout->GetQuality(), 4);
    EXPECT_EQ(layout->GetMethod(), 0);

    // The working id may change; the line keeps the recorded one.
    rstest::SetText(position.get(), ClassId::VRecLocalLLH, RecGeodeticProp::PointId, "9002");
    // The writer uses the original id, still "W2", so "9002" does not appear in the line.
    EXPECT_EQ(rstest::Format(position.get(), layout.get()), ShortGeodetic("99"));
}

TEST(GeodeticPositionRecord, QualityAndMethodDigits) {
    // Each digit is read on its own as d - 1, so one may be absent while the other has a value: "
    // 1" gives quality -1 and method 0 and is written as "01". The highest digit, 9, gives 8.
    const struct {
        std::string digits;
        int32_t quality, method;
        std::string written;
    } kCases[] = {
        {"36", 2, 5, "36"},  {" 1", -1, 0, "01"}, {"  ", -1, -1, "00"},
        {"9-", 8, -1, "90"}, {"", -1, -1, "00"},
    };
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    for (const auto& c : kCases) {
        // An impossible method is put into the shared layout before each parse, so that the later
        // check proves the parse replaced it, even with -1.
        layout->SetMethod(33);
        rstest::Owned<VRecBase> position =
            Parsed(ClassId::VRecWGS84LLH, LongGeodetic("98").substr(0, 84) + c.digits, layout.get());
        ExpectProps(position.get(),
                    {IntProp(ClassId::VRecWGS84LLH, RecGeodeticProp::Quality, c.quality),
                     IntProp(ClassId::VRecWGS84LLH, RecGeodeticProp::Method, c.method)},
                    "digits '" + c.digits + "'");
        EXPECT_EQ(layout->GetQuality(), c.quality) << c.digits;
        EXPECT_EQ(layout->GetMethod(), c.method) << c.digits;
        EXPECT_EQ(rstest::Format(position.get(), layout.get()).substr(84), c.written) << c.digits;
    }
}

// The two position records differ in their lines only in the record type.
TEST(GeodeticPositionRecord, WGS84AndLocalDifferOnlyInTheirType) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    // The line read here carries type 99, not the 98 of this class, so that both records start
    // from identical text.
    rstest::Owned<VRecBase> wgs = Parsed(ClassId::VRecWGS84LLH, LongGeodetic("99"), layout.get());
    rstest::Owned<VRecBase> local = Parsed(ClassId::VRecLocalLLH, LongGeodetic("99"), layout.get());
    int32_t type = 98;
    // The first two columns of the written line come from the record type property, so setting 98
    // is all it takes to turn the output into the other record's line. The value is passed by
    // address, as an int32_t.
    SvrSetPropValue(wgs.get(), ClassId::VRecBase, RecBaseProp::RecordType, &type);
    EXPECT_EQ(rstest::Format(wgs.get(), layout.get()), LongGeodetic("98"));
    EXPECT_EQ(rstest::Format(local.get(), layout.get()), LongGeodetic("99"));
}

} // namespace
