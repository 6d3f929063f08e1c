// The GPS and road records in a real project folder: created through the database store,
// read from their line, released, the folder closed and opened again, and every value and the
// line read back the same.
#include "recordkit.h"

#include "dbstore/dbstore.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace rstest {

TEST_P(FamilyLines, StoredInAProjectFolder) {
    const LineCase& c = GetParam();
    testkit::TempFolder folder("rsfam");
    Owned<VDB> db = Create<VDB>(ClassId::VDB);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->Create(folder.Path().c_str()));

    VRecBase* record = static_cast<VRecBase*>(db->CreateObject(c.classId, nullptr));
    ASSERT_NE(record, nullptr);
    int32_t id = GetInt(record, ClassId::VDBObject, dpObjectId);
    Owned<VVQXInfo> layout = Layout(c.settings);
    // As an importer does: the line first, then the record number as a property, which tells
    // the store that the record changed.
    record->ParseLine(c.line.c_str(), layout.get());
    EXPECT_TRUE(SetInt(record, ClassId::VRecBase, RecBaseProp::RecordNumber, 12));
    SetValuesOffTheLine(record);
    std::string values = Values(record);
    EXPECT_TRUE(db->ReleaseObject(record));

    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(folder.Path().c_str()));
    VRecBase* back = static_cast<VRecBase*>(db->GetObject(id, 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetMetaClass()->GetId(), c.classId);
    EXPECT_EQ(Values(back), values);
    EXPECT_EQ(Format(back, c.settings), c.line);
    EXPECT_TRUE(db->ReleaseObject(back));
    EXPECT_TRUE(db->Close());
}

} // namespace rstest
