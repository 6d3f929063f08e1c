// Helpers every class of the library shares: string references and class tests.
#include "classes.h"
#include "strings.h"
#include "xformbase.h"

#include "baselib/readable.h"
#include "geoxform/kernel/xffile.h"
#include "geoxform/kernel/xfpayload.h"

#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/helmert3d.h"
#include "objserver/valuetypes.h"

#include <math.h>
#include <string.h>

namespace xfm {

// Gives the transformation classes their shared helpers: string slots, class tests, stream
// transfer of doubles, ellipsoid choices, the similarity and the property tables of its
// parameters. A string slot owns one reference, so a new string is referenced or created before
// the old one is released. The class tests check that the object can be read before they call it,
// and the casts in the callers depend on their answer.
void AssignString(VString** slot, VString* source) {
    if (*slot == source) return;
    if (source) source->AddRef();
    ReleaseString(slot);
    *slot = source;
}

void ReleaseString(VString** slot) {
    if (*slot) (*slot)->Release();
    *slot = nullptr;
}

// Creating the new string first lets text point into the string the slot still holds. Null text
// empties the slot.
void SetString(VString** slot, const char* text) {
    VString* created = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    ReleaseString(slot);
    *slot = created;
}

const char* TextOf(VString* string) {
    return string ? string->GetText() : "";
}

// One bad component makes the whole triple null, so no half-valid position is passed on.
void NullIfNotANumber(double triple[3]) {
    if (isnan(triple[0]) || isnan(triple[1]) || isnan(triple[2])) XfSetNullTriple(triple);
}

// Relies on the VXFormBase data block starting with the name's string pointer.
VString** NameSlotOf(VXFormBase* node) {
    void* block = node->GetDataBlock(ClassId::VXFormBase);
    return static_cast<VString**>(block);
}

// Demands the very same class; a derived one does not match. This is what allows a Copy method to
// cast its source down.
bool SameClass(VObject* source, VObject* self) {
    return XebReadable(source, sizeof(void*)) && source->GetMetaClass() == self->GetMetaClass();
}

// Errors are not reported here; the caller asks the stream afterwards. A count of 0 moves nothing.
void PersistDoubles(VPersistStream* stream, double* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (stream->IsWriting())
            stream->Write(values + i, 8);
        else
            stream->Read(values + i, 8);
    }
}

void GetEllipsoidChoice(const XfEllipsoidPair* pair, void* out) {
    const uint32_t value = static_cast<uint32_t>(XfFindEllipsoid(pair));
    memcpy(out, &value, 4);
}

// pairIndex is the property index of the semi-major axis, and the flattening must have the next
// one, as the second message goes to pairIndex + 1.
void SetEllipsoidChoice(VRtti* object, uint32_t classId, uint16_t pairIndex, XfEllipsoidPair* pair,
                        const void* values) {
    uint32_t value;
    memcpy(&value, values, 4);
    // A null choice or an index outside the table leaves the pair as it is and sends no message.
    if (value == kNullEnumValue || !XfIsEllipsoidIndex(static_cast<int32_t>(value))) return;
    XfGetEllipsoid(static_cast<int16_t>(value), pair);
    SvrSendSetMessage(object, classId, pairIndex, 0, 1);
    SvrSendSetMessage(object, classId, static_cast<uint16_t>(pairIndex + 1), 0, 1);
}

bool ValidEllipsoidChoice(const void* values) {
    uint32_t value;
    memcpy(&value, values, 4);
    return value == kNullEnumValue || XfIsEllipsoidIndex(static_cast<int32_t>(value));
}

// The number of doubles selects the kernel: 7 uses the scale, 6 leaves it out, and fewer only
// shift. The shift branch does not touch m, so it may be null there.
void ApplySimilarity(uint32_t doubles, int forward, double xyz[3], const XfMatrix3* m,
                     const XfSevenParams* params) {
    if (doubles >= 7) {
        if (forward)
            XfHelmert3dForward(xyz, m, params);
        else
            XfHelmert3dReverse(xyz, m, params);
    } else if (doubles >= 6) {
        const XfSixParams six = {params->shiftX, params->shiftY, params->shiftZ,
                                 params->rotX,   params->rotY,   params->rotZ};
        if (forward)
            XfShiftRotateForward(xyz, m, &six);
        else
            XfShiftRotateReverse(xyz, m, &six);
    } else {
        const double shift[3] = {params->shiftX, params->shiftY, params->shiftZ};
        if (forward)
            XfVecAdd3(xyz, shift);
        else
            XfVecSub3(xyz, shift);
    }
}

const XfMatrix3 kIdentityMatrix = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

// Unlike SameClass this also accepts derived classes. An object without a metaclass is of no kind.
bool IsKindOf(VObject* object, uint32_t classId) {
    if (!XebReadable(object, sizeof(void*))) return false;
    VMetaClass* meta = object->GetMetaClass();
    return meta && meta->IsKindOf(classId);
}

uint16_t NodeFamily(VObject* node) {
    if (IsKindOf(node, ClassId::VDatum)) return XF_NODE_FAMILY_DATUM;
    if (IsKindOf(node, ClassId::VProjection)) return XF_NODE_FAMILY_PROJECTION;
    if (IsKindOf(node, ClassId::VTransform)) return XF_NODE_FAMILY_PLANE;
    return XF_NODE_FAMILY_OTHER;
}

// The shifts are the first three values of XfSevenParams, the rotations the next three and
// the scale the last: each level's data block is its slice of the one parameter block.
constexpr PropDescriptor kShiftProps[] = {
    {"ShiftX", GS_SHIFT_X, vtDist, 0, OFFSET_IN_BLOCK(XfSevenParams, shiftX, shiftX), 0},
    {"ShiftY", GS_SHIFT_Y, vtDist, 0, OFFSET_IN_BLOCK(XfSevenParams, shiftY, shiftX), 0},
    {"ShiftZ", GS_SHIFT_Z, vtDist, 0, OFFSET_IN_BLOCK(XfSevenParams, shiftZ, shiftX), 0},
};
// The shift block ends where rotX begins, so its three doubles fill 24 bytes.
static_assert(RowsFitBlock(kShiftProps, OFFSET_IN_BLOCK(XfSevenParams, rotX, shiftX)), "shift rows");
const PropertyTable<3> kShiftTable(kShiftProps);

// Offsets count from rotX, not from the start of the parameters. The rotations notify because a
// matrix is derived from them.
constexpr PropDescriptor kRotationProps[] = {
    {"XAxisRotation", GS_X_AXIS_ROTATION, vtAngle, pfNotify, OFFSET_IN_BLOCK(XfSevenParams, rotX, rotX), 0},
    {"YAxisRotation", GS_Y_AXIS_ROTATION, vtAngle, pfNotify, OFFSET_IN_BLOCK(XfSevenParams, rotY, rotX), 0},
    {"ZAxisRotation", GS_Z_AXIS_ROTATION, vtAngle, pfNotify, OFFSET_IN_BLOCK(XfSevenParams, rotZ, rotX), 0},
};
static_assert(RowsFitBlock(kRotationProps, OFFSET_IN_BLOCK(XfSevenParams, scale, rotX)), "rotation rows");
const PropertyTable<3> kRotationTable(kRotationProps);

constexpr PropDescriptor kScaleProps[] = {
    {"ScaleFactor", GS_SCALE_FACTOR, vtScaleF, 0, OFFSET_IN_BLOCK(XfSevenParams, scale, scale), 0},
};
static_assert(RowsFitBlock(kScaleProps, sizeof(double)), "scale rows");
const PropertyTable<1> kScaleTable(kScaleProps);

} // namespace xfm
