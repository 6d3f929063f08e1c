// CRecBackBearing: the back bearing record BKB (class 0x4311, record type 7), the azimuth
// and observed direction between the occupied point and a back-sight point
// (recbackbearing.h gives the line). The reducer reads its points, azimuth and Calc flag
// and stores the azimuth it computes in "Calc Azimuth".
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recbackbearing.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct BackBearingData {
    VString* sourceReducedId; // working ids (category 8)
    VString* targetReducedId;
    double azimuth;    // radians
    double horizontal; // radians
    int32_t calc;      // 4-byte boolean: compute the azimuth from coordinates
    double calcAzimuth;
    VString* sourcePointId; // as recorded; the line is written from them
    VString* targetPointId;
};

const PropDescriptor kBackBearingDescriptors[kRecBackBearingPropCount] = {
    {"Source Point ID", 9243, vtString, pfPointIdCategory, offsetof(BackBearingData, sourceReducedId), 0},
    {"Target Point ID", 9243, vtString, pfPointIdCategory, offsetof(BackBearingData, targetReducedId), 0},
    {"Azimuth", 9043, vtAzimuth, 0, offsetof(BackBearingData, azimuth), 0},
    {"Horizontal Observation", 9044, vtHAng, 0, offsetof(BackBearingData, horizontal), 0},
    {"Calc", 9220, vtBool, kComputedCategory, offsetof(BackBearingData, calc), 0},
    {"Calc Azimuth", 9221, vtAzimuth, kComputedCategory, offsetof(BackBearingData, calcAzimuth), 0},
    {"Source Point ID", 9041, vtString, 0, offsetof(BackBearingData, sourcePointId), 0},
    {"Target Point ID", 9042, vtString, 0, offsetof(BackBearingData, targetPointId), 0},
};
constexpr PropertyTable<kRecBackBearingPropCount> kBackBearingTable(kBackBearingDescriptors);

const uint32_t kFirstColumn = 4;

class CRecBackBearing final : public SchemaClass<CRecBackBearing, CRecBaseT<VRecBackBearing>> {
public:
    // A new back bearing has Live Record set; its Calc flag starts false (the importer sets
    // it when the project asks for calculated stations).
    explicit CRecBackBearing(bool forLoading) : bearing_{} {
        bearing_.azimuth = NullReal();
        bearing_.horizontal = NullReal();
        bearing_.calcAzimuth = NullReal();
        if (forLoading) return;
        SetRecordType(RecordType::RecBackBearing);
        base_.data.liveRecord = 1;
    }
    ~CRecBackBearing() {
        ReleaseString(&bearing_.targetPointId);
        ReleaseString(&bearing_.sourcePointId);
        ReleaseString(&bearing_.targetReducedId);
        ReleaseString(&bearing_.sourceReducedId);
    }

    bool Copy(VObject* source) override {
        CRecBackBearing* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        const BackBearingData& data = from->bearing_;
        ShareString(&bearing_.sourceReducedId, data.sourceReducedId);
        ShareString(&bearing_.targetReducedId, data.targetReducedId);
        bearing_.azimuth = data.azimuth;
        bearing_.horizontal = data.horizontal;
        bearing_.calc = data.calc;
        bearing_.calcAzimuth = data.calcAzimuth;
        ShareString(&bearing_.sourcePointId, data.sourcePointId);
        ShareString(&bearing_.targetPointId, data.targetPointId);
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &bearing_.sourceReducedId);
        PersistString(stream, &bearing_.targetReducedId);
        PersistValue(stream, &bearing_.azimuth);
        PersistValue(stream, &bearing_.horizontal);
        PersistValue(stream, &bearing_.calc);
        PersistValue(stream, &bearing_.calcAzimuth);
        PersistString(stream, &bearing_.sourcePointId);
        PersistString(stream, &bearing_.targetPointId);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecBackBearing ? &bearing_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t idWidth = units.PointIdWidth();
        uint32_t width = units.NumberWidth();
        uint32_t column = kFirstColumn;
        StorePointIdTwice(&bearing_.sourceReducedId, &bearing_.sourcePointId, line.Field(column, idWidth));
        column += idWidth;
        StorePointIdTwice(&bearing_.targetReducedId, &bearing_.targetPointId, line.Field(column, idWidth));
        column += idWidth;
        bearing_.azimuth = ReadAngle(line.Field(column, width), units);
        bearing_.horizontal = ReadAngle(line.Field(column + width, width), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        line.RightAligned(TextOf(bearing_.sourcePointId), units.PointIdWidth());
        line.RightAligned(TextOf(bearing_.targetPointId), units.PointIdWidth());
        WriteAngle(line, bearing_.azimuth, units.NumberWidth(), units);
        WriteAngle(line, bearing_.horizontal, units.NumberWidth(), units);
    }

private:
    BackBearingData bearing_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecBackBearing>(ClassId::VRecBackBearing,
                                                                 kBackBearingTable));

} // namespace
