// The documents' classes as the object server registered them: property counts, and the
// properties other modules address by type, flags and label.
#include "support.h"

#include "recschema/fieldbook.h"
#include "recschema/mru.h"
#include "recschema/project.h"
#include "recschema/viewlist.h"

#include <gtest/gtest.h>

namespace {

// Compares two tables with the metaclasses that the object server holds once main has registered
// the class servers. The first table gives each class's property count and the second selected
// properties with their name, label, type and flags. Both tests only look up metaclasses and make
// objects by class id, so they need no store. A property added to a listed class has to be counted
// in the first table too.
struct ClassCase {
    uint32_t id;
    uint16_t properties;
};

// The counts leave out inherited properties: VFBList has 0 here, although its object id can be
// read as a property of VDBObject.
const ClassCase kClasses[] = {
    {ClassId::VProject, 27},  {ClassId::VFieldBook, 23},  {ClassId::VFBList, 0},
    {ClassId::VPointList, 0}, {ClassId::VRawDataList, 0}, {ClassId::VMru, 2},
    {ClassId::VMruString, 2}, {ClassId::VViewList, 0},    {ClassId::VViewInfo, 4},
};

TEST(Documents, EveryClassIsRegisteredWithItsFactoryAndProperties) {
    for (const ClassCase& c : kClasses) {
        VMetaClass* metaClass = SvrGetMetaClass(c.id);
        // Stops the whole test at the first class that is not registered, since the checks below
        // go through this pointer. The id in the message tells which class it was.
        ASSERT_NE(metaClass, nullptr) << c.id;
        EXPECT_FALSE(metaClass->IsAbstract()) << c.id;
        EXPECT_EQ(metaClass->GetPropCount(), c.properties) << c.id;
        // Creating the object by its id exercises the registered factory, and the object has to
        // name the very metaclass that the lookup gave. Owned deletes it at the end of each pass.
        docs::Owned<VObject> object = docs::Create<VObject>(c.id);
        ASSERT_NE(object, nullptr) << c.id;
        EXPECT_EQ(object->GetMetaClass(), metaClass) << c.id;
    }
}

struct PropertyCase {
    uint32_t classId;
    uint16_t index;
    const char* name;
    const char* label;
    // Either a vt constant or, for a property that holds an object, the class id of that object,
    // as with FPAll and HelmXForm.
    uint32_t type;
    uint16_t flags;
};

// Names and labels are compared exactly, including case: the same property is named "Size and
// Position" and labelled "Size and position". An empty label means an empty string, not null.
const PropertyCase kProperties[] = {
    {ClassId::VProject, ProjectProp::Name, "Name", "Name", vtString, 0},
    {ClassId::VProject, ProjectProp::FPAll, "FPAll", "FPAll", ClassId::VFmtParseAll, 0x900},
    {ClassId::VProject, ProjectProp::FBReduction, "FB Reduction", "FB Reduction", vtEnum, 0},
    {ClassId::VProject, ProjectProp::XFMDatumZone, "XFM DatumZone", "XFM Datum/Zone", vtString, 0},
    {ClassId::VProject, ProjectProp::InitCoordSetup, "Init Coord Setup", "Init Coord Setup", 28, 0x4400},
    {ClassId::VFieldBook, FieldBookProp::RecordNumber, "Record Number", "RecNum", vtUInt32, 0},
    {ClassId::VFieldBook, FieldBookProp::HorizontalAngle, "Horizontal Angle", "", vtEnum, 0},
    {ClassId::VFieldBook, FieldBookProp::PrismConstant, "Prism Constant", "Prism Const", vtPrismConst, 0},
    {ClassId::VFieldBook, FieldBookProp::PPMCorrection, "PPM Correction", "", vtSInt16, 0},
    {ClassId::VFieldBook, FieldBookProp::ApplyTransform, "Apply Transfromation", "", vtBool, 0},
    {ClassId::VFieldBook, FieldBookProp::ScaleFactor, "Scale Factor", "S.F.", vtScaleF, 0},
    {ClassId::VFieldBook, FieldBookProp::HelmXForm, "HelmXForm", "HelmXForm", ClassId::VXFormHelm, 0x900},
    {ClassId::VFieldBook, FieldBookProp::PlaneCurvatureCorr, "Plane Curvature Correction",
     "Plane Curvature Correction", vtBool, 0},
    {ClassId::VMru, MruProp::TextCount, "MRU Count", "MRU Count", vtInt, 0},
    {ClassId::VMru, MruProp::Max, "MRU Max", "MRU Max", vtInt, 0},
    {ClassId::VMruString, MruStringProp::String, "MRU String", "", vtString, 0},
    {ClassId::VMruString, MruStringProp::Order, "MRU Order", "", vtUInt32, 0},
    {ClassId::VViewInfo, ViewInfoProp::SizeAndPosition, "Size and Position", "Size and position", vtString,
     0},
    {ClassId::VViewInfo, ViewInfoProp::ViewState, "View State", "View State", vtEnum, 0},
};

TEST(Documents, PropertiesHaveTheirTypesFlagsAndLabels) {
    for (const PropertyCase& p : kProperties) {
        VMetaClass* metaClass = SvrGetMetaClass(p.classId);
        ASSERT_NE(metaClass, nullptr) << p.name;
        // Needs no message of its own, because a failed comparison already prints the expected
        // name.
        EXPECT_STREQ(metaClass->GetPropName(p.index), p.name);
        EXPECT_STREQ(metaClass->GetPropLabel(p.index), p.label) << p.name;
        EXPECT_EQ(metaClass->GetPropType(p.index), p.type) << p.name;
        EXPECT_EQ(metaClass->GetPropFlags(p.index), p.flags) << p.name;
    }
    EXPECT_STREQ(SvrGetMetaClass(ClassId::VMru)->GetDescription(), "MRU");
}

} // namespace
