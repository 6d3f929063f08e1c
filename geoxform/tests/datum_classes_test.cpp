// The ellipsoid object and the datum classes through the object server.
#include "classsupport.h"

#include "geoxform/kernel/geocentric.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using namespace gxtest;

// The tests below address this class's properties by bare number: 0 is the table index, 1 the
// semi-major axis, 2 the flattening, 3 the iteration count and 4 the switch for the direct
// conversion. The type passed for a number must match the property: 3 is read into a uint16_t and
// 4 is set from an int32_t.
constexpr uint32_t kEllipsoid = ClassId::VEllipsoid;

// Made without a creation record an ellipsoid is WGS84 (a record carries a pair pointer).
TEST(EllipsoidObject, EllipsoidIndexReadsBackByTheBytesOfThePair) {
    auto e = Make<VEllipsoid>(kEllipsoid, Made::kNoRecord);
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 0u);
    // The index is worked out from the stored pair on reading, so an entry whose numbers repeat an
    // earlier one reads back as the earlier one: 22 goes in and 2 comes out.
    EXPECT_TRUE(U32Prop::Set(e.get(), kEllipsoid, 0, 22));
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 2u); // South American 1969 equals Australian National
    EXPECT_TRUE(U32Prop::Set(e.get(), kEllipsoid, 0, 26));
    // Entries 26 and 0 share this axis and differ only in the flattening, 298.25722356 against
    // 298.257223563. The comparison is exact, so the last digit is enough to keep them apart.
    EXPECT_EQ(RealProp::Get(e.get(), kEllipsoid, 1), 6378137.0);
    EXPECT_EQ(RealProp::Get(e.get(), kEllipsoid, 2), 298.25722356);
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 26u);
    EXPECT_TRUE(RealProp::Set(e.get(), kEllipsoid, 2, 298.257223563));
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 0u);
    // This is 1 / 298.257223563, the same shape as entry 0 but given as the flattening itself. It
    // does not compare equal to the table's inverse form, so the index falls to 26, the
    // user-defined entry.
    EXPECT_TRUE(RealProp::Set(e.get(), kEllipsoid, 2, 0.0033528106647474805));
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 26u);
}

TEST(EllipsoidObject, AnIndexOutsideTheTableIsRefused) {
    auto e = Make<VEllipsoid>(kEllipsoid, Made::kNoRecord);
    // Starting from 18 and not from the default 0 lets the later checks tell a refused value from
    // a reset.
    ASSERT_TRUE(U32Prop::Set(e.get(), kEllipsoid, 0, 18));
    // The table runs from 0 to 26, so 27 is the first index past its end. The largest positive
    // 32-bit number checks the far end of the range.
    for (uint32_t index : {27u, 1000u, 0x7FFFFFFFu})
        EXPECT_FALSE(U32Prop::Set(e.get(), kEllipsoid, 0, index)) << index;
    EXPECT_EQ(RealProp::Get(e.get(), kEllipsoid, 1), 6378388.0);
    // The set reports success here, while the datum classes below refuse the same null value. Code
    // that passes an enum value on to both has to expect the two answers.
    EXPECT_TRUE(U32Prop::Set(e.get(), kEllipsoid, 0, kNullEnumValue)); // the null value changes nothing
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 18u);
}

TEST(EllipsoidObject, ConvertsBothWaysAndCountsIterations) {
    // The record holds a pointer to this pair and no copy of it, so the pair must still be alive
    // when SvrCreateObject runs.
    XfEllipsoidPair airy = TableEllipsoid(1);
    VEllipsoid::Ctor ctor = {{0}, &airy};
    Owned<VEllipsoid> e(static_cast<VEllipsoid*>(static_cast<VRtti*>(SvrCreateObject(kEllipsoid, &ctor))));
    ASSERT_TRUE(e);
    EXPECT_EQ(U32Prop::Get(e.get(), kEllipsoid, 0), 1u);
    // Angles are in radians and the height in metres. One radian on the ground is about 6.4
    // million metres, so the latitude tolerance of 1e-11 is near 0.06 mm.
    const double llh[3] = {52.5 * kDeg, -1.25 * kDeg, 120.0};
    double xyz[3], back[3];
    e->LLHtoXYZ(llh, xyz);
    e->XYZtoLLH(xyz, back);
    EXPECT_NEAR(back[0], llh[0], 1e-11);
    EXPECT_NEAR(back[1], llh[1], 1e-12);
    EXPECT_NEAR(back[2], llh[2], 1e-4);
    uint16_t iterations = 0;
    SvrGetPropValue(e.get(), kEllipsoid, 3, &iterations);
    // Going back to latitude is done by repetition unless property 4 is set, so at least one step
    // must have been counted.
    EXPECT_GE(iterations, 1);
    // With the switch on, the latitude comes from a direct formula and the count drops to 0. The
    // tolerance for it is ten times wider, 1e-10 rad or about 0.6 mm.
    const int32_t direct = 1;
    ASSERT_TRUE(SvrSetPropValue(e.get(), kEllipsoid, 4, &direct));
    e->XYZtoLLH(xyz, back);
    SvrGetPropValue(e.get(), kEllipsoid, 3, &iterations);
    EXPECT_EQ(iterations, 0);
    EXPECT_NEAR(back[0], llh[0], 1e-10);
    // One null coordinate makes all three results null. The array still holds the numbers of the
    // last conversion, so the nulls must really have been written.
    const double withNull[3] = {kNull, 0.0, 0.0};
    e->XYZtoLLH(withNull, back);
    EXPECT_TRUE(objsvr::IsNullReal(back[0]) && objsvr::IsNullReal(back[1]) && objsvr::IsNullReal(back[2]));
    // Iterations is read-only.
    const uint16_t five = 5;
    EXPECT_FALSE(SvrSetPropValue(e.get(), kEllipsoid, 3, &five));
}

TEST(DatumClasses, EllipsoidPropertiesFollowTheIndexAndRefuseOneOutsideTheTable) {
    auto datum = Make<VDatum>(ClassId::VDatumShift);
    // A property is addressed by the class level that declares it and its number within that
    // level. The object is a VDatumShift, but its ellipsoid is set under the id of
    // VDatumAndEllipsoid.
    EXPECT_TRUE(U32Prop::Set(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid, 18));
    EXPECT_EQ(RealProp::Get(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::SemiMajorAxis),
              6378388.0);
    EXPECT_EQ(RealProp::Get(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Flattening), 297.0);
    EXPECT_FALSE(U32Prop::Set(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid, 27));
    // Unlike the ellipsoid object, which accepts the null value and ignores it, the datum answers
    // false.
    EXPECT_FALSE(U32Prop::Set(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid,
                              kNullEnumValue));
    EXPECT_FALSE(RealProp::Set(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::SemiMajorAxis,
                               6378000.0)); // read-only
    // None of the three refused calls may leave a trace: index and axis are still those of entry
    // 18.
    EXPECT_EQ(U32Prop::Get(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid), 18u);
    XfEllipsoidPair pair;
    datum->GetEllipsoidParams(&pair);
    EXPECT_EQ(pair.a, 6378388.0);
}

TEST(DatumClasses, PayloadWithAnIndexOutsideTheTableKeepsTheIndex) {
    auto datum = Make<VDatum>(ClassId::VDatumAndEllipsoid);
    // Entry 5 is neither the default nor a value used below, so a payload that reset the index or
    // got through would show.
    ASSERT_TRUE(U32Prop::Set(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid, 5));
    // The payload is a signed 16-bit index. The values cover a negative one, the first past the
    // table, and 300, which does not fit in one byte. Unpack's effect is judged by reading the
    // property back.
    for (int16_t bad : {int16_t(-1), int16_t(27), int16_t(300)}) {
        const std::string payload = BytesOf(bad);
        datum->Unpack(reinterpret_cast<const uint8_t*>(payload.data()), 2);
        EXPECT_EQ(U32Prop::Get(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid), 5u)
            << bad;
    }
    // An index inside the table must still get through; otherwise a datum that ignored all
    // payloads would pass the loop above.
    const std::string good = BytesOf(int16_t(15));
    datum->Unpack(reinterpret_cast<const uint8_t*>(good.data()), 2);
    EXPECT_EQ(U32Prop::Get(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid), 15u);
}

// Earth-centred coordinates of a geodetic point after a datum's forward step, on WGS84 both sides.
void ForwardXYZ(VDatum* datum, const double llh[3], double xyz[3]) {
    // Forward works in place, so the point is copied to leave the caller's array as it was.
    double moved[3] = {llh[0], llh[1], llh[2]};
    datum->Forward(nullptr, moved);
    // The free function takes the result first and the point second, the reverse of
    // VEllipsoid::LLHtoXYZ. The null ellipsoid stands for WGS84.
    XfLLHtoXYZ(xyz, moved, nullptr);
}

TEST(DatumClasses, CalculatedDatumShiftMovesEveryPointByExactlyTheShift) {
    auto datum = Make<VDatum>(ClassId::VCalculatedDatum);
    const double shift[3] = {100.0, -50.0, 20.0};
    // Properties 3, 4 and 5 of this class are the X, Y and Z shifts.
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_TRUE(RealProp::Set(datum.get(), ClassId::VCalculatedDatum, 3 + i, shift[i]));
    const double llh[3] = {-33.9 * kDeg, 151.2 * kDeg, 40.0};
    double before[3], after[3];
    XfLLHtoXYZ(before, llh, nullptr);
    // The comparison is made in earth-centred coordinates because there the shift is the same for
    // any point. As a change of latitude, longitude and height it would depend on the place.
    ForwardXYZ(datum.get(), llh, after);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i] - before[i], shift[i], 1e-6);
    // Both steps overwrite the same array, so Inverse starts from what Forward left. 1e-13 rad is
    // under a thousandth of a millimetre on the ground.
    double round[3] = {llh[0], llh[1], llh[2]};
    datum->Forward(nullptr, round);
    datum->Inverse(nullptr, round);
    EXPECT_NEAR(round[0], llh[0], 1e-13);
    EXPECT_NEAR(round[1], llh[1], 1e-13);
    EXPECT_NEAR(round[2], llh[2], 1e-6);
}

TEST(DatumClasses, RotationAboutZFollowsTheCoordinateFrameSign) {
    auto datum = Make<VDatum>(ClassId::VDatumShiftRotate);
    // For this angle the point (a, 0, 0) goes to y = -a sin(theta), about -637.8 m; the opposite
    // sign convention would give +637.8 m. The x value drops by a * theta² / 2, about 32 mm, so a
    // matrix that took the cosine as 1 would fail too.
    const double theta = 1e-4;
    ASSERT_TRUE(RealProp::Set(datum.get(), ClassId::VDatumShiftRotate, RotationProp::ZAxisRotation, theta));
    const double onAxis[3] = {0.0, 0.0, 0.0}; // (a, 0, 0) on the equator at longitude 0
    double xyz[3];
    ForwardXYZ(datum.get(), onAxis, xyz);
    const double a = 6378137.0;
    EXPECT_NEAR(xyz[0], a * cos(theta), 1e-6);
    EXPECT_NEAR(xyz[1], -a * sin(theta), 1e-6);
    EXPECT_NEAR(xyz[2], 0.0, 1e-6);
}

TEST(DatumClasses, SevenParametersOnTwoEllipsoidsReturnTheStart) {
    auto datum = Make<VDatum>(ClassId::VDatumShiftRotateScale);
    ASSERT_TRUE(U32Prop::Set(datum.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid,
                             1)); // Airy 1830
    const double values[] = {-446.448, 125.157, -542.060};
    // The seven parameters are spread over three class levels, and the numbering starts again at 0
    // in each of them.
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_TRUE(RealProp::Set(datum.get(), ClassId::VDatumShift, i, values[i]));
    // Rotations are stored in radians, so the seconds are converted first: -0.1502 seconds is
    // about -7.28e-7 rad.
    const double arcSecond = kDeg / 3600.0;
    const double rotations[] = {-0.1502 * arcSecond, -0.2470 * arcSecond, -0.8421 * arcSecond};
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_TRUE(RealProp::Set(datum.get(), ClassId::VDatumShiftRotate, i, rotations[i]));
    // The scale is the whole factor and not parts per million: 20.4894 ppm is given as
    // 1.0000204894.
    ASSERT_TRUE(
        RealProp::Set(datum.get(), ClassId::VDatumShiftRotateScale, ScaleProp::ScaleFactor, 1.0000204894));
    const double llh[3] = {53.0 * kDeg, -1.0 * kDeg, 80.0};
    double p[3] = {llh[0], llh[1], llh[2]};
    datum->Forward(nullptr, p);
    // The point must have moved first, since a datum that did nothing would also return to its
    // start. 1e-6 rad is roughly 6 m.
    EXPECT_GT(fabs(p[0] - llh[0]) + fabs(p[1] - llh[1]), 1e-6);
    // The way back has to be a true inverse. Merely changing the signs of the parameters would
    // leave a scale error of (20.5e-6)², which is about 2.7 mm at the earth's radius and far above
    // the height tolerance of 0.01 mm.
    datum->Inverse(nullptr, p);
    EXPECT_NEAR(p[0], llh[0], 1e-12);
    EXPECT_NEAR(p[1], llh[1], 1e-12);
    EXPECT_NEAR(p[2], llh[2], 1e-5);
}

TEST(DatumClasses, UserDatumEllipsoidChoiceAndNullCoordinates) {
    auto datum = Make<VDatum>(ClassId::VUserDatum);
    EXPECT_EQ(U32Prop::Get(datum.get(), ClassId::VUserDatum, UserDatumProp::Ellipsoid), 0u);
    EXPECT_TRUE(U32Prop::Set(datum.get(), ClassId::VUserDatum, UserDatumProp::Ellipsoid, 26));
    EXPECT_EQ(RealProp::Get(datum.get(), ClassId::VUserDatum, UserDatumProp::Flattening), 298.25722356);
    EXPECT_EQ(U32Prop::Get(datum.get(), ClassId::VUserDatum, UserDatumProp::Ellipsoid), 26u);
    EXPECT_FALSE(U32Prop::Set(datum.get(), ClassId::VUserDatum, UserDatumProp::Ellipsoid, 40));
    // Here the flattening can be written, while on VDatumAndEllipsoid the axis is read-only.
    // Writing it changes the index as well, because the index is found again from the pair.
    ASSERT_TRUE(RealProp::Set(datum.get(), ClassId::VUserDatum, UserDatumProp::Flattening, 298.257223563));
    EXPECT_EQ(U32Prop::Get(datum.get(), ClassId::VUserDatum, UserDatumProp::Ellipsoid), 0u);
    // Only the longitude is null, yet latitude and height must become null too, so that no
    // half-valid point is passed on.
    double llh[3] = {0.5, kNull, 1.0};
    datum->Forward(nullptr, llh);
    EXPECT_TRUE(objsvr::IsNullReal(llh[0]) && objsvr::IsNullReal(llh[2]));
}

TEST(DatumClasses, CopyFromALessDerivedDatumKeepsTheExtraFields) {
    auto shift = Make<VDatum>(ClassId::VDatumShift);
    ASSERT_TRUE(U32Prop::Set(shift.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid, 3));
    ASSERT_TRUE(RealProp::Set(shift.get(), ClassId::VDatumShift, ShiftProp::ShiftX, 11.0));
    ASSERT_TRUE(TextProp::Set(shift.get(), ClassId::VXFormBase, XFormBaseProp::Name, "Shift"));
    auto rotate = Make<VDatum>(ClassId::VDatumShiftRotate);
    ASSERT_TRUE(RealProp::Set(rotate.get(), ClassId::VDatumShiftRotate, RotationProp::XAxisRotation, 0.25));
    // Copy wants an object of the same class and refuses this one. CopyFrom takes the levels both
    // objects have and leaves the rest of the target alone, here the rotation of 0.25.
    EXPECT_FALSE(rotate->Copy(shift.get()));
    rotate->CopyFrom(shift.get());
    EXPECT_EQ(RealProp::Get(rotate.get(), ClassId::VDatumShift, ShiftProp::ShiftX), 11.0);
    EXPECT_EQ(U32Prop::Get(rotate.get(), ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid), 3u);
    EXPECT_EQ(RealProp::Get(rotate.get(), ClassId::VDatumShiftRotate, RotationProp::XAxisRotation), 0.25);
    EXPECT_EQ(TextProp::Get(rotate.get(), ClassId::VXFormBase, XFormBaseProp::Name), "Shift");
}

TEST(DatumClasses, InitialValuesByWayOfCreation) {
    auto withRecord = Make<VDatum>(ClassId::VDatumShiftRotateScale, Made::kRecord);
    auto without = Make<VDatum>(ClassId::VDatumShiftRotateScale, Made::kNoRecord);
    // Both ways of creation give a datum usable values. Projections and most plane transformations
    // differ here: without a record some of their parameters start as null.
    for (VDatum* d : {withRecord.get(), without.get()}) {
        EXPECT_EQ(U32Prop::Get(d, ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid), 0u);
        EXPECT_EQ(RealProp::Get(d, ClassId::VDatumShift, ShiftProp::ShiftY), 0.0);
        EXPECT_EQ(RealProp::Get(d, ClassId::VDatumShiftRotate, RotationProp::ZAxisRotation), 0.0);
        EXPECT_EQ(RealProp::Get(d, ClassId::VDatumShiftRotateScale, ScaleProp::ScaleFactor), 1.0);
    }
    // VCalculatedDatum answers to the UserDatumProp numbers under its own class id.
    auto user = Make<VDatum>(ClassId::VCalculatedDatum, Made::kNoRecord);
    EXPECT_EQ(RealProp::Get(user.get(), ClassId::VCalculatedDatum, UserDatumProp::SemiMajorAxis), 6378137.0);
    EXPECT_EQ(RealProp::Get(user.get(), ClassId::VCalculatedDatum, UserDatumProp::ScaleFactor), 1.0);
    // With every parameter at its start the datum changes no point.
    double llh[3] = {0.7, 0.2, 10.0};
    user->Forward(nullptr, llh);
    EXPECT_NEAR(llh[0], 0.7, 1e-14);
    EXPECT_NEAR(llh[2], 10.0, 1e-7);
}

} // namespace
