// CRecLevelStn: the level station record LSTN (class 0x4326, record type 62): the station's
// number, the id of its backsight point and the count of turning points (reclevelling.h
// gives the line).
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct LevelStnData {
    int32_t stationNumber;
    VString* bsPointId;
    int32_t turningPtCount;
};

const PropDescriptor kLevelStnDescriptors[kRecLevelStnPropCount] = {
    {"Station Number", 9101, vtInt, 0, offsetof(LevelStnData, stationNumber), 0},
    {"BS Point ID", 9102, vtString, 0, offsetof(LevelStnData, bsPointId), 0},
    {"Turning Pt Count", 9103, vtInt, 0, offsetof(LevelStnData, turningPtCount), 0},
};
constexpr PropertyTable<kRecLevelStnPropCount> kLevelStnTable(kLevelStnDescriptors);

const uint32_t kStationNumberColumn = 4;
const int kNumberDigits = 5;

class CRecLevelStn final : public SchemaClass<CRecLevelStn, CRecBaseT<VRecLevelStn>> {
public:
    // The station number and the turning point count of a new record start at 0.
    explicit CRecLevelStn(bool forLoading) : station_{} {
        if (!forLoading) SetRecordType(RecordType::RecLevelStn);
    }
    ~CRecLevelStn() { ReleaseString(&station_.bsPointId); }

    bool Copy(VObject* source) override {
        CRecLevelStn* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        station_.stationNumber = from->station_.stationNumber;
        ShareString(&station_.bsPointId, from->station_.bsPointId);
        station_.turningPtCount = from->station_.turningPtCount;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &station_.stationNumber);
        PersistString(stream, &station_.bsPointId);
        PersistValue(stream, &station_.turningPtCount);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecLevelStn ? &station_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t column = kStationNumberColumn;
        station_.stationNumber = ReadInteger(line.Field(column, kNumberDigits));
        column += kNumberDigits;
        StoreText(&station_.bsPointId, line.Field(column, units.PointIdWidth()));
        column += units.PointIdWidth();
        station_.turningPtCount = ReadInteger(line.Field(column, kNumberDigits));
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteZeroPadded(line, station_.stationNumber, kNumberDigits);
        line.RightAligned(TextOf(station_.bsPointId), units.PointIdWidth());
        WriteZeroPadded(line, station_.turningPtCount, kNumberDigits);
    }

private:
    LevelStnData station_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecLevelStn>(ClassId::VRecLevelStn, kLevelStnTable));

} // namespace
