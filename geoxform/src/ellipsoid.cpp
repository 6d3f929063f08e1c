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

// Holds the pair of values that describes one ellipsoid and converts points on it, leaving out the
// kernel call when XfPassNullTriple has dealt with the triple. Create fills the pair from a record
// or with the default. The property calls treat the Ellipsoid choice as a view over that pair,
// while the table describes the other properties by their offsets in the block that GetDataBlock
// returns. A conversion to geodetic coordinates leaves its iteration count in the same block.
VMetaClass* gMeta = nullptr;

// Ellipsoid carries the custom-validate flag besides the enumeration, custom get and custom set
// flags, so an index outside the table is refused.

// The data block: the pair, then Iterations and UseDirectSolution, packed to two bytes.
#pragma pack(push, 2)
struct EllipsoidFields {
    XfEllipsoidPair pair;
    uint16_t iterations;
    int32_t useDirectSolution;
};
#pragma pack(pop)
// The pair takes 16 bytes and iterations 2, so the flag starts at 18 and the block ends at 22.
// Default alignment would move the flag to 20 and break the layout.
static_assert(offsetof(EllipsoidFields, useDirectSolution) == 18 && sizeof(EllipsoidFields) == 22,
              "ellipsoid data block");

class CEllipsoid final : public VEllipsoid {
public:
    // A null pair leaves the whole block zero, as the member initializer set it.
    explicit CEllipsoid(const XfEllipsoidPair* pair) {
        if (pair) fields_.pair = *pair;
    }

    bool Copy(VObject* source) override {
        // The class test must come first, because the cast below is unchecked.
        if (!SameClass(source, this)) return false;
        const CEllipsoid* other = static_cast<CEllipsoid*>(source);
        fields_ = other->fields_;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gMeta; }
    bool Persist(VPersistStream*) override { return true; }

    // Ellipsoid has no field of its own in the block, so it is worked out from the pair. For any
    // other property the answer is false.
    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        if (classId != ClassId::VEllipsoid || index != EllipsoidProp::Ellipsoid) return false;
        GetEllipsoidChoice(&fields_.pair, out);
        return true;
    }
    bool SetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        if (classId != ClassId::VEllipsoid || index != EllipsoidProp::Ellipsoid) return false;
        SetEllipsoidChoice(this, ClassId::VEllipsoid, EllipsoidProp::SemiMajorAxis, &fields_.pair, values);
        return true;
    }
    // Only Ellipsoid is judged; any other class or index passes.
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        return classId != ClassId::VEllipsoid || index != EllipsoidProp::Ellipsoid ||
               ValidEllipsoidChoice(values);
    }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VEllipsoid ? &fields_ : nullptr;
    }

    void LLHtoXYZ(const double llh[3], double xyz[3]) override {
        if (!XfPassNullTriple(xyz, llh)) XfLLHtoXYZ(xyz, llh, &fields_.pair);
    }
    void XYZtoLLH(const double xyz[3], double llh[3]) override {
        // When the null test ends the call, iterations keeps the count of the previous conversion.
        // A zero useDirectSolution, the starting value, passes true as the kernel's first
        // argument.
        if (!XfPassNullTriple(llh, xyz))
            fields_.iterations =
                static_cast<uint16_t>(XfXYZtoLLH(!fields_.useDirectSolution, llh, xyz, &fields_.pair));
    }
    virtual VObject* Impl() { return this; }

private:
    // Private, so an object has to come from new and go through Destroy.
    ~CEllipsoid() = default;

    EllipsoidFields fields_ = {};
};

VObject* Create(uint32_t defaultFlag, void* record) {
    if (defaultFlag) return Made(new CEllipsoid(nullptr));
    const VEllipsoid::Ctor* ctor = static_cast<const VEllipsoid::Ctor*>(record);
    XfEllipsoidPair pair;
    // The default goes in first and is replaced only when both the record and the pair it points
    // to can be read. The record is tested before its pair member is followed.
    XfDefaultEllipsoid(&pair);
    // A record without a readable pair gives WGS84, as no record does.
    if (ctor && XebReadable(ctor, sizeof(*ctor)) && XebReadable(ctor->pair, sizeof(pair))) pair = *ctor->pair;
    return Made(new CEllipsoid(&pair));
}

constexpr PropDescriptor kProps[] = {
    {"Ellipsoid", GS_ELLIPSOID, GeoEnumId::EllipsoidTypes,
     pfEnum | pfCustomGet | pfCustomSet | pfCustomValidate, kBlockStart, 0},
    {"SemiMajorAxis", GS_SEMI_MAJOR_AXIS, vtSemiMajorAxis, 0, offsetof(EllipsoidFields, pair.a), 0},
    {"Flattening", GS_FLATTENING, vtFlattening, 0, offsetof(EllipsoidFields, pair.f), 0},
    {"Iterations", GS_ITERATIONS, vtUInt16, pfReadOnly, offsetof(EllipsoidFields, iterations), 0},
    {"UseDirectSolution", GS_USE_DIRECT_SOLUTION, vtBool, 0, offsetof(EllipsoidFields, useDirectSolution), 0},
};
static_assert(RowsFitBlock(kProps, sizeof(EllipsoidFields)), "ellipsoid rows");
static_assert(sizeof(kProps) / sizeof(kProps[0]) == EllipsoidProp::Count, "one row per index");
constexpr PropertyTable<EllipsoidProp::Count> kPropTable(kProps);

ClassDescriptor gDescriptor =
    DescribeClass(ClassId::VEllipsoid, ClassId::VRtti, "VEllipsoid", GS_ELLIPSOID, Create, kPropTable);

} // namespace

ConcreteClass gEllipsoid = {&gDescriptor, &gMeta};

} // namespace xfm
