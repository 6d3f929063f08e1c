// The nodes of a chain and the handlers of their kinds: one handler a supported class id, found
// in a table by class id, which decodes the stored payload with the kernels' serializers,
// prepares the derived constants and applies the node one way or the other.
#pragma once

#include "xfchain.h"

#include "geoxform/kernel/xftypes.h"

struct XfNodeHandler;

struct XfNode {
    int32_t nodeClass; // 2 datum, 3 projection, 4 transform
    uint16_t classId;
    char name[XF_CHAIN_NAME_MAX + 1];
    const XfNodeHandler* handler;
    // The decoded payload.
    XfProjParams projection;
    XfUtmZone zone;
    XfSevenParams seven; // shifts, rotations and scale of datums and 3-D transforms (scale 1 without)
    XfHongKongCoeffs hongKong;
    XfEllipsoidPair ellipsoid; // a datum's own ellipsoid
    // Derived by the preparation: the projection constants, the rotation matrix.
    union {
        XfTMConsts tm;
        XfUtmConsts utm;
        XfLambertConsts lambert;
        XfObliqueMercatorConsts obliqueMercator;
        XfDoubleStereoConsts doubleStereo;
    } constants;
    XfMatrix3 rotation;
    XfNode* next;
};

struct XfNodeHandler {
    uint16_t classId;
    int32_t nodeClass;
    uint32_t payloadSize; // bytes, as the file stores it
    // Decodes exactly payloadSize bytes; false when a value is out of its domain (an ellipsoid
    // index outside the table).
    bool (*decode)(XfNode* node, const uint8_t* payload, uint32_t size);
    // Derived constants from the payload and the ellipsoid in force ahead of the node.
    void (*prepare)(XfNode* node, const XfEllipsoidPair* inForce);
    // Projections: geodetic on the ellipsoid in force to plane, and back. Datums: geodetic on
    // the ellipsoid in force to geodetic on their own, and back. Transforms: plane to plane.
    void (*forward)(const XfNode* node, const XfEllipsoidPair* inForce, double plane[3], double geodetic[3]);
    void (*inverse)(const XfNode* node, const XfEllipsoidPair* inForce, double plane[3], double geodetic[3]);
};

// The handler of the class id; none for an unsupported one.
const XfNodeHandler* XfFindNodeHandler(uint16_t classId);
