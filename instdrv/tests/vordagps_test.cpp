// The VORDAGPS frame link and device against a receiver emulator written from the frame
// tables: STX 66 99, type, little-endian length, body, XOR check, ETX; acknowledgements,
// identification and data replies, directory records of 24 bytes, deletes by position and
// the erase reply.
#include "../devices/vordagps/tcomms.h"
#include "../devices/vordagps/vordagpsdevice.h"
#include "boxanswerer.h"
#include "fake_nodes.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "testkit.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Taking ints lets a test write values above 0x7F plainly; the cast keeps the low eight bits of
// each, so 0x99 becomes the byte 99.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

// A frame: STX 66 99, type, length (type to check byte), body, XOR of type, length and body, ETX.
std::string Frame(uint8_t type, const std::string& body) {
    // The four bytes added are the type, the two length bytes and the check. STX and ETX are not
    // counted, so a whole frame is length + 4 bytes long: a body of two gives length 6 and a frame
    // of 10.
    const size_t length = body.size() + 4;
    std::string inner = std::string(1, char(type)) + char(length & 0xFF) + char(length >> 8) + body;
    // For an acknowledgement the check runs over 06 06 00 00 00 and comes to 0, as the type and
    // the low length byte cancel out.
    uint8_t check = 0;
    for (char c : inner)
        check ^= uint8_t(c);
    return std::string("\x02\x66\x99", 3) + inner + char(check) + '\x03';
}

std::string Ack() {
    return Frame(0x06, std::string(2, '\0'));
}

// The body has eight bytes before the data: the more flag is the fifth, and the seventh and eighth
// hold the data length, low byte first. A full block of 256 bytes thus makes a body of 264 and a
// frame of 272.
std::string DataReply(const std::string& data, bool more, bool pad) {
    std::string body =
        Bytes({0, 0, 0, 0, more ? 1 : 0, 0}) + char(data.size() & 0xFF) + char(data.size() >> 8) + data;
    // The pad byte is counted in the frame's length but not in the data length, so a reader that
    // took the rest of the body as data would get one byte too many.
    if (pad) body += '\0';
    return Frame(0x06, body);
}

// A directory record: id, 3 bytes, size in KB, the name blank-padded to 8, 8 more bytes.
std::string Record(int id, uint32_t kilobytes, const std::string& name) {
    std::string record = Bytes({id, 0x11, 0x22, 0x33});
    // The size goes out low byte first: 3 kilobytes become 03 00 00 00.
    for (int i = 0; i < 4; ++i)
        record += char(kilobytes >> (8 * i));
    std::string padded = name;
    // The resize works both ways: a short name is filled up with blanks, a longer one is cut to 8,
    // so the record stays at 4 + 4 + 8 + 8 = 24 bytes.
    padded.resize(8, ' ');
    return record + padded + std::string(8, '\x5A');
}

// The listed kilobytes and the body are independent, so a test can list a file as 0 KB and still
// serve 600 bytes of it.
struct VordaFile {
    int id;
    std::string name;
    uint32_t kilobytes;
    std::string body;
};

class VordaReceiver {
public:
    // The listener holds this object's address, so the receiver has to stay where it is and live
    // as long as the instrument may still pass bytes to it.
    explicit VordaReceiver(ScriptedInstrument& instrument) {
        instrument.SetListener(
            [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
    }
    std::vector<VordaFile> files;
    std::string listingData; // the data of the listing's one page, when given
    bool refuseCommands = false;
    // A hostile receiver: these bytes answer every block request of a download, the
    // acknowledgement included (empty: silence); or it never stops sending full pages.
    bool scriptedData = false;
    std::string dataBytes;
    bool endlessFile = false, endlessListing = false;
    std::vector<std::string> frames; // every frame heard
    std::vector<int> deletedPositions;
    int erases = 0;

private:
    // The bytes may arrive in pieces or with several frames at once. They gather in pending_, and
    // every complete frame is cut off the front, recorded and answered in order; the rest waits
    // for the next call.
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        pending_ += bytes;
        // Six bytes are the least that show the length: three of STX, the type and the two length
        // bytes.
        while (pending_.size() >= 6) {
            const size_t length = uint8_t(pending_[4]) | uint8_t(pending_[5]) << 8;
            if (pending_.size() < length + 4) return;
            const std::string frame = pending_.substr(0, length + 4);
            pending_.erase(0, length + 4);
            frames.push_back(frame);
            // The body starts after those six bytes and is length - 4 long. A command with length
            // 0x0A therefore has a body of 6 bytes, which is what Answer indexes up to body[5].
            Answer(self, uint8_t(frame[3]), frame.substr(6, length - 4), at);
        }
    }
    void Answer(ScriptedInstrument& self, uint8_t type, const std::string& body, DWORD at) {
        // A delete has a frame type of its own and a different body, so it is handled before the
        // command fields are read. The position is kept for the test and a bare acknowledgement is
        // the whole answer; the files list is not changed.
        if (type == 0x49) {
            deletedPositions.push_back(uint8_t(body[1]));
            self.Send(Ack(), at + 1);
            return;
        }
        const uint8_t command = uint8_t(body[0]);
        // For command 0x82 the value in a tells a listing (0xFF) from a download (0x20), and for a
        // download b is matched with the file id. The block number comes low byte first and counts
        // from 0.
        const uint8_t b = uint8_t(body[2]), a = uint8_t(body[3]);
        const int block = uint8_t(body[4]) | uint8_t(body[5]) << 8;
        if (refuseCommands) {
            self.Send(Frame(0x15, "\x00\x00"), at + 1);
            return;
        }
        // This has to come before the reply is begun, since the scripted bytes stand in for the
        // acknowledgement too. Listings pass by, because their a is 0xFF.
        if (command == 0x82 && a == 0x20 && scriptedData) {
            if (!dataBytes.empty()) self.Send(dataBytes, at + 1);
            return;
        }
        std::string reply = Ack();
        // The pages built here have the more flag set whatever the block number, so the other side
        // must find its own reason to stop.
        if (command == 0x82 && ((a == 0x20 && endlessFile) || (a == 0xFF && endlessListing))) {
            std::string page;
            if (a == 0x20) {
                page = std::string(256, char(block));
            } else {
                // Ten records fill a page of 240 bytes. The names go on from page to page, block 3
                // giving E30 to E39, while the ids start again at 1.
                for (int i = 0; i < 10; ++i)
                    page += Record(1 + i, 1, "E" + std::to_string(block * 10 + i));
            }
            self.Send(reply + DataReply(page, true, false), at + 1);
            return;
        }
        if (command == 0x83) {
            reply += Frame(0x06, "R2" + std::string(24, '\x01'));
        } else if (command == 0x80) {
            ++erases;
            reply += Frame(0x06, std::string(14, '\0'));
        } else if (command == 0x82 && a == 0xFF) {
            // A test's own listingData takes the place of the records made from files, which
            // allows listings that no set of files could give, such as one with a cut record.
            std::string data = listingData;
            if (data.empty())
                for (const VordaFile& f : files)
                    data += Record(f.id, f.kilobytes, f.name);
            // Ten records a page; an empty page ends the listing.
            const std::string page = data.substr(std::min(data.size(), size_t(block) * 240), 240);
            // The more flag is set for every page that has data, the last one included, so the end
            // shows on the page after it. Thirteen files make 312 bytes: pages of 240 and 72 and
            // then an empty one. Even blocks carry the pad byte, so both frame shapes occur.
            reply += DataReply(page, !page.empty(), block % 2 == 0);
        } else if (command == 0x82 && a == 0x20) {
            for (const VordaFile& f : files) {
                if (f.id != b) continue;
                // The start is held to the body's size because substr throws when it begins past
                // the end. A body of 600 bytes gives pieces of 256, 256 and 88.
                const std::string piece = f.body.substr(std::min(f.body.size(), size_t(block) * 256), 256);
                // Unlike a listing, a download clears the flag on its last piece: for 600 bytes,
                // block 1 gives 512 < 600 and block 2 gives 768, so no more follows.
                const bool more = size_t(block + 1) * 256 < f.body.size();
                reply += DataReply(piece, more, block % 2 == 1);
            }
        }
        // The acknowledgement and the reply go out as one run of bytes, so the link must find the
        // second frame right behind the first. A command or file id that nothing above matched
        // gets the acknowledgement alone.
        self.Send(reply, at + 1);
    }
    std::string pending_;
};

class VordaTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // The instrument has to be on the port before OpenPort, which would otherwise find nothing
        // to open.
        instrument.PlugInto(creation);
        comm.reset(new TComms(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
    }
    void TearDown() override {
        // The link was built on the base fixture's settings, so it goes before the base takes its
        // own things down.
        comm.reset();
        LinkTest::TearDown();
    }
    std::vector<std::string> Names(DeviceFileRecord* list) {
        std::vector<std::string> names;
        for (DeviceFileRecord* r = list; r; r = r->next)
            names.push_back(r->name);
        return names;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // The base fixture's instrument is already built when this member is, so the receiver is
    // listening before SetUp opens the port.
    VordaReceiver receiver{instrument};
    std::unique_ptr<TComms> comm;
    testkit::TempFolder folder;
};

TEST_F(VordaTest, TheFirstListingRequestByteForByte) {
    receiver.files = {{7, "ABC", 3, ""}};
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list)) << comm->errorText;
    // The count is asserted before the frames are indexed. More than two may come, since a page
    // with records is followed by a request for the next.
    ASSERT_GE(receiver.frames.size(), 2u);
    // The identification goes first, command 0x83. Its check is 10 ^ 0A ^ 83 ^ 04 = 9D.
    EXPECT_EQ(Bytes({0x02, 0x66, 0x99, 0x10, 0x0A, 0x00, 0x83, 0x04, 0x00, 0x00, 0x00, 0x00, 0x9D, 0x03}),
              receiver.frames[0]);
    // The listing's first page differs in the command, 82, and in the FF that marks a listing,
    // which turns the check into 63.
    EXPECT_EQ(Bytes({0x02, 0x66, 0x99, 0x10, 0x0A, 0x00, 0x82, 0x04, 0x00, 0xFF, 0x00, 0x00, 0x63, 0x03}),
              receiver.frames[1]);
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("ABC.HX5", list->name) << "ABC and five blanks";
    EXPECT_EQ(3u * 1024, list->size);
    EXPECT_EQ(7u, list->deviceValue) << "the file id travels with the record";
    FreeDeviceFileRecords(list);
}

TEST_F(VordaTest, APartialRecordAtTheEndIsPassedOver) {
    // The second record stops after 12 of its 24 bytes, in the middle of the name, so the page is
    // 36 bytes long and its last half record must not become a file.
    receiver.listingData = Record(1, 1, "ONE") + Record(2, 2, "TWO").substr(0, 12);
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
    EXPECT_EQ(std::vector<std::string>{"ONE.HX5"}, Names(list));
    FreeDeviceFileRecords(list);
}

TEST_F(VordaTest, ListingsSpanPages) {
    // Thirteen records need two pages of ten, so the last name is reached only if the second page
    // is asked for and joined to the first.
    for (int i = 0; i < 13; ++i)
        receiver.files.push_back({i + 1, "F" + std::to_string(i), 1, ""});
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
    const std::vector<std::string> names = Names(list);
    ASSERT_EQ(13u, names.size());
    EXPECT_EQ("F12.HX5", names.back());
    FreeDeviceFileRecords(list);
}

TEST_F(VordaTest, ARefusalEndsACommandWithoutAnotherTry) {
    receiver.refuseCommands = true;
    // SendCommand reports failure with a value other than 0, the reverse of GetFileList and
    // ReceiveFile, which return 1 for success.
    EXPECT_NE(0, comm->SendCommand(0x83, 0, 0));
    EXPECT_STREQ("Error getting response", comm->errorText);
    // One frame means that a refusal is taken as an answer. Garbled or missing replies are the
    // ones that get further tries.
    EXPECT_EQ(1u, receiver.frames.size());
}

TEST_F(VordaTest, AFileListedAsZeroKilobytesDownloadsWhole) {
    std::string body;
    for (int i = 0; i < 600; ++i)
        body += char(i * 7);
    receiver.files = {{4, "SMALL", 0, body}};
    DeviceFileRecord request = {};
    strcpy(request.name, "SMALL.HX5");
    const std::string path = folder.File("SMALL.HX5");
    strcpy(request.pcPath, path.c_str());
    // Both the listing and the request say 0, so the link cannot take the size as a bound or as a
    // reason to stop early. It has to fetch the three blocks that the more flag announces.
    request.size = 0;
    request.deviceValue = 4;
    ASSERT_EQ(1, comm->ReceiveFile(&request)) << comm->errorText;
    EXPECT_EQ(body, ReadFile(path));
}

TEST_F(VordaTest, AFailingPcWriteIsAFileError) {
    receiver.files = {{4, "SMALL", 1, std::string(600, 'x')}};
    // The subclass swaps the writer for one in memory with a limit, so a failing write can be
    // brought about without filling a disk.
    class MemoryTComms : public TComms {
    public:
        using TComms::TComms;
        MemoryPcFile file;

    protected:
        std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile&) override { return file.Writer(); }
    };
    // The fixture's link gives up the port first and the instrument is plugged in again, so that
    // the second link can open it.
    comm.reset();
    instrument.PlugInto(creation);
    MemoryTComms memory(&settings);
    ASSERT_EQ(1, memory.OpenPort());
    // The limit lies below the file's 600 bytes but above the first block of 256, so the failure
    // comes in the middle of the download.
    memory.file.limit = 300;
    DeviceFileRecord request = {};
    strcpy(request.name, "SMALL.HX5");
    strcpy(request.pcPath, folder.File("SMALL.HX5").c_str());
    request.size = 1024;
    request.deviceValue = 4;
    EXPECT_EQ(0, memory.ReceiveFile(&request));
    EXPECT_STREQ("File error.", memory.errorText);
}

TEST_F(VordaTest, DeletesOnlyANameListedOnce) {
    receiver.files = {{1, "A", 1, ""}, {2, "TWICE", 1, ""}, {3, "TWICE", 1, ""}, {4, "B", 1, ""}};
    // The position is the place in the listing counted from 0, not the file's id: B has id 4 and
    // position 3. TWICE has two places, so it is refused as if it did not exist, rather than one
    // of them being picked.
    const struct {
        const char* name;
        int result;
        int position; // -1: no delete frame
    } cases[] = {{"B.HX5", 1, 3}, {"TWICE.HX5", 0, -1}, {"NONE.HX5", 0, -1}, {"A.HX5", 1, 0}};
    for (const auto& c : cases) {
        receiver.deletedPositions.clear();
        EXPECT_EQ(c.result, comm->DeleteFile(c.name)) << c.name;
        if (c.position < 0) {
            EXPECT_TRUE(receiver.deletedPositions.empty()) << c.name;
            EXPECT_STREQ("Remote file does not exist", comm->errorText) << c.name;
        } else {
            EXPECT_EQ(std::vector<int>{c.position}, receiver.deletedPositions) << c.name;
        }
    }
}

// The hostile receivers: a download of file 4, listed at 2 kilobytes, or a listing, on a link
// that is open; each row's receiver answers the block requests in its own wrong way.
const uint32_t kListedKilobytes = 2;

class VordaHostile : public VordaTest, public testing::WithParamInterface<HostileCase> {
protected:
    HostileOutcome Run() {
        const HostileCase& row = GetParam();
        // The link is opened before the byte count and the clock are read, so the outcome covers
        // the one command and not the connect.
        EXPECT_EQ(1, comm->OpenLink()) << comm->errorText;
        const size_t before = BytesTaken(instrument);
        const DWORD start = serialio_test::TestClock::Now();
        std::unique_ptr<CancelAt> cancel;
        // Scripted data is on for every row unless its case turns it off. With dataBytes left
        // empty it means silence, which is also what the vanished port and the cancel rows wait
        // in.
        receiver.scriptedData = true;
        const std::string reply = DataReply(std::string(256, 'r'), true, false);
        switch (row.hostility) {
        case Hostility::kSilence:
            break;
        case Hostility::kNoFrameStart:
            receiver.dataBytes = EndlessBytes('j');
            break;
        case Hostility::kNoFrameEnd: // a good frame start, then bytes without end
            // The first six bytes promise a frame of length 268. The junk fills that frame, so it
            // cannot pass its end, and then runs on as noise before the next one.
            receiver.dataBytes = Ack() + reply.substr(0, 6) + EndlessBytes('d');
            break;
        case Hostility::kCutLine:
            // The reply breaks off after 100 of its 272 bytes and nothing follows, so each try has
            // to run into its time-out.
            receiver.dataBytes = Ack() + reply.substr(0, 100);
            break;
        case Hostility::kVanishedPort:
            VanishAt(instrument, start + 50, LLC_ERR_NO_SUCH_PORT);
            break;
        case Hostility::kCancel:
            // The cancel comes 2000 ms into a wait of 5000, so the test shows that the wait itself
            // is broken off.
            cancel.reset(new CancelAt(start + 2000, comm->Session().Token()));
            cancel->OnMessages(linkClock);
            break;
        case Hostility::kShortFile:
            // A well-formed last block of 100 bytes, while the request says 2048: the frames are
            // good and the length alone gives the failure.
            receiver.dataBytes = Ack() + DataReply(std::string(100, 's'), false, false);
            break;
        case Hostility::kLongFile:
            // The scripted branch is asked first in Answer, so it must be off for the endless file
            // to be served.
            receiver.scriptedData = false;
            receiver.endlessFile = true;
            break;
        case Hostility::kEndlessListing:
            receiver.endlessListing = true;
            break;
        }
        // The folder is noted before the command runs, so that what the download leaves behind can
        // be told from what was there.
        FolderWatch watch(folder.Path());
        int result = 0;
        listed = nullptr;
        if (row.hostility == Hostility::kEndlessListing) {
            result = comm->GetFileList(nullptr, &listed);
        } else {
            DeviceFileRecord request = {};
            strcpy(request.name, "FOUR.HX5");
            strcpy(request.pcPath, folder.File("FOUR.HX5").c_str());
            request.size = kListedKilobytes * 1024;
            request.deviceValue = 4;
            result = comm->ReceiveFile(&request);
        }
        HostileOutcome outcome;
        // A cancelled row is timed from the cancel, not from the start. Its 2000 ms of planned
        // waiting would otherwise count against a limit of 0.
        outcome.took = serialio_test::TestClock::Now() - (cancel ? cancel->At() : start);
        outcome.failed = result == 0;
        outcome.text = comm->errorText;
        outcome.bytesTaken = BytesTaken(instrument) - before;
        outcome.fileClaimed = watch.Claimed("FOUR.HX5");
        outcome.partialLeft = watch.OtherNewFile("FOUR.HX5");
        return outcome;
    }
    void TearDown() override {
        // The list is freed here and not in Run, so the test body can still look at the pointer.
        // In a passing run it is null by then.
        FreeDeviceFileRecords(listed);
        VordaTest::TearDown();
    }
    DeviceFileRecord* listed = nullptr;
};

TEST_P(VordaHostile, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam(), Run());
    // For the download rows this holds because Run sets the pointer to null; for the listing row
    // it shows that the records already read were not handed out.
    EXPECT_EQ(nullptr, listed) << "an endless listing hands no records";
}

// The receive time-out of a wait is 5000 ms. An acknowledgement is 10 bytes, a full data reply
// 272; before a frame's STX at most 1024 bytes are skipped: a search reads them, the STX's
// place and the byte that passes the bound.
const DWORD kWait = 5000;
const size_t kAckBytes = 10, kReplyBytes = 272, kMostSkipped = TComms::kMostSkipped + 2;
// Silence costs one wait of 5000 ms, while a cut reply costs three, one for each try. For the long
// file, 2048 listed bytes and 1024 of slack make 12 blocks; the 13th brings 3328 bytes and passes
// the bound.
const HostileCase kVordaCases[] = {
    {Hostility::kSilence, "Error getting response", kWait + 50, 0},
    {Hostility::kNoFrameStart, "Error getting response", 50, kMostSkipped},
    // Three tries: the bad reply's start and body, then junk where the next acknowledgement
    // should start.
    {Hostility::kNoFrameEnd, "Error getting response", 50, kAckBytes + kReplyBytes + kMostSkipped},
    {Hostility::kCutLine, "Error getting response", 3 * kWait + 50, 0},
    {Hostility::kVanishedPort, "Error getting response (port error -14)", 60, 0},
    {Hostility::kCancel, "Transfer cancelled by user.", 0, 0},
    {Hostility::kShortFile, "File read length error", 50, 0},
    // Blocks up to the one that passes the listing's kilobyte of slack.
    {Hostility::kLongFile, "File read length error", 50, 13 * (kAckBytes + kReplyBytes)},
    {Hostility::kEndlessListing, "Error getting response", 50 * 6554, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, VordaHostile, testing::ValuesIn(kVordaCases));

// A listing and the downloads once more over a seeded faulty line: one that only delays bytes
// within the time-out changes nothing; one that also loses and garbles them makes commands fail
// (the check byte refuses what was garbled) within three tries each, and no file is claimed
// that is not whole.
class VordaFaultyLine : public VordaTest, public testing::WithParamInterface<FaultyRun> {};

TEST_P(VordaFaultyLine, EndsCleanlyAndClaimsOnlyWholeFiles) {
    const FaultyRun& run = GetParam();
    // This test has an instrument and an emulator of its own, made from the row's seed, so a
    // failing row can be run again with the same faults. The fixture's receiver takes no part.
    ScriptedInstrument faulty(run.seed);
    VordaReceiver emulator(faulty);
    // An ASSERT inside a helper leaves just the helper, so this wrapper is needed to stop the test
    // when the link could not be opened.
    ASSERT_NO_FATAL_FAILURE(OpenOverFaultyRun(comm, faulty, creation, settings, run));
    // At 256 bytes a block, 1000 bytes take 4 blocks and 3000 take 12, the numbers in the time
    // bound below.
    emulator.files = {{1, "ONE", 1, std::string(1000, '1')}, {2, "THREE", 3, std::string(3000, '3')}};
    // The bound checked at the end is 19 commands, three tries each and two waits a try: 3 * 19 *
    // 2 * 5000 = 570000 ms of test-clock time.
    const DWORD start = serialio_test::TestClock::Now();
    DeviceFileRecord* list = nullptr;
    const int listedAll = comm->GetFileList(nullptr, &list);
    // Full results are asked just of the rows that delay bytes. The others may lose the listing or
    // a file, and are held to the time bound and to the files left in the folder.
    if (run.whole) {
        EXPECT_EQ(1, listedAll) << comm->errorText;
        EXPECT_EQ((std::vector<std::string>{"ONE.HX5", "THREE.HX5"}), Names(list));
    }
    const int received =
        ReceiveEachListed(*comm, list, folder.Path(), [&](const std::string& name) -> const std::string* {
            // The lookup gives the body that a listed name should have, or null for a name the
            // emulator does not hold.
            for (const VordaFile& f : emulator.files)
                if (f.name + ".HX5" == name) return &f.body;
            return nullptr;
        });
    if (run.whole) {
        EXPECT_EQ(2, received);
    }
    // The connect, a listing of two pages and downloads of 4 and 12 blocks, three tries each.
    EXPECT_LT(serialio_test::TestClock::Now() - start, 3 * (1 + 2 + 4 + 12) * 2 * kWait);
    ExpectOnlyFiles(folder.Path(), {"ONE.HX5", "THREE.HX5"});
}

const FaultyRun kVordaRuns[] = {
    {1, 0, 0, 300, true},  {2, 0, 0, 300, true},  {3, 0, 0, 300, true},
    {4, 1, 1, 300, false}, {5, 1, 1, 300, false}, {6, 1, 0, 300, false},
};
INSTANTIATE_TEST_SUITE_P(Seeds, VordaFaultyLine, testing::ValuesIn(kVordaRuns));

TEST_F(VordaTest, TheDeviceErasesAfterTheWarning) {
    // The device opens a link of its own on the same port, so the fixture's link has to let go and
    // the instrument is plugged in anew.
    comm.reset();
    instrument.PlugInto(creation);
    VordaGPSDevice& device = TheVordaGPSDevice();
    ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    {
        // The inner scope ends this answerer before the next is made, so its No cannot reach the
        // second box.
        testkit::BoxAnswerer no(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDNO);
        EXPECT_EQ(E_FAIL, device.DeleteAll());
    }
    // Not one frame since the fixture was set up: the warning comes before any talk with the
    // receiver, the identification included.
    EXPECT_TRUE(receiver.frames.empty());
    {
        testkit::BoxAnswerer yes(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDYES);
        EXPECT_EQ(S_OK, device.DeleteAll());
    }
    EXPECT_EQ(1, receiver.erases);
    DWORD bits = 0;
    EXPECT_EQ(S_OK, device.GetCapabilities(&bits));
    EXPECT_EQ(0x0E38u, bits);
    device.Close();
}

} // namespace
} // namespace instdrv_test
