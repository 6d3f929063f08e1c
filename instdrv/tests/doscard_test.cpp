// The DOS card of the ZKC4 reader over the scripted instrument with a reader holding a card
// image: the geometry by card size, the block commands and the cache of the system area, the
// FAT packing, the format, sends, receives, deletes and listings, checked on the image's bytes
// as the layout tables give them (the helpers here unpack the image on their own).
#include "cardgeometry.h"
#include "doscardmanager.h"
#include "zkc4dos.h"

#include "card_image_reader.h"
#include "link_fixture.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// The image read by the layout tables alone.
struct ImageView {
    // The view refers to the reader's image and copies nothing, so a view made before a send shows
    // what the send wrote. It must not be used once Card() has replaced the reader.
    const std::vector<uint8_t>& image;
    unsigned fatBlocks;
    bool twelveBit = true;

    // The FAT starts at byte 256, in block 1. Two 12-bit entries share three bytes: an even one
    // takes the first byte and the low half of the second, an odd one the high half of the second
    // and the whole third. Entry 3 thus lies in FAT bytes 4 and 5, and bytes 5F A3 there would
    // give 0xA35.
    unsigned Fat(unsigned n) const {
        const uint8_t* fat = image.data() + 256;
        if (!twelveBit) return unsigned(fat[2 * n] | (fat[2 * n + 1] << 8));
        const uint8_t* group = fat + (n / 2) * 3;
        return n % 2 == 0 ? unsigned(group[0] | ((group[1] & 0x0F) << 8))
                          : unsigned((group[1] >> 4) | (group[2] << 4));
    }
    // The root directory follows block 0 and the FAT, with 32 bytes an entry. With one FAT block,
    // entry 0 is at byte 512.
    const uint8_t* Entry(unsigned index) const { return image.data() + (fatBlocks + 1) * 256 + 32 * index; }
    // The raw 8 + 3 characters, padded with blanks and without a dot, as in "JOB1    CRD".
    std::string Name(unsigned index) const {
        return std::string(reinterpret_cast<const char*>(Entry(index)), 11);
    }
    unsigned FirstCluster(unsigned index) const {
        return unsigned(Entry(index)[26] | (Entry(index)[27] << 8));
    }
    unsigned Length(unsigned index) const {
        const uint8_t* e = Entry(index);
        // The top byte is made unsigned before its shift, since a value of 0x80 or more shifted by
        // 24 would not fit a signed int.
        return unsigned(e[28] | (e[29] << 8) | (e[30] << 16) | (unsigned(e[31]) << 24));
    }
    // Follows the FAT from the entry's first cluster. Both 0 (free) and values from 0xFF0 up (the
    // end mark 0xFFF among them) end the walk, and the limit of 100 clusters keeps a chain that
    // loops from hanging the test.
    std::vector<unsigned> Chain(unsigned index, unsigned rootBlocks) const {
        std::vector<unsigned> chain;
        for (unsigned c = FirstCluster(index); c >= 2 && c < 0xFF0 && chain.size() < 100; c = Fat(c)) {
            chain.push_back(c);
            (void)rootBlocks;
        }
        return chain;
    }
    // Clusters count from 2, so cluster 2 is the first block after the root: with 1 FAT block and
    // 4 root blocks it is block 1 + 4 + 2 - 1 = 6.
    std::string Data(unsigned cluster, unsigned rootBlocks, unsigned count = 256) const {
        const size_t at = size_t(fatBlocks + rootBlocks + cluster - 1) * 256;
        return std::string(image.begin() + at, image.begin() + at + count);
    }
};

// What a manager's callbacks were handed.
struct Callbacks {
    std::vector<int> progress;
    std::string text;
    // Stays -1 until a status arrives, which tells "never called" from a value of 0.
    long value = -1;
    // The link keeps just the address of this object, passed as 32-bit user data, so the object
    // must outlive the link's calls and its address must fit in 32 bits.
    void Install(CommBase& link) {
        link.progressProc = Progress;
        link.progressUserData = uint32_t(uintptr_t(this));
        link.statusProc = Status;
        link.statusUserData = uint32_t(uintptr_t(this));
    }
    static void WINAPI Progress(int percent, uint32_t data) {
        reinterpret_cast<Callbacks*>(uintptr_t(data))->progress.push_back(percent);
    }
    // Keeps only the latest status, whereas the percentages are collected in order. A null text is
    // stored as an empty string.
    static void WINAPI Status(const char* text, long value, uint32_t data) {
        Callbacks* seen = reinterpret_cast<Callbacks*>(uintptr_t(data));
        seen->text = text ? text : "";
        seen->value = value;
    }
};

// Tests get their card from Card() or FormattedCard(), which fill the reader and manager members,
// and Send() and Receive() then work on whichever manager is there. The image belongs to the
// reader, so it survives a Remount().
class DosCard : public LinkTest {
protected:
    void TearDown() override {
        // The manager uses the fixture's port and settings, so it has to go before the link
        // fixture is taken down.
        manager.reset();
        LinkTest::TearDown();
    }
    // A reader with a card of the size, and a manager on the device's settings.
    DOSCardManager& Card(long sizeKb, bool sequential = false) {
        // The instrument must be plugged in first, because the manager already talks to the port
        // in its constructor.
        instrument.PlugInto(creation);
        reader.reset(new CardImageReader(instrument, sizeKb, sequential));
        // The new manager is built before reset() deletes an old one. A test that calls Card() a
        // second time therefore resets the manager itself beforehand.
        manager.reset(new DOSCardManager(&settings));
        return *manager;
    }
    DOSCardManager& FormattedCard(long sizeKb) {
        DOSCardManager& card = Card(sizeKb);
        EXPECT_EQ(1, card.Format()) << card.errorText;
        // Drops the commands of the mount and the format, so that the log holds only what the test
        // itself causes.
        reader->ClearLog();
        return card;
    }
    ImageView View(unsigned fatBlocks = 1) const { return ImageView{reader->image, fatBlocks}; }
    // A new manager over the same card, with an empty cache.
    DOSCardManager& Remount() {
        // The old manager goes first, so that two of them never hold the port at once, and the
        // instrument is plugged in again for the new one to open.
        manager.reset();
        instrument.PlugInto(creation);
        manager.reset(new DOSCardManager(&settings));
        return *manager;
    }

    // Folders in the name are not created here; the test has to make them first.
    std::string PcFile(const std::string& name, const std::string& bytes) {
        const std::string path = folder.File(name.c_str());
        EXPECT_TRUE(testkit::WriteFileBytes(path, bytes));
        return path;
    }
    int Send(const std::vector<std::string>& paths) {
        // The vector gets its full size at once: the nodes point at one another, and growing it
        // later would move them.
        std::vector<SendFileNode> nodes(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            snprintf(nodes[i].path, sizeof nodes[i].path, "%s", paths[i].c_str());
            nodes[i].next = i + 1 < paths.size() ? &nodes[i + 1] : nullptr;
        }
        return manager->SendFiles(nodes.empty() ? nullptr : &nodes[0]);
    }
    // Only the two names are filled in and the rest of the record stays zero, so the manager has
    // to find the file's size and clusters by its name on the card.
    int Receive(const char* cardName, const std::string& pcPath) {
        DeviceFileRecord record = {};
        snprintf(record.name, sizeof record.name, "%s", cardName);
        snprintf(record.pcPath, sizeof record.pcPath, "%s", pcPath.c_str());
        return manager->ReceiveFile(&record);
    }
    // Starts 3, 10, 17 and repeats after 256 bytes, so a full block holds each byte value once,
    // zero included.
    std::string Pattern(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + 3) & 0xFF);
        return bytes;
    }
    // The blocks of the data area that were read.
    std::vector<unsigned> DataReads(unsigned firstDataBlock) const {
        // Writes are left out, as are reads of the FAT and the root when the caller passes the
        // first data block, which is 6 on an 8 KB card.
        std::vector<unsigned> read;
        for (const auto& access : reader->blocks)
            if (access.operation == 'R' && access.block >= firstDataBlock) read.push_back(access.block);
        return read;
    }

    std::unique_ptr<CardImageReader> reader;
    std::unique_ptr<DOSCardManager> manager;
    testkit::TempFolder folder{"dos"};
};

TEST(CardLayout, TypeCodesAndRowsBySize) {
    // A size between two rows takes the row below it: 12 is laid out as 8, 31 as 16 and 6000 as
    // 4096. Sizes under 8 and the 8192 give 0, no card type.
    struct Case {
        long sizeKb;
        uint8_t typeCode;
    } const cases[] = {{8, 0xC0},   {12, 0xC0},   {16, 0xC1},   {31, 0xC1},   {64, 0xC3},
                       {128, 0xC4}, {1024, 0xC7}, {2048, 0xC8}, {4096, 0xC9}, {6000, 0xC9},
                       {7, 0},      {4, 0},       {8192, 0},    {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.typeCode, CardTypeCodeOfSize(c.sizeKb)) << c.sizeKb;
    for (uint8_t code = 0xC0; code <= 0xC9; ++code) {
        const CardGeometry* row = CardGeometryOf(code);
        ASSERT_NE(nullptr, row);
        // A kilobyte is four blocks of 256 bytes.
        const long blocks = long(row->sizeKb) * 4;
        // Block 0, the FAT, the root and two further blocks are not available for files. For 8 KB
        // that is 32 - 1 - 1 - 4 - 2 = 24 clusters.
        EXPECT_EQ(blocks - 1 - row->fatBlocks - row->rootBlocks - 2, long(row->clusters)) << int(code);
        // Eight directory entries of 32 bytes fill a block.
        EXPECT_EQ(row->rootEntries, row->rootBlocks * 8) << int(code);
        EXPECT_EQ(code < 0xC8 ? 12 : 16, row->entryBits);
        // The FAT holds an entry for every usable cluster and the two reserved ones.
        const long entries = row->entryBits == 12 ? row->fatBlocks * 256L * 2 / 3 : row->fatBlocks * 128L;
        // One block holds 170 entries of 12 bits, where an 8 KB card needs 24 + 2 = 26.
        EXPECT_GE(entries, long(row->clusters) + 2) << int(code);
        EXPECT_EQ(code, CardTypeCodeOfSize(long(row->sizeKb)));
    }
    EXPECT_EQ(nullptr, CardGeometryOf(0xCA));
}

TEST_F(DosCard, AFormatOfAnEightKilobyteCardWritesAnEmptyFileSystem) {
    DOSCardManager& card = Card(8);
    EXPECT_EQ(2010, card.errorMessageId) << "a new card is not formatted";
    EXPECT_STREQ("Card is not formatted", card.errorText);
    Callbacks seen;
    seen.Install(card);
    ASSERT_EQ(1, card.Format()) << card.errorText;
    // The log was not cleared after the mount, so the clear command is searched for instead of
    // being expected at a fixed place.
    EXPECT_NE(reader->commands.end(),
              std::find(reader->commands.begin(), reader->commands.end(), "0100MM,CLR,VLTRUXE."));
    const ImageView view = View(1);
    EXPECT_EQ(std::vector<uint8_t>(256, 0), std::vector<uint8_t>(reader->Block(0), reader->Block(1)));
    // The type code is the low byte of entry 0 and the remaining bits are ones: C0 FF FF unpacks
    // to 0xFC0 for entry 0 and 0xFFF for entry 1.
    EXPECT_EQ(0xC0, reader->image[256]);
    EXPECT_EQ(0xFF, reader->image[257]);
    EXPECT_EQ(0xFF, reader->image[258]);
    for (unsigned n = 2; n <= 25; ++n)
        EXPECT_EQ(0u, view.Fat(n)) << n;
    // Entries beyond cluster 25 have no block for files behind them and are marked as taken, so
    // they do not count as free space. 169 is the last entry that fits whole in the one FAT block.
    for (unsigned n = 26; n <= 169; ++n)
        EXPECT_EQ(0xFFFu, view.Fat(n)) << n;
    // A first byte of 0 marks an entry that was never used, while 0xE5 there marks a deleted one;
    // the other 31 bytes are filled with 0xE5.
    for (unsigned i = 0; i < 32; ++i) {
        EXPECT_EQ(0x00, view.Entry(i)[0]) << i;
        EXPECT_EQ(std::vector<uint8_t>(31, 0xE5), std::vector<uint8_t>(view.Entry(i) + 1, view.Entry(i) + 32))
            << i;
    }
    EXPECT_EQ(100, seen.progress.back());
    EXPECT_EQ(1 + 32, seen.value) << "F and the root entries";
    long freeBytes = 0;
    EXPECT_EQ(1, card.FreeSpace(&freeBytes));
    EXPECT_EQ(24 * 256, freeBytes);
    EXPECT_EQ(0, Remount().errorMessageId) << "a new manager finds a DOS card";
}

TEST_F(DosCard, ATwelveKilobyteCardIsLaidOutAsEight) {
    DOSCardManager& card = FormattedCard(12);
    EXPECT_EQ(0xC0, reader->image[256]);
    long freeBytes = 0;
    EXPECT_EQ(1, card.FreeSpace(&freeBytes));
    EXPECT_EQ(24 * 256, freeBytes);
    // The card has 48 blocks, but the row for 8 KB counts 32 of them, which leaves 24 clusters as
    // before.
    EXPECT_EQ(24, card.FileSystem()->clusters);
}

TEST_F(DosCard, SentFilesAreChainedAndReadBackIdentical) {
    // The sizes sit around block ends: 600 bytes need a third block, 512 fill two exactly, and an
    // empty file still holds one cluster. The names show that the extension becomes CRD, letters
    // become capitals and the folder is dropped, even when the folder's own name has a dot.
    struct Case {
        const char* pcName;
        size_t size;
        const char* entryName; // 8 + 3 characters
        const char* cardName;
        size_t clusters;
    } const cases[] = {
        {"JOB1.DAT", 600, "JOB1    CRD", "JOB1.CRD", 3},
        {"two.txt", 512, "TWO     CRD", "TWO.CRD", 2},
        {"empty.dat", 0, "EMPTY   CRD", "EMPTY.CRD", 1},
        {"A.B.C", 10, "A       B.C", "A.B.C", 1}, // the device name A.B.CRD cut to 8.3
        {"my.dir\\job", 20, "JOB     CRD", "JOB.CRD", 1},
    };
    FormattedCard(8);
    CreateDirectoryA(folder.File("my.dir").c_str(), nullptr);
    // One view serves the whole loop because it follows the image. Nothing is deleted in between,
    // so the n-th file sent has directory entry n.
    const ImageView view = View(1);
    unsigned index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pcName);
        const std::string bytes = Pattern(c.size);
        const std::string path = PcFile(c.pcName, bytes);
        reader->ClearLog();
        ASSERT_EQ(1, Send({path})) << manager->errorText;
        EXPECT_EQ(c.entryName, view.Name(index));
        EXPECT_EQ(c.size, view.Length(index));
        const std::vector<unsigned> chain = view.Chain(index, 4);
        ASSERT_EQ(c.clusters, chain.size());
        EXPECT_EQ(0xFFFu, view.Fat(chain.back()));
        std::string stored;
        for (unsigned cluster : chain)
            stored += view.Data(cluster, 4);
        // The last block is filled up with zeros: 3 x 256 - 600 = 168 of them for the first file.
        EXPECT_EQ(bytes + std::string(c.clusters * 256 - c.size, '\0'), stored) << "zero-filled blocks";
        const std::string back = folder.File((std::string("back") + std::to_string(index)).c_str());
        // Without this the log would still hold the blocks of the send, and the count below is
        // meant for the receive alone.
        reader->ClearLog();
        ASSERT_EQ(1, Receive(c.cardName, back)) << manager->errorText << " " << c.cardName;
        EXPECT_EQ(bytes, testkit::ReadFileBytes(back));
        EXPECT_EQ(c.size == 0 ? 0u : c.clusters, DataReads(6).size()) << "an empty file reads no block";
        ++index;
    }
    // The 600-byte file came back as 256, 256 and 88 bytes of its three blocks.
    const std::vector<unsigned> first = view.Chain(0, 4);
    // On a fresh card the clusters are handed out from the lowest number up.
    EXPECT_EQ((std::vector<unsigned>{2, 3, 4}), first);
}

TEST_F(DosCard, TheEntryKeepsThePcFilesAttributeAndLastWriteTime) {
    FormattedCard(8);
    const std::string path = PcFile("stamp.raw", "12345");
    // The third field is the day of the week, which SystemTimeToFileTime ignores.
    SYSTEMTIME local = {2024, 3, 0, 15, 14, 37, 58, 0};
    FILETIME localTime, utc;
    SystemTimeToFileTime(&local, &localTime);
    // Windows keeps file times in UTC while the directory entry holds local time, so the expected
    // local time is converted before it is set.
    LocalFileTimeToFileTime(&localTime, &utc);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
    // Comes after the time is set, because a read-only file cannot be opened for writing.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(1, Send({path}));
    // Takes the read-only attribute off again so that the file can be deleted.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const uint8_t* entry = View(1).Entry(0);
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, entry[11]);
    EXPECT_EQ(std::vector<uint8_t>(10, 0), std::vector<uint8_t>(entry + 12, entry + 22));
    const unsigned time = unsigned(entry[22] | (entry[23] << 8));
    const unsigned date = unsigned(entry[24] | (entry[25] << 8));
    // Hours, minutes and seconds take 5, 6 and 5 bits, the seconds in steps of two: 14:37:58 is
    // 28672 + 1184 + 29 = 29885.
    EXPECT_EQ((14u << 11) | (37u << 5) | (58u / 2), time);
    // The years count from 1980: 15 March 2024 is 44 x 512 + 3 x 32 + 15 = 22639.
    EXPECT_EQ(((2024u - 1980) << 9) | (3u << 5) | 15u, date);
}

TEST_F(DosCard, ProgressOfASendAndTheStatusItAnnounces) {
    FormattedCard(8);
    Callbacks seen;
    seen.Install(*manager);
    ASSERT_EQ(1, Send({PcFile("three.dat", Pattern(300))}));
    // One call for each block written: 256 of 300 bytes is 85 percent, rounded down, and the
    // second block completes it.
    EXPECT_EQ((std::vector<int>{85, 100}), seen.progress);
    EXPECT_EQ("THREE.CRD", seen.text);
    EXPECT_EQ(300, seen.value);
}

TEST_F(DosCard, AReplacedFileReusesItsEntryAndFreesItsOldClusters) {
    DOSCardManager& card = FormattedCard(8);
    ASSERT_EQ(1, Send({PcFile("SITE.DAT", Pattern(700))}));
    long before = 0, after = 0;
    ASSERT_EQ(1, card.FreeSpace(&before));
    // Same name and size but other bytes, so the receive below can tell the new contents from the
    // old.
    ASSERT_EQ(1, Send({PcFile("SITE.DAT", std::string(700, 'n'))}));
    ASSERT_EQ(1, card.FreeSpace(&after));
    EXPECT_EQ(before, after) << "a file of the same size";
    const ImageView view = View(1);
    EXPECT_EQ("SITE    CRD", view.Name(0));
    EXPECT_EQ(0x00, view.Entry(1)[0]) << "no second entry";
    // The name on the card is found whatever its case.
    ASSERT_EQ(1, Receive("site.crd", folder.File("site.back")));
    EXPECT_EQ(std::string(700, 'n'), testkit::ReadFileBytes(folder.File("site.back")));
    ASSERT_EQ(1, Send({PcFile("SITE.DAT", "x")}));
    ASSERT_EQ(1, card.FreeSpace(&after));
    // 700 bytes held three clusters and a single byte holds one, so two come back.
    EXPECT_EQ(before + 2 * 256, after) << "a shorter file gives back what it no longer needs";
}

TEST_F(DosCard, ASendThatFailsAfterItsEntryTakesItBack) {
    DOSCardManager& card = FormattedCard(8);
    long before = 0;
    ASSERT_EQ(1, card.FreeSpace(&before));
    // This is block 7. The first data block, 6, is written before the failure, so the send has
    // something to undo.
    reader->failingWrites.insert(1 + 4 + 3 - 1); // the data block of cluster 3, the file's second
    EXPECT_EQ(0, Send({PcFile("FAIL.DAT", Pattern(600))}));
    reader->failingWrites.clear();
    const ImageView view = View(1);
    // The view reads the image directly, so this shows that the clean-up reached the card and not
    // just the manager's cache.
    EXPECT_EQ(0xE5, view.Entry(0)[0]) << "the entry is removed";
    for (unsigned n = 2; n <= 25; ++n)
        EXPECT_EQ(0u, view.Fat(n)) << n;
    // Once the card answers again, a format clears the sticky flag and all is well.
    ASSERT_EQ(1, card.Format());
    long after = 0;
    ASSERT_EQ(1, card.FreeSpace(&after));
    EXPECT_EQ(before, after);
}

TEST_F(DosCard, SendFailuresAndTheirCodes) {
    DOSCardManager& card = FormattedCard(16);
    EXPECT_EQ(0, Send({folder.File("missing.dat")}));
    // A delete of a missing file gives the same number 86 with another text, so both are checked.
    EXPECT_EQ(86, card.errorMessageId);
    EXPECT_STREQ("Input file not found", card.errorText);
    // A 16 KB card has 64 blocks, and after block 0, the FAT, four root blocks and the two kept
    // back at most 56 are left, one fewer than this file needs.
    EXPECT_EQ(0, Send({PcFile("huge.dat", Pattern(57 * 256))}));
    EXPECT_EQ(2096, card.errorMessageId);
    EXPECT_STREQ("Insufficient disk space", card.errorText);
    // Each empty file takes an entry and a cluster, so the 32 root entries run out while clusters
    // are still free.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(1, Send({PcFile("F" + std::to_string(i) + ".X", "")})) << i << card.errorText;
    EXPECT_EQ(0, Send({PcFile("ONE.MORE", "")}));
    EXPECT_EQ(90, card.errorMessageId);
    EXPECT_STREQ("No available directory entries", card.errorText);
}

TEST_F(DosCard, ListingDeletingAndAnEmptyCard) {
    DOSCardManager& card = FormattedCard(8);
    // Starts as a pointer that is not null, to show that a failed listing sets it to null.
    DeviceFileRecord* list = reinterpret_cast<DeviceFileRecord*>(1);
    EXPECT_EQ(0, card.GetFileList(nullptr, &list));
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(3079, card.errorMessageId);
    EXPECT_STREQ("No files to receive", card.errorText);
    ASSERT_EQ(1, Send({PcFile("A.DAT", Pattern(300)), PcFile("B.DAT", "bb")}));
    // The filter is a list of numbers ended by 0, and a null filter lists everything. 27 lets the
    // files through, although the records come back with kind 16.
    const uint32_t noDosFiles[] = {15, 17, 0};
    EXPECT_EQ(0, card.GetFileList(noDosFiles, &list));
    EXPECT_EQ(3079, card.errorMessageId);
    const uint32_t every[] = {27, 0};
    ASSERT_EQ(1, card.GetFileList(every, &list));
    ASSERT_TRUE(list && list->next && !list->next->next);
    EXPECT_STREQ("A.CRD", list->name);
    EXPECT_EQ(300u, list->size);
    EXPECT_EQ(16u, list->kind);
    EXPECT_STREQ("B.CRD", list->next->name);
    // The caller owns the list and frees it as a whole.
    FreeDeviceFileRecords(list);

    ASSERT_EQ(1, card.DeleteFile("a.crd"));
    const ImageView view = View(1);
    EXPECT_EQ(0xE5, view.Entry(0)[0]);
    // The 300 bytes of A.DAT were in clusters 2 and 3, and both are free again.
    EXPECT_EQ(0u, view.Fat(2));
    EXPECT_EQ(0u, view.Fat(3));
    EXPECT_EQ(0, card.DeleteFile("A.CRD"));
    EXPECT_EQ(86, card.errorMessageId);
    EXPECT_STREQ("File not found", card.errorText);
    ASSERT_EQ(1, card.GetFileList(nullptr, &list));
    EXPECT_STREQ("B.CRD", list->name);
    EXPECT_EQ(nullptr, list->next);
    FreeDeviceFileRecords(list);
}

TEST_F(DosCard, ABrokenChainFailsTheReceiveAndReadsNothingOutsideTheData) {
    // The file's chain is 2, 3, 4, and each case replaces the link from 2 to 3. Value 0x00F is
    // cluster 15, which exists on the card but is free; 26 is one more than the last cluster.
    struct Case {
        const char* what;
        unsigned second; // the FAT entry of the first cluster
    } const cases[] = {{"ends early", 0xFFF},
                       {"runs into a free cluster", 0x00F},
                       {"points past the card", 26},
                       {"points into the reserved entries", 0xFF7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedCard(8);
        ASSERT_EQ(1, Send({PcFile("CHAIN.DAT", Pattern(600))}));
        // Cluster 2's entry is the low byte and the low half of the next at FAT offset 3.
        std::vector<uint8_t>& image = reader->image;
        image[256 + 3] = uint8_t(c.second & 0xFF);
        // The high half of this byte belongs to cluster 3's entry and is kept. For 26 = 0x01A the
        // two bytes get 1A and a low half of 0.
        image[256 + 4] = uint8_t((image[256 + 4] & 0xF0) | ((c.second >> 8) & 0x0F));
        // The manager that sent the file still has the FAT in its cache; only a new one reads the
        // altered bytes.
        Remount();
        reader->ClearLog();
        EXPECT_EQ(0, Receive("CHAIN.CRD", folder.File("chain.back")));
        EXPECT_EQ(2039, manager->errorMessageId);
        EXPECT_STREQ("Data error", manager->errorText);
        // Block 6 is cluster 2. Counting from 5, the last root block, also shows that the search
        // for the name stopped before it.
        EXPECT_EQ(std::vector<unsigned>{6}, DataReads(5)) << "the first cluster's block only";
        // FormattedCard() replaces the reader in the next round, and the old manager must be gone
        // by then.
        manager.reset();
    }
}

TEST_F(DosCard, WhatTheManagerFindsAtConstruction) {
    Card(8, true);
    EXPECT_EQ(2010, manager->errorMessageId) << "sequential memory";
    // The reader's description of the card is enough for the manager to refuse it.
    EXPECT_TRUE(reader->blocks.empty()) << "no block command";
    manager.reset();
    Card(4);
    EXPECT_EQ(2010, manager->errorMessageId) << "a size outside the table";
    EXPECT_TRUE(reader->blocks.empty());
    manager.reset();
    instrument.PlugInto(creation);
    DevicePortSettings elsewhere = Settings(9, 9600);
    DOSCardManager unavailable(&elsewhere);
    EXPECT_EQ(3002, unavailable.errorMessageId);
    // Without an open port there is no file system object, whereas an unformatted card still gets
    // one, as the block layer tests rely on.
    EXPECT_EQ(nullptr, unavailable.FileSystem());
}

TEST_F(DosCard, OnAnOpenPortTheManagerLeavesThePortOpen) {
    FormattedCard(8);
    ASSERT_EQ(1, Send({PcFile("KEEP.DAT", "kept")}));
    __CDB* port = manager->port;
    // With its port set to null the manager is deleted without closing it, and the session below
    // takes it over.
    manager->port = nullptr; // the port goes on with another manager
    manager.reset();
    EXPECT_FALSE(instrument.Closed());
    LinkSession open;
    open.Adopt(port);
    {
        // The inner scope ends this manager before the port is looked at again, so the check
        // covers its destructor.
        DOSCardManager second(open);
        EXPECT_EQ(0, second.errorMessageId);
        long freeBytes = 0;
        const char* identity = nullptr;
        long size = 0;
        ASSERT_EQ(1, second.GetCardInfo(&identity, &size, &freeBytes, nullptr, nullptr));
        EXPECT_STREQ("ZKC4 READER 2.1", identity);
        EXPECT_EQ(8, size);
        // The one small file holds one of the 24 clusters.
        EXPECT_EQ(23 * 256, freeBytes) << "the FAT's count, not the reader's figure";
    }
    EXPECT_FALSE(instrument.Closed()) << "the manager on an open session leaves its port open";
    open.Close();
    EXPECT_TRUE(instrument.Closed());
}

// ----- The block layer -----

TEST_F(DosCard, RangesAreSplitAtBlockEndsAndWrittenInHexadecimal) {
    Card(128);
    ZKC4DOS& fs = *manager->FileSystem();
    reader->ClearLog();
    for (size_t i = 0; i < 40; ++i)
        reader->image[0x1A5F0 + i] = uint8_t(i + 1);
    uint8_t bytes[256] = {};
    ASSERT_TRUE(fs.ReadBytes(0x1A5F0, bytes, 40));
    // The range starts 16 bytes before a block's end, so it becomes a read of 10 hexadecimal, then
    // one of 18 hexadecimal, 24 bytes, from the next block.
    EXPECT_EQ((std::vector<std::string>{"0100MR,BLK,1A5F0,10", "0100MR,BLK,1A600,18"}), reader->commands);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(i + 1, bytes[i]);
    reader->ClearLog();
    const uint8_t block[256] = {1, 2, 3};
    // A 128 KB card has 3 FAT blocks and 8 root blocks, so this is block 11, byte address 00B00.
    // The length 00 in the commands stands for a full block of 256.
    ASSERT_TRUE(fs.WriteBlock(3 + 8, block)) << "the last root block goes straight to the card";
    ASSERT_TRUE(fs.ReadBlock(3 + 8, bytes));
    EXPECT_EQ(2, bytes[1]);
    EXPECT_EQ("0100MW,BLK,00B00,00", reader->commands.at(0));
    EXPECT_EQ("0100MR,BLK,00B00,00", reader->commands.at(1));
    EXPECT_FALSE(fs.Cached(3 + 8));
    EXPECT_EQ(1, reader->Block(11)[0]);
}

TEST_F(DosCard, AFourDigitBlockNumber) {
    Card(2048);
    reader->ClearLog();
    const uint8_t block[256] = {0x5A};
    ASSERT_TRUE(manager->FileSystem()->WriteBlock(0x1000, block));
    // Block 0x1000 begins at byte 0x100000, so the address takes six digits where smaller ones are
    // written with five.
    EXPECT_EQ("0100MW,BLK,100000,00", reader->commands.at(0));
    EXPECT_EQ(0x5A, reader->Block(0x1000)[0]);
}

TEST_F(DosCard, TheFatIsCachedBlockByBlockAndEntriesMayStraddleTwoBlocks) {
    FormattedCard(128);
    // Empties the cache of everything but what a mount reads, so the commands below show which FAT
    // blocks the entry fetches.
    Remount();
    FAT& fat = *manager->Table();
    ASSERT_TRUE(fat.twelveBit);
    // Entry 341 (odd) lies in card bytes 766 to 768: 256 + 170 x 3.
    reader->image[767] = 0x5F;
    reader->image[768] = 0xA3;
    reader->ClearLog();
    // The entry is odd: the high half of 5F gives 5 and A3 moves up four bits, together 0xA35.
    EXPECT_EQ(0xA35u, fat.Get(341));
    // Block 1 came with the mount; bytes 766 and 767 are the end of block 2, 768 begins block 3.
    EXPECT_EQ((std::vector<std::string>{"0100MR,BLK,00200,00", "0100MR,BLK,00300,00"}), reader->commands);
    reader->ClearLog();
    EXPECT_EQ(0xA35u, fat.Get(341));
    EXPECT_TRUE(reader->commands.empty()) << "served from the cache";
    fat.Set(341, 0x123);
    // The entry has bits in both blocks, so both must be written; flushing one alone would leave
    // half the new value on the card.
    EXPECT_TRUE(manager->FileSystem()->Dirty(2));
    EXPECT_TRUE(manager->FileSystem()->Dirty(3));
    EXPECT_EQ(0xA3, reader->image[768]) << "not on the card before the flush";
    ASSERT_TRUE(manager->FileSystem()->FlushAll());
    EXPECT_EQ(0x3F, reader->image[767]); // the low half stays; the high half is the entry's low four bits
    EXPECT_EQ(0x12, reader->image[768]);
}

TEST_F(DosCard, SixteenBitEntriesAndTheFirstTwelveBitEntries) {
    FormattedCard(2048);
    Remount();
    FAT& wide = *manager->Table();
    ASSERT_FALSE(wide.twelveBit);
    wide.Set(5, 0xFFFF);
    ASSERT_TRUE(manager->FileSystem()->FlushAll());
    // Sixteen-bit entries take two bytes each, low byte first: entry 5 is at 256 + 2 x 5 = 266.
    EXPECT_EQ(0xFF, reader->image[266]);
    EXPECT_EQ(0xFF, reader->image[267]);
    manager.reset();
    Card(8);
    manager->FileSystem()->errorFlag = 0; // the flag of an unformatted card's mount
    FAT& narrow = *manager->Table();
    // Values wider than 12 bits are cut to fit: 0xFFC0 is stored as 0xFC0 and 0xFFFF as 0xFFF,
    // packed as C0 FF FF.
    narrow.Set(0, 0xFF00 + 0xC0);
    narrow.Set(1, 0xFFFF);
    ASSERT_TRUE(manager->FileSystem()->FlushAll());
    EXPECT_EQ((std::vector<uint8_t>{0xC0, 0xFF, 0xFF}),
              std::vector<uint8_t>(&reader->image[256], &reader->image[259]));
}

TEST_F(DosCard, ABlockWhoseFlushFailsStaysDirtyAndIsWrittenNext) {
    FormattedCard(8);
    ZKC4DOS& fs = *manager->FileSystem();
    manager->Table()->Set(2, 0x345);
    reader->failingWrites.insert(1);
    EXPECT_FALSE(fs.FlushAll());
    // The block keeps its dirty mark after the failed write, so the change is not lost and a later
    // flush tries again.
    EXPECT_TRUE(fs.Dirty(1));
    reader->failingWrites.clear();
    reader->ClearLog();
    EXPECT_TRUE(fs.FlushAll());
    EXPECT_EQ((std::vector<std::string>{"0100MW,BLK,00100,00"}), reader->commands);
    EXPECT_EQ(0x45, reader->image[256 + 3]);
    EXPECT_FALSE(fs.Dirty(1));
}

TEST_F(DosCard, AfterAReaderFailureTheFatAnswersZeroUntilAFormat) {
    FormattedCard(8);
    ZKC4DOS& fs = *manager->FileSystem();
    uint8_t byte = 0;
    // An 8 KB card ends with block 31, so the reader refuses block 40 and the error flag is set.
    EXPECT_FALSE(fs.ReadBytes(uint32_t(40) * 256, &byte, 1)) << "past the card";
    EXPECT_EQ(1, fs.errorFlag);
    reader->ClearLog();
    // While the flag is set, Get returns 0 instead of the 0xFFF that the format stored, and Set
    // does nothing; neither sends a command.
    EXPECT_EQ(0u, manager->Table()->Get(1));
    manager->Table()->Set(2, 7);
    EXPECT_TRUE(reader->commands.empty());
    ASSERT_EQ(1, manager->Format());
    EXPECT_EQ(0, fs.errorFlag);
    EXPECT_EQ(0xFFFu, manager->Table()->Get(1));
}

// The card the image reader of the fixtures reads back (card_image_check.sh): sends, a
// replacement and a delete, then, when the check gives a folder, the image, the listing
// expected and the files as sent.
class DosCardImage : public DosCard {};

TEST_F(DosCardImage, WritesACardForTheImageReader) {
    DOSCardManager& card = FormattedCard(16);
    struct Sent {
        const char* pcName;
        std::string bytes;
        const char* cardName;
    };
    // The last file gets the card name of the first and replaces it, and GONE is deleted below, so
    // six sends leave four files.
    const std::vector<Sent> sent = {
        {"JOB1.DAT", Pattern(600), "JOB1.CRD"},  {"EMPTY.TXT", "", "EMPTY.CRD"},
        {"SITE.RAW", Pattern(1000), "SITE.CRD"}, {"A.B.C", "abc", "A.B.C"},
        {"GONE.DAT", Pattern(300), "GONE.CRD"},  {"JOB1.OLD", std::string(777, 'r'), "JOB1.CRD"},
    };
    for (const Sent& file : sent)
        ASSERT_EQ(1, Send({PcFile(file.pcName, file.bytes)})) << file.pcName << card.errorText;
    ASSERT_EQ(1, card.DeleteFile("GONE.CRD"));
    // In directory order: JOB1 (replaced), EMPTY, SITE, A.B.C.
    const std::vector<const Sent*> listed = {&sent[5], &sent[1], &sent[2], &sent[3]};
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, card.GetFileList(nullptr, &list));
    std::string expected;
    size_t i = 0;
    for (DeviceFileRecord* r = list; r; r = r->next, ++i) {
        // Stops the test before a listing that is too long reads past the expected names; the
        // count after the loop catches one that is too short.
        ASSERT_LT(i, listed.size());
        EXPECT_STREQ(listed[i]->cardName, r->name);
        expected += std::string(listed[i]->cardName) + " " + std::to_string(listed[i]->bytes.size()) + "\n";
    }
    EXPECT_EQ(listed.size(), i);
    FreeDeviceFileRecords(list);
    manager.reset(); // everything on the card

    const char* folderForReader = getenv("TESSARUN_CARD_IMAGE_DIR");
    // Without the folder the test ends here, having checked the listing only.
    if (!folderForReader || !*folderForReader) return;
    const std::string out = folderForReader;
    ASSERT_TRUE(
        testkit::WriteFileBytes(out + "\\card.img", std::string(reader->image.begin(), reader->image.end())));
    ASSERT_TRUE(testkit::WriteFileBytes(out + "\\listing.expected", expected));
    CreateDirectoryA((out + "\\files").c_str(), nullptr);
    // Written under their card names and from the bytes as sent, without the file that was
    // replaced and the one that was deleted.
    for (const Sent* file : listed)
        ASSERT_TRUE(testkit::WriteFileBytes(out + "\\files\\" + file->cardName, file->bytes));
}

} // namespace
} // namespace instdrv_test
