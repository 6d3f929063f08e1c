// CRecLevelInst: the level instrument record LINSTR (class 0x4324, record type 60): the
// level's type, a description, a serial number and a stadia value (reclevelling.h gives the
// line). Reading it stores the level type into the line layout context.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct LevelInstData {
    int32_t levelType; // Level_Type
    VString* description;
    int32_t serialNum;
    double stadia; // metres
};

const PropDescriptor kLevelInstDescriptors[kRecLevelInstPropCount] = {
    {"LevelType", 9078, SchemaEnum::Level_Type, pfEnum | pfNotNull, offsetof(LevelInstData, levelType), 0},
    {"Description", 9373, vtString, 0, offsetof(LevelInstData, description), 0},
    {"SerialNum", 9079, vtInt, 0, offsetof(LevelInstData, serialNum), 0},
    {"Stadia", 9080, vtHDist, 0, offsetof(LevelInstData, stadia), 0},
};
constexpr PropertyTable<kRecLevelInstPropCount> kLevelInstTable(kLevelInstDescriptors);

// The level type's letter in the line, by Level_Type value ("Manual" to "LQN60").
const char kLevelLetters[] = "ABCDE";
const int32_t kLevelTypeCount = 5;

const uint32_t kLevelTypeColumn = 4;
const uint32_t kDescriptionColumn = 5;
const uint32_t kDescriptionWidth = 16;
const uint32_t kSerialColumn = 21;
const int kSerialDigits = 6;
const uint32_t kStadiaColumn = 27;

class CRecLevelInst final : public SchemaClass<CRecLevelInst, CRecBaseT<VRecLevelInst>> {
public:
    // The level type and the serial number of a new record start at 0.
    explicit CRecLevelInst(bool forLoading) : instrument_{} {
        instrument_.stadia = NullReal();
        if (!forLoading) SetRecordType(RecordType::RecLevelInst);
    }
    ~CRecLevelInst() { ReleaseString(&instrument_.description); }

    bool Copy(VObject* source) override {
        CRecLevelInst* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        instrument_.levelType = from->instrument_.levelType;
        ShareString(&instrument_.description, from->instrument_.description);
        instrument_.serialNum = from->instrument_.serialNum;
        instrument_.stadia = from->instrument_.stadia;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistValue(stream, &instrument_.levelType);
        PersistString(stream, &instrument_.description);
        PersistValue(stream, &instrument_.serialNum);
        PersistValue(stream, &instrument_.stadia);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecLevelInst ? &instrument_ : BaseLevel::LevelData(classId);
    }

    // Only an upper-case letter A to E sets the level type; any other character, or none,
    // leaves the value the record had, which is then what the layout context receives.
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        instrument_.levelType = ReadCodeCharacter(line.Field(kLevelTypeColumn, 1), kLevelLetters,
                                                  kLevelTypeCount, instrument_.levelType);
        StoreText(&instrument_.description, line.Field(kDescriptionColumn, kDescriptionWidth));
        instrument_.serialNum = ReadInteger(line.Field(kSerialColumn, kSerialDigits));
        instrument_.stadia = ReadDistance(line.Field(kStadiaColumn, units.NumberWidth()), units);
        if (layout) layout->SetLevelType(instrument_.levelType);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        WriteCodeCharacter(line, instrument_.levelType, kLevelLetters, kLevelTypeCount);
        line.LeftAligned(TextOf(instrument_.description), kDescriptionWidth);
        WriteZeroPadded(line, instrument_.serialNum, kSerialDigits);
        WriteDistance(line, instrument_.stadia, units.NumberWidth(), units);
    }

private:
    LevelInstData instrument_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecLevelInst>(ClassId::VRecLevelInst, kLevelInstTable));

} // namespace
