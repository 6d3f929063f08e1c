// CRecAtmosphere: the atmosphere record ATMOS (class 0x4313, record type 5), pressure and
// temperature for the atmospheric correction, held in mmHg and degrees Celsius and carried
// in the line in the file's pressure and temperature units (recatmosphere.h gives the
// line).
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recatmosphere.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

struct AtmosphereData {
    double pressure;    // mmHg
    double temperature; // degrees Celsius
};

const PropDescriptor kAtmosphereDescriptors[kRecAtmospherePropCount] = {
    {"Pressure", 9038, vtPress, 0, offsetof(AtmosphereData, pressure), 0},
    {"Temperature", 9039, vtTemp, 0, offsetof(AtmosphereData, temperature), 0},
};
constexpr PropertyTable<kRecAtmospherePropCount> kAtmosphereTable(kAtmosphereDescriptors);

const uint32_t kFirstColumn = 4;
const int kDecimals = 2;

class CRecAtmosphere final : public SchemaClass<CRecAtmosphere, CRecBaseT<VRecAtmosphere>> {
public:
    explicit CRecAtmosphere(bool forLoading) : atmosphere_{NullReal(), NullReal()} {
        if (!forLoading) SetRecordType(RecordType::RecAtmosphere);
    }

    bool Copy(VObject* source) override {
        CRecAtmosphere* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        atmosphere_ = from->atmosphere_;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &atmosphere_.pressure);
        PersistValue(stream, &atmosphere_.temperature);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecAtmosphere ? &atmosphere_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        atmosphere_.pressure =
            FromLine(LineQuantity::Pressure, ReadNumber(line.Field(kFirstColumn, width)), units);
        atmosphere_.temperature =
            FromLine(LineQuantity::Temperature, ReadNumber(line.Field(kFirstColumn + width, width)), units);
    }
    // Two decimals, not cut: a number wider than its field moves the temperature.
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteDecimals(line, ToLine(LineQuantity::Pressure, atmosphere_.pressure, units), units.NumberWidth(),
                      kDecimals);
        WriteDecimals(line, ToLine(LineQuantity::Temperature, atmosphere_.temperature, units),
                      units.NumberWidth(), kDecimals);
    }

private:
    AtmosphereData atmosphere_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecAtmosphere>(ClassId::VRecAtmosphere, kAtmosphereTable));

} // namespace
