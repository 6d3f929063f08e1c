// CRecLevelElev: the level elevation record LELEV (class 0x4325, record type 61), the
// elevation of a point with a feature code (reclevelling.h gives the line). The point id is
// kept twice: the working id that reduction lists, and the id as recorded.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct LevelElevData {
    VString* reducedPointId; // working id (category 8)
    VString* featureCode;
    double elevation; // metres
    VString* pointId; // as recorded; the line is written from it
};

const PropDescriptor kLevelElevDescriptors[kRecLevelElevPropCount] = {
    {"Point ID", 9243, vtString, pfPointIdCategory, offsetof(LevelElevData, reducedPointId), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(LevelElevData, featureCode), 0},
    {"Elevation", 9058, vtElev, 0, offsetof(LevelElevData, elevation), 0},
    {"Point ID", 9049, vtString, 0, offsetof(LevelElevData, pointId), 0},
};
constexpr PropertyTable<kRecLevelElevPropCount> kLevelElevTable(kLevelElevDescriptors);

const uint32_t kPointIdColumn = 4;
const uint32_t kFeatureCodeWidth = 16;

class CRecLevelElev final : public SchemaClass<CRecLevelElev, CRecBaseT<VRecLevelElev>> {
public:
    explicit CRecLevelElev(bool forLoading) : elevation_{} {
        elevation_.elevation = NullReal();
        if (!forLoading) SetRecordType(RecordType::RecLevelElev);
    }
    ~CRecLevelElev() {
        ReleaseString(&elevation_.pointId);
        ReleaseString(&elevation_.featureCode);
        ReleaseString(&elevation_.reducedPointId);
    }

    bool Copy(VObject* source) override {
        CRecLevelElev* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        ShareString(&elevation_.reducedPointId, from->elevation_.reducedPointId);
        ShareString(&elevation_.featureCode, from->elevation_.featureCode);
        elevation_.elevation = from->elevation_.elevation;
        ShareString(&elevation_.pointId, from->elevation_.pointId);
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &elevation_.reducedPointId);
        PersistString(stream, &elevation_.featureCode);
        PersistValue(stream, &elevation_.elevation);
        PersistString(stream, &elevation_.pointId);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecLevelElev ? &elevation_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t column = kPointIdColumn;
        StorePointIdTwice(&elevation_.reducedPointId, &elevation_.pointId,
                          line.Field(column, units.PointIdWidth()));
        column += units.PointIdWidth();
        StoreText(&elevation_.featureCode, line.Field(column, kFeatureCodeWidth));
        column += kFeatureCodeWidth;
        elevation_.elevation = ReadDistance(line.Field(column, units.NumberWidth()), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        line.RightAligned(TextOf(elevation_.pointId), units.PointIdWidth());
        line.LeftAligned(TextOf(elevation_.featureCode), kFeatureCodeWidth);
        WriteDistance(line, elevation_.elevation, units.NumberWidth(), units);
    }

private:
    LevelElevData elevation_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecLevelElev>(ClassId::VRecLevelElev, kLevelElevTable));

} // namespace
