// Node payloads: the flat byte form in which every transformation node keeps its parameters
// in transformation files, and the packers that write, size and read it.
//
// A payload is a run of raw blocks in memory representation (little-endian; doubles as 8-byte
// IEEE values, 16-bit integers as 2 bytes, 8-bit values as 1 byte), with no tags, lengths or
// gaps, and never the node's name (files keep the name beside the payload). Writing and reading
// move the same blocks in the same order, so one serializer per layout serves all three
// packers: GetPackedSize counts exactly the bytes Pack writes.
//
// A reader copies no more than the bytes left: a payload shorter than a layout fills the leading
// fields and leaves the later ones as they were, and bytes beyond the layout are ignored. The
// coordinate reduction reads payloads from files itself with the same serializers.
//
// Layouts (sizes in bytes):
//   projections     the leading doubles of XfProjParams: transverse Mercator, double
//                   stereographic and plane projection 5 (40), oblique Mercator and Lambert 6 (48)
//   UTM             u16 zone (the zone byte widened with zeros), u8 north flag (3)
//   datums          i16 ellipsoid index, then the leading doubles of XfSevenParams: ellipsoid
//                   only 0 (2), shift 3 (26), shift-rotate 6 (50), shift-rotate-scale 7 (58)
//   user datums     XfEllipsoidPair as one 16-byte block, XfSevenParams as one 56-byte block (72)
//   plane shifts    the leading doubles of XfSevenParams: shift 3 (24), shift-rotate 6 (48),
//                   shift-rotate-scale 7 (56)
//   Hong Kong       XfHongKongCoeffs as one 64-byte block (64)
//   Helmert plane   the nine doubles of XfHelmPlaneParams (72)
#pragma once

#include "geoxform/kernel/xftypes.h"
#include "objserver/nullreal.h"

// The three packers share this table of operations; they live on the stack of one pack, size or
// unpack call and own nothing.
class XfPacker {
public:
    // Reader: copies min(length, bytes left) from the cursor and advances; the others do nothing.
    virtual void Read(uint32_t length, void* destination) = 0;
    // Sizer: counts length; writer: copies length bytes to the cursor, advances and counts;
    // reader: nothing.
    virtual void Write(uint32_t length, const void* source) = 0;
    virtual bool IsWriting() = 0;
};

class XfPackSizer final : public XfPacker {
public:
    void Read(uint32_t, void*) override {}
    void Write(uint32_t length, const void*) override { count_ += length; }
    bool IsWriting() override { return true; }
    uint32_t Count() const { return count_; }

private:
    uint32_t count_ = 0;
};

// The caller gives a buffer of at least the size the sizer counts for the same node.
class XfPackWriter final : public XfPacker {
public:
    explicit XfPackWriter(uint8_t* buffer) : cursor_(buffer) {}
    void Read(uint32_t, void*) override {}
    void Write(uint32_t length, const void* source) override;
    bool IsWriting() override { return true; }
    uint32_t Count() const { return count_; }

private:
    uint8_t* cursor_;
    uint32_t count_ = 0;
};

class XfPackReader final : public XfPacker {
public:
    XfPackReader(const uint8_t* buffer, uint32_t length) : cursor_(buffer), remaining_(buffer ? length : 0) {}
    void Read(uint32_t length, void* destination) override;
    void Write(uint32_t, const void*) override {}
    bool IsWriting() override { return false; }
    uint32_t Remaining() const { return remaining_; }

private:
    const uint8_t* cursor_;
    uint32_t remaining_;
};

// Moves one block: Write when the packer writes, else Read.
void XfPackBlock(XfPacker* packer, uint32_t length, void* block);
// Moves count doubles, one 8-byte block each.
void XfPackDoubles(XfPacker* packer, double* values, uint32_t count);

enum : uint32_t {
    XF_PROJECTION_DOUBLES_TM = 5, // also double stereographic and the plane projection
    XF_PROJECTION_DOUBLES_OM = 6, // also Lambert
    XF_DATUM_DOUBLES_ELLIPSOID = 0,
    XF_DATUM_DOUBLES_SHIFT = 3,
    XF_DATUM_DOUBLES_SHIFT_ROTATE = 6,
    XF_DATUM_DOUBLES_SHIFT_ROTATE_SCALE = 7,
};

// The first doubles of params, in field order.
void XfSerializeProjection(XfPacker* packer, XfProjParams* params, uint32_t doubles);
// The zone as u16 (read back as its low byte) and the north flag byte.
void XfSerializeUtm(XfPacker* packer, XfUtmZone* zone);
// The ellipsoid index as its low 16 bits (read back sign-extended), then the first doubles of
// params (shifts, rotations, scale).
void XfSerializeDatum(XfPacker* packer, int32_t* ellipsoidIndex, XfSevenParams* params, uint32_t doubles);
void XfSerializeUserDatum(XfPacker* packer, XfEllipsoidPair* pair, XfSevenParams* params);
// The first doubles of params (shifts, rotations, scale) of a plane shift transformation.
void XfSerializePlaneShift(XfPacker* packer, XfSevenParams* params, uint32_t doubles);
void XfSerializeHongKong(XfPacker* packer, XfHongKongCoeffs* coeffs);
void XfSerializeHelmPlane(XfPacker* packer, XfHelmPlaneParams* params);

// Null components are the REAL null of the value types (objserver/nullreal.h).
// Sets all three components to the REAL null.
void XfSetNullTriple(double triple[3]);
// When any component of in is null, sets all three of out to null and answers true; otherwise
// answers false and leaves out untouched. in and out may be the same triple.
bool XfPassNullTriple(double out[3], const double in[3]);
