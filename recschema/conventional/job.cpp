// CRecJob: the job record JOB (class 0x430C, record type 10), the job a data-collector file
// belongs to and the corrections it uses (recjob.h gives the line). Reading a long line
// stores the six settings into the line layout context.
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/recjob.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kJobIdWidth = 16;
// "Length 14": the point id type of a new job.
const int32_t kDefaultPointIdType = 1;

// The members in property order; the level's data block and its stored order.
struct JobData : PlainMembers {
    VString* jobId;
    int32_t pointIdType;        // PointID_Type
    int32_t includeElevation;   // Use_Type
    int32_t atmosCorrection;    // Use_Type
    int32_t crCorrection;       // Use_Type
    int32_t refractionConst;    // Refract_Type
    int32_t seaLevelCorrection; // Use_Type
    VString* dosFile;           // the file the job was read from; not part of the line

    template <class Visit>
    void Members(Visit&& visit) {
        visit(jobId);
        visit(pointIdType);
        visit(includeElevation);
        visit(atmosCorrection);
        visit(crCorrection);
        visit(refractionConst);
        visit(seaLevelCorrection);
        visit(dosFile);
    }
    // The settings exist only in the long layout; a short line leaves them as they were.
    void Line(LineFields& fields) {
        fields.LeftTextCut(jobId, Columns(kJobIdWidth));
        if (!fields.Units().IsLong()) return;
        fields.Digit(pointIdType);
        fields.EnumDigit(includeElevation);
        fields.EnumDigit(atmosCorrection);
        fields.EnumDigit(crCorrection);
        fields.EnumDigit(refractionConst);
        fields.EnumDigit(seaLevelCorrection);
        VVQXInfo* context = fields.ContextRead();
        if (!context) return;
        context->SetPointIDType(pointIdType);
        context->SetIncludeElevation(includeElevation);
        context->SetAtmosCorrection(atmosCorrection);
        context->SetCRCorrection(crCorrection);
        context->SetRefractionConst(refractionConst);
        context->SetSeaLevelCorrection(seaLevelCorrection);
    }
};

const uint16_t kEnumNotNull = pfEnum | pfNotNull;

constexpr PropDescriptor kJobDescriptors[RecJobProp::Count] = {
    {"Job ID", RS_JOB_ID, vtString, 0, offsetof(JobData, jobId), 0},
    {"Point ID Type", RS_PT_TYPE, SchemaEnum::PointID_Type, kEnumNotNull, offsetof(JobData, pointIdType), 0},
    {"Include Elevation", RS_INC_ELEV, SchemaEnum::Use_Type, kEnumNotNull,
     offsetof(JobData, includeElevation), 0},
    {"Atmosphere Correction", RS_ATMOS_CORR, SchemaEnum::Use_Type, kEnumNotNull,
     offsetof(JobData, atmosCorrection), 0},
    {"CR Correction", RS_C_AND_R_CORR, SchemaEnum::Use_Type, kEnumNotNull, offsetof(JobData, crCorrection),
     0},
    {"Refraction Constant", RS_REFR_CONST, SchemaEnum::Refract_Type, kEnumNotNull,
     offsetof(JobData, refractionConst), 0},
    {"Sea Level Correction", RS_SEA_LVL_CORR, SchemaEnum::Use_Type, kEnumNotNull,
     offsetof(JobData, seaLevelCorrection), 0},
    {"DOS File", RS_DOSFILE, vtString, 0, offsetof(JobData, dosFile), 0},
};
constexpr auto kJobTable = LevelTable<JobData, kJobDescriptors>();

class CRecJob final : public Record<CRecJob, Level<RecBaseLevel<VRecJob>, JobData, ClassId::VRecJob>> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecJob;
    static constexpr int32_t kRecordType = RecordType::RecJob;
    static constexpr bool kLive = false;

    // The five flags of a new job start at 0 ("No", the first refraction constant).
    explicit CRecJob(bool forLoading) : Record(forLoading) {
        if (!forLoading) own_.pointIdType = kDefaultPointIdType;
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecJob>(ClassId::VRecJob, kJobTable));

} // namespace
