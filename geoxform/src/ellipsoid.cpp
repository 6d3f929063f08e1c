// VEllipsoid (0x1001): one ellipsoid of the table or typed in by value, converting between
// geodetic and earth-centred coordinates on it.
#include "classes.h"
#include "strings.h"
#include "xformbase.h"

#include "baselib/readable.h"
#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/geocentric.h"
#include "geoxform/kernel/xfpayload.h"
#include "objserver/valuetypes.h"

#include <string.h>

namespace xfm {
namespace {

VMetaClass* gMeta = nullptr;

enum : uint16_t { kEllipsoid, kSemiMajorAxis, kFlattening, kIterations, kUseDirectSolution };

// Ellipsoid carries the custom-validate flag besides the enumeration, custom get and custom set
// flags, so an index outside the table is refused.
//
// The data block is the object itself: the pair at 4 and 12, Iterations at 20 and
// UseDirectSolution at 22, counted from the table pointer.
#pragma pack(push, 2)
class CEllipsoid final : public VEllipsoid {
public:
    explicit CEllipsoid(const XfEllipsoidPair* pair) {
        if (pair) pair_ = *pair;
    }

    bool Copy(VObject* source) override {
        if (!SameClass(source, this)) return false;
        const CEllipsoid* other = static_cast<CEllipsoid*>(source);
        pair_ = other->pair_;
        iterations_ = other->iterations_;
        useDirectSolution_ = other->useDirectSolution_;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gMeta; }
    bool Persist(VPersistStream*) override { return true; }

    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        if (classId != GeoClassId::Ellipsoid || index != kEllipsoid) return false;
        GetEllipsoidChoice(&pair_, out);
        return true;
    }
    bool SetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        if (classId != GeoClassId::Ellipsoid || index != kEllipsoid) return false;
        SetEllipsoidChoice(this, GeoClassId::Ellipsoid, kSemiMajorAxis, &pair_, values);
        return true;
    }
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        return classId != GeoClassId::Ellipsoid || index != kEllipsoid || ValidEllipsoidChoice(values);
    }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        return classId == GeoClassId::Ellipsoid ? this : nullptr;
    }

    void LLHtoXYZ(const double llh[3], double xyz[3]) override {
        if (!XfPassNullTriple(xyz, llh)) XfLLHtoXYZ(xyz, llh, &pair_);
    }
    void XYZtoLLH(const double xyz[3], double llh[3]) override {
        if (!XfPassNullTriple(llh, xyz))
            iterations_ = static_cast<uint16_t>(XfXYZtoLLH(!useDirectSolution_, llh, xyz, &pair_));
    }
    virtual VObject* Impl() { return this; }

private:
    ~CEllipsoid() = default;

    XfEllipsoidPair pair_ = {};
    uint16_t iterations_ = 0;
    int32_t useDirectSolution_ = 0;
};
#pragma pack(pop)

VObject* Create(uint32_t defaultFlag, void* record) {
    if (defaultFlag) return Made(new CEllipsoid(nullptr));
    const VEllipsoid::Ctor* ctor = static_cast<const VEllipsoid::Ctor*>(record);
    XfEllipsoidPair pair;
    XfDefaultEllipsoid(&pair);
    // A record without a readable pair gives WGS84, as no record does.
    if (ctor && XebReadable(ctor, sizeof(*ctor)) && XebReadable(ctor->pair, sizeof(pair))) pair = *ctor->pair;
    return Made(new CEllipsoid(&pair));
}

const PropDescriptor kProps[] = {
    {"Ellipsoid", GS_ELLIPSOID, GeoEnumId::EllipsoidTypes,
     pfEnum | pfCustomGet | pfCustomSet | pfCustomValidate, 0, 0},
    {"SemiMajorAxis", GS_SEMI_MAJOR_AXIS, vtSemiMajorAxis, 0, 4, 0},
    {"Flattening", GS_FLATTENING, vtFlattening, 0, 12, 0},
    {"Iterations", GS_ITERATIONS, vtUInt16, pfReadOnly, 20, 0},
    {"UseDirectSolution", GS_USE_DIRECT_SOLUTION, vtBool, 0, 22, 0},
};
const PropDescriptor* const kPropTable[] = {&kProps[0], &kProps[1], &kProps[2], &kProps[3], &kProps[4]};

ClassDescriptor gDescriptor = {GeoClassId::Ellipsoid, 0, 0x0102, 0,          "VEllipsoid",
                               GS_ELLIPSOID,          0, Create, kPropTable, 5};

} // namespace

ConcreteClass gEllipsoid = {&gDescriptor, &gMeta};

} // namespace xfm
