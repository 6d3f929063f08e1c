// The stored form of an object: its BLOB holds exactly what its Persist writes (raw values,
// strings as a u32 length and the bytes, compact counts, no objects), and reads back.
#include "support.h"

#include "blobstream.h"

#include <string.h>

using namespace dbtest;

namespace {

// Checks how objects are stored, first through whole projects and then on the streams alone. The
// project tests create an object, release it and close the project; some then read or alter the
// raw row through a FolderView before opening the project again and fetching the object. The
// stream tests run counts, strings and errors over small byte arrays. Bytes copies a value's
// memory as it stands, and the literal byte forms are little-endian, so the expectations hold on a
// little-endian machine.
template <typename T>
std::string Bytes(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

struct CountCase {
    uint32_t tally;
    std::string form; // the compact count in the BLOB
};

class StoredCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(StoredCountTest, TheBlobIsExactlyWhatPersistWrites) {
    const CountCase& count = GetParam();
    Project project;
    VObject* record = project->CreateObject(testids::kRecord, nullptr);
    ASSERT_NE(record, nullptr);
    int32_t id = IdOf(record);
    SetText(record, rpPointId, "AB");
    SetUInt(record, rpRecNum, 5);
    SetHeight(record, 1.5);
    SetUInt(record, rpTally, count.tally);
    SetText(record, rpNote, ""); // an empty text is stored as no text
    ASSERT_TRUE(project->ReleaseObject(record));
    ASSERT_TRUE(project->Close());
    {
        // The block ends the view before the project opens the same folder again.
        FolderView view(project.Folder());
        // With a tally of 254 this makes 33 bytes: id 4, length 4 and "AB" 2, an absent string 4,
        // the record number 4, the height 8, the count 1, the absent note 4 and the closing 16-bit
        // value 2. A change in the order or width of what Persist writes fails here.
        std::string expected = Bytes(id) + Bytes(uint32_t(2)) + "AB" + Bytes(uint32_t(0)) +
                               Bytes(uint32_t(5)) + Bytes(1.5) + count.form + Bytes(uint32_t(0)) +
                               Bytes(uint16_t(0x8000));
        EXPECT_EQ(view.Blob(id), expected);
    }
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    Fetched read(project.Db(), id);
    EXPECT_EQ(UIntOf(read, rpTally), count.tally);
    // An empty text and one never set both have length 0 in the BLOB, so both read back as no
    // text.
    EXPECT_EQ(TextOf(read, rpNote), "(null)");
    EXPECT_EQ(TextOf(read, rpFBName), "(null)");
    EXPECT_EQ(TextOf(read, rpPointId), "AB");
}

// The values sit on the borders between the forms. One byte holds up to 254; 0xFF announces a
// 16-bit value, and 0xFFFF in that place announces a 32-bit one, which is why 65535 already needs
// seven bytes. 70000 is 0x00011170, stored as 70 11 01 00. Forms that contain zero bytes need the
// explicit length, as a string built from a plain literal would end at the first zero.
INSTANTIATE_TEST_SUITE_P(Counts, StoredCountTest,
                         testing::Values(CountCase{254, "\xFE"},
                                         CountCase{255, std::string("\xFF\xFF\x00", 3)},
                                         CountCase{65534, "\xFF\xFE\xFF"},
                                         CountCase{65535, std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
                                         CountCase{70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)}));

TEST(StoredForm, AnObjectThatWritesNothingHasAnEmptyBlob) {
    Project project;
    VObject* bare = project->CreateObject(testids::kBare, nullptr);
    ASSERT_NE(bare, nullptr);
    project->ReleaseObject(bare);
    ASSERT_TRUE(project->Close());
    EXPECT_EQ(FolderView(project.Folder()).Blob(1), "");
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    Fetched read(project.Db(), 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMetaClass()->GetId(), testids::kBare);
    // With an empty BLOB, the id and the class must come from elsewhere in the row.
    EXPECT_EQ(IdOf(read), 1);
}

TEST(StoredForm, WritingAgainReplacesTheRow) {
    Project project;
    VObject* record = NewRecord(project.Db(), "R", "FB", 1);
    for (double height : {2.0, 3.0, 4.0}) {
        SetHeight(record, height);
        EXPECT_TRUE(project->FlushDirty());
    }
    // Three flushes of one changed object must leave a single row; a flush that inserted instead
    // of replacing would raise the count.
    EXPECT_EQ(project->Count(kObjectTable), 1u);
    project->ReleaseObject(record);
    project.Reopen();
    Fetched read(project.Db(), 1);
    EXPECT_EQ(HeightOf(read), 4.0);
}

TEST(StoredForm, AShortBlobGivesTheValuesReadSoFar) {
    Project project;
    VObject* record = NewRecord(project.Db(), "SHORT", "FB", 8, 8.5);
    project->ReleaseObject(record);
    ASSERT_TRUE(project->Close());
    {
        FolderView view(project.Folder());
        std::string blob = view.Blob(1);
        // Keeps 13 bytes: 4 for the id, 4 for the length and 5 for "SHORT". The fields after the
        // cut must come back as null values while the object itself is still delivered.
        ASSERT_EQ(view.ReplaceBlob(1, blob.substr(0, 4 + 4 + 5)), DBI_OK); // the id and Point ID only
    }
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    Fetched read(project.Db(), 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(read, rpPointId), "SHORT");
    EXPECT_EQ(TextOf(read, rpFBName), "(null)");
    EXPECT_EQ(UIntOf(read, rpRecNum), kNullUInt32);
}

TEST(StoredForm, ARowOfAClassNotRegisteredGivesNoObject) {
    Project project;
    project->ReleaseObject(project->CreateObject(testids::kBare, nullptr));
    ASSERT_TRUE(project->Close());
    // Rewrites the class in the stored row, so the row exists but no object can be made from it;
    // id 2 below has no row at all.
    ASSERT_EQ(FolderView(project.Folder()).SetClass(1, testids::kUnknown), DBI_OK);
    ASSERT_TRUE(project->Open(project.Folder().c_str()));
    EXPECT_EQ(project->GetObject(1, 0), nullptr);
    EXPECT_EQ(project->GetObject(2, 0), nullptr) << "no row";
    EXPECT_EQ(project->GetErrorCode(), DBI_RECORD_NOT_FOUND);
    EXPECT_TRUE(project->DeleteObject(1)) << "its row can still be deleted";
    EXPECT_EQ(project->Count(kObjectTable), 0u);
}

// The streams themselves.
TEST(BlobStreams, CountsTakeOneThreeOrSevenBytes) {
    const struct {
        uint32_t value;
        uint32_t size;
    } cases[] = {{0, 1}, {254, 1}, {255, 3}, {65534, 3}, {65535, 7}, {70000, 7}};
    for (const auto& c : cases) {
        CDBMemCounter counter;
        EXPECT_EQ(counter.Count(c.value), c.value);
        EXPECT_EQ(counter.Total(), c.size) << c.value;
        uint8_t buffer[8] = {};
        // The buffer is given exactly the size the counter found, so a writer that needed more
        // than was counted would report an error.
        CDBPersStream writer(buffer, c.size, true);
        EXPECT_EQ(writer.Count(c.value), c.value);
        EXPECT_EQ(writer.GetError(), peNone);
        CDBPersStream reader(buffer, c.size, false);
        // When reading, the argument is the largest count accepted, not a value to store; this one
        // lets every count pass.
        EXPECT_EQ(reader.Count(0xFFFFFFFF), c.value);
        EXPECT_EQ(reader.Position(), c.size);
    }
}

TEST(BlobStreams, ErrorsStick) {
    uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0x01};
    CDBPersStream reader(bytes, sizeof bytes, false);
    // 70000 exceeds the limit of 65535, yet the value is still returned, so a caller must check
    // the error. The count takes seven of the eight bytes, so the refused Read below fails because
    // of the error and not for lack of data.
    EXPECT_EQ(reader.Count(65535), 70000u);
    EXPECT_EQ(reader.GetError(), peCountTooLarge);
    uint8_t byte = 0;
    EXPECT_EQ(reader.Read(&byte, 1), 0u) << "after an error";
    EXPECT_FALSE(reader.Write(&byte, 1));

    // A string longer than what remains: no string, error 1, nothing allocated for it.
    uint8_t longString[] = {0x00, 0x00, 0x00, 0x40, 'a', 'b'};
    // The length reads as 0x40000000, about a billion bytes, with only two left.
    CDBPersStream strings(longString, sizeof longString, false);
    EXPECT_EQ(strings.ReadString(), nullptr);
    EXPECT_EQ(strings.GetError(), peShortRead);

    uint8_t small[4];
    CDBPersStream writer(small, sizeof small, true);
    EXPECT_TRUE(writer.Write("abc", 3));
    // One byte is still free after "abc", but two do not fit.
    EXPECT_FALSE(writer.Write("de", 2)) << "beyond the buffer";
    EXPECT_EQ(writer.GetError(), peWriteFailed);
    EXPECT_EQ(writer.ReadString(), nullptr) << "a writing stream reads nothing";
    EXPECT_EQ(writer.ReadObject(0), nullptr);
    // Writing a null object succeeds even on a stream already in error.
    EXPECT_TRUE(writer.WriteObject(nullptr));
}

TEST(BlobStreams, StringsKeepTheirBytes) {
    VString* text = SvrCreateStringW("Pt 1", 0, -1);
    CDBMemCounter counter;
    counter.WriteString(text);
    counter.WriteString(nullptr);
    // Four bytes of length and four of text, then four zero bytes for the null string.
    ASSERT_EQ(counter.Total(), 12u);
    uint8_t buffer[12];
    CDBPersStream writer(buffer, sizeof buffer, true);
    writer.WriteString(text);
    writer.WriteString(nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 12), std::string("\x04\0\0\0Pt 1\0\0\0\0", 12));
    CDBPersStream reader(buffer, sizeof buffer, false);
    VString* read = reader.ReadString();
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetText(), "Pt 1");
    // The caller receives the only reference and must release it.
    EXPECT_EQ(read->GetRefCount(), 1);
    EXPECT_EQ(reader.ReadString(), nullptr);
    // A null string is also what a failed read returns; the error code tells the two apart.
    EXPECT_EQ(reader.GetError(), peNone);
    read->Release();
    text->Release();
}

} // namespace
