// CRecScale: the scale factor record SCALE (class 0x4308, record type 6) (recscale.h gives
// the line). The factor has no unit: it is read and written as it stands.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recordtypes.h"
#include "recschema/recscale.h"

using namespace RecordLine;

namespace {

struct ScaleData {
    double scaleFactor;
};

const PropDescriptor kScaleDescriptors[kRecScalePropCount] = {
    {"Scale Factor", 9067, vtScaleF, 0, offsetof(ScaleData, scaleFactor), 0},
};
constexpr PropertyTable<kRecScalePropCount> kScaleTable(kScaleDescriptors);

const uint32_t kFactorColumn = 4;
const int kFactorDecimals = 8;
const uint32_t kLongLineLength = 20;

class CRecScale final : public SchemaClass<CRecScale, CRecBaseT<VRecScale>> {
public:
    explicit CRecScale(bool forLoading) : scale_{NullReal()} {
        if (!forLoading) SetRecordType(RecordType::RecScale);
    }

    bool Copy(VObject* source) override {
        CRecScale* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        scale_ = from->scale_;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &scale_.scaleFactor);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecScale ? &scale_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        scale_.scaleFactor = ReadNumber(line.Field(kFactorColumn, units.NumberWidth()));
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteDecimals(line, scale_.scaleFactor, units.NumberWidth(), kFactorDecimals);
        if (units.IsLong()) line.PadTo(kLongLineLength);
    }

private:
    ScaleData scale_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecScale>(ClassId::VRecScale, kScaleTable));

} // namespace
