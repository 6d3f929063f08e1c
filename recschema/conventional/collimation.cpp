// CRecCollimation: the collimation record COL (class 0x4310, record type 4), the vertical
// and horizontal collimation errors of the instrument in radians (reccollimation.h gives the
// line).
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/reccollimation.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

struct CollimationData {
    double vertical; // radians
    double horizontal;
};

const PropDescriptor kCollimationDescriptors[kRecCollimationPropCount] = {
    {"Vertical Collimation", 9046, vtVAng, 0, offsetof(CollimationData, vertical), 0},
    {"Horizontal Collimation", 9047, vtHAng, 0, offsetof(CollimationData, horizontal), 0},
};
constexpr PropertyTable<kRecCollimationPropCount> kCollimationTable(kCollimationDescriptors);

const uint32_t kFirstColumn = 4;

class CRecCollimation final : public SchemaClass<CRecCollimation, CRecBaseT<VRecCollimation>> {
public:
    explicit CRecCollimation(bool forLoading) : collimation_{NullReal(), NullReal()} {
        if (!forLoading) SetRecordType(RecordType::RecCollimation);
    }

    bool Copy(VObject* source) override {
        CRecCollimation* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        collimation_ = from->collimation_;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &collimation_.vertical);
        PersistValue(stream, &collimation_.horizontal);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecCollimation ? &collimation_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        collimation_.vertical = ReadAngle(line.Field(kFirstColumn, width), units);
        collimation_.horizontal = ReadAngle(line.Field(kFirstColumn + width, width), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteAngle(line, collimation_.vertical, units.NumberWidth(), units);
        WriteAngle(line, collimation_.horizontal, units.NumberWidth(), units);
    }

private:
    CollimationData collimation_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecCollimation>(ClassId::VRecCollimation,
                                                                 kCollimationTable));

} // namespace
