// The projection classes: transverse Mercator (0x1801), UTM (0x1802), oblique Mercator
// (0x1803), Lambert conformal conic with two standard parallels (0x1804), double stereographic
// (0x1808) and the plane projection (0x180B), on the kernels of the kernel library, whose
// headers state each method's accuracy and domain.
//
// Units: false easting and northing in metres, angles in radians, scale factors plain numbers.
#include "projections.h"

#include "classes.h"
#include "strings.h"

#include "baselib/readable.h"
#include "geoxform/kernel/doublestereo.h"
#include "geoxform/kernel/lambert.h"
#include "geoxform/kernel/obliquemerc.h"
#include "geoxform/kernel/planeproj.h"
#include "geoxform/kernel/transmerc.h"
#include "geoxform/kernel/xfpayload.h"
#include "objserver/valuetypes.h"

#include <string.h>

namespace xfm {

// Converts between geodetic and grid coordinates. The public calls on CProjection check the
// caller's arrays, let XfPassNullTriple deal with null triples, run Prepare while changed_ is
// nonzero and then hand over to Project or Unproject of the concrete class, so derived constants
// are in place before a kernel uses them. Classes with a false origin share one parameter block,
// in which the last two places change meaning with the class. UTM stands apart: it keeps zone and
// hemisphere and turns them into constants in Prepare. The tables at the end describe the blocks
// that GetDataBlock returns.
void* CProjection::GetDataBlock(uint32_t classId) {
    return classId == ClassId::VProjection ? &changed_ : CXFormBaseOf<VProjection>::GetDataBlock(classId);
}

void CProjection::CopyFrom(VXFormBase* other) {
    if (other != this && IsKindOf(other, ClassId::VProjection))
        changed_ = static_cast<CProjection*>(static_cast<VProjection*>(other))->changed_;
    CXFormBaseOf<VProjection>::CopyFrom(other);
}

bool CProjection::Serialize(XfPacker* packer) {
    // Constants built from the old values no longer fit after a read, so the flag is raised and
    // the next conversion prepares again. Overrides call this before reading their values, which
    // works because the flag is acted on only in a conversion.
    if (!packer->IsWriting()) changed_ = 1;
    return true;
}

void CProjection::Forward(const XfEllipsoidPair* ellipsoid, const double geodetic[3], double grid[3]) {
    // 24 bytes are three doubles. The order of the tests counts: XfPassNullTriple is given both
    // arrays and must come after they are found accessible. If an array fails its test the call
    // returns without writing.
    if (!XebReadable(geodetic, 24) || !XebWritable(grid, 24) || XfPassNullTriple(grid, geodetic)) return;
    // A pointer that cannot be read is turned into null, so Prepare and Project are given either a
    // readable pair or null.
    if (!XebReadable(ellipsoid, sizeof(*ellipsoid))) ellipsoid = nullptr;
    // Must come before Project, which passes the constants built here, where the class has any, on
    // to its kernel.
    if (changed_) Prepare(ellipsoid);
    Project(ellipsoid, geodetic, grid);
    NullIfNotANumber(grid);
}

void CProjection::Inverse(const XfEllipsoidPair* ellipsoid, const double grid[3], double geodetic[3]) {
    if (!XebReadable(grid, 24) || !XebWritable(geodetic, 24) || XfPassNullTriple(geodetic, grid)) return;
    if (!XebReadable(ellipsoid, sizeof(*ellipsoid))) ellipsoid = nullptr;
    if (changed_) Prepare(ellipsoid);
    Unproject(ellipsoid, grid, geodetic);
    NullIfNotANumber(geodetic);
}

namespace {

// ---- The projections with a false origin: the four base values and one or two of their own,
// held together as the kernels' parameter block. ----

class CProjectionBase : public CProjection {
public:
    // Takes the concrete class's id and the number of its own values, 1 or 2. With a record the
    // false origin starts at 0.0, otherwise at null. Both own places start at null, and the
    // derived constructors overwrite what they need.
    CProjectionBase(Creation how, uint32_t classId, uint32_t ownValues)
        : classId_(classId), ownValues_(ownValues) {
        const double origin = how == Creation::kRecord ? 0.0 : objsvr::NullReal();
        params_ = {origin, origin, origin, origin, objsvr::NullReal(), objsvr::NullReal()};
    }

    // Name, then the four base values and the class's own values, 8 raw bytes each.
    bool Persist(VPersistStream* stream) override {
        CProjection::Persist(stream);
        // The values are streamed as one run of doubles beginning at falseEasting: 4 + 1 = 5 for a
        // class with one own value, 4 + 2 = 6 for oblique Mercator and Lambert. Reordering
        // XfProjParams would change the stored format.
        double* values = &params_.falseEasting;
        for (uint32_t i = 0; i < 4 + ownValues_; ++i) {
            if (stream->IsWriting())
                stream->Write(values + i, 8);
            else
                stream->Read(values + i, 8);
        }
        return stream->GetError() == peNone;
    }
    void* GetDataBlock(uint32_t classId) override {
        // One struct serves two levels. The class's own block begins at scaleFactor, inside
        // params_, so offsets of own properties count from there and not from the start.
        if (classId == classId_) return &params_.scaleFactor;
        return classId == ClassId::VProjectionBase ? &params_ : CProjection::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        // The own places are taken only from the same class, because their meaning differs: the
        // fifth value is a scale factor for oblique Mercator but the north parallel for Lambert. A
        // Lambert object copying from an oblique Mercator therefore gets the false origin and
        // keeps its parallels.
        if (other != this && IsKindOf(other, classId_)) {
            CProjectionBase* source = Cast(other);
            // For Lambert these two assignments carry the parallels, which occupy the same places.
            params_.scaleFactor = source->params_.scaleFactor;
            params_.skewAzimuth = source->params_.skewAzimuth;
            CopyConstants(source);
        }
        if (other != this && IsKindOf(other, ClassId::VProjectionBase)) {
            const XfProjParams& source = Cast(other)->params_;
            params_.falseEasting = source.falseEasting;
            params_.falseNorthing = source.falseNorthing;
            params_.originLatitude = source.originLatitude;
            params_.originLongitude = source.originLongitude;
        }
        CProjection::CopyFrom(other);
    }
    bool Copy(VObject* source) override {
        if (!SameClass(source, this)) return false;
        CProjectionBase* other = Cast(static_cast<VXFormBase*>(source));
        params_ = other->params_;
        CopyConstants(other);
        // Values, constants and flag come from one source of the same class, so the copy needs
        // Prepare exactly when the source did.
        changed_ = other->changed_;
        AssignString(&name_, other->name_);
        return true;
    }

    bool Serialize(XfPacker* packer) override {
        CProjection::Serialize(packer);
        XfSerializeProjection(packer, &params_, 4 + ownValues_);
        return true;
    }

protected:
    // Unchecked, so the object must be known to be a VProjectionBase. UTM is a VProjection without
    // that level and must not get here.
    static CProjectionBase* Cast(VXFormBase* other) {
        return static_cast<CProjectionBase*>(static_cast<VProjection*>(other));
    }
    // Copies the derived constants of another object of the same class.
    virtual void CopyConstants(CProjectionBase* source) = 0;

    // Serves both to pick the data block and to recognise a source whose own values and constants
    // can be copied.
    const uint32_t classId_;
    const uint32_t ownValues_; // 1 or 2: fields 4 and 5 of params_
    XfProjParams params_;
};

// One concrete class with false origin: its kernels and its block of constants.
template <typename Consts>
class CProjectionWith : public CProjectionBase {
public:
    using CProjectionBase::CProjectionBase;

protected:
    void CopyConstants(CProjectionBase* source) override {
        // The cast fits only an object of the same class; Copy and CopyFrom test that before
        // calling.
        consts_ = static_cast<CProjectionWith*>(source)->consts_;
    }
    Consts consts_ = {};
};

class CTransverseMercator final : public CProjectionWith<XfTMConsts> {
public:
    explicit CTransverseMercator(Creation how) : CProjectionWith(how, ClassId::VTransverseMercator, 1) {
        // 1.0 is the neutral scale; other ways of creation keep the null from the base
        // constructor.
        if (how == Creation::kRecord) params_.scaleFactor = 1.0;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gTransverseMercator.meta; }
    void Prepare(const XfEllipsoidPair* ellipsoid) override { XfTMSetup(&consts_, ellipsoid, &params_); }

protected:
    void Project(const XfEllipsoidPair* e, const double geodetic[3], double grid[3]) override {
        // The kernels take the destination first, the reverse of Project. This one gets the
        // ellipsoid and the parameters beside the constants, so all three must belong together.
        XfTMForward(grid, geodetic, e, &consts_, &params_);
    }
    void Unproject(const XfEllipsoidPair* e, const double grid[3], double geodetic[3]) override {
        XfTMInverse(geodetic, grid, e, &consts_, &params_);
    }
};

class CObliqueMercator final : public CProjectionWith<XfObliqueMercatorConsts> {
public:
    explicit CObliqueMercator(Creation how) : CProjectionWith(how, ClassId::VObliqueMercator, 2) {
        // Without a record the scale is already 1.0 while origin and azimuth remain null; with one
        // the origin and azimuth are 0.0.
        if (how != Creation::kDefault) params_.scaleFactor = 1.0;
        if (how == Creation::kRecord) params_.skewAzimuth = 0.0;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gObliqueMercator.meta; }
    void Prepare(const XfEllipsoidPair* ellipsoid) override {
        XfObliqueMercatorSetup(&consts_, ellipsoid, &params_);
    }

protected:
    void Project(const XfEllipsoidPair*, const double geodetic[3], double grid[3]) override {
        // The ellipsoid is not passed on. It reaches this kernel only through the constants, so a
        // different ellipsoid takes effect only once Prepare has run with it.
        XfObliqueMercatorForward(grid, geodetic, &consts_, &params_);
    }
    void Unproject(const XfEllipsoidPair*, const double grid[3], double geodetic[3]) override {
        XfObliqueMercatorInverse(geodetic, grid, &consts_, &params_);
    }
};

class CLambert2Parallel final : public CProjectionWith<XfLambertConsts> {
public:
    explicit CLambert2Parallel(Creation how) : CProjectionWith(how, ClassId::VLambert2Parallel, 2) {
        // Both parallels replace the nulls that the base constructor put in the two own places;
        // this class has no scale factor property.
        if (how == Creation::kRecord) params_.northParallel = params_.southParallel = 0.0;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gLambert2Parallel.meta; }
    void Prepare(const XfEllipsoidPair* ellipsoid) override { XfLambertSetup(&consts_, ellipsoid, &params_); }

protected:
    void Project(const XfEllipsoidPair*, const double geodetic[3], double grid[3]) override {
        XfLambertForward(grid, geodetic, &consts_, &params_);
    }
    void Unproject(const XfEllipsoidPair*, const double grid[3], double geodetic[3]) override {
        XfLambertInverse(geodetic, grid, &consts_, &params_);
    }
};

class CDoubleStereoGraphic final : public CProjectionWith<XfDoubleStereoConsts> {
public:
    explicit CDoubleStereoGraphic(Creation how) : CProjectionWith(how, ClassId::VDoubleStereoGraphic, 1) {
        if (how != Creation::kDefault) params_.scaleFactor = 1.0;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gDoubleStereoGraphic.meta; }
    void Prepare(const XfEllipsoidPair* ellipsoid) override {
        XfDoubleStereoSetup(&consts_, ellipsoid, &params_);
    }

protected:
    void Project(const XfEllipsoidPair*, const double geodetic[3], double grid[3]) override {
        XfDoubleStereoForward(grid, geodetic, &consts_, &params_);
    }
    void Unproject(const XfEllipsoidPair*, const double grid[3], double geodetic[3]) override {
        XfDoubleStereoInverse(geodetic, grid, &consts_, &params_);
    }
};

// The plane projection keeps no constants: its tangent frame is built from the origin and the
// ellipsoid of each call.
struct NoConstants {};

class CPlaneProjection final : public CProjectionWith<NoConstants> {
public:
    explicit CPlaneProjection(Creation how) : CProjectionWith(how, ClassId::VPlaneProjection, 1) {
        if (how == Creation::kRecord) params_.scaleFactor = 1.0;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gPlaneProjection.meta; }
    void Prepare(const XfEllipsoidPair*) override {}

protected:
    void Project(const XfEllipsoidPair* e, const double geodetic[3], double grid[3]) override {
        // Ellipsoid and parameters go in on each call, so changed_ has no influence on the result
        // of this class.
        XfPlaneProjForward(grid, geodetic, e, &params_);
    }
    void Unproject(const XfEllipsoidPair* e, const double grid[3], double geodetic[3]) override {
        XfPlaneProjInverse(geodetic, grid, e, &params_);
    }
};

// ---- UTM: the zone fixes false origin, central meridian and scale. ----

// The level's data block: the zone, then the hemisphere as an enumeration value.
struct UtmFields {
    uint8_t zone;
    uint32_t hemisphere = nsNorth;
};

class CUTM final : public CProjection {
public:
    // Zone 0 lies outside the range ValidateProp accepts and is left for a stream read to replace.
    // Otherwise the object starts as zone 1, north.
    explicit CUTM(Creation how) { fields_.zone = how == Creation::kDefault ? 0 : 1; }

    bool Copy(VObject* source) override {
        if (!SameClass(source, this)) return false;
        CUTM* other = Cast(static_cast<VXFormBase*>(source));
        fields_ = other->fields_;
        consts_ = other->consts_;
        changed_ = other->changed_;
        AssignString(&name_, other->name_);
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gUTM.meta; }
    // Name, the zone as 1 byte, Hemisphere as 4 bytes.
    bool Persist(VPersistStream* stream) override {
        CProjection::Persist(stream);
        if (stream->IsWriting()) {
            // The members go out one by one, 1 + 4 = 5 bytes, so the padding between them in
            // UtmFields stays out of the stream.
            stream->Write(&fields_.zone, 1);
            stream->Write(&fields_.hemisphere, 4);
        } else {
            stream->Read(&fields_.zone, 1);
            stream->Read(&fields_.hemisphere, 4);
        }
        return stream->GetError() == peNone;
    }
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        if (classId != ClassId::VUTM || index != UtmProp::Zone) return true;
        const uint8_t zone = *static_cast<const uint8_t*>(values);
        // Zones 1 and 60 pass; 0 and 61 are refused.
        return zone >= 1 && zone <= 60;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VUTM ? &fields_ : CProjection::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VUTM)) {
            CUTM* source = Cast(other);
            // The constants belong to this zone and hemisphere, so they are taken together. The
            // base call below adds the source's changed flag.
            fields_ = source->fields_;
            consts_ = source->consts_;
        }
        CProjection::CopyFrom(other);
    }

    bool Serialize(XfPacker* packer) override {
        CProjection::Serialize(packer);
        // The packer works on XfUtmZone, with the hemisphere as 1 or 0, and not on fields_. The
        // current values go in first, which writing needs. After a read they are translated back,
        // and any nonzero north becomes nsNorth.
        XfUtmZone zone = Zone();
        XfSerializeUtm(packer, &zone);
        if (!packer->IsWriting()) {
            fields_.zone = static_cast<uint8_t>(zone.zone);
            fields_.hemisphere = zone.north ? nsNorth : nsSouth;
        }
        return true;
    }
    void Prepare(const XfEllipsoidPair* ellipsoid) override {
        // This is the only way zone and hemisphere reach the UTM kernels; a changed zone without a
        // new Prepare would still convert in the old one.
        const XfUtmZone zone = Zone();
        XfUtmSetup(&consts_, ellipsoid, &zone);
    }

protected:
    void Project(const XfEllipsoidPair* e, const double geodetic[3], double grid[3]) override {
        XfUtmForward(grid, geodetic, e, &consts_);
    }
    void Unproject(const XfEllipsoidPair* e, const double grid[3], double geodetic[3]) override {
        XfUtmInverse(geodetic, grid, e, &consts_);
    }

private:
    static CUTM* Cast(VXFormBase* other) { return static_cast<CUTM*>(static_cast<VProjection*>(other)); }
    XfUtmZone Zone() const {
        // Any hemisphere value other than nsNorth counts as south.
        return {fields_.zone, static_cast<uint8_t>(fields_.hemisphere == nsNorth ? 1 : 0)};
    }

    UtmFields fields_;
    XfUtmConsts consts_ = {};
};

// ---- Descriptors. ----

VMetaClass* gTMMeta = nullptr;
VMetaClass* gUTMMeta = nullptr;
VMetaClass* gOMMeta = nullptr;
VMetaClass* gLambertMeta = nullptr;
VMetaClass* gStereoMeta = nullptr;
VMetaClass* gPlaneMeta = nullptr;

constexpr PropDescriptor kBaseProps[] = {
    {"FalseEasting", GS_FALSE_EASTING, vtEast, pfNotify, offsetof(XfProjParams, falseEasting), 0},
    {"FalseNorthing", GS_FALSE_NORTHING, vtNorth, pfNotify, offsetof(XfProjParams, falseNorthing), 0},
    {"OriginLatitude", GS_ORIGIN_LATITUDE, vtLat, pfNotify, offsetof(XfProjParams, originLatitude), 0},
    {"OriginLongitude", GS_ORIGIN_LONGITUDE, vtLon, pfNotify, offsetof(XfProjParams, originLongitude), 0},
};
// The limit is the start of scaleFactor, not the size of the struct, so a base row cannot slip
// into the places of the concrete classes.
static_assert(RowsFitBlock(kBaseProps, offsetof(XfProjParams, scaleFactor)), "projection base rows");
constexpr PropertyTable<4> kBaseTable(kBaseProps);

// The methods' own levels begin at the fifth value of XfProjParams.
constexpr PropDescriptor kScaleFProps[] = {
    {"ScaleF", GS_SCALE_FACTOR, vtScaleF, 0, OFFSET_IN_BLOCK(XfProjParams, scaleFactor, scaleFactor), 0},
};
// Shared by transverse Mercator and the plane projection, whose one own value sits at offset 0 of
// the block GetDataBlock gives for them.
constexpr PropertyTable<1> kScaleFTable(kScaleFProps);
constexpr PropDescriptor kUtmProps[] = {
    {"Zone", GS_ZONE, vtUInt8, pfCustomValidate | pfNotify | pfHasInfo, offsetof(UtmFields, zone), 0},
    {"Hemisphere", GS_HEMISPHERE, GeoEnumId::NSHemisphere, pfEnum | pfNotify, offsetof(UtmFields, hemisphere),
     0},
};
static_assert(RowsFitBlock(kUtmProps, sizeof(UtmFields)), "UTM rows");
constexpr PropertyTable<2> kUtmTable(kUtmProps);
// Offsets are relative to scaleFactor, the start of the own block: ScaleFactor is at 0 and
// SkewAzimuth, the next double, at 8.
constexpr PropDescriptor kObliqueProps[] = {
    {"ScaleFactor", GS_SCALE_FACTOR, vtScaleF, pfNotify,
     OFFSET_IN_BLOCK(XfProjParams, scaleFactor, scaleFactor), 0},
    {"SkewAzimuth", GS_SKEW_AZIMUTH, vtAzimuth, pfNotify,
     OFFSET_IN_BLOCK(XfProjParams, skewAzimuth, scaleFactor), 0},
};
// Only the part of the struct from scaleFactor on belongs to this level, so the limit is the total
// size less that offset.
static_assert(RowsFitBlock(kObliqueProps, sizeof(XfProjParams) - offsetof(XfProjParams, scaleFactor)),
              "oblique Mercator rows");
constexpr PropertyTable<2> kObliqueTable(kObliqueProps);
constexpr PropDescriptor kLambertProps[] = {
    {"NorthParallel", GS_NORTH_PARALLEL, vtLat, pfNotify,
     OFFSET_IN_BLOCK(XfProjParams, northParallel, scaleFactor), 0},
    {"SouthParallel", GS_SOUTH_PARALLEL, vtLat, pfNotify,
     OFFSET_IN_BLOCK(XfProjParams, southParallel, scaleFactor), 0},
};
static_assert(RowsFitBlock(kLambertProps, sizeof(XfProjParams) - offsetof(XfProjParams, scaleFactor)),
              "Lambert rows");
constexpr PropertyTable<2> kLambertTable(kLambertProps);
constexpr PropDescriptor kStereoProps[] = {
    {"ScaleFactor", GS_SCALE_FACTOR, vtScaleF, pfNotify,
     OFFSET_IN_BLOCK(XfProjParams, scaleFactor, scaleFactor), 0},
};
constexpr PropertyTable<1> kStereoTable(kStereoProps);

ClassDescriptor gTMDescriptor =
    DescribeClass(ClassId::VTransverseMercator, ClassId::VProjectionBase, "VTransverseMercator",
                  GS_TRANSVERSE_MERCATOR, CreateNode<CTransverseMercator>, kScaleFTable);
// The parent is VProjection, not VProjectionBase, so IsKindOf keeps a UTM source out of the
// false-origin branch of CProjectionBase::CopyFrom.
ClassDescriptor gUTMDescriptor =
    DescribeClass(ClassId::VUTM, ClassId::VProjection, "VUTM", GS_UTM, CreateNode<CUTM>, kUtmTable);
ClassDescriptor gOMDescriptor =
    DescribeClass(ClassId::VObliqueMercator, ClassId::VProjectionBase, "VObliqueMercator",
                  GS_OBLIQUE_MERCATOR, CreateNode<CObliqueMercator>, kObliqueTable);
ClassDescriptor gLambertDescriptor =
    DescribeClass(ClassId::VLambert2Parallel, ClassId::VProjectionBase, "VLambert2Parallel",
                  GS_LAMBERT2_PARALLEL, CreateNode<CLambert2Parallel>, kLambertTable);
ClassDescriptor gStereoDescriptor =
    DescribeClass(ClassId::VDoubleStereoGraphic, ClassId::VProjectionBase, "VDoubleStereoGraphic",
                  GS_DOUBLE_STEREO_GRAPHIC, CreateNode<CDoubleStereoGraphic>, kStereoTable);
ClassDescriptor gPlaneDescriptor =
    DescribeClass(ClassId::VPlaneProjection, ClassId::VProjectionBase, "VPlaneProjection",
                  GS_PLANE_PROJECTION, CreateNode<CPlaneProjection>, kScaleFTable);

} // namespace

ClassDescriptor gProjectionClass =
    DescribeClass(ClassId::VProjection, ClassId::VXFormBase, "VProjection", 0, nullptr);
// Has no create function: this level contributes the four false-origin properties to the classes
// that name it as parent.
ClassDescriptor gProjectionBaseClass =
    DescribeClass(ClassId::VProjectionBase, ClassId::VProjection, "VProjectionBase", 0, nullptr, kBaseTable);
// Ties each descriptor to its meta slot, through which GetMetaClass of the class reads.
ConcreteClass gTransverseMercator = {&gTMDescriptor, &gTMMeta};
ConcreteClass gUTM = {&gUTMDescriptor, &gUTMMeta};
ConcreteClass gObliqueMercator = {&gOMDescriptor, &gOMMeta};
ConcreteClass gLambert2Parallel = {&gLambertDescriptor, &gLambertMeta};
ConcreteClass gDoubleStereoGraphic = {&gStereoDescriptor, &gStereoMeta};
ConcreteClass gPlaneProjection = {&gPlaneDescriptor, &gPlaneMeta};

} // namespace xfm
