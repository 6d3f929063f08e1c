// The HXW3A dot-command link against a scripted receiver written from the protocol's tables:
// command lines ended by CR, replies as hexadecimal pairs ended by CR LF, status bytes and
// their messages, directory pages, and receives block by block, GPS files through the record
// stream, claimed only whole; the hostile receivers of the shared case table. Every test runs on
// a clean line and once more on the seeded faulty line.
#include "../devices/gpsreceivers/gpsrecordstream.h"
#include "../devices/gpsreceivers/hxw3comm.h"
#include "boxanswerer.h"
#include "hostile_line.h"
#include "faulty_line.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "receiver_replies.h"
#include "receiver_runs.h"
#include "testkit.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace instdrv_test {
namespace {

// The count of one matters for zero: Byte(0) is a string holding one zero byte, where a string
// built from a C literal would come out empty.
std::string Byte(int value) {
    return std::string(1, static_cast<char>(value));
}

// The progress callback carries its user value in 32 bits, so the vector's address passes through
// a uint32_t. That works only where pointers are 32 bits wide, and the vector must outlive the
// transfer that reports to it.
void WINAPI KeepPercent(int percent, uint32_t user) {
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

// The link with its PC file's writer in memory when a test asks for it.
using TestHXW3Comm = MemoryWriterLink<HXW3Comm>;

// Plays the receiver for the scripted tests. The listener cuts what the link sends into command
// lines, logs them in commands and answers from script, so a test sets its replies with Script,
// calls the link, then compares commands or instrument.Heard() with the expected dialogue. The
// parameter chooses the line, and each test runs once on either.
class Hxw3CommTest : public LinkTest, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // The line's faults and the instrument's place in creation are set before the link exists,
        // because OpenPort has to find the scripted receiver already plugged in.
        FaultyLine(instrument, GetParam());
        instrument.PlugInto(creation);
        comm.reset(new TestHXW3Comm(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            // Bytes need not arrive one command at a time. A piece without its carriage return
            // stays in pending until the rest comes, and the loop below takes out several commands
            // if one call brings them.
            pending += bytes;
            size_t end;
            while ((end = pending.find('\r')) != std::string::npos) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 1);
                // Logged before the script is looked up, so commands also shows the lines that get
                // no answer.
                commands.push_back(command);
                auto found = script.find(command);
                // A command without a scripted reply meets silence. Tests use this to provoke the
                // link's timeout, by leaving the command out of the script.
                if (found == script.end() || found->second.empty()) continue;
                const std::string reply = found->second.front();
                // Replies are used up in order, but the last one stays and repeats. With {A, B}
                // the answers are A, B, B and so on, so a single entry answers any number of the
                // same command.
                if (found->second.size() > 1) found->second.erase(found->second.begin());
                self.Send(reply, at + 1);
            }
        });
    }
    // The link goes first: it was given the address of settings and has the port open, both of
    // which belong to the base fixture's setup.
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }
    // The usual answers of command mode: ".ECMD" with status 0 (".CMD" has no reply).
    void Script(std::map<std::string, std::vector<std::string>> replies) {
        // Replaces the whole script, so replies left from an earlier call are gone. It leaves
        // commands and pending alone; a test that compares the log after a second script clears
        // commands itself.
        script = std::move(replies);
        if (!script.count(".ECMD")) script[".ECMD"] = {Hex(Byte(0))};
    }
    // A directory entry as ReceiveFile takes it, aimed at a file of the same name in the temporary
    // folder. The zeroed record leaves next null, and strcpy needs both name and path to fit their
    // arrays.
    DeviceFileRecord Listed(const char* name, uint32_t kind, uint32_t size) {
        DeviceFileRecord record = {};
        strcpy(record.name, name);
        strcpy(record.pcPath, folder.File(name).c_str());
        record.kind = kind;
        record.size = size;
        return record;
    }

    testkit::TempFolder folder;
    std::unique_ptr<TestHXW3Comm> comm;
    // Keyed by the command line without its carriage return. Spaces count, as in the two before
    // the number of ".UPLD  01000".
    std::map<std::string, std::vector<std::string>> script;
    std::vector<std::string> commands;
    std::string pending;
};

TEST_P(Hxw3CommTest, LeavingCommandModeReadsItsStatus) {
    // The reply is hexadecimal: "13" is 0x13, which is 19, the code whose message is 2021. The
    // first close takes "00" and succeeds, the second takes "13" and fails.
    Script({{".ECMD", {std::string("00\r\n"), std::string("13\r\n")}}});
    EXPECT_TRUE(comm->CloseLink());
    EXPECT_FALSE(comm->CloseLink());
    EXPECT_EQ(2021, comm->errorMessageId);
    EXPECT_STREQ("Card is write protected", comm->errorText);
    EXPECT_EQ(".ECMD\r.ECMD\r", instrument.Heard());
}

TEST_P(Hxw3CommTest, CommandsAreLinesAndRepliesHexPairs) {
    // Upper and lower case digits are mixed on purpose, since both have to decode: "1f00A0"
    // becomes 1F, 00, A0.
    Script({{".CARDSTAT", {std::string("1f00A0\r\n")}}});
    uint8_t reply[kHxw3CardStatusReply + 1];
    // The 0xEE filling proves that the link itself writes the zero at reply[3], just after the
    // three decoded bytes. The array has one byte more than the maximum to leave room for that
    // zero.
    memset(reply, 0xEE, sizeof reply);
    int length = -1;
    ASSERT_TRUE(comm->SendCommand(".CARDSTAT", reply, kHxw3CardStatusReply, &length));
    EXPECT_EQ(3, length);
    EXPECT_EQ(0x1F, reply[0]);
    EXPECT_EQ(0x00, reply[1]);
    EXPECT_EQ(0xA0, reply[2]);
    EXPECT_EQ(0, reply[3]);
    EXPECT_EQ(".CARDSTAT\r", instrument.Heard());

    // No answer: 3080.
    EXPECT_FALSE(comm->SendCommand(".DRDY", reply, kHxw3BlockReply, &length));
    EXPECT_EQ(3080, comm->errorMessageId);
    EXPECT_STREQ("Error getting response", comm->errorText);
}

// With a null buffer and maximum 0 no reply is waited for, so the gap between the two commands
// comes from the pause alone. The first command's 200 ms must have passed before the second is
// heard.
TEST_P(Hxw3CommTest, APauseFollowsEveryCommand) {
    Script({});
    ASSERT_TRUE(comm->SendCommand(".CMD", nullptr, 0, nullptr));
    ASSERT_TRUE(comm->SendCommand(".CMD", nullptr, 0, nullptr));
    const std::vector<DWORD> times = instrument.HeardTimes();
    ASSERT_GE(times.size(), 2u);
    EXPECT_GE(times.back() - times.front(), 200u);
}

// Full replies fill the buffer to its maximum and its terminating zero, and no further.
TEST_P(Hxw3CommTest, FullRepliesStayInsideTheirBuffers) {
    for (int maximum : {int(kHxw3DirectoryReply), int(kHxw3BlockReply)}) {
        std::string bytes;
        // Eight bytes more than the maximum are sent, so the link has to cut the reply. The step
        // of 13 makes neighbouring bytes differ, and a reply stored one place off would fail the
        // comparison.
        for (int i = 0; i < maximum + 8; ++i)
            bytes += static_cast<char>(i * 13 + 1);
        Script({{".DIR 0", {Hex(bytes)}}});
        // Room for the maximum, the terminating zero and 32 guard bytes. Any guard byte that is no
        // longer 0xEE shows a write past the buffer the link was promised.
        std::vector<uint8_t> buffer(maximum + 1 + 32, 0xEE);
        int length = 0;
        ASSERT_TRUE(comm->SendCommand(".DIR 0", buffer.data(), maximum, &length)) << maximum;
        EXPECT_EQ(maximum, length);
        EXPECT_EQ(0, memcmp(buffer.data(), bytes.data(), maximum));
        EXPECT_EQ(0, buffer[maximum]);
        for (int i = maximum + 1; i < maximum + 33; ++i)
            ASSERT_EQ(0xEE, buffer[i]) << maximum << " " << i;
        // The rest of the over-long reply comes in and is dropped by the next command.
        comm->Session().Delay(kFaultyDelay);
    }
}

// The message number is not a plain offset of the code. Codes 20, 25, 80, 83 and 84 give 2500 plus
// the code, 17 gives 2001, 19 and 21 share 2021, and 0 and 255 fall back to 2000. 3005, the link's
// own file error, keeps its number.
TEST_P(Hxw3CommTest, ReceiverCodesGiveTheirMessages) {
    struct Case {
        int code;
        int id;
        const char* text;
    } cases[] = {
        {17, 2001, "Card is not present"},
        {19, 2021, "Card is write protected"},
        {21, 2021, "Card is write protected"},
        {20, 2520, "Card is read protected"},
        {25, 2525, "Card ID error"},
        {80, 2580, "Invalid Card"},
        {83, 2583, "Card is full"},
        {84, 2584, "Card file already open"},
        {0, 2000, "Card error"},
        {255, 2000, "Card error"},
        {3005, 3005, "File error."},
    };
    for (const Case& c : cases) {
        comm->RecordError(c.code);
        EXPECT_EQ(c.id, comm->errorMessageId) << c.code;
        EXPECT_STREQ(c.text, comm->errorText) << c.code;
    }
}

TEST_P(Hxw3CommTest, TheDirectoryGivesPcNamesKindsAndSizes) {
    // The letter after the stem decides kind and extension: Z gives 17 and .HXW, Y gives 19 and
    // .HX4, A gives 15 and .ZKC. The entry with Q has no known kind and is left out without
    // failing the listing, so five entries give four records.
    Script({{".DIR 0",
             {Hex(Page({Entry("SITE01", 'Z', 10000), Entry("ROVER", 'Y', 300), Entry("CARD", 'A', 65536),
                        Entry("ODD", 'Q', 5), Entry("SEVENCH", 'Z', 7)},
                       0))}}});
    DeviceFileRecord* list = nullptr;
    // A null filter accepts all known kinds. The records are handed to the caller as a linked
    // list, to be released with FreeDeviceFileRecords.
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
    std::vector<std::string> names;
    std::vector<uint32_t> kinds, sizes;
    for (DeviceFileRecord* r = list; r; r = r->next) {
        names.push_back(r->name);
        kinds.push_back(r->kind);
        sizes.push_back(r->size);
    }
    FreeDeviceFileRecords(list);
    EXPECT_EQ((std::vector<std::string>{"SITE01.HXW", "ROVER.HX4", "CARD.ZKC", "SEVENCH.HXW"}), names);
    EXPECT_EQ((std::vector<uint32_t>{17, 19, 15, 17}), kinds);
    EXPECT_EQ((std::vector<uint32_t>{10000, 300, 65536, 7}), sizes);
    // Page flag 0 ends the listing after ".DIR 0", and the exchange is framed by entering and
    // leaving command mode.
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DIR 0", ".ECMD"}), commands);

    // A kind filter keeps the accepted kinds only.
    commands.clear();
    // The filter is a list of kinds ended by 0. With 17 in it SITE01 passes and ROVER, kind 19, is
    // dropped.
    const uint32_t gpsOnly[] = {17, 0};
    Script({{".DIR 0", {Hex(Page({Entry("SITE01", 'Z', 10000), Entry("ROVER", 'Y', 300)}, 0))}}});
    ASSERT_EQ(1, comm->GetFileList(gpsOnly, &list));
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("SITE01.HXW", list->name);
    EXPECT_EQ(nullptr, list->next);
    FreeDeviceFileRecords(list);
}

TEST_P(Hxw3CommTest, SixteenEntriesWithTheFlagTakeTheNextPage) {
    std::vector<std::string> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(Entry("F" + std::to_string(i), 'Z', 100 + i));
    // The page is full in both rounds, so a full page alone must not ask for more; the flag
    // decides. With flag 0 the listing ends at 16 files, with flag 1 the entry of the next page
    // makes 17.
    for (int flag : {0, 1}) {
        commands.clear();
        // The second page is scripted in both rounds. A link that ignored the flag would get its
        // answer and be caught by the count, not by a timeout.
        Script({{".DIR 0", {Hex(Page(first, flag))}}, {".DIR 1", {Hex(Page({Entry("LAST", 'Y', 9)}, 0))}}});
        DeviceFileRecord* list = nullptr;
        ASSERT_EQ(1, comm->GetFileList(nullptr, &list));
        int count = 0;
        std::string last;
        for (DeviceFileRecord* r = list; r; r = r->next, ++count)
            last = r->name;
        FreeDeviceFileRecords(list);
        EXPECT_EQ(flag ? 17 : 16, count);
        EXPECT_EQ(flag ? "LAST.HX4" : "F15.HXW", last);
        EXPECT_EQ(flag ? (std::vector<std::string>{".CMD", ".DIR 0", ".DIR 1", ".ECMD"})
                       : (std::vector<std::string>{".CMD", ".DIR 0", ".ECMD"}),
                  commands);
    }
}

TEST_P(Hxw3CommTest, AFailedNextPageKeepsTheEntriesRead) {
    std::vector<std::string> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(Entry("F" + std::to_string(i), 'Z', 1));
    // ".DIR 1" has no reply here, so the second page ends in silence.
    Script({{".DIR 0", {Hex(Page(first, 1))}}});
    DeviceFileRecord* list = nullptr;
    // A result of 0 does not mean an empty list. The 16 records of the first page are still handed
    // over, and the caller has to free them after a failure too.
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    int count = 0;
    for (DeviceFileRecord* r = list; r; r = r->next)
        ++count;
    FreeDeviceFileRecords(list);
    EXPECT_EQ(16, count);
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DIR 0", ".DIR 1"}), commands)
        << "no .ECMD after a failed exchange";
}

// Needs no port, as DeviceName is called without a link. The stem up to the dot is cut or filled
// with '*' to seven characters and the kind's letter comes eighth: AB becomes AB*****Z, and
// LONGNAME1 is cut to LONGNAM before its Y.
TEST(Hxw3DeviceName, TheStemIsPaddedAndTheKindLetterFollows) {
    struct Case {
        const char* name;
        uint32_t kind;
        const char* device;
    } cases[] = {
        {"AB.HXW", 17, "AB*****Z"},
        {"LONGNAME1.HX4", 19, "LONGNAMY"},
        {"CARD.ZKC", 15, "CARD***A"},
        {"SEVENCH.HXW", 17, "SEVENCHZ"},
    };
    for (const Case& c : cases) {
        // Eight characters of name and the terminating zero.
        char device[9];
        HXW3Comm::DeviceName(c.name, c.kind, device);
        EXPECT_STREQ(c.device, device) << c.name;
    }
}

TEST_P(Hxw3CommTest, AReceiveAsksBlocksUntilTheLastOne) {
    const std::string data = "0123456789abcdefghij";
    // The link asks for each block with the same command text, so one script entry holds the
    // blocks in order. The status given to UploadBlock is 0 while more follows and 1 on the last
    // block.
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN ROVER**Y", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock(data.substr(0, 12), 0), UploadBlock(data.substr(12), 1)}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 20);
    std::vector<int> percents;
    comm->progressProc = KeepPercent;
    comm->progressUserData = reinterpret_cast<uint32_t>(&percents);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_EQ(data, testkit::ReadFileBytes(file.pcPath));
    // Progress is reported after each block against the listed size: 12 of 20 bytes is 60 percent,
    // 20 of 20 is 100.
    EXPECT_EQ((std::vector<int>{60, 100}), percents);
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DRDY", ".OPEN ROVER**Y", ".UPLD  01000", ".UPLD  01000",
                                        ".ECMD"}),
              commands);
}

// A receive is claimed only when the receiver's blocks bring the listed size exactly: a last
// block before it, or blocks past it, fail with "Error getting response" and leave no file.
TEST_P(Hxw3CommTest, BlocksShortOrLongOfTheListedSizeFailAndLeaveNoFile) {
    // In the second case the one scripted block repeats: 5 bytes fit into 8, the next 5 make 10
    // and fail, hence two uploads. In the last case 8 of 8 bytes have come but the status promises
    // more, which fails without another request.
    const struct {
        const char* what;
        uint32_t listed;
        std::vector<std::string> blocks;
        int uploads; // ".UPLD" commands sent
    } cases[] = {
        {"a last block at 3 of 1000 bytes", 1000, {UploadBlock("abc", 1)}, 1},
        {"blocks of 5 bytes for a file of 8", 8, {UploadBlock("abcde", 0)}, 2},
        {"a last block of 5 bytes for a file of 4", 4, {UploadBlock("abcde", 1)}, 1},
        {"8 bytes of 8 and more to come", 8, {UploadBlock("abcdefgh", 0)}, 1},
    };
    for (const auto& c : cases) {
        commands.clear();
        Script({{".DRDY", {Hex(Byte(1))}}, {".OPEN ROVER**Y", {Hex(Byte(0))}}, {".UPLD  01000", c.blocks}});
        DeviceFileRecord file = Listed("ROVER.HX4", 19, c.listed);
        // Made before the receive, so that files appearing in the folder afterwards can be told
        // from those already there.
        FolderWatch watch(folder.Path());
        // The same link serves all the cases. Clearing the text makes sure the message checked
        // below comes from this case and not from the one before.
        comm->SetError("");
        EXPECT_EQ(0, comm->ReceiveFile(&file)) << c.what;
        EXPECT_STREQ("Error getting response", comm->errorText) << c.what;
        EXPECT_FALSE(watch.Claimed("ROVER.HX4")) << c.what;
        EXPECT_FALSE(watch.OtherNewFile("ROVER.HX4")) << c.what << ": no partial file is left";
        EXPECT_EQ(c.uploads, std::count(commands.begin(), commands.end(), ".UPLD  01000")) << c.what;
        // Command mode is left even though the receive failed, because the receiver did answer.
        // This differs from a listing that fails in silence, where no ".ECMD" follows.
        EXPECT_EQ(".ECMD", commands.back()) << c.what;
    }
}

TEST_P(Hxw3CommTest, AFailedReceiveLeavesTheOldFileAsItWas) {
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 10);
    // Written to the very path the receive is aimed at, so the first, failing receive would show
    // any early truncation or replacement. It brings 3 of 10 bytes and calls them the last.
    ASSERT_TRUE(testkit::WriteFileBytes(file.pcPath, "old"));
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN ROVER**Y", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock("abc", 1)}}});
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ("old", testkit::ReadFileBytes(file.pcPath));
    // The second try brings 5 and 5 bytes, exactly the listed 10, and may replace the file.
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN ROVER**Y", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock("abcde", 0), UploadBlock("fghij", 1)}}});
    EXPECT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_EQ("abcdefghij", testkit::ReadFileBytes(file.pcPath)) << "a whole receive replaces it";
}

// A character that is no hexadecimal digit is line noise, not a byte of the reply.
TEST_P(Hxw3CommTest, AReplyThatIsNotHexadecimalFails) {
    // The line is complete and ends properly; the G in the first pair alone makes it fail, with
    // the same 3080 that silence gives.
    Script({{".CARDSTAT", {std::string("1G00\r\n")}}});
    uint8_t reply[kHxw3CardStatusReply + 1];
    EXPECT_FALSE(comm->SendCommand(".CARDSTAT", reply, kHxw3CardStatusReply, nullptr));
    EXPECT_EQ(3080, comm->errorMessageId);
}

// With a listed size of 0 the file is still opened on the receiver, but no block is asked for, the
// result is 0 and command mode is left as usual.
TEST_P(Hxw3CommTest, AnEmptyFileFailsWithoutUpload) {
    Script({{".DRDY", {Hex(Byte(1))}}, {".OPEN ROVER**Y", {Hex(Byte(0))}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 0);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ((std::vector<std::string>{".CMD", ".DRDY", ".OPEN ROVER**Y", ".ECMD"}), commands);
}

TEST_P(Hxw3CommTest, AReceiverErrorInABlockFails) {
    // A block status other than 0 or 1 is a receiver code and goes through the same message table:
    // 83 gives 2583, whatever data came with it.
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN ROVER**Y", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock("ab", 83)}}});
    DeviceFileRecord file = Listed("ROVER.HX4", 19, 10);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    EXPECT_EQ(2583, comm->errorMessageId);
}

// A GPS file goes through the record stream: the PC file holds what the stream writes for the
// same bytes, here the epochs and the generated site record the user agrees to.
TEST_P(Hxw3CommTest, AGpsFileIsWrittenThroughTheRecordStream) {
    const std::string bytes = testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\gps_three_phases.hxw");
    ASSERT_EQ(348u, bytes.size());
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN SITE01*Z", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock(bytes.substr(0, 200), 0), UploadBlock(bytes.substr(200), 1)}}});
    DeviceFileRecord file = Listed("SITE01.HXW", 17, 348);
    // Has to exist before ReceiveFile is called, since the question comes up during that call and
    // would otherwise wait for a user.
    testkit::BoxAnswerer question("Should I add a dummy site?", IDOK);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    EXPECT_TRUE(question.Found());

    // The expected bytes come from running the same input through a stream of its own, without the
    // link, so the comparison holds the link to adding and losing nothing.
    MemoryPcFile direct;
    GpsRecordStream stream;
    ASSERT_TRUE(stream.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), 348, direct));
    ASSERT_TRUE(stream.Finish(direct, false));
    EXPECT_EQ(direct.Bytes(), testkit::ReadFileBytes(file.pcPath));
    // Three epochs of 116 bytes make 348, and the generated site record adds 62.
    EXPECT_EQ(410u, direct.Bytes().size());
}

TEST_P(Hxw3CommTest, BadGpsDataAnsweredWithCancelFails) {
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN SITE01*Z", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock("\x08\x00", 1)}}});
    DeviceFileRecord file = Listed("SITE01.HXW", 17, 2);
    // The answerer is matched by part of the text; the full text and the caption are checked
    // afterwards from what it saw.
    testkit::BoxAnswerer question("Should I keep the file?", IDCANCEL);
    EXPECT_EQ(0, comm->ReceiveFile(&file));
    ASSERT_TRUE(question.Found());
    EXPECT_EQ("Bad Data encountered.\nShould I keep the file?", question.Seen().text);
    EXPECT_EQ("Error", question.Seen().caption);
}

// The user's choice: a GPS file with bad data kept with OK stays as far as it came, short of its
// listed size, completed with a site record without a second question.
TEST_P(Hxw3CommTest, BadGpsDataKeptWithOkKeepsTheFileAsFarAsItCame) {
    const std::string bytes = testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\gps_three_phases.hxw");
    ASSERT_EQ(348u, bytes.size());
    // 200 and 32 bytes make 232, exactly two epochs of 116, so the bad data starts at a record
    // boundary and both epochs before it are whole.
    const std::string second = bytes.substr(200, 32) + "\x08\x00";
    // Both blocks have status 0, so the receiver would go on. It is the bad data that ends the
    // receive after the second upload.
    Script({{".DRDY", {Hex(Byte(1))}},
            {".OPEN SITE01*Z", {Hex(Byte(0))}},
            {".UPLD  01000", {UploadBlock(bytes.substr(0, 200), 0), UploadBlock(second, 0)}}});
    DeviceFileRecord file = Listed("SITE01.HXW", 17, 348);
    testkit::BoxAnswerer question("Should I keep the file?", IDOK);
    ASSERT_EQ(1, comm->ReceiveFile(&file)) << comm->errorText;
    ASSERT_TRUE(question.Found());
    EXPECT_EQ(nullptr, testkit::FindBox("Should I add a dummy site?")) << "asked once only";

    MemoryPcFile direct;
    GpsRecordStream stream;
    const std::string fed = bytes.substr(0, 200) + second;
    // Feed reports the bad data by returning false, but the two epochs before it are already
    // written, and Finish can still complete the file.
    EXPECT_FALSE(stream.Feed(reinterpret_cast<const uint8_t*>(fed.data()), uint32_t(fed.size()), direct));
    ASSERT_TRUE(stream.Finish(direct, false));
    EXPECT_EQ(direct.Bytes(), testkit::ReadFileBytes(file.pcPath));
    EXPECT_EQ(2u * 116 + 62, direct.Bytes().size()) << "two epochs and the generated site";
    EXPECT_EQ(2, std::count(commands.begin(), commands.end(), ".UPLD  01000"));
}

TEST_P(Hxw3CommTest, AFailedPcWriteEndsTheReceiveWithFileError) {
    // Both ways of writing are covered: kind 19 stores the blocks as they come, kind 17 writes
    // through the record stream. Either must report the failed write as 3005.
    for (uint32_t kind : {19u, 17u}) {
        const std::string bytes =
            testkit::ReadFileBytes(std::string(TEST_DATA_DIR) + "\\gps_three_phases.hxw");
        Script({{".DRDY", {Hex(Byte(1))}},
                {kind == 17 ? ".OPEN SITE01*Z" : ".OPEN SITE01*Y", {Hex(Byte(0))}},
                {".UPLD  01000", {UploadBlock(bytes.substr(0, 250), 0), UploadBlock(bytes.substr(250), 1)}}});
        MemoryPcFile memory;
        // Less than the first block's 250 bytes and less than one epoch of 116, so the write fails
        // early whichever way is taken.
        memory.limit = 100;
        comm->memoryFile = &memory;
        DeviceFileRecord file = Listed(kind == 17 ? "SITE01.HXW" : "SITE01.HX4", kind, 348);
        EXPECT_EQ(0, comm->ReceiveFile(&file)) << kind;
        EXPECT_EQ(3005, comm->errorMessageId) << kind;
        EXPECT_STREQ("File error.", comm->errorText) << kind;
        // The link outlives this round's memory file, so the pointer is taken back before the file
        // goes out of scope.
        comm->memoryFile = nullptr;
    }
}

TEST_P(Hxw3CommTest, ProtectInitDeleteAndCardStatus) {
    // Setting protection sends S, lifting it sends R. The card status is built with an explicit
    // length of 8 because it contains zero bytes, at the first of which a plain literal would end.
    Script({{".PROTECT S", {Hex(Byte(0))}},
            {".PROTECT R", {Hex(Byte(21))}},
            {".INIT", {Hex(Byte(0))}},
            {".CARDSTAT", {Hex(std::string("\x00\x02\x49\x00\x10\x27\x00\x00", 8))}}});
    EXPECT_TRUE(comm->SetWriteProtect(true));
    EXPECT_FALSE(comm->SetWriteProtect(false));
    EXPECT_EQ(2021, comm->errorMessageId);
    EXPECT_TRUE(comm->InitCard());
    // ".DEL" is not scripted and gets no reply, yet the delete succeeds: it does not depend on an
    // answer. The command carries the PC name as given, not the padded device name.
    EXPECT_EQ(1, comm->DeleteFile("SITE01.HXW"));
    const char* type = nullptr;
    uint32_t sizeK = 0, freeBytes = 0;
    bool battery = false, protect = false;
    ASSERT_TRUE(comm->GetCardStatus(&type, &sizeK, &freeBytes, &battery, &protect));
    EXPECT_STREQ("EPROM Card", type);
    EXPECT_EQ(129u, sizeK) << "(512 * 256 + 1024) / 1024";
    EXPECT_EQ(10000u, freeBytes);
    EXPECT_TRUE(battery);
    EXPECT_TRUE(protect);
    // Each operation enters and leaves command mode for itself, also after a refusal such as the
    // status 21 to ".PROTECT R".
    EXPECT_EQ((std::vector<std::string>{".CMD", ".PROTECT S", ".ECMD", ".CMD", ".PROTECT R", ".ECMD", ".CMD",
                                        ".INIT", ".ECMD", ".CMD", ".DEL SITE01.HXW", ".ECMD", ".CMD",
                                        ".CARDSTAT", ".ECMD"}),
              commands);
}

TEST_P(Hxw3CommTest, ACancelledTransferTouchesNothing) {
    Script({});
    // Cancelled before the first call, so each operation has to look at the token before it sends.
    // Nothing may reach the line, not even ".CMD" or ".ECMD".
    comm->Session().Token().Cancel();
    DeviceFileRecord* list = nullptr;
    EXPECT_FALSE(comm->SendCommand(".CMD", nullptr, 0, nullptr));
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    EXPECT_EQ(0, comm->DeleteFile("A.HXW"));
    EXPECT_FALSE(comm->InitCard());
    EXPECT_EQ("", instrument.Heard());
    EXPECT_STREQ("", comm->errorText) << "a cancel records no error";
}

INSTANTIATE_TEST_SUITE_P(Lines, Hxw3CommTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

// The hostile receivers: a receive of ROVER.HX4 listed at 1000 bytes, or the listing, against a
// receiver that does one thing wrong. Each command waits its 200 ms pause and then at most the
// port's 5000 ms of silence.
class Hxw3Hostile : public ReceiverHostileFixture<HXW3Comm, ReceiverHostileCase> {
protected:
    // The receiver's answer to a command; empty: silence.
    std::string Answer(const std::string& command, DWORD at) {
        // The first element of the parameter is the table row, the second the line it runs on.
        const Hostility hostility = std::get<0>(GetParam()).row.hostility;
        if (command == ".ECMD") return Hex(Byte(0));
        if (command == ".DRDY") return Hex(Byte(1));
        if (command == ".OPEN ROVER**Y") return Hex(Byte(0));
        if (command == ".DIR 0" || command == ".DIR 1") {
            std::vector<std::string> entries;
            for (int i = 0; i < 16; ++i)
                entries.push_back(Entry("F" + std::to_string(i), 'Y', 10));
            return Hex(Page(entries, 1)); // always one more page
        }
        if (command != ".UPLD  01000") return std::string();
        // Counts the block requests, which the test uses to check that the link stops asking in
        // time.
        ++uploads;
        switch (hostility) {
        case Hostility::kShortFile:
            // 100 bytes marked as the last block, against 1000 listed.
            return UploadBlock(std::string(100, 's'), 1);
        case Hostility::kLongFile:
            // Two blocks make 1004 bytes, 4 more than listed, while the status keeps promising
            // more.
            return UploadBlock(std::string(502, 'l'), 0);
        case Hostility::kNoFrameStart:
            // 'j' is no hexadecimal digit, so the endless stream never begins a valid reply. The
            // '0' of the next case is one, so there the digits decode but the line end never
            // comes.
            return EndlessBytes('j');
        case Hostility::kNoFrameEnd:
            return EndlessBytes('0');
        case Hostility::kCutLine:
            // The first 40 characters of a proper block, without its CR LF. The link has to wait
            // out the port's silence before it gives up.
            return UploadBlock(std::string(502, 'c'), 0).substr(0, 40);
        case Hostility::kVanishedPort:
            // The port goes 50 ms after the request, while the link is still in its 200 ms pause.
            VanishAt(instrument, at + 50, LLC_ERR_NO_SUCH_PORT);
            return std::string();
        case Hostility::kCancel:
            // Due 2000 ms after the request: past the pause and well inside the 5000 ms of
            // silence, so the cancel has to break a wait in progress.
            cancel->DueAt(at + 2000);
            return std::string();
        default:
            return std::string();
        }
    }
    HostileOutcome Run() {
        const ReceiverHostileCase& c = std::get<0>(GetParam());
        // Splits commands as the scripted fixture does, but asks Answer for the reply, which can
        // also act on the port or the cancel by the time of the command.
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            pending += bytes;
            size_t end;
            while ((end = pending.find('\r')) != std::string::npos) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 1);
                const std::string reply = Answer(command, at);
                if (!reply.empty()) self.Send(reply, at + 1);
            }
        });
        DeviceFileRecord file = {};
        strcpy(file.name, "ROVER.HX4");
        strcpy(file.pcPath, folder.File("ROVER.HX4").c_str());
        file.kind = 19;
        file.size = 1000;
        // The row's listing field chooses between the directory listing and the receive of the
        // record built above.
        return RunHostileOperation(*comm, instrument, folder.Path(), c.listing, file, c.row.hostility,
                                   *cancel);
    }

    std::string pending;
    int uploads = 0;
};

TEST_P(Hxw3Hostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    const HostileOutcome outcome = Run();
    ExpectHostileOutcome(std::get<0>(GetParam()).row, outcome);
    const Hostility hostility = std::get<0>(GetParam()).row.hostility;
    if (hostility == Hostility::kLongFile) {
        // The first block leaves 498 bytes to come and the second passes the 1000, so a third
        // request would mean the size is not checked after each block.
        EXPECT_EQ(2, uploads) << "no block is asked for past the listing";
    }
    if (hostility == Hostility::kCancel) {
        EXPECT_EQ(1, uploads);
    }
}

// Receive commands: ".CMD", ".DRDY", ".OPEN", then the blocks; each reply is read after the
// 200 ms pause. A command takes from the line at most the 1008 characters of its reply buffer,
// the place of its carriage return and the byte that passes them, and drops at most the port's
// 2048-byte queue before it.
const DWORD kPause = 200, kSilence = 5000, kFaultySlack = kFaultyDelay;
// 1008 characters of reply, 2 more and the queue of 2048 make 3058 per command, so the rows for
// endless bytes allow 12232 for four commands and 15290 for five.
const size_t kMostPerCommand = 2 * 504 + 2 + 2048;
// The time bounds add up from the commands sent. For silence on the first block that is four
// pauses of 200 ms and 5000 ms of waiting, 5800 ms, plus the slack for the faulty line and 10 ms
// of margin.
const ReceiverHostileCase kReceiverHostileCases[] = {
    {{Hostility::kShortFile, "Error getting response", 4 * kPause + 4 * kFaultySlack + 10, 0}, false},
    {{Hostility::kLongFile, "Error getting response", 5 * kPause + 5 * kFaultySlack + 10, 0}, false},
    {{Hostility::kNoFrameStart, "Error getting response", 4 * kPause + 4 * kFaultySlack + 10,
      4 * kMostPerCommand},
     false},
    {{Hostility::kNoFrameEnd, "Error getting response", 5 * kPause + 5 * kFaultySlack + 10,
      5 * kMostPerCommand},
     false},
    {{Hostility::kSilence, "Error getting response", 4 * kPause + kSilence + 3 * kFaultySlack + 10, 0},
     false},
    {{Hostility::kCutLine, "Error getting response", 4 * kPause + kSilence + 4 * kFaultySlack + 10, 0},
     false},
    {{Hostility::kVanishedPort, "Error getting response (port error -14)", 4 * kPause + 3 * kFaultySlack + 60,
      0},
     false},
    {{Hostility::kCancel, "", 1000, 0}, false},
    // 4096 pages of 16 entries: the 65 536th entry passes the bound.
    {{Hostility::kEndlessListing, "Error getting response", 4097 * (kPause + kFaultySlack + 10), 0}, true},
};
// Nine rows on two lines give 18 tests.
INSTANTIATE_TEST_SUITE_P(Table, Hxw3Hostile,
                         testing::Combine(testing::ValuesIn(kReceiverHostileCases),
                                          testing::Values(Line::kClean, Line::kFaulty)));

// A receive over a line that drops and garbles the receiver's characters (1 % each; the seed
// decides which). The dot commands carry no check, so a garbled digit that is still a digit
// goes through as another byte; what the link guarantees is that a file is claimed only with its
// listed size, and that every other outcome fails, claims no file and leaves none. The same seed
// gives the same outcome.
class Hxw3NoisyLine : public LinkTest {
protected:
    // Builds a new instrument and a new link for each call, so nothing carries over on the line
    // and the seed alone decides the faults. The link is declared last of these and is therefore
    // destroyed first, while the instrument and the listener's pending text still exist.
    ReceiveOutcome Run(uint32_t seed) {
        ScriptedInstrument noisy(seed);
        noisy.PlugInto(creation);
        noisy.SetFaults(1, 1, 50);
        std::string pending;
        noisy.SetListener([&](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            pending += bytes;
            size_t end;
            while ((end = pending.find('\r')) != std::string::npos) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 1);
                std::string reply;
                if (command == ".DRDY") reply = Hex(Byte(1));
                if (command == ".OPEN ROVER**Y" || command == ".ECMD") reply = Hex(Byte(0));
                // The whole file comes as one block marked last, so a receive stands or falls with
                // this single reply.
                if (command == ".UPLD  01000") reply = UploadBlock(data, 1);
                if (!reply.empty()) self.Send(reply, at + 1);
            }
        });
        HXW3Comm comm(&settings);
        EXPECT_EQ(1, comm.OpenPort());
        DeviceFileRecord file = {};
        strcpy(file.name, "ROVER.HX4");
        strcpy(file.pcPath, folder.File("ROVER.HX4").c_str());
        file.kind = 19;
        file.size = uint32_t(data.size());
        return ReceiveInto(comm, file, folder.Path());
    }

    // 24 bytes, sent as at least 48 digits: long enough for some seeds to spoil the reply and
    // short enough for others to let it through.
    const std::string data = "ROVER epochs: 0123456789";
    testkit::TempFolder folder;
};

TEST_F(Hxw3NoisyLine, AFileIsClaimedOnlyWithItsListedSizeAndASeedReplays) {
    int whole = 0, failed = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const ReceiveOutcome outcome = Run(seed);
        EXPECT_FALSE(outcome.partial) << "no partial file is left";
        // Holds in both directions: success without a file fails the test, and so does a file
        // after a reported failure.
        EXPECT_EQ(outcome.received == 1, outcome.claimed);
        if (outcome.received == 1) {
            ++whole;
            // The size is compared and not the content, because a digit garbled into another digit
            // changes a byte without being noticed.
            EXPECT_EQ(data.size(), outcome.file.size()) << "a file claimed has its listed size";
        } else {
            ++failed;
            EXPECT_NE("", outcome.text) << "a failure says why";
        }
        // Two seeds are run a second time, and the whole outcome has to be equal, not just success
        // or failure.
        if (seed <= 2) {
            EXPECT_EQ(outcome, Run(seed)) << "the seed replays";
        }
    }
    // Without at least one receive of either kind, one branch above would never have been checked
    // and the test would pass while proving little.
    EXPECT_GT(whole, 0);
    EXPECT_GT(failed, 0) << "the seeds reach the failure too";
}

} // namespace
} // namespace instdrv_test
