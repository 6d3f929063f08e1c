// CRecTarget: the target record TARGET (class 0x4304, record type 3), the target height of
// the observations that follow it (rectarget.h gives the line).
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recordtypes.h"
#include "recschema/rectarget.h"

using namespace RecordLine;

namespace {

struct TargetData {
    double targetHeight; // metres
};

const PropDescriptor kTargetDescriptors[kRecTargetPropCount] = {
    {"Target Height", 9062, vtTargHt, 0, offsetof(TargetData, targetHeight), 0},
};
constexpr PropertyTable<kRecTargetPropCount> kTargetTable(kTargetDescriptors);

const uint32_t kHeightColumn = 4;
const int kHeightDecimals = 3;

class CRecTarget final : public SchemaClass<CRecTarget, CRecBaseT<VRecTarget>> {
public:
    // A new target record has Live Record set.
    explicit CRecTarget(bool forLoading) : target_{NullReal()} {
        if (forLoading) return;
        SetRecordType(RecordType::RecTarget);
        base_.data.liveRecord = 1;
    }

    bool Copy(VObject* source) override {
        CRecTarget* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        target_ = from->target_;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &target_.targetHeight);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecTarget ? &target_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        target_.targetHeight = ReadDistance(line.Field(kHeightColumn, units.NumberWidth()), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteDecimals(line, ToLine(LineQuantity::Distance, target_.targetHeight, units), units.NumberWidth(),
                      kHeightDecimals);
    }

private:
    TargetData target_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecTarget>(ClassId::VRecTarget, kTargetTable));

} // namespace
