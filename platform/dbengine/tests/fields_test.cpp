// Field values in their field's form: every type keeps its value exactly across close and
// reopen, blank stays blank, and values that do not fit are refused.
#include "engine_fixture.h"

#include <math.h>
#include <string.h>

#include <limits>
#include <set>
#include <string>

using namespace enginetest;

namespace {

// Sends values through the Record buffer and back: a test creates a table, puts fields by number,
// appends, calls Reopen so that the answer comes from the file, then reads through a new cursor.
// The rows below carry the extremes of each type, while separate tests take the bits of a NaN,
// blank fields and refused values. The last two tests work without the fixture, because they look
// at the result texts and at handles, one of them from before the engine is initialised.
struct TypedRow {
    const char* label;
    int16_t small;
    uint16_t smallUnsigned;
    int32_t whole;
    double real;
    bool flag;
    std::string text;
};

// A row's place in this array becomes its ID. The doubles include the largest finite magnitudes,
// the smallest positive value (4.94e-324) and 0.1 + 0.2, which is 0.30000000000000004 and is
// changed by any rounding to fewer digits. Forty "Z" fill the text field exactly, and the bytes E9
// E8 are not valid UTF-8, so text must be kept as bytes.
const TypedRow kRows[] = {
    {"zeros", 0, 0, 0, 0.0, false, ""},
    {"lowest", -32768, 0, std::numeric_limits<int32_t>::min(), -1.7976931348623157e308, false, "a"},
    {"highest", 32767, 65535, std::numeric_limits<int32_t>::max(), 1.7976931348623157e308, true,
     std::string(40, 'Z')},
    {"fractions", -1, 1, -1, 0.1 + 0.2, true, "Pt 12 \xE9\xE8 'quoted'; --"},
    {"tiny", 1, 2, 3, 4.9406564584124654e-324, false, "  leading and trailing  "},
    {"infinite", 2, 3, 4, -std::numeric_limits<double>::infinity(), true, "x"},
};

// The tests address these fields by number, so the order and the numbers must agree with their Put
// calls. Field 1 has to stay a 32-bit integer, since WalkIds reads it by default.
std::vector<DbiFieldDesc> TypedFields() {
    return {FieldDesc("ID", 1, DBI_FIELD_INT32),      FieldDesc("SMALL", 2, DBI_FIELD_INT16),
            FieldDesc("USMALL", 3, DBI_FIELD_UINT16), FieldDesc("WHOLE", 4, DBI_FIELD_INT32),
            FieldDesc("REAL", 5, DBI_FIELD_FLOAT),    FieldDesc("FLAG", 6, DBI_FIELD_BOOL),
            FieldDesc("TEXT", 7, DBI_FIELD_TEXT, 40)};
}

class FieldsTest : public EngineTest {};

TEST_F(FieldsTest, EveryTypeKeepsItsValueAcrossReopen) {
    ASSERT_EQ(CreateTable(database_, "Typed", TypedFields(), {IndexDesc("ID", 1, true, true, false, {1})}),
              DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Typed", &cursor), DBI_OK);
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const TypedRow& row = kRows[i];
        // A new buffer for each row keeps a value of the previous row from standing in for one
        // that was not put.
        Record record(cursor);
        ASSERT_EQ(record.PutInt32(1, static_cast<int32_t>(i)), DBI_OK);
        ASSERT_EQ(record.PutInt16(2, row.small), DBI_OK);
        ASSERT_EQ(record.PutUInt16(3, row.smallUnsigned), DBI_OK);
        ASSERT_EQ(record.PutInt32(4, row.whole), DBI_OK);
        ASSERT_EQ(record.PutFloat(5, row.real), DBI_OK);
        ASSERT_EQ(record.PutBool(6, row.flag), DBI_OK);
        ASSERT_EQ(record.PutText(7, row.text), DBI_OK);
        ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK) << row.label;
    }
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Typed", &cursor), DBI_OK);
    Record record(cursor);
    // No index is named in the open, so the rows come in the order of the primary key; the IDs
    // were given from 0 upwards, so row i of the walk is kRows[i].
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const TypedRow& row = kRows[i];
        ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK) << row.label;
        EXPECT_EQ(record.Int32(1), static_cast<int32_t>(i));
        EXPECT_EQ(record.Int16(2), row.small) << row.label;
        EXPECT_EQ(record.UInt16(3), row.smallUnsigned) << row.label;
        EXPECT_EQ(record.Int32(4), row.whole) << row.label;
        double real = record.Float(5);
        // The eight bytes are compared because == is too lenient: it takes -0.0 and 0.0 as equal,
        // so a lost sign would pass.
        EXPECT_EQ(memcmp(&real, &row.real, 8), 0) << row.label << ": " << real;
        EXPECT_EQ(record.Bool(6), row.flag) << row.label;
        EXPECT_EQ(record.Text(7), row.text) << row.label;
    }
}

TEST_F(FieldsTest, NotANumberIsKeptBitForBit) {
    ASSERT_EQ(CreateTable(database_, "Reals",
                          {FieldDesc("ID", 1, DBI_FIELD_INT32), FieldDesc("REAL", 2, DBI_FIELD_FLOAT)},
                          {IndexDesc("ID", 1, true, true, false, {1})}),
              DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Reals", &cursor), DBI_OK);
    const uint64_t bits = 0x7FF8000000001234ull; // a quiet NaN with a payload
    double nan;
    // The bits are copied in, as no ordinary literal gives this payload; 0x1234 in the low bits
    // shows whether the NaN was replaced by a standard one.
    memcpy(&nan, &bits, 8);
    Record record(cursor);
    record.PutInt32(1, 1);
    record.PutFloat(2, nan);
    ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK);
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Reals", &cursor), DBI_OK);
    Record read(cursor);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, read.Data()), DBI_OK);
    // SQLite turns a NaN bound as a floating-point value into NULL, which would come back as a
    // blank field, so this is checked apart from the bits.
    EXPECT_FALSE(read.IsBlank(2));
    double back = read.Float(2);
    uint64_t backBits;
    memcpy(&backBits, &back, 8);
    // Compared as integers, because a NaN is not equal even to itself.
    EXPECT_EQ(backBits, bits);
}

TEST_F(FieldsTest, BlankFieldsStayBlankAndSortFirst) {
    ASSERT_EQ(CreateTable(database_, "Blanks", TypedFields(), {IndexDesc("ID", 1, true, true, false, {1})}),
              DBI_OK);
    // A second, non-unique index on the text field, added while the table is still empty; the rows
    // appended later must be entered in it as well.
    DbiIndexDesc byText = IndexDesc("TEXT", 7, false, false, false, {7});
    ASSERT_EQ(DbiAddIndex(database_, nullptr, "Blanks", "PARADOX", &byText), DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Blanks", &cursor), DBI_OK);
    for (int32_t id : {1, 2, 3}) {
        Record record(cursor);
        record.PutInt32(1, id);
        // Row 1 gets "b", row 3 gets "a" and row 2 gets no text at all.
        if (id != 2) record.PutText(7, id == 1 ? "b" : "a");
        ASSERT_EQ(DbiAppendRecord(cursor, record.Data()), DBI_OK);
    }
    Reopen();
    ASSERT_EQ(OpenTable(database_, "Blanks", &cursor, "TEXT"), DBI_OK);
    // In text order the blank comes before "a" and "a" before "b", which gives the IDs 2, 3, 1;
    // the order of the primary key would give 1, 2, 3.
    EXPECT_EQ(WalkIds(cursor), (std::vector<int32_t>{2, 3, 1}));
    Record record(cursor);
    ASSERT_EQ(DbiSetToBegin(cursor), DBI_OK);
    ASSERT_EQ(DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()), DBI_OK);
    // Only the ID of row 2 was put, so the six other fields must be blank: a fresh buffer starts
    // blank, and zero or an empty text must not be stored in their place.
    for (uint16_t field = 2; field <= 7; ++field)
        EXPECT_TRUE(record.IsBlank(field)) << field;
    // A blank key is found by a blank key.
    Record key(cursor);
    // Nothing is put in the key buffer, so its text field is blank, and the cursor is still on the
    // TEXT index, where only row 2 has such a key.
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 1, 0, key.Data(), record.Data()), DBI_OK);
    EXPECT_EQ(record.Int32(1), 2);
}

TEST_F(FieldsTest, ValuesThatDoNotFitAreRefused) {
    ASSERT_EQ(CreateTable(database_, "Typed", TypedFields(), {IndexDesc("ID", 1, true, true, false, {1})}),
              DBI_OK);
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenTable(database_, "Typed", &cursor), DBI_OK);
    Record record(cursor);
    // The field holds 40 characters, so 41 is the shortest text that must be refused; it may not
    // be cut to fit, and the field stays blank afterwards.
    EXPECT_EQ(record.PutText(7, std::string(41, 'x')), DBI_ERR_VALUE_TOO_LONG);
    EXPECT_TRUE(record.IsBlank(7));
    int32_t value = 5;
    // Fields are numbered from 1 to 7 here, so 8 and 0 are the nearest numbers outside the range.
    EXPECT_EQ(DbiPutField(cursor, 8, record.Data(), &value), DBI_ERR_NO_SUCH_FIELD);
    EXPECT_EQ(DbiPutField(cursor, 0, record.Data(), &value), DBI_ERR_NO_SUCH_FIELD);
    EXPECT_EQ(DbiPutField(cursor, 1, nullptr, &value), DBI_ERR_BAD_ARGUMENT);
}

// What a caller shows the user for each result: a text of its own that names its case in a
// word or two, fitting the message buffer with its terminator.
TEST(EngineCalls, EveryResultHasATextOfItsOwnThatNamesItsCase) {
    struct Case {
        DBIResult result;
        const char* names; // a word the text has, whatever its case
    };
    // The words are in lower case because the engine's text is lowered before the search. A new
    // error code between the first and the last needs a line here, or the loop further down fails.
    const Case cases[] = {
        {DBI_OK, "succeeded"},
        {DBI_AT_BEGIN, "beginning"},
        {DBI_AT_END, "end"},
        {DBI_RECORD_NOT_FOUND, "not found"},
        {DBI_OUT_OF_MEMORY, "memory"},
        {DBI_NO_INDEX_KEYS, "key"},
        {DBI_TABLE_EXISTS, "exists"},
        {DBI_ERR_NOT_INITIALISED, "not initialised"},
        {DBI_ERR_BAD_HANDLE, "handle"},
        {DBI_ERR_BAD_ARGUMENT, "argument"},
        {DBI_ERR_NOT_SUPPORTED, "not supported"},
        {DBI_ERR_BAD_NAME, "name"},
        {DBI_ERR_NO_FOLDER, "folder"},
        {DBI_ERR_FOLDER_IN_USE, "already open"},
        {DBI_ERR_NO_SUCH_TABLE, "table"},
        {DBI_ERR_NO_SUCH_INDEX, "index"},
        {DBI_ERR_NO_SUCH_FIELD, "field"},
        {DBI_ERR_KEY_VIOLATION, "key"},
        {DBI_ERR_NO_CURRENT_RECORD, "current record"},
        {DBI_ERR_VALUE_TOO_LONG, "longer"},
        {DBI_ERR_WRONG_FIELD_TYPE, "type"},
        {DBI_ERR_BLOB_NOT_OPEN, "blob"},
        {DBI_ERR_BOOKMARK_INVALID, "bookmark"},
        {DBI_ERR_TABLE_DELETED, "deleted"},
        {DBI_ERR_TABLES_OPEN, "open"},
        {DBI_ERR_DISK_FULL, "full"},
        {DBI_ERR_FILE_DAMAGED, "damaged"},
        {DBI_ERR_IO, "read or written"},
        {DBI_ERR_INDEX_EXISTS, "index"},
        {DBI_ERR_INTERNAL, "internal"},
    };
    auto lower = [](std::string text) {
        // The cast matters for bytes above 127: tolower is undefined for a negative char.
        for (char& c : text)
            c = char(tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        // Eight spare bytes filled with "x" catch a text that runs slightly over: a terminator
        // written just past DBI_MESSAGE_SIZE makes the length too large for the check below, and
        // the excess stays inside this array.
        char text[DBI_MESSAGE_SIZE + 8];
        memset(text, 'x', sizeof text);
        EXPECT_EQ(DbiGetErrorString(c.result, text), DBI_OK) << c.names;
        ASSERT_LT(strlen(text), size_t(DBI_MESSAGE_SIZE)) << c.names;
        EXPECT_NE(lower(text).find(c.names), std::string::npos) << ResultName(c.result);
        // "Unknown" begins the fallback text for results without one of their own, so finding it
        // means that this result has been forgotten.
        EXPECT_EQ(strstr(text, "Unknown"), nullptr) << ResultName(c.result);
        // insert gives false in second when the text is already in the set, that is, when two
        // results share a text.
        EXPECT_TRUE(seen.insert(text).second) << "a second result with the text of " << ResultName(c.result);
    }
    // Every error from the first to the last has a case above.
    for (DBIResult result = DBI_ERR_NOT_INITIALISED; result <= DBI_ERR_INTERNAL; ++result) {
        bool listed = false;
        for (const Case& c : cases)
            listed = listed || c.result == result;
        EXPECT_TRUE(listed) << ResultName(result);
    }
    // A result the engine never gives is named by its number.
    char text[DBI_MESSAGE_SIZE];
    EXPECT_EQ(DbiGetErrorString(0x1234, text), DBI_OK);
    EXPECT_STREQ(text, "Unknown database engine result 0x1234");
}

TEST(EngineCalls, HandlesAreCheckedBeforeUse) {
    hDBIDb database = nullptr;
    // This has to come before DbiInitFn, as it checks the refusal of an engine that has not been
    // started.
    EXPECT_EQ(DbiOpenDatabase(nullptr, nullptr, 0, 1, nullptr, &database), DBI_ERR_NOT_INITIALISED);
    ASSERT_EQ(DbiInitFn(300, nullptr), DBI_OK);
    EXPECT_EQ(DbiSetDirectory(nullptr, "C:\\"), DBI_ERR_BAD_HANDLE);
    // The address of a local variable is not null, yet the engine never gave it out as a handle,
    // so a check for null alone would not be enough.
    EXPECT_EQ(DbiSetDirectory(reinterpret_cast<hDBIDb>(&database), "C:\\"), DBI_ERR_BAD_HANDLE);
    // The record buffer is null as well; the bad handle is the error that must be reported.
    EXPECT_EQ(DbiGetNextRecord(reinterpret_cast<hDBICur>(&database), 0, nullptr), DBI_ERR_BAD_HANDLE);
    // Only the fourth argument differs from the successful open on the next line: 0 is refused and
    // 1 is accepted.
    EXPECT_EQ(DbiOpenDatabase(nullptr, nullptr, 0, 0, nullptr, &database), DBI_ERR_NOT_SUPPORTED);
    ASSERT_EQ(DbiOpenDatabase(nullptr, nullptr, 0, 1, nullptr, &database), DBI_OK);
    hDBICur cursor = nullptr;
    // A database can be open without a folder; the missing folder is then reported, not a missing
    // table.
    EXPECT_EQ(OpenTable(database, "Main", &cursor), DBI_ERR_NO_FOLDER);
    EXPECT_EQ(DbiSetDirectory(database, "C:\\no such folder\\x.dir"), DBI_ERR_NO_FOLDER);
    EXPECT_EQ(DbiCloseDatabase(&database), DBI_OK);
    // The close clears the caller's handle, so it cannot be used again by mistake.
    EXPECT_EQ(database, nullptr);
    EXPECT_EQ(DbiExit(), DBI_OK);
}

} // namespace
