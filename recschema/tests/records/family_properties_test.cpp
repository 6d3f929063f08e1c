// The property tables of the GPS and road records, as other modules address them: by class
// id and index, each with its name, label, type (an enumeration's id for an enumeration) and
// flags (8: the point-id category; E: enumeration, not null).
#include "../support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ClassProperties {
    // Looked up directly as a class description; the test creates no record of the class.
    uint32_t classId;
    // The position in the list is the property's index, so the order is checked as well as the
    // content. Names need not be unique: VRecGPSObs has "Source Point ID" at index 0 and again at
    // 10, with different labels and flags.
    std::vector<std::string> properties; // "name|label|type|flags"
};

// Each list holds only the properties its class declares itself, not those of its base levels, so
// {} means that the class adds none. The type number must be read together with the flags: in
// VRecGPSObs, 36 is a value type for "Horizontal GPSObs" but an enumeration's id for "Quality",
// which is marked E. Other modules address properties by index, so inserting or moving one changes
// what their existing indexes reach; a new entry here has to sit at its real index.
const ClassProperties kClasses[] = {
    {ClassId::VRecGPSObs,
     {"Source Point ID|Reduced Point|14|8", "Target Point ID|Reduced Point|14|8",
      "Slope Distance|Slp Dist|32|", "Vertical GPSObs|Vert Obs|37|", "Horizontal GPSObs|Hor Obs|36|",
      "Antenna Height|Antenna Height|42|", "FeatCode|Feat Code|14|", "Quality|Quality|36|E",
      "Method|Method|31|E", "Record View|Record View|44|E", "Source Point ID|Src Pt ID|14|",
      "Target Point ID|Trgt Pt ID|14|"}},
    {ClassId::VRecGPSRObs,
     {"Target Point ID|Reduced Point|14|", "FeatCode|Feat Code|14|", "Begin Time|Begin Time|14|",
      "End Time|End Time|14|", "Epoch Count|Epoch Count|6|", "Epoch Rate|Epoch Rate|8|",
      "WGS84 Latitude|WGS84 Latitude|39|", "WGS84 Longitude|WGS84 Longitude|40|",
      "WGS84 Height|WGS84 Height|31|", "Method|Method|31|E"}},
    {ClassId::VRecGPSInst,
     {"Model|Model|26|E", "Inst Description|Inst Description|14|", "Serial Number|Serial Number|8|",
      "Receiver Mode|Receiver Mode|27|E", "BPS Period|BPS Period|25|E", "DBEN Period|DBEN Period|8|",
      "Reference Elev Mask|Reference Elev Mask|8|", "Antenna Type|Antenna Type|23|E",
      "Antenna Meas Method|Antenna Meas Method|24|E", "Vertical Offset|Vertical Offset|8|",
      "Radius|Radius|8|", "Store OBS|Store OBS|40|E"}},
    {ClassId::VRecGPSAntenna, {"Antenna Height|Antenna Height|42|", "Antenna Height|Antenna Height|42|"}},
    {ClassId::VRecGPS,
     {"Point ID|Reduced Point|14|8", "LLH|LLH|20|", "FeatureCode|Feat Code|14|", "Point ID|PointID|14|"}},
    {ClassId::VRecGPSPosition, {"Quality|Quality|36|E", "Method|Method|31|E", "View|Record View|45|E"}},
    {ClassId::VRecGPSStation,
     {"Horiz Dist Offset|Horiz Dist Offset|30|", "Horiz Angle Offset|Horiz Angle Offset|36|",
      "Height Offset|Height Offset|31|", "Antenna Height|Antenna Height|43|", "Feat Code|Feat Code|14|",
      "Quality|Quality|36|E", "Method|Method|31|E"}},
    {ClassId::VRecGPSRedMeas, {"Quality|Quality|36|E", "Method|Method|31|E", "Record View|Record View|48|E"}},
    {ClassId::VRecGPSProj,
     {"Proj Method|Proj Method|35|E", "Origin Latitude|Origin Latitude|39|",
      "Origin Longitude|Origin Longitude|40|", "Origin Height|Origin Height|31|",
      "Origin North|Origin North|33|", "Origin East|Origin East|34|", "Origin Elevation|Origin Elevation|35|",
      "Scale Factor|S.F.|29|", "Orientation 1|Orientation 1|22|", "Orientation 2|Orientation 2|22|"}},
    {ClassId::VRecGPSHorizAdj,
     {"Origin North|Origin North|33|", "Origin East|Origin East|34|", "Translation North|Trans North|33|",
      "Translation East|Trans East|34|", "Rotation|Rotation|25|", "Scale Factor|S.F.|29|"}},
    {ClassId::VRecGPSVertAdj,
     {"Vert Adjust Type|Vert Adjust Type|41|E", "Origin North|Origin North|33|",
      "Origin East|Origin East|34|", "Height Constant|Height Constant|31|", "Slope North|Slope North|29|",
      "Slope East|Slope East|29|"}},
    {ClassId::VRecHorizAlign,
     {"Start Station|Start Station|41|", "Start Azimuth|Start Azimuth|38|",
      "Start Northing|Start Northing|33|", "Start Easting|Start Easting|34|"}},
    {ClassId::VRecHorizPoint, {"Northing|North|33|", "Easting|East|34|"}},
    {ClassId::VRecHorizStrt, {"Azimuth|Azimuth|38|", "Distance|Distance|30|"}},
    {ClassId::VRecHorizCurve, {"Distance|Distance|30|", "Radius|Radius|30|"}},
    {ClassId::VRecHorizArc, {}},
    {ClassId::VRecHorizSpiral, {}},
    {ClassId::VRecVertCurve, {"Station|Station|41|", "Elevation|Elev|35|"}},
    {ClassId::VRecVertAlign, {}},
    {ClassId::VRecCircVC, {"Radius|Radius|30|"}},
    {ClassId::VRecParabVC, {"Length|Length|30|"}},
    {ClassId::VRecVertPoint, {}},
    {ClassId::VRecDefSuperElev, {"Start Station|Start Station|41|", "End Station|End Station|41|"}},
    {ClassId::VRecAppSuperElev,
     {"Station|Station|41|", "Left Super|Left Super|50|", "Right Super|Right Super|50|",
      "Left Widen|Left Widen|30|", "Right Widen|Right Widen|30|", "Pivot Position|Pivot Position|32|E"}},
    {ClassId::VRecTemplate, {"Template Name|Template Name|14|", "Point ID Type|Pt Type|33|E"}},
    {ClassId::VRecTemplOffset, {"Offset|Offset|30|", "Height Difference|Height Difference|31|"}},
    {ClassId::VRecTemplGrade, {"Grade|Grade|50|", "Horizontal Distance|Horizontal Distance|30|"}},
    {ClassId::VRecTemplSlope, {"Cut Grade|Cut Grade|51|", "Fill Grade|Fill Grade|51|"}},
    {ClassId::VRecTemplSSlope, {"Cut Batter|Cut Batter|51|", "Fill Batter|Fill Batter|51|"}},
    {ClassId::VRecTemplElement,
     {"Grade|Grade|50|", "Horizontal Distance|Horizontal Distance|30|",
      "Vertical Distance|Vertical Distance|31|", "Offset|Offset|30|",
      "Height Difference|Height Difference|31|", "Super Elevation|Super Elevation|40|E",
      "Widening|Widening|40|E", "FeatCode|Feat Code|14|"}},
    {ClassId::VRecRoadStation, {"Station|Station|41|", "Offset|Offset|30|", "Road Name|Road Name|14|"}},
    {ClassId::VRecRoadPosition, {"Station|Station|41|", "Offset|Offset|30|"}},
    {ClassId::VRecRoadCheck,
     {"Point ID|PointID|14|", "Station|Station|41|", "Offset|Offset|30|", "Elevation|Elev|35|",
      "Delta Station|Delta Station|41|", "Delta Offset|Delta Offset|30|",
      "Delta Elevation|Delta Elevation|35|", "FeatCode|Feat Code|14|"}},
    {ClassId::VRecRoadName, {"Road Name|Road Name|14|", "Point ID Type|Pt Type|33|E"}},
    {ClassId::VRecCrossSect,
     {"Station|Station|41|", "LeftTemplate|Left Template|14|", "RightTemplate|Right Template|14|"}},
};

// Writes one property in the form of the table, for example "Quality|Quality|36|E", so that a
// single string comparison covers name, label, type and flags. The index must be below the class's
// property count, which the caller checks first.
std::string Describe(VMetaClass* meta, uint16_t index) {
    uint16_t flags = meta->GetPropFlags(index);
    std::string marks;
    // The whole flag value is compared, not one bit, so a point-id property with a further flag
    // gets no mark and ends in the last return.
    if (flags == pfPointIdCategory) marks = "8";
    // Both flags are required together; an enumeration that may be null is not marked E.
    if (flags == (pfEnum | pfNotNull)) marks = "E";
    // An empty mark is accepted only for flags of 0. Any other combination goes on to the last
    // return instead of passing as a property without flags.
    if (!marks.empty() || flags == 0) {
        // Starting from a std::string makes every + after it append text; with plain character
        // pointers on both sides it would not compile.
        return std::string(meta->GetPropName(index)) + "|" + meta->GetPropLabel(index) + "|" +
               std::to_string(meta->GetPropType(index)) + "|" + marks;
    }
    // This text has no bars and so equals no table entry. The comparison fails and its message
    // shows the flag value found. A property with a new combination of flags needs a mark of its
    // own above before it can be listed.
    return "unexpected flags " + std::to_string(flags);
}

// Only the classes in the table are visited; a new record class is not checked until it gets an
// entry there.
TEST(FamilyProperties, EveryClassHasItsPropertiesInOrder) {
    for (const ClassProperties& c : kClasses) {
        VMetaClass* meta = SvrGetMetaClass(c.classId);
        // A missing class ends the whole test, since the lines below use the pointer; the classes
        // after it in the table are then not checked. The id is printed in hexadecimal to match
        // how class ids are written.
        ASSERT_NE(meta, nullptr) << std::hex << c.classId;
        // The count is compared before the loop because the loop runs over the table's list: an
        // extra property in the class would otherwise go unnoticed, and a missing one would be
        // asked for by an index that does not exist.
        ASSERT_EQ(meta->GetPropCount(), c.properties.size()) << std::hex << c.classId;
        // A mismatch does not stop the loop, so one run reports every differing property of the
        // class. A property inserted in the middle, with its entry added at the end of the list,
        // shows up as a row of mismatches from that index on.
        for (uint16_t i = 0; i < c.properties.size(); ++i)
            EXPECT_EQ(Describe(meta, i), c.properties[i])
                << std::hex << c.classId << " property " << std::dec << i;
    }
}

} // namespace
