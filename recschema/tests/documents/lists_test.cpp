// The member lists in a project folder: the raw-data list's insertion in record-number order,
// the field-book list's look-up by record number, and the point list's keys and indexes.
#include "support.h"

#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/recbase.h"
#include "recschema/redcoord.h"

#include <gtest/gtest.h>

#include <string.h>

#include <ostream>
#include <vector>

using docs::U32;

namespace {

class ListsTest : public docs::StoreTest {
protected:
    // A stored note record with that record number, a member of the list.
    int32_t AddRecord(VDBContainerBase* list, uint32_t number) {
        // Adds the record in the order the list needs: first the number, then Put(), then the
        // release. The list orders its members by that number, so it has to be set before the
        // record joins. A failed creation is answered with the null id, because ASSERT cannot be
        // used in a function with a result.
        VObject* record = NewObject(ClassId::VRecNote);
        EXPECT_NE(record, nullptr);
        if (!record) return kNullObjectId;
        EXPECT_TRUE(
            docs::SetU32(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, number));
        int32_t id = docs::IdOf(record);
        EXPECT_TRUE(list->Put(id, nullptr));
        db->ReleaseObject(record);
        return id;
    }
    // Fetches the record anew by its id, so it reports the number the store gives out. 0 stands
    // for a record that could not be read; the tests number their records from 1, so it matches no
    // expected value.
    uint32_t NumberOf(int32_t id) {
        VObject* record = db->GetObject(id, 0);
        EXPECT_NE(record, nullptr);
        if (!record) return 0;
        uint32_t number = U32(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber);
        db->ReleaseObject(record);
        return number;
    }
    // The record numbers of the members in the list's record-number order.
    std::vector<uint32_t> NumbersInOrder(VRawDataList* list) {
        // Members() follows the index chosen here, and the list stays on it after the call.
        EXPECT_TRUE(list->SetIndex(kRecNumKey));
        std::vector<uint32_t> numbers;
        for (int32_t id : Members(list))
            numbers.push_back(NumberOf(id));
        return numbers;
    }
};

struct InsertCase {
    const char* name;
    bool after;
    uint32_t reference;               // record number of the reference record, of 1 to 5
    uint32_t newNumber;               // the number the new record takes
    std::vector<uint32_t> oldNumbers; // the numbers of the records 1 to 5 afterwards
};

// Failures name the case.
void PrintTo(const InsertCase& c, std::ostream* out) {
    *out << c.name;
}

// The new record takes the number of its place and everything from there on moves up by one.
// Before the third it becomes 3 and the old 3, 4, 5 turn into 4, 5, 6; after the third it becomes
// 4 and only 4 and 5 move. After the last it becomes 6 and no other record changes.
const InsertCase kInsertCases[] = {
    {"before the first", false, 1, 1, {2, 3, 4, 5, 6}},
    {"after the last", true, 5, 6, {1, 2, 3, 4, 5}},
    {"before the third", false, 3, 3, {1, 2, 4, 5, 6}},
    {"after the third", true, 3, 4, {1, 2, 3, 5, 6}},
};

// PrintTo() above serves this suite: googletest finds it through the namespace of InsertCase, so
// the two have to stay together.
class RawDataInsert : public ListsTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(RawDataInsert, RenumbersFromTheTargetOnAndKeepsTheListInOrder) {
    const InsertCase& c = GetParam();
    VRawDataList* list = static_cast<VRawDataList*>(NewContainer(ClassId::VRawDataList));
    ASSERT_NE(list, nullptr);
    int32_t listId = docs::IdOf(list);
    std::vector<int32_t> records;
    // Record number n ends up at records[n - 1], which the look-ups by c.reference rely on.
    for (uint32_t number = 1; number <= 5; ++number)
        records.push_back(AddRecord(list, number));
    // The editor makes the new record in the store first; it is no member yet.
    VObject* made = NewObject(ClassId::VRecNote);
    ASSERT_NE(made, nullptr);
    int32_t newRecord = docs::IdOf(made);

    // Only ids are passed. The call has to number the new record, make it a member and renumber
    // those behind it; the checks below look at each of these.
    bool inserted = c.after ? list->InsertAfter(newRecord, records[c.reference - 1])
                            : list->InsertBefore(newRecord, records[c.reference - 1]);
    EXPECT_TRUE(inserted) << c.name;
    db->ReleaseObject(made);
    EXPECT_EQ(NumberOf(newRecord), c.newNumber) << c.name;
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(NumberOf(records[i]), c.oldNumbers[i]) << c.name << ", record " << i + 1;
    // The six numbers have to follow each other without a gap or a duplicate, whichever place was
    // chosen.
    EXPECT_EQ(NumbersInOrder(list), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6})) << c.name;
    EXPECT_TRUE(db->ReleaseContainer(list));

    // The numbers and the key column are stored: the order holds in the folder opened again.
    Reopen();
    // The pointer from before belongs to the closed store, so the list is fetched again by its id.
    list = static_cast<VRawDataList*>(db->GetContainer(listId, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(NumbersInOrder(list), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6})) << c.name;
    ASSERT_TRUE(list->SetIndex(kRecNumKey));
    std::vector<int32_t> order = Members(list);
    ASSERT_EQ(order.size(), 6u);
    // With numbers running from 1 to 6, a record's position is its number less one: a new record
    // numbered 4 has to stand at order[3]. This also shows that the key column was updated, not
    // just the number in the record.
    EXPECT_EQ(order[c.newNumber - 1], newRecord) << c.name;
    EXPECT_TRUE(db->ReleaseContainer(list));
}

INSTANTIATE_TEST_SUITE_P(Places, RawDataInsert, testing::ValuesIn(kInsertCases));

TEST_F(ListsTest, InsertingARecordThatIsAMemberAlreadyMovesOnlyTheOthers) {
    VRawDataList* list = static_cast<VRawDataList*>(NewContainer(ClassId::VRawDataList));
    ASSERT_NE(list, nullptr);
    int32_t first = AddRecord(list, 1);
    int32_t second = AddRecord(list, 2);
    // Put with a number that sorts last, as a record appended before its place was chosen.
    int32_t moved = AddRecord(list, 99);
    // The moved record gives up 99 for 2, the number of its target, and the target goes on to 3.
    // The count of 3 below shows that the record was not put in a second time.
    EXPECT_TRUE(list->InsertBefore(moved, second));
    EXPECT_EQ(NumberOf(first), 1u);
    EXPECT_EQ(NumberOf(moved), 2u);
    EXPECT_EQ(NumberOf(second), 3u);
    EXPECT_EQ(list->Count(), 3u);
    EXPECT_TRUE(db->ReleaseContainer(list));
}

TEST_F(ListsTest, InsertingBesideARecordThatIsNotStoredChangesNothing) {
    VRawDataList* list = static_cast<VRawDataList*>(NewContainer(ClassId::VRawDataList));
    ASSERT_NE(list, nullptr);
    int32_t first = AddRecord(list, 1);
    VObject* made = NewObject(ClassId::VRecNote);
    int32_t newRecord = docs::IdOf(made);
    // No stored object has the id 4711, so the call has to fail before it renumbers or adds
    // anything. The error it leaves is cleared so that it does not carry over into the calls after
    // it.
    EXPECT_FALSE(list->InsertBefore(newRecord, 4711));
    db->ClearError();
    EXPECT_EQ(NumberOf(first), 1u);
    EXPECT_EQ(list->Count(), 1u);
    db->ReleaseObject(made);
    EXPECT_TRUE(db->ReleaseContainer(list));
}

TEST_F(ListsTest, TheFieldBookListFindsAFieldBookByItsRecordNumberText) {
    VFBList* list = static_cast<VFBList*>(NewContainer(ClassId::VFBList));
    ASSERT_NE(list, nullptr);
    std::vector<int32_t> books;
    // Stored out of order on purpose: books[1] has number 3 and books[2] has number 2, so a
    // look-up by position instead of by number would fail.
    for (uint32_t number : {1u, 3u, 2u}) {
        VObject* book = NewObject(ClassId::VFieldBook);
        ASSERT_NE(book, nullptr);
        EXPECT_TRUE(docs::SetU32(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::RecordNumber,
                                 number));
        books.push_back(docs::IdOf(book));
        EXPECT_TRUE(list->Put(books.back(), nullptr));
        db->ReleaseObject(book);
    }
    // The text is read as a number: spaces around it are allowed, as in " 1 ". "-3" must not find
    // record 3, and an unknown number, a text that is no number and an empty text all give 0. No
    // index has to be chosen before these look-ups.
    struct Lookup {
        const char* text;
        int32_t expected;
    } lookups[] = {{"3", books[1]}, {"2", books[2]}, {" 1 ", books[0]}, {"7", 0}, {"x", 0},
                   {"-3", 0},       {"", 0}};
    for (const Lookup& lookup : lookups)
        EXPECT_EQ(list->FindByKey(lookup.text), lookup.expected) << "\"" << lookup.text << "\"";
    EXPECT_EQ(list->FindByKey(nullptr), 0);
    // The list's own index orders by record number.
    ASSERT_TRUE(list->SetIndex(kRecNumKey));
    EXPECT_EQ(Members(list), (std::vector<int32_t>{books[0], books[2], books[1]}));
    EXPECT_TRUE(db->ReleaseContainer(list));
}

// The name is taken over as a pointer, so a row from KeysOf() should only be used while its list
// is alive.
struct KeyRow {
    const char* name;
    uint16_t field;
    uint32_t classId;
    uint16_t property;
    uint32_t type;
    uint16_t size;
};

std::vector<KeyRow> KeysOf(VDBContainerBase* list) {
    std::vector<KeyRow> rows;
    VLinkList* keys = list->GetKeyList();
    // A list without a key list gives no rows, which ExpectKeys() then reports as a wrong count.
    for (XebListNode* node = keys ? keys->GetHead() : nullptr; node; node = node->next) {
        const KeyDescriptor* key = XebNodePointer<KeyDescriptor>(node);
        EXPECT_EQ(key->One, 1u);
        rows.push_back({key->Name, key->FieldNumber, key->ClassId, key->PropIndex, key->TypeId, key->Size});
    }
    return rows;
}

void ExpectKeys(VDBContainerBase* list, const std::vector<KeyRow>& expected) {
    std::vector<KeyRow> keys = KeysOf(list);
    // Fatal, because the loop reads both vectors by the same index. The order of the keys counts
    // as well.
    ASSERT_EQ(keys.size(), expected.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_STREQ(keys[i].name, expected[i].name);
        EXPECT_EQ(keys[i].field, expected[i].field) << expected[i].name;
        EXPECT_EQ(keys[i].classId, expected[i].classId) << expected[i].name;
        EXPECT_EQ(keys[i].property, expected[i].property) << expected[i].name;
        EXPECT_EQ(keys[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(keys[i].size, expected[i].size) << expected[i].name;
    }
}

// The tables of the lists in the store hold these key columns, each with its own index.
TEST_F(ListsTest, EachListKeepsTheKeysOfItsTable) {
    docs::Owned<VDBContainerBase> fieldBooks = docs::Create<VDBContainerBase>(ClassId::VFBList);
    docs::Owned<VDBContainerBase> points = docs::Create<VDBContainerBase>(ClassId::VPointList);
    docs::Owned<VDBContainerBase> raw = docs::Create<VDBContainerBase>(ClassId::VRawDataList);
    ASSERT_TRUE(fieldBooks && points && raw);
    // The key fields begin at 2 and go up by one. The class in a row is the one that declares the
    // property, which is why the record number of a point is looked up under VRecBase and not
    // under VRedCoord.
    ExpectKeys(fieldBooks.get(), {{"RecNum", 2, ClassId::VFieldBook, 0, vtUInt32, 4}});
    ExpectKeys(points.get(), {{"PointID", 2, ClassId::VRedCoord, 0, vtString, 16},
                              {"FBName", 3, ClassId::VRedCoord, 5, vtString, 16},
                              {"RecNum", 4, ClassId::VRecBase, 0, vtUInt32, 4}});
    ExpectKeys(raw.get(), {{"RecNum", 2, ClassId::VRecBase, 0, vtUInt32, 4}});
    // Asking twice has to give the same key list, not a new one for each call.
    EXPECT_EQ(points->GetKeyList(), points->GetKeyList());
}

// Reduced points as the reducer stores them: point id, field book name and record number.
struct ReducedPoint {
    const char* pointId;
    const char* fieldBook;
    uint32_t recordNumber;
};

TEST_F(ListsTest, APointListWalksAndFindsItsPointsByEachKey) {
    // The points are stored in an order that fits none of the keys. By point id they run A2, M5,
    // P10, by field book Boundary, Levels, Traverse, and by record number 1, 2, 3.
    const ReducedPoint points[] = {
        {"P10", "Traverse", 3},
        {"A2", "Levels", 1},
        {"M5", "Boundary", 2},
    };
    VPointList* list = static_cast<VPointList*>(NewContainer(ClassId::VPointList));
    ASSERT_NE(list, nullptr);
    std::vector<int32_t> ids;
    for (const ReducedPoint& p : points) {
        VRtti* point = static_cast<VRtti*>(NewObject(ClassId::VRedCoord));
        ASSERT_NE(point, nullptr);
        EXPECT_TRUE(docs::SetText(point, ClassId::VRedCoord, RedCoordProp::PointId, p.pointId));
        EXPECT_TRUE(docs::SetText(point, ClassId::VRedCoord, RedCoordProp::Name, p.fieldBook));
        EXPECT_TRUE(docs::SetU32(point, ClassId::VRecBase, RecBaseProp::RecordNumber, p.recordNumber));
        ids.push_back(docs::IdOf(point));
        EXPECT_TRUE(list->Put(ids.back(), nullptr));
        db->ReleaseObject(point);
    }
    ASSERT_TRUE(list->SetIndex(kPointIdKey));
    EXPECT_EQ(Members(list), (std::vector<int32_t>{ids[1], ids[2], ids[0]}));
    // FindByKey() searches by the index chosen last, here the point id. A key that is not found
    // gives the null id and leaves an error to be cleared.
    EXPECT_EQ(list->FindByKey("M5"), ids[2]);
    EXPECT_EQ(list->FindByKey("Q1"), kNullObjectId);
    db->ClearError();
    ASSERT_TRUE(list->SetIndex(kFBNameKey));
    EXPECT_EQ(Members(list), (std::vector<int32_t>{ids[2], ids[1], ids[0]}));
    // This order is the same as the one by point id. Because the field-book index was active in
    // between, a change of index without effect would still be noticed.
    ASSERT_TRUE(list->SetIndex(kRecNumKey));
    EXPECT_EQ(Members(list), (std::vector<int32_t>{ids[1], ids[2], ids[0]}));
    // A name that is no key of the list is refused.
    EXPECT_FALSE(list->SetIndex("Height"));
    db->ClearError();
    EXPECT_TRUE(db->ReleaseContainer(list));
}

TEST_F(ListsTest, ListsCopyOnlyFromTheirOwnClass) {
    docs::Owned<VDBContainerBase> raw = docs::Create<VDBContainerBase>(ClassId::VRawDataList);
    docs::Owned<VDBContainerBase> otherRaw = docs::Create<VDBContainerBase>(ClassId::VRawDataList);
    docs::Owned<VDBContainerBase> fieldBooks = docs::Create<VDBContainerBase>(ClassId::VFBList);
    ASSERT_TRUE(raw && otherRaw && fieldBooks);
    // The lists are empty, so only the check of the class is at work: two raw-data lists go
    // together, while a raw-data and a field-book list refuse each other in both directions.
    EXPECT_TRUE(raw->Copy(otherRaw.get()));
    EXPECT_FALSE(raw->Copy(fieldBooks.get()));
    EXPECT_FALSE(fieldBooks->Copy(raw.get()));
}

} // namespace
