// The interfaces of the geodetic transformation library (geoxform.dll), a class server of the
// object server: ellipsoids, the nodes of transformation sequences (datums, projections and
// plane transformations), the sequences themselves and the transformation stream, the
// in-memory image of one transformation file ("*.xfm").
//
// Other modules create these objects by class id (SvrCreateObject), call them through the
// interfaces below and address their data as properties (class id of the declaring level,
// property index). The operations stand in the slot order every caller relies on.
//
// Coordinate kinds of a node: 1 geodetic (latitude, longitude in radians, ellipsoidal height in
// metres), 2 grid (easting, northing, height in metres; the calculated Helmert plane takes
// north, east, elevation), 0 none. Datums take and give 1, projections take 1 and give 2, plane
// transformations take and give 2. A triple with any null component (the REAL null) passes every
// transformation as an all-null triple.
#pragma once

#include "geoxform/kernel/xftypes.h"
#include "geoxform/xformprops.h"
#include "objserver/classids.h"
#include "objserver/objects.h"

class VTransformSequence;

// Enumerations of the library.
namespace GeoEnumId {
constexpr uint32_t EllipsoidTypes = 9;    // ELLIPTYPE: the 27 entries of the ellipsoid table
constexpr uint32_t NSHemisphere = 10;     // nsNorth 0, nsSouth 1
constexpr uint32_t CoordSystemTypes = 11; // xcsXYZ 0, xcsLLH 1
} // namespace GeoEnumId

enum XfCoordKind : uint32_t {
    xkNone = 0,
    xkGeodetic = 1,
    xkGrid = 2,
};

enum XfHemisphere : uint32_t {
    nsNorth = 0,
    nsSouth = 1,
};

// The caller's visitor of a node's properties (EnumProps): the level that declares each
// property and its index there, root level first.
class VPropIterator {
public:
    virtual void Visit(VMetaClass* level, uint16_t index) = 0;
};

// Every node of a transformation sequence.
class VXFormBase : public VRtti {
public:
    // Property (0x1000, 0): Name (STRING).
    virtual uint32_t GetInputSystem() = 0;
    virtual uint32_t GetOutputSystem() = 0;
    // Writes the node's payload (its parameters, never its name) into buffer, which holds at
    // least GetPackedSize bytes; answers the bytes written.
    virtual uint16_t Pack(uint8_t* buffer) = 0;
    virtual uint16_t GetPackedSize() = 0;
    // Reads a payload of length bytes: a shorter one fills the leading fields only.
    virtual void Unpack(const uint8_t* buffer, uint16_t length) = 0;
    virtual void EnumProps(VPropIterator* iterator) = 0;
    // Copies the part that both nodes have in common, level by level (at least the Name).
    virtual void CopyFrom(VXFormBase* other) = 0;
};

// Property table (0x1001): 0 Ellipsoid (enumeration 9, custom), 1 SemiMajorAxis, 2 Flattening
// (a value above 1 is an inverse flattening), 3 Iterations (UINT16, read-only),
// 4 UseDirectSolution (BOOL).
class VEllipsoid : public VRtti {
public:
    struct Ctor {
        VObject::Ctor header;
        const XfEllipsoidPair* pair;
    };
    virtual void LLHtoXYZ(const double llh[3], double xyz[3]) = 0;
    virtual void XYZtoLLH(const double xyz[3], double llh[3]) = 0;
};

// Datums: geodetic coordinates on the ellipsoid in force before the node to geodetic
// coordinates on the datum's own ellipsoid.
class VDatum : public VXFormBase {
public:
    virtual VTransformSequence* GetOwnerSequence() = 0;
    virtual void SetOwnerSequence(VTransformSequence* sequence) = 0;
    virtual void GetEllipsoidParams(XfEllipsoidPair* out) = 0;
    // In place; a null pair stands for WGS84.
    virtual void Forward(const XfEllipsoidPair* from, double llh[3]) = 0;
    virtual void Inverse(const XfEllipsoidPair* to, double llh[3]) = 0;
};
// 0x1400 properties: 0 Ellipsoid, 1 SemiMajorAxis, 2 Flattening (read-only).
class VDatumAndEllipsoid : public VDatum {};
// 0x1403: 0 ShiftX, 1 ShiftY, 2 ShiftZ (metres).
class VDatumShift : public VDatumAndEllipsoid {};
// 0x1402: 0 XAxisRotation, 1 YAxisRotation, 2 ZAxisRotation (radians, coordinate frame).
class VDatumShiftRotate : public VDatumShift {};
// 0x1401: 0 ScaleFactor.
class VDatumShiftRotateScale : public VDatumShiftRotate {};
// 0x1404 and 0x1405: 0 Ellipsoid, 1 SemiMajorAxis, 2 Flattening, 3-5 ShiftX-Z, 6-8 RotateX-Z,
// 9 ScaleFactor.
class VUserDatum : public VDatum {};
class VCalculatedDatum : public VDatum {};

// Map projections: geodetic coordinates to grid coordinates on the ellipsoid of the call.
class VProjection : public VXFormBase {
public:
    // The derived constants are computed again before the next conversion.
    virtual void Invalidate() = 0;
    virtual void Forward(const XfEllipsoidPair* ellipsoid, const double geodetic[3], double grid[3]) = 0;
    virtual void Inverse(const XfEllipsoidPair* ellipsoid, const double grid[3], double geodetic[3]) = 0;
};
// 0x1004 properties: 0 FalseEasting, 1 FalseNorthing, 2 OriginLatitude, 3 OriginLongitude.
class VProjectionBase : public VProjection {};
class VTransverseMercator : public VProjectionBase {};  // 0x1801: 0 ScaleF
class VUTM : public VProjection {};                     // 0x1802: 0 Zone (1-60), 1 Hemisphere
class VObliqueMercator : public VProjectionBase {};     // 0x1803: 0 ScaleFactor, 1 SkewAzimuth
class VLambert2Parallel : public VProjectionBase {};    // 0x1804: 0 NorthParallel, 1 SouthParallel
class VDoubleStereoGraphic : public VProjectionBase {}; // 0x1808: 0 ScaleFactor
// 0x180B: 0 ScaleF. Projects onto the plane tangent to the ellipsoid at the origin: easting and
// northing are the scaled east and north offsets plus the false origin, the height is the
// height above that plane.
class VPlaneProjection : public VProjectionBase {};

// Plane transformations: grid triple to grid triple, in place.
class VTransform : public VXFormBase {
public:
    virtual void Forward(double xyz[3]) = 0;
    virtual void Inverse(double xyz[3]) = 0;
};
class VShiftXForm : public VTransform {};                   // 0x1022: 0-2 ShiftX-Z
class VShiftRotateXForm : public VShiftXForm {};            // 0x1021: 0-2 X-, Y-, ZAxisRotation
class VShiftRotateScaleXForm : public VShiftRotateXForm {}; // 0x1020: 0 ScaleFactor
class VHongKongXForm : public VTransform {};                // 0x1023: 0-7 ForwardA-D, InverseA-D
// 0x2014: 0 ShiftN, 1 ShiftE, 2 Rotation, 3 ScaleFactor, 4 SlopeN, 5 SlopeE, 6 ConstAdj,
// 7 OrigNorth, 8 OrigEast; the triple is (north, east, elevation). Inverse is the exact
// inverse of Forward.
class VXFormHelm : public VTransform {};

class VNodeIterator {
public:
    virtual void Visit(VXFormBase* node) = 0;
};

// A named chain of at most six nodes, with the properties of SequenceProp.
class VTransformSequence : public VRtti {
public:
    // Both triples change in place; the input is the geodetic triple when the chain starts
    // geodetic, else the grid triple. A chain that is not valid gives all-null triples.
    virtual void ForwardAll(double geodetic[3], double grid[3]) = 0;
    virtual void InverseAll(double geodetic[3], double grid[3]) = 0;
    // The sequence's record of a transformation file into buffer (512 bytes are always enough);
    // answers its length, 0 when the record would exceed 512 bytes (nothing usable is written).
    virtual uint16_t Pack(uint8_t* buffer) = 0;
    virtual uint16_t GetPackedSize() = 0;
    // Replaces the content by the record at record, of which length bytes may be read (at least
    // the record's own length). All or nothing: false leaves the sequence as it was.
    virtual bool Unpack(const uint8_t* record, uint16_t length) = 0;
    virtual uint16_t NodeCount() = 0;
    virtual VXFormBase* GetNode(uint16_t index) = 0;
    virtual uint32_t GetNodeInputSystem(uint16_t index) = 0;
    virtual uint32_t GetNodeOutputSystem(uint16_t index) = 0;
    virtual bool CanAppend(uint32_t classId) = 0;
    virtual bool CanInsert(uint32_t classId, uint16_t index) = 0;
    virtual bool CanDelete(uint16_t index) = 0;
    // The sequence owns the node once it is taken.
    virtual bool AppendNode(VXFormBase* node) = 0;
    virtual bool InsertNode(VXFormBase* node, uint16_t index) = 0;
    virtual void DeleteNode(uint16_t index) = 0;
    virtual void InvalidateProjections() = 0;
    virtual void ForwardFirst(uint16_t count, double geodetic[3], double grid[3],
                              XfEllipsoidPair* ellipsoid) = 0;
    virtual void InverseAfter(uint16_t index, double geodetic[3], double grid[3],
                              XfEllipsoidPair* ellipsoid) = 0;
    virtual void ForEachNode(VNodeIterator* iterator) = 0;
};

class VSeqIterator {
public:
    virtual void Visit(VTransformSequence* sequence) = 0;
};

// The in-memory image of one transformation file of a folder. Properties (0x1006): 0 Name
// (the file last opened), 1 Description, 2 Directory (read-only). A list element may be null:
// it stands for plain WGS84 geodetic coordinates and is named "WGS84" by FindSequence.
class VXFormStream : public VRtti {
public:
    struct Ctor {
        VObject::Ctor header;
        const char* folder;
    };
    virtual uint32_t GetUserWordA() = 0;
    virtual void SetUserWordA(uint32_t value) = 0;
    virtual uint32_t GetUserWordB() = 0;
    virtual void SetUserWordB(uint32_t value) = 0;
    // Reads Directory\fileName, binary or text; answers the number of sequences added.
    virtual uint16_t Open(const char* fileName, bool clearFirst, bool headerOnly) = 0;
    // Writes every sequence to Directory\fileName through a temporary file; false keeps the old
    // file (a sequence whose record or text could not be written faithfully fails the save).
    virtual bool Save(const char* fileName, bool asText) = 0;
    virtual uint16_t GetFileKind() = 0;
    virtual void SetFileKind(uint16_t kind) = 0;
    virtual uint16_t SequenceCount() = 0;
    virtual VTransformSequence* GetSequence(uint16_t index) = 0;
    virtual bool AddSequence(VTransformSequence* sequence) = 0;
    virtual bool InsertSequence(VTransformSequence* sequence, uint16_t index) = 0;
    virtual void RemoveSequence(uint16_t index) = 0;
    virtual void DeleteSequence(uint16_t index) = 0;
    virtual void SortSequences(bool ascending) = 0;
    virtual uint16_t IndexOfSequence(VTransformSequence* sequence) = 0;
    virtual uint16_t FindSequence(const char* name) = 0;
    virtual uint16_t GetDeclaredCount() = 0;
    virtual void ForEachSequence(VSeqIterator* iterator) = 0;
};

// The index answer of IndexOfSequence and FindSequence when there is none (the UINT16 null).
constexpr uint16_t kNoSequence = 0xFFFF;
