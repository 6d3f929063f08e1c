// The implementation base of the datum classes, as the transformation sequence reaches it.
//
// A datum converts a geodetic triple to earth-centred coordinates on the ellipsoid in force
// before it, applies its own three-dimensional transformation (Transform) and converts back to
// geodetic coordinates on its own ellipsoid; Inverse runs the same steps backwards.
#pragma once

#include "xformbase.h"

namespace xfm {

class CDatum : public CXFormBaseOf<VDatum> {
public:
    // Slots 0 to 16 of VXFormBase.
    uint32_t GetInputSystem() override { return xkGeodetic; }
    uint32_t GetOutputSystem() override { return xkGeodetic; }
    uint16_t Pack(uint8_t* buffer) override { return PackNode(this, buffer); }
    uint16_t GetPackedSize() override { return PackedSizeOf(this); }
    void Unpack(const uint8_t* buffer, uint16_t length) override { UnpackNode(this, buffer, length); }
    void* GetDataBlock(uint32_t classId) override;
    void CopyFrom(VXFormBase* other) override;

    // Slots 17 to 21 of VDatum.
    VTransformSequence* GetOwnerSequence() override { return owner_; }
    void SetOwnerSequence(VTransformSequence* sequence) override { owner_ = sequence; }
    void Forward(const XfEllipsoidPair* from, double llh[3]) override;
    void Inverse(const XfEllipsoidPair* to, double llh[3]) override;

    // The implementation's own slots.
    virtual VObject* Impl() { return this; }
    // Writes or reads the payload; false when a value read is refused (the field keeps its
    // value then, and the payload should not be taken).
    virtual bool Serialize(XfPacker* packer) = 0;
    // The class's earth-centred transformation, in place.
    virtual void Transform(int forward, double xyz[3]) { (void)forward, (void)xyz; }

protected:
    void Convert(int forward, double llh[3], const XfEllipsoidPair& source, const XfEllipsoidPair& target);
    // False when the datum has no ellipsoid of its own to convert to (a damaged index).
    virtual bool HasEllipsoid() { return true; }

    VTransformSequence* owner_ = nullptr; // not owned
};

} // namespace xfm
