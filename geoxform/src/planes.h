// The implementation base of the plane transformations, as the transformation sequence reaches
// it: grid coordinates in, grid coordinates out.
#pragma once

#include "xformbase.h"

namespace xfm {

class CTransform : public CXFormBaseOf<VTransform> {
public:
    uint32_t GetInputSystem() override { return xkGrid; }
    uint32_t GetOutputSystem() override { return xkGrid; }
    uint16_t Pack(uint8_t* buffer) override { return PackNode(this, buffer); }
    uint16_t GetPackedSize() override { return PackedSizeOf(this); }
    void Unpack(const uint8_t* buffer, uint16_t length) override { UnpackNode(this, buffer, length); }
    void* GetDataBlock(uint32_t classId) override;

    virtual VObject* Impl() { return this; }
    // Writes or reads the payload; false when a value read is refused.
    virtual bool Serialize(XfPacker* packer) { return true; }
};

} // namespace xfm
