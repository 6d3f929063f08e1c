// The card reader's command link and card memory against the card reader emulator on the
// scripted instrument: frames byte for byte, replies with and without data, the tries, the
// cancel, the result mapping, the directory, sequential and file memory reads, record checks,
// writes, and the device names; a reader that never answers, and the hostile readers of the
// shared case table, each ending on the test clock.
#include "card_reader_emulator.h"
#include "cardbase.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "zkcdialogs.h"

#include <map>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Command texts stand here without STX, ETX and check digits. They also serve as keys of the
// script map, so a command that differs by one character from its key gets silence.
const std::string kWho = "0100MR,WHO,00000000";
const std::string kSme = "0100MR,SME,00000000";
// The last two digits are the block length in hex: 00 asks for a full 256 bytes, while the 40 used
// further down asks for 64.
const std::string kSeqBlock = "0100MR,SEQ,00000,00";

class CardLinkTest : public LinkTest {
protected:
    // The card is built on the link's session, so the link has to be open first. TearDown goes the
    // other way round and drops the card before the base class cleans up.
    void SetUp() override {
        LinkTest::SetUp();
        OpenLink();
        card.reset(new CardBase(link->Session()));
    }
    void TearDown() override {
        card.reset();
        LinkTest::TearDown();
    }
    // Answers each command with the next reply of its queue (the last one repeats); a command
    // without a queue gets silence.
    void Script(std::map<std::string, std::vector<std::string>> replies) {
        // This replaces the whole script but leaves emulator.heard alone. A test that counts
        // commands per case must clear heard itself.
        script = std::move(replies);
        emulator.answer = [this](const std::string& command) {
            auto found = script.find(command);
            if (found == script.end() || found->second.empty()) return std::string();
            std::string reply = found->second.front();
            // A lone reply stays in the queue, so three tries of one command all get the same
            // answer. With several replies each try or repeated command moves on to the next,
            // which makes their order part of the test.
            if (found->second.size() > 1) found->second.erase(found->second.begin());
            return reply;
        };
    }
    // Repeated tries appear here as separate entries, in the order heard.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const auto& h : emulator.heard)
            commands.push_back(h.command);
        return commands;
    }
    static std::string Reply(const std::string& command, int status, const std::string& data) {
        return CardReaderEmulator::Reply(command, status, data);
    }
    // The reply ends right after its two status digits, without the comma that would lead in data.
    static std::string Bare(const std::string& command, int status) {
        return CardReaderEmulator::Reply(command, status);
    }

    CardReaderEmulator emulator{instrument};
    std::map<std::string, std::vector<std::string>> script;
    std::unique_ptr<CardBase> card;
    // Large enough for a full block of 256 bytes, the longest data the tests ask for.
    char data[300];
    // Starts at -1, which no reply can give, so a length that was never set differs from a reply
    // with no data.
    int length = -1;
};

TEST_F(CardLinkTest, FramesGoOutByteForByte) {
    Script({{kWho, {Bare(kWho, 0)}}, {kSme, {Bare(kSme, 0)}}});
    EXPECT_EQ(0, card->SendCommand(kWho.c_str(), nullptr, nullptr));
    EXPECT_EQ(0, card->SendCommand(kSme.c_str(), nullptr, nullptr));
    ASSERT_EQ(2u, emulator.heard.size());
    // The check digits bring the sum of all bytes from STX to ETX to zero modulo 256: the WHO
    // frame adds up to 0x42B, and 0x2B + 0xD5 = 0x100. The literal is split after \x03 because the
    // compiler would otherwise read the D5 as more digits of the same hex escape.
    EXPECT_EQ("\x02" + kWho +
                  "\x03"
                  "D5\r\n",
              emulator.heard[0].frame);
    EXPECT_EQ("\x02" + kSme +
                  "\x03"
                  "DE\r\n",
              emulator.heard[1].frame);
}

TEST_F(CardLinkTest, ControlBytesAreEscapedAndCountedRaw) {
    // The explicit length of 5 keeps the zero byte in the string. For the same reason the test
    // uses SendCommandBytes with a count, since a zero-terminated text would end at that byte.
    const std::string command = "0100MW,BLK,00000000" + std::string("\x02\x03\x0F\x00Z", 5);
    emulator.answer = [](const std::string& heard) { return CardReaderEmulator::Reply(heard, 1); };
    EXPECT_EQ(1, card->SendCommandBytes(reinterpret_cast<const uint8_t*>(command.data()), int(command.size()),
                                        nullptr, nullptr));
    ASSERT_EQ(1u, emulator.heard.size());
    EXPECT_EQ(command, emulator.heard[0].command);
    EXPECT_TRUE(emulator.heard[0].checkGood);
    // STX, ETX and 0x0F each go out as 0x0F followed by the byte plus 0x80, so 02 becomes 0F 82.
    // The zero byte and the Z pass unchanged, and the closing 03 is the real ETX of the frame.
    EXPECT_NE(std::string::npos,
              emulator.heard[0].frame.find(std::string("\x0F\x82\x0F\x83\x0F\x8F\x00Z\x03", 9)));
}

TEST_F(CardLinkTest, ACommandTooLongForTheFrameBufferIsNotSent) {
    // Each 0x0F takes two bytes once escaped, so these 619 bytes of command grow to 1219 in the
    // frame. The refusal comes back as 33, the same result as a cancel, and nothing reaches the
    // line.
    std::string command = "0100MW,BLK,00000000" + std::string(600, '\x0F');
    EXPECT_EQ(33, card->SendCommand(command.c_str(), nullptr, nullptr));
    EXPECT_TRUE(instrument.Heard().empty());
}

TEST_F(CardLinkTest, RepliesWithAndWithoutData) {
    // The worked examples: with XYZ the check digits are 8D, without data C4.
    EXPECT_EQ("\x02" + kWho +
                  ",Y,00,XYZ\x03"
                  "8D\r\n",
              Reply(kWho, 0, "XYZ"));
    EXPECT_EQ("\x02" + kWho +
                  ",Y,00\x03"
                  "C4\r\n",
              Bare(kWho, 0));
    // Status 0 and 1 both come back unchanged as the result, and an N in place of the Y makes no
    // difference to it. Bytes ahead of the STX are skipped, and an STX or 0x0F inside the data
    // arrives as the single byte it was.
    const struct {
        std::string reply;
        int status;
        std::string data;
    } cases[] = {
        {Reply(kWho, 0, "XYZ"), 0, "XYZ"},
        {Bare(kWho, 0), 0, ""},
        {CardReaderEmulator::Reply(kWho, 0, nullptr, 'N'), 0, ""},
        {CardReaderEmulator::Reply(kWho, 1, nullptr, 'Y', true), 1, ""},
        {"\x7F\x55garbage" + Reply(kWho, 1, "ZKC4 v2"), 1, "ZKC4 v2"},
        {Reply(kWho, 0,
               std::string("a\x02"
                           "b\x0F",
                           4)),
         0,
         std::string("a\x02"
                     "b\x0F",
                     4)},
    };
    for (const auto& c : cases) {
        Script({{kWho, {c.reply}}});
        // Reset for each case, so that the final check proves a reply without data sets the length
        // to 0 instead of leaving it untouched.
        length = -1;
        EXPECT_EQ(c.status, card->SendCommand(kWho.c_str(), data, &length)) << c.reply;
        EXPECT_EQ(c.data, std::string(data, size_t(length > 0 ? length : 0))) << c.reply;
        EXPECT_EQ(int(c.data.size()), length);
    }
}

TEST_F(CardLinkTest, BlockReadsMustBringTheCountAsked) {
    // The command asks for 256 bytes. With status 0 a reply of 255 is refused as 2005 after three
    // tries; with status 1 a shorter block is accepted at once, whatever its length here.
    const struct {
        int status;
        size_t bytes;
        int result;
    } cases[] = {{0, 255, 2005}, {0, 256, 0}, {1, 255, 1}, {1, 3, 1}};
    for (const auto& c : cases) {
        emulator.heard.clear();
        Script({{kSeqBlock, {Reply(kSeqBlock, c.status, std::string(c.bytes, 'r'))}}});
        EXPECT_EQ(c.result, card->SendCommand(kSeqBlock.c_str(), data, &length))
            << c.status << " " << c.bytes;
        EXPECT_EQ(c.result == 2005 ? 3u : 1u, emulator.heard.size()) << "a refused reply is asked for again";
    }
}

TEST_F(CardLinkTest, FailuresAreTriedThreeTimes) {
    std::string badCheck = Bare(kWho, 0);
    // The frame ends in two check digits, CR and LF, so the third byte from the end is the second
    // digit. Flipping its lowest bit turns C4 into C5, which is still a readable hex number but
    // the wrong one.
    badCheck[badCheck.size() - 3] ^= 1;
    // The replies with a foreign echo and with status 0G also carry wrong check digits, yet they
    // give 2005 and not 2006: echo and status are judged before the check digits. After the last
    // try the result is that of the failure itself, with a reader code such as 86 still unmapped.
    const struct {
        std::string reply;
        int result;
        const char* what;
    } cases[] = {
        {Bare(kWho, 86), 86, "a reader code"},
        {badCheck, 2006, "wrong check digits"},
        {"", 2005, "silence"},
        {"\x02"
         "0100MR,WHX,00000000,Y,00\x03"
         "00\r\n",
         2005, "another command's echo"},
        {Bare(kWho, 0).substr(0, Bare(kWho, 0).size() - 1), 33, "no LF"},
        {"\x02" + kWho +
             ",Y,0G\x03"
             "00\r\n",
         2005, "a status that is no number"},
    };
    for (const auto& c : cases) {
        emulator.heard.clear();
        Script({{kWho, {c.reply}}});
        EXPECT_EQ(c.result, card->SendCommand(kWho.c_str(), data, &length)) << c.what;
        EXPECT_EQ(3u, emulator.heard.size()) << c.what;
    }
    // SendCommand hands back the reader's own code; turning it into a message id is a separate
    // step.
    EXPECT_EQ(2009, card->MapResult(86));
}

TEST_F(CardLinkTest, TheCancelStopsBeforeAnythingIsSent) {
    Script({{kWho, {Bare(kWho, 0)}}});
    // The token is cancelled before the first try, so even a reader that is ready to answer is
    // never asked.
    link->Session().Token().Cancel();
    EXPECT_EQ(33, card->SendCommand(kWho.c_str(), data, &length));
    EXPECT_TRUE(instrument.Heard().empty());
}

TEST_F(CardLinkTest, AReaderThatNeverAnswersFailsAfterThreeTriesInTestClockTime) {
    // Silence, with a message always waiting: each try waits the port's receive time-out of
    // the test clock and no more, however busy the thread is.
    Script({});
    MessageFlood flood;
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(2005, card->SendCommand(kWho.c_str(), data, &length));
    EXPECT_EQ(15000u, serialio_test::TestClock::Now() - start) << "three tries of 5000 ms";
    ASSERT_EQ(3u, emulator.heard.size());
    // The second and third tries start exactly when the time-out before them ends, so there is no
    // extra delay between tries.
    EXPECT_EQ((std::vector<DWORD>{start, start + 5000, start + 10000}), instrument.HeardTimes());
    EXPECT_GT(flood.Handled(), 0) << "the waits kept the messages moving";
    // Waiting in small steps would show up here as a high count, even though the test clock would
    // still end at 15000 ms.
    EXPECT_LT(linkClock.Pauses(), 50) << "the test clock went straight to each time-out";
}

class CardLinkHostile : public CardLinkTest, public testing::WithParamInterface<HostileCase> {
protected:
    // Sets up the reader's misbehaviour for the current row, sends one WHO command and gathers
    // what the shared check needs. The number of tries goes into a member because the caller
    // checks it separately afterwards.
    HostileOutcome RunCommand() {
        const HostileCase& row = GetParam();
        const DWORD start = serialio_test::TestClock::Now();
        // Built for every row, but only the kCancel row sets it going. The silent row runs to
        // 15000 ms, well past these 2000 ms, without being cancelled.
        CancelAt cancel(start + 2000, link->Session().Token());
        switch (row.hostility) {
        case Hostility::kSilence:
            Script({});
            break;
        case Hostility::kNoFrameStart:
            Script({{kWho, {EndlessBytes('j')}}});
            break;
        case Hostility::kNoFrameEnd:
            // The start and the echo are correct, so the reader passes for a good one until the
            // data runs on without an ETX.
            Script({{kWho, {"\x02" + kWho + ",Y,00," + EndlessBytes('d')}}});
            break;
        case Hostility::kCutLine:
            // Twelve bytes are the STX and "0100MR,WHO,", so the line breaks off within the echo
            // and no ETX ever comes.
            Script({{kWho, {Bare(kWho, 0).substr(0, 12)}}});
            break;
        case Hostility::kVanishedPort:
            Script({});
            VanishAt(instrument, start + 50, LLC_ERR_NO_SUCH_PORT);
            break;
        case Hostility::kCancel:
            Script({});
            cancel.OnPortIdle(linkClock, link->port);
            break;
        default:
            // A new kind of hostility in the shared table needs a case here, or its row fails.
            ADD_FAILURE() << "no command case for " << row;
        }
        const int result = card->SendCommand(kWho.c_str(), data, &length);
        HostileOutcome outcome;
        const DWORD end = serialio_test::TestClock::Now();
        // A cancelled command is timed from the moment of the cancel, not from its start: the
        // table expects 0 ms, meaning that it ends without waiting for the rest of the time-out.
        outcome.took = end - (row.hostility == Hostility::kCancel ? cancel.At() : start);
        // Status 1 counts as success here as well as 0.
        outcome.failed = result != 0 && result != 1;
        outcome.text = std::to_string(result) + " " + link->Session().WithPortError(CardResultText(result));
        outcome.bytesTaken = BytesTaken(instrument);
        tries = emulator.heard.size();
        return outcome;
    }
    size_t tries = 0;
};

TEST_P(CardLinkHostile, EndsWithinItsTimeWithItsFailure) {
    // RunCommand has to finish before tries is read below, since it sets that member.
    ExpectHostileOutcome(GetParam(), RunCommand());
    const bool oneTry =
        GetParam().hostility == Hostility::kVanishedPort || GetParam().hostility == Hostility::kCancel;
    EXPECT_EQ(oneTry ? 1u : 3u, tries) << "a dead port or a cancel ends the tries";
}

// The most a try takes from the line: 1024 bytes skipped before a reply's STX and the STX (and
// the byte that passes the bound), 538 up to its ETX (and the byte past them), and the four
// bytes behind it.
const size_t kMostPerTry = 1025 + 1 + 538 + 1 + 4;
// Endless bytes are stopped by the byte bounds and not by a time-out, hence 10 ms in place of
// 15000; three tries may take 3 * 1569 = 4707 bytes. A cut line costs 1 ms more per try than
// silence. The text for 33 is empty, which leaves just the number and a space.
const HostileCase kCardCommandCases[] = {
    {Hostility::kSilence, "2005 Card communications error", 3 * 5000, 0},
    {Hostility::kNoFrameStart, "2005 Card communications error", 10, 3 * kMostPerTry},
    {Hostility::kNoFrameEnd, "2005 Card communications error", 10, 3 * kMostPerTry},
    {Hostility::kCutLine, "2005 Card communications error", 3 * (1 + 5000), 0},
    {Hostility::kVanishedPort, "2005 Card communications error (port error -14)", 50, 0},
    {Hostility::kCancel, "33 ", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, CardLinkHostile, testing::ValuesIn(kCardCommandCases));

TEST_F(CardLinkTest, AnEndlessDirectoryIsRefusedAtItsBound) {
    const std::string first = "0100MR,DIR,000000,0";
    const std::string more = "0100MR,DIR,000000,1";
    std::string fullBlock;
    for (int i = 0; i < 16; ++i)
        fullBlock += "F" + std::to_string(i % 10) + "*****P0000" + "0010";
    // An entry is 16 bytes: seven of name, one type letter and eight hex digits of size, so 16
    // entries fill a block of 256. Status 0 says that more follows, and as the second reply
    // repeats, this listing would never end by itself.
    Script({{first, {Reply(first, 0, fullBlock)}}, {more, {Reply(more, 0, fullBlock)}}});
    CardDirEntry* entries = nullptr;
    EXPECT_EQ(2005, card->ReadDirectory(&entries));
    EXPECT_EQ(nullptr, entries);
    // The blocks up to the bound are accepted, and the one request beyond it shows that the
    // listing is too long. The caller gets no list, so there is nothing to free.
    EXPECT_EQ(CardBase::kMostDirectoryEntries / 16 + 1, emulator.heard.size())
        << "asked no further than the listing's bound";
}

TEST_F(CardLinkTest, ResultsMapToMessageIds) {
    // Codes without an entry of their own, such as 150 and 111, become 2000, while a message id
    // like 2086 stays as it is. Status 1 also becomes 2000, so callers must treat it as success
    // before mapping. The closing 0 shows that a success clears lastError after a failure.
    const struct {
        int code, mapped, lastError;
    } cases[] = {{0, 0, 0},       {-1, -1, -1},     {1, 2000, -1},   {17, 2001, -1}, {37, 2006, -1},
                 {150, 2000, -1}, {21, 2004, -1},   {88, 2004, -1},  {84, 2007, -1}, {100, 2008, -1},
                 {87, 2010, -1},  {2086, 2086, -1}, {111, 2000, -1}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.mapped, card->MapResult(c.code)) << c.code;
        EXPECT_EQ(c.lastError, card->lastError) << c.code;
    }
}

TEST_F(CardLinkTest, AnEmptySequentialMemoryHasNoDataAndReadsNoBlock) {
    const std::string swp = "0100MR,SWP,00000000";
    const std::string sqr = "0100MO,SQR,00000000";
    // The first three digits are a hex block number and the last two the length of the unfinished
    // block. Data starts at block 00B, so 00B00 means no full blocks and no remainder.
    Script({{swp, {Reply(swp, 1, "00B00")}}, {sqr, {Bare(sqr, 1)}}});
    int exists = -1;
    EXPECT_EQ(0, card->FileExists(&exists, nullptr, 0));
    EXPECT_EQ(0, exists);
    EXPECT_EQ(0, card->Open('r', nullptr, 0));
    EXPECT_EQ(0, card->blocksLeft);
    EXPECT_EQ(0, card->lastBlockLength);
    char* record = nullptr;
    EXPECT_EQ(-1, card->ReadRecord(&record));
    EXPECT_EQ(-1, card->lastError);
    // FileExists and Open each ask for the write position; ReadRecord adds no command, because
    // there is nothing left to fetch.
    EXPECT_EQ((std::vector<std::string>{swp, swp, sqr}), Commands());
}

TEST_F(CardLinkTest, ASequentialMemoryIsReadBlockByBlockAcrossRecordBoundaries) {
    // Records of several lengths, two full blocks and 0x40 bytes of the block being written.
    std::vector<std::string> texts;
    std::string stream;
    // Stopping 40 bytes short leaves room for the last record, so the resize below pads with
    // spaces and does not cut a record in two.
    for (int i = 0; stream.size() < 512 + 64 - 40; ++i) {
        texts.push_back("0" + std::to_string(i) + std::string(size_t(5 + i % 23), char('A' + i % 26)));
        stream += CardRecord(texts.back());
    }
    stream.resize(512 + 64 - 1, ' ');
    stream.back() = ' ';
    stream += '\x03';
    ASSERT_EQ(576u, stream.size());
    const std::string swp = "0100MR,SWP,00000000";
    const std::string sqr = "0100MO,SQR,00000000";
    const std::string last = "0100MR,SEQ,00000,40";
    // 00D is two blocks past 00B, which gives two full blocks to read, and hex 40 gives the 64
    // bytes of the last one. Both full blocks are fetched with the same command, so the order of
    // their replies carries the data.
    Script({{swp, {Reply(swp, 1, "00D40")}},
            {sqr, {Bare(sqr, 1)}},
            {kSeqBlock,
             {Reply(kSeqBlock, 0, stream.substr(0, 256)), Reply(kSeqBlock, 0, stream.substr(256, 256))}},
            {last, {Reply(last, 0, stream.substr(512))}}});
    ASSERT_EQ(0, card->Open('R', nullptr, 0));
    EXPECT_EQ(2, card->blocksLeft);
    EXPECT_EQ(0x40, card->lastBlockLength);
    std::vector<std::string> read;
    char* record = nullptr;
    int result;
    // Result 2093, a record too short to count, does not end the reading; the loop goes on until
    // another result comes, and that must be -1.
    while ((result = card->ReadRecord(&record)) == 0 || result == 2093) {
        if (result == 0) read.push_back(record);
    }
    EXPECT_EQ(-1, result);
    EXPECT_EQ(texts, read);
    EXPECT_EQ((std::vector<std::string>{swp, sqr, kSeqBlock, kSeqBlock, last}), Commands());
}

TEST_F(CardLinkTest, FileRecordsAreCheckedAndTheEndOfTheFileEndsTheData) {
    const std::string open = "0100MO,FRD,JOB****A";
    const std::string read = "0100MR,FIL,00000,00";
    // The reader refuses the open on every try: the file is closed and opened once more.
    Script({{open, {Bare(open, 84), Bare(open, 84), Bare(open, 84), Bare(open, 0)}},
            {"0100MC,FIL,00000000", {Bare("0100MC,FIL,00000000", 1)}},
            {read, {Reply(read, 1, "abc,AE abc,AF a xy,"), Bare(read, 82)}}});
    // Kind 15 gives the type letter A, and the name is put in capitals and padded with stars,
    // hence JOB****A.
    ASSERT_EQ(0, card->Open('R', "job", 15));
    EXPECT_EQ(1, card->organisation);
    EXPECT_EQ((std::vector<std::string>{open, open, open, "0100MC,FIL,00000000", open}), Commands());
    char* record = nullptr;
    // The record's check digits work like those of a frame, over the text and its comma: "abc,"
    // adds up to 0x152, and 0x52 + 0xAE = 0x100. The next record has the same text with AF and is
    // refused, but reading carries on behind it.
    EXPECT_EQ(0, card->ReadRecord(&record));
    EXPECT_STREQ("abc", record);
    EXPECT_EQ(2092, card->ReadRecord(&record)) << "wrong record check digits";
    EXPECT_EQ(2093, card->ReadRecord(&record)) << "a record of one character";
    EXPECT_EQ(-1, card->ReadRecord(&record)) << "the data ends";
}

TEST_F(CardLinkTest, StatusEightyTwoEndsAFileRead) {
    const std::string open = "0100MO,FRD,DATA***Z";
    const std::string read = "0100MR,FIL,00000,00";
    Script({{open, {Bare(open, 1)}}, {read, {Bare(read, 82)}}});
    ASSERT_EQ(0, card->Open('R', "data", 17));
    char* record = nullptr;
    // Status 82 is reported as the ordinary end of the data and not as a mapped card error.
    EXPECT_EQ(-1, card->ReadRecord(&record));
    EXPECT_EQ(0, card->fill);
    EXPECT_EQ(1, card->endOfData);
}

TEST_F(CardLinkTest, DirectoriesListTheirEntriesAndEndWithAnEmptyOne) {
    const std::string first = "0100MR,DIR,000000,0";
    const std::string more = "0100MR,DIR,000000,1";
    std::string twoEntries = "JOB1***A00000100ROADS**Z00001A2B";
    std::string fullBlock;
    for (int i = 0; i < 16; ++i)
        fullBlock += "F" + std::to_string(i % 10) + "*****P0000" + "0010";
    // Status 90 stands for an empty directory and is a success. In the third case a full block
    // with status 0 leads to a second request, and its two entries make 16 + 2 = 18; the empty
    // name list there means that names are not compared.
    const struct {
        std::vector<std::string> firstReplies, moreReplies;
        std::vector<std::string> names;
        uint32_t secondSize;
    } cases[] = {
        {{Reply(first, 1, twoEntries)}, {}, {"JOB1", "ROADS"}, 0x1A2B},
        {{Bare(first, 90)}, {}, {}, 0},
        {{Reply(first, 0, fullBlock)}, {Reply(more, 1, twoEntries)}, {}, 0x10},
    };
    for (const auto& c : cases) {
        emulator.heard.clear();
        Script({{first, c.firstReplies}, {more, c.moreReplies}});
        CardDirEntry* entries = nullptr;
        ASSERT_EQ(0, card->ReadDirectory(&entries));
        ASSERT_TRUE(entries);
        std::vector<std::string> names;
        size_t count = 0;
        // The list carries no count: an entry with an empty name ends it, and even an empty
        // directory has that one entry.
        while (entries[count].name[0])
            names.push_back(entries[count++].name);
        EXPECT_EQ(0u, entries[count].size);
        if (!c.names.empty()) {
            EXPECT_EQ(c.names, names);
            EXPECT_EQ('A', entries[0].type);
            EXPECT_EQ(0x100u, entries[0].size);
            EXPECT_EQ('Z', entries[1].type);
        }
        if (c.moreReplies.empty() && c.names.empty()) {
            EXPECT_EQ(0u, count);
        }
        if (!c.moreReplies.empty()) {
            EXPECT_EQ(18u, count);
            EXPECT_EQ((std::vector<std::string>{first, more}), Commands());
        }
        if (count > 1) {
            EXPECT_EQ(c.secondSize, entries[1].size);
        }
        // The list belongs to the caller, who gives it back through FreeDirectory.
        CardBase::FreeDirectory(entries);
    }
}

TEST_F(CardLinkTest, WritesCarryTheirCheckDigitsAndAFullCardClosesTheFile) {
    const std::string open = "0100MO,FWR,JOB****A";
    const std::string memory = "0100MR,MRE,00000000";
    const std::string close = "0100MC,FIL,00000000";
    // 0E is the record's length in hex: ten characters, the comma, two check digits and one
    // closing byte make 14. The substr(11) skips the text and comma already written out.
    std::string write = "0100MW,FIL,00000,0E,ABCDEFGHIJ,";
    write += CardRecord("ABCDEFGHIJ").substr(11);
    Script({{open, {Bare(open, 1)}},
            {memory, {Reply(memory, 1, "64"), Reply(memory, 1, "D")}},
            {write, {Bare(write, 1)}},
            {close, {Bare(close, 1)}}});
    ASSERT_EQ(0, card->Open('W', "job", 15));
    EXPECT_EQ(100, card->freeMemory);
    EXPECT_EQ(0, card->WriteRecord("ABCDEFGHIJ"));
    // Only the ten characters of text are taken off the free memory, not the 14 bytes sent.
    EXPECT_EQ(90, card->freeMemory);
    EXPECT_EQ(write, Commands().back());

    ASSERT_EQ(0, card->Open('W', "job", 15));
    // The second memory reply, D, is 13 bytes: enough for the text alone but not for the whole
    // record, so the write is refused without being sent.
    EXPECT_EQ(13, card->freeMemory);
    EXPECT_EQ(-1, card->WriteRecord("ABCDEFGHIJ"));
    EXPECT_EQ(close, Commands().back()) << "the file is closed when the card is full";
    EXPECT_EQ(0, card->Close()) << "a close the reader answers with status 1 succeeds";

    const std::string protect = "0100MW,CWP,00000000,S";
    const std::string remove = "0100MD,FIL,JOB****Z";
    Script({{protect, {Bare(protect, 1)}}, {remove, {Bare(remove, 86)}}});
    EXPECT_EQ(0, card->SetWriteProtect(1));
    EXPECT_EQ(2009, card->DeleteFile("job", 1));
}

TEST_F(CardLinkTest, ASequentialRecordOfTheSourceFormGoesAsSrc) {
    // Organisation 0 is sequential memory and 1 is files. Setting the fields directly takes the
    // place of Open, so the write is the only command heard.
    card->organisation = 0;
    card->freeMemory = 1000;
    const std::string text = "012345F789";
    // In this form the record ends with its two check digits; the closing byte that a file record
    // carries is left off.
    const std::string expected = "0100MW,SRC,00000,07," + text + "," + CardRecord(text).substr(11, 2);
    Script({{expected, {Bare(expected, 1)}}});
    EXPECT_EQ(0, card->WriteRecord(text.c_str()));
    EXPECT_EQ((std::vector<std::string>{expected}), Commands());
}

TEST_F(CardLinkTest, StatusAndPreparingForWriting) {
    Script({{kWho, {Reply(kWho, 1, "ZKC4 2.10")}}, {kSme, {Reply(kSme, 1, "010F4B001F40")}}});
    const char* identity = nullptr;
    long size = 0, memory = 0;
    int battery = -1, protectedCard = -1;
    ASSERT_EQ(0, card->GetStatus(&identity, &size, &memory, &battery, &protectedCard));
    EXPECT_STREQ("ZKC4 2.10", identity);
    // The first four hex digits give the size: 0x10F is 271, and (271 + 2) / 4 comes to 68. The
    // last six, 001F40, are the 8000 of memory.
    EXPECT_EQ((0x10F + 2) / 4, size);
    EXPECT_EQ(8000, memory);
    EXPECT_EQ(1, battery);
    EXPECT_EQ(1, protectedCard);
    EXPECT_EQ(2, card->cardKind);
    EXPECT_EQ(0, card->organisation) << "the fourth character F: sequential memory";

    // A fourth character of E clears the files and F clears the sequential memory, while 3 is
    // refused with 19. 0A differs from 02 only in bit 08, and that bit gives 2004. A refused card
    // gets no clearing command, so its contents stay.
    const struct {
        const char* sme;
        int result;
        const char* clear; // the clearing command sent, or none
    } cases[] = {{"010E02", 1, "0100MF,FIL,00000,01"},
                 {"010F02", 1, "0100MF,SRC,00000000"},
                 {"010E0A", 2004, nullptr},
                 {"000002", 2001, nullptr},
                 {"010302", 19, nullptr}};
    for (const auto& c : cases) {
        emulator.heard.clear();
        Script({{kSme, {Reply(kSme, 1, c.sme)}},
                {"0100MF,FIL,00000,01", {Bare("0100MF,FIL,00000,01", 1)}},
                {"0100MF,SRC,00000000", {Bare("0100MF,SRC,00000000", 1)}}});
        // A clearing command done (status 0 or 1) is a success, not the card error that status 1
        // maps to.
        EXPECT_EQ(c.result == 1 ? 0 : c.result, card->PrepareWrite()) << c.sme;
        EXPECT_EQ(c.clear ? 2u : 1u, emulator.heard.size()) << c.sme;
        if (c.clear) {
            EXPECT_EQ(c.clear, Commands().back());
        }
    }
}

TEST(CardDeviceNames, MakeSplitAndCheck) {
    const struct {
        const char* pc;
        char letter;
        // Names are put in capitals, characters that are not allowed become dots, and the result
        // is cut or padded with stars to seven places before the type letter. So "job-1.raw" keeps
        // JOB-1.R and gains A.
        const char* device;
    } made[] = {{"job-1.raw", 'A', "JOB-1.RA"},
                {"ab", 'Z', "AB*****Z"},
                {"a b", 'P', "A.B****P"},
                {"x:y@z~", 'Y', "X.Y.Z.*Y"},
                {"", 'A', "*******A"}};
    for (const auto& c : made)
        EXPECT_STREQ(c.device, CardBase::MakeDeviceName(c.pc, c.letter)) << c.pc;

    const struct {
        const char* device;
        char type;
        const char* name;
    } split[] = {{"AB*****Z", 'Z', "AB"}, {"ABCDEFGP", 'P', "ABCDEFG"}};
    for (const auto& c : split) {
        // Eight characters and the terminator. SplitDeviceName shortens the text in place, so it
        // needs a writable copy and not the literal.
        char name[9];
        strcpy(name, c.device);
        EXPECT_EQ(c.type, CardBase::SplitDeviceName(name));
        EXPECT_STREQ(c.name, name);
    }

    // A valid name has one to seven characters, so the eight letters fail on length alone. Small
    // letters are accepted here, although device names are made in capitals.
    for (const char* bad : {"", "ABCDEFGH", "A B", "A:B"})
        EXPECT_FALSE(IsValidDeviceName(bad)) << bad;
    for (const char* good : {"A", "job_1", "X-&.9", "ABCDEFG"})
        EXPECT_TRUE(IsValidDeviceName(good)) << good;

    // Changed in place as well: the space and the colon become dots, and everything after the
    // seventh character is dropped.
    char text[] = "road 7:north";
    SanitizeDeviceName(text);
    EXPECT_STREQ("ROAD.7.", text);
    EXPECT_EQ('A', CardBase::TypeLetter(15));
    EXPECT_EQ('Z', CardBase::TypeLetter(17));
    EXPECT_EQ('Y', CardBase::TypeLetter(19));
    EXPECT_EQ('P', CardBase::TypeLetter(21));
    EXPECT_EQ('P', CardBase::TypeLetter(3));
}

} // namespace
} // namespace instdrv_test
