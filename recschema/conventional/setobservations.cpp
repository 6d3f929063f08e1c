// CRecSetObservations: the set record SET (class 0x4307, record type 12), a set of
// observations taken from one station (recsetobservations.h gives the line).
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recordtypes.h"
#include "recschema/recsetobservations.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct SetObservationsData {
    VString* sourcePointId;
    int32_t observationsCount;
    int32_t setNumber;
    int32_t badMarker;        // BadMark_Type
    int32_t returnSight;      // Use_Type
    int32_t observationOrder; // ObsOrder_Type
};

const PropDescriptor kSetObservationsDescriptors[kRecSetObservationsPropCount] = {
    {"Source Point ID", 9041, vtString, 0, offsetof(SetObservationsData, sourcePointId), 0},
    {"Observations Count", 9072, vtInt, 0, offsetof(SetObservationsData, observationsCount), 0},
    {"Set Number", 9073, vtInt, 0, offsetof(SetObservationsData, setNumber), 0},
    {"Bad Marker", 9074, SchemaEnum::BadMark_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, badMarker), 0},
    {"Return Sight", 9075, SchemaEnum::Use_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, returnSight), 0},
    {"Observation Order", 9076, SchemaEnum::ObsOrder_Type, pfEnum | pfNotNull,
     offsetof(SetObservationsData, observationOrder), 0},
};
constexpr PropertyTable<kRecSetObservationsPropCount> kSetObservationsTable(kSetObservationsDescriptors);

const uint32_t kStationColumn = 4;
const int kCountDigits = 3;

class CRecSetObservations final : public SchemaClass<CRecSetObservations, CRecBaseT<VRecSetObservations>> {
public:
    // The counts and options of a new set start at 0.
    explicit CRecSetObservations(bool forLoading) : set_{} {
        if (!forLoading) SetRecordType(RecordType::RecSetObservations);
    }
    ~CRecSetObservations() { ReleaseString(&set_.sourcePointId); }

    bool Copy(VObject* source) override {
        CRecSetObservations* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        ShareString(&set_.sourcePointId, from->set_.sourcePointId);
        set_.observationsCount = from->set_.observationsCount;
        set_.setNumber = from->set_.setNumber;
        set_.badMarker = from->set_.badMarker;
        set_.returnSight = from->set_.returnSight;
        set_.observationOrder = from->set_.observationOrder;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &set_.sourcePointId);
        PersistValue(stream, &set_.observationsCount);
        PersistValue(stream, &set_.setNumber);
        PersistValue(stream, &set_.badMarker);
        PersistValue(stream, &set_.returnSight);
        PersistValue(stream, &set_.observationOrder);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecSetObservations ? &set_ : BaseLevel::LevelData(classId);
    }

    // The set number and the options exist only in the long layout; a short line leaves them.
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t idWidth = units.PointIdWidth();
        StoreText(&set_.sourcePointId, line.Field(kStationColumn, idWidth));
        uint32_t column = kStationColumn + idWidth;
        set_.observationsCount = ReadInteger(line.Field(column, kCountDigits));
        if (!units.IsLong()) return;
        column += kCountDigits;
        set_.setNumber = ReadInteger(line.Field(column, kCountDigits));
        column += kCountDigits;
        set_.badMarker = ReadEnumDigit(line.Field(column, 1));
        set_.returnSight = ReadEnumDigit(line.Field(column + 1, 1));
        set_.observationOrder = ReadEnumDigit(line.Field(column + 2, 1));
        if (layout) {
            layout->SetBadMarker(set_.badMarker);
            layout->SetReturnSight(set_.returnSight);
            layout->SetObsOrder(set_.observationOrder);
        }
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        line.RightAligned(TextOf(set_.sourcePointId), units.PointIdWidth());
        WriteZeroPadded(line, set_.observationsCount, kCountDigits);
        if (!units.IsLong()) return;
        WriteZeroPadded(line, set_.setNumber, kCountDigits);
        line.EnumDigit(set_.badMarker);
        line.EnumDigit(set_.returnSight);
        line.EnumDigit(set_.observationOrder);
    }

private:
    SetObservationsData set_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecSetObservations>(ClassId::VRecSetObservations,
                                                                     kSetObservationsTable));

} // namespace
