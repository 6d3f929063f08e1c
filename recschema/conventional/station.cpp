// CRecStation: the station record STN (class 0x4306, record type 2), and the station level
// that the road station builds on.
#include "conventional/station.h"

#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"

using namespace RecordLine;

namespace {

const uint32_t kDescriptionWidth = 16;
const int kHeightDecimals = 3;

} // namespace

StationPart::StationPart() : data{} {
    data.theodoliteHeight = NullReal();
    data.calcNorthing = NullReal();
    data.calcEasting = NullReal();
    data.calcElevation = NullReal();
}

StationPart::~StationPart() {
    ReleaseString(&data.description);
}

void StationPart::Persist(VPersistStream* stream) {
    PersistValue(stream, &data.theodoliteHeight);
    PersistString(stream, &data.description);
    PersistValue(stream, &data.calc);
    PersistValue(stream, &data.calcNorthing);
    PersistValue(stream, &data.calcEasting);
    PersistValue(stream, &data.calcElevation);
}

void StationPart::CopyFrom(const StationPart& source) {
    data.theodoliteHeight = source.data.theodoliteHeight;
    ShareString(&data.description, source.data.description);
    data.calc = source.data.calc;
    data.calcNorthing = source.data.calcNorthing;
    data.calcEasting = source.data.calcEasting;
    data.calcElevation = source.data.calcElevation;
}

// The theodolite height and the description stand at fixed columns after the point record
// base's part, whatever the point id read.
void StationPart::ReadFields(const LineReader& line, const LineUnits& units) {
    uint32_t column = NEEBaseLineEnd(units);
    data.theodoliteHeight = ReadDistance(line.Field(column, units.NumberWidth()), units);
    StoreText(&data.description, line.Field(column + units.NumberWidth(), kDescriptionWidth));
}

void StationPart::WriteFields(LineWriter& line, const LineUnits& units) const {
    WriteDecimals(line, ToLine(LineQuantity::Distance, data.theodoliteHeight, units), units.NumberWidth(),
                  kHeightDecimals);
    line.LeftAligned(TextOf(data.description), kDescriptionWidth);
}

namespace {

const PropDescriptor kStationDescriptors[kRecStationPropCount] = {
    {"Theodolite Height", 9059, vtInstrHt, 0, offsetof(StationData, theodoliteHeight), 0},
    {"Station Description", 9051, vtString, 0, offsetof(StationData, description), 0},
    {"Calc", 9220, vtBool, kComputedCategory, offsetof(StationData, calc), 0},
    {"Calc Northing", 9222, vtNorth, kComputedCategory, offsetof(StationData, calcNorthing), 0},
    {"Calc Easting", 9223, vtEast, kComputedCategory, offsetof(StationData, calcEasting), 0},
    {"Calc Elevation", 9224, vtElev, kComputedCategory, offsetof(StationData, calcElevation), 0},
};
constexpr PropertyTable<kRecStationPropCount> kStationTable(kStationDescriptors);

class CRecStation final : public SchemaClass<CRecStation, CRecStationT<VRecStation>> {
public:
    explicit CRecStation(bool forLoading) {
        if (forLoading) return;
        SetRecordType(RecordType::RecStation);
        base_.data.liveRecord = 1;
    }
    bool Copy(VObject* source) override {
        CRecStation* from = SameClass(source);
        if (!from) return false;
        CopyStation(*from);
        return true;
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRecStation>(ClassId::VRecStation, kStationTable));

} // namespace
