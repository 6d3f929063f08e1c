// What every node class shares: registration, coordinate kinds, payload sizes and bytes, the
// object-stream form, property enumeration and the copy of the Name.
#include "classsupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace gxtest;

// What a class must report about itself. Input and output are coordinate kinds: 1 is latitude,
// longitude and height, and 2 is what projections give and plane transformations take and give.
// The payload is a size in bytes.
struct NodeClass {
    uint32_t id;
    const char* name;
    const char* description;
    uint32_t input, output;
    uint16_t payload;
};

// The sizes follow from the fields, with 8 bytes for a real. A shift datum has a 2-byte ellipsoid
// index and three reals, 2 + 24 = 26; three rotations make it 50 and the scale 58. UTM has a
// 2-byte zone and a 1-byte flag. A new field in a class changes its size here and the bytes of
// stored payloads.
const NodeClass kNodes[] = {
    {ClassId::VTransverseMercator, "VTransverseMercator", "Transverse Mercator", 1, 2, 40},
    {ClassId::VUTM, "VUTM", "UTM", 1, 2, 3},
    {ClassId::VObliqueMercator, "VObliqueMercator", "Oblique Mercator", 1, 2, 48},
    {ClassId::VLambert2Parallel, "VLambert2Parallel", "Lambert 2 Parallel", 1, 2, 48},
    {ClassId::VDoubleStereoGraphic, "VDoubleStereoGraphic", "Double Stereo Graphic", 1, 2, 40},
    {ClassId::VPlaneProjection, "VPlaneProjection", "Plane Projection", 1, 2, 40},
    {ClassId::VDatumAndEllipsoid, "VDatumAndEllipsoid", "Ellipsoid", 1, 1, 2},
    {ClassId::VDatumShift, "VDatumShift", "Ellipsoid: Shift", 1, 1, 26},
    {ClassId::VDatumShiftRotate, "VDatumShiftRotate", "Ellipsoid: Shift-Rotate", 1, 1, 50},
    {ClassId::VDatumShiftRotateScale, "VDatumShiftRotateScale", "Ellipsoid: Shift-Rotate-Scale", 1, 1, 58},
    {ClassId::VUserDatum, "VUserDatum", "Ellipsoid: User-Defined", 1, 1, 72},
    {ClassId::VCalculatedDatum, "VCalculatedDatum", "Ellipsoid: Calculated Parameters", 1, 1, 72},
    {ClassId::VShiftXForm, "VShiftXForm", "Plane: Shift", 2, 2, 24},
    {ClassId::VShiftRotateXForm, "VShiftRotateXForm", "Plane: Shift-Rotate", 2, 2, 48},
    {ClassId::VShiftRotateScaleXForm, "VShiftRotateScaleXForm", "Plane: Shift-Rotate-Scale", 2, 2, 56},
    {ClassId::VHongKongXForm, "VHongKongXForm", "Hong Kong", 2, 2, 64},
    {ClassId::VXFormHelm, "VXFormHelm", "Plane: Calculated Parameters", 2, 2, 72},
};

class EveryNode : public testing::TestWithParam<NodeClass> {};

// Gives every property a value of its own: reals from a running count, the UTM zone 33, the
// Name after the class.
void Distinguish(VXFormBase* node, double start) {
    VMetaClass* meta = node->GetMetaClass();
    // A flat index counts through the properties of all levels of the class. ResolveFlatIndex
    // turns it into the declaring level and the number within that level, which is the form the
    // property calls take.
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level;
        uint16_t index;
        // A failed ASSERT leaves only this function, and the calling test goes on with a node that
        // is partly filled.
        ASSERT_TRUE(meta->ResolveFlatIndex(flat, &level, &index));
        // Enumerated properties keep their creation values, because a running count could fall
        // outside their tables. The datum's ellipsoid and the UTM hemisphere are therefore not
        // varied by the tests that use this function.
        if (level->IsPropReadOnly(index) || level->IsPropEnum(index)) continue;
        const uint32_t type = level->GetPropType(index);
        if (type == vtString) {
            EXPECT_TRUE(TextProp::Set(node, level->GetId(), index, meta->GetName()));
        } else if (type == vtUInt8) {
            // The property is a single byte, so the value is passed as uint8_t. Zones run from 1
            // to 60.
            const uint8_t zone = 33;
            EXPECT_TRUE(SvrSetPropValue(node, level->GetId(), index, &zone));
        } else if (TyGetBaseType(type) == vtReal) {
            // Steps of an eighth are exact in binary and differ for each property: with a start of
            // 0.5, flat index 3 gets 0.875. Two fields swapped in a payload therefore change its
            // bytes.
            EXPECT_TRUE(RealProp::Set(node, level->GetId(), index, start + 0.125 * flat))
                << level->GetPropName(index);
        }
    }
}

TEST_P(EveryNode, IsRegisteredWithItsNameDescriptionAndKinds) {
    const NodeClass& c = GetParam();
    VMetaClass* meta = SvrGetMetaClass(c.id);
    ASSERT_TRUE(meta);
    EXPECT_STREQ(meta->GetName(), c.name);
    EXPECT_STREQ(meta->GetDescription(), c.description);
    EXPECT_TRUE(meta->IsKindOf(ClassId::VXFormBase));
    EXPECT_FALSE(meta->IsAbstract());
    auto node = Make<VXFormBase>(c.id);
    ASSERT_TRUE(node);
    // The object must point to the very class record the server hands out, so the two addresses
    // are compared and not the names.
    EXPECT_EQ(node->GetMetaClass(), meta);
    EXPECT_EQ(node->GetInputSystem(), c.input);
    EXPECT_EQ(node->GetOutputSystem(), c.output);
}

TEST_P(EveryNode, PacksItsPayloadSizeAndUnpacksToTheSameBytes) {
    const NodeClass& c = GetParam();
    auto node = Make<VXFormBase>(c.id);
    Distinguish(node.get(), 0.5);
    EXPECT_EQ(node->GetPackedSize(), c.payload);
    const std::string bytes = PayloadOf(node.get());
    // The second node starts with its creation values, so equal bytes mean that Unpack set each
    // real that Pack wrote.
    auto fresh = Make<VXFormBase>(c.id);
    fresh->Unpack(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()));
    EXPECT_EQ(PayloadOf(fresh.get()), bytes);
    // An empty payload changes nothing.
    fresh->Unpack(nullptr, 0);
    EXPECT_EQ(PayloadOf(fresh.get()), bytes);
    const std::string before = PayloadOf(node.get());
    // The other way for a payload to be empty: a valid address with size 0.
    node->Unpack(reinterpret_cast<const uint8_t*>(bytes.data()), 0);
    EXPECT_EQ(PayloadOf(node.get()), before);
}

TEST_P(EveryNode, ObjectStreamFormKeepsTheNameAndEveryParameter) {
    const NodeClass& c = GetParam();
    auto node = Make<VXFormBase>(c.id);
    Distinguish(node.get(), 2.5);
    // The stream gives back a new object, which Owned releases at the end of the test.
    Owned<VXFormBase> read(
        static_cast<VXFormBase*>(static_cast<VRtti*>(ThroughObjectStream(node.get(), c.id))));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetMetaClass(), node->GetMetaClass());
    // The Name is not part of the payload, whose size is used up by the numbers, so it needs its
    // own comparison.
    EXPECT_EQ(TextProp::Get(read.get(), ClassId::VXFormBase, XFormBaseProp::Name),
              TextProp::Get(node.get(), ClassId::VXFormBase, XFormBaseProp::Name));
    EXPECT_EQ(PayloadOf(read.get()), PayloadOf(node.get()));
}

TEST_P(EveryNode, CopyTakesOnlyItsOwnClassAndCopiesEverything) {
    const NodeClass& c = GetParam();
    auto source = Make<VXFormBase>(c.id);
    Distinguish(source.get(), 4.0);
    auto target = Make<VXFormBase>(c.id);
    EXPECT_TRUE(target->Copy(source.get()));
    EXPECT_EQ(PayloadOf(target.get()), PayloadOf(source.get()));
    // Distinguish gave the source its class name as Name, so that text must have arrived in the
    // copy.
    EXPECT_EQ(TextProp::Get(target.get(), ClassId::VXFormBase, XFormBaseProp::Name), c.name);
    // The refused object must be of another class. VXFormHelm serves for all rows but its own,
    // which takes VShiftXForm.
    const uint32_t other = c.id == ClassId::VXFormHelm ? ClassId::VShiftXForm : ClassId::VXFormHelm;
    auto stranger = Make<VXFormBase>(other);
    // A refused Copy must not leave the target partly overwritten.
    const std::string before = PayloadOf(target.get());
    EXPECT_FALSE(target->Copy(stranger.get()));
    EXPECT_EQ(PayloadOf(target.get()), before);
}

TEST_P(EveryNode, CopyFromSharesTheNameReference) {
    const NodeClass& c = GetParam();
    // The source is a plane transformation whatever the target is. For most rows the two have
    // little more than the root level in common, and that is where the Name lives.
    auto source = Make<VXFormBase>(ClassId::VHongKongXForm);
    ASSERT_TRUE(TextProp::Set(source.get(), ClassId::VXFormBase, XFormBaseProp::Name, "Shared"));
    auto target = Make<VXFormBase>(c.id);
    target->CopyFrom(source.get());
    // Reading a string property gives the caller a counted reference, which is why both are
    // released at the end.
    VString* a = nullptr;
    VString* b = nullptr;
    SvrGetPropValue(source.get(), ClassId::VXFormBase, XFormBaseProp::Name, &a);
    SvrGetPropValue(target.get(), ClassId::VXFormBase, XFormBaseProp::Name, &b);
    ASSERT_TRUE(a && b);
    // The addresses are compared, so a second string with the same text would not pass: CopyFrom
    // shares the one string object.
    EXPECT_EQ(a, b);
    a->Release();
    b->Release();
}

INSTANTIATE_TEST_SUITE_P(Classes, EveryNode, testing::ValuesIn(kNodes),
                         [](const testing::TestParamInfo<NodeClass>& info) {
                             // The class name becomes part of the test name in place of a row
                             // number. Such names must be unique and made of letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

// A class level that is registered but cannot be created, with the id of its direct base.
struct Abstract {
    uint32_t id, base;
    const char* name;
};

TEST(Registration, AbstractLevelsEnumerationsAndTheServer) {
    const Abstract levels[] = {
        {ClassId::VXFormBase, 0x0102, "VXFormBase"},
        {ClassId::VTransform, ClassId::VXFormBase, "VTransform"},
        {ClassId::VDatum, ClassId::VXFormBase, "VDatum"},
        {ClassId::VProjection, ClassId::VXFormBase, "VProjection"},
        {ClassId::VProjectionBase, ClassId::VProjection, "VProjectionBase"},
    };
    for (const Abstract& level : levels) {
        VMetaClass* meta = SvrGetMetaClass(level.id);
        ASSERT_TRUE(meta) << level.name;
        EXPECT_STREQ(meta->GetName(), level.name);
        EXPECT_EQ(meta->GetBase()->GetId(), level.base);
        EXPECT_TRUE(meta->IsAbstract());
        // An abstract level has a class record but no instances, so creation answers null.
        EXPECT_EQ(SvrCreateObject(level.id, nullptr), nullptr);
    }
    VEnumInfo* ellipsoids = SvrGetEnum(GeoEnumId::EllipsoidTypes);
    ASSERT_TRUE(ellipsoids);
    EXPECT_STREQ(ellipsoids->GetName(), "ELLIPTYPE");
    EXPECT_STREQ(ellipsoids->GetDescription(), "EllipsoidTypes");
    // The values run from 0 to 26, which is the range the ellipsoid properties accept.
    EXPECT_EQ(ellipsoids->GetValueCount(), 27u);
    // A value has a name for code and a label for display. They often differ by a prefix, as in
    // etWGS84 and WGS84, but entry 26 has readable text as its name as well.
    EXPECT_STREQ(ellipsoids->GetValueName(0), "etWGS84");
    EXPECT_STREQ(ellipsoids->GetValueLabel(0), "WGS84");
    EXPECT_STREQ(ellipsoids->GetValueLabel(4), "Bessel (Namibia)1841");
    EXPECT_STREQ(ellipsoids->GetValueName(26), "User Defined");
    EXPECT_STREQ(ellipsoids->GetValueLabel(25), "WGS72");
    VEnumInfo* hemisphere = SvrGetEnum(GeoEnumId::NSHemisphere);
    ASSERT_TRUE(hemisphere);
    EXPECT_STREQ(hemisphere->GetValueLabel(1), "South");
    VEnumInfo* kinds = SvrGetEnum(GeoEnumId::CoordSystemTypes);
    ASSERT_TRUE(kinds);
    EXPECT_STREQ(kinds->GetValueName(1), "xcsLLH");
    EXPECT_STREQ(kinds->GetValueLabel(0), "CoordXYZ");
    VClassServer* server = SvrGetMetaClass(ClassId::VXFormBase)->GetClassServer();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->GetFlags(), 2u);
}

// Records the properties a node enumerates.
class Visits final : public VPropIterator {
public:
    void Visit(VMetaClass* level, uint16_t index) override { seen.push_back({level->GetId(), index}); }
    std::vector<std::pair<uint32_t, uint16_t>> seen;
};

TEST(EnumProps, TransverseMercatorVisitsTheRootLevelFirst) {
    auto tm = Make<VXFormBase>(ClassId::VTransverseMercator);
    Visits visits;
    tm->EnumProps(&visits);
    // Levels come from the root down, and within a level the properties go by number. VProjection
    // lies between the root and VProjectionBase but adds no entry. The five entries after the Name
    // are the five reals of the 40-byte payload.
    const std::vector<std::pair<uint32_t, uint16_t>> expected = {
        {ClassId::VXFormBase, 0},      {ClassId::VProjectionBase, 0}, {ClassId::VProjectionBase, 1},
        {ClassId::VProjectionBase, 2}, {ClassId::VProjectionBase, 3}, {ClassId::VTransverseMercator, 0},
    };
    EXPECT_EQ(visits.seen, expected);
}

} // namespace
