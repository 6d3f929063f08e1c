// Names of tables, fields and indexes are checked before they reach SQL; values are bound, so
// a text that looks like SQL is stored as it stands.
#include "engine_fixture.h"

#include <string.h>

using namespace enginetest;

namespace {

// Passes names that could break out of an SQL statement to the calls that create, open, empty,
// delete and index tables, once for each entry of the list. Every case starts with a Main table
// holding one row and ends by checking that the row is still there, so a name that ran as SQL
// would show. The tests after that cover name buffers without a terminator, names that differ only
// in case, and values that look like SQL but must be stored and found unchanged.
struct NameCase {
    const char* label;
    const char* name;
};

// The first entry shows the danger: set between double quotes in a statement, it would close the
// name after Main and go on with DROP TABLE "Main". Names starting with sqlite_ are reserved by
// SQLite. The label becomes part of the test's name, so labels must differ from each other.
const NameCase kHostileNames[] = {
    {"quote", "Main\"; DROP TABLE \"Main"},
    {"apostrophe", "O'Brien"},
    {"semicolon", "t;DELETE FROM Main"},
    {"comment", "Main--"},
    {"space", "Main ObjStr"},
    {"bracket", "[Main]"},
    {"path", "..\\Main"},
    {"reserved", "sqlite_master"},
    {"engine catalogue", "dbengine$fields"},
    {"empty", ""},
};

class HostileNames : public EngineTest, public testing::WithParamInterface<NameCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(CreateObjectTable(database_), DBI_OK);
        hDBICur cursor = nullptr;
        ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
        Record record(cursor);
        // Only the ID is put; the other fields of the row stay blank.
        record.PutInt32(1, 1);
        ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK);
    }
    // The object table and its one row are untouched.
    void ExpectMainIntact() {
        hDBICur cursor = nullptr;
        ASSERT_EQ(OpenTable(database_, "Main", &cursor), DBI_OK);
        EXPECT_EQ(WalkIds(cursor), std::vector<int32_t>{1});
    }
};

TEST_P(HostileNames, AreRefusedByEveryCallAndRunNoSql) {
    const char* name = GetParam().name;
    EXPECT_EQ(CreateTable(database_, name, {FieldDesc("A", 1, DBI_FIELD_INT32)}, {}), DBI_ERR_BAD_NAME);
    // The table name is valid from here on, so the refusal can only come from the field name, and
    // in the next call from the index name.
    EXPECT_EQ(CreateTable(database_, "T", {FieldDesc(name, 1, DBI_FIELD_INT32)}, {}), DBI_ERR_BAD_NAME);
    EXPECT_EQ(CreateTable(database_, "T", {FieldDesc("A", 1, DBI_FIELD_INT32)},
                          {IndexDesc(name, 1, true, true, false, {1})}),
              DBI_ERR_BAD_NAME);
    hDBICur cursor = nullptr;
    EXPECT_EQ(OpenTable(database_, name, &cursor), DBI_ERR_BAD_NAME);
    // An empty index name is the exception: it is accepted and opens the table as if no index had
    // been named, while every other entry is refused.
    EXPECT_EQ(OpenTable(database_, "Main", &cursor, name), name[0] ? DBI_ERR_BAD_NAME : DBI_OK);
    EXPECT_EQ(DbiDeleteTable(database_, name, "PARADOX"), DBI_ERR_BAD_NAME);
    EXPECT_EQ(DbiEmptyTable(database_, nullptr, name, "PARADOX"), DBI_ERR_BAD_NAME);
    // The descriptor itself is good, with field 2 of the object table as its key, which leaves the
    // table name as the only thing to refuse.
    DbiIndexDesc index = IndexDesc("CLASS_ID", 0, false, false, false, {2});
    EXPECT_EQ(DbiAddIndex(database_, nullptr, name, "PARADOX", &index), DBI_ERR_BAD_NAME);
    ExpectMainIntact();
}

INSTANTIATE_TEST_SUITE_P(Names, HostileNames, testing::ValuesIn(kHostileNames),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             std::string label = info.param.label;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "engine catalogue" becomes "engine_catalogue".
                             for (char& c : label)
                                 if (c == ' ') c = '_';
                             return label;
                         });

class ValuesTest : public EngineTest {};

TEST_F(ValuesTest, NameBuffersWithoutTheirEndAreRefused) {
    DbiFieldDesc field = FieldDesc("A", 1, DBI_FIELD_INT32);
    // Fills the whole array, terminator included, so code that looked for the end of the name
    // would read on into the next member.
    memset(field.name, 'a', sizeof field.name);
    EXPECT_EQ(CreateTable(database_, "T", {field}, {}), DBI_ERR_BAD_NAME);
    EXPECT_EQ(CreateTable(database_, "T",
                          {FieldDesc("A", 1, DBI_FIELD_INT32), FieldDesc("a", 2, DBI_FIELD_INT32)}, {}),
              DBI_ERR_BAD_ARGUMENT)
        << "field names are compared without regard to case";
    hDBICur cursor = nullptr;
    // Neither refused call may leave a table behind, not even an empty one.
    EXPECT_EQ(OpenTable(database_, "T", &cursor), DBI_ERR_NO_SUCH_TABLE);
}

TEST_F(ValuesTest, TextThatLooksLikeSqlIsStoredLiterally) {
    ASSERT_EQ(
        CreateTable(database_, "ObjStr",
                    {FieldDesc("OBJECT_STRING", 1, DBI_FIELD_TEXT, 32), FieldDesc("OID", 2, DBI_FIELD_INT32)},
                    {IndexDesc("OBJECT_STRING", 1, true, true, false, {1})}),
        DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "ObjStr", &cursor), DBI_OK);
    // Each text would change a statement if it were pasted into it: the first ends a quoted value
    // and drops the table, the second is a condition that is true for every row. All fit the 32
    // characters of the field.
    const std::string texts[] = {"'); DROP TABLE \"ObjStr\";--", "\"OID\" = 1 OR 1=1", "Robert'); --"};
    for (int32_t i = 0; i < 3; ++i) {
        Record record(cursor);
        record.PutText(1, texts[i]);
        record.PutInt32(2, i + 1);
        ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK);
    }
    Reopen();
    ASSERT_EQ(OpenTable(database_, "ObjStr", &cursor), DBI_OK);
    for (int32_t i = 0; i < 3; ++i) {
        // The key and the result use separate buffers, so the text checked below was read from the
        // row and is not the key just put in.
        Record key(cursor), record(cursor);
        key.PutText(1, texts[i]);
        ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()), DBI_OK) << texts[i];
        EXPECT_EQ(record.Text(1), texts[i]);
        EXPECT_EQ(record.Int32(2), i + 1);
    }
    uint32_t count = 0;
    ASSERT_EQ(DbiGetRecordCount(cursor, &count), DBI_OK);
    // Exactly three rows remain, so no text removed a row or added one.
    EXPECT_EQ(count, 3u);
}

} // namespace
