// The record schema as a class server: what GetClassServerInfo hands over, and what the
// object server registered from it (classes, labels, enumerations and their texts).
#include "support.h"

#include "recschema/neebase.h"
#include "recschema/schemaenums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One expected class, checked from two sides: the list the library hands over gives its id, name
// and base, and the object server's metaclass gives these again with the description and the
// property count.
struct ClassRow {
    uint32_t id;
    const char* name;
    // Compared by id alone. The bases 0x0100, 0x4401 and 0x4402 have no row of their own in the
    // table.
    uint32_t base;
    const char* description; // "" for none
    // Counts the properties the class itself declares, without inherited ones: VRecHorizArc has 0
    // although its base VRecHorizCurve has 2.
    uint16_t properties;
    // False for just the two schema bases, which must then be abstract; true allows a factory
    // without demanding one.
    bool factory;
};

// The class list in registration order (the list handed over runs backwards).
const ClassRow kClasses[] = {
    {0x4318, "VFBList", 0x4303, "", 0, true},
    {0x4317, "VFieldBook", 0x4302, "", 23, true},
    {0x434B, "VMruString", 0x4302, "", 2, true}, // "MRU String" and its order "MRU Order"
    {0x434A, "VMru", 0x4303, "MRU", 2, true},
    {0x431F, "VNEEBase", 0x4312, "", 5, true},
    {0x4316, "VProject", 0x4303, "", 27, true},
    {0x4315, "VPointList", 0x4303, "", 0, true},
    {0x4314, "VRawDataList", 0x4303, "", 0, true},
    {0x434C, "VRecLLHStation", 0x4312, "LLHStn - Local Datum Station", 9, true},
    {0x4313, "VRecAtmosphere", 0x4312, "ATMOS - Environment", 2, true},
    {0x4312, "VRecBase", 0x4302, "RecBase", 6, true},
    {0x4311, "VRecBackBearing", 0x4312, "BKB - Back bearing details", 8, true},
    {0x4310, "VRecCollimation", 0x4312, "COL - Collimation values", 2, true},
    {0x432D, "VRecGPSAntenna", 0x4312, "ANTHT - GPS Antenna Height", 2, true},
    {0x432C, "VRecGPSHorizAdj", 0x4312, "HORZADJ - GPS Horizontal Adjust", 6, true},
    {0x431A, "VRecGPSInst", 0x4312, "GPSINSTR - GPS Instrument", 12, true},
    {0x431C, "VRecGPSObs", 0x4312, "GOBS - GPS Observation", 12, true},
    {0x431E, "VRecGPSPosition", 0x4305, "GPOS - GPS Position", 3, true},
    {0x432A, "VRecGPSProj", 0x4312, "PROJ - GPS Projection", 10, true},
    {0x430F, "VRecGPS", 0x4312, "GPS - Global Positioning System", 4, true},
    {0x431D, "VRecGPSRedMeas", 0x4309, "GRED - GPS Reduced Measurements", 3, true},
    {0x4342, "VRecGPSRObs", 0x4312, "GROBS - GPS Raw Observation", 10, true},
    {0x431B, "VRecGPSStation", 0x431F, "GSTN - GPS Station", 7, true},
    {0x432B, "VRecGPSVertAdj", 0x4312, "VERTADJ - GPS Vert. Adjustment", 6, true},
    {0x432E, "VRecHorizAlign", 0x4312, "HORZ ALIGN - Horizontal align", 4, true},
    {0x4332, "VRecHorizArc", 0x4331, "HORZ ARC - Horizontal arc", 0, true},
    {0x4331, "VRecHorizCurve", 0x4312, "Horizontal Curve", 2, true},
    {0x430E, "VRecHeader", 0x4312, "Header Record", 9, true},
    {0x432F, "VRecHorizPoint", 0x4312, "HORZ POINT - Horizontal point", 2, true},
    {0x4333, "VRecHorizSpiral", 0x4331, "HORZ SPIRAL - Horizontal spiral", 0, true},
    {0x4330, "VRecHorizStrt", 0x4312, "HORZ STRAIGHT - Horiz. straight", 2, true},
    {0x430D, "VRecInstrument", 0x4312, "INSTR - Instrument details", 10, true},
    {0x430C, "VRecJob", 0x4312, "JOB - Job Identifier", 8, true},
    {0x4325, "VRecLevelElev", 0x4312, "LELEV - Level Elevation", 4, true},
    {0x4324, "VRecLevelInst", 0x4312, "LINSTR - Level Instrument", 4, true},
    {0x4327, "VRecLevelObs1", 0x4312, "LOBS1W - Level Observation 1 Wire", 8, true},
    {0x4328, "VRecLevelObs3", 0x4327, "LOBS3W - Level Observation 3 Wire", 2, true},
    {0x434F, "VRecLocalLLH", 0x4312, "LocalLLH - Local Datum LatLong", 8, true},
    {0x4329, "VRecLevelOffset", 0x4312, "OFFSET - Level Offset", 1, true},
    {0x4326, "VRecLevelStn", 0x4312, "LSTN - Level Station", 3, true},
    {0x430B, "VRecNote", 0x4312, "NOTE", 1, true},
    {0x430A, "VRecObservation", 0x4312, "OBS - Observation", 9, true},
    {0x4343, "VRecObservationMC", 0x4312, "OBS MC - Measured and Corrected", 9, true},
    {0x4305, "VRecPosition", 0x431F, "POS - Coordinates", 1, true},
    {0x4322, "VRecRoadCheck", 0x4312, "RCHK - Road check", 8, true},
    {0x4309, "VRecReducedMeas", 0x4312, "RED - Reduced measurements", 9, true},
    {0x4323, "VRecRoadName", 0x4312, "ROAD - Road Name", 2, true},
    {0x4321, "VRecRoadPosition", 0x4305, "RPOS - Road position", 2, true},
    {0x4320, "VRecRoadStation", 0x4306, "RSTN - Road station", 3, true},
    {0x4308, "VRecScale", 0x4312, "SCALE - Scale factor", 1, true},
    {0x4307, "VRecSetObservations", 0x4312, "SET - Set of Observations", 6, true},
    {0x433F, "VRecAppSuperElev", 0x4312, "APPLY SUPER - Apply super-elev.", 6, true},
    {0x433E, "VRecDefSuperElev", 0x4312, "DEFINE SUPER - Define super-elev.", 2, true},
    {0x4306, "VRecStation", 0x431F, "STN - Station details", 6, true},
    {0x4340, "VRecTemplElement", 0x4312, "TEMP-ELEMENT - Template element", 8, true},
    {0x433A, "VRecTemplate", 0x4312, "TEMP - Template", 2, true},
    {0x433C, "VRecTemplGrade", 0x4312, "TEMP-GRADE - Template grade", 2, true},
    {0x4304, "VRecTarget", 0x4312, "TARGET - Target details", 1, true},
    {0x433B, "VRecTemplOffset", 0x4312, "TEMP-OFS - Template offset", 2, true},
    {0x433D, "VRecTemplSlope", 0x4312, "TEMP-SIDESLOPE(grade)", 2, true},
    {0x4341, "VRecTemplSSlope", 0x4312, "TEMP-SIDESLOPE(batter)", 2, true},
    {0x4346, "VRecUserDefined", 0x4312, "User Defined", 0, true},
    {0x4335, "VRecVertAlign", 0x4334, "VERT ALIGN - Vertical align", 0, true},
    {0x4336, "VRecCircVC", 0x4334, "CIRCULAR VC - Vert. circular", 1, true},
    {0x4334, "VRecVertCurve", 0x4312, "Vertical Curve", 2, true},
    {0x4337, "VRecParabVC", 0x4334, "PARABOLIC VC - Vert. parabolic", 1, true},
    {0x4338, "VRecVertPoint", 0x4334, "VERT POINT - Vertical point", 0, true},
    {0x434E, "VRecWGS84LLH", 0x4312, "WGS84LLH - WGS84 LatLong", 8, true},
    {0x434D, "VRecTransform", 0x4312, "XFORM - Transformation", 4, true},
    {0x4339, "VRecCrossSect", 0x4312, "XSEC - Cross section", 3, true},
    {0x4319, "VRedCoord", 0x4312, "Red", 9, true},
    {0x4300, "VVantorSchema", 0x0100, "", 0, true},
    {0x4303, "VSchemaContainer", 0x4402, "", 0, false},
    {0x4302, "VSchemaObject", 0x4401, "", 0, false},
    {0x4301, "VVQXInfo", 0x0100, "VQXInfo", 0, true},
    {0x4345, "VViewInfo", 0x4302, "ViewInfo", 4, true},
    {0x4344, "VViewList", 0x4303, "", 0, true},
};

// Taken from the table, so a new row changes the expected list length by itself. The row's
// position matters too, because the list test compares by position.
const size_t kClassCount = sizeof kClasses / sizeof kClasses[0];

// Registration order of the enumerations.
std::vector<uint32_t> EnumOrder() {
    std::vector<uint32_t> order;
    // Ids 15 to 48 without 28 make 33 entries; 28 is appended after 48, for 34 in all. Moving it
    // into its numeric place would break the comparison with the library's list.
    for (uint32_t id = 15; id <= 48; ++id)
        if (id != 28) order.push_back(id);
    order.push_back(28);
    return order;
}

// The library's own answer, read while this test holds the library: its lists lie in the
// library's data.
class LibraryInfo {
public:
    // Loading adds a reference that the destructor gives back, so the nodes and descriptors stay
    // mapped for as long as this object lives. Failures are reported with EXPECT because the
    // ASSERT macros return from the function, which a constructor does not allow.
    LibraryInfo() : module_(LoadLibraryA("recschema.dll")) {
        EXPECT_NE(module_, nullptr);
        auto get = reinterpret_cast<GetClassServerInfoProc>(
            reinterpret_cast<void*>(GetProcAddress(module_, "GetClassServerInfo")));
        EXPECT_NE(get, nullptr);
        if (get) {
            // The function fills the structure it is given and returns that same address.
            EXPECT_EQ(get(&info), &info);
        }
    }
    ~LibraryInfo() { FreeLibrary(module_); }

    // Zeroed before the constructor body runs, so if the export is not found both lists are empty
    // and the test fails on its counts instead of following stray pointers.
    ClassServerInfo info = {};

private:
    HMODULE module_;
};

// Each list is linked from the newest registration back to the oldest, so its head is the last
// entry registered. The test walks both lists into vectors and compares them with the expected
// orders read backwards.
TEST(ClassServer, ListsRunFromTheLastRegistrationToTheFirst) {
    LibraryInfo library;
    const ClassServerInfo& info = library.info;
    EXPECT_EQ(info.Flags, 12u);
    EXPECT_EQ(info.Version, 512);
    EXPECT_EQ(info.Version2, 512);

    std::vector<uint32_t> enums;
    // The limit of 100, well above the 34 expected, ends the walk if the nodes ever form a loop;
    // the comparison then fails instead of the test hanging.
    for (EnumRegNode* node = info.EnumList; node && enums.size() < 100; node = node->Next)
        enums.push_back(node->Descriptor->EnumId);
    std::vector<uint32_t> expectedEnums = EnumOrder();
    EXPECT_EQ(enums, std::vector<uint32_t>(expectedEnums.rbegin(), expectedEnums.rend()));
    // Asserted before front and back, which are undefined on an empty vector. The literal count
    // and the two ends also check EnumOrder itself, which the comparison above takes as given.
    ASSERT_EQ(enums.size(), 34u);
    EXPECT_EQ(enums.front(), 28u);
    EXPECT_EQ(enums.back(), 15u);

    std::vector<const ClassRegNode*> classes;
    // Bounded for the same reason as the enumeration walk, with a limit above the number of rows.
    for (ClassRegNode* node = info.ClassList; node && classes.size() < 200; node = node->Next)
        classes.push_back(node);
    // The loop below indexes the nodes by row count, so a shorter list must stop the test here.
    ASSERT_EQ(classes.size(), kClassCount);
    EXPECT_EQ(classes.front()->Descriptor->ClassId, 0x4344u);
    EXPECT_EQ(classes.back()->Descriptor->ClassId, 0x4318u);
    for (size_t i = 0; i < kClassCount; ++i) {
        // Mirrors the index: node 0 is compared with the last row, VViewList, and the last node
        // with row 0, VFBList. A class registered out of order therefore fails at its own position
        // and names the row expected there.
        const ClassRow& row = kClasses[kClassCount - 1 - i];
        const ClassDescriptor* descriptor = classes[i]->Descriptor;
        EXPECT_EQ(descriptor->ClassId, row.id) << row.name;
        EXPECT_STREQ(descriptor->Name, row.name);
        EXPECT_EQ(descriptor->BaseClassId, row.base) << row.name;
        // Every row is held to zero for both versions and the flags, so the table has no columns
        // for them.
        EXPECT_EQ(descriptor->Version, 0) << row.name;
        EXPECT_EQ(descriptor->BaseVersion, 0) << row.name;
        EXPECT_EQ(descriptor->Flags, 0) << row.name;
        // The two schema bases have no factory and no metaclass place; every class with a
        // factory has a place for its metaclass.
        if (row.id == ClassId::VSchemaObject || row.id == ClassId::VSchemaContainer) {
            // Both pointers must be null together. For the other classes a missing factory is
            // accepted here and the metaclass place is then not looked at.
            EXPECT_TRUE(descriptor->Factory == nullptr && classes[i]->MetaClassSlot == nullptr) << row.name;
        } else if (descriptor->Factory) {
            EXPECT_NE(classes[i]->MetaClassSlot, nullptr) << row.name;
        }
    }
}

// Every class is registered with its base, its description loaded from the string table, and
// (once its implementation is bound) its factory and its property table.
TEST(ClassServer, EveryClassIsRegistered) {
    for (const ClassRow& row : kClasses) {
        VMetaClass* metaClass = SvrGetMetaClass(row.id);
        // Ends the test at the first class the object server does not know, since the checks after
        // it go through the pointer.
        ASSERT_NE(metaClass, nullptr) << row.name;
        EXPECT_STREQ(metaClass->GetName(), row.name);
        EXPECT_STREQ(metaClass->GetDescription(), row.description) << row.name;
        ASSERT_NE(metaClass->GetBase(), nullptr) << row.name;
        // The base is reached through the metaclass link, so this shows that the object server
        // joined the two classes, beyond the base id stored in the descriptor.
        EXPECT_EQ(metaClass->GetBase()->GetId(), row.base) << row.name;
        if (!row.factory) {
            // Required of the two schema bases, while the rows marked with a factory may be
            // abstract or not and are sorted out below.
            EXPECT_TRUE(metaClass->IsAbstract()) << row.name;
            continue;
        }
        // A class whose implementation is not in the library yet has neither.
        if (metaClass->IsAbstract()) {
            // The row's own count is not used here: an abstract class must show 0 properties even
            // where the table gives it some.
            EXPECT_EQ(metaClass->GetPropCount(), 0) << row.name;
            continue;
        }
        EXPECT_EQ(metaClass->GetPropCount(), row.properties) << row.name;
    }
}

struct ImplementedClass {
    uint32_t id;
    // Also decides whether the object is read as a record at all: with -1 the cast and the
    // property read are skipped.
    int32_t recordType; // -1: not a record
};

// The classes this library implements so far, each created and asked for its metaclass.
const ImplementedClass kImplemented[] = {
    {ClassId::VVantorSchema, -1}, {ClassId::VVQXInfo, -1}, {ClassId::VRecBase, 0},
    {ClassId::VNEEBase, 0},       {ClassId::VRecNote, 13},
};

// Creates each class by id and follows the object back to its metaclass, so a factory bound to the
// wrong class shows up as a different id. For records it also reads the type number the new object
// starts with, such as 13 for VRecNote and 0 for VRecBase.
TEST(ClassServer, ImplementedClassesCreateObjects) {
    for (const ImplementedClass& c : kImplemented) {
        rstest::Owned<VObject> object = rstest::Create<VObject>(c.id);
        ASSERT_NE(object, nullptr) << std::hex << c.id;
        ASSERT_NE(object->GetMetaClass(), nullptr) << std::hex << c.id;
        EXPECT_EQ(object->GetMetaClass()->GetId(), c.id);
        if (c.recordType >= 0) {
            // The type is read at the VRecBase level for every record class, because the property
            // is declared there and the derived classes inherit it.
            EXPECT_EQ(
                rstest::GetInt(static_cast<VRtti*>(object.get()), ClassId::VRecBase, RecBaseProp::RecordType),
                c.recordType);
        }
    }
}

TEST(ClassServer, PropertyLabelsComeFromTheStringTable) {
    VMetaClass* recBase = SvrGetMetaClass(ClassId::VRecBase);
    ASSERT_NE(recBase, nullptr);
    const char* kLabels[] = {"RecNum", "RecType", "DerCode", "Edit Enable", "Use for Red", "Live Record"};
    // The labels stand in index order, and 6 is the property count in VRecBase's row; a property
    // inserted in between shifts the labels and fails from that index on.
    for (uint16_t i = 0; i < 6; ++i)
        EXPECT_STREQ(recBase->GetPropLabel(i), kLabels[i]);
    // Compared for equality, so the derivation code must carry this flag and no other.
    EXPECT_EQ(recBase->GetPropFlags(RecBaseProp::DerivationCode), pfCustomValidate);
    VMetaClass* nee = SvrGetMetaClass(ClassId::VNEEBase);
    ASSERT_NE(nee, nullptr);
    EXPECT_STREQ(nee->GetPropLabel(NEEBaseProp::ReducedPointId), "Reduced Point");
    // SetValuesOffTheLine in the record tests' kit selects text properties by this same category,
    // so a change here would make it pass over the reduced point id.
    EXPECT_EQ(nee->GetPropCategory(NEEBaseProp::ReducedPointId), 8);
    EXPECT_STREQ(nee->GetPropLabel(NEEBaseProp::PointId), "PointID");
    // The property's own type is expected, as GetPropType returns it, before any reduction by
    // TyGetBaseType.
    EXPECT_EQ(nee->GetPropType(NEEBaseProp::Northing), vtNorth);
}

// Checks an enumeration by its number of values and the labels at both ends, so a value lost or a
// run of labels shifted shows up without listing them all.
struct EnumRow {
    uint32_t id;
    const char* name;
    const char* description;
    uint32_t values;
    const char* firstLabel;
    const char* lastLabel;
};

// Nine of the 34 enumerations are checked in detail; for the others the test below asks only that
// they exist, apart from a few single values.
const EnumRow kEnums[] = {
    {15, "RecView", "Record View", 7, "OBS", "GPOS"},
    {23, "GPSAntenna_Type", "GPS Antenna Type", 10, "User", "VL-418"},
    {26, "GPSModel_Type", "Model", 17, "WRQ 3100", "Manual"},
    {28, "InitCoordSetup_Type", "Init Coord Setup", 2, "Arbitrary", "Known"},
    {36, "Quality_Type", "Quality", 5, "0 to 25 mm", "251+"},
    {37, "Refract_Type", "Refr Const", 2, "0.14", "0.20"},
    {38, "VQX_Type", "VQX Type", 2, "VQX41", "VQX57"},
    {47, "EDM_Type", "EDM Type", 32, "Manual", "Unknown Type"},
    {48, "RecViewGRED", "Record View", 3, "GRED", "POS"},
};

TEST(ClassServer, EnumerationsAndTheirTexts) {
    for (uint32_t id : EnumOrder())
        EXPECT_NE(SvrGetEnum(id), nullptr) << id;
    for (const EnumRow& row : kEnums) {
        VEnumInfo* info = SvrGetEnum(row.id);
        ASSERT_NE(info, nullptr) << row.name;
        EXPECT_STREQ(info->GetName(), row.name);
        EXPECT_STREQ(info->GetDescription(), row.description);
        // Must hold before the last label is asked for, because row.values - 1 is used as the
        // index.
        ASSERT_EQ(info->GetValueCount(), row.values) << row.name;
        EXPECT_STREQ(info->GetValueLabel(0), row.firstLabel);
        EXPECT_STREQ(info->GetValueLabel(row.values - 1), row.lastLabel);
    }
    uint32_t index = 0;
    // Looks up the other way, from text to index. VQX57 is the second of two values and so gives
    // 1; index starts at 0, so a lookup that succeeds without storing its result fails too.
    ASSERT_TRUE(SvrGetEnum(SchemaEnum::VQX_Type)->FindValueI("VQX57", &index));
    EXPECT_EQ(index, 1u);
    EXPECT_STREQ(SvrGetEnum(SchemaEnum::GPSRcvrMode_Type)->GetValueLabel(3), "VQX");
    // A value has a name besides its label: the name is an identifier such as this one, while the
    // labels are display texts such as "WRQ 3100". Index 15 is the last but one of the 17 models.
    EXPECT_STREQ(SvrGetEnum(SchemaEnum::GPSModel_Type)->GetValueName(15), "IDS_WRQ4700_43");
    EXPECT_STREQ(SvrGetEnum(SchemaEnum::Pivot_Type)->GetValueLabel(0), "Left");
}

// Copy reports by its result whether the source is accepted. The layout object is a telling
// counterexample, since VVQXInfo has the same base id, 0x0100, as the root: sharing a base is not
// enough. A null source is refused with false as well.
TEST(SchemaRoot, CopiesOnlyFromAnotherRoot) {
    rstest::Owned<VObject> root = rstest::Create<VObject>(ClassId::VVantorSchema);
    rstest::Owned<VObject> other = rstest::Create<VObject>(ClassId::VVantorSchema);
    rstest::Owned<VObject> layout = rstest::Create<VObject>(ClassId::VVQXInfo);
    ASSERT_TRUE(root && other && layout);
    EXPECT_TRUE(root->Copy(other.get()));
    EXPECT_FALSE(root->Copy(layout.get()));
    EXPECT_FALSE(root->Copy(nullptr));
}

} // namespace
