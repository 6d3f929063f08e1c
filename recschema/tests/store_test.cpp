// Records in a real project folder: stored by the database store through Persist, released,
// and read back after the folder was closed and opened again.
#include "support.h"

#include "dbstore/dbstore.h"
#include "recschema/neebase.h"
#include "recschema/recnote.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string>

using rstest::GetInt;
using rstest::GetReal;
using rstest::GetText;

namespace {

struct StoreTest : testing::Test {
    // A fatal failure here skips the test's body but not TearDown, which is why TearDown tests db
    // again.
    void SetUp() override {
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->Create(folder.Path().c_str()));
    }
    void TearDown() override {
        if (db) {
            EXPECT_TRUE(db->Close());
        }
    }
    // Closes the folder and opens it again, so every object is read from its tables.
    void Reopen() {
        // Closing comes first, so what is read after Open cannot be an object left over in memory.
        ASSERT_TRUE(db->Close());
        ASSERT_TRUE(db->Open(folder.Path().c_str()));
    }
    // The record comes from the store and goes back through ReleaseObject, unlike the Owned
    // objects, which are deleted at scope end.
    VRecBase* NewRecord(uint32_t classId) {
        return static_cast<VRecBase*>(db->CreateObject(classId, nullptr));
    }
    VRecBase* Record(int32_t id) { return static_cast<VRecBase*>(db->GetObject(id, 0)); }

    // Declared before db: members are destroyed in reverse order, so the store goes before the
    // folder that holds its tables.
    testkit::TempFolder folder{"rsdb"};
    rstest::Owned<VDB> db = rstest::Create<VDB>(ClassId::VDB);
};

// The values the record base level keeps, as properties.
struct RecBaseValues {
    int32_t number, type, edit, use, live;
    std::string code;
};

// The initializers follow the member order of RecBaseValues, and the two must be changed together.
// The text is copied, so the result stays usable after the record is released.
RecBaseValues BaseValues(VRecBase* record) {
    return {GetInt(record, ClassId::VRecBase, RecBaseProp::RecordNumber),
            GetInt(record, ClassId::VRecBase, RecBaseProp::RecordType),
            GetInt(record, ClassId::VRecBase, RecBaseProp::EditEnable),
            GetInt(record, ClassId::VRecBase, RecBaseProp::UseForReduction),
            GetInt(record, ClassId::VRecBase, RecBaseProp::LiveRecord),
            GetText(record, ClassId::VRecBase, RecBaseProp::DerivationCode)};
}

// Properties are passed by address, the flags as 32-bit integers. The type, the reduction flag and
// the code are left as the record has them.
void SetBaseValues(VRecBase* record, uint32_t number) {
    int32_t yes = 1;
    SvrSetPropValue(record, ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
    SvrSetPropValue(record, ClassId::VRecBase, RecBaseProp::EditEnable, &yes);
    SvrSetPropValue(record, ClassId::VRecBase, RecBaseProp::LiveRecord, &yes);
}

// Compares member by member so that a failure names the value that differs.
void ExpectSameBase(const RecBaseValues& a, const RecBaseValues& b) {
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.edit, b.edit);
    EXPECT_EQ(a.use, b.use);
    EXPECT_EQ(a.live, b.live);
    EXPECT_EQ(a.code, b.code);
}

TEST_F(StoreTest, NoteReadBackEqualsTheOriginal) {
    VRecBase* note = NewRecord(ClassId::VRecNote);
    ASSERT_NE(note, nullptr);
    // The id is taken while the record is held; after the release and Reopen it is the one way
    // back to the record.
    int32_t id = GetInt(note, ClassId::VDBObject, dpObjectId);
    EXPECT_NE(id, kNullObjectId);
    // As an importer does: the line first, then the record number as a property.
    note->ParseLine("13ms  Pin found 0.12 m east of the fence corner", nullptr);
    SetBaseValues(note, 17);
    RecBaseValues base = BaseValues(note);
    // The line and the base values are captured after the last change and before the release, when
    // the pointer must no longer be used.
    std::string line = rstest::Format(note, nullptr);
    EXPECT_TRUE(db->ReleaseObject(note));

    Reopen();
    VRecBase* back = Record(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetMetaClass()->GetId(), ClassId::VRecNote);
    EXPECT_EQ(GetInt(back, ClassId::VDBObject, dpObjectId), id);
    ExpectSameBase(BaseValues(back), base);
    // Checking the original for "ms" ensures that the equality above did not just match two empty
    // codes.
    EXPECT_EQ(base.code, "ms");
    // The code "ms" and the two blanks after it are not part of the note's text.
    EXPECT_EQ(GetText(back, ClassId::VRecNote, RecNoteProp::Note),
              "Pin found 0.12 m east of the fence corner");
    EXPECT_EQ(rstest::Format(back, nullptr), line);
    EXPECT_TRUE(db->ReleaseObject(back));
}

TEST_F(StoreTest, PointRecordReadBackKeepsIdsAndNulls) {
    VRecBase* point = NewRecord(ClassId::VNEEBase);
    ASSERT_NE(point, nullptr);
    int32_t id = GetInt(point, ClassId::VDBObject, dpObjectId);
    // Layout type 1, coordinate order 1 and distance unit 2; the same context serves parsing and
    // both formattings, so the lines can be compared.
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1, 1, 2);
    // Four characters of type and code, then three fields of 16: the point id right-aligned (14
    // blanks and "P1") and two coordinates left-aligned, 52 characters in all. The third
    // coordinate is missing on purpose.
    const std::string recorded =
        "05MS" + std::string(14, ' ') + "P1" + "123456.7890     " + "-0.0005         ";
    point->ParseLine(recorded.c_str(), layout.get());
    SetBaseValues(point, 3);
    rstest::SetText(point, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, "1100");
    double northing = GetReal(point, ClassId::VNEEBase, NEEBaseProp::Northing);
    double easting = GetReal(point, ClassId::VNEEBase, NEEBaseProp::Easting);
    std::string line = rstest::Format(point, layout.get());
    // The missing elevation is written as 16 blanks, so the line grows from 52 to 68 characters.
    EXPECT_EQ(line, recorded + std::string(16, ' '));
    EXPECT_TRUE(db->ReleaseObject(point));

    Reopen();
    VRecBase* back = Record(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetText(back, ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "1100");
    EXPECT_EQ(GetText(back, ClassId::VNEEBase, NEEBaseProp::PointId), "P1");
    // Exact equality is meant: the number must come back from the tables without any rounding.
    EXPECT_EQ(GetReal(back, ClassId::VNEEBase, NEEBaseProp::Northing), northing);
    EXPECT_EQ(GetReal(back, ClassId::VNEEBase, NEEBaseProp::Easting), easting);
    // A null real is a NaN, which compares unequal even to itself, so EXPECT_EQ could not check
    // it.
    EXPECT_TRUE(isnan(GetReal(back, ClassId::VNEEBase, NEEBaseProp::Elevation)));
    EXPECT_EQ(GetInt(back, ClassId::VRecBase, RecBaseProp::RecordNumber), 3);
    EXPECT_EQ(rstest::Format(back, layout.get()), line);
    EXPECT_TRUE(db->ReleaseObject(back));
}

// Copy gives the target the source's values and its store identity; each keeps its own
// database object.
TEST_F(StoreTest, CopyTakesTheObjectId) {
    VRecBase* source = NewRecord(ClassId::VRecNote);
    // Created without the store, so it starts with the null object id checked below; any other id
    // it shows later came from Copy.
    rstest::Owned<VRecBase> target = rstest::Create<VRecBase>(ClassId::VRecNote);
    ASSERT_TRUE(source && target);
    int32_t sourceId = GetInt(source, ClassId::VDBObject, dpObjectId);
    EXPECT_EQ(GetInt(target.get(), ClassId::VDBObject, dpObjectId), kNullObjectId);
    rstest::SetText(source, ClassId::VRecNote, RecNoteProp::Note, "copied");
    EXPECT_TRUE(target->Copy(source));
    EXPECT_EQ(GetInt(target.get(), ClassId::VDBObject, dpObjectId), sourceId);
    // The blocks are compared by address: the ids are equal now, but the objects holding them must
    // stay separate.
    EXPECT_NE(target->GetDataBlock(ClassId::VDBObject), source->GetDataBlock(ClassId::VDBObject));
    EXPECT_EQ(GetText(target.get(), ClassId::VRecNote, RecNoteProp::Note), "copied");
    // Just the source goes back to the store; Owned deletes the target.
    EXPECT_TRUE(db->ReleaseObject(source));
}

} // namespace
