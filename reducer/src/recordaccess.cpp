/*
 * Reads and writes single properties through the object server and turns a refused read into a
 * null, a 0 or no string, so callers need no separate error path. On top of these reads,
 * CommonRecordView brings the views of the different record classes to one numbering: it takes the
 * record's class, asks RecordViewProperty where the view is stored, reads it and has CommonView
 * translate it. The helpers that take a VString accept none. No state is kept between calls.
 */
#include "recordaccess.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"
#include "recschema/recbase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpspoints.h"
#include "recschema/recobservation.h"
#include "recschema/recreducedmeas.h"

#include <string.h>

namespace reducer {

bool AnyNull(std::initializer_list<double> values) {
    for (double v : values)
        if (IsNull(v)) return true;
    return false;
}

double ReadReal(VRtti* object, uint32_t classId, uint16_t index) {
    double value = NullReal();
    // The null is made afresh on refusal, so nothing the call may have left in value reaches the
    // caller.
    if (!SvrGetPropValue(object, classId, index, &value)) return NullReal();
    return value;
}

uint32_t ReadU32(VRtti* object, uint32_t classId, uint16_t index) {
    uint32_t value = 0;
    // A refused read and a stored 0 look the same to the caller.
    if (!SvrGetPropValue(object, classId, index, &value)) return 0;
    return value;
}

int16_t ReadS16(VRtti* object, uint32_t classId, uint16_t index) {
    int16_t value = 0;
    if (!SvrGetPropValue(object, classId, index, &value)) return 0;
    return value;
}

VString* ReadString(VRtti* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!SvrGetPropValue(object, classId, index, &value)) return nullptr;
    // The reference has to be released here: the caller gets no pointer for an empty string and so
    // could not release it.
    if (value && value->GetLength() == 0) {
        value->Release();
        return nullptr;
    }
    return value;
}

bool WriteReal(VRtti* object, uint32_t classId, uint16_t index, double value) {
    return SvrSetPropValue(object, classId, index, &value);
}

uint32_t ClassOf(VObject* object) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    return meta ? meta->GetId() : 0;
}

int32_t ObjectIdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (!object || !SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id))
        return kNullObjectId;
    return id;
}

namespace {

// Each observation class's own view values, in the common view.
constexpr uint32_t kReducedViews[] = {2, 3};       // RED, POS
constexpr uint32_t kGpsObsViews[] = {4, 5, 6, 3};  // GOBS, GRED, GPOS, POS
constexpr uint32_t kGpsReducedViews[] = {5, 6, 3}; // GRED, GPOS, POS
constexpr uint32_t kMeasuredAndCorrectedView = 1;

template <size_t N>
uint32_t Mapped(const uint32_t (&views)[N], uint32_t value) {
    // A value beyond the table passes through unchanged: with kReducedViews, 1 gives 3 but 5 stays
    // 5.
    return value < N ? views[value] : value;
}

} // namespace

bool RecordViewProperty(uint32_t classId, uint32_t* level, uint16_t* index) {
    switch (classId) {
    case ClassId::VRecObservation:
        *index = RecObservationProp::RecordView;
        break;
    case ClassId::VRecReducedMeas:
        *index = RecReducedMeasProp::RecordView;
        break;
    case ClassId::VRecGPSObs:
        *index = RecGPSObsProp::RecordView;
        break;
    case ClassId::VRecGPSRedMeas:
        *index = RecGPSRedMeasProp::RecordView;
        break;
    default:
        // Both outputs are left unwritten here, so a caller may use them only after true.
        return false;
    }
    *level = classId;
    return true;
}

uint32_t CommonView(uint32_t classId, uint32_t recordView) {
    switch (classId) {
    case ClassId::VRecObservation:
        return recordView;
    case ClassId::VRecReducedMeas:
        return Mapped(kReducedViews, recordView);
    case ClassId::VRecGPSObs:
        return Mapped(kGpsObsViews, recordView);
    case ClassId::VRecGPSRedMeas:
        return Mapped(kGpsReducedViews, recordView);
    case ClassId::VRecObservationMC:
        // The value passed in is ignored, as RecordViewProperty names no view property for this
        // class.
        return kMeasuredAndCorrectedView;
    default:
        return 0;
    }
}

uint32_t CommonRecordView(VRtti* record) {
    const uint32_t classId = ClassOf(record);
    uint32_t level;
    uint16_t index;
    // level and index are uninitialised until RecordViewProperty answers true, so the read must
    // stay behind that test.
    return CommonView(classId,
                      RecordViewProperty(classId, &level, &index) ? ReadU32(record, level, index) : 0);
}

bool IsDerivationCode(VString* derivation, const char* code) {
    return derivation && strcmp(derivation->GetText(), code) == 0;
}

bool HasDerivationCode(VRtti* record, const char* code) {
    VString* derivation = ReadString(record, ClassId::VRecBase, RecBaseProp::DerivationCode);
    // The comparison is finished before the release, since it looks into the string's own text.
    const bool same = IsDerivationCode(derivation, code);
    if (derivation) derivation->Release();
    return same;
}

bool SameText(VString* a, VString* b) {
    return strcmp(a ? a->GetText() : "", b ? b->GetText() : "") == 0;
}

std::string TrimmedText(VString* string) {
    std::string text = string ? string->GetText() : "";
    size_t first = text.find_first_not_of(' ');
    // An empty or all-blank text has to leave here; substr would throw on a start of npos.
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(' ');
    // Both ends are inclusive, hence the + 1: two blanks, "A1" and one blank give first 2, last 3
    // and length 2.
    return text.substr(first, last - first + 1);
}

VString* NewString(const std::string& text) {
    return SvrCreateStringW(text.c_str(), 0, -1);
}

} // namespace reducer
