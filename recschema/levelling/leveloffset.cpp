// CRecLevelOffset: the level offset record OFFSET (class 0x4329, record type 65), one
// vertical offset (reclevelling.h gives the line).
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

struct LevelOffsetData {
    double vertOffset; // metres
};

const PropDescriptor kLevelOffsetDescriptors[kRecLevelOffsetPropCount] = {
    {"Vert Offset", 9109, vtVDist, 0, offsetof(LevelOffsetData, vertOffset), 0},
};
constexpr PropertyTable<kRecLevelOffsetPropCount> kLevelOffsetTable(kLevelOffsetDescriptors);

const uint32_t kOffsetColumn = 4;

class CRecLevelOffset final : public SchemaClass<CRecLevelOffset, CRecBaseT<VRecLevelOffset>> {
public:
    explicit CRecLevelOffset(bool forLoading) : offset_{NullReal()} {
        if (!forLoading) SetRecordType(RecordType::RecLevelOffset);
    }

    bool Copy(VObject* source) override {
        CRecLevelOffset* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        offset_ = from->offset_;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &offset_.vertOffset);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecLevelOffset ? &offset_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        offset_.vertOffset = ReadDistance(line.Field(kOffsetColumn, units.NumberWidth()), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteDistance(line, offset_.vertOffset, units.NumberWidth(), units);
    }

private:
    LevelOffsetData offset_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecLevelOffset>(ClassId::VRecLevelOffset,
                                                                 kLevelOffsetTable));

} // namespace
