// The implementation base of the projection classes, as the transformation sequence reaches it.
//
// A projection takes geodetic coordinates to grid coordinates (Forward) and back (Inverse) on
// the ellipsoid the call hands it, the ellipsoid in force at its place in a sequence. Its
// derived constants depend on that ellipsoid, so they are computed afresh for every conversion
// (the changed mark stays set).
#pragma once

#include "xformbase.h"

namespace xfm {

class CProjection : public CXFormBaseOf<VProjection> {
public:
    uint32_t GetInputSystem() override { return xkGeodetic; }
    uint32_t GetOutputSystem() override { return xkGrid; }
    uint16_t Pack(uint8_t* buffer) override { return PackNode(this, buffer); }
    uint16_t GetPackedSize() override { return PackedSizeOf(this); }
    void Unpack(const uint8_t* buffer, uint16_t length) override { UnpackNode(this, buffer, length); }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override { changed_ = 1; }
    void* GetDataBlock(uint32_t classId) override;
    void CopyFrom(VXFormBase* other) override;

    void Invalidate() override { changed_ = 1; }
    void Forward(const XfEllipsoidPair* ellipsoid, const double geodetic[3], double grid[3]) override;
    void Inverse(const XfEllipsoidPair* ellipsoid, const double grid[3], double geodetic[3]) override;

    virtual VObject* Impl() { return this; }
    // Writes or reads the payload; reading marks the constants for recomputation first.
    virtual bool Serialize(XfPacker* packer);
    // Computes the derived constants from the properties and the ellipsoid (null: WGS84).
    virtual void Prepare(const XfEllipsoidPair* ellipsoid) { changed_ = 0; }

protected:
    // The kernels of the class, on constants that Prepare made for the same ellipsoid.
    virtual void Project(const XfEllipsoidPair* ellipsoid, const double geodetic[3], double grid[3]) = 0;
    virtual void Unproject(const XfEllipsoidPair* ellipsoid, const double grid[3], double geodetic[3]) = 0;

    uint32_t changed_ = 1;
};

} // namespace xfm
