// CRecJob: the job record JOB (class 0x430C, record type 10), the job a data-collector file
// belongs to and the corrections it uses (recjob.h gives the line). Reading a long line
// stores the six settings into the line layout context.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recjob.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct JobData {
    VString* jobId;
    int32_t pointIdType;        // PointID_Type
    int32_t includeElevation;   // Use_Type
    int32_t atmosCorrection;    // Use_Type
    int32_t crCorrection;       // Use_Type
    int32_t refractionConst;    // Refract_Type
    int32_t seaLevelCorrection; // Use_Type
    VString* dosFile;           // the file the job was read from; not part of the line
};

const uint16_t kEnumNotNull = pfEnum | pfNotNull;

const PropDescriptor kJobDescriptors[kRecJobPropCount] = {
    {"Job ID", 9017, vtString, 0, offsetof(JobData, jobId), 0},
    {"Point ID Type", 9018, SchemaEnum::PointID_Type, kEnumNotNull, offsetof(JobData, pointIdType), 0},
    {"Include Elevation", 9019, SchemaEnum::Use_Type, kEnumNotNull, offsetof(JobData, includeElevation), 0},
    {"Atmosphere Correction", 9020, SchemaEnum::Use_Type, kEnumNotNull, offsetof(JobData, atmosCorrection),
     0},
    {"CR Correction", 9021, SchemaEnum::Use_Type, kEnumNotNull, offsetof(JobData, crCorrection), 0},
    {"Refraction Constant", 9022, SchemaEnum::Refract_Type, kEnumNotNull, offsetof(JobData, refractionConst),
     0},
    {"Sea Level Correction", 9023, SchemaEnum::Use_Type, kEnumNotNull, offsetof(JobData, seaLevelCorrection),
     0},
    {"DOS File", 9328, vtString, 0, offsetof(JobData, dosFile), 0},
};
constexpr PropertyTable<kRecJobPropCount> kJobTable(kJobDescriptors);

const uint32_t kJobIdColumn = 4;
const uint32_t kJobIdWidth = 16;
const uint32_t kSettingsColumn = 20; // long layout only

// "Length 14": the point id type of a new job.
const int32_t kDefaultPointIdType = 1;

class CRecJob final : public SchemaClass<CRecJob, CRecBaseT<VRecJob>> {
public:
    // The five flags of a new job start at 0 ("No", the first refraction constant).
    explicit CRecJob(bool forLoading) : job_{} {
        if (forLoading) return;
        SetRecordType(RecordType::RecJob);
        job_.pointIdType = kDefaultPointIdType;
    }
    ~CRecJob() {
        ReleaseString(&job_.dosFile);
        ReleaseString(&job_.jobId);
    }

    bool Copy(VObject* source) override {
        CRecJob* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        ShareString(&job_.jobId, from->job_.jobId);
        job_.pointIdType = from->job_.pointIdType;
        job_.includeElevation = from->job_.includeElevation;
        job_.atmosCorrection = from->job_.atmosCorrection;
        job_.crCorrection = from->job_.crCorrection;
        job_.refractionConst = from->job_.refractionConst;
        job_.seaLevelCorrection = from->job_.seaLevelCorrection;
        ShareString(&job_.dosFile, from->job_.dosFile);
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &job_.jobId);
        PersistValue(stream, &job_.pointIdType);
        PersistValue(stream, &job_.includeElevation);
        PersistValue(stream, &job_.atmosCorrection);
        PersistValue(stream, &job_.crCorrection);
        PersistValue(stream, &job_.refractionConst);
        PersistValue(stream, &job_.seaLevelCorrection);
        PersistString(stream, &job_.dosFile);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecJob ? &job_ : BaseLevel::LevelData(classId);
    }

    // The settings exist only in the long layout; a short line leaves them as they were.
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        StoreText(&job_.jobId, line.Field(kJobIdColumn, kJobIdWidth));
        if (!units.IsLong()) return;
        job_.pointIdType = ReadInteger(line.Field(kSettingsColumn, 1));
        job_.includeElevation = ReadEnumDigit(line.Field(kSettingsColumn + 1, 1));
        job_.atmosCorrection = ReadEnumDigit(line.Field(kSettingsColumn + 2, 1));
        job_.crCorrection = ReadEnumDigit(line.Field(kSettingsColumn + 3, 1));
        job_.refractionConst = ReadEnumDigit(line.Field(kSettingsColumn + 4, 1));
        job_.seaLevelCorrection = ReadEnumDigit(line.Field(kSettingsColumn + 5, 1));
        if (!layout) return;
        layout->SetPointIDType(job_.pointIdType);
        layout->SetIncludeElevation(job_.includeElevation);
        layout->SetAtmosCorrection(job_.atmosCorrection);
        layout->SetCRCorrection(job_.crCorrection);
        layout->SetRefractionConst(job_.refractionConst);
        layout->SetSeaLevelCorrection(job_.seaLevelCorrection);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteLeftCut(line, TextOf(job_.jobId), kJobIdWidth);
        if (!units.IsLong()) return;
        WriteDigit(line, job_.pointIdType);
        line.EnumDigit(job_.includeElevation);
        line.EnumDigit(job_.atmosCorrection);
        line.EnumDigit(job_.crCorrection);
        line.EnumDigit(job_.refractionConst);
        line.EnumDigit(job_.seaLevelCorrection);
    }

private:
    JobData job_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecJob>(ClassId::VRecJob, kJobTable));

} // namespace
