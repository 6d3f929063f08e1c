// Transformation sequences: the chain of coordinate kinds, running forward and backward, and
// the record of transformation files.
#include "classsupport.h"

#include "geoxform/kernel/xffile.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

namespace {

using namespace gxtest;

// Checks a transformation sequence, an ordered chain in which each node must take the coordinate
// kind that the node before it gives. ThreeNodeSequence builds the datum, projection and plane
// chain that most tests run, damage, copy or pack, and RecordOf turns a sequence into its packed
// bytes, so equal bytes stand for equal sequences. Sequence properties are addressed by number: 0
// is the name, 1 the ellipsoid index, 2 and 3 its axis and inverse flattening, 4 the start kind
// and 5 the output kind. Kind 1 is geodetic, 2 is grid, and an output of 0 marks a chain that does
// not fit.
constexpr uint32_t kSeq = ClassId::VTransformSequence;

Owned<VTransformSequence> NewSequence() {
    return Make<VTransformSequence>(kSeq);
}

// The casts are unchecked, so classId must name a node class. The caller owns the raw pointer
// until a sequence accepts the node.
VXFormBase* NewNode(uint32_t classId) {
    return static_cast<VXFormBase*>(static_cast<VRtti*>(MakeObject(classId)));
}

// [datum, transverse Mercator, plane shift-rotate-scale] from WGS84 through a shift datum onto
// International 1924, a transverse Mercator and a local plane adjustment.
Owned<VTransformSequence> ThreeNodeSequence() {
    auto seq = NewSequence();
    VXFormBase* datum = NewNode(ClassId::VDatumShiftRotateScale);
    // Index 18 selects a = 6378388 and 1/f = 297. The partial-run test recognises the work of this
    // node by that axis.
    U32Prop::Set(datum, ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Ellipsoid, 18);
    RealProp::Set(datum, ClassId::VDatumShift, ShiftProp::ShiftX, -87.0);
    RealProp::Set(datum, ClassId::VDatumShift, ShiftProp::ShiftY, -98.0);
    RealProp::Set(datum, ClassId::VDatumShift, ShiftProp::ShiftZ, -121.0);
    // Rotations are in radians, so 2e-6 is about 0.41 seconds of arc. The scale below is a plain
    // factor: 1.000004 adds 4 parts per million.
    RealProp::Set(datum, ClassId::VDatumShiftRotate, RotationProp::ZAxisRotation, 2e-6);
    RealProp::Set(datum, ClassId::VDatumShiftRotateScale, ScaleProp::ScaleFactor, 1.000004);
    VXFormBase* tm = NewNode(ClassId::VTransverseMercator);
    RealProp::Set(tm, ClassId::VProjectionBase, ProjectionBaseProp::FalseEasting, 500000.0);
    RealProp::Set(tm, ClassId::VProjectionBase, ProjectionBaseProp::OriginLongitude, 9.0 * kDeg);
    RealProp::Set(tm, ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor, 0.9996);
    TextProp::Set(tm, ClassId::VXFormBase, XFormBaseProp::Name, "TM 9E");
    VXFormBase* plane = NewNode(ClassId::VShiftRotateScaleXForm);
    RealProp::Set(plane, ClassId::VShiftXForm, ShiftProp::ShiftX, -400000.0);
    RealProp::Set(plane, ClassId::VShiftXForm, ShiftProp::ShiftY, -5200000.0);
    RealProp::Set(plane, ClassId::VShiftRotateXForm, RotationProp::ZAxisRotation, 0.001);
    RealProp::Set(plane, ClassId::VShiftRotateScaleXForm, ScaleProp::ScaleFactor, 1.00001);
    // CanAppend is asked before each append because its answer depends on the nodes already in
    // place: the plane node fits only once the projection has turned geodetic into grid
    // coordinates.
    EXPECT_TRUE(seq->CanAppend(ClassId::VDatumShiftRotateScale));
    EXPECT_TRUE(seq->AppendNode(datum));
    EXPECT_TRUE(seq->CanAppend(ClassId::VTransverseMercator));
    EXPECT_TRUE(seq->AppendNode(tm));
    EXPECT_TRUE(seq->CanAppend(ClassId::VShiftRotateScaleXForm));
    EXPECT_TRUE(seq->AppendNode(plane));
    TextProp::Set(seq.get(), kSeq, 0, "Three nodes");
    return seq;
}

// Pack returns the number of bytes written, or 0 when it refuses, which gives an empty string
// here. The length is passed along because a record may hold zero bytes, where a C string would
// end.
std::string RecordOf(VTransformSequence* seq) {
    uint8_t buffer[XF_RECORD_MAX];
    const uint16_t length = seq->Pack(buffer);
    return std::string(reinterpret_cast<const char*>(buffer), length);
}

TEST(Sequences, OutputSystemFollowsTheChain) {
    auto seq = NewSequence();
    // With no nodes the output kind is simply the start kind.
    EXPECT_EQ(U32Prop::Get(seq.get(), kSeq, 5), 1u);
    EXPECT_EQ(U32Prop::Get(seq.get(), kSeq, 4), 1u);
    EXPECT_EQ(RealProp::Get(seq.get(), kSeq, 2), 6378137.0);
    ASSERT_TRUE(seq->AppendNode(NewNode(ClassId::VTransverseMercator)));
    EXPECT_EQ(U32Prop::Get(seq.get(), kSeq, 5), 2u);
    EXPECT_FALSE(seq->CanAppend(ClassId::VDatumShift));
    EXPECT_TRUE(seq->CanAppend(ClassId::VShiftXForm));
    EXPECT_TRUE(seq->CanAppend(ClassId::VUTM)); // grid back to geodetic
    EXPECT_FALSE(seq->CanAppend(ClassId::VXFormStream));
    EXPECT_EQ(seq->GetNodeInputSystem(0), 1u);
    EXPECT_EQ(seq->GetNodeOutputSystem(0), 2u);
    // An insertion must suit both neighbours. A datum shift takes kind 1 and gives kind 1, so the
    // projection behind it still gets geodetic input; a plane shift at place 0 would need grid
    // input.
    EXPECT_TRUE(seq->CanInsert(ClassId::VDatumShift, 0));
    EXPECT_FALSE(seq->CanInsert(ClassId::VShiftXForm, 0));
    EXPECT_TRUE(seq->CanDelete(0));
    EXPECT_FALSE(seq->CanDelete(1));
}

TEST(Sequences, ForwardThenInverseAllReturnsTheStart) {
    auto seq = ThreeNodeSequence();
    ASSERT_EQ(seq->NodeCount(), 3);
    // The start is kept apart because the runs write into the arrays they are given.
    const double start[3] = {47.5 * kDeg, 8.25 * kDeg, 480.0};
    double geodetic[3] = {start[0], start[1], start[2]}, grid[3];
    seq->ForwardAll(geodetic, grid);
    EXPECT_GT(fabs(grid[0]) + fabs(grid[1]), 1000.0);
    EXPECT_FALSE(objsvr::IsNullReal(grid[0]));
    seq->InverseAll(geodetic, grid);
    // On a radius of 6378137 m, 1e-11 rad is about 0.06 mm, so the angles are held about as
    // tightly as the 0.1 mm allowed for the height.
    EXPECT_NEAR(geodetic[0], start[0], 1e-11);
    EXPECT_NEAR(geodetic[1], start[1], 1e-11);
    EXPECT_NEAR(geodetic[2], start[2], 1e-4);
}

TEST(Sequences, PartialRunsAndTheEllipsoidInForce) {
    auto seq = ThreeNodeSequence();
    // The grid starts with marker values, so an unchanged 1.0 shows that no projection has run.
    double geodetic[3] = {47.5 * kDeg, 8.25 * kDeg, 480.0}, grid[3] = {1, 2, 3};
    XfEllipsoidPair ellipsoid = {};
    // The first argument counts nodes, it is not an index: 0 runs none and reports the ellipsoid
    // the sequence starts on.
    seq->ForwardFirst(0, geodetic, grid, &ellipsoid);
    EXPECT_EQ(geodetic[0], 47.5 * kDeg);
    EXPECT_EQ(grid[0], 1.0);
    EXPECT_EQ(ellipsoid.a, 6378137.0);
    // One node means the datum alone: the ellipsoid changes to the node's own, and the grid is
    // still untouched.
    seq->ForwardFirst(1, geodetic, grid, &ellipsoid);
    EXPECT_EQ(ellipsoid.a, 6378388.0);
    EXPECT_EQ(grid[0], 1.0);
    XfEllipsoidPair after = {};
    double g2[3] = {geodetic[0], geodetic[1], geodetic[2]}, p2[3] = {0, 0, 0};
    // Node 2 is the last, so nothing comes after it to undo. Had the plane node been inverted, its
    // shift of -400000 would have moved p2[0] away from 0.
    seq->InverseAfter(2, g2, p2, &after);
    EXPECT_EQ(after.a, 6378388.0);
    EXPECT_EQ(p2[0], 0.0);
}

TEST(Sequences, NullCoordinatesAndChainsThatAreNotValid) {
    auto seq = ThreeNodeSequence();
    // One null input is enough: the whole position becomes null in both arrays, including the
    // longitude that was given as 0.1.
    double geodetic[3] = {kNull, 0.1, 0.0}, grid[3] = {1, 2, 3};
    seq->ForwardAll(geodetic, grid);
    EXPECT_TRUE(objsvr::IsNullReal(grid[0]) && objsvr::IsNullReal(grid[2]) &&
                objsvr::IsNullReal(geodetic[1]));
    // A chain made invalid by its start gives no value instead of mixing kinds.
    ASSERT_TRUE(U32Prop::Set(seq.get(), kSeq, 4, 2));
    // Setting the start kind to grid succeeds although the datum node needs geodetic input; the
    // misfit shows as output kind 0.
    EXPECT_EQ(U32Prop::Get(seq.get(), kSeq, 5), 0u);
    double g[3] = {0.8, 0.1, 0.0}, p[3] = {1, 2, 3};
    seq->ForwardAll(g, p);
    EXPECT_TRUE(objsvr::IsNullReal(p[0]) && objsvr::IsNullReal(g[0]));
}

TEST(Sequences, SixPlacesAndDeletion) {
    auto seq = NewSequence();
    VXFormBase* first = NewNode(ClassId::VDatumShift);
    ASSERT_TRUE(seq->AppendNode(first));
    // Datum nodes go from geodetic to geodetic, so the chain would accept more of them by kind.
    // With one node in place, five more fill all six places, and only the limit can refuse the
    // next.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(seq->AppendNode(NewNode(ClassId::VDatumAndEllipsoid)));
    // A refused node stays with the caller. The Owned wrapper keeps it through both refusals, and
    // it is released only for the insertion that succeeds.
    Owned<VXFormBase> extra(NewNode(ClassId::VDatumShift));
    EXPECT_FALSE(seq->CanAppend(ClassId::VDatumShift));
    EXPECT_FALSE(seq->AppendNode(extra.get()));
    EXPECT_FALSE(seq->InsertNode(extra.get(), 0));
    EXPECT_EQ(seq->GetNode(0), first);
    EXPECT_EQ(seq->GetNode(6), nullptr);
    seq->DeleteNode(0);
    EXPECT_EQ(seq->NodeCount(), 5);
    EXPECT_EQ(seq->GetNode(5), nullptr);
    // The pointer is only compared here, since the deletion has ended the life of the node it
    // pointed to.
    EXPECT_NE(seq->GetNode(0), first);
    // An index beyond the last node puts the node after it: no gap.
    ASSERT_TRUE(seq->InsertNode(extra.release(), 5));
    EXPECT_EQ(seq->NodeCount(), 6);
    EXPECT_FALSE(seq->InsertNode(nullptr, 0));
}

TEST(Sequences, EllipsoidChoiceSetsThePairAndRefusesAnIndexOutsideTheTable) {
    auto seq = NewSequence();
    EXPECT_TRUE(U32Prop::Set(seq.get(), kSeq, 1, 18));
    EXPECT_EQ(RealProp::Get(seq.get(), kSeq, 2), 6378388.0);
    EXPECT_EQ(RealProp::Get(seq.get(), kSeq, 3), 297.0);
    // A refused index leaves the earlier choice of 18 in force.
    EXPECT_FALSE(U32Prop::Set(seq.get(), kSeq, 1, 27));
    EXPECT_EQ(U32Prop::Get(seq.get(), kSeq, 1), 18u);
}

TEST(Sequences, RecordRoundTripGivesTheSameSequence) {
    auto seq = ThreeNodeSequence();
    const std::string record = RecordOf(seq.get());
    EXPECT_EQ(seq->GetPackedSize(), record.size());
    // The sum is 213: 22 fixed bytes, 11 characters of the sequence name, three descriptors of 6,
    // then for each node its name with a terminator and its values. "TM 9E" takes 6 bytes, an
    // empty name 1.
    EXPECT_EQ(record.size(), 22u + 11 + 18 + (1 + 58) + (6 + 40) + (1 + 56));
    auto copy = NewSequence();
    ASSERT_TRUE(
        copy->Unpack(reinterpret_cast<const uint8_t*>(record.data()), static_cast<uint16_t>(record.size())));
    EXPECT_EQ(RecordOf(copy.get()), record);
    EXPECT_EQ(TextProp::Get(copy.get(), kSeq, 0), "Three nodes");
    EXPECT_EQ(TextProp::Get(copy->GetNode(1), ClassId::VXFormBase, XFormBaseProp::Name), "TM 9E");
    const double start[3] = {47.5 * kDeg, 8.25 * kDeg, 480.0};
    double g1[3] = {start[0], start[1], start[2]}, p1[3], g2[3] = {start[0], start[1], start[2]}, p2[3];
    seq->ForwardAll(g1, p1);
    copy->ForwardAll(g2, p2);
    EXPECT_EQ(p1[0], p2[0]);
    EXPECT_EQ(p1[1], p2[1]);
}

TEST(Sequences, ARefusedUnpackLeavesTheSequenceUnchanged) {
    auto seq = ThreeNodeSequence();
    const std::string before = RecordOf(seq.get());
    std::string record = before;
    // The first node's class id made the stream's: not a node class.
    const size_t table = 21 + strlen("Three nodes") + 1;
    std::string foreign = record;
    // The class id stands 2 bytes into the 6-byte descriptor, low byte first, so these two bytes
    // read as 0x1006.
    foreign[table + 2] = 0x06;
    foreign[table + 3] = 0x10;
    // The datum's ellipsoid index made −1.
    std::string badIndex = record;
    // The payload starts behind three descriptors of 6 bytes and the single terminator of the
    // datum's empty name.
    const size_t datumPayload = table + 18 + 1;
    badIndex[datumPayload] = '\xFF';
    badIndex[datumPayload + 1] = '\xFF';
    // A length field beyond the bytes given.
    std::string cut = record.substr(0, record.size() - 1);
    // A projection before the datum: the chain does not fit.
    auto wrong = NewSequence();
    ASSERT_TRUE(wrong->AppendNode(NewNode(ClassId::VTransverseMercator)));
    ASSERT_TRUE(wrong->AppendNode(NewNode(ClassId::VShiftXForm)));
    std::string misfit = RecordOf(wrong.get());
    misfit[4] =
        2; // starts in grid coordinates, so the projection comes back to geodetic and the plane misfits
    for (const std::string& refused : {foreign, badIndex, cut, misfit}) {
        EXPECT_FALSE(seq->Unpack(reinterpret_cast<const uint8_t*>(refused.data()),
                                 static_cast<uint16_t>(refused.size())));
        // Comparing the whole record shows that nothing was taken over from the part read before
        // the fault was found.
        EXPECT_EQ(RecordOf(seq.get()), before);
        EXPECT_EQ(seq->NodeCount(), 3);
    }
}

TEST(Sequences, ARecordThatWouldExceed512BytesIsRefused) {
    auto seq = NewSequence();
    const std::string longName(120, 'n');
    for (int i = 0; i < 6; ++i) {
        VXFormBase* node = NewNode(ClassId::VUserDatum);
        TextProp::Set(node, ClassId::VXFormBase, XFormBaseProp::Name, longName.c_str());
        ASSERT_TRUE(seq->AppendNode(node));
    }
    uint8_t buffer[XF_RECORD_MAX];
    // Six nodes would need 22 + 6 * 6 + 6 * 193 = 1216 bytes. Even three would need 619, which is
    // why the deletion below goes down to two.
    EXPECT_EQ(seq->Pack(buffer), 0);
    EXPECT_EQ(seq->GetPackedSize(), 0);
    // Two nodes fit: 22 fixed bytes, two descriptors of 6 and two bodies of 121 + 72.
    for (uint16_t i = 5; i >= 2; --i)
        seq->DeleteNode(i);
    EXPECT_EQ(seq->GetPackedSize(), 420);
    EXPECT_GT(seq->GetPackedSize(), 0);
    EXPECT_LE(seq->GetPackedSize(), 512);
}

TEST(Sequences, CopyGivesTheCopyNodesOfItsOwn) {
    auto seq = ThreeNodeSequence();
    auto copy = NewSequence();
    ASSERT_TRUE(copy->Copy(seq.get()));
    EXPECT_EQ(copy->NodeCount(), 3);
    EXPECT_NE(copy->GetNode(0), seq->GetNode(0));
    EXPECT_EQ(RecordOf(copy.get()), RecordOf(seq.get()));
    seq.reset(); // the copy's nodes outlive the original
    double g[3] = {47.5 * kDeg, 8.25 * kDeg, 480.0}, p[3];
    copy->ForwardAll(g, p);
    EXPECT_FALSE(objsvr::IsNullReal(p[0]));
    // Copy accepts a source of the sequence's class; a node object is turned down by the return
    // value.
    auto stranger = Make<VRtti>(ClassId::VHongKongXForm);
    EXPECT_FALSE(copy->Copy(stranger.get()));
}

} // namespace
