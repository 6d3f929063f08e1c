// CRedCoord: the reduced coordinate record (class 0x4319), one point of a project's point
// list. The reducer creates it through the store with a VRedCoord::Ctor record; it has no
// line. Its record type is 0: no constructor stores one.
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/redcoord.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// The members in property order; the level's data block and its stored order.
struct RedCoordData : PlainMembers {
    VString* pointId;
    double xyz[3]; // northing, easting, elevation in metres
    VString* featureCode;
    int32_t includeOutput; // 4-byte booleans
    int32_t excludeOutput;
    VString* name; // the field book's name
    VString* recordedId;
    int32_t fieldBookOid;
    double llh[3]; // latitude, longitude in radians, height in metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(pointId);
        visit(xyz);
        visit(featureCode);
        visit(includeOutput);
        visit(excludeOutput);
        visit(name);
        visit(recordedId);
        visit(fieldBookOid);
        visit(llh);
    }
};

constexpr PropDescriptor kRedCoordDescriptors[RedCoordProp::Count] = {
    {"Point ID", RS_POINTID, vtString, pfPointIdCategory, offsetof(RedCoordData, pointId), 0},
    {"XYZ", RS_XYZ, vtXYZ, 0, offsetof(RedCoordData, xyz), 0},
    {"FeatureCode", RS_FEAT_CODE, vtString, 0, offsetof(RedCoordData, featureCode), 0},
    {"Include Output", RS_INCLUDE_OUTPUT, vtBool, pfPointIdCategory, offsetof(RedCoordData, includeOutput),
     0},
    {"Exclude Output", RS_EXCLUDE_OUTPUT, vtBool, pfPointIdCategory, offsetof(RedCoordData, excludeOutput),
     0},
    {"Name", RS_NAME, vtString, 0, offsetof(RedCoordData, name), 0},
    {"Point ID", RS_POINTID, vtString, 0, offsetof(RedCoordData, recordedId), 0},
    {"FB OID", RS_FB_OID, vtSInt32, pfPointIdCategory, offsetof(RedCoordData, fieldBookOid), 0},
    {"LLH", RS_LLH, vtLLH, 0, offsetof(RedCoordData, llh), 0},
};
constexpr auto kRedCoordTable = LevelTable<RedCoordData, kRedCoordDescriptors>();

void CopyTriple(double (&to)[3], const double (&from)[3]) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

class CRedCoord final
    : public Record<CRedCoord, Level<RecBaseLevel<VRedCoord>, RedCoordData, ClassId::VRedCoord>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRedCoord;
    static constexpr int32_t kRecordType = 0;
    static constexpr bool kLive = false;

    // Unlike the other records, the factory hands the creation record to the constructor.
    static VObject* Create(uint32_t defaultFlag, void* creationRecord) {
        CRedCoord* record = new (std::nothrow) CRedCoord(
            IsMadeForLoading(defaultFlag) ? nullptr : static_cast<const VRedCoord::Ctor*>(creationRecord));
        return record ? record->Impl() : nullptr;
    }

    // A new record puts the point into the output; without a creation record it has no
    // texts, null coordinates and the null field book id.
    explicit CRedCoord(const VRedCoord::Ctor* ctor) : Record(false) {
        own_.includeOutput = 1;
        own_.excludeOutput = 0;
        own_.fieldBookOid = static_cast<int32_t>(kNullSInt32);
        if (!ctor) return;
        ShareString(&own_.pointId, ctor->pointId);
        CopyTriple(own_.xyz, ctor->xyz);
        ShareString(&own_.featureCode, ctor->featureCode);
        own_.fieldBookOid = ctor->fieldBookOid;
        base_.data.recordNumber = ctor->recordNumber;
        ShareString(&own_.recordedId, ctor->recordedId);
        ShareString(&own_.name, ctor->fieldBookName);
        CopyTriple(own_.llh, ctor->llh);
    }

    // No line: reading changes nothing, writing leaves the caller's buffer as it was.
    void ParseLine(const char*, VVQXInfo*) override {}
    void RunLine(RecordLine::LineFields&) override {}
    void FormatLine(char*, uint32_t, VVQXInfo*) override {}
};

SchemaClassRegistration gRegistration(BindingOf<CRedCoord>(ClassId::VRedCoord, kRedCoordTable));

} // namespace
