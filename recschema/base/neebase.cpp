// The point record base level, and VNEEBase (class 0x431F) as a class of its own, which
// stores no record type.
#include "base/neebase.h"

#include "base/schemaclass.h"

using namespace RecordLine;

NEEBasePart::NEEBasePart() : data{} {
    data.northing = NullReal();
    data.easting = NullReal();
    data.elevation = NullReal();
}

NEEBasePart::~NEEBasePart() {
    ReleaseString(&data.pointId);
    ReleaseString(&data.reducedPointId);
}

void NEEBasePart::Persist(VPersistStream* stream) {
    PersistString(stream, &data.reducedPointId);
    PersistValue(stream, &data.northing);
    PersistValue(stream, &data.easting);
    PersistValue(stream, &data.elevation);
    PersistString(stream, &data.pointId);
}

void NEEBasePart::CopyFrom(const NEEBasePart& source) {
    data.northing = source.data.northing;
    data.easting = source.data.easting;
    data.elevation = source.data.elevation;
    ShareString(&data.reducedPointId, source.data.reducedPointId);
    ShareString(&data.pointId, source.data.pointId);
}

void NEEBasePart::ReadFields(const LineReader& line, const LineUnits& units) {
    uint32_t idWidth = units.PointIdWidth();
    uint32_t width = units.NumberWidth();
    LineField id = Trimmed(line.Field(4, idWidth));
    // Two strings of the same text: renumbering changes the working id only.
    StoreString(&data.reducedPointId, id);
    StoreString(&data.pointId, id);
    uint32_t column = 4 + idWidth;
    double first = ReadDistance(line.Field(column, width), units);
    double second = ReadDistance(line.Field(column + width, width), units);
    data.northing = units.NorthFirst() ? first : second;
    data.easting = units.NorthFirst() ? second : first;
    data.elevation = ReadDistance(line.Field(column + 2 * width, width), units);
}

void NEEBasePart::WriteFields(LineWriter& line, const LineUnits& units) const {
    uint32_t width = units.NumberWidth();
    line.RightAligned(TextOf(data.pointId), units.PointIdWidth());
    WriteDistance(line, units.NorthFirst() ? data.northing : data.easting, width, units);
    WriteDistance(line, units.NorthFirst() ? data.easting : data.northing, width, units);
    WriteDistance(line, data.elevation, width, units);
}

namespace {

const PropDescriptor kNEEBaseDescriptors[kNEEBasePropCount] = {
    {"Point ID", 9243, vtString, pfPointIdCategory, offsetof(NEEBaseData, reducedPointId), 0},
    {"Northing", 9056, vtNorth, 0, offsetof(NEEBaseData, northing), 0},
    {"Easting", 9057, vtEast, 0, offsetof(NEEBaseData, easting), 0},
    {"Elevation", 9058, vtElev, 0, offsetof(NEEBaseData, elevation), 0},
    {"Point ID", 9049, vtString, 0, offsetof(NEEBaseData, pointId), 0},
};
constexpr PropertyTable<kNEEBasePropCount> kNEEBaseTable(kNEEBaseDescriptors);

class CNEEBase final : public SchemaClass<CNEEBase, CNEEBaseT<VNEEBase>> {
public:
    explicit CNEEBase(bool) {}

    bool Copy(VObject* source) override {
        CNEEBase* from = SameClass(source);
        if (from) CopyNEEBase(*from);
        return from != nullptr;
    }
};

SchemaClassRegistration gRegistration(BindingOf<CNEEBase>(ClassId::VNEEBase, kNEEBaseTable));

} // namespace
