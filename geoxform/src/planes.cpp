// The plane transformations: shift (0x1022), shift and rotation (0x1021), shift, rotation and
// scale (0x1020), the Hong Kong similarity pair (0x1023) and the calculated Helmert plane
// (0x2014). Each takes a grid triple to a grid triple, in place.
//
// Units: shifts and constants in metres, rotations in radians, scales and slopes plain numbers.
// The formulas are closed: results agree with them to double rounding (below 1e-8 m).
#include "planes.h"

#include "classes.h"
#include "strings.h"

#include "baselib/readable.h"
#include "geoxform/kernel/helmert3d.h"
#include "geoxform/kernel/planexform.h"
#include "geoxform/kernel/xfpayload.h"
#include "objserver/valuetypes.h"

#include <math.h>

namespace xfm {

// Applies plane transformations to a triple in place: XfPassNullTriple sees the triple first and
// can end the call, then a kernel works on it and the result goes through NullIfNotANumber. Shift,
// shift-rotate and shift-rotate-scale form one inheritance chain over a shared parameter block,
// and the virtual PayloadDoubles tells streaming, packing and the kernel how much of it counts.
// The rotation matrix is derived from that block, so reads and property changes rebuild it through
// AfterRead. The Hong Kong and Helmert classes keep blocks of their own. GetDataBlock answers at
// each level for its own class id and hands other ids to its base.
void* CTransform::GetDataBlock(uint32_t classId) {
    return classId == ClassId::VTransform ? this : CXFormBaseOf<VTransform>::GetDataBlock(classId);
}

namespace {

// ---- Shift, shift-rotate and shift-rotate-scale: the similarity kernels on the grid triple. ----

class CShiftXForm : public CTransform {
public:
    explicit CShiftXForm(Creation) {}

    bool Copy(VObject* source) override {
        // An exact match of class is needed, because CopyEveryLevel is virtual and its overrides
        // cast the source to their own class without a test. On a mismatch nothing changes.
        if (!SameClass(source, this)) return false;
        CopyEveryLevel(Cast(static_cast<VXFormBase*>(source)));
        return true;
    }
    // Name, then the payload's doubles.
    bool Persist(VPersistStream* stream) override {
        CTransform::Persist(stream);
        // The count is virtual, so this one line streams 3, 6 or 7 consecutive doubles starting at
        // shiftX. It relies on shifts, rotations and scale following each other in that order in
        // the block.
        PersistDoubles(stream, &params_.shiftX, PayloadDoubles());
        // The payload holds rotations but not the matrix, so a read has to be followed by
        // AfterRead, or the matrix would still belong to the old angles.
        if (!stream->IsWriting()) AfterRead();
        return stream->GetError() == peNone;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VShiftXForm ? &params_.shiftX : CTransform::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        // Each level takes its own values if the source has them and then calls its base. A
        // shift-rotate source therefore gives a plain shift its three shifts only, and a source
        // without shifts leaves these fields alone.
        if (other != this && IsKindOf(other, ClassId::VShiftXForm)) {
            const XfSevenParams& source = ParamsOf(other);
            params_.shiftX = source.shiftX;
            params_.shiftY = source.shiftY;
            params_.shiftZ = source.shiftZ;
        }
        CTransform::CopyFrom(other);
    }
    void Forward(double xyz[3]) override {
        if (XfPassNullTriple(xyz, xyz)) return;
        Apply(1, xyz);
        NullIfNotANumber(xyz);
    }
    void Inverse(double xyz[3]) override {
        if (XfPassNullTriple(xyz, xyz)) return;
        Apply(0, xyz);
        NullIfNotANumber(xyz);
    }
    bool Serialize(XfPacker* packer) override {
        // PayloadDoubles sets the extent of the packed form just as in Persist, so the two stay in
        // step when a derived class widens it.
        XfSerializePlaneShift(packer, &params_, PayloadDoubles());
        if (!packer->IsWriting()) AfterRead();
        return true;
    }

protected:
    // Goes down in two steps, through VTransform, without a check. Callers test the class with
    // SameClass or IsKindOf beforehand.
    static CShiftXForm* Cast(VXFormBase* other) {
        return static_cast<CShiftXForm*>(static_cast<VTransform*>(other));
    }
    static const XfSevenParams& ParamsOf(VXFormBase* other) { return Cast(other)->params_; }
    virtual uint32_t PayloadDoubles() const { return 3; }
    virtual void AfterRead() {}
    virtual void Apply(int forward, double xyz[3]) {
        ApplySimilarity(PayloadDoubles(), forward, xyz, nullptr, &params_);
    }
    virtual void CopyEveryLevel(CShiftXForm* source) {
        // Takes the full parameter block whatever the payload count, so derived levels add only
        // what lies outside it.
        params_ = source->params_;
        AssignString(&name_, source->name_);
    }

    XfSevenParams params_ = {};
};

class CShiftRotateXForm : public CShiftXForm {
public:
    // With a record the rotations stay at the zeros of params_ and the identity matrix matches
    // them, so both agree from the start. Otherwise the rotations are null; without a record the
    // matrix is null as well, while kDefault leaves it zero at this level.
    explicit CShiftRotateXForm(Creation how) : CShiftXForm(how) {
        if (how == Creation::kRecord) {
            matrix_ = kIdentityMatrix;
            return;
        }
        params_.rotX = params_.rotY = params_.rotZ = objsvr::NullReal();
        if (how == Creation::kNoRecord)
            for (double& element : matrix_.m)
                element = objsvr::NullReal();
    }

    // Only rotations carry the notify flag here: every call rebuilds the matrix.
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override { AfterRead(); }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VShiftRotateXForm ? &params_.rotX : CShiftXForm::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VShiftRotateXForm)) {
            const XfSevenParams& source = ParamsOf(other);
            params_.rotX = source.rotX;
            params_.rotY = source.rotY;
            params_.rotZ = source.rotZ;
            // The matrix comes along with its angles, so no rebuild is needed afterwards.
            matrix_ = static_cast<CShiftRotateXForm*>(Cast(other))->matrix_;
        }
        CShiftXForm::CopyFrom(other);
    }

protected:
    uint32_t PayloadDoubles() const override { return 6; }
    // Reached from PropChanged and after both kinds of reading. Code that writes angles to params_
    // by another path must call it too, unless it copies the matrix with them.
    void AfterRead() override { XfParamsRotationMatrix(&matrix_, &params_); }
    // The shift-rotate-scale transformation below takes the scale as well.
    void Apply(int forward, double xyz[3]) override {
        ApplySimilarity(PayloadDoubles(), forward, xyz, &matrix_, &params_);
    }
    void CopyEveryLevel(CShiftXForm* source) override {
        CShiftXForm::CopyEveryLevel(source);
        matrix_ = static_cast<CShiftRotateXForm*>(source)->matrix_;
    }

    // Derived from the three rotations and kept out of the stream and the packed payload. Apply
    // uses it as it stands, so it must be current before a conversion.
    XfMatrix3 matrix_ = {};
};

class CShiftRotateScaleXForm final : public CShiftRotateXForm {
public:
    explicit CShiftRotateScaleXForm(Creation how) : CShiftRotateXForm(how) {
        // A scale of 1.0 leaves lengths unchanged, so an object made with a record starts neutral.
        // In the other cases the scale is null until it is set or read.
        params_.scale = how == Creation::kRecord ? 1.0 : objsvr::NullReal();
        // Made by the object stream it starts as one made without a record.
        if (how == Creation::kDefault)
            for (double& element : matrix_.m)
                element = objsvr::NullReal();
    }

    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gShiftRotateScaleXForm.meta; }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VShiftRotateScaleXForm ? &params_.scale
                                                          : CShiftRotateXForm::GetDataBlock(classId);
    }
    // A shift-rotate source has no scale to give: this scale then stays, while the levels below
    // still take rotations, matrix and shifts.
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VShiftRotateScaleXForm))
            params_.scale = ParamsOf(other).scale;
        CShiftRotateXForm::CopyFrom(other);
    }

protected:
    // Raising the count from 6 to 7 is what brings the scale into the stream, the payload and
    // ApplySimilarity; the inherited methods need no override for it.
    uint32_t PayloadDoubles() const override { return 7; }
};

// ---- Hong Kong: a similarity with its own coefficients for each direction. ----

const XfHongKongCoeffs kHongKongDefaults = {0.9999998373, -0.000027858, -23.098331, 23.149765,
                                            1.0000001619, 0.000027858,  23.098979,  -23.149125};

class CHongKongXForm final : public CTransform {
public:
    explicit CHongKongXForm(Creation how) {
        // kDefault leaves all eight coefficients zero, to be filled by a read. Other ways of
        // creation start with the constants above.
        if (how != Creation::kDefault) coeffs_ = kHongKongDefaults;
    }

    bool Copy(VObject* source) override {
        if (!SameClass(source, this)) return false;
        CHongKongXForm* other = Cast(static_cast<VXFormBase*>(source));
        coeffs_ = other->coeffs_;
        AssignString(&name_, other->name_);
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gHongKongXForm.meta; }
    // Name, then the eight coefficients as one block of 64 bytes.
    bool Persist(VPersistStream* stream) override {
        CTransform::Persist(stream);
        // The struct is streamed as raw memory, so its size and the order of its members are part
        // of the stored format.
        if (stream->IsWriting())
            stream->Write(&coeffs_, sizeof(coeffs_));
        else
            stream->Read(&coeffs_, sizeof(coeffs_));
        return stream->GetError() == peNone;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VHongKongXForm ? &coeffs_ : CTransform::GetDataBlock(classId);
    }
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VHongKongXForm)) coeffs_ = Cast(other)->coeffs_;
        CTransform::CopyFrom(other);
    }
    void Forward(double xyz[3]) override {
        if (XfPassNullTriple(xyz, xyz)) return;
        XfHongKongForward(xyz, &coeffs_);
        NullIfNotANumber(xyz);
    }
    void Inverse(double xyz[3]) override {
        if (XfPassNullTriple(xyz, xyz)) return;
        XfHongKongInverse(xyz, &coeffs_);
        NullIfNotANumber(xyz);
    }
    bool Serialize(XfPacker* packer) override {
        XfSerializeHongKong(packer, &coeffs_);
        return true;
    }

private:
    static CHongKongXForm* Cast(VXFormBase* other) {
        return static_cast<CHongKongXForm*>(static_cast<VTransform*>(other));
    }
    // The two directions have separate coefficients and this class does not work one set out from
    // the other. A caller who changes the forward four must set the inverse four as well for a
    // round trip to close.
    XfHongKongCoeffs coeffs_ = {};
};

// ---- The calculated Helmert plane: (north, east, elevation). ----

class CXFormHelm final : public CTransform {
public:
    explicit CXFormHelm(Creation how) {
        if (how == Creation::kRecord) {
            // Neutral start: only the fourth value, the scale, is 1.0, while shifts, rotation,
            // slopes, constant and origin are zero.
            params_ = {0, 0, 0, 1.0, 0, 0, 0, 0, 0};
            return;
        }
        const double null = objsvr::NullReal();
        // The fifth and sixth values, the slopes, start at zero and the rest at null, so an
        // untouched plane has no tilt but still lacks its other parameters.
        params_ = {null, null, null, null, 0.0, 0.0, null, null, null};
    }

    bool Copy(VObject* source) override {
        if (!SameClass(source, this)) return false;
        CXFormHelm* other = Cast(static_cast<VXFormBase*>(source));
        params_ = other->params_;
        AssignString(&name_, other->name_);
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *gXFormHelm.meta; }
    // Name, then the nine doubles.
    bool Persist(VPersistStream* stream) override {
        CTransform::Persist(stream);
        // Nine doubles are streamed from shiftN on. The count is written out here and has to grow
        // with the struct.
        PersistDoubles(stream, &params_.shiftN, 9);
        return stream->GetError() == peNone;
    }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VXFormHelm ? &params_ : CTransform::GetDataBlock(classId);
    }
    // The nine values come along from another calculated Helmert plane.
    void CopyFrom(VXFormBase* other) override {
        if (other != this && IsKindOf(other, ClassId::VXFormHelm)) params_ = Cast(other)->params_;
        CTransform::CopyFrom(other);
    }
    void Forward(double neh[3]) override {
        if (XfPassNullTriple(neh, neh)) return;
        XfHelmPlaneForward(neh, &params_);
        NullIfNotANumber(neh);
    }
    // The exact inverse: the similarity undone about the origin, then the elevation correction
    // taken off at the position so found.
    void Inverse(double neh[3]) override {
        if (XfPassNullTriple(neh, neh)) return;
        XfHelmPlaneInverse(neh, &params_);
        NullIfNotANumber(neh);
    }
    bool Serialize(XfPacker* packer) override {
        XfSerializeHelmPlane(packer, &params_);
        return true;
    }

private:
    static CXFormHelm* Cast(VXFormBase* other) {
        return static_cast<CXFormHelm*>(static_cast<VTransform*>(other));
    }
    XfHelmPlaneParams params_ = {};
};

// ---- Descriptors. ----

VMetaClass* gShiftMeta = nullptr;
// Each class has its own slot. The ConcreteClass records at the end hold the addresses, and
// GetMetaClass reads through them at the time of the call, so it returns whatever has been stored
// by then.
VMetaClass* gShiftRotateMeta = nullptr;
VMetaClass* gShiftRotateScaleMeta = nullptr;
VMetaClass* gHongKongMeta = nullptr;
VMetaClass* gHelmMeta = nullptr;

// Offsets count from the start of the coefficient block, which is what GetDataBlock returns for
// this class id.
constexpr PropDescriptor kHongKongProps[] = {
    {"ForwardA", GS_FORWARD_A, vtReal, 0, offsetof(XfHongKongCoeffs, forwardA), 0},
    {"ForwardB", GS_FORWARD_B, vtReal, 0, offsetof(XfHongKongCoeffs, forwardB), 0},
    {"ForwardC", GS_FORWARD_C, vtReal, 0, offsetof(XfHongKongCoeffs, forwardC), 0},
    {"ForwardD", GS_FORWARD_D, vtReal, 0, offsetof(XfHongKongCoeffs, forwardD), 0},
    {"InverseA", GS_INVERSE_A, vtReal, 0, offsetof(XfHongKongCoeffs, inverseA), 0},
    {"InverseB", GS_INVERSE_B, vtReal, 0, offsetof(XfHongKongCoeffs, inverseB), 0},
    {"InverseC", GS_INVERSE_C, vtReal, 0, offsetof(XfHongKongCoeffs, inverseC), 0},
    {"InverseD", GS_INVERSE_D, vtReal, 0, offsetof(XfHongKongCoeffs, inverseD), 0},
};
static_assert(RowsFitBlock(kHongKongProps, sizeof(XfHongKongCoeffs)), "Hong Kong rows");
constexpr PropertyTable<8> kHongKongTable(kHongKongProps);

constexpr PropDescriptor kHelmProps[] = {
    {"ShiftN", GS_SHIFT_NORTH, vtDist, pfNotify, offsetof(XfHelmPlaneParams, shiftN), 0},
    {"ShiftE", GS_SHIFT_EAST, vtDist, pfNotify, offsetof(XfHelmPlaneParams, shiftE), 0},
    {"Rotation", GS_HORIZONTAL_ROTATION, vtAngle, pfNotify, offsetof(XfHelmPlaneParams, rotation), 0},
    {"ScaleFactor", GS_HORIZONTAL_SCALE, vtScaleF, 0, offsetof(XfHelmPlaneParams, scale), 0},
    {"SlopeN", GS_SLOPE_NORTH, vtReal, pfNotify, offsetof(XfHelmPlaneParams, slopeN), 0},
    {"SlopeE", GS_SLOPE_EAST, vtReal, pfNotify, offsetof(XfHelmPlaneParams, slopeE), 0},
    {"ConstAdj", GS_VERTICAL_CONST_ADJ, vtDist, pfNotify, offsetof(XfHelmPlaneParams, constAdj), 0},
    {"OrigNorth", GS_ORIGIN_NORTH, vtDist, pfNotify, offsetof(XfHelmPlaneParams, origNorth), 0},
    {"OrigEast", GS_ORIGIN_EAST, vtDist, pfNotify, offsetof(XfHelmPlaneParams, origEast), 0},
};
static_assert(RowsFitBlock(kHelmProps, sizeof(XfHelmPlaneParams)), "calculated Helmert plane rows");
constexpr PropertyTable<9> kHelmTable(kHelmProps);

using ShiftXForm = Concrete<CShiftXForm, &gShiftXForm>;
using ShiftRotateXForm = Concrete<CShiftRotateXForm, &gShiftRotateXForm>;

// Creates the Concrete wrapper, since CShiftXForm defines neither Destroy nor GetMetaClass and
// also serves as a base.
ClassDescriptor gShiftDescriptor = DescribeClass(ClassId::VShiftXForm, ClassId::VTransform, "VShiftXForm",
                                                 GS_PLANE_SHIFT, CreateNode<ShiftXForm>, kShiftTable);
// The parent ids repeat the C++ inheritance. IsKindOf in the CopyFrom chain depends on them: a
// shift-rotate-scale object must count as a shift-rotate and as a shift.
ClassDescriptor gShiftRotateDescriptor =
    DescribeClass(ClassId::VShiftRotateXForm, ClassId::VShiftXForm, "VShiftRotateXForm",
                  GS_PLANE_SHIFT_ROTATE, CreateNode<ShiftRotateXForm>, kRotationTable);
ClassDescriptor gShiftRotateScaleDescriptor =
    DescribeClass(ClassId::VShiftRotateScaleXForm, ClassId::VShiftRotateXForm, "VShiftRotateScaleXForm",
                  GS_PLANE_SHIFT_ROTATE_SCALE, CreateNode<CShiftRotateScaleXForm>, kScaleTable);
ClassDescriptor gHongKongDescriptor =
    DescribeClass(ClassId::VHongKongXForm, ClassId::VTransform, "VHongKongXForm", GS_HONG_KONG,
                  CreateNode<CHongKongXForm>, kHongKongTable);
ClassDescriptor gHelmDescriptor = DescribeClass(ClassId::VXFormHelm, ClassId::VTransform, "VXFormHelm",
                                                GS_PLANE_CALCULATED, CreateNode<CXFormHelm>, kHelmTable);

} // namespace

// Has no create function: this level serves as the parent of the shift, Hong Kong and Helmert
// classes.
ClassDescriptor gTransformClass =
    DescribeClass(ClassId::VTransform, ClassId::VXFormBase, "VTransform", 0, nullptr);
ConcreteClass gShiftXForm = {&gShiftDescriptor, &gShiftMeta};
ConcreteClass gShiftRotateXForm = {&gShiftRotateDescriptor, &gShiftRotateMeta};
ConcreteClass gShiftRotateScaleXForm = {&gShiftRotateScaleDescriptor, &gShiftRotateScaleMeta};
ConcreteClass gHongKongXForm = {&gHongKongDescriptor, &gHongKongMeta};
ConcreteClass gXFormHelm = {&gHelmDescriptor, &gHelmMeta};

} // namespace xfm
