// The VQX57/55 Z-Bin link (BComms) and feature-code block link (FComms) against the collector
// emulator on the scripted instrument: the handshake and parameter exchange, listings, the
// summed job stream, the block transfer with its CRCs, the ZMODEM legs' failures and the
// error texts.
#include "bcomms.h"
#include "fcomms.h"

#include "faulty_line.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "testkit.h"
#include "vqx_collector_emulator.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace instdrv_test {
namespace {

// ASCII control bytes with which the tests let the collector answer a record. ACK takes it; to a
// name line CAN and NAK are refusals with texts of their own, while CAN to the repeated file
// header ends a block-link send that still counts as done.
const char kAck = 6, kCan = 24, kNak = 21;

// The links on the line given (the hostile cases: on the clean line, which they make hostile).
template <class Link>
class VqxLinkFixture : public LinkTest {
protected:
    explicit VqxLinkFixture(Line line) : line_(line) {}
    // Plugs the instrument in and sets the line's behaviour before the link exists, so the link
    // meets the scripted port from its first call. The default of 9600 baud leads to blocks of
    // 2048 bytes, on which the expected block lengths below rest.
    void Make(uint32_t baud = 9600) {
        settings = Settings(1, baud);
        instrument.PlugInto(creation);
        FaultyLine(instrument, line_, kLongFaultyDelay);
        // The new link is built before the old one is destroyed, as reset() takes a finished
        // pointer. Tests that call Make in a loop therefore empty vqx at the end of each pass, or
        // two links would share the port and the settings for a moment.
        vqx.reset(new Link(&settings));
    }
    // The link goes first because it holds a pointer to the base's settings and talks to the
    // base's instrument. Left to the destructor, it would outlive whatever the base's TearDown
    // takes down.
    void TearDown() override {
        vqx.reset();
        LinkTest::TearDown();
    }
    // Walks the list through next and copies the names; a null list gives an empty vector. The
    // records stay the caller's, who still has to free them.
    std::vector<std::string> Names(DeviceFileRecord* list) {
        std::vector<std::string> names;
        for (DeviceFileRecord* r = list; r; r = r->next)
            names.push_back(r->name);
        return names;
    }
    std::vector<uint16_t> Commands() const {
        std::vector<uint16_t> result;
        for (const auto& p : collector.packets)
            result.push_back(p.command);
        return result;
    }

    // Declared before vqx, so it is destroyed after it: a link that says goodbye in its destructor
    // still finds the collector there.
    VqxCollectorEmulator collector{instrument};
    std::unique_ptr<Link> vqx;
    testkit::TempFolder folder{"vqx"};

private:
    Line line_;
};

// Every test of the links runs on the clean and on the faulty line.
template <class Link>
class VqxLinkTest : public VqxLinkFixture<Link>, public testing::WithParamInterface<Line> {
protected:
    // GetParam() is static in GoogleTest and its value is set before the fixture is built, so it
    // can be used here although the WithParamInterface base is not constructed yet.
    VqxLinkTest() : VqxLinkFixture<Link>(GetParam()) {}
};

using BCommsTest = VqxLinkTest<BComms>;
using FCommsTest = VqxLinkTest<FComms>;
// LineName turns the parameter into the test's suffix, so a failure shows which of the two lines
// it happened on.
INSTANTIATE_TEST_SUITE_P(Lines, BCommsTest, testing::Values(Line::kClean, Line::kFaulty), LineName);
INSTANTIATE_TEST_SUITE_P(Lines, FCommsTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

// ----- Handshake -----

TEST_P(BCommsTest, SynchronisesOnTheSecondTryAndAgreesTheBlockSize) {
    // The block size follows from the baud rate: the slower line gets the larger block, 2048 bytes
    // at 9600 against 1024 at 19200.
    struct Case {
        uint32_t baud;
        uint16_t blockSize;
    };
    for (const Case& c : {Case{9600, 2048}, Case{19200, 1024}}) {
        SCOPED_TRACE(c.baud);
        // The collector outlives the pass, so its counters and records are set back here. One
        // silent sync makes the link ask again, hence the 2 syncs expected below.
        collector.silentSyncs = 1;
        collector.syncs = 0;
        collector.parameterRecords.clear();
        Make(c.baud);
        ASSERT_EQ(1, vqx->Connect()) << vqx->errorText;
        EXPECT_EQ(2, collector.syncs);
        ASSERT_EQ(1u, collector.parameterRecords.size());
        // The parameter record is 27 bytes: three 16-bit words, the third being the block size,
        // then a text field of 21 bytes. On BComms' first try that field is all zeros.
        EXPECT_EQ(Le16(0) + Le16(0) + Le16(c.blockSize) + std::string(21, '\0'),
                  collector.parameterRecords[0]);
        EXPECT_EQ(c.blockSize, vqx->BlockSize());
        EXPECT_EQ(1, vqx->connected);
        // A second Connect on an open link must send nothing; the sync count staying at 2 shows
        // that it did not start the handshake again.
        EXPECT_EQ(1, vqx->Connect()) << "an open link answers at once";
        EXPECT_EQ(2, collector.syncs);
        vqx.reset();
    }
}

TEST_P(BCommsTest, ParameterRetryCarriesTheLinkName) {
    // Makes the first parameter exchange fail to settle, so the link sends its record a second
    // time, now with its name in the text field.
    collector.otherSizeOnce = true;
    Make();
    ASSERT_EQ(1, vqx->Connect()) << vqx->errorText;
    ASSERT_EQ(2u, collector.parameterRecords.size());
    EXPECT_EQ(std::string(21, '\0'), collector.parameterRecords[0].substr(6));
    // substr(6) skips the three words. The name is cut to the field's 21 characters and fills it,
    // with no closing zero inside it.
    EXPECT_EQ("VQX57/55 (Z-Bin forma", collector.parameterRecords[1].substr(6));
}

TEST_P(BCommsTest, SilentCollectorGivesErrorConnecting) {
    // Far more silence than the link has patience for: it gives up after its third sync.
    collector.silentSyncs = 100;
    Make();
    EXPECT_EQ(0, vqx->Connect());
    EXPECT_STREQ("Error connecting.", vqx->errorText);
    EXPECT_EQ(3, collector.syncs);
    EXPECT_EQ(0, vqx->connected);
}

TEST_P(FCommsTest, ParameterTextsOfTheBlockLink) {
    collector.otherSizeOnce = true;
    Make();
    ASSERT_EQ(1, vqx->Connect());
    ASSERT_EQ(2u, collector.parameterRecords.size());
    // Unlike BComms, this link names itself on the first try too. The 17 characters are filled up
    // with 4 zeros to 21; the longer text of the retry is cut at 21 instead.
    EXPECT_EQ(std::string("VQX57/55 (FCodes)") + std::string(4, '\0'),
              collector.parameterRecords[0].substr(6));
    EXPECT_EQ("VQX57/55 FCodes (Bina", collector.parameterRecords[1].substr(6));
    vqx->Disconnect();
    // The block link closes with command 0x147, where BComms uses 0x148 when it closes around a
    // receive.
    EXPECT_EQ(0x147, collector.packets.back().command);
}

// ----- Listings -----

TEST_P(BCommsTest, ListsCleanedNamesWithTheKindsExtensions) {
    // The arguments are name, size, kind, device value and record count. A block of kind 0 ends
    // the listing, so it must come last.
    collector.afterCommand[0x141] = {DirectoryBlock("Road 1", 300, 0x02, 7, 12),
                                     DirectoryBlock("site.xfm", 40, 0x10, 9, 0),
                                     DirectoryBlock("", 0, 0, 0, 0)};
    Make();
    ASSERT_EQ(1, vqx->Connect());
    // A list of kind numbers ended by 0. Number n sets bit n - 1 of the mask sent to the
    // collector: 1 gives 0x01 and 4 gives 0x08, together the argument 0x09 checked below.
    const uint32_t filter[] = {1, 4, 0};
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, vqx->GetFileList(filter, &list)) << vqx->errorText;
    // A job's name loses its blank, is put in capitals and gets the extension of kind 0x02; the
    // name of kind 0x10 stays as it came. Both kinds lie outside the mask 0x09, so the link passes
    // on what the collector lists without filtering it again.
    EXPECT_EQ((std::vector<std::string>{"ROAD1.VQX", "site.xfm"}), Names(list));
    ASSERT_TRUE(list && list->next);
    EXPECT_EQ(0x02u, list->kind);
    EXPECT_EQ(300u, list->size);
    EXPECT_EQ(7u, list->deviceValue);
    EXPECT_EQ(0x10u, list->next->kind);
    // The count is looked up by device value, not by name. The link keeps it because a later
    // receive of that job measures the number of lines against it.
    EXPECT_EQ(12u, vqx->ListedRecordCount(7));
    EXPECT_EQ(0x141, collector.packets.back().command);
    EXPECT_EQ(0x09, collector.packets.back().argument);
    FreeDeviceFileRecords(list);
}

TEST_P(BCommsTest, KindMasksOfFilterLists) {
    // The order of the numbers does not matter: all eight set all eight bits, 0xFF, and so does a
    // null filter.
    const uint32_t all[] = {4, 1, 2, 6, 5, 3, 7, 8, 0};
    // 9 is outside the range 1 to 8 and ends the reading like a 0 would. The 1 behind it is not
    // reached, and the mask is 0x02 rather than 0x03.
    const uint32_t cut[] = {2, 9, 1, 0};
    EXPECT_EQ(0xFF, VqxKindMask(all));
    EXPECT_EQ(0xFF, VqxKindMask(nullptr));
    EXPECT_EQ(0x02, VqxKindMask(cut));
}

TEST_P(BCommsTest, FirstBlockOfKindZeroGivesAnEmptyList) {
    collector.afterCommand[0x141] = {DirectoryBlock("", 0, 0, 0, 0)};
    Make();
    ASSERT_EQ(1, vqx->Connect());
    // A pointer that is neither null nor valid, so the check for null proves that GetFileList
    // wrote the result itself. An empty listing is a success, not an error.
    DeviceFileRecord* list = reinterpret_cast<DeviceFileRecord*>(1);
    EXPECT_EQ(1, vqx->GetFileList(nullptr, &list));
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(0xFF, collector.packets.back().argument);
}

TEST_P(BCommsTest, UnacknowledgedListPacketFailsWithItsText) {
    // The connection is made as usual and the listing's own packet goes unanswered, so the failure
    // comes from GetFileList and not from Connect.
    collector.silentCommands = {0x141};
    Make();
    ASSERT_EQ(1, vqx->Connect());
    DeviceFileRecord* list = nullptr;
    EXPECT_EQ(0, vqx->GetFileList(nullptr, &list));
    EXPECT_EQ(nullptr, list);
    EXPECT_STREQ("Error getting response", vqx->errorText);
}

TEST_P(FCommsTest, ListsEveryNameCleanedFrom37ByteBlocks) {
    // The block link's directory blocks are 37 bytes long, against BComms' 41. The closing block
    // of kind 0 must have that length too, or the link would wait for the rest of it.
    collector.afterCommand[0x141] = {
        DirectoryBlock("MY FILE.XYZ", 10, 0x10, 1, 0, 37), DirectoryBlock("codes", 20, 0x08, 2, 0, 37),
        DirectoryBlock("gps 1", 20, 0x80, 3, 0, 37), DirectoryBlock("", 0, 0, 0, 0, 37)};
    Make();
    ASSERT_EQ(1, vqx->Connect());
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, vqx->GetFileList(nullptr, &list));
    // The cleaning here takes out blanks and the dot, puts the name in capitals and cuts it at 8
    // characters: MY FILE.XYZ becomes MYFILEXYZ, then MYFILEXY. Kinds 0x08 and 0x80 then get .FCS
    // and .PS; kind 0x10 gets no extension.
    EXPECT_EQ((std::vector<std::string>{"MYFILEXY", "CODES.FCS", "GPS1.PS"}), Names(list));
    FreeDeviceFileRecords(list);
}

// ----- The summed job stream -----

struct StreamCase {
    // The digits the collector sends as its sum, and what must come of them: the result, the error
    // text and the bytes of the file on disk.
    const char* check;
    int result;
    const char* text;
    const char* file;
};

TEST_P(BCommsTest, JobStreamWithItsCheckNumber) {
    // The sum covers the characters of the lines without CR and LF and without the two bytes after
    // STX: 97 + 98 + 99 = 294 for "abc". On a mismatch the file is kept and a warning line with
    // both sums is added to it. The sent digits are read as a number, so "0" shows up as 00000.
    const StreamCase cases[] = {
        {"00294", 1, "Transfer complete.", "abc\r\n"},
        {"00300", 0, "Bad checksum", "abc\r\n13NMWarning: Bad checksum Internal: 00294 VQX: 00300\r\n"},
        {"0", 0, "Bad checksum", "abc\r\n13NMWarning: Bad checksum Internal: 00294 VQX: 00000\r\n"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.check);
        collector.packets.clear();
        // The answer is three words, the last of them the number of files, then the header record
        // of the file.
        collector.afterCommand[0x14A] = {Le16(0) + Le16(0) + Le16(1), FileHeaderRecord("ROAD1", 5, 2)};
        // The stream opens with STX and two bytes that do not reach the file. ETX on a line of its
        // own ends the job, and the check number follows as a last line.
        collector.streamAfter[0x14A] = std::string("\x02xx") + "abc\r\n" + "\x03\r\n" + c.check + "\r\n";
        Make();
        ASSERT_EQ(1, vqx->Connect());
        DeviceFileRecord record = {};
        record.kind = 0x02;
        record.deviceValue = 7;
        const std::string path = folder.File("road1.vqx");
        strcpy(record.pcPath, path.c_str());
        EXPECT_EQ(c.result, vqx->ReceiveFile(&record));
        EXPECT_STREQ(c.text, vqx->errorText);
        EXPECT_EQ(c.file, testkit::ReadFileBytes(path));
        // The command with the file id, then the link closed and opened again.
        ASSERT_GE(collector.packets.size(), 2u);
        // Connecting adds nothing to packets, which was cleared above, so the first entry is the
        // receive's own command.
        EXPECT_EQ(0x14A, collector.packets[0].command);
        EXPECT_EQ(7, collector.packets[0].argument);
        EXPECT_EQ(0x148, collector.packets[1].command);
        EXPECT_EQ(1, vqx->connected);
        vqx.reset();
    }
}

TEST_P(BCommsTest, LongStreamLinesArriveWhole) {
    const std::string longLine = std::string(700, 'x') + "\r\n";
    // 700 times 120 is 84000, which passes 16 bits. The sum is taken modulo 65536, so the
    // collector has to send 18464.
    unsigned sum = 700 * 'x';
    char check[16];
    snprintf(check, sizeof check, "%05u", sum & 0xFFFF);
    // The header gives a size of 0 and no listing was made, and still the 702 bytes arrive whole:
    // in a job stream neither the missing listing nor the header's size cuts the data short.
    collector.afterCommand[0x14A] = {Le16(0) + Le16(0) + Le16(1), FileHeaderRecord("JOB", 0, 1)};
    collector.streamAfter[0x14A] = "\x02xx" + longLine + "\x03\r\n" + check + "\r\n";
    Make();
    ASSERT_EQ(1, vqx->Connect());
    DeviceFileRecord record = {};
    record.kind = 0x01;
    const std::string path = folder.File("job.vqx");
    strcpy(record.pcPath, path.c_str());
    EXPECT_EQ(1, vqx->ReceiveFile(&record)) << vqx->errorText;
    EXPECT_EQ(longLine, testkit::ReadFileBytes(path));
}

TEST_P(BCommsTest, FileCountZeroGivesNoFilesToReceive) {
    // The third word, the file count, is 0, so no header record follows. The receive has to stop
    // at this answer instead of waiting for one.
    collector.afterCommand[0x145] = {Le16(0) + Le16(0) + Le16(0)};
    Make();
    ASSERT_EQ(1, vqx->Connect());
    DeviceFileRecord record = {};
    record.kind = 0x08;
    record.deviceValue = 3;
    strcpy(record.pcPath, folder.File("x.fcs").c_str());
    EXPECT_EQ(0, vqx->ReceiveFile(&record));
    EXPECT_STREQ("No files to receive", vqx->errorText);
    EXPECT_EQ(0x145, collector.packets.back().command);
}

TEST_P(BCommsTest, ZModemReceiveWithoutAFileFails) {
    collector.ackLines = false;
    collector.afterCommand[0x143] = {Le16(0) + Le16(0) + Le16(1), FileHeaderRecord("site.xfm", 40, 0x10)};
    collector.zmodemAfter = {0x143};
    // Answers the link's ZRINIT with ZFIN instead of a file offer: a session that is correct by
    // the protocol but brings no file. The link's ZFIN is then answered with the closing "OO".
    collector.zmodemReact = [](const ZFrame& frame) -> std::string {
        if (frame.kind != ZFrame::Kind::kHeader) return "";
        if (frame.type == kZrinit) return PeerHexHeader(kZfin, 0);
        if (frame.type == kZfin) return "OO";
        return "";
    };
    Make();
    ASSERT_EQ(1, vqx->Connect());
    DeviceFileRecord record = {};
    record.kind = 0x10;
    record.deviceValue = 9;
    strcpy(record.name, "site.xfm");
    strcpy(record.pcPath, folder.File("site.xfm").c_str());
    EXPECT_EQ(0, vqx->ReceiveFile(&record));
    EXPECT_STREQ("No files to receive", vqx->errorText);
    ASSERT_FALSE(collector.records.empty());
    // A file of kind 0x10 is asked for by its name, sent as a line after the command; kinds 0x02
    // and 0x08 are asked for by their device value in the command's argument.
    EXPECT_EQ("site.xfm\r\n", collector.records[0]);
    EXPECT_EQ(0x148, collector.packets.back().command) << "the link was closed and opened again";
    EXPECT_EQ(1, vqx->connected);
}

// The collector's ZMODEM side offering one file with the bytes given, then ending the session.
std::function<std::string(const ZFrame&)> ZModemSenderOf(const std::string& file) {
    // The flags are shared because std::function may copy the lambda: every copy has to see the
    // same progress, or a copy would offer the file a second time.
    auto offered = std::make_shared<bool>(false), finished = std::make_shared<bool>(false);
    return [file, offered, finished](const ZFrame& frame) -> std::string {
        if (frame.kind != ZFrame::Kind::kHeader) return "";
        // The receiver sends ZRINIT twice, to open the session and again after the file's end. The
        // first gets the offer, the second the ZFIN; the flags tell them apart.
        if (frame.type == kZrinit && !*offered) {
            *offered = true;
            // The file information of ZMODEM: the name, a zero byte, then the size in decimal
            // digits and further fields, closed by another zero byte.
            const std::string offer =
                std::string("CODES.FCS") + '\0' + std::to_string(file.size()) + " 0 0 0 0 0" + '\0';
            return PeerBinaryHeader(kZfile, 0, true) + PeerSubpacket(offer, kZcrcw, true);
        }
        if (frame.type == kZrinit && !*finished) {
            *finished = true;
            return PeerHexHeader(kZfin, 0);
        }
        if (frame.type == kZfin) return "OO";
        // The whole file goes in a single subpacket from offset 0, whatever position was asked
        // for, and ZEOF names the file's length as the end.
        if (frame.type == kZrpos)
            return PeerBinaryHeader(kZdata, 0, true) + PeerSubpacket(file, kZcrce, true) +
                   PeerBinaryHeader(kZeof, uint32_t(file.size()), true);
        return "";
    };
}

// The ZMODEM offer carries the true length of the bytes sent, so the session itself ends well in
// all three cases. The failure comes from comparing with the collector's header: 30 bytes match,
// 13 are too few and 39 too many.
TEST_P(BCommsTest, AZModemFileIsClaimedOnlyAtTheSizeOfTheCollectorsHeader) {
    // The header gives 30 bytes; the ZMODEM leg brings what it brings.
    struct Case {
        const char* what;
        std::string file;
        int result;
        const char* text;
    } const cases[] = {
        {"as the header says", "feature codes of the collector", 1, ""},
        {"short", "feature codes", 0, "Error receiving buffer"},
        {"long", "feature codes of the collector and more", 0, "Error receiving buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        collector.afterCommand[0x145] = {Le16(0) + Le16(0) + Le16(1),
                                         FileHeaderRecord("CODES.FCS", 30, 0x08)};
        collector.zmodemAfter = {0x145};
        collector.zmodemReact = ZModemSenderOf(c.file);
        collector.packets.clear();
        Make();
        ASSERT_EQ(1, vqx->Connect());
        DeviceFileRecord record = {};
        record.kind = 0x08;
        record.deviceValue = 5;
        record.size = 30;
        const std::string name = std::string(c.what) + ".fcs";
        const std::string path = folder.File(name.c_str());
        strcpy(record.pcPath, path.c_str());
        // Made before the receive, so that it can tell files that appear during it from those
        // already in the folder, among them the results of earlier passes.
        const FolderWatch watch(folder.Path());
        vqx->errorText[0] = '\0';
        EXPECT_EQ(c.result, vqx->ReceiveFile(&record)) << vqx->errorText;
        if (!c.result) {
            EXPECT_STREQ(c.text, vqx->errorText);
        }
        EXPECT_EQ(c.result == 1, watch.Claimed(name));
        EXPECT_FALSE(watch.OtherNewFile(name)) << "no partial file left";
        if (c.result) {
            EXPECT_EQ(c.file, testkit::ReadFileBytes(path));
        }
        EXPECT_EQ(0x145, collector.packets[0].command);
        EXPECT_EQ(5, collector.packets[0].argument);
        EXPECT_EQ(0x148, collector.packets.back().command);
        EXPECT_EQ(1, vqx->connected);
        vqx.reset();
    }
}

// ----- Sending by ZMODEM -----

TEST_P(BCommsTest, SendWhoseZModemLegFailsAnswersZeroAndSkipsOtherKinds) {
    // The three files cover a kind that is sent, a kind that is skipped and a name that is too
    // long for the header record.
    const std::string codes = folder.File("codes.FCS");
    const std::string notes = folder.File("notes.txt");
    const std::string longName = folder.File("longername.xfm");
    ASSERT_TRUE(testkit::WriteFileBytes(codes, "0123456789"));
    ASSERT_TRUE(testkit::WriteFileBytes(notes, "plain"));
    ASSERT_TRUE(testkit::WriteFileBytes(longName, "xfm"));
    collector.zmodemAfter = {0x142};
    // The collector's ZMODEM side aborts at once.
    collector.zmodemReact = [](const ZFrame& frame) -> std::string {
        return frame.kind == ZFrame::Kind::kHeader ? PeerHexHeader(kZabort, 0) : "";
    };
    Make();
    ASSERT_EQ(1, vqx->Connect());
    SendFileNode third = {}, second = {}, first = {};
    strcpy(first.path, codes.c_str());
    strcpy(second.path, notes.c_str());
    strcpy(third.path, longName.c_str());
    first.next = &second;
    second.next = &third;
    EXPECT_EQ(0, vqx->SendFiles(&first));
    // The text names the first file, although the link went on and sent the header of the third
    // after it: one failed file does not stop the list, but it does decide the result.
    EXPECT_STREQ("File error. codes.FCS", vqx->errorText);
    EXPECT_EQ(0x142, collector.packets.back().command);
    EXPECT_EQ(3, collector.packets.back().argument);
    std::vector<std::string> headers;
    // A file header record is 29 bytes long, which picks the headers out of the other records the
    // collector has kept.
    for (const std::string& r : collector.records)
        if (r.size() == 29) headers.push_back(r);
    ASSERT_EQ(2u, headers.size()) << "the .txt file sends nothing";
    EXPECT_EQ(FileHeaderRecord("codes.FCS", 10, 8), headers[0]);
    // The name before the dot is cut to 8 characters and the extension is kept. The kind follows
    // from the extension, 8 for .FCS and 16 for .xfm.
    EXPECT_EQ(FileHeaderRecord("longerna.xfm", 3, 16), headers[1]);
}

TEST_P(BCommsTest, MissingFeatureCodeFileFailsTheSend) {
    Make();
    ASSERT_EQ(1, vqx->Connect());
    SendFileNode node = {};
    // The folder has no such file. The text gives the file name without its path.
    strcpy(node.path, folder.File("absent.fcs").c_str());
    EXPECT_EQ(0, vqx->SendFiles(&node));
    EXPECT_STREQ("File error. absent.fcs", vqx->errorText);
}

// ----- The block link's data blocks -----

std::string FeatureCodeFile(size_t size) {
    // The length 6 is given because the head contains zeros, at which a plain string literal would
    // end.
    std::string data = std::string("\x03\x06\0\0\0\0", 6) + "CODES ";
    for (size_t i = 0; data.size() < size; ++i)
        data += char((i * 7 + 3) & 0xFF);
    return data.substr(0, size);
}

// Progress callback that appends to the vector whose address comes in the 32-bit user data; the
// round trip needs an address that fits 32 bits.
void WINAPI KeepPercent(int percent, uint32_t userData) {
    reinterpret_cast<std::vector<int>*>(uintptr_t(userData))->push_back(percent);
}

TEST_P(FCommsTest, SendsBlocksWithTheirCrcsThenTheHeaderAgain) {
    // The CRCs are binascii.crc_hqx(block, 0) of the three blocks.
    const uint16_t crcs[] = {0x71c8, 0x372f, 0x4d46};
    // 5000 bytes at a block size of 2048 make two full blocks and a rest of 904.
    const uint16_t lengths[] = {2048, 2048, 904};
    const std::string data = FeatureCodeFile(5000);
    const std::string path = folder.File("codes.fcs");
    ASSERT_TRUE(testkit::WriteFileBytes(path, data));
    // The first header is acknowledged and the repeated one gets CAN. To the link that CAN is the
    // end of the file, so SendFiles still answers 1. The blocks and their 6-byte descriptions are
    // not 29 bytes long and are acknowledged.
    collector.answerRecord = [](const std::string& record, int seen) {
        return record.size() == 29 && seen > 1 ? kCan : kAck;
    };
    Make();
    ASSERT_EQ(1, vqx->Connect());
    SendFileNode node = {};
    strcpy(node.path, path.c_str());
    std::vector<int> percents;
    vqx->progressProc = &KeepPercent;
    vqx->progressUserData = uint32_t(reinterpret_cast<uintptr_t>(&percents));
    EXPECT_EQ(1, vqx->SendFiles(&node)) << vqx->errorText;
    const std::string header = FileHeaderRecord("CODES", 5000, 8);
    std::vector<std::string> expected = {header};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // Each block is announced by three words, the constant 2, its length and its CRC, and its
        // bytes follow as a record of their own.
        expected.push_back(Le16(2) + Le16(lengths[i]) + Le16(crcs[i]));
        expected.push_back(data.substr(at, lengths[i]));
        at += lengths[i];
    }
    expected.push_back(header);
    EXPECT_EQ(expected, collector.records);
    // Bytes sent so far as a share of 5000, rounded down: 2048 gives 40.96 and so 40, 4096 gives
    // 81.92 and so 81, and the last block gives 100.
    EXPECT_EQ((std::vector<int>{40, 81, 100}), percents);
}

TEST_P(FCommsTest, EmptyFileSendsItsHeaderTwice) {
    const std::string path = folder.File("empty.fcs");
    ASSERT_TRUE(testkit::WriteFileBytes(path, ""));
    // With no data there are no blocks, so the second record is already the repeated header, and
    // it gets the CAN.
    collector.answerRecord = [](const std::string&, int seen) { return seen > 1 ? kCan : kAck; };
    Make();
    ASSERT_EQ(1, vqx->Connect());
    SendFileNode node = {};
    strcpy(node.path, path.c_str());
    EXPECT_EQ(1, vqx->SendFiles(&node));
    // The name in the header comes from the file's contents and not from its path: an empty file
    // has none, though it is called empty.fcs.
    const std::string header = FileHeaderRecord("", 0, 8);
    EXPECT_EQ((std::vector<std::string>{header, header}), collector.records);
}

TEST_P(FCommsTest, FeatureCodeNames) {
    const std::string codes = FeatureCodeFile(40);
    EXPECT_EQ("CODES", FComms::FeatureCodeName(reinterpret_cast<const uint8_t*>(codes.data()), codes.size()));
    // The data begins with 4 where a feature-code file has 3, so no name is read from it, even
    // though letters follow the head.
    const uint8_t other[] = {4, 6, 0, 0, 0, 0, 'A', 'B'};
    EXPECT_EQ("", FComms::FeatureCodeName(other, sizeof other));
}

struct ReceiveCase {
    const char* what;
    bool spoilCrc;
    uint16_t announced; // 0: the block's own length
    int result;
    const char* text;
};

TEST_P(FCommsTest, ReceivesBlocksAndChecksTheirCrcs) {
    const std::string data = "hello feature codes";
    // The wrong CRC differs from the right one in a single bit. 2049 is one more than the block
    // size of 2048, so that block is refused by its description.
    const ReceiveCase cases[] = {
        {"good", false, 0, 1, ""},
        {"wrong CRC", true, 0, 0, "CRC Error"},
        {"block longer than the block size", false, 2049, 0, "Error receiving buffer"},
    };
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t crc = c.spoilCrc ? 0x0ba8 : 0x0ba9; // binascii.crc_hqx(data, 0) is 0x0ba9
        collector.afterCommand[0x145] = {
            Le16(0) + Le16(0) + Le16(1), FileHeaderRecord("CODES", uint32_t(data.size()), 8),
            Le16(2) + Le16(c.announced ? c.announced : uint16_t(data.size())) + Le16(crc), data};
        Make();
        ASSERT_EQ(1, vqx->Connect());
        DeviceFileRecord record = {};
        record.kind = 0x08;
        record.deviceValue = 2;
        const std::string name = std::string(c.what) + ".fcs";
        const std::string path = folder.File(name.c_str());
        strcpy(record.pcPath, path.c_str());
        // The good case expects an empty text, so anything that connecting may have left there is
        // removed first.
        vqx->errorText[0] = '\0';
        const FolderWatch watch(folder.Path());
        EXPECT_EQ(c.result, vqx->ReceiveFile(&record));
        EXPECT_STREQ(c.text, vqx->errorText);
        // Only a whole file is claimed: a bad CRC or a refused block leaves none.
        EXPECT_EQ(c.result == 1, watch.Claimed(name));
        EXPECT_FALSE(watch.OtherNewFile(name)) << "no partial file left";
        if (c.result == 1) {
            EXPECT_EQ(data, testkit::ReadFileBytes(path));
        }
        // The receive's command is the last packet in all three cases; the ZMODEM receives of
        // BComms above end with 0x148 instead.
        EXPECT_EQ(0x145, collector.packets.back().command);
        EXPECT_EQ(2, collector.packets.back().argument);
        vqx.reset();
    }
}

TEST_P(FCommsTest, NameLineRefusalsHaveTheirTexts) {
    struct Case {
        char answer;
        const char* text;
    };
    for (const Case& c : {Case{kCan, "Remote file does not exist"}, Case{kNak, "Invalid file name"}}) {
        SCOPED_TRACE(c.text);
        collector.records.clear();
        // The lambda refers to this pass's case, so the link has to be gone before the loop's list
        // of cases is. The reset at the end of the pass sees to that.
        collector.answerRecord = [&](const std::string&, int) { return c.answer; };
        Make();
        ASSERT_EQ(1, vqx->Connect());
        DeviceFileRecord record = {};
        record.kind = 0x10;
        // The name is taken from pcPath, as record.name stays empty here. It goes out from the
        // last backslash on, with that backslash, and the argument counts these 7 characters
        // without the CR and LF.
        strcpy(record.pcPath, (folder.Path() + "\\my.xfm").c_str());
        EXPECT_EQ(0, vqx->ReceiveFile(&record));
        EXPECT_STREQ(c.text, vqx->errorText);
        EXPECT_EQ(0x143, collector.packets.back().command);
        EXPECT_EQ(7, collector.packets.back().argument) << "the length of \\my.xfm";
        ASSERT_FALSE(collector.records.empty());
        EXPECT_EQ("\\my.xfm\r\n", collector.records[0]);
        vqx.reset();
    }
}

// ----- Hostile collectors -----

// A receive from a collector that misbehaves after the file's answer: the job stream of a job
// that the listing gives two lines (kind 0x02) or a block-link file whose header gives it 30
// bytes (kind 0x08); or a listing without end. The ports of these links wait 5000 ms of
// silence a read; a receive ends with the link closed (a second's pause) and opened again.
struct VqxHostileCase {
    HostileCase row;
    uint16_t kind;                    // of the listed file; 0: a listing
    std::vector<std::string> records; // the collector's records after the answer, each on an ACK
    std::string stream;               // the bytes that follow the last record
};
std::ostream& operator<<(std::ostream& out, const VqxHostileCase& c) {
    return out << c.row << " (kind " << c.kind << ")";
}

const DWORD kReadTimeOut = 5000;
// Counted from the start of the receive. It falls inside the first 5000 ms read, so the cancel has
// to break into a wait that is still running.
const DWORD kCancelAfter = 2000;

// The link with what it had taken from the line when it began to close: closing empties the
// port's receive queue, which reads no byte into the link.
template <class Link>
class WatchedLink : public Link {
public:
    WatchedLink(DevicePortSettings* settings, ScriptedInstrument& instrument)
        : Link(settings), instrument_(instrument) {}
    // Keeps the count of the first close only. A failed receive closes the link and opens it
    // again, and the bytes of that new handshake must not be charged to the receive.
    int Disconnect() override {
        if (!closed) takenAtClose = BytesTaken(instrument_);
        closed = true;
        return Link::Disconnect();
    }
    bool closed = false;
    size_t takenAtClose = 0;

private:
    ScriptedInstrument& instrument_;
};

template <class Link>
class VqxHostile : public VqxLinkFixture<Link>, public testing::WithParamInterface<VqxHostileCase> {
protected:
    VqxHostile() : VqxLinkFixture<Link>(Line::kClean) {}
    // Scripts the collector for the row, connects, lists the files where one is to be received,
    // then runs the hostile call and measures it. Time and bytes are counted from after the
    // connection and the listing, so the row's limits apply to the hostile part alone.
    HostileOutcome Run() {
        const VqxHostileCase& c = this->GetParam();
        const Hostility hostility = c.row.hostility;
        const size_t blockLength = std::is_same<Link, BComms>::value ? 41 : 37;
        VqxCollectorEmulator& collector = this->collector;
        // More blocks than the link accepts in one listing, and none of kind 0. The link has to
        // stop by its own limit, as nothing in the data ends the listing.
        if (c.kind == 0) {
            // Directory blocks without the one of kind 0 that ends a listing.
            collector.afterCommand[0x141].assign(VqxPacketLink::kMostListing + 10,
                                                 DirectoryBlock("JOB", 10, 0x02, 7, 2, blockLength));
        } else {
            // One file with device value 7 and 2 records, and a proper end. This listing is well
            // behaved; the hostility starts with the receive.
            collector.afterCommand[0x141] = {DirectoryBlock("JOB", 40, c.kind, 7, 2, blockLength),
                                             DirectoryBlock("", 0, 0, 0, 0, blockLength)};
            const uint16_t command = c.kind == 0x02 ? 0x14A : 0x145;
            collector.afterCommand[command] = {Le16(0) + Le16(0) + Le16(1)};
            for (const std::string& record : c.records)
                collector.afterCommand[command].push_back(record);
            collector.streamAfter[command] = c.stream;
        }
        this->settings = LinkTest::Settings(1, 9600);
        this->instrument.PlugInto(this->creation);
        // Built here instead of through Make, which would create a plain Link. vqx owns the
        // object; the raw pointer gives access to the members that Link does not have.
        WatchedLink<Link>* watched = new WatchedLink<Link>(&this->settings, this->instrument);
        this->vqx.reset(watched);
        EXPECT_EQ(1, this->vqx->Connect()) << this->vqx->errorText;
        DeviceFileRecord* list = nullptr;
        if (c.kind != 0) {
            // The job's line count comes from the listing.
            EXPECT_EQ(1, this->vqx->GetFileList(nullptr, &list)) << this->vqx->errorText;
            EXPECT_NE(nullptr, list);
        }
        FolderWatch watch(this->folder.Path());
        const DWORD start = serialio_test::TestClock::Now();
        // Made for every row but armed only for kCancel, where it waits for the port to be idle.
        // It works on the session's token, so the link must be connected before this.
        CancelAt cancel(start + kCancelAfter, this->vqx->Session().Token());
        if (hostility == Hostility::kCancel) cancel.OnPortIdle(this->linkClock, this->vqx->port);
        // The port disappears 300 ms into the receive, while the link is waiting for data; the
        // rows' times count that 300.
        if (hostility == Hostility::kVanishedPort)
            VanishAt(this->instrument, start + 300, LLC_ERR_NO_SUCH_PORT);
        const size_t takenBefore = BytesTaken(this->instrument);
        HostileOutcome outcome;
        if (c.kind == 0) {
            // Not null on purpose: the check after the call shows that a failed listing also
            // clears the caller's pointer.
            list = reinterpret_cast<DeviceFileRecord*>(1);
            outcome.failed = this->vqx->GetFileList(nullptr, &list) == 0;
            EXPECT_EQ(nullptr, list) << "no list at all";
        } else if (list) {
            strcpy(list->pcPath, this->folder.File(kTarget).c_str());
            outcome.failed = this->vqx->ReceiveFile(list) == 0;
            FreeDeviceFileRecords(list);
        }
        const DWORD end = serialio_test::TestClock::Now();
        // For a cancel the clock starts at the cancel itself, so the row's 1000 ms limit how fast
        // the link reacts and not the 2000 ms before it.
        outcome.took = end - (hostility == Hostility::kCancel ? cancel.At() : start);
        outcome.text = this->vqx->errorText;
        // Once the link has closed, the count kept at that moment is used; otherwise the current
        // one. What connecting and listing took is subtracted.
        outcome.bytesTaken =
            (watched->closed ? watched->takenAtClose : BytesTaken(this->instrument)) - takenBefore;
        outcome.fileClaimed = watch.Claimed(kTarget);
        outcome.partialLeft = watch.OtherNewFile(kTarget);
        return outcome;
    }

    static constexpr const char* kTarget = "target.dat";
};

using BCommsHostile = VqxHostile<BComms>;
using FCommsHostile = VqxHostile<FComms>;

TEST_P(BCommsHostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    ExpectHostileOutcome(GetParam().row, Run());
}

TEST_P(FCommsHostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    ExpectHostileOutcome(GetParam().row, Run());
}

// After a receive's failure the link is closed (1000 ms) and opened again (a 200 ms pause).
const DWORD kReconnect = 1000 + 200 + 100;
// What a receive takes besides the file: the acknowledgement of its command, its answer and
// header.
const size_t kLinkBytes = 1 + 6 + 29;

// These strings stand before the tables that use them, because objects at namespace scope in one
// source file are initialised from top to bottom.
const std::string kJobStart = "\x02xx";
const std::string kJobLine = "08TP1 1.0 2.0 3.0\r\n";
const std::string kJobHeader = FileHeaderRecord("JOB", 40, 2);
// The lines of a job stream, over and over: far more than any listing gives.
std::string EndlessLines() {
    std::string lines = kJobStart;
    while (lines.size() < kEndlessBytes)
        lines += kJobLine;
    return lines;
}

// Each row gives the hostility, the expected text, the time allowed and a byte count, then the
// kind, the records and the stream. The short job has one line where the listing gave two, and
// fails for that before its sum of 00000 is judged. The long one is stopped at 36 + 3 + 3 * 19 =
// 96 bytes. Silence costs one read timeout, 5000 + 1300 ms.
const VqxHostileCase kBCommsCases[] = {
    {{Hostility::kShortFile, "Error receiving buffer", kReconnect, 0},
     0x02,
     {kJobHeader},
     kJobStart + kJobLine + "\x03\r\n00000\r\n"},
    // The two listed lines and the third that is one too many.
    {{Hostility::kLongFile, "Error receiving buffer", kReconnect, kLinkBytes + 3 + 3 * kJobLine.size()},
     0x02,
     {kJobHeader},
     EndlessLines()},
    // The skipped bytes and the STX's place, and the byte that passes the bound.
    {{Hostility::kNoFrameStart, "Error receiving buffer", kReconnect,
      kLinkBytes + BComms::kMostSkippedBeforeStart + 2},
     0x02,
     {kJobHeader},
     EndlessBytes('j')},
    // STX and its two bytes, the line's bound and the byte that passes it.
    {{Hostility::kNoFrameEnd, "Error receiving buffer", kReconnect,
      kLinkBytes + 3 + BComms::kStreamLineBound + 1},
     0x02,
     {kJobHeader},
     kJobStart + EndlessBytes('d')},
    {{Hostility::kSilence, "Error receiving buffer", kReadTimeOut + kReconnect, 0}, 0x02, {kJobHeader}, ""},
    {{Hostility::kCutLine, "Error receiving buffer", kReadTimeOut + kReconnect, 0},
     0x02,
     {kJobHeader},
     kJobStart + kJobLine + kJobLine.substr(0, 7)},
    {{Hostility::kVanishedPort, "(port error -14)", 300 + kReconnect, 0}, 0x02, {kJobHeader}, ""},
    {{Hostility::kCancel, "Transfer cancelled by user.", 1000, 0}, 0x02, {kJobHeader}, ""},
    {{Hostility::kEndlessListing, "Error receiving buffer", 0xFFFFFFFF, 0}, 0, {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, BCommsHostile, testing::ValuesIn(kBCommsCases));

// A block-link file of 30 bytes by its header; binascii.crc_hqx of 20 'b' bytes is 0x33D4, of 40
// 'b' bytes 0xFB0B.
const std::string kCodesHeader = FileHeaderRecord("CODES", 30, 8);
// Each length misses the header's 30 bytes on a different side.
const std::string kTwenty(20, 'b'), kForty(40, 'b');
// The CRCs of both blocks are right, so the rows fail by length alone: after 20 of 30 bytes the
// link waits for a second block until its read times out, while a block of 40 is refused without
// waiting. Rows without records send no header at all, and the cut line is the first 11 of its 29
// bytes.
const VqxHostileCase kFCommsCases[] = {
    {{Hostility::kShortFile, "Error receiving buffer", kReadTimeOut + kReconnect, 0},
     0x08,
     {kCodesHeader, Le16(2) + Le16(20) + Le16(0x33d4), kTwenty},
     ""},
    {{Hostility::kLongFile, "Error receiving buffer", kReconnect, 0},
     0x08,
     {kCodesHeader, Le16(2) + Le16(40) + Le16(0xfb0b), kForty},
     ""},
    {{Hostility::kNoFrameStart, "Error receiving buffer", kReconnect, kLinkBytes + 29 + 6 + 1},
     0x08,
     {},
     EndlessBytes('j')},
    {{Hostility::kSilence, "Error receiving buffer", kReadTimeOut + kReconnect, 0}, 0x08, {}, ""},
    {{Hostility::kCutLine, "Error receiving buffer", kReadTimeOut + kReconnect, 0},
     0x08,
     {},
     kCodesHeader.substr(0, 11)},
    {{Hostility::kVanishedPort, "(port error -14)", 300 + kReconnect, 0}, 0x08, {}, ""},
    {{Hostility::kCancel, "Transfer cancelled by user.", 1000, 0}, 0x08, {}, ""},
    {{Hostility::kEndlessListing, "Error receiving buffer", 0xFFFFFFFF, 0}, 0, {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, FCommsHostile, testing::ValuesIn(kFCommsCases));

} // namespace
} // namespace instdrv_test
