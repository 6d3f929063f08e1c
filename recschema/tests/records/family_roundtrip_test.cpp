// What every record class of the GPS and road families shows with its lines: read then
// written gives the same line, its line passes the line check, the record stored and read back or copied
// keeps every value, and a new record has its record type and Live Record flag and survives the stored form.
#include "recordkit.h"

#include <gtest/gtest.h>

#include <string>

namespace rstest {

TEST_P(FamilyLines, ReadThenWrittenGivesTheSameLine) {
    const LineCase& c = GetParam();
    Owned<VRecBase> record = Parsed(c.classId, c.line, c.settings);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Format(record.get(), c.settings), c.line);
}

// The line check refuses nothing that a record class writes itself.
TEST_P(FamilyLines, EveryFieldOfItsLineReadsCleanly) {
    const LineCase& c = GetParam();
    Owned<VRecBase> record = Create<VRecBase>(c.classId);
    ASSERT_NE(record, nullptr);
    Owned<VVQXInfo> layout = Layout(c.settings);
    RecLineFault fault = {0, 0, rlfNone};
    EXPECT_EQ(CheckLine(record.get(), c.line, layout.get(), &fault), 1u)
        << "column " << fault.column << ", kind " << fault.kind;
}

TEST_P(FamilyLines, StoredAndReadBackKeepsEveryValue) {
    const LineCase& c = GetParam();
    Owned<VRecBase> record = Parsed(c.classId, c.line, c.settings);
    ASSERT_NE(record, nullptr);
    SetValuesOffTheLine(record.get());
    Owned<VRecBase> back = StoredAndReadBack(record.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetMetaClass()->GetId(), c.classId);
    EXPECT_EQ(Values(back.get()), Values(record.get()));
    EXPECT_EQ(Format(back.get(), c.settings), c.line);
}

TEST_P(FamilyLines, CopyTakesEveryValueOfTheSameClassOnly) {
    const LineCase& c = GetParam();
    Owned<VRecBase> record = Parsed(c.classId, c.line, c.settings);
    ASSERT_NE(record, nullptr);
    SetValuesOffTheLine(record.get());
    Owned<VRecBase> copy = Create<VRecBase>(c.classId);
    ASSERT_TRUE(copy->Copy(record.get()));
    EXPECT_EQ(Values(copy.get()), Values(record.get()));
    EXPECT_EQ(Format(copy.get(), c.settings), c.line);

    Owned<VRecBase> note = Create<VRecBase>(ClassId::VRecNote);
    std::string before = Values(note.get());
    EXPECT_FALSE(note->Copy(record.get()));
    EXPECT_FALSE(record->Copy(note.get()));
    EXPECT_EQ(Values(note.get()), before);
}

TEST_P(FamilyDefaults, NewRecordHasItsTypeAndLiveFlagAndIsStored) {
    const NewRecordCase& c = GetParam();
    Owned<VRecBase> record = Create<VRecBase>(c.classId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetInt(record.get(), ClassId::VRecBase, RecBaseProp::RecordType), c.recordType);
    EXPECT_EQ(GetInt(record.get(), ClassId::VRecBase, RecBaseProp::LiveRecord), c.live);
    Owned<VRecBase> back = StoredAndReadBack(record.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Values(back.get()), Values(record.get()));
}

} // namespace rstest
