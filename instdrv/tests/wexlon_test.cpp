// The Wexlon command and XMODEM link and device against a collector emulator written from the
// command and block tables: the attention exchange, "DIR" listings of TAB fields, and XMODEM
// in both directions with 1024-byte blocks (CRC-16 computed here bit by bit, or the 8-bit sum).
// Every test of the link runs on the clean and on the faulty line (faulty_line.h); the
// hostile collectors of the table below end each receive and listing within its time.
#include "../devices/wexlon/pcomms.h"
#include "../devices/wexlon/wexlondevice.h"
#include "fake_nodes.h"
#include "faulty_line.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "testkit.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// CRC-16/XMODEM (polynomial 0x1021 from 0, high bit first), as Python's binascii.crc_hqx(data, 0).
uint16_t CrcHqx(const std::string& data) {
    uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= uint16_t(c << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// A block as the XMODEM table lays it out: start byte, block number, its complement (255 minus
// the number unless given), 1024 data bytes and the CRC of the data, high byte first.
std::string CollectorBlock(uint8_t start, uint8_t number, const std::string& data, int complement = -1) {
    std::string padded = data;
    padded.resize(1024, '\0');
    const uint16_t crc = CrcHqx(padded);
    const char second = complement < 0 ? char(~number) : char(complement);
    return std::string(1, char(start)) + char(number) + second + padded + char(crc >> 8) + char(crc & 0xFF);
}

class WexlonCollector {
public:
    explicit WexlonCollector(ScriptedInstrument& instrument) {
        instrument.SetListener(
            [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
    }
    // The line its blocks go through (the clean line when none is given).
    FaultyLine* line = nullptr;
    // A hostile collector: for a command it answers true with what it sends in place of its
    // own answer (nothing: silence); it then stays in its command state.
    std::function<bool(const std::string& command, std::string* answer)> instead;
    // Called when the collector has taken this many blocks from the PC (0: never).
    int cancelAfterBlocks = 0;
    std::function<void()> onCancel;
    std::map<std::string, std::vector<std::string>> listings; // pattern: lines without CR LF
    std::vector<std::string> silentPatterns;
    std::map<std::string, std::string> files; // what "sendxmodem" sends
    int resendSecondBlock = 0;                // times block 2 is sent again after its ACK
    // Sent once in place of the block of that number: a header with these two bytes over other
    // data with its own right CRC, then, after the PC's answer, the right block.
    struct DamagedBlock {
        uint8_t number, complement;
        std::string data;
    };
    std::map<int, DamagedBlock> damagedOnce;
    std::string answers; // what the PC sent while the collector sent a file
    bool silentAfterSendxmodem = false;
    bool askForChecksum = false;
    int nakBlocks = 0; // the first so many received blocks are answered NAK
    bool neverAck = false;
    std::vector<std::string> commands;
    std::vector<std::string> blocks; // every block heard from the PC
    std::string received;            // data of the accepted blocks

private:
    enum class State { kCommand, kSending, kReceiving } state_ = State::kCommand;
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        for (char c : bytes) {
            if (state_ == State::kSending)
                Sending(self, uint8_t(c), at);
            else if (state_ == State::kReceiving)
                Receiving(self, c, at);
            else
                Command(self, c, at);
        }
    }
    void Command(ScriptedInstrument& self, char c, DWORD at) {
        if (line_.empty() && c == ' ') return;
        line_ += c;
        if (line_.size() < 2 || line_.compare(line_.size() - 2, 2, "\r\n") != 0) return;
        const std::string command = line_.substr(0, line_.size() - 2);
        line_.clear();
        commands.push_back(command);
        std::string answer;
        if (instead && instead(command, &answer)) {
            if (!answer.empty()) self.Send(answer, at + 1);
            return;
        }
        if (command.empty()) {
            self.Send("OK\r\n", at + 1);
        } else if (command.compare(0, 4, "DIR ") == 0) {
            const std::string pattern = command.substr(4);
            if (std::find(silentPatterns.begin(), silentPatterns.end(), pattern) != silentPatterns.end())
                return;
            std::string reply;
            for (const std::string& l : listings[pattern])
                reply += l + "\r\n";
            self.Send(reply + "\r\n", at + 1);
        } else if (command.compare(0, 11, "sendxmodem\t") == 0) {
            if (silentAfterSendxmodem) return;
            outgoing_ = files[command.substr(11)];
            next_ = 1;
            state_ = State::kSending;
        } else if (command.compare(0, 14, "receivexmodem\t") == 0) {
            state_ = State::kReceiving;
            pending_.clear();
            self.Send(askForChecksum ? "\x15" : "C", at + 1);
        }
    }
    void SendBlock(ScriptedInstrument& self, int number, DWORD at) {
        const size_t offset = size_t(number - 1) * 1024;
        if (offset >= outgoing_.size() && !(outgoing_.empty() && false)) {
            self.Send("\x04", at + 1);
            return;
        }
        const uint8_t start = number % 2 ? 0x02 : 0x01;
        auto damaged = damagedOnce.find(number);
        if (damaged != damagedOnce.end()) {
            SendChecked(self,
                        CollectorBlock(start, damaged->second.number, damaged->second.data,
                                       damaged->second.complement),
                        at + 1);
            damagedOnce.erase(damaged);
            return;
        }
        SendChecked(self, CollectorBlock(start, uint8_t(number), outgoing_.substr(offset, 1024)), at + 1);
    }
    void SendChecked(ScriptedInstrument& self, const std::string& block, DWORD at) {
        if (line)
            line->SendChecked(block, at);
        else
            self.Send(block, at);
    }
    void Sending(ScriptedInstrument& self, uint8_t byte, DWORD at) {
        answers += char(byte);
        if (byte == 'C') {
            SendBlock(self, next_, at);
        } else if (byte == 0x06) {
            if (size_t(next_ - 1) * 1024 >= outgoing_.size()) { // the EOT was acknowledged
                state_ = State::kCommand;
                return;
            }
            if (resendSecondBlock > 0 && next_ == 2) {
                --resendSecondBlock;
                SendBlock(self, 2, at);
                return;
            }
            SendBlock(self, ++next_, at);
        } else if (byte == 0x15) {
            SendBlock(self, next_, at);
        }
    }
    void Receiving(ScriptedInstrument& self, char c, DWORD at) {
        pending_ += c;
        if (pending_[0] == 0x04) {
            pending_.clear();
            state_ = State::kCommand;
            self.Send("\x06", at + 1);
            return;
        }
        const size_t length = askForChecksum ? 1028 : 1029;
        if (pending_.size() < length) return;
        blocks.push_back(pending_);
        const std::string data = pending_.substr(3, 1024);
        pending_.clear();
        if (neverAck) return self.Send("\x15", at + 1);
        if (nakBlocks > 0) {
            --nakBlocks;
            return self.Send("\x15", at + 1);
        }
        // A block sent again (its ACK lost) is acknowledged and not taken twice.
        if (uint8_t(blocks.back()[1]) != lastTaken_) {
            received += data;
            lastTaken_ = uint8_t(blocks.back()[1]);
            ++taken_;
        }
        self.Send("\x06", at + 1);
        if (cancelAfterBlocks && taken_ == cancelAfterBlocks && onCancel) onCancel();
    }
    uint8_t lastTaken_ = 0;
    int taken_ = 0;
    std::string line_, outgoing_, pending_;
    int next_ = 1;
};

void WINAPI KeepPercent(int percent, uint32_t user) {
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

// The link on a clean or a faulty line, with the collector behind it.
class WexlonLinkTest : public LinkTest {
protected:
    explicit WexlonLinkTest(Line kind) : line(instrument, kind) {}
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
        comm.reset(new PComms(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
        collector.line = &line;
    }
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }
    bool Clean() const { return !line.Faulty(); }
    std::string WriteFile(const std::string& name, const std::string& body) {
        const std::string path = folder.File(name);
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    int Receive(const std::string& name, uint32_t size, std::string* body,
                std::vector<int>* percents = nullptr) {
        DeviceFileRecord record = {};
        snprintf(record.name, sizeof record.name, "%s", name.c_str());
        const std::string path = folder.File("in_" + name);
        snprintf(record.pcPath, sizeof record.pcPath, "%s", path.c_str());
        record.size = size;
        if (percents) {
            comm->progressProc = KeepPercent;
            comm->progressUserData = uint32_t(uintptr_t(percents));
        }
        const int result = comm->ReceiveFile(&record);
        *body = ReadFile(path);
        return result;
    }

    WexlonCollector collector{instrument};
    FaultyLine line;
    std::unique_ptr<PComms> comm;
    testkit::TempFolder folder;
};

// Every test of the link runs on the clean and on the faulty line.
class WexlonTest : public WexlonLinkTest, public testing::WithParamInterface<Line> {
protected:
    WexlonTest() : WexlonLinkTest(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Lines, WexlonTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

TEST(WexlonChecks, CrcAndSumOfTheSerialLibrary) {
    const std::string digits = "123456789";
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(digits.data());
    EXPECT_EQ(0x31C3, PComms::Crc16(bytes, 9)) << "binascii.crc_hqx(b'123456789', 0)";
    EXPECT_EQ(0x31C3, CrcHqx(digits));
    EXPECT_EQ(uint8_t(0x31 + 0x32 + 0x33 + 0x34 + 0x35 + 0x36 + 0x37 + 0x38 + 0x39),
              PComms::Checksum8(bytes, 9));
    const struct {
        const char* text;
        uint16_t packed;
    } dates[] = {{"26-2-14", uint16_t(26 << 9 | 2 << 5 | 14)},
                 {"130-17-40", uint16_t(2 << 9 | 1 << 5 | 8)},
                 {"5", 5 << 9}};
    for (const auto& d : dates)
        EXPECT_EQ(d.packed, PComms::PackDate(d.text)) << d.text;
}

TEST_P(WexlonTest, ASendGoesInThreeSohBlocksWithTheirCrc) {
    std::string body;
    for (int i = 0; i < 2500; ++i)
        body += char(i * 31 + 7);
    ASSERT_TRUE(comm->SendOneFile(WriteFile("route.wpt", body).c_str())) << comm->errorText;
    EXPECT_EQ(
        1, std::count(collector.commands.begin(), collector.commands.end(), "receivexmodem\tLILG.WPT 2500"));
    ASSERT_EQ(3u, collector.blocks.size());
    for (int i = 0; i < 3; ++i) {
        const std::string& block = collector.blocks[i];
        EXPECT_EQ(1029u, block.size());
        EXPECT_EQ(0x01, block[0]);
        EXPECT_EQ(i + 1, uint8_t(block[1]));
        EXPECT_EQ(uint8_t(~(i + 1)), uint8_t(block[2]));
        const std::string data = block.substr(3, 1024);
        const uint16_t crc = CrcHqx(data);
        EXPECT_EQ(crc >> 8, uint8_t(block[1027]));
        EXPECT_EQ(crc & 0xFF, uint8_t(block[1028]));
    }
    EXPECT_EQ(body.substr(2048) + std::string(572, '\0'), collector.blocks[2].substr(3, 1024));
    EXPECT_EQ(body, collector.received.substr(0, 2500));
}

TEST_P(WexlonTest, AfterANakStartTheBlocksCarryTheSum) {
    collector.askForChecksum = true;
    const std::string body(100, 'S');
    ASSERT_TRUE(comm->SendOneFile(WriteFile("notes.lib", body).c_str())) << comm->errorText;
    ASSERT_EQ(1u, collector.blocks.size());
    EXPECT_EQ(1028u, collector.blocks[0].size());
    EXPECT_EQ(uint8_t(100 * 'S'), uint8_t(collector.blocks[0][1027]));
}

TEST_P(WexlonTest, ANameIsSentAsItsShortName) {
    ASSERT_TRUE(comm->SendOneFile(WriteFile("route.Wpt", "xyz").c_str())) << comm->errorText;
    EXPECT_EQ(1,
              std::count(collector.commands.begin(), collector.commands.end(), "receivexmodem\troute.Wpt 3"));
}

TEST_P(WexlonTest, ARefusedBlockIsSentAgainAndOneNeverTakenFails) {
    collector.nakBlocks = 1;
    ASSERT_TRUE(comm->SendOneFile(WriteFile("a.raw", std::string(1500, 'a')).c_str())) << comm->errorText;
    EXPECT_EQ(3u, collector.blocks.size()) << "block 1 twice, then block 2";
    EXPECT_EQ(collector.blocks[0], collector.blocks[1]);

    collector.blocks.clear();
    collector.neverAck = true;
    EXPECT_FALSE(comm->SendOneFile(WriteFile("b.raw", std::string(1500, 'b')).c_str()));
    EXPECT_STREQ("Error getting response", comm->errorText);
    EXPECT_EQ(size_t(comm->tries * comm->tries), collector.blocks.size());
    for (const std::string& block : collector.blocks)
        EXPECT_EQ(1, uint8_t(block[1])) << "never block 2";
}

TEST_P(WexlonTest, AReceiveCutsTheLastBlockToTheListedSize) {
    std::string body;
    for (int i = 0; i < 2500; ++i)
        body += char(i % 253);
    collector.files["FIELD.RAW"] = body;
    std::string got;
    std::vector<int> percents;
    ASSERT_EQ(1, Receive("FIELD.RAW", 2500, &got, &percents)) << comm->errorText;
    EXPECT_EQ(body, got);
    EXPECT_EQ(100, percents.back());
}

TEST_P(WexlonTest, AResentBlockIsWrittenOnce) {
    const std::string body(3000, 'r');
    collector.files["FIELD.RAW"] = body;
    collector.resendSecondBlock = 1;
    std::string got;
    ASSERT_EQ(1, Receive("FIELD.RAW", 3000, &got)) << comm->errorText;
    EXPECT_EQ(body, got);
}

TEST_P(WexlonTest, ABlockSentAgainWithoutEndIsRefusedAfterTheTries) {
    collector.files["FIELD.RAW"] = std::string(3000, 'r');
    collector.resendSecondBlock = 1000000;
    std::string got;
    EXPECT_EQ(0, Receive("FIELD.RAW", 3000, &got));
    EXPECT_STREQ("Comms data error", comm->errorText);
    // C, ACK for block 1, for block 2 and for it sent again three times, then CAN (and on the
    // faulty line a NAK for each block that the faults hit).
    if (Clean())
        EXPECT_EQ("C" + std::string(5, '\x06') + "\x18", collector.answers);
    else
        EXPECT_EQ('\x18', collector.answers.back());
    EXPECT_EQ(std::vector<std::string>{}, FolderNames(folder.Path())) << "nothing claimed, no partial file";
}

// A block whose number and complement do not add up to 255 is refused with a NAK and never
// written, though its CRC is right; the block sent again then is taken.
TEST_P(WexlonTest, ABlockWhoseComplementIsWrongIsRefused) {
    const struct {
        const char* what;
        int block;
        uint8_t number, complement;
    } cases[] = {
        {"the number itself as its complement", 1, 0x01, 0x01},
        {"a complement of 0", 2, 0x02, 0x00},
        {"the complement of the next number", 2, 0x02, uint8_t(~0x03)},
        {"a number one ahead with the expected block's complement", 2, 0x03, uint8_t(~0x02)},
        {"the last block with its bits flipped in the complement", 3, 0x03, uint8_t(~0x03 ^ 0x10)},
    };
    std::string body;
    for (int i = 0; i < 2500; ++i)
        body += char('a' + i % 26);
    // On the faulty line the faults may hit the damaged block's next sendings too (the seed has
    // them hit three in a row): the link gets the tries to ride them out.
    if (!Clean()) comm->tries = 6;
    for (const auto& c : cases) {
        collector.files["FIELD.RAW"] = body;
        collector.answers.clear();
        collector.damagedOnce[c.block] = {c.number, c.complement, std::string(1024, 'X')};
        std::string got;
        ASSERT_EQ(1, Receive("FIELD.RAW", 2500, &got)) << c.what << ": " << comm->errorText;
        EXPECT_EQ(body, got) << c.what;
        // C, then one answer a block: ACK, NAK for the damaged one, ACK for it sent again (and
        // on the faulty line a NAK more for each block that the faults hit).
        std::string expected = "C";
        for (int block = 1; block <= 3; ++block)
            expected += block == c.block ? "\x15\x06" : "\x06";
        if (Clean())
            EXPECT_EQ(expected + "\x06", collector.answers) << c.what << " (the last ACK is the EOT's)";
        else
            EXPECT_LE(std::count(expected.begin(), expected.end(), '\x15'),
                      std::count(collector.answers.begin(), collector.answers.end(), '\x15'))
                << c.what;
    }
}

// Four receive time-outs of the test clock (the try count's three and one), then the failure:
// only EOT ends a file.
TEST_P(WexlonTest, ASilentCollectorFailsTheReceiveAfterFourTimeOuts) {
    collector.silentAfterSendxmodem = true;
    std::string got;
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(0, Receive("FIELD.RAW", 100, &got));
    EXPECT_EQ(4u * 5000u, serialio_test::TestClock::Now() - start);
    EXPECT_STREQ("Error getting response", comm->errorText);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.File("in_FIELD.RAW").c_str()));
    EXPECT_EQ(std::vector<std::string>{}, FolderNames(folder.Path())) << "no partial file either";
}

TEST_P(WexlonTest, ZeroBytesAndUnknownSizes) {
    collector.files["EMPTY.RAW"] = "";
    std::string got;
    std::vector<int> percents;
    ASSERT_EQ(1, Receive("EMPTY.RAW", 0, &got, &percents)) << comm->errorText;
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(std::vector<int>{100}, percents);

    collector.files["SOME.LIB"] = std::string(1500, 'u');
    ASSERT_EQ(1, Receive("SOME.LIB", 0, &got));
    EXPECT_EQ(std::string(1500, 'u') + std::string(548, '\0'), got)
        << "whole blocks when the size is unknown";
}

TEST_P(WexlonTest, RawGroupsGiveTheirKinds) {
    collector.listings["*.RAW"] = {"JOB1\tA\t26-2-14\t120", "JOB2\tB\t26-2-15\t130", "JOB3\tA\t26-2-16\t140"};
    collector.listings["*.WPT"] = {"ROUTE\t77"};
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list)) << comm->errorText;
    const struct {
        const char* name;
        uint32_t kind, size;
    } expected[] = {
        {"JOB1.RAW", 13, 120}, {"JOB2.RAW", 12, 130}, {"JOB3.RAW", 13, 140}, {"ROUTE.WPT", 11, 77}};
    DeviceFileRecord* r = list;
    for (const auto& e : expected) {
        ASSERT_NE(nullptr, r);
        EXPECT_STREQ(e.name, r->name);
        EXPECT_EQ(e.kind, r->kind) << e.name;
        EXPECT_EQ(e.size, r->size) << e.name;
        r = r->next;
    }
    EXPECT_EQ(nullptr, r);
    EXPECT_EQ(uint32_t(26 << 9 | 2 << 5 | 14), list->deviceValue);
    FreeDeviceFileRecords(list);
    const int attentions = int(std::count(collector.commands.begin(), collector.commands.end(), ""));
    EXPECT_EQ(comm->tries, attentions) << "the attention exchange tries times in a row";
}

// A send that the user cancels after the collector took the first block: CAN, no more blocks,
// the cancel's text, all within a poll round of the press.
TEST_P(WexlonTest, ACancelledSendEndsWithCan) {
    DWORD cancelledAt = 0;
    collector.cancelAfterBlocks = 1;
    collector.onCancel = [&] {
        cancelledAt = serialio_test::TestClock::Now();
        comm->Session().Token().Cancel();
    };
    EXPECT_FALSE(comm->SendOneFile(WriteFile("big.raw", std::string(5000, 'b')).c_str()));
    EXPECT_STREQ("Transfer cancelled by user.", comm->errorText);
    EXPECT_LE(serialio_test::TestClock::Now() - cancelledAt, 1000u);
    EXPECT_EQ('\x18', instrument.Heard().back()) << "CAN is the last byte";
    EXPECT_EQ(std::string(1024, 'b'), collector.received) << "no block after the cancel";
}

// The hostile collectors, on the test clock: a receive of a file listed at 2500 bytes, and a
// listing, each against a collector that does one thing wrong. The times are those of the link:
// a receive time-out of 5000 ms per wait, a 1000 ms pause before each NAK, the try count of 3.
class WexlonHostile : public WexlonLinkTest, public testing::WithParamInterface<HostileCase> {
protected:
    WexlonHostile() : WexlonLinkTest(Line::kClean) {}
    static std::string Body(size_t size) {
        std::string body;
        for (size_t i = 0; i < size; ++i)
            body += char(i * 7 + 3);
        return body;
    }
    // The collector answers the command that begins with prefix with these bytes, once.
    void Answer(const std::string& prefix, const std::string& bytes) {
        collector.instead = [prefix, bytes](const std::string& command, std::string* answer) {
            if (command.compare(0, prefix.size(), prefix) != 0) return false;
            *answer = bytes;
            return true;
        };
    }
    // The line's side of the rows that every operation shares; false for a row of its own.
    bool ArrangeCommon(const std::string& prefix) {
        switch (GetParam().hostility) {
        case Hostility::kSilence:
            Answer(prefix, "");
            return true;
        case Hostility::kVanishedPort:
            // 50 ms after the command, which is not answered.
            collector.instead = [this, prefix](const std::string& command, std::string*) {
                if (command.compare(0, prefix.size(), prefix) != 0) return false;
                VanishAt(instrument, serialio_test::TestClock::Now() + 50, LLC_ERR_NO_SUCH_PORT);
                return true;
            };
            return true;
        case Hostility::kCancel:
            Answer(prefix, "");
            cancel.reset(new CancelAt(start + 2000, comm->Session().Token()));
            cancel->OnPortIdle(linkClock, comm->port);
            return true;
        default:
            return false;
        }
    }
    HostileOutcome Outcome(bool failed) {
        HostileOutcome outcome;
        const DWORD end = serialio_test::TestClock::Now();
        outcome.took = end - (cancel ? cancel->At() : start);
        outcome.failed = failed;
        outcome.text = comm->errorText;
        outcome.bytesTaken = BytesTaken(instrument);
        return outcome;
    }

    DWORD start = serialio_test::TestClock::Now();
    std::unique_ptr<CancelAt> cancel;
};

class WexlonHostileReceive : public WexlonHostile {
protected:
    HostileOutcome Run() {
        const std::string sendxmodem = "sendxmodem\t";
        if (!ArrangeCommon(sendxmodem)) {
            switch (GetParam().hostility) {
            case Hostility::kShortFile: // EOT after the first block
                collector.files["FIELD.RAW"] = Body(1000);
                break;
            case Hostility::kLongFile: // a fourth block
                collector.files["FIELD.RAW"] = Body(4000);
                break;
            case Hostility::kNoFrameStart:
                Answer(sendxmodem, EndlessBytes('j'));
                break;
            case Hostility::kNoFrameEnd:
                Answer(sendxmodem, "\x01\x01\xFE" + EndlessBytes('d'));
                break;
            case Hostility::kCutLine:
                Answer(sendxmodem, CollectorBlock(0x01, 1, Body(1024)).substr(0, 500));
                break;
            default:
                ADD_FAILURE() << "no receive case for " << GetParam();
            }
        }
        FolderWatch watch(folder.Path());
        DeviceFileRecord record = {};
        snprintf(record.name, sizeof record.name, "FIELD.RAW");
        snprintf(record.pcPath, sizeof record.pcPath, "%s", folder.File("FIELD.RAW").c_str());
        record.size = 2500;
        const int result = comm->ReceiveFile(&record);
        HostileOutcome outcome = Outcome(result == 0);
        outcome.fileClaimed = watch.Claimed("FIELD.RAW");
        outcome.partialLeft = watch.OtherNewFile("FIELD.RAW");
        return outcome;
    }
};

TEST_P(WexlonHostileReceive, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam(), Run());
    const Hostility hostility = GetParam().hostility;
    if (hostility != Hostility::kVanishedPort && hostility != Hostility::kShortFile) {
        EXPECT_EQ('\x18', instrument.Heard().back()) << "the collector is told with CAN";
    }
}

// The most bytes a receive takes of an endless line: four bad blocks (each its first byte, the
// 1028 behind it, and two clearings of the line of 2048 bytes before the NAK, but the last).
const size_t kMostOfEndlessBlocks = 4 * (1 + 1028) + 3 * 2 * 2048;
const HostileCase kWexlonReceiveCases[] = {
    {Hostility::kShortFile, "Comms data error", 10, 0},
    {Hostility::kLongFile, "Comms data error", 10, 0},
    {Hostility::kNoFrameStart, "Comms data error", 3 * 1000 + 10, kMostOfEndlessBlocks},
    {Hostility::kNoFrameEnd, "Comms data error", 3 * 1000 + 10, kMostOfEndlessBlocks},
    // The cut block's silence, its NAK's pause, then three silences more than the try count.
    {Hostility::kCutLine, "Error getting response", 5000 + 1000 + 3 * 5000 + 30, 0},
    {Hostility::kSilence, "Error getting response", 4 * 5000 + 30, 0},
    {Hostility::kVanishedPort, "Error getting response (port error -14)", 50 + 10, 0},
    {Hostility::kCancel, "Transfer cancelled by user.", 10, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, WexlonHostileReceive, testing::ValuesIn(kWexlonReceiveCases));

class WexlonHostileListing : public WexlonHostile {
protected:
    HostileOutcome Run() {
        const std::string dir = "DIR ";
        if (!ArrangeCommon(dir)) {
            switch (GetParam().hostility) {
            case Hostility::kNoFrameEnd: // a line without its LF
                Answer(dir, EndlessBytes('n'));
                break;
            case Hostility::kEndlessListing: {
                std::string lines;
                for (int i = 0; i <= kWexlonMostListed; ++i)
                    lines += "F\t1\r\n";
                Answer(dir, lines);
                break;
            }
            case Hostility::kCutLine:
                Answer(dir, "JOB1\tA\t26");
                break;
            default:
                ADD_FAILURE() << "no listing case for " << GetParam();
            }
        }
        DeviceFileRecord* list = nullptr;
        const int result = comm->GetFileList(nullptr, &list);
        HostileOutcome outcome = Outcome(result == 0);
        for (DeviceFileRecord* r = list; r; r = r->next)
            ++listed;
        FreeDeviceFileRecords(list);
        return outcome;
    }
    size_t listed = 0;
};

TEST_P(WexlonHostileListing, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam(), Run());
    EXPECT_LE(listed, size_t(kWexlonMostListed));
    EXPECT_EQ(1, std::count(collector.commands.begin(), collector.commands.end(), "DIR *.RAW"))
        << "no other kind is asked for";
}

// The three attention answers, and then the bound of a line (2047 bytes and the one beyond) or
// of the listing (its 65 535 lines of five bytes and the one beyond).
const HostileCase kWexlonListingCases[] = {
    {Hostility::kNoFrameEnd, "Error receiving buffer", 10, 3 * 4 + 2048},
    {Hostility::kEndlessListing, "Error receiving buffer", 10, 3 * 4 + (size_t(kWexlonMostListed) + 1) * 5},
    {Hostility::kCutLine, "Error receiving buffer", 5000 + 10, 0},
    {Hostility::kSilence, "Error receiving buffer", 5000 + 10, 0},
    {Hostility::kVanishedPort, "Error receiving buffer (port error -14)", 50 + 10, 0},
    {Hostility::kCancel, "Transfer cancelled by user.", 10, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, WexlonHostileListing, testing::ValuesIn(kWexlonListingCases));

// The device on the clean and on the faulty line.
class WexlonDeviceTest : public LinkTest, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
        collector.line = &line;
        ASSERT_EQ(S_OK, TheWexlonDevice().Open(nullptr, L"\\Devices"));
    }
    void TearDown() override {
        TheWexlonDevice().Close();
        LinkTest::TearDown();
    }
    WexlonCollector collector{instrument};
    FaultyLine line{instrument, GetParam()};
};
INSTANTIATE_TEST_SUITE_P(Lines, WexlonDeviceTest, testing::Values(Line::kClean, Line::kFaulty), LineName);

TEST_P(WexlonDeviceTest, AListingThatFailsAtItsSecondKindShowsTheFirst) {
    collector.listings["*.RAW"] = {"JOB1\tA\t26-2-14\t120"};
    collector.silentPatterns = {"*.LIB"};
    WexlonDevice& device = TheWexlonDevice();
    EXPECT_EQ(E_FAIL, device.BeginEnum());
    ISystemInfo* child = nullptr;
    std::vector<std::wstring> names;
    while (SUCCEEDED(device.Next(&child))) {
        names.push_back(NameOf(child));
        child->Release();
    }
    device.EndEnum();
    EXPECT_EQ(std::vector<std::wstring>{L"JOB1.RAW"}, names);
}

class PcFile : public FakeFile {
public:
    PcFile(const std::wstring& name, const std::string& path, Tally* tally)
        : FakeFile(name, tally), path(path.begin(), path.end()) {}
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* out) override {
        *out = SysAllocString(path.c_str());
        return S_OK;
    }
    std::wstring path;
};

TEST_P(WexlonDeviceTest, ASendRightAfterACancelledCopyReachesTheCollector) {
    WexlonDevice& device = TheWexlonDevice();
    ASSERT_EQ(S_OK, device.Connect());
    testkit::TempFolder folder;
    const std::string path = folder.File("job.raw");
    std::ofstream(path, std::ios::binary) << std::string(10, 'j');
    Tally tally;
    PcFile* file = new PcFile(L"job.raw", path, &tally);
    file->AddRef();
    device.Comm()->Session().Token().Cancel(); // a copy before was cancelled
    EXPECT_EQ(S_OK, device.CopyHere(file));
    EXPECT_EQ(1u, collector.blocks.size());
    EXPECT_EQ(E_FAIL, device.CopyHere(nullptr));
    file->Release();
}

} // namespace
} // namespace instdrv_test
