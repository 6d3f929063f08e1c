// The field list kit on its own: one list of fields run by the reader and by the writer. The
// reader takes every field at its fixed column; the writer appends each field after the one
// before, so an over-long id moves the later columns of the written line but never the
// columns a line is read from.
#include "records/linefields.h"

#include "baselib/angles.h"

#include <gtest/gtest.h>

#include <string>

using namespace RecordLine;

namespace {

// A level of an id kept twice, a northing and an easting, a height written whole with three
// decimals, a latitude in degrees with as many decimals as fit and a text cut to its width.
struct SampleData {
    VString* working = nullptr;
    VString* recorded = nullptr;
    double northing = NullReal();
    double easting = NullReal();
    double height = NullReal();
    double latitude = NullReal();
    VString* code = nullptr;

    ~SampleData() {
        ReleaseString(&working);
        ReleaseString(&recorded);
        ReleaseString(&code);
    }
    void Line(LineFields& fields) {
        fields.PointId(working, recorded, kIdWidth);
        fields.NorthEast(northing, easting, kDistance);
        fields.Number(height, {NumberKind::Distance, kNumberWidth, 3, Fit::Whole});
        fields.Number(latitude, {NumberKind::Degrees, Columns(16), 12, Fit::Room});
        fields.LeftTextCut(code, Columns(6));
    }
};

std::string TextOf(VString* text) {
    return text ? text->GetText() : "<none>";
}

void Read(SampleData& data, const char* line, const LineUnits& units) {
    LineReader reader(line);
    LineFieldReader fields(reader, units, nullptr);
    data.Line(fields);
}

std::string Written(SampleData& data, const LineUnits& units) {
    char out[256];
    LineWriter writer(out, sizeof out, false);
    LineFieldWriter fields(writer, units);
    data.Line(fields);
    return out;
}

const double kDegree = baselib::kPi / 180.0;

TEST(LineFields, ReadAndWrittenByOneList) {
    LineUnits units; // short layout, northing first, metres, angles in gons below
    units.angleUnit = 1;
    const std::string line =
        "  P1" + std::string("100.5     ") + "200.25    " + "1.500     " + "45.5            " + "CODE12";
    SampleData data;
    Read(data, line.c_str(), units);
    EXPECT_EQ(TextOf(data.working), "P1");
    EXPECT_EQ(TextOf(data.recorded), "P1");
    EXPECT_DOUBLE_EQ(data.northing, 100.5);
    EXPECT_DOUBLE_EQ(data.easting, 200.25);
    EXPECT_DOUBLE_EQ(data.height, 1.5);
    EXPECT_NEAR(data.latitude, 45.5 * kDegree, 1e-15); // degrees whatever the angle unit
    EXPECT_EQ(TextOf(data.code), "CODE12");
    EXPECT_EQ(Written(data, units), "  P1100.5000  200.2500  1.500     45.500000000000 CODE12");
}

TEST(LineFields, TheCoordinateOrderSwapsTheColumns) {
    LineUnits units;
    units.coordOrder = 1;
    SampleData data;
    Read(data, "  P1100       200", units);
    EXPECT_DOUBLE_EQ(data.easting, 100.0);
    EXPECT_DOUBLE_EQ(data.northing, 200.0);
    EXPECT_EQ(Written(data, units).substr(0, 24), "  P1100.0000  200.0000  ");
}

// Reading keeps its columns whatever the id; writing moves the later fields by the id's extra
// characters and cuts the text to its width.
TEST(LineFields, AnOverlongIdMovesOnlyTheWrittenColumns) {
    LineUnits units;
    SampleData data;
    Read(data, "12345.5       7", units); // the id's field is "1234"
    EXPECT_EQ(TextOf(data.recorded), "1234");
    EXPECT_DOUBLE_EQ(data.northing, 5.5);
    EXPECT_DOUBLE_EQ(data.easting, 7.0);
    ReleaseString(&data.recorded);
    data.recorded = SvrCreateStringW("ABCDE", 0, -1);
    ReleaseString(&data.code);
    data.code = SvrCreateStringW("FENCELINE", 0, -1);
    EXPECT_EQ(Written(data, units), "ABCDE5.5000    7.0000    " + std::string(10 + 16, ' ') + "FENCEL");
}

} // namespace
