// What every record class of the GPS and road families shows with its lines: read then
// written gives the same line, the record stored and read back or copied keeps every value,
// and a new record has its record type and Live Record flag and survives the stored form.
#include "family_support.h"

#include <gtest/gtest.h>

#include <string>

namespace rstest {

namespace {

// Values that no line holds (working ids, record views) are set apart first, so that the
// stored form and Copy are seen to keep them too.
void SetValuesOffTheLine(VRecBase* record) {
    VMetaClass* meta = record->GetMetaClass();
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level = nullptr;
        uint16_t index = 0;
        ASSERT_TRUE(meta->ResolveFlatIndex(flat, &level, &index));
        std::string name = level->GetPropName(index);
        if (level->GetPropCategory(index) == 8 && level->GetPropType(index) == vtString) {
            EXPECT_TRUE(SetText(record, level->GetId(), index, "W9"));
        }
        if (name == "Record View" || name == "View") {
            EXPECT_TRUE(SetInt(record, level->GetId(), index, 1));
        }
    }
}

} // namespace

TEST_P(RecordLines, ReadThenWrittenGivesTheSameLine) {
    const LineCase& c = GetParam();
    Owned<VRecBase> record = Parsed(c.classId, c.line, c.settings);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Format(record.get(), c.settings), c.line);
}

TEST_P(RecordLines, StoredAndReadBackKeepsEveryValue) {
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

TEST_P(RecordLines, CopyTakesEveryValueOfTheSameClassOnly) {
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

TEST_P(RecordDefaults, NewRecordHasItsTypeAndLiveFlagAndIsStored) {
    const NewRecordCase& c = GetParam();
    Owned<VRecBase> record = Create<VRecBase>(c.classId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetInt(record.get(), ClassId::VRecBase, rbRecordType), c.recordType);
    EXPECT_EQ(GetInt(record.get(), ClassId::VRecBase, rbLiveRecord), c.live);
    Owned<VRecBase> back = StoredAndReadBack(record.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Values(back.get()), Values(record.get()));
}

} // namespace rstest
