// The level observation records LOBS1W (CRecLevelObs1, class 0x4327, record type 63), a
// reading with one wire, and LOBS3W (CRecLevelObs3, class 0x4328, record type 64), which
// builds on it and adds the top and low wire readings (reclevelling.h gives the lines).
//
// LOBS3W stores, copies, reads and writes the whole LOBS1W level first; its two wires are
// read from fixed columns and written after whatever the LOBS1W level wrote.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;

namespace {

// The members of the LOBS1W level in property order; its data block and stored order.
struct LevelObs1Data {
    VString* pointId;
    double distance; // metres
    double midWire;  // metres
    VString* featureCode;
    int32_t stationNumber;
    int32_t isABs;     // marks a backsight
    int32_t isATP;     // marks a turning point
    double vertOffset; // metres
};

// The members of the LOBS3W level.
struct LevelObs3Data {
    double topWire; // metres
    double lowWire;
};

const PropDescriptor kLevelObs1Descriptors[kRecLevelObs1PropCount] = {
    {"Point ID", 9049, vtString, 0, offsetof(LevelObs1Data, pointId), 0},
    {"Distance", 9105, vtHDist, 0, offsetof(LevelObs1Data, distance), 0},
    {"Mid Wire", 9106, vtVDist, 0, offsetof(LevelObs1Data, midWire), 0},
    {"FeatCode", 9051, vtString, 0, offsetof(LevelObs1Data, featureCode), 0},
    {"Station Number", 9101, vtInt, 0, offsetof(LevelObs1Data, stationNumber), 0},
    {"IsABs", 9107, vtInt, 0, offsetof(LevelObs1Data, isABs), 0},
    {"IsATP", 9108, vtInt, 0, offsetof(LevelObs1Data, isATP), 0},
    {"Vert Offset", 9109, vtVDist, 0, offsetof(LevelObs1Data, vertOffset), 0},
};
constexpr PropertyTable<kRecLevelObs1PropCount> kLevelObs1Table(kLevelObs1Descriptors);

const PropDescriptor kLevelObs3Descriptors[kRecLevelObs3PropCount] = {
    {"Top Wire", 9111, vtVDist, 0, offsetof(LevelObs3Data, topWire), 0},
    {"Low Wire", 9112, vtVDist, 0, offsetof(LevelObs3Data, lowWire), 0},
};
constexpr PropertyTable<kRecLevelObs3PropCount> kLevelObs3Table(kLevelObs3Descriptors);

const uint32_t kPointIdColumn = 4;
const uint32_t kFeatureCodeWidth = 16;
const int kIntegerDigits = 5;

// The column after the LOBS1W fields: 99 in the long layout, 69 in the short one.
uint32_t LevelObs1LineEnd(const LineUnits& units) {
    return kPointIdColumn + units.PointIdWidth() + 3 * units.NumberWidth() + kFeatureCodeWidth +
           3 * kIntegerDigits;
}

// The LOBS1W level, for LOBS1W itself and for LOBS3W.
template <class I>
class CRecLevelObs1T : public CRecBaseT<I> {
protected:
    // The station number and both marks of a new record start at 0.
    CRecLevelObs1T() : obs1_{} {
        obs1_.distance = NullReal();
        obs1_.midWire = NullReal();
        obs1_.vertOffset = NullReal();
    }
    ~CRecLevelObs1T() {
        ReleaseString(&obs1_.featureCode);
        ReleaseString(&obs1_.pointId);
    }

    void PersistMembers(VPersistStream* stream) override {
        CRecBaseT<I>::PersistMembers(stream);
        PersistString(stream, &obs1_.pointId);
        PersistValue(stream, &obs1_.distance);
        PersistValue(stream, &obs1_.midWire);
        PersistString(stream, &obs1_.featureCode);
        PersistValue(stream, &obs1_.stationNumber);
        PersistValue(stream, &obs1_.isABs);
        PersistValue(stream, &obs1_.isATP);
        PersistValue(stream, &obs1_.vertOffset);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecLevelObs1 ? &obs1_ : CRecBaseT<I>::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        CRecBaseT<I>::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        uint32_t column = kPointIdColumn;
        StoreText(&obs1_.pointId, line.Field(column, units.PointIdWidth()));
        column += units.PointIdWidth();
        obs1_.distance = ReadDistance(line.Field(column, width), units);
        column += width;
        obs1_.midWire = ReadDistance(line.Field(column, width), units);
        column += width;
        StoreText(&obs1_.featureCode, line.Field(column, kFeatureCodeWidth));
        column += kFeatureCodeWidth;
        obs1_.stationNumber = ReadInteger(line.Field(column, kIntegerDigits));
        column += kIntegerDigits;
        obs1_.isABs = ReadInteger(line.Field(column, kIntegerDigits));
        column += kIntegerDigits;
        obs1_.isATP = ReadInteger(line.Field(column, kIntegerDigits));
        column += kIntegerDigits;
        obs1_.vertOffset = ReadDistance(line.Field(column, width), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        CRecBaseT<I>::WriteLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        line.RightAligned(TextOf(obs1_.pointId), units.PointIdWidth());
        WriteDistance(line, obs1_.distance, width, units);
        WriteDistance(line, obs1_.midWire, width, units);
        line.LeftAligned(TextOf(obs1_.featureCode), kFeatureCodeWidth);
        WriteZeroPadded(line, obs1_.stationNumber, kIntegerDigits);
        WriteZeroPadded(line, obs1_.isABs, kIntegerDigits);
        WriteZeroPadded(line, obs1_.isATP, kIntegerDigits);
        WriteDistance(line, obs1_.vertOffset, width, units);
    }
    void CopyLevelObs1(const CRecLevelObs1T& source) {
        this->CopyRecordBase(source);
        ShareString(&obs1_.pointId, source.obs1_.pointId);
        obs1_.distance = source.obs1_.distance;
        obs1_.midWire = source.obs1_.midWire;
        ShareString(&obs1_.featureCode, source.obs1_.featureCode);
        obs1_.stationNumber = source.obs1_.stationNumber;
        obs1_.isABs = source.obs1_.isABs;
        obs1_.isATP = source.obs1_.isATP;
        obs1_.vertOffset = source.obs1_.vertOffset;
    }

    LevelObs1Data obs1_;
};

class CRecLevelObs1 final : public SchemaClass<CRecLevelObs1, CRecLevelObs1T<VRecLevelObs1>> {
public:
    explicit CRecLevelObs1(bool forLoading) {
        if (!forLoading) SetRecordType(RecordType::RecLevelObs1);
    }
    bool Copy(VObject* source) override {
        CRecLevelObs1* from = SameClass(source);
        if (!from) return false;
        CopyLevelObs1(*from);
        return true;
    }
};

class CRecLevelObs3 final : public SchemaClass<CRecLevelObs3, CRecLevelObs1T<VRecLevelObs3>> {
public:
    explicit CRecLevelObs3(bool forLoading) : obs3_{NullReal(), NullReal()} {
        if (!forLoading) SetRecordType(RecordType::RecLevelObs3);
    }

    bool Copy(VObject* source) override {
        CRecLevelObs3* from = SameClass(source);
        if (!from) return false;
        CopyLevelObs1(*from);
        obs3_ = from->obs3_;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &obs3_.topWire);
        PersistValue(stream, &obs3_.lowWire);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecLevelObs3 ? &obs3_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        uint32_t column = LevelObs1LineEnd(units);
        obs3_.topWire = ReadDistance(line.Field(column, width), units);
        obs3_.lowWire = ReadDistance(line.Field(column + width, width), units);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteDistance(line, obs3_.topWire, units.NumberWidth(), units);
        WriteDistance(line, obs3_.lowWire, units.NumberWidth(), units);
    }

private:
    LevelObs3Data obs3_;
};

SchemaClassRegistration gLevelObs1(BindingOf<CRecLevelObs1>(ClassId::VRecLevelObs1, kLevelObs1Table));
SchemaClassRegistration gLevelObs3(BindingOf<CRecLevelObs3>(ClassId::VRecLevelObs3, kLevelObs3Table));

} // namespace
