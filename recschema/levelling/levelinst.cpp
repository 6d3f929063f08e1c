// CRecLevelInst: the level instrument record LINSTR (class 0x4324, record type 60): the
// level's type, a description, a serial number and a stadia value (reclevelling.h gives the
// line). Reading it stores the level type into the line layout context.
#include "conventional/fieldforms.h"
#include "server/strings.h"
#include "records/recordlevel.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// The level type's letter in the line, by Level_Type value ("Manual" to "LQN60").
const char kLevelLetters[] = "ABCDE";
const int32_t kLevelTypeCount = 5;
const uint32_t kDescriptionWidth = 16;
const int kSerialDigits = 6;

// The members in property order; the level's data block and its stored order.
struct LevelInstData : PlainMembers {
    int32_t levelType; // Level_Type
    VString* description;
    int32_t serialNum;
    double stadia; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(levelType);
        visit(description);
        visit(serialNum);
        visit(stadia);
    }
    // Only an upper-case letter A to E sets the level type; any other character, or none,
    // leaves the value the record had, which is then what the layout context receives.
    void Line(LineFields& fields) {
        fields.CodeCharacter(levelType, kLevelLetters, kLevelTypeCount, levelType);
        fields.LeftText(description, Columns(kDescriptionWidth));
        fields.ZeroPadded(serialNum, kSerialDigits);
        fields.Number(stadia, kDistance);
        if (VVQXInfo* context = fields.ContextRead()) context->SetLevelType(levelType);
    }
};

constexpr PropDescriptor kLevelInstDescriptors[RecLevelInstProp::Count] = {
    {"LevelType", RS_LEVEL, SchemaEnum::Level_Type, pfEnum | pfNotNull, offsetof(LevelInstData, levelType),
     0},
    {"Description", RS_DESCRIPTION, vtString, 0, offsetof(LevelInstData, description), 0},
    {"SerialNum", RS_SER_NUMBER, vtInt, 0, offsetof(LevelInstData, serialNum), 0},
    {"Stadia", RS_STADIA, vtHDist, 0, offsetof(LevelInstData, stadia), 0},
};
constexpr auto kLevelInstTable = LevelTable<LevelInstData, kLevelInstDescriptors>();

// The level type and the serial number of a new record start at 0.
using CRecLevelInst =
    OneLevelRecord<VRecLevelInst, LevelInstData, ClassId::VRecLevelInst, RecordType::RecLevelInst>;

SchemaClassRegistration gRegistration(BindingOf<CRecLevelInst>(ClassId::VRecLevelInst, kLevelInstTable));

} // namespace
