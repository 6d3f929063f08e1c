// The handlers of the fourteen node kinds: their payload layouts (packed little-endian, read
// with the kernels' serializers), preparation and application through the kernels.
#include "xfnode.h"

#include "geoxform/kernel/doublestereo.h"
#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/geocentric.h"
#include "geoxform/kernel/helmert3d.h"
#include "geoxform/kernel/lambert.h"
#include "geoxform/kernel/obliquemerc.h"
#include "geoxform/kernel/planexform.h"
#include "geoxform/kernel/transmerc.h"
#include "geoxform/kernel/xfpayload.h"
#include "objserver/classids.h"

namespace {

// ---- decoding -----------------------------------------------------------------------------

template <uint32_t doubles>
bool DecodeProjection(XfNode* node, const uint8_t* payload, uint32_t size) {
    // The template argument is the number of stored doubles and must agree with the payload size
    // in the handler table: 5 take 40 bytes, 6 take 48. No value is refused here, so the answer is
    // true whatever the doubles hold.
    XfPackReader reader(payload, size);
    XfSerializeProjection(&reader, &node->projection, doubles);
    return true;
}

bool DecodeUtm(XfNode* node, const uint8_t* payload, uint32_t size) {
    XfPackReader reader(payload, size);
    XfSerializeUtm(&reader, &node->zone);
    return true;
}

// Ellipsoid index and the leading doubles of the seven parameters; the scale stays 1 where the
// kind has none.
template <uint32_t doubles>
bool DecodeDatum(XfNode* node, const uint8_t* payload, uint32_t size) {
    XfPackReader reader(payload, size);
    // Starts outside the table, so an index that was never filled in is refused.
    int32_t index = -1;
    XfSerializeDatum(&reader, &index, &node->seven, doubles);
    // The range test comes ahead of the narrowing to 16 bits; otherwise an index such as 65539
    // would wrap to 3 and pick a wrong ellipsoid.
    return XfIsEllipsoidIndex(index) && XfGetEllipsoid(static_cast<int16_t>(index), &node->ellipsoid);
}

// The ellipsoid comes from the payload itself, not from the table, so there is no index to refuse.
bool DecodeUserDatum(XfNode* node, const uint8_t* payload, uint32_t size) {
    XfPackReader reader(payload, size);
    XfSerializeUserDatum(&reader, &node->ellipsoid, &node->seven);
    return true;
}

// Plane transforms share the seven-parameter block with the datums but have no ellipsoid index in
// front: 3 doubles for a shift, 6 with rotations, 7 with the scale. The similarity kernel is
// handed the whole block even for the six-double kind, which is why its scale has to be 1.
template <uint32_t doubles>
bool DecodePlaneShift(XfNode* node, const uint8_t* payload, uint32_t size) {
    XfPackReader reader(payload, size);
    XfSerializePlaneShift(&reader, &node->seven, doubles);
    return true;
}

bool DecodeHongKong(XfNode* node, const uint8_t* payload, uint32_t size) {
    XfPackReader reader(payload, size);
    XfSerializeHongKong(&reader, &node->hongKong);
    return true;
}

// ---- preparation --------------------------------------------------------------------------

void PrepareNothing(XfNode*, const XfEllipsoidPair*) {}

// Needs the decoded rotations but no ellipsoid, so datums and plane transforms share it. The
// matrix is made once here and only read by the walks.
void PrepareRotation(XfNode* node, const XfEllipsoidPair*) {
    XfParamsRotationMatrix(&node->rotation, &node->seven);
}

// The ellipsoid in force goes into the constants, so they hold only for that ellipsoid: when a
// datum ahead of the node changes, the node must be prepared again. The constants share one union,
// so the forward and inverse functions in the same table row must read the member their
// preparation filled.
void PrepareTM(XfNode* node, const XfEllipsoidPair* pair) {
    XfTMSetup(&node->constants.tm, pair, &node->projection);
}

void PrepareUtm(XfNode* node, const XfEllipsoidPair* pair) {
    XfUtmSetup(&node->constants.utm, pair, &node->zone);
}

void PrepareLambert(XfNode* node, const XfEllipsoidPair* pair) {
    XfLambertSetup(&node->constants.lambert, pair, &node->projection);
}

void PrepareObliqueMercator(XfNode* node, const XfEllipsoidPair* pair) {
    XfObliqueMercatorSetup(&node->constants.obliqueMercator, pair, &node->projection);
}

void PrepareDoubleStereo(XfNode* node, const XfEllipsoidPair* pair) {
    XfDoubleStereoSetup(&node->constants.doubleStereo, pair, &node->projection);
}

// ---- projections: the height is copied unchanged ------------------------------------------

void TMForward(const XfNode* node, const XfEllipsoidPair* pair, double plane[3], double geodetic[3]) {
    // The kernels take the destination first: plane ahead of geodetic going forward, the reverse
    // going back. The ellipsoid is passed again here and must be the one the constants were
    // prepared with.
    XfTMForward(plane, geodetic, pair, &node->constants.tm, &node->projection);
}
void TMInverse(const XfNode* node, const XfEllipsoidPair* pair, double plane[3], double geodetic[3]) {
    XfTMInverse(geodetic, plane, pair, &node->constants.tm, &node->projection);
}
void UtmForward(const XfNode* node, const XfEllipsoidPair* pair, double plane[3], double geodetic[3]) {
    // The zone is not passed: it was worked into the constants by the preparation.
    XfUtmForward(plane, geodetic, pair, &node->constants.utm);
}
void UtmInverse(const XfNode* node, const XfEllipsoidPair* pair, double plane[3], double geodetic[3]) {
    XfUtmInverse(geodetic, plane, pair, &node->constants.utm);
}
void LambertForward(const XfNode* node, const XfEllipsoidPair*, double plane[3], double geodetic[3]) {
    // The ellipsoid argument is ignored by this and the other Lambert, oblique Mercator and double
    // stereographic functions; it reaches them only through the prepared constants.
    XfLambertForward(plane, geodetic, &node->constants.lambert, &node->projection);
}
void LambertInverse(const XfNode* node, const XfEllipsoidPair*, double plane[3], double geodetic[3]) {
    XfLambertInverse(geodetic, plane, &node->constants.lambert, &node->projection);
}
void ObliqueForward(const XfNode* node, const XfEllipsoidPair*, double plane[3], double geodetic[3]) {
    XfObliqueMercatorForward(plane, geodetic, &node->constants.obliqueMercator, &node->projection);
}
void ObliqueInverse(const XfNode* node, const XfEllipsoidPair*, double plane[3], double geodetic[3]) {
    XfObliqueMercatorInverse(geodetic, plane, &node->constants.obliqueMercator, &node->projection);
}
void StereoForward(const XfNode* node, const XfEllipsoidPair*, double plane[3], double geodetic[3]) {
    XfDoubleStereoForward(plane, geodetic, &node->constants.doubleStereo, &node->projection);
}
void StereoInverse(const XfNode* node, const XfEllipsoidPair*, double plane[3], double geodetic[3]) {
    XfDoubleStereoInverse(geodetic, plane, &node->constants.doubleStereo, &node->projection);
}

// ---- 3-D similarities on earth-centred or plane triples -----------------------------------

void ApplySimilarity(const XfNode* node, double xyz[3]) {
    // The pure shifts must be kept from the similarity kernel, because their preparation makes no
    // rotation matrix for it to use. VDatumAndEllipsoid leaves the coordinates as they are, and
    // every other kind sent here takes the full similarity. A new kind prepared with
    // PrepareNothing needs its own branch here and in ReverseSimilarity.
    if (node->classId == ClassId::VDatumShift || node->classId == ClassId::VShiftXForm) {
        const double shift[3] = {node->seven.shiftX, node->seven.shiftY, node->seven.shiftZ};
        XfVecAdd3(xyz, shift);
    } else if (node->classId != ClassId::VDatumAndEllipsoid) {
        XfHelmert3dForward(xyz, &node->rotation, &node->seven);
    }
}

// The branches must match those of ApplySimilarity kind for kind, or a walk forward and back would
// not return to its start.
void ReverseSimilarity(const XfNode* node, double xyz[3]) {
    if (node->classId == ClassId::VDatumShift || node->classId == ClassId::VShiftXForm) {
        const double shift[3] = {node->seven.shiftX, node->seven.shiftY, node->seven.shiftZ};
        XfVecSub3(xyz, shift);
    } else if (node->classId != ClassId::VDatumAndEllipsoid) {
        XfHelmert3dReverse(xyz, &node->rotation, &node->seven);
    }
}

// Goes through earth-centred coordinates: in on the ellipsoid ahead of the node, out on the node's
// own. Even where the similarity changes nothing, latitude and height come out different when the
// two ellipsoids differ. The plane triple is not touched.
void DatumForward(const XfNode* node, const XfEllipsoidPair* pair, double[3], double geodetic[3]) {
    double xyz[3];
    XfLLHtoXYZ(xyz, geodetic, pair);
    ApplySimilarity(node, xyz);
    XfXYZtoLLH(geodetic, xyz, &node->ellipsoid);
}

// The ellipsoids trade places. The pair passed in is still the one ahead of the node, so a
// backward walk has to find it from the earlier nodes, not from the one just undone.
void DatumInverse(const XfNode* node, const XfEllipsoidPair* pair, double[3], double geodetic[3]) {
    double xyz[3];
    XfLLHtoXYZ(xyz, geodetic, &node->ellipsoid);
    ReverseSimilarity(node, xyz);
    XfXYZtoLLH(geodetic, xyz, pair);
}

// The plane triple is treated as x, y, z and changed in place: shiftX moves the easting, shiftY
// the northing and shiftZ the height. A shiftX of 100 takes easting 500000 to 500100.
void PlaneForward(const XfNode* node, const XfEllipsoidPair*, double plane[3], double[3]) {
    ApplySimilarity(node, plane);
}

void PlaneInverse(const XfNode* node, const XfEllipsoidPair*, double plane[3], double[3]) {
    ReverseSimilarity(node, plane);
}

// Works in place from the decoded coefficients alone, with nothing prepared and no ellipsoid.
void HongKongForward(const XfNode* node, const XfEllipsoidPair*, double plane[3], double[3]) {
    XfHongKongForward(plane, &node->hongKong);
}

void HongKongInverse(const XfNode* node, const XfEllipsoidPair*, double plane[3], double[3]) {
    XfHongKongInverse(plane, &node->hongKong);
}

// Each row ties a class id to its stored size and to functions that belong together. For the
// datums with a table ellipsoid the size is a 2-byte index plus 8 bytes a double: 2, 26, 50 and 58
// for 0, 3, 6 and 7 doubles. A template argument changed without its size would make the decoder
// and the size check disagree.
const XfNodeHandler kHandlers[] = {
    {ClassId::VTransverseMercator, XF_NODE_PROJECTION, 40, DecodeProjection<5>, PrepareTM, TMForward,
     TMInverse},
    {ClassId::VUTM, XF_NODE_PROJECTION, 3, DecodeUtm, PrepareUtm, UtmForward, UtmInverse},
    {ClassId::VObliqueMercator, XF_NODE_PROJECTION, 48, DecodeProjection<6>, PrepareObliqueMercator,
     ObliqueForward, ObliqueInverse},
    {ClassId::VLambert2Parallel, XF_NODE_PROJECTION, 48, DecodeProjection<6>, PrepareLambert, LambertForward,
     LambertInverse},
    {ClassId::VDoubleStereoGraphic, XF_NODE_PROJECTION, 40, DecodeProjection<5>, PrepareDoubleStereo,
     StereoForward, StereoInverse},
    {ClassId::VShiftRotateScaleXForm, XF_NODE_TRANSFORM, 56, DecodePlaneShift<7>, PrepareRotation,
     PlaneForward, PlaneInverse},
    {ClassId::VShiftRotateXForm, XF_NODE_TRANSFORM, 48, DecodePlaneShift<6>, PrepareRotation, PlaneForward,
     PlaneInverse},
    {ClassId::VShiftXForm, XF_NODE_TRANSFORM, 24, DecodePlaneShift<3>, PrepareNothing, PlaneForward,
     PlaneInverse},
    {ClassId::VHongKongXForm, XF_NODE_TRANSFORM, 64, DecodeHongKong, PrepareNothing, HongKongForward,
     HongKongInverse},
    {ClassId::VDatumAndEllipsoid, XF_NODE_DATUM, 2, DecodeDatum<0>, PrepareNothing, DatumForward,
     DatumInverse},
    {ClassId::VDatumShiftRotateScale, XF_NODE_DATUM, 58, DecodeDatum<7>, PrepareRotation, DatumForward,
     DatumInverse},
    {ClassId::VDatumShiftRotate, XF_NODE_DATUM, 50, DecodeDatum<6>, PrepareRotation, DatumForward,
     DatumInverse},
    {ClassId::VDatumShift, XF_NODE_DATUM, 26, DecodeDatum<3>, PrepareNothing, DatumForward, DatumInverse},
    {ClassId::VUserDatum, XF_NODE_DATUM, 72, DecodeUserDatum, PrepareRotation, DatumForward, DatumInverse},
};

} // namespace

// The handler returned lies in the constant table, so nodes may keep the pointer for as long as
// they live and must not free it.
const XfNodeHandler* XfFindNodeHandler(uint16_t classId) {
    for (const XfNodeHandler& handler : kHandlers)
        if (handler.classId == classId) return &handler;
    // An unknown class id is an ordinary answer, not an error here; the load turns it into a
    // refused record.
    return nullptr;
}
