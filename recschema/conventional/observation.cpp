// The observation records OBS (CRecObservation, class 0x430A, record type 9) and OBS MC
// (CRecObservationMC, class 0x4343, record type 255): a slope distance and two angles from a
// station to a target, raw or measured and corrected (recobservation.h gives the line).
//
// OBS MC shares the line of OBS with three differences: it writes "09" whatever its record
// type (the importer tells the two apart by the derivation code "MC"); it does not read the
// record type from columns 0-1; and it cuts its three numbers with 16 columns whenever the
// layout value is not 0, its point ids with 16 only in the long layout.
#include "conventional/measurement.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recobservation.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The slope distance in the distance unit, both angles in the angle unit.
const MeasureUnits kObservationUnits = {MeasureUnit::Distance, MeasureUnit::Angle, MeasureUnit::Angle};

// The two property tables differ in the names of the angles, the type of the horizontal
// angle (a circle reading against an azimuth) and the record view's enumeration.
const PropDescriptor kObservationDescriptors[kRecObservationPropCount] = {
    {"Source Point ID", 9243, vtString, pfPointIdCategory, offsetof(MeasurementData, sourceReducedId), 0},
    {"Target Point ID", 9243, vtString, pfPointIdCategory, offsetof(MeasurementData, targetReducedId), 0},
    {"Slope Distance", 9055, vtSDist, 0, offsetof(MeasurementData, first), 0},
    {"Vertical Observation", 9053, vtVAng, 0, offsetof(MeasurementData, second), 0},
    {"Horizontal Observation", 9044, vtHAng, 0, offsetof(MeasurementData, third), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(MeasurementData, featureCode), 0},
    {"Record View", 9219, SchemaEnum::RecViewOBS, pfEnum | pfNotNull, offsetof(MeasurementData, recordView),
     0},
    {"Source Point ID", 9041, vtString, 0, offsetof(MeasurementData, sourcePointId), 0},
    {"Target Point ID", 9042, vtString, 0, offsetof(MeasurementData, targetPointId), 0},
};
const PropDescriptor kObservationMCDescriptors[kRecObservationPropCount] = {
    {"Source Point ID", 9243, vtString, pfPointIdCategory, offsetof(MeasurementData, sourceReducedId), 0},
    {"Target Point ID", 9243, vtString, pfPointIdCategory, offsetof(MeasurementData, targetReducedId), 0},
    {"Slope Distance", 9055, vtSDist, 0, offsetof(MeasurementData, first), 0},
    {"Vertical Angle", 9329, vtVAng, 0, offsetof(MeasurementData, second), 0},
    {"Horizontal Azimuth", 9330, vtAzimuth, 0, offsetof(MeasurementData, third), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(MeasurementData, featureCode), 0},
    {"Record View", 9219, SchemaEnum::RecViewMC, pfEnum | pfNotNull, offsetof(MeasurementData, recordView),
     0},
    {"Source Point ID", 9041, vtString, 0, offsetof(MeasurementData, sourcePointId), 0},
    {"Target Point ID", 9042, vtString, 0, offsetof(MeasurementData, targetPointId), 0},
};
constexpr PropertyTable<kRecObservationPropCount> kObservationTable(kObservationDescriptors);
constexpr PropertyTable<kRecObservationPropCount> kObservationMCTable(kObservationMCDescriptors);

// Either observation class: its measurement, stored and copied; its line is its own.
template <class Derived, class I, uint32_t Id, int32_t Type>
class CObservationT : public SchemaClass<Derived, CRecBaseT<I>> {
public:
    explicit CObservationT(bool forLoading) {
        if (!forLoading) this->SetRecordType(Type);
    }
    bool Copy(VObject* source) override {
        Derived* from = this->SameClass(source);
        if (!from) return false;
        this->CopyRecordBase(*from);
        obs_.CopyFrom(from->obs_);
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        CRecBaseT<I>::PersistMembers(stream);
        obs_.Persist(stream);
    }
    void* LevelData(uint32_t classId) override {
        return classId == Id ? &obs_.data : CRecBaseT<I>::LevelData(classId);
    }

    MeasurementPart obs_;
};

class CRecObservation final : public CObservationT<CRecObservation, VRecObservation, ClassId::VRecObservation,
                                                   RecordType::RecObservation> {
public:
    using CObservationT::CObservationT;

protected:
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        CRecBaseT::ReadLine(line, units, layout);
        obs_.ReadFields(line, units, kObservationUnits, LayoutWidths(units));
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        CRecBaseT::WriteLine(line, units, layout);
        obs_.WriteFields(line, units, kObservationUnits, LayoutWidths(units));
    }
};

// The line code of OBS MC: its lines are observation lines told apart by the derivation code.
const int32_t kObservationLineType = RecordType::RecObservation;
const uint32_t kDerivationCodeColumn = 2;
const uint32_t kDerivationCodeWidth = 2;

class CRecObservationMC final
    : public CObservationT<CRecObservationMC, VRecObservationMC, ClassId::VRecObservationMC,
                           RecordType::RecObservationMC> {
public:
    using CObservationT::CObservationT;

protected:
    // The record type keeps its value: the line's "09" is the observation code, not this one.
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo*) override {
        StoreString(&base_.data.derivationCode, line.Field(kDerivationCodeColumn, kDerivationCodeWidth));
        MeasurementWidths widths = {units.PointIdWidth(), units.vqxType != 0 ? 16u : 10u};
        obs_.ReadFields(line, units, kObservationUnits, widths);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo*) override {
        line.RecordType(kObservationLineType);
        line.RightAligned(TextOf(base_.data.derivationCode), kDerivationCodeWidth);
        obs_.WriteFields(line, units, kObservationUnits, LayoutWidths(units));
    }
};

SchemaClassRegistration gObservation(BindingOf<CRecObservation>(ClassId::VRecObservation, kObservationTable));
SchemaClassRegistration gObservationMC(BindingOf<CRecObservationMC>(ClassId::VRecObservationMC,
                                                                    kObservationMCTable));

} // namespace
