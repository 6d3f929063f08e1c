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

double NullReal() {
    double value;
    TySetNull(vtReal, &value);
    return value;
}

bool IsNull(double value) {
    return TyIsNull(vtReal, &value);
}

bool AnyNull(std::initializer_list<double> values) {
    for (double v : values)
        if (IsNull(v)) return true;
    return false;
}

double ReadReal(VRtti* object, uint32_t classId, uint16_t index) {
    double value = NullReal();
    if (!SvrGetPropValue(object, classId, index, &value)) return NullReal();
    return value;
}

uint32_t ReadU32(VRtti* object, uint32_t classId, uint16_t index) {
    uint32_t value = 0;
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
    return value < N ? views[value] : value;
}

} // namespace

uint32_t CommonRecordView(VRtti* record) {
    switch (ClassOf(record)) {
    case ClassId::VRecObservation:
        return ReadU32(record, ClassId::VRecObservation, RecObservationProp::RecordView);
    case ClassId::VRecReducedMeas:
        return Mapped(kReducedViews,
                      ReadU32(record, ClassId::VRecReducedMeas, RecReducedMeasProp::RecordView));
    case ClassId::VRecGPSObs:
        return Mapped(kGpsObsViews, ReadU32(record, ClassId::VRecGPSObs, RecGPSObsProp::RecordView));
    case ClassId::VRecGPSRedMeas:
        return Mapped(kGpsReducedViews,
                      ReadU32(record, ClassId::VRecGPSRedMeas, RecGPSRedMeasProp::RecordView));
    case ClassId::VRecObservationMC:
        return kMeasuredAndCorrectedView;
    default:
        return 0;
    }
}

bool HasDerivationCode(VRtti* record, const char* code) {
    VString* derivation = ReadString(record, ClassId::VRecBase, RecBaseProp::DerivationCode);
    bool same = derivation && strcmp(derivation->GetText(), code) == 0;
    if (derivation) derivation->Release();
    return same;
}

bool SameText(VString* a, VString* b) {
    return strcmp(a ? a->GetText() : "", b ? b->GetText() : "") == 0;
}

std::string TrimmedText(VString* string) {
    std::string text = string ? string->GetText() : "";
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

VString* NewString(const std::string& text) {
    return SvrCreateStringW(text.c_str(), 0, -1);
}

} // namespace reducer
