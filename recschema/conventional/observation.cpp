// The observation records OBS (CRecObservation, class 0x430A, record type 9) and OBS MC
// (CRecObservationMC, class 0x4343, record type 255): a slope distance and two angles from a
// station to a target, raw or measured and corrected (recobservation.h gives the line).
//
// OBS MC shares the line of OBS with three differences: it writes "09" and the derivation
// code "MC" whatever its record type and its own derivation code (the importer tells the two
// apart by that code); it does not read the record type from columns 0-1; and it cuts its
// three numbers with 16 columns whenever the layout value is not 0, its point ids with 16
// only in the long layout. Since "MC" in a line means OBS MC, an OBS whose derivation code
// is "MC" writes blanks in its place: each comes back from its line as its own class.
#include "conventional/measurement.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/recobservation.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

#include <string.h>

using namespace RecordLine;

namespace {

// The slope distance in the distance unit, both angles in the angle unit.
const MeasureKinds kObservationKinds = {NumberKind::Distance, NumberKind::Angle, NumberKind::Angle};

struct ObservationData : MeasurementData {
    void Line(LineFields& fields) { MeasurementLine(fields, *this, kObservationKinds, kNumberWidth); }
};

// OBS MC reads its three numbers with 16 columns whenever the layout value is not 0 (not
// only in the long layout), and writes them in the layout's width.
struct ObservationMCData : MeasurementData {
    void Line(LineFields& fields) {
        Width numbers = fields.IsReading() && fields.Units().vqxType != 0 ? Columns(16) : kNumberWidth;
        MeasurementLine(fields, *this, kObservationKinds, numbers);
    }
};

// The two property tables differ in the names of the angles, the type of the horizontal
// angle (a circle reading against an azimuth) and the record view's enumeration.
constexpr PropDescriptor kObservationDescriptors[RecObservationProp::Count] = {
    {"Source Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(MeasurementData, sourceReducedId), 0},
    {"Target Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(MeasurementData, targetReducedId), 0},
    {"Slope Distance", RS_SLP_DIST, vtSDist, 0, offsetof(MeasurementData, first), 0},
    {"Vertical Observation", RS_VERT_OBS, vtVAng, 0, offsetof(MeasurementData, second), 0},
    {"Horizontal Observation", RS_HOR_OBS, vtHAng, 0, offsetof(MeasurementData, third), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(MeasurementData, featureCode), 0},
    {"Record View", RS_RECORD_VIEW, SchemaEnum::RecViewOBS, pfEnum | pfNotNull,
     offsetof(MeasurementData, recordView), 0},
    {"Source Point ID", RS_SRC_PT_ID, vtString, 0, offsetof(MeasurementData, sourcePointId), 0},
    {"Target Point ID", RS_TRGT_PT_ID, vtString, 0, offsetof(MeasurementData, targetPointId), 0},
};
constexpr PropDescriptor kObservationMCDescriptors[RecObservationProp::Count] = {
    {"Source Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(MeasurementData, sourceReducedId), 0},
    {"Target Point ID", RS_REDUCED_POINT, vtString, pfPointIdCategory,
     offsetof(MeasurementData, targetReducedId), 0},
    {"Slope Distance", RS_SLP_DIST, vtSDist, 0, offsetof(MeasurementData, first), 0},
    {"Vertical Angle", RS_VERTICAL_ANGLE, vtVAng, 0, offsetof(MeasurementData, second), 0},
    {"Horizontal Azimuth", RS_HORIZONTAL_AZIMUTH, vtAzimuth, 0, offsetof(MeasurementData, third), 0},
    {"FeatCode", RS_FEAT_CODE, vtString, 0, offsetof(MeasurementData, featureCode), 0},
    {"Record View", RS_RECORD_VIEW, SchemaEnum::RecViewMC, pfEnum | pfNotNull,
     offsetof(MeasurementData, recordView), 0},
    {"Source Point ID", RS_SRC_PT_ID, vtString, 0, offsetof(MeasurementData, sourcePointId), 0},
    {"Target Point ID", RS_TRGT_PT_ID, vtString, 0, offsetof(MeasurementData, targetPointId), 0},
};
constexpr auto kObservationTable = LevelTable<MeasurementData, kObservationDescriptors>();
constexpr auto kObservationMCTable = LevelTable<MeasurementData, kObservationMCDescriptors>();

// The derivation code that marks the lines of OBS MC.
const char kCorrectedDerivation[] = "MC";

bool IsCorrectedDerivation(VString* code) {
    const char* text = TextOf(code);
    return text && strcmp(text, kCorrectedDerivation) == 0;
}

using ObservationLevels =
    RecordClass::Level<RecordClass::RecBaseLevel<VRecObservation>, ObservationData, ClassId::VRecObservation>;

class CRecObservation final : public RecordClass::Record<CRecObservation, ObservationLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecObservation;
    static constexpr int32_t kRecordType = RecordType::RecObservation;
    static constexpr bool kLive = false;

    explicit CRecObservation(bool forLoading) : Record(forLoading) {}

protected:
    void Line(LineFields& fields) override {
        if (fields.IsReading() || !IsCorrectedDerivation(base_.data.derivationCode)) {
            ObservationLevels::Line(fields);
            return;
        }
        fields.RecordType(base_.data.recordType);
        fields.LineText("", Columns(2));
        own_.Line(fields);
    }
};

// The line code of OBS MC: its lines are observation lines told apart by the derivation code.
const int32_t kObservationLineType = RecordType::RecObservation;

using ObservationMCLevels = RecordClass::Level<RecordClass::RecBaseLevel<VRecObservationMC>,
                                               ObservationMCData, ClassId::VRecObservationMC>;

class CRecObservationMC final : public RecordClass::Record<CRecObservationMC, ObservationMCLevels> {
public:
    static constexpr uint32_t kClassId = ClassId::VRecObservationMC;
    static constexpr int32_t kRecordType = RecordType::RecObservationMC;
    static constexpr bool kLive = false;

    explicit CRecObservationMC(bool forLoading) : Record(forLoading) {}

protected:
    // The record type keeps its value: the line's "09" is the observation code, not this one.
    void Line(LineFields& fields) override {
        fields.LineRecordType(kObservationLineType);
        if (fields.IsReading())
            fields.RawText(base_.data.derivationCode, Columns(2));
        else
            fields.LineText(kCorrectedDerivation, Columns(2));
        own_.Line(fields);
    }
};

SchemaClassRegistration gObservation(BindingOf<CRecObservation>(ClassId::VRecObservation, kObservationTable));
SchemaClassRegistration gObservationMC(BindingOf<CRecObservationMC>(ClassId::VRecObservationMC,
                                                                    kObservationMCTable));

} // namespace
