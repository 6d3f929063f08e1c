// The class server of the library: every class and enumeration in the order the library
// introduces them, and GetClassServerInfo, through which the object server registers them. The
// library is demand loaded (flags 2): the object server may unload it and load it again when an
// object of one of its classes is created.
#include "classes.h"
#include "strings.h"
#include "xformbase.h"

#include "objserver/valuetypes.h"

namespace xfm {

// Every node's base level holds its Name alone (xformbase.h).
constexpr PropDescriptor kNameProps[] = {{"Name", GS_NAME, vtString, 0, kBlockStart, 0}};
constexpr PropertyTable<1> kNameTable(kNameProps);
ClassDescriptor gXFormBaseClass =
    DescribeClass(ClassId::VXFormBase, ClassId::VRtti, "VXFormBase", 0, nullptr, kNameTable);

const uint16_t kEllipsoidLabels[] = GS_ELLIPSOID_LABELS;
const EnumDescriptor gEllipsoidTypesEnum = {
    GeoEnumId::EllipsoidTypes,
    "ELLIPTYPE",
    GS_ELLIPSOID_TYPES,
    "etWGS84|etAiry1830|etAustralianNational|etBessel1841|etBesselNamibia1841|etClarke1866|etClarke1880|"
    "etEverest|etEverestIndia1830|etEverestIndia1956|etEverest1948|etEverest1969|etFischer1960|etFischer1968|"
    "etGRS67|etGRS80|etHelmert1906|etHough1960|etInternational1924|etKrassovsky1940|etModifiedAiry|"
    "etModifiedFischer1960|etSouthAmerican1969|etWGS60|etWGS66|etWGS72|User Defined",
    kEllipsoidLabels,
    0};
static_assert(sizeof(kEllipsoidLabels) / sizeof(kEllipsoidLabels[0]) == 27, "one label per table entry");

const uint16_t kHemisphereLabels[] = {GS_NORTH, GS_SOUTH};
const EnumDescriptor gHemisphereEnum = {GeoEnumId::NSHemisphere, "NSHemisphereType", GS_NS_HEMISPHERE_TYPES,
                                        "nsNorth|nsSouth",       kHemisphereLabels,  0};

const uint16_t kCoordSystemLabels[] = {GS_COORD_XYZ, GS_COORD_LLH};
const EnumDescriptor gCoordSystemTypesEnum = {GeoEnumId::CoordSystemTypes, "CoordSystemTypes",
                                              GS_COORD_SYSTEM_TYPES,       "xcsXYZ|xcsLLH",
                                              kCoordSystemLabels,          0};

namespace {

ClassRegNode Node(ConcreteClass& concrete) {
    return {nullptr, concrete.meta, concrete.descriptor};
}
ClassRegNode Abstract(ClassDescriptor& descriptor) {
    return {nullptr, nullptr, &descriptor};
}

EnumRegNode gEnumNodes[] = {
    {nullptr, &gEllipsoidTypesEnum},
    {nullptr, &gHemisphereEnum},
    {nullptr, &gCoordSystemTypesEnum},
};

ClassRegNode gClassNodes[] = {
    Abstract(gXFormBaseClass),
    Node(gEllipsoid),
    Abstract(gTransformClass),
    Abstract(gDatumClass),
    Abstract(gProjectionBaseClass),
    Abstract(gProjectionClass),
    Node(gXFormStream),
    Node(gTransformSequence),
    Node(gShiftRotateScaleXForm),
    Node(gShiftRotateXForm),
    Node(gShiftXForm),
    Node(gHongKongXForm),
    Node(gDatumAndEllipsoid),
    Node(gDatumShiftRotateScale),
    Node(gDatumShiftRotate),
    Node(gDatumShift),
    Node(gUserDatum),
    Node(gCalculatedDatum),
    Node(gTransverseMercator),
    Node(gUTM),
    Node(gObliqueMercator),
    Node(gLambert2Parallel),
    Node(gDoubleStereoGraphic),
    Node(gPlaneProjection),
    Node(gXFormHelm),
};

SvrClassServerTable gServer(2, gEnumNodes, gClassNodes);

} // namespace
} // namespace xfm

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return xfm::gServer.Fill(info);
}
