// The six datum classes: a change of ellipsoid about a common centre (0x1400), a geocentric
// shift (0x1403), a shift and rotation (0x1402), the seven-parameter similarity (0x1401), and
// the user-defined and calculated datums with an ellipsoid of their own (0x1404, 0x1405).
//
// Units: shifts in metres, rotations in radians (coordinate-frame convention), the scale a
// plain factor. The accuracy is that of the kernels: the similarity to double rounding and the
// geodetic conversions to 0.03 mm.
#include "datums.h"

#include "classes.h"
#include "strings.h"

#include "baselib/readable.h"
#include "geoxform/kernel/ellipsoids.h"
#include "baselib/geodesy.h"
#include "geoxform/kernel/helmert3d.h"
#include "geoxform/kernel/xfpayload.h"
#include "objserver/valuetypes.h"

#include <string.h>

namespace xfm {

// Converts positions between a caller's ellipsoid and a datum's own, by way of earth-centred
// coordinates. Forward and Inverse choose the two ellipsoids, and Convert calls the class's
// Transform between the geodetic conversions. One family takes its ellipsoid from the table by
// index and adds shifts, rotations and scale level by level in a single parameter block; the other
// keeps an ellipsoid pair and all seven parameters itself. Where a class has a rotation matrix, it
// is derived from the parameters and must be renewed whenever they are read or changed.
void* CDatum::GetDataBlock(uint32_t classId) {
    return classId == ClassId::VDatum ? this : CXFormBaseOf<VDatum>::GetDataBlock(classId);
}

void CDatum::CopyFrom(VXFormBase* other) {
    // Each level copies its own part if the source has that level, then hands on to its base, so a
    // source of a related class gives just the levels both share.
    if (other != this && IsKindOf(other, ClassId::VDatum))
        owner_ = static_cast<CDatum*>(static_cast<VDatum*>(other))->owner_;
    CXFormBaseOf<VDatum>::CopyFrom(other);
}

// Geodetic on source to earth-centred coordinates, the class's transformation, and back to
// geodetic on target, through the run-time library's conversions.
void CDatum::Convert(int forward, double llh[3], const XfEllipsoidPair& source,
                     const XfEllipsoidPair& target) {
    const LLH in = {llh[0], llh[1], llh[2]};
    XYZ xyz;
    XebLLHtoXYZ(&in, &xyz, &source.a, &source.f);
    double vector[3] = {xyz.x, xyz.y, xyz.z};
    // Virtual: this step is what tells the datum classes apart, while the conversions around it
    // stay the same.
    Transform(forward, vector);
    const XYZ moved = {vector[0], vector[1], vector[2]};
    LLH out;
    XebXYZtoLLH(&moved, &out, &target.a, &target.f);
    llh[0] = out.latitude;
    llh[1] = out.longitude;
    llh[2] = out.height;
    // A conversion that ends in a NaN gives a null position instead of a partly usable one.
    NullIfNotANumber(llh);
}

// Goes from the caller's ellipsoid to the datum's own and overwrites llh with the result.
void CDatum::Forward(const XfEllipsoidPair* from, double llh[3]) {
    // A null position stays null, whatever the ellipsoids are.
    if (XfPassNullTriple(llh, llh)) return;
    if (!HasEllipsoid()) {
        XfSetNullTriple(llh);
        return;
    }
    XfEllipsoidPair source, target;
    // A pair that cannot be read is replaced by the default ellipsoid, so the caller may leave it
    // out.
    if (XebReadable(from, sizeof(*from)))
        source = *from;
    else
        XfDefaultEllipsoid(&source);
    GetEllipsoidParams(&target);
    Convert(1, llh, source, target);
}

// The mirror of Forward: the datum's own ellipsoid is now the source, the caller's is the target,
// and the 0 passed to Convert selects the reverse transformation.
void CDatum::Inverse(const XfEllipsoidPair* to, double llh[3]) {
    if (XfPassNullTriple(llh, llh)) return;
    if (!HasEllipsoid()) {
        XfSetNullTriple(llh);
        return;
    }
    XfEllipsoidPair source, target;
    GetEllipsoidParams(&source);
    if (XebReadable(to, sizeof(*to)))
        target = *to;
    else
        XfDefaultEllipsoid(&target);
    Convert(0, llh, source, target);
}

namespace {

// Must follow each change of the rotations, or Transform would go on using the old matrix.
void Rebuild(XfMatrix3* matrix, const XfSevenParams& params) {
    XfParamsRotationMatrix(matrix, &params);
}

uint32_t EnumValue(const void* values) {
    uint32_t value;
    memcpy(&value, values, 4);
    return value;
}

// ---- The datums on an ellipsoid of the table: 0x1400 and the shift family below it. ----

// The index into the ellipsoid table and the seven parameters, of which each level uses its
// leading part: none, the shifts, the rotations, the scale.
class CDatumAndEllipsoid : public CDatum {
public:
    // The way of creation makes no difference at this level: the index starts at WGS84 and the
    // parameters at zero. Derived constructors set what they need otherwise.
    explicit CDatumAndEllipsoid(Creation) {}

    bool Copy(VObject* source) override {
        // The exact class match makes the downcasts in CopyEveryLevel valid, including those of
        // derived classes.
        if (!SameClass(source, this)) return false;
        CopyEveryLevel(
            static_cast<CDatumAndEllipsoid*>(static_cast<VDatum*>(static_cast<VXFormBase*>(source))));
        return true;
    }

    // Name, the index as 4 bytes, then the level's doubles.
    bool Persist(VPersistStream* stream) override {
        CDatum::Persist(stream);
        // Reading goes through a local, so a short read or an index outside the table leaves
        // index_ unchanged.
        int32_t index = index_;
        if (stream->IsWriting())
            stream->Write(&index, 4);
        else if (stream->Read(&index, 4) == 4 && XfIsEllipsoidIndex(index))
            index_ = index;
        // Treats the parameters from shiftX on as one run of doubles. A shift-rotate datum moves 6
        // of them, so 4 + 48 = 52 bytes follow the name.
        PersistDoubles(stream, &params_.shiftX, PayloadDoubles());
        if (!stream->IsWriting()) AfterRead();
        return stream->GetError() == peNone;
    }

    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        if (classId != ClassId::VDatumAndEllipsoid ||
            (index != DatumEllipsoidProp::SemiMajorAxis && index != DatumEllipsoidProp::Flattening))
            return true;
        // Preset to null values, so out receives something defined even if the lookup fills
        // nothing in.
        XfEllipsoidPair pair = {objsvr::NullReal(), objsvr::NullReal()};
        GetEllipsoidParams(&pair);
        memcpy(out, index == DatumEllipsoidProp::SemiMajorAxis ? &pair.a : &pair.f, 8);
        return true;
    }
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        // The index is stored as it comes: only an entry of the table is taken.
        if (classId != ClassId::VDatumAndEllipsoid || index != DatumEllipsoidProp::Ellipsoid) return true;
        // Makes no exception for the null value, unlike ValidEllipsoidChoice, because the property
        // writes straight into index_.
        return XfIsEllipsoidIndex(static_cast<int32_t>(EnumValue(values)));
    }
    void PropChanged(uint32_t classId, uint16_t index, uint32_t, uint32_t) override {
        if (classId == ClassId::VDatumAndEllipsoid && index == DatumEllipsoidProp::Ellipsoid) {
            // The owner's projections depend on the ellipsoid. A datum without an owner has none
            // to invalidate.
            if (owner_) owner_->InvalidateProjections();
            // Axis and flattening are computed from the index, so they change with it although
            // nobody set them; the messages announce that.
            SvrSendSetMessage(this, ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::SemiMajorAxis, 0, 1);
            SvrSendSetMessage(this, ClassId::VDatumAndEllipsoid, DatumEllipsoidProp::Flattening, 0, 1);
        }
    }
    void* GetDataBlock(uint32_t classId) override {
        // Each level answers the address of its own first field and passes other class ids to its
        // base. The offsets in the property tables count from that address.
        return classId == ClassId::VDatumAndEllipsoid ? &index_ : CDatum::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        // A user-defined datum is not of this kind and has no index, so from such a source only
        // the part in CDatum is copied.
        if (other != this && IsKindOf(other, ClassId::VDatumAndEllipsoid)) index_ = Cast(other)->index_;
        CDatum::CopyFrom(other);
    }

    void GetEllipsoidParams(XfEllipsoidPair* out) override {
        if (XebWritable(out, sizeof(*out))) XfGetEllipsoid(static_cast<int16_t>(index_), out);
    }

    bool Serialize(XfPacker* packer) override {
        int32_t index = index_;
        XfSerializeDatum(packer, &index, &params_, PayloadDoubles());
        if (packer->IsWriting()) return true;
        // Runs before the index is judged: the parameters are already overwritten, and the state
        // derived from them has to match even when the answer is false.
        AfterRead();
        if (!XfIsEllipsoidIndex(index)) return false;
        index_ = index;
        return true;
    }

protected:
    // Unchecked: call it only after IsKindOf or SameClass has confirmed the class. The cast goes
    // by way of VDatum, the interface between the two types.
    static CDatumAndEllipsoid* Cast(VXFormBase* other) {
        return static_cast<CDatumAndEllipsoid*>(static_cast<VDatum*>(other));
    }
    static const XfSevenParams& ParamsOf(VXFormBase* other) { return Cast(other)->params_; }
    bool HasEllipsoid() override { return XfIsEllipsoidIndex(index_); }
    // The doubles of params_ this class keeps: 0, 3, 6 or 7.
    virtual uint32_t PayloadDoubles() const { return XF_DATUM_DOUBLES_ELLIPSOID; }
    // After the doubles were read: derived state is rebuilt.
    virtual void AfterRead() {}
    virtual void CopyEveryLevel(CDatumAndEllipsoid* source) {
        index_ = source->index_;
        // Copies the whole block, including values this class does not use; levels with further
        // state add it in their override.
        params_ = source->params_;
        owner_ = source->owner_;
        AssignString(&name_, source->name_);
    }

    int32_t index_ = XF_ELLIPSOID_WGS84;
    XfSevenParams params_ = {};
};

class CDatumShift : public CDatumAndEllipsoid {
public:
    explicit CDatumShift(Creation how) : CDatumAndEllipsoid(how) {}

    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VDatumShift ? &params_.shiftX : CDatumAndEllipsoid::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VDatumShift)) {
            // Takes just the three shifts. Rotations and scale belong to lower levels, which copy
            // them only if the source has them too.
            const XfSevenParams& source = ParamsOf(other);
            params_.shiftX = source.shiftX;
            params_.shiftY = source.shiftY;
            params_.shiftZ = source.shiftZ;
        }
        CDatumAndEllipsoid::CopyFrom(other);
    }
    void Transform(int forward, double xyz[3]) override {
        // No matrix is needed, since with three doubles ApplySimilarity only adds or subtracts the
        // shifts.
        ApplySimilarity(XF_DATUM_DOUBLES_SHIFT, forward, xyz, nullptr, &params_);
    }

protected:
    uint32_t PayloadDoubles() const override { return XF_DATUM_DOUBLES_SHIFT; }
};

class CDatumShiftRotate : public CDatumShift {
public:
    explicit CDatumShiftRotate(Creation how) : CDatumShift(how) {
        if (how == Creation::kDefault) {
            // Created by default, the rotations are null and the matrix stays all zero until a
            // read or a property change rebuilds it. Otherwise the rotations stay 0, which the
            // identity matrix matches.
            params_.rotX = params_.rotY = params_.rotZ = objsvr::NullReal();
        } else {
            matrix_ = kIdentityMatrix;
        }
    }

    void PropChanged(uint32_t classId, uint16_t index, uint32_t first, uint32_t count) override {
        // All properties of this level are rotations, so the index needs no test.
        if (classId == ClassId::VDatumShiftRotate)
            Rebuild(&matrix_, params_);
        else
            CDatumShift::PropChanged(classId, index, first, count);
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VDatumShiftRotate ? &params_.rotX : CDatumShift::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VDatumShiftRotate)) {
            const XfSevenParams& source = ParamsOf(other);
            params_.rotX = source.rotX;
            params_.rotY = source.rotY;
            params_.rotZ = source.rotZ;
            // Copied along with the rotations it was built from, which saves a rebuild and keeps
            // the two in step.
            matrix_ = static_cast<CDatumShiftRotate*>(Cast(other))->matrix_;
        }
        CDatumShift::CopyFrom(other);
    }
    // The shift-rotate-scale datum below takes the scale as well.
    void Transform(int forward, double xyz[3]) override {
        // PayloadDoubles is virtual: it gives 6 here and 7 in the scaled class, so this one body
        // serves both.
        ApplySimilarity(PayloadDoubles(), forward, xyz, &matrix_, &params_);
    }

protected:
    uint32_t PayloadDoubles() const override { return XF_DATUM_DOUBLES_SHIFT_ROTATE; }
    // Called by both Persist and Serialize after reading, so neither needs to know about the
    // matrix.
    void AfterRead() override { Rebuild(&matrix_, params_); }
    void CopyEveryLevel(CDatumAndEllipsoid* source) override {
        // The base copies the parameters and the matrix follows, so both come from the same
        // source.
        CDatumShift::CopyEveryLevel(source);
        matrix_ = static_cast<CDatumShiftRotate*>(source)->matrix_;
    }

    XfMatrix3 matrix_ = {};
};

class CDatumShiftRotateScale final : public CDatumShiftRotate {
public:
    explicit CDatumShiftRotateScale(Creation how) : CDatumShiftRotate(how) {
        if (how == Creation::kDefault) {
            // The object stream fills it; until then no rotation and no scale.
            params_.rotX = params_.rotY = params_.rotZ = 0.0;
            // Replaces the null rotations the base constructor has just set, so matrix and angles
            // agree from the start.
            matrix_ = kIdentityMatrix;
            params_.scale = objsvr::NullReal();
        } else {
            // The neutral factor is 1; the initial value of params_ would leave it at 0.
            params_.scale = 1.0;
        }
    }

    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gDatumShiftRotateScale.meta; }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VDatumShiftRotateScale ? &params_.scale
                                                          : CDatumShiftRotate::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VDatumShiftRotateScale))
            params_.scale = ParamsOf(other).scale;
        CDatumShiftRotate::CopyFrom(other);
    }

protected:
    // This count alone makes Persist, Serialize and Transform include the scale.
    uint32_t PayloadDoubles() const override { return XF_DATUM_DOUBLES_SHIFT_ROTATE_SCALE; }
};

// ---- The user-defined and the calculated datum: an ellipsoid and seven parameters of their own.

// The level's data block: the ellipsoid's pair, then the seven parameters.
struct UserDatumFields {
    XfEllipsoidPair pair;
    XfSevenParams params;
};
static_assert(sizeof(UserDatumFields) == 72, "user datum data block");

// Serves two sibling classes with one body. classId_ decides which class id its properties, data
// block and CopyFrom answer to.
class CUserDatumBase : public CDatum {
public:
    CUserDatumBase(Creation how, uint32_t classId) : classId_(classId) {
        if (how == Creation::kDefault) return; // every value 0, the matrix all zero
        XfDefaultEllipsoid(&fields_.pair);
        fields_.params.scale = 1.0;
        matrix_ = kIdentityMatrix;
    }

    bool Copy(VObject* source) override {
        // Also keeps the user-defined and the calculated datum apart, though both share this base:
        // their metaclasses differ.
        if (!SameClass(source, this)) return false;
        CUserDatumBase* other = Cast(source);
        fields_ = other->fields_;
        matrix_ = other->matrix_;
        owner_ = other->owner_;
        AssignString(&name_, other->name_);
        return true;
    }

    // Name, the pair (16 bytes), the seven parameters (56 bytes).
    bool Persist(VPersistStream* stream) override {
        CDatum::Persist(stream);
        if (stream->IsWriting()) {
            stream->Write(&fields_.pair, 16);
            stream->Write(&fields_.params, 56);
        } else {
            stream->Read(&fields_.pair, 16);
            stream->Read(&fields_.params, 56);
            // The matrix is not stored in the stream, so it has to be computed again from the
            // parameters just read.
            Rebuild(&matrix_, fields_.params);
        }
        return stream->GetError() == peNone;
    }

    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        // The choice has no field of its own; it is looked up from the pair each time it is asked
        // for.
        if (classId == classId_ && index == UserDatumProp::Ellipsoid) GetEllipsoidChoice(&fields_.pair, out);
        return true;
    }
    bool SetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        // Choosing an ellipsoid overwrites the pair. SetEllipsoidChoice announces SemiMajorAxis
        // and the index after it, so Flattening must stay directly behind.
        if (classId == classId_ && index == UserDatumProp::Ellipsoid)
            SetEllipsoidChoice(this, classId_, UserDatumProp::SemiMajorAxis, &fields_.pair, values);
        return true;
    }
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        // Properties other than the ellipsoid choice pass unchecked. A null choice passes too and
        // then changes nothing when it is set.
        return classId != classId_ || index != UserDatumProp::Ellipsoid || ValidEllipsoidChoice(values);
    }
    void PropChanged(uint32_t classId, uint16_t index, uint32_t, uint32_t) override {
        if (classId != classId_) return;
        // The ellipsoid has no part in the matrix, so a change to it concerns only the owner's
        // projections; a change to the parameters rebuilds the matrix.
        if (index == UserDatumProp::SemiMajorAxis || index == UserDatumProp::Flattening) {
            if (owner_) owner_->InvalidateProjections();
        } else {
            Rebuild(&matrix_, fields_.params);
        }
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == classId_ ? &fields_ : CDatum::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        // Both classes derive straight from VDatum, so a calculated datum given to a user-defined
        // one passes on only the part in CDatum.
        if (other != this && IsKindOf(other, classId_)) {
            CUserDatumBase* source = Cast(other);
            fields_ = source->fields_;
            matrix_ = source->matrix_;
        }
        CDatum::CopyFrom(other);
    }

    void GetEllipsoidParams(XfEllipsoidPair* out) override {
        if (XebWritable(out, sizeof(*out))) *out = fields_.pair;
    }
    bool Serialize(XfPacker* packer) override {
        XfSerializeUserDatum(packer, &fields_.pair, &fields_.params);
        // Only reading changes the parameters; while writing, the matrix still matches them.
        if (!packer->IsWriting()) Rebuild(&matrix_, fields_.params);
        return true;
    }
    void Transform(int forward, double xyz[3]) override {
        // Always the full similarity: with zero shifts and rotations and a scale of 1 the position
        // does not move.
        ApplySimilarity(XF_DATUM_DOUBLES_SHIFT_ROTATE_SCALE, forward, xyz, &matrix_, &fields_.params);
    }

private:
    // Unchecked like its counterpart above, and valid only after a class test. It starts from
    // VObject so that Copy can use it as well.
    static CUserDatumBase* Cast(VObject* other) {
        return static_cast<CUserDatumBase*>(static_cast<VDatum*>(static_cast<VXFormBase*>(other)));
    }

    const uint32_t classId_;
    UserDatumFields fields_ = {};
    XfMatrix3 matrix_ = {};
};

// Adds only what tells the two classes apart: the class id, the metaclass slot and a Destroy that
// deletes the complete type.
template <ConcreteClass* Class, uint32_t Id>
class CUserDatumOf final : public CUserDatumBase {
public:
    explicit CUserDatumOf(Creation how) : CUserDatumBase(how, Id) {}
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *Class->meta; }
};

// ---- Descriptors. ----

VMetaClass* gEllipsoidMeta = nullptr;
VMetaClass* gShiftMeta = nullptr;
VMetaClass* gShiftRotateMeta = nullptr;
VMetaClass* gShiftRotateScaleMeta = nullptr;
VMetaClass* gUserMeta = nullptr;
VMetaClass* gCalculatedMeta = nullptr;

// The level's data block is the ellipsoid index alone; the pair is computed from it.
constexpr PropDescriptor kDatumEllipsoidProps[] = {
    {"Ellipsoid", GS_ELLIPSOID, GeoEnumId::EllipsoidTypes, pfEnum | pfNotify | pfCustomValidate, kBlockStart,
     0},
    {"SemiMajorAxis", GS_SEMI_MAJOR_AXIS, vtSemiMajorAxis, pfReadOnly | pfCustomGet, kBlockStart, 0},
    {"Flattening", GS_FLATTENING, vtFlattening, pfReadOnly | pfCustomGet, kBlockStart, 0},
};
// All three rows name the block's start, but just the index lies there. The two read-only rows are
// answered by GetProp, so their offset is not a place to read a double from.
static_assert(RowsFitBlock(kDatumEllipsoidProps, sizeof(int32_t)), "datum ellipsoid rows");
// Checks the number of rows only. Their order must follow DatumEllipsoidProp as well, since the
// methods above compare against its indices.
static_assert(sizeof(kDatumEllipsoidProps) / sizeof(kDatumEllipsoidProps[0]) == DatumEllipsoidProp::Count,
              "one row per index");
constexpr PropertyTable<DatumEllipsoidProp::Count> kDatumEllipsoidTable(kDatumEllipsoidProps);

// Ellipsoid goes through the custom get and set, so its offset stands for no field. The other rows
// are plain fields of UserDatumFields, and the rotations notify so that the matrix is rebuilt.
constexpr PropDescriptor kUserProps[] = {
    {"Ellipsoid", GS_ELLIPSOID, GeoEnumId::EllipsoidTypes,
     pfEnum | pfCustomGet | pfCustomSet | pfCustomValidate, kBlockStart, 0},
    {"SemiMajorAxis", GS_SEMI_MAJOR_AXIS, vtSemiMajorAxis, 0, offsetof(UserDatumFields, pair.a), 0},
    {"Flattening", GS_FLATTENING, vtFlattening, 0, offsetof(UserDatumFields, pair.f), 0},
    {"ShiftX", GS_SHIFT_X, vtDist, 0, offsetof(UserDatumFields, params.shiftX), 0},
    {"ShiftY", GS_SHIFT_Y, vtDist, 0, offsetof(UserDatumFields, params.shiftY), 0},
    {"ShiftZ", GS_SHIFT_Z, vtDist, 0, offsetof(UserDatumFields, params.shiftZ), 0},
    {"RotateX", GS_X_AXIS_ROTATION, vtAngle, pfNotify, offsetof(UserDatumFields, params.rotX), 0},
    {"RotateY", GS_Y_AXIS_ROTATION, vtAngle, pfNotify, offsetof(UserDatumFields, params.rotY), 0},
    {"RotateZ", GS_Z_AXIS_ROTATION, vtAngle, pfNotify, offsetof(UserDatumFields, params.rotZ), 0},
    {"ScaleFactor", GS_SCALE_FACTOR, vtScaleF, 0, offsetof(UserDatumFields, params.scale), 0},
};
static_assert(RowsFitBlock(kUserProps, sizeof(UserDatumFields)), "user datum rows");
// The rows must also keep the order of UserDatumProp, with Flattening right after SemiMajorAxis.
static_assert(sizeof(kUserProps) / sizeof(kUserProps[0]) == UserDatumProp::Count, "one row per index");
constexpr PropertyTable<UserDatumProp::Count> kUserTable(kUserProps);

using EllipsoidDatum = Concrete<CDatumAndEllipsoid, &gDatumAndEllipsoid>;
using ShiftDatum = Concrete<CDatumShift, &gDatumShift>;
using ShiftRotateDatum = Concrete<CDatumShiftRotate, &gDatumShiftRotate>;
using UserDatum = CUserDatumOf<&gUserDatum, ClassId::VUserDatum>;
using CalculatedDatum = CUserDatumOf<&gCalculatedDatum, ClassId::VCalculatedDatum>;

// The parent ids here and below must mirror the C++ inheritance, because IsKindOf answers by them
// and the static casts in CopyFrom rely on that answer.
ClassDescriptor gEllipsoidDescriptor =
    DescribeClass(ClassId::VDatumAndEllipsoid, ClassId::VDatum, "VDatumAndEllipsoid", GS_DATUM_ELLIPSOID,
                  CreateNode<EllipsoidDatum>, kDatumEllipsoidTable);
ClassDescriptor gShiftDescriptor =
    DescribeClass(ClassId::VDatumShift, ClassId::VDatumAndEllipsoid, "VDatumShift", GS_DATUM_SHIFT,
                  CreateNode<ShiftDatum>, kShiftTable);
ClassDescriptor gShiftRotateDescriptor =
    DescribeClass(ClassId::VDatumShiftRotate, ClassId::VDatumShift, "VDatumShiftRotate",
                  GS_DATUM_SHIFT_ROTATE, CreateNode<ShiftRotateDatum>, kRotationTable);
// The table holds the scale alone; shifts and rotations come from the parent levels with their own
// tables and data blocks.
ClassDescriptor gShiftRotateScaleDescriptor =
    DescribeClass(ClassId::VDatumShiftRotateScale, ClassId::VDatumShiftRotate, "VDatumShiftRotateScale",
                  GS_DATUM_SHIFT_ROTATE_SCALE, CreateNode<CDatumShiftRotateScale>, kScaleTable);
ClassDescriptor gUserDescriptor = DescribeClass(ClassId::VUserDatum, ClassId::VDatum, "VUserDatum",
                                                GS_USER_DATUM, CreateNode<UserDatum>, kUserTable);
// Shares the property table of the user-defined datum, which fits because both keep their values
// in the same UserDatumFields block.
ClassDescriptor gCalculatedDescriptor =
    DescribeClass(ClassId::VCalculatedDatum, ClassId::VDatum, "VCalculatedDatum", GS_CALCULATED_DATUM,
                  CreateNode<CalculatedDatum>, kUserTable);

} // namespace

// An abstract level without a factory: it exists so that the datum classes have a common parent to
// be tested against.
ClassDescriptor gDatumClass = DescribeClass(ClassId::VDatum, ClassId::VXFormBase, "VDatum", 0, nullptr);
// Pairs each descriptor with the slot its GetMetaClass reads. The slots start out null and hold a
// metaclass only after registration.
ConcreteClass gDatumAndEllipsoid = {&gEllipsoidDescriptor, &gEllipsoidMeta};
ConcreteClass gDatumShift = {&gShiftDescriptor, &gShiftMeta};
ConcreteClass gDatumShiftRotate = {&gShiftRotateDescriptor, &gShiftRotateMeta};
ConcreteClass gDatumShiftRotateScale = {&gShiftRotateScaleDescriptor, &gShiftRotateScaleMeta};
ConcreteClass gUserDatum = {&gUserDescriptor, &gUserMeta};
ConcreteClass gCalculatedDatum = {&gCalculatedDescriptor, &gCalculatedMeta};

} // namespace xfm
