// CRedCoord: the reduced coordinate record (class 0x4319), one point of a project's point
// list. The reducer creates it through the store with a VRedCoord::Ctor record; it has no
// line. Its record type is 0: no constructor stores one.
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/redcoord.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct RedCoordData {
    VString* pointId;
    double xyz[3]; // northing, easting, elevation in metres
    VString* featureCode;
    int32_t includeOutput; // 4-byte booleans
    int32_t excludeOutput;
    VString* name; // the field book's name
    VString* recordedId;
    int32_t fieldBookOid;
    double llh[3]; // latitude, longitude in radians, height in metres
};

const PropDescriptor kRedCoordDescriptors[kRedCoordPropCount] = {
    {"Point ID", 9049, vtString, pfPointIdCategory, offsetof(RedCoordData, pointId), 0},
    {"XYZ", 9064, vtXYZ, 0, offsetof(RedCoordData, xyz), 0},
    {"FeatureCode", 9051, vtString, 0, offsetof(RedCoordData, featureCode), 0},
    {"Include Output", 9227, vtBool, pfPointIdCategory, offsetof(RedCoordData, includeOutput), 0},
    {"Exclude Output", 9228, vtBool, pfPointIdCategory, offsetof(RedCoordData, excludeOutput), 0},
    {"Name", 9006, vtString, 0, offsetof(RedCoordData, name), 0},
    {"Point ID", 9049, vtString, 0, offsetof(RedCoordData, recordedId), 0},
    {"FB OID", 9363, vtSInt32, pfPointIdCategory, offsetof(RedCoordData, fieldBookOid), 0},
    {"LLH", 9050, vtLLH, 0, offsetof(RedCoordData, llh), 0},
};
constexpr PropertyTable<kRedCoordPropCount> kRedCoordTable(kRedCoordDescriptors);

void SetNullTriple(double (&triple)[3]) {
    for (double& value : triple)
        value = NullReal();
}

void CopyTriple(double (&to)[3], const double (&from)[3]) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

void PersistTriple(VPersistStream* stream, double (&triple)[3]) {
    PersistBytes(stream, triple, sizeof triple);
}

class CRedCoord final : public SchemaClass<CRedCoord, CRecBaseT<VRedCoord>> {
public:
    // Unlike the other records, the factory hands the creation record to the constructor.
    static VObject* Create(uint32_t defaultFlag, void* creationRecord) {
        CRedCoord* record = new (std::nothrow) CRedCoord(
            IsMadeForLoading(defaultFlag) ? nullptr : static_cast<const VRedCoord::Ctor*>(creationRecord));
        return record ? record->Impl() : nullptr;
    }

    // A new record puts the point into the output; without a creation record it has no
    // texts, null coordinates and the null field book id.
    explicit CRedCoord(const VRedCoord::Ctor* ctor) : red_{} {
        SetNullTriple(red_.xyz);
        SetNullTriple(red_.llh);
        red_.includeOutput = 1;
        red_.excludeOutput = 0;
        red_.fieldBookOid = static_cast<int32_t>(kNullSInt32);
        if (!ctor) return;
        ShareString(&red_.pointId, ctor->pointId);
        CopyTriple(red_.xyz, ctor->xyz);
        ShareString(&red_.featureCode, ctor->featureCode);
        red_.fieldBookOid = ctor->fieldBookOid;
        base_.data.recordNumber = ctor->recordNumber;
        ShareString(&red_.recordedId, ctor->recordedId);
        ShareString(&red_.name, ctor->fieldBookName);
        CopyTriple(red_.llh, ctor->llh);
    }
    ~CRedCoord() {
        ReleaseString(&red_.recordedId);
        ReleaseString(&red_.name);
        ReleaseString(&red_.featureCode);
        ReleaseString(&red_.pointId);
    }

    bool Copy(VObject* source) override {
        CRedCoord* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        const RedCoordData& data = from->red_;
        ShareString(&red_.pointId, data.pointId);
        CopyTriple(red_.xyz, data.xyz);
        ShareString(&red_.featureCode, data.featureCode);
        red_.includeOutput = data.includeOutput;
        red_.excludeOutput = data.excludeOutput;
        ShareString(&red_.name, data.name);
        ShareString(&red_.recordedId, data.recordedId);
        red_.fieldBookOid = data.fieldBookOid;
        CopyTriple(red_.llh, data.llh);
        return true;
    }

    // No line: reading changes nothing, writing leaves the caller's buffer as it was.
    void ParseLine(const char*, VVQXInfo*) override {}
    void FormatLine(char*, uint32_t, VVQXInfo*) override {}

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &red_.pointId);
        PersistTriple(stream, red_.xyz);
        PersistString(stream, &red_.featureCode);
        PersistValue(stream, &red_.includeOutput);
        PersistValue(stream, &red_.excludeOutput);
        PersistString(stream, &red_.name);
        PersistString(stream, &red_.recordedId);
        PersistValue(stream, &red_.fieldBookOid);
        PersistTriple(stream, red_.llh);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRedCoord ? &red_ : BaseLevel::LevelData(classId);
    }

private:
    RedCoordData red_;
};

SchemaClassRegistration gRegistration(BindingOf<CRedCoord>(ClassId::VRedCoord, kRedCoordTable));

} // namespace
