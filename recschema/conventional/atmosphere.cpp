// CRecAtmosphere: the atmosphere record ATMOS (class 0x4313, record type 5), pressure and
// temperature for the atmospheric correction, held in mmHg and degrees Celsius and carried
// in the line in the file's pressure and temperature units (recatmosphere.h gives the
// line).
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/recatmosphere.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

struct AtmosphereData : PlainMembers {
    double pressure;    // mmHg
    double temperature; // degrees Celsius

    template <class Visit>
    void Members(Visit&& visit) {
        visit(pressure);
        visit(temperature);
    }
    // Two decimals, not cut: a number wider than its field moves the temperature.
    void Line(LineFields& fields) {
        fields.Number(pressure, {NumberKind::Pressure, kNumberWidth, 2, Fit::Whole});
        fields.Number(temperature, {NumberKind::Temperature, kNumberWidth, 2, Fit::Whole});
    }
};

constexpr PropDescriptor kAtmosphereDescriptors[RecAtmosphereProp::Count] = {
    {"Pressure", RS_PRESS, vtPress, 0, offsetof(AtmosphereData, pressure), 0},
    {"Temperature", RS_TEMP, vtTemp, 0, offsetof(AtmosphereData, temperature), 0},
};
constexpr auto kAtmosphereTable = LevelTable<AtmosphereData, kAtmosphereDescriptors>();

using CRecAtmosphere =
    OneLevelRecord<VRecAtmosphere, AtmosphereData, ClassId::VRecAtmosphere, RecordType::RecAtmosphere>;

SchemaClassRegistration gRegistration(BindingOf<CRecAtmosphere>(ClassId::VRecAtmosphere, kAtmosphereTable));

} // namespace
