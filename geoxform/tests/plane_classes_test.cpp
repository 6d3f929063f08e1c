// The plane transformations through the object server: shift, shift-rotate, shift-rotate-scale,
// Hong Kong and the calculated Helmert plane.
#include "classsupport.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using namespace gxtest;

// One point with its expected image. Rotations are in radians. A class without rotations or scale
// ignores those columns, so their values in such a row have no effect.
struct PlaneCase {
    const char* what;
    uint32_t classId;
    double shift[3], rotation[3], scale;
    double in[3], out[3];
};

class PlaneShifts : public testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneShifts, ForwardGivesThePointAndInverseTheStart) {
    const PlaneCase& c = GetParam();
    auto node = Make<VTransform>(c.classId);
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_TRUE(RealProp::Set(node.get(), ClassId::VShiftXForm, i, c.shift[i]));
    // Each further class adds one level of parameters to the one before, so the values are set
    // under the id of the level that declares them, and only where the object has that level.
    if (c.classId != ClassId::VShiftXForm) {
        for (uint16_t i = 0; i < 3; ++i)
            ASSERT_TRUE(RealProp::Set(node.get(), ClassId::VShiftRotateXForm, i, c.rotation[i]));
    }
    if (c.classId == ClassId::VShiftRotateScaleXForm) {
        ASSERT_TRUE(
            RealProp::Set(node.get(), ClassId::VShiftRotateScaleXForm, ScaleProp::ScaleFactor, c.scale));
    }
    double xyz[3] = {c.in[0], c.in[1], c.in[2]};
    node->Forward(xyz);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xyz[i], c.out[i], 1e-9) << c.what << " " << i;
    // Inverse works on the point Forward has just produced, so the second loop tests both
    // directions together.
    node->Inverse(xyz);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xyz[i], c.in[i], 1e-9) << c.what << " " << i;
}

// The last row shows the order of the steps. The quarter turn takes (10, 20, 30) to (20, -10, 30),
// the scale 0.5 makes it (10, -5, 15), and the shift added last gives (110, 195, 18). The shift
// itself is neither turned nor scaled.
const PlaneCase kPlaneCases[] = {
    {"shift", ClassId::VShiftXForm, {10, 20, 0.5}, {}, 1, {1000, 2000, 30}, {1010, 2020, 30.5}},
    {"quarter turn about the third axis",
     ClassId::VShiftRotateXForm,
     {0, 0, 0},
     {0, 0, kPi / 2},
     1,
     {1, 0, 5},
     {0, -1, 5}},
    {"scale doubles", ClassId::VShiftRotateScaleXForm, {0, 0, 0}, {0, 0, 0}, 2, {3, -4, 5}, {6, -8, 10}},
    {"shift, turn and scale",
     ClassId::VShiftRotateScaleXForm,
     {100, 200, 3},
     {0, 0, kPi / 2},
     0.5,
     {10, 20, 30},
     {110, 195, 18}},
};
INSTANTIATE_TEST_SUITE_P(Cases, PlaneShifts, testing::ValuesIn(kPlaneCases));

TEST(PlaneShiftClasses, RotationsTakeEffectThroughPropertiesAndPayloads) {
    auto node = Make<VTransform>(ClassId::VShiftRotateXForm);
    double xyz[3] = {1, 0, 0};
    // A conversion before the rotation is set shows the starting matrix. The one after it must use
    // the new angle, so setting a rotation has to reach the matrix already in use.
    node->Forward(xyz);
    EXPECT_EQ(xyz[0], 1.0);
    ASSERT_TRUE(RealProp::Set(node.get(), ClassId::VShiftRotateXForm, RotationProp::ZAxisRotation, 0.1));
    double turned[3] = {1, 0, 0};
    node->Forward(turned);
    // The point (1, 0, 0) picks out the first column of the matrix, (cos 0.1, -sin 0.1, 0).
    EXPECT_NEAR(turned[0], cos(0.1), 1e-15);
    EXPECT_NEAR(turned[1], -sin(0.1), 1e-15);
    // A payload's rotations rebuild the matrix: its first row is (cos 0.1, sin 0.1, 0).
    auto read = Make<VTransform>(ClassId::VShiftRotateXForm, Made::kNoRecord);
    // The six reals are the three shifts followed by the three rotations, with the Z rotation
    // last. The node was made without a record, so its own rotations were null and the result can
    // only come from these bytes.
    std::string payload =
        BytesOf(0.0) + BytesOf(0.0) + BytesOf(0.0) + BytesOf(0.0) + BytesOf(0.0) + BytesOf(0.1);
    read->Unpack(reinterpret_cast<const uint8_t*>(payload.data()), 48);
    double row[3] = {1, 0, 0};
    read->Forward(row);
    EXPECT_NEAR(row[0], cos(0.1), 1e-15);
    EXPECT_NEAR(row[1], -sin(0.1), 1e-15);
}

TEST(PlaneShiftClasses, WithoutARecordTheRotationsAreNullAndSoIsEveryPoint) {
    auto node = Make<VTransform>(ClassId::VShiftRotateScaleXForm, Made::kNoRecord);
    EXPECT_TRUE(objsvr::IsNullReal(
        RealProp::Get(node.get(), ClassId::VShiftRotateXForm, RotationProp::XAxisRotation)));
    EXPECT_TRUE(objsvr::IsNullReal(
        RealProp::Get(node.get(), ClassId::VShiftRotateScaleXForm, ScaleProp::ScaleFactor)));
    // Only the rotations and the scale are null at the start. The shift is already 0, but that is
    // not enough for a usable result.
    EXPECT_EQ(RealProp::Get(node.get(), ClassId::VShiftXForm, ShiftProp::ShiftX), 0.0);
    double xyz[3] = {1, 2, 3};
    node->Forward(xyz);
    EXPECT_TRUE(objsvr::IsNullReal(xyz[0]) && objsvr::IsNullReal(xyz[1]) && objsvr::IsNullReal(xyz[2]));
}

TEST(PlaneShiftClasses, CopyFromAShiftKeepsTheRotations) {
    auto shift = Make<VTransform>(ClassId::VShiftXForm);
    ASSERT_TRUE(RealProp::Set(shift.get(), ClassId::VShiftXForm, ShiftProp::ShiftY, 7.0));
    auto rotate = Make<VTransform>(ClassId::VShiftRotateXForm);
    ASSERT_TRUE(
        RealProp::Set(rotate.get(), ClassId::VShiftRotateXForm, RotationProp::ZAxisRotation, kPi / 2));
    EXPECT_FALSE(rotate->Copy(shift.get()));
    rotate->CopyFrom(shift.get());
    double xyz[3] = {1, 0, 0};
    // The kept quarter turn takes (1, 0, 0) to (0, -1, 0), and the copied shift of 7 brings y to
    // 6. A lost rotation would give (1, 7, 0).
    rotate->Forward(xyz);
    EXPECT_NEAR(xyz[0], 0.0, 1e-15);
    EXPECT_NEAR(xyz[1], 6.0, 1e-15);
}

TEST(HongKongClass, DefaultsMapTheOriginToTheForwardShiftAndReturnBelowAMillimetre) {
    // Unlike the other plane transformations that turn or scale, this one has its working
    // coefficients even without a record.
    auto hk = Make<VTransform>(ClassId::VHongKongXForm, Made::kNoRecord);
    EXPECT_EQ(RealProp::Get(hk.get(), ClassId::VHongKongXForm, HongKongProp::ForwardA), 0.9999998373);
    EXPECT_EQ(RealProp::Get(hk.get(), ClassId::VHongKongXForm, HongKongProp::InverseD), -23.149125);
    // At the origin the terms multiplied by the coordinates vanish, so the result is the bare
    // forward shift. The height passes through unchanged.
    double xyz[3] = {0, 0, 12.5};
    hk->Forward(xyz);
    EXPECT_NEAR(xyz[0], -23.098331, 1e-9);
    EXPECT_NEAR(xyz[1], 23.149765, 1e-9);
    EXPECT_EQ(xyz[2], 12.5);
    // Forward and inverse have separate coefficients, and the inverse ones are rounded numbers of
    // their own. The return is therefore checked to a millimetre and not to the 1e-9 used for the
    // other classes.
    double point[3] = {836000.0, 820000.0, 4.0};
    hk->Forward(point);
    hk->Inverse(point);
    EXPECT_LT(hypot(point[0] - 836000.0, point[1] - 820000.0), 0.001);
    // The height takes no part in the plane formula, yet a null height makes the whole point null.
    double withNull[3] = {836000.0, 820000.0, kNull};
    hk->Forward(withNull);
    EXPECT_TRUE(objsvr::IsNullReal(withNull[0]) && objsvr::IsNullReal(withNull[1]) &&
                objsvr::IsNullReal(withNull[2]));
}

TEST(HongKongClass, ZeroPayloadMapsEveryPointToTheOrigin) {
    auto hk = Make<VTransform>(ClassId::VHongKongXForm);
    // Sixty-four zero bytes are eight reals of 0.0. They are taken as given and not replaced by
    // the defaults, so x and y become 0 for any point, while the height is left alone.
    const std::string zeros(64, '\0');
    hk->Unpack(reinterpret_cast<const uint8_t*>(zeros.data()), 64);
    for (uint16_t i = 0; i < 8; ++i)
        EXPECT_EQ(RealProp::Get(hk.get(), ClassId::VHongKongXForm, i), 0.0);
    double xyz[3] = {836000.0, 820000.0, 7.0};
    hk->Forward(xyz);
    EXPECT_EQ(xyz[0], 0.0);
    EXPECT_EQ(xyz[1], 0.0);
    EXPECT_EQ(xyz[2], 7.0);
}

// Points are in the order north, east, height, and the parameters are in the order of their
// property numbers, so the index in the array is also the property number.
struct HelmCase {
    const char* what;
    double params[9]; // ShiftN, ShiftE, Rotation, ScaleFactor, SlopeN, SlopeE, ConstAdj, OrigNorth, OrigEast
    double in[3], out[3];
};

class HelmClass : public testing::TestWithParam<HelmCase> {};

TEST_P(HelmClass, ForwardGivesThePointAndInverseReturnsTheStart) {
    const HelmCase& c = GetParam();
    auto helm = Make<VTransform>(ClassId::VXFormHelm);
    for (uint16_t i = 0; i < 9; ++i)
        ASSERT_TRUE(RealProp::Set(helm.get(), ClassId::VXFormHelm, i, c.params[i]));
    double neh[3] = {c.in[0], c.in[1], c.in[2]};
    helm->Forward(neh);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(neh[i], c.out[i], 1e-9) << c.what << " " << i;
    helm->Inverse(neh);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(neh[i], c.in[i], 1e-9) << c.what << " " << i;
}

const HelmCase kHelmCases[] = {
    {"identity", {0, 0, 0, 1, 0, 0, 0, 5000, 7000}, {1234.5, 6789.25, 10}, {1234.5, 6789.25, 10}},
    {"quarter turn", {0, 0, kPi / 2, 1, 0, 0, 0, 0, 0}, {0, 1, 5}, {1, 0, 5}},
    {"scale 2 about (1000, 2000)", {0, 0, 0, 2, 0, 0, 0, 1000, 2000}, {1010, 2020, 3}, {1020, 2040, 3}},
    {"slope 0.01 and constant 0.5",
     {0, 0, 0, 1, 0.01, 0, 0.5, 1000, 2000},
     {1100, 2000, 20},
     {1100, 2000, 21.5}},
    {"slope under shift, turn and scale",
     {30, -40, kPi / 2, 2, 0.01, 0, 0.5, 1000, 2000},
     {1100, 2000, 20},
     {1030, 1760, 21.5}},
};
INSTANTIATE_TEST_SUITE_P(Cases, HelmClass, testing::ValuesIn(kHelmCases));

TEST(HelmClassCreation, IdentityWithARecordAndNullWithout) {
    auto identity = Make<VTransform>(ClassId::VXFormHelm);
    double neh[3] = {100.0, 200.0, 3.0};
    identity->Forward(neh);
    EXPECT_EQ(neh[0], 100.0);
    EXPECT_EQ(neh[2], 3.0);
    auto blank = Make<VTransform>(ClassId::VXFormHelm, Made::kNoRecord);
    // Without a record the slopes are 0 but the scale is null, and that one null is enough to make
    // each coordinate of the result null.
    EXPECT_EQ(RealProp::Get(blank.get(), ClassId::VXFormHelm, HelmPlaneProp::SlopeN), 0.0);
    EXPECT_TRUE(
        objsvr::IsNullReal(RealProp::Get(blank.get(), ClassId::VXFormHelm, HelmPlaneProp::ScaleFactor)));
    double p[3] = {100.0, 200.0, 3.0};
    blank->Forward(p);
    EXPECT_TRUE(objsvr::IsNullReal(p[0]) && objsvr::IsNullReal(p[1]) && objsvr::IsNullReal(p[2]));
}

} // namespace
