// The projection classes through the object server, on the worked examples of EPSG Guidance
// Note 7-2 (the kernels' own tests hold the full tables) and round trips.
#include "classsupport.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using namespace gxtest;

// The level that holds the four values shared by these projections: 0 is the false easting, 1 the
// false northing, 2 the latitude of origin and 3 its longitude, both in radians.
constexpr uint32_t kBase = ClassId::VProjectionBase;

double Dms(double d, double m, double s) {
    // The sign comes from the degrees alone and applies to the whole angle, so minutes and seconds
    // are given as positive numbers: (-99, 30, 0) is -99.5 degrees. The result is in radians.
    return (d < 0 ? -1 : 1) * (fabs(d) + m / 60.0 + s / 3600.0) * kDeg;
}

void SetBase(VProjection* p, double fe, double fn, double lat0, double lon0) {
    // A failed ASSERT returns from this helper but not from the test that called it.
    ASSERT_TRUE(RealProp::Set(p, kBase, 0, fe));
    ASSERT_TRUE(RealProp::Set(p, kBase, 1, fn));
    ASSERT_TRUE(RealProp::Set(p, kBase, 2, lat0));
    ASSERT_TRUE(RealProp::Set(p, kBase, 3, lon0));
}

TEST(ProjectionClasses, TransverseMercatorOnTheGuidanceNoteExample) {
    auto tm = Make<VProjection>(ClassId::VTransverseMercator);
    SetBase(tm.get(), 400000.0, -100000.0, 49.0 * kDeg, -2.0 * kDeg);
    ASSERT_TRUE(
        RealProp::Set(tm.get(), ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor, 0.9996012717));
    // The ellipsoid is no part of a projection and is handed to each conversion, so the same pair
    // must go to Forward and Inverse.
    const XfEllipsoidPair airy = TableEllipsoid(1);
    const double llh[3] = {Dms(50, 30, 0), Dms(0, 30, 0), 12.0};
    double grid[3], back[3];
    tm->Forward(&airy, llh, grid);
    // PROJ's exact transverse Mercator gives 577274.98381, 69740.49227 (the kernel's tests hold
    // the command); the note's own series rounds to 577274.99, 69740.50.
    EXPECT_NEAR(grid[0], 577274.98381, 0.0005);
    EXPECT_NEAR(grid[1], 69740.49227, 0.0005);
    EXPECT_NEAR(grid[0], 577274.99, 0.01);
    EXPECT_NEAR(grid[1], 69740.50, 0.01);
    // A projection leaves the height as it is.
    EXPECT_EQ(grid[2], 12.0);
    tm->Inverse(&airy, grid, back);
    EXPECT_NEAR(back[0], llh[0], 1e-10);
    EXPECT_NEAR(back[1], llh[1], 1e-10);
    // A new scale reaches the next conversion.
    ASSERT_TRUE(RealProp::Set(tm.get(), ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor, 1.0));
    double rescaled[3];
    tm->Forward(&airy, llh, rescaled);
    // The scale acts on the distance from the false easting and not on the easting itself, so the
    // offsets are compared. The change is about 70.7 m here, so a constant still worked out from
    // the old scale would be seen at once.
    EXPECT_NEAR(rescaled[0] - 400000.0, (grid[0] - 400000.0) / 0.9996012717, 1e-3);
}

TEST(ProjectionClasses, UtmZoneFixesTheOriginAndTheHemisphereTheFalseNorthing) {
    auto utm = Make<VProjection>(ClassId::VUTM);
    // Zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees east. A point there on the
    // equator has no offset of its own, so the grid shows the false easting and northing alone,
    // whatever the ellipsoid.
    const uint8_t zone = 31;
    ASSERT_TRUE(SvrSetPropValue(utm.get(), ClassId::VUTM, UtmProp::Zone, &zone));
    const double llh[3] = {0.0, 3.0 * kDeg, 0.0};
    double grid[3];
    utm->Forward(nullptr, llh, grid);
    EXPECT_NEAR(grid[0], 500000.0, 1e-6);
    EXPECT_NEAR(grid[1], 0.0, 1e-6);
    // The hemisphere comes from the property and not from the sign of the latitude: the same point
    // on the equator moves from northing 0 to 10000000.
    ASSERT_TRUE(U32Prop::Set(utm.get(), ClassId::VUTM, UtmProp::Hemisphere, nsSouth));
    utm->Forward(nullptr, llh, grid);
    EXPECT_NEAR(grid[1], 10000000.0, 1e-6);
    // These are the nearest values outside the permitted zones 1 to 60; the next loop takes the
    // two ends themselves.
    for (uint8_t bad : {uint8_t(0), uint8_t(61)})
        EXPECT_FALSE(SvrSetPropValue(utm.get(), ClassId::VUTM, UtmProp::Zone, &bad));
    for (uint8_t good : {uint8_t(1), uint8_t(60)})
        EXPECT_TRUE(SvrSetPropValue(utm.get(), ClassId::VUTM, UtmProp::Zone, &good));
}

TEST(ProjectionClasses, UtmPayloadIsTheZoneWidenedAndTheNorthFlag) {
    auto utm = Make<VProjection>(ClassId::VUTM);
    const uint8_t zone = 33;
    ASSERT_TRUE(SvrSetPropValue(utm.get(), ClassId::VUTM, UtmProp::Zone, &zone));
    ASSERT_TRUE(U32Prop::Set(utm.get(), ClassId::VUTM, UtmProp::Hemisphere, nsSouth));
    // Zone 33 is 0x21, written as two bytes with the low one first. The third byte is a flag for
    // north, so nsSouth is written as 0. The length 3 is given because the text would otherwise
    // end at the first zero byte.
    EXPECT_EQ(PayloadOf(utm.get()), std::string("\x21\x00\x00", 3));
    // The flag here is 5 and not 1, to show that a nonzero value other than 1 is read as north
    // too.
    const std::string north("\x21\x00\x05", 3);
    auto read = Make<VProjection>(ClassId::VUTM);
    read->Unpack(reinterpret_cast<const uint8_t*>(north.data()), 3);
    uint8_t readZone = 0;
    SvrGetPropValue(read.get(), ClassId::VUTM, UtmProp::Zone, &readZone);
    EXPECT_EQ(readZone, 33);
    EXPECT_EQ(U32Prop::Get(read.get(), ClassId::VUTM, UtmProp::Hemisphere), static_cast<uint32_t>(nsNorth));
}

// The origin is in radians while the spans are in degrees. own4 and own5 are properties 0 and 1 of
// the class's own level: own4 is a scale for most rows, but for Lambert the two are the standard
// parallels.
struct RoundTrip {
    const char* what;
    uint32_t classId;
    int ellipsoid;
    double fe, fn, lat0, lon0, own4, own5;
    double latSpan, lonSpan; // degrees either side of the origin
};

class ProjectionRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(ProjectionRoundTrip, ForwardThenInverseReturnsEveryPointBelowAMillimetre) {
    const RoundTrip& c = GetParam();
    auto p = Make<VProjection>(c.classId);
    SetBase(p.get(), c.fe, c.fn, c.lat0, c.lon0);
    ASSERT_TRUE(RealProp::Set(p.get(), c.classId, 0, c.own4));
    // Only these two classes have a second real of their own. The other rows hold 0 in own5, and
    // it is not used.
    if (c.classId == ClassId::VObliqueMercator || c.classId == ClassId::VLambert2Parallel) {
        ASSERT_TRUE(RealProp::Set(p.get(), c.classId, 1, c.own5));
    }
    const XfEllipsoidPair pair = TableEllipsoid(c.ellipsoid);
    double worst = 0.0;
    // Quarter steps give nine values each way, 81 points in all. The spans in the table have
    // quarters that are exact in binary, so the sum reaches the far edge exactly; with a span such
    // as 0.3 rounding could drop the last step.
    for (double dLat = -c.latSpan; dLat <= c.latSpan; dLat += c.latSpan / 4) {
        for (double dLon = -c.lonSpan; dLon <= c.lonSpan; dLon += c.lonSpan / 4) {
            const double llh[3] = {c.lat0 + dLat * kDeg, c.lon0 + dLon * kDeg, 55.0};
            double grid[3], back[3];
            p->Forward(&pair, llh, grid);
            p->Inverse(&pair, grid, back);
            // Longitudes come back in [−180°, 180°).
            const double dLambda = remainder(back[1] - llh[1], 2 * kPi);
            // The angles become metres on a sphere of mean earth radius, with the longitude
            // shortened by the cosine of the latitude. That is close enough for judging an error
            // of a millimetre.
            const double d = 6371000.0 * hypot(back[0] - llh[0], dLambda * cos(llh[0]));
            worst = fmax(worst, fmax(d, fabs(back[2] - 55.0)));
        }
    }
    EXPECT_LT(worst, 1e-3) << c.what;
}

// All lengths are in metres, so the false easting for Texas is converted from feet: 2000000 *
// 0.3048006096 = 609601.2192. The second Borneo row changes only the sign of the latitude of
// origin. The last row has its meridian at 179 degrees with a span of 3, so its points run from
// 176 to 182 degrees.
const RoundTrip kRoundTrips[] = {
    {"Lambert 2SP, Texas", ClassId::VLambert2Parallel, 5, 2000000.0 * 0.3048006096, 0.0, Dms(27, 50, 0),
     Dms(-99, 0, 0), Dms(30, 17, 0), Dms(28, 23, 0), 3.0, 4.0},
    {"oblique Mercator, Borneo", ClassId::VObliqueMercator, 7, 0.0, 0.0, 4.0 * kDeg, 115.0 * kDeg, 0.99984,
     Dms(53, 18, 56.9537), 4.0, 4.0},
    {"oblique Mercator, a southern centre", ClassId::VObliqueMercator, 7, 0.0, 0.0, -4.0 * kDeg, 115.0 * kDeg,
     0.99984, Dms(53, 18, 56.9537), 4.0, 4.0},
    {"double stereographic, Amersfoort", ClassId::VDoubleStereoGraphic, 3, 155000.0, 463000.0,
     Dms(52, 9, 22.178), Dms(5, 23, 15.5), 0.9999079, 0, 2.0, 3.0},
    {"plane projection", ClassId::VPlaneProjection, 0, 1000.0, 2000.0, 47.0 * kDeg, 8.0 * kDeg, 1.0001, 0,
     0.5, 0.5},
    {"transverse Mercator across 180 degrees", ClassId::VTransverseMercator, 15, 500000.0, 0.0, 0.0,
     179.0 * kDeg, 0.9996, 0, 5.0, 3.0},
};
INSTANTIATE_TEST_SUITE_P(Cases, ProjectionRoundTrip, testing::ValuesIn(kRoundTrips));

TEST(ProjectionClasses, NullInputGivesANullGridTriple) {
    auto tm = Make<VProjection>(ClassId::VTransverseMercator);
    const double llh[3] = {kNull, 0.1, 0.0};
    // The grid starts with ordinary numbers, so the nulls must have been written by Forward.
    double grid[3] = {1, 2, 3};
    tm->Forward(nullptr, llh, grid);
    EXPECT_TRUE(objsvr::IsNullReal(grid[0]) && objsvr::IsNullReal(grid[1]) && objsvr::IsNullReal(grid[2]));
}

TEST(ProjectionClasses, CreationWithARecordGivesAZeroOriginAndUnitScale) {
    auto withRecord = Make<VProjection>(ClassId::VTransverseMercator);
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(RealProp::Get(withRecord.get(), kBase, i), 0.0);
    EXPECT_EQ(RealProp::Get(withRecord.get(), ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor),
              1.0);
    auto without = Make<VProjection>(ClassId::VTransverseMercator, Made::kNoRecord);
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_TRUE(objsvr::IsNullReal(RealProp::Get(without.get(), kBase, i)));
    EXPECT_TRUE(objsvr::IsNullReal(
        RealProp::Get(without.get(), ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor)));
    // What is missing without a record depends on the class: transverse Mercator has no scale,
    // while double stereographic and oblique Mercator start with 1. The oblique azimuth stays
    // null, since a projection along a slanted line has no natural direction.
    auto stereo = Make<VProjection>(ClassId::VDoubleStereoGraphic, Made::kNoRecord);
    EXPECT_EQ(RealProp::Get(stereo.get(), ClassId::VDoubleStereoGraphic, MethodScaleProp::ScaleFactor), 1.0);
    auto oblique = Make<VProjection>(ClassId::VObliqueMercator, Made::kNoRecord);
    EXPECT_EQ(RealProp::Get(oblique.get(), ClassId::VObliqueMercator, ObliqueMercatorProp::ScaleFactor), 1.0);
    EXPECT_TRUE(objsvr::IsNullReal(
        RealProp::Get(oblique.get(), ClassId::VObliqueMercator, ObliqueMercatorProp::SkewAzimuth)));
    // A projection whose parameters are null gives null points.
    const double llh[3] = {0.8, 0.1, 0.0};
    double grid[3];
    without->Forward(nullptr, llh, grid);
    EXPECT_TRUE(objsvr::IsNullReal(grid[0]) && objsvr::IsNullReal(grid[1]) && objsvr::IsNullReal(grid[2]));
}

TEST(ProjectionClasses, CopyFromAnotherProjectionTakesTheBaseValuesAndTheName) {
    auto oblique = Make<VProjection>(ClassId::VObliqueMercator);
    SetBase(oblique.get(), 1.0, 2.0, 0.3, 0.4);
    // The scale of 0.5 is there to show that it stays behind. Both classes have a scale factor,
    // but each declares it in its own level, and only the shared levels are copied, so the target
    // keeps 1.0.
    ASSERT_TRUE(
        RealProp::Set(oblique.get(), ClassId::VObliqueMercator, ObliqueMercatorProp::ScaleFactor, 0.5));
    ASSERT_TRUE(TextProp::Set(oblique.get(), ClassId::VXFormBase, XFormBaseProp::Name, "Oblique"));
    auto tm = Make<VProjection>(ClassId::VTransverseMercator);
    tm->CopyFrom(oblique.get());
    EXPECT_EQ(RealProp::Get(tm.get(), kBase, 0), 1.0);
    EXPECT_EQ(RealProp::Get(tm.get(), kBase, 3), 0.4);
    EXPECT_EQ(RealProp::Get(tm.get(), ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor), 1.0);
    EXPECT_EQ(TextProp::Get(tm.get(), ClassId::VXFormBase, XFormBaseProp::Name), "Oblique");
}

} // namespace
