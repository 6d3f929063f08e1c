// The Quenor IS message link and device against a receiver emulator written from the message
// tables: messages with their CRC-32 (computed here bit by bit), acknowledgements, the status,
// directory and file logs, uploads by 204 blocks, deletes and renames.
#include "../devices/quenor/quenorisdevice.h"
#include "../devices/quenor/quenorisobject.h"
#include "boxanswerer.h"
#include "fake_nodes.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "memory_pc_file.h"
#include "testkit.h"

#include <commctrl.h>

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

// The reflected CRC-32 with polynomial 0xEDB88320 from 0, no final complement, bit by bit.
uint32_t Crc(const std::string& bytes) {
    // The register starts at 0 and isn't complemented at the end, so a message followed by its own
    // CRC, low byte first, runs to 0. Take() below relies on this to check a whole message in one
    // call.
    uint32_t crc = 0;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

// Low byte first: 9600 is 0x2580 and gives the bytes 80 25 00 00. The cast to char keeps just the
// lowest eight bits of each shifted value.
std::string Le32(uint32_t value) {
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += char(value >> (8 * i));
    return text;
}

// Goes from the highest byte down, shifting what it has by eight bits each time. The cast to
// uint8_t matters: where char is signed, a byte of 0x80 or more would otherwise set all the upper
// bits. The caller must make sure that at + 3 lies inside the string.
uint32_t Read32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// Longer names are cut to 12 characters and shorter ones padded with zeros. A name of exactly 12
// characters fills the field and has no terminating zero, so a reader must take the 12 bytes first
// and only then look for a zero.
std::string Name12(const std::string& name) {
    std::string field = name.substr(0, 12);
    field.resize(12, '\0');
    return field;
}

// A message of the receiver: header (type 0x80, port address 0x21, the sequence), data, CRC.
std::string Message(uint16_t id, const std::string& data, uint16_t sequence = 0, int headerLength = 28) {
    // Offsets: sync 0 to 2, header length 3, id 4 and 5, type 6, port 7, data length 8 and 9,
    // sequence 10 and 11. The parameter headerLength changes only the byte at 3; the header built
    // here is 28 bytes whatever it says, which lets a test send a header that lies about itself.
    std::string message = std::string("\xAA\x44\x12", 3) + char(headerLength) + char(id & 0xFF) +
                          char(id >> 8) + char(0x80) + char(0x21) + char(data.size() & 0xFF) +
                          char(data.size() >> 8) + char(sequence & 0xFF) + char(sequence >> 8);
    // Zeros fill the header up to 28 bytes. This has to come before the data is added, since the
    // resize would otherwise cut or pad the data instead.
    message.resize(28, '\0');
    message += data;
    return message + Le32(Crc(message));
}

// One file block as a test wants it sent. The sequence counts down, so the last block of a file
// carries 0.
struct Block {
    uint16_t sequence;
    std::string bytes;
    uint32_t claimed; // the count field; 0: the bytes' size
};

// Emulates the receiver at the far end of the scripted line: it collects the bytes sent to it into
// messages, records each one with a good CRC and answers it. Tests steer it through the public
// fields and read the recorded traffic back from them. The listener holds a pointer to this
// object, so it must stay where it is for as long as the instrument may call it.
class QuenorISReceiver {
public:
    explicit QuenorISReceiver(ScriptedInstrument& instrument) {
        instrument.SetListener(
            [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
    }
    // Goes into the status reply at data offset 40. With 0 there, Connect doesn't finish but keeps
    // waking the receiver.
    uint32_t statusReady = 1;
    // Good messages are still recorded in heard, but none is answered.
    bool silent = false;
    int cancelAtStatusRequest = 0; // the status request (1 first) at which the user cancels
    bool refuse = false;           // deletes and renames refused
    // The receiver's storage by name: the directory lists it, log 146 serves from it, message 53
    // removes from it and message 204 appends to it.
    std::map<std::string, std::string> files;
    std::vector<Block> blocks; // the file log's answer when given
    // Set by message 185; a later request for log 146 serves the file of this name.
    std::string selected;
    std::vector<std::pair<int, std::string>> heard;           // id and data of every good message
    std::vector<std::pair<std::string, std::string>> written; // name and bytes of 204 blocks
    // An entry is -1 if no such window was found at that moment.
    std::vector<int> shownAt;                                 // the "Copying" bar as each 204 block arrives
    int statusRequests = 0;
    std::function<void()> cancel; // what the user's Cancel reaches
    // A hostile receiver: these bytes follow the acknowledgement of log 159 or 146 in place of
    // its directory or the selected file's blocks (empty: silence after the acknowledgement).
    bool scriptedDirectory = false, scriptedBlocks = false;
    std::string directoryBytes, blockBytes;

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& h : heard)
            ids.push_back(h.first);
        return ids;
    }

private:
    // Repeats the request's first six bytes (sync, header length and id), so the sender can match
    // the answer to what it asked. The data is a four-byte result, 1 or 0, and two letters, hence
    // the length of 6; with header and CRC that makes 38 bytes.
    std::string Ack(const std::string& request, bool ok = true) {
        std::string answer = request.substr(0, 6) + char(0x80) + char(0x21) + char(6) + char(0);
        answer.resize(28, '\0');
        answer += Le32(ok ? 1 : 0) + (ok ? "OK" : "NO");
        return answer + Le32(Crc(answer));
    }
    // Bytes may arrive in pieces of any size, so they gather in pending_ until a whole message is
    // there. One call may answer several messages or none.
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        pending_ += bytes;
        while (pending_.size() >= 28) {
            // Drops one byte at a time until the sync stands at the front. This gets past whatever
            // the driver sends between messages, such as a lone carriage return, without losing
            // the message that follows it.
            if (pending_.compare(0, 3, "\xAA\x44\x12") != 0) {
                pending_.erase(0, 1);
                continue;
            }
            // Header, data and CRC, with the data length from bytes 8 and 9: a message with eight
            // 32-bit values is 28 + 32 + 4 = 64 bytes. The header length byte isn't consulted, as
            // the header is taken to be 28 bytes.
            const size_t total = 28 + (uint8_t(pending_[8]) | uint8_t(pending_[9]) << 8) + 4;
            if (pending_.size() < total) return;
            const std::string message = pending_.substr(0, total);
            pending_.erase(0, total);
            // A garbled message has already been removed from pending_ and is passed over in
            // silence, so the sender gets no answer and has to time out.
            if (Crc(message) != 0) continue;
            const int id = uint8_t(message[4]) | uint8_t(message[5]) << 8;
            const std::string data = message.substr(28, total - 32);
            // Recorded before the answer is decided, so a test also sees the requests that were
            // refused, cancelled or left unanswered.
            heard.push_back({id, data});
            if (!silent) Answer(self, id, message, data, at);
        }
    }
    void Answer(ScriptedInstrument& self, int id, const std::string& message, const std::string& data,
                DWORD at) {
        std::string reply;
        if (id == 1) {
            // The log's id is the second 32-bit value of the request's data, after the four bytes
            // at the start.
            const uint32_t log = Read32(data, 4);
            // The count goes up only for log 93, because the comparison of the log comes first. At
            // the chosen request the cancel fires and no reply is sent, so the driver is caught
            // while it waits for one.
            if (log == 93 && ++statusRequests == cancelAtStatusRequest) {
                if (cancel) cancel();
                return;
            }
            reply = Ack(message);
            if ((log == 159 && scriptedDirectory) || (log == 146 && scriptedBlocks)) {
                // The acknowledgement is still a proper one; only what follows it is the test's
                // own bytes. The driver thus gets past the request and fails, if it does, in
                // reading the log.
                self.Send(reply + (log == 159 ? directoryBytes : blockBytes), at + 1);
                return;
            }
            if (log == 93) {
                // 488 data bytes make a status message of 520 bytes. All are zero but the ready
                // value; replace() swaps four bytes for four, so the length stays the same.
                std::string status(488, '\0');
                status.replace(40, 4, Le32(statusReady));
                reply += Message(93, status);
            } else if (log == 159) {
                // One message for each file, in the order of the names, since a map iterates
                // sorted. Each entry has 28 data bytes: name, size, a zero, the date as 20260214
                // and the time as 134501. With no files the acknowledgement stands alone.
                for (const auto& f : files)
                    reply += Message(159, Name12(f.first) + Le32(uint32_t(f.second.size())) + Le32(0) +
                                              Le32(20260214) + Le32(134501));
            } else if (log == 146) {
                std::vector<Block> answer = blocks;
                if (answer.empty()) {
                    // The subscript adds an empty entry if nothing of that name is stored. The
                    // count is then 0 and the answer is the acknowledgement with no block.
                    const std::string& body = files[selected];
                    // Rounds up: 3000 bytes give 4023 / 1024 = 3 blocks of 1024, 1024 and 952
                    // bytes, with the sequences 2, 1 and 0. The driver can tell from the 0 that
                    // the file is complete.
                    const uint16_t count = uint16_t((body.size() + 1023) / 1024);
                    for (uint16_t i = 0; i < count; ++i)
                        answer.push_back({uint16_t(count - 1 - i), body.substr(size_t(i) * 1024, 1024), 0});
                }
                // Each message has its CRC computed over the count as sent, so a false claim
                // arrives with a good CRC and only the driver's own length check can catch it.
                for (const Block& b : answer)
                    reply += Message(
                        146, Le32(0) + Le32(b.claimed ? b.claimed : uint32_t(b.bytes.size())) + b.bytes,
                        b.sequence);
            }
        } else if (id == 185) {
            selected = std::string(data.substr(0, 12).c_str());
            reply = Ack(message);
        } else if (id == 53 || id == 201) {
            // Here the name of a delete starts at data offset 4, after a 32-bit value. A rename,
            // 201, is acknowledged or refused but leaves the stored files as they are.
            reply = Ack(message, !refuse);
            if (!refuse && id == 53) files.erase(std::string(data.substr(4, 12).c_str()));
        } else if (id == 204) {
            const std::string name = data.substr(0, 12).c_str();
            // The byte count sits after the 12-byte name and the contents start at 16. For an
            // empty block the count is 0, and substr at 16 is still valid when the data ends
            // there.
            const uint32_t count = Read32(data, 12);
            written.push_back({name, data.substr(16, count)});
            // Read while the block is being delivered and before its acknowledgement goes out, so
            // it is the position the driver had set before it sent this block.
            HWND copying = FindWindowA(nullptr, "Copying");
            shownAt.push_back(copying ? int(SendDlgItemMessageA(copying, 4902, PBM_GETPOS, 0, 0)) : -1);
            // Blocks are joined to what is stored under the name. An upload over an existing file
            // therefore yields the new contents only if the old file was deleted first.
            files[name] += data.substr(16, count);
            reply = Ack(message);
        } else {
            // Other messages, such as the port settings with id 4, just get a good
            // acknowledgement.
            reply = Ack(message);
        }
        self.Send(reply, at + 1);
    }
    // Bytes received but not yet taken as a message; it may hold the first part of one between
    // calls.
    std::string pending_;
};

// A PC file as the transfer window hands it over: its name and its path.
class PcFile : public FakeFile {
public:
    // Inside the initializer, path is the parameter and not the member. Each char is widened on
    // its own, which suits plain ASCII paths.
    PcFile(const std::wstring& name, const std::string& path, Tally* tally)
        : FakeFile(name, tally), path(path.begin(), path.end()) {}
    // Hands out a fresh BSTR, which the caller has to free.
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* out) override {
        *out = SysAllocString(path.c_str());
        return S_OK;
    }
    std::wstring path;
};

using TestQuenorISDevice = MemoryWriterLink<QuenorISDevice>;

// Puts the driver's device on the scripted line with the emulated receiver at the other end. The
// instrument is plugged in before Open, and the device is closed before the base fixture is torn
// down.
class QuenorISTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.StayPluggedInto(creation);
        // The emulator can thus cancel in the middle of a driver call, through the same token that
        // the session's waits look at.
        receiver.cancel = [this] { device.Session().Token().Cancel(); };
        ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    }
    void TearDown() override {
        device.Close();
        LinkTest::TearDown();
    }
    // Returns borrowed pointers: each child is released at once, so they stay good only as long as
    // the device keeps its own reference. The result of BeginEnum is ignored, so after a failed
    // listing this returns whatever children the device still has.
    std::vector<ISystemInfo*> List() {
        std::vector<ISystemInfo*> children;
        device.BeginEnum();
        ISystemInfo* child = nullptr;
        while (SUCCEEDED(device.Next(&child))) {
            children.push_back(child);
            child->Release();
        }
        device.EndEnum();
        return children;
    }
    IFileInfo* ListedFile(const std::wstring& name) {
        for (ISystemInfo* child : List())
            if (NameOf(child) == name) return static_cast<IFileInfo*>(child);
        return nullptr;
    }
    // A file that doesn't exist reads as an empty string, so tests for a missing file look at the
    // folder instead.
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Declared before the device and so destroyed after it; the emulator is still there while the
    // device goes.
    QuenorISReceiver receiver{instrument};
    TestQuenorISDevice device;
    testkit::TempFolder folder;
};

TEST(QuenorISMessages, CrcFiguresFromZlib) {
    // zlib's crc32 complements before and after: the register from 0 is ~crc32(data, 0xFFFFFFFF).
    const struct {
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"123456789", 0x2DFD2D88u},
        {std::string("\xAA\x44\x12\x1C\x01\x00\x00\x40", 8) + std::string(20, '\0'), 0x641A3941u},
        {std::string(), 0u},
    };
    // Both the driver's CRC and the emulator's are held to fixed figures. Comparing the two with
    // each other alone would miss an error they had in common.
    for (const auto& c : cases) {
        EXPECT_EQ(c.crc, QuenorISCrc(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        EXPECT_EQ(c.crc, Crc(c.bytes));
    }
    QuenorISMessage message(kQisLogRequest);
    message.Int32(7);
    const std::vector<uint8_t>& bytes = message.Finish();
    EXPECT_EQ(0u, QuenorISCrc(bytes.data(), bytes.size())) << "a message with its CRC checks to 0";
    // Byte 8 is the low byte of the data length: a single 32-bit value makes 4.
    EXPECT_EQ(4, bytes[8]);
}

TEST_F(QuenorISTest, AGoodMessageIsTakenAndAFlippedBitRefused) {
    ASSERT_EQ(S_OK, device.OpenPort());
    const std::string good = Message(159, Name12("A.PDC") + Le32(5) + Le32(0) + Le32(1) + Le32(2));
    std::vector<uint8_t> buffer(kQisMessageMax);
    int length = 0;
    instrument.Send(good, serialio_test::TestClock::Now());
    EXPECT_EQ(S_OK, device.ReceiveMessage(buffer.data(), &length));
    EXPECT_EQ(int(good.size()), length);
    std::string bad = good;
    // Byte 30 is the third character of the name, so 'P' becomes 'T'. Sync, length and id are
    // untouched, which leaves the CRC as the one thing that gives the damage away.
    bad[30] ^= 0x04;
    instrument.Send(bad, serialio_test::TestClock::Now());
    EXPECT_EQ(E_FAIL, device.ReceiveMessage(buffer.data(), &length));
}

TEST_F(QuenorISTest, LengthsOutsideTheBufferAreRefusedBeforeTheBody) {
    ASSERT_EQ(S_OK, device.OpenPort());
    // Claims a header of 11 bytes, shorter than the 28 that the layout needs.
    const std::string shortHeader = Message(159, "abcd", 0, 11);
    const std::string tooLong = Message(146, std::string(1501 - 32, 'x'));
    ASSERT_EQ(1501u, tooLong.size());
    // What is left unread: all but the sync and length bytes, or all but the header.
    const struct {
        std::string message;
        int unread;
    } cases[] = {{shortHeader, int(shortHeader.size()) - 4}, {tooLong, 1501 - 28}};
    for (const auto& c : cases) {
        // The 64 extra bytes are a guard zone: if anything beyond kQisMessageMax loses its 0xEE,
        // the receive wrote past the room it was promised.
        std::vector<uint8_t> buffer(kQisMessageMax + 64, 0xEE);
        int length = -1;
        // Throws away the unread rest of the case before, which would otherwise be counted in this
        // case's unread bytes.
        LlcClearPortRxBuffer(device.Port());
        instrument.Send(c.message, serialio_test::TestClock::Now());
        EXPECT_EQ(E_FAIL, device.ReceiveMessage(buffer.data(), &length)) << c.message.size();
        for (size_t i = kQisMessageMax; i < buffer.size(); ++i)
            ASSERT_EQ(0xEE, buffer[i]) << i;
        // Shows how early the refusal came. The short header is 36 bytes long and leaves 32 after
        // its first four; the long message leaves 1501 - 28 = 1473, its whole body.
        EXPECT_EQ(c.unread, LlcRxPortBufferWait(device.Port())) << c.message.size();
    }
}

TEST_F(QuenorISTest, AnAnswerOfAnotherIdIsNoAcknowledgement) {
    const std::string request = Message(53, Le32(1) + Name12("A"));
    std::string answer = request.substr(0, 6) + char(0x80) + char(0x21) + char(6) + char(0);
    answer.resize(28, '\0');
    answer += Le32(1) + "OK";
    EXPECT_TRUE(QisIsAcknowledgement(reinterpret_cast<const uint8_t*>(request.data()),
                                     reinterpret_cast<const uint8_t*>(answer.data()),
                                     int(answer.size()) + 4));
    // Only the low byte of the id changes, from 53 to 54, so the id alone decides between the two
    // results.
    answer[4] = 54;
    EXPECT_FALSE(QisIsAcknowledgement(reinterpret_cast<const uint8_t*>(request.data()),
                                      reinterpret_cast<const uint8_t*>(answer.data()),
                                      int(answer.size()) + 4));
}

TEST_F(QuenorISTest, WakeUpSendsTwoBreaks) {
    ASSERT_EQ(S_OK, device.WakeUp());
    std::vector<ScriptedInstrument::Entry> breaks;
    for (const auto& entry : instrument.Transcript())
        if (entry.event == ScriptedInstrument::Event::kBreak) breaks.push_back(entry);
    ASSERT_EQ(2u, breaks.size());
    EXPECT_EQ(250, breaks[0].value);
    EXPECT_EQ(250, breaks[1].value);
    EXPECT_GE(breaks[1].at - breaks[0].at, 1500u);
    EXPECT_FALSE(device.portOpen_);
}

TEST_F(QuenorISTest, ConnectSetsTheReceiverPortAndStaysConnected) {
    ASSERT_EQ(S_OK, device.Connect());
    EXPECT_TRUE(device.connected_);
    EXPECT_FALSE(device.connecting_);
    // The cancelled connects below expect the same word, so whatever Connect changes in the
    // settings while it wakes the receiver has to be back at this value on success and on failure.
    EXPECT_EQ(0x6A10u, device.settingsWord_);
    EXPECT_EQ(0x21u, device.receiverAddress_);
    const std::vector<int> ids = receiver.Ids();
    // The receiver is ready at the first status request, so one request and one settings message
    // are enough.
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(1, ids[0]);
    EXPECT_EQ(4, ids[1]);
    EXPECT_EQ(Le32(6) + Le32(9600) + Le32(0) + Le32(8) + Le32(1) + Le32(0) + Le32(0) + Le32(1),
              receiver.heard[1].second);
    EXPECT_EQ(std::string(1, '\r'), instrument.Heard().substr(instrument.Heard().size() - 1));
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Opening Device"));
}

TEST_F(QuenorISTest, ACancelledConnectRestoresEverythingAndIsTriedAgain) {
    receiver.statusReady = 0; // the receiver is not ready: the loop goes on waking it
    // The first two requests are answered with "not ready"; the third gets no answer and cancels.
    // The count of exactly 3 checked below shows that nothing more was asked afterwards.
    receiver.cancelAtStatusRequest = 3;
    EXPECT_EQ(E_FAIL, device.Connect());
    EXPECT_FALSE(device.connected_);
    EXPECT_FALSE(device.connecting_);
    EXPECT_EQ(0x6A10u, device.settingsWord_);
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Opening Device"));
    EXPECT_EQ(3, receiver.statusRequests);

    // The emulator's count already stands at 3, so the next request is the fourth and doesn't
    // cancel again. The connect also shows that the earlier cancel isn't carried over into it.
    receiver.statusReady = 1;
    EXPECT_EQ(S_OK, device.Connect()) << "a failed connect is tried again";
    EXPECT_TRUE(device.connected_);
}

TEST_F(QuenorISTest, ListsFilesWithTheirTimes) {
    receiver.files = {{"LOG0451.PDC", std::string(3000, 'a')}, {"LOG0452.PDC", "bb"}};
    const std::vector<ISystemInfo*> children = List();
    ASSERT_EQ(2u, children.size());
    IFileInfo* file = static_cast<IFileInfo*>(children[0]);
    SYSTEMTIME time = {};
    // S_FALSE is a success code, and the time is filled in all the same.
    EXPECT_EQ(S_FALSE, file->GetModified(&time));
    // The entry's date 20260214 splits into 2026, 2 and 14, and its time 134501 into 13, 45 and 1.
    EXPECT_EQ(2026, time.wYear);
    EXPECT_EQ(2, time.wMonth);
    EXPECT_EQ(14, time.wDay);
    EXPECT_EQ(13, time.wHour);
    EXPECT_EQ(45, time.wMinute);
    EXPECT_EQ(1, time.wSecond);
    const size_t heard = receiver.heard.size();
    List();
    EXPECT_EQ(heard, receiver.heard.size()) << "listed once until something changes";
}

TEST_F(QuenorISTest, UploadsGoUnderShortNamesIn1024ByteBlocks) {
    const std::string body(2500, 'r');
    const std::string path = folder.File("report.data");
    std::ofstream(path, std::ios::binary) << body;
    Tally tally;
    // The test takes a reference of its own, so the source outlives the copy until the Release
    // below.
    PcFile* source = new PcFile(L"report.data", path, &tally);
    source->AddRef();
    ASSERT_EQ(S_OK, device.CopyHere(source));
    ASSERT_EQ(3u, receiver.written.size());
    for (const auto& w : receiver.written)
        EXPECT_EQ("report.dat", w.first);
    EXPECT_EQ(1024u, receiver.written[0].second.size());
    EXPECT_EQ(1024u, receiver.written[1].second.size());
    EXPECT_EQ(452u, receiver.written[2].second.size());
    // The percentages are rounded down: 1024 of 2500 is 40.96 and shows as 40, 2048 of 2500 is
    // 81.92 and shows as 81. The block being sent is already counted in.
    EXPECT_EQ((std::vector<int>{40, 81, 100}), receiver.shownAt) << "1024, 2048 and 2500 of 2500 bytes";
    EXPECT_EQ(body, receiver.files["report.dat"]);
    // An upload changes what the receiver holds, so the next listing must ask it again.
    EXPECT_EQ(1, device.reReadFlag_);

    source->Release();

    const std::string empty = folder.File("empty.txt");
    std::ofstream(empty, std::ios::binary).flush();
    PcFile* emptySource = new PcFile(L"empty.txt", empty, &tally);
    emptySource->AddRef();
    receiver.written.clear();
    receiver.shownAt.clear();
    EXPECT_EQ(S_OK, device.CopyHere(emptySource)) << "an empty file goes as one empty block";
    // 0 of 0 bytes has no percentage, so the bar has to go to its end without a division by the
    // size.
    EXPECT_EQ(std::vector<int>{100}, receiver.shownAt);
    ASSERT_EQ(1u, receiver.written.size());
    EXPECT_EQ("empty.txt", receiver.written[0].first);
    EXPECT_TRUE(receiver.written[0].second.empty());
    emptySource->Release();
}

TEST(QuenorISNames, ShortNames) {
    // Up to eight characters stay before the dot and three after it. A name with no dot is cut to
    // eight and gets a dot at its end, and an inner dot, as in "a.b.c", is left alone.
    const struct {
        const char* name;
        const char* shortName;
    } cases[] = {{"report.data", "report.dat"},
                 {"verylongname.pdc", "verylong.pdc"},
                 {"NODOTATALLHERE", "NODOTATA."},
                 {"a.b.c", "a.b.c"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.shortName, QuenorISDevice::ShortName(c.name)) << c.name;
}

TEST_F(QuenorISTest, CancelToOverwriteLeavesTheReceiversFile) {
    // The stored name is the shortened form of report.data, so the clash can be seen only if the
    // driver shortens the name before it compares.
    receiver.files = {{"report.dat", "old"}};
    const std::string path = folder.File("report.data");
    std::ofstream(path, std::ios::binary) << "new contents";
    Tally tally;
    PcFile* source = new PcFile(L"report.data", path, &tally);
    source->AddRef();
    {
        // Has to exist before CopyHere, which doesn't return until the message box has been
        // answered.
        testkit::BoxAnswerer cancel(testkit::BoxQuery{"Confirm File Replace", "Overwrite report.dat?", 0},
                                    IDCANCEL);
        EXPECT_EQ(E_FAIL, device.CopyHere(source));
        EXPECT_TRUE(cancel.Found());
    }
    EXPECT_EQ("old", receiver.files["report.dat"]);
    EXPECT_TRUE(receiver.written.empty());
    const std::vector<int> ids = receiver.Ids();
    // The old file may be deleted only once the user has agreed; a delete sent before the question
    // would lose it despite the Cancel.
    EXPECT_EQ(0, std::count(ids.begin(), ids.end(), 53)) << "no delete";
    source->Release();
}

TEST_F(QuenorISTest, DownloadsWriteTheBlocksInTheirOrder) {
    // Listed at the 2051 bytes that its blocks carry.
    receiver.files = {{"LOG1.PDC", std::string(2051, '?')}};
    // A different letter in each block makes a swapped, repeated or lost block show in the file's
    // contents.
    receiver.blocks = {{2, std::string(1024, 'A'), 0}, {1, std::string(1024, 'B'), 0}, {0, "CCC", 0}};
    IFileInfo* file = ListedFile(L"LOG1.PDC");
    ASSERT_NE(nullptr, file);
    const std::string path = folder.File("log1.pdc");
    const std::wstring widePath(path.begin(), path.end());
    ASSERT_EQ(S_OK, file->CopyTo(widePath.c_str()));
    EXPECT_EQ(std::string(1024, 'A') + std::string(1024, 'B') + "CCC", ReadFile(path));
    EXPECT_EQ("LOG1.PDC", receiver.selected);
}

TEST_F(QuenorISTest, ABlockClaimingMoreThanItCarriesFailsTheCopy) {
    receiver.files = {{"LOG1.PDC", "x"}};
    IFileInfo* file = ListedFile(L"LOG1.PDC");
    ASSERT_NE(nullptr, file);
    const std::string path = folder.File("claim.pdc");
    const std::wstring widePath(path.begin(), path.end());
    const struct {
        uint32_t claimed;
        // The first case claims more than a 1024-byte block can hold; the second claims a normal
        // size but carries only 100 bytes, so the claim has to be compared with the length of the
        // message itself.
        size_t carried;
    } cases[] = {{2000, 1024}, {1024, 100}};
    for (const auto& c : cases) {
        receiver.blocks = {{0, std::string(c.carried, 'z'), c.claimed}};
        EXPECT_EQ(E_FAIL, file->CopyTo(widePath.c_str())) << c.claimed;
    }
}

TEST_F(QuenorISTest, AFailingPcWriteFailsTheDownload) {
    receiver.files = {{"LOG1.PDC", std::string(3000, 'w')}};
    IFileInfo* file = ListedFile(L"LOG1.PDC");
    ASSERT_NE(nullptr, file);
    MemoryPcFile memory;
    // 1500 bytes end inside the second 1024-byte block, so the write fails after part of the file
    // has been accepted.
    memory.limit = 1500;
    device.memoryFile = &memory;
    const std::string path = folder.File("never.pdc");
    const std::wstring widePath(path.begin(), path.end());
    EXPECT_EQ(E_FAIL, file->CopyTo(widePath.c_str()));
    EXPECT_EQ(1500u, memory.Bytes().size());
    // A failed write must end the copy as a failure and not as a cancel by the user.
    EXPECT_FALSE(device.Session().Cancelled());
    EXPECT_TRUE(FolderNames(folder.Path()).empty()) << "no PC file, partial or whole";
}

// The hostile receivers: a download of LOG1.PDC, listed at 3000 bytes, or a listing, each
// answered in the row's wrong way after the receiver acknowledged the log request.
const uint32_t kListedSize = 3000;

// The blocks of a file's log, counting down to sequence 0.
std::string Blocks(const std::string& body) {
    // Cuts as the emulator does: 2000 bytes give two blocks, 1024 with sequence 1 and 976 with
    // sequence 0. The result is plain bytes, so a row can cut it short or send it for a file
    // listed at another size.
    const uint16_t count = uint16_t((body.size() + 1023) / 1024);
    std::string blocks;
    for (uint16_t i = 0; i < count; ++i) {
        const std::string piece = body.substr(size_t(i) * 1024, 1024);
        blocks += Message(146, Le32(0) + Le32(uint32_t(piece.size())) + piece, uint16_t(count - 1 - i));
    }
    return blocks;
}

std::string DirectoryEntry(const std::string& name, uint32_t size) {
    return Message(159, Name12(name) + Le32(size) + Le32(0) + Le32(20260214) + Le32(134501));
}

// Runs one row of the table: a good listing first, then a download or a new listing during which
// the receiver or the line goes wrong.
class QuenorISHostile : public QuenorISTest, public testing::WithParamInterface<HostileCase> {
protected:
    static bool Listing(Hostility hostility) { return hostility == Hostility::kEndlessListing; }
    HostileOutcome Run() {
        const HostileCase& row = GetParam();
        receiver.files = {{"LOG1.PDC", std::string(kListedSize, 'f')}};
        IFileInfo* file = ListedFile(L"LOG1.PDC");
        EXPECT_NE(nullptr, file);
        // Taken after the good listing, so that only the traffic and the time of the row's own
        // operation are measured.
        const size_t before = BytesTaken(instrument);
        const DWORD start = serialio_test::TestClock::Now();
        std::unique_ptr<CancelAt> cancel;
        // Set only now, as the listing above needed true answers. A row that fills in no bytes
        // gets silence after the acknowledgement.
        receiver.scriptedBlocks = receiver.scriptedDirectory = true;
        switch (row.hostility) {
        case Hostility::kSilence:
            break;
        case Hostility::kNoFrameStart:
            receiver.blockBytes = EndlessBytes('j');
            break;
        case Hostility::kNoFrameEnd: // a header, then bytes without end and never a good CRC
            // The header announces 1400 data bytes, which is within bounds, so the driver reads on
            // and can only find out from the CRC that the message is bad.
            receiver.blockBytes = Message(146, std::string(1400, 'd')).substr(0, 28) + EndlessBytes('d');
            break;
        case Hostility::kCutLine:
            // A full block message is 28 + 8 + 1024 + 4 = 1064 bytes, so the cut leaves one whole
            // block and 436 bytes of the second.
            receiver.blockBytes = Blocks(std::string(kListedSize, 'c')).substr(0, 1500);
            break;
        case Hostility::kVanishedPort:
            VanishAt(instrument, start + 50, LLC_ERR_NO_SUCH_PORT);
            break;
        case Hostility::kCancel:
            // The receiver is silent in this row, so the cancel comes 2000 ms into a wait that
            // would otherwise last 5000.
            cancel.reset(new CancelAt(start + 2000, device.Session().Token()));
            cancel->OnMessages(linkClock);
            break;
        case Hostility::kShortFile:
            // These blocks are well formed and count down to 0; the only thing wrong is that they
            // add up to 2000 bytes where 3000 were listed.
            receiver.blockBytes = Blocks(std::string(kListedSize - 1000, 's'));
            break;
        case Hostility::kLongFile:
            receiver.blockBytes = Blocks(std::string(kListedSize + 1000, 'l'));
            break;
        case Hostility::kEndlessListing:
            // Without this the listing read above would be used again and the receiver wouldn't be
            // asked.
            device.reReadFlag_ = 1;
            // The <= makes one entry more than kMostListed, just enough to pass the limit.
            for (size_t i = 0; i <= QuenorISDevice::kMostListed; ++i)
                receiver.directoryBytes += DirectoryEntry("F" + std::to_string(i), 10);
            break;
        }
        const std::string target = folder.File("log1.pdc");
        FolderWatch watch(folder.Path());
        HRESULT result = S_OK;
        if (Listing(row.hostility)) {
            result = device.BeginEnum();
            device.EndEnum();
        } else if (file) {
            result = file->CopyTo(std::wstring(target.begin(), target.end()).c_str());
        }
        HostileOutcome outcome;
        // A cancel is timed from the moment it fires, which is why its row allows 0 ms; the other
        // rows are timed from the start of the operation.
        outcome.took = serialio_test::TestClock::Now() - (cancel ? cancel->At() : start);
        outcome.failed = FAILED(result);
        char code[16];
        snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        outcome.text = device.Session().WithPortError(code);
        outcome.bytesTaken = BytesTaken(instrument) - before;
        outcome.fileClaimed = watch.Claimed("log1.pdc");
        outcome.partialLeft = watch.OtherNewFile("log1.pdc");
        return outcome;
    }
};

TEST_P(QuenorISHostile, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam(), Run());
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Copying")) << "the window goes with the copy";
    if (GetParam().hostility == Hostility::kEndlessListing) {
        EXPECT_EQ(1, device.reReadFlag_) << "the listing is read again next time";
        // The endless directory is still in place, so this listing fails as well, and the one
        // child is LOG1.PDC from the good listing.
        EXPECT_EQ(1u, List().size()) << "the children of the last good listing stay";
    }
}

// The receive time-out is 5000 ms a byte. Before the row's bytes come the acknowledgements of
// the file's selection and of the log request, 38 bytes each.
const DWORD kByteWait = 5000;
const size_t kAcks = 2 * (28 + 6 + 4);
// Each row gives the failure text, the time allowed and the bytes the driver may take. Without a
// sync it gives up at the first wrong byte, hence kAcks + 1. The long file of 4000 bytes is
// stopped at its third block, since 3 * 1024 = 3072 passes the listed 3000; each such block is a
// message of 1064 bytes. Rows that wait for missing bytes get one full byte time-out and no second
// try.
const HostileCase kQuenorISCases[] = {
    {Hostility::kSilence, "0x80004005", kByteWait + 50, 0},
    {Hostility::kNoFrameStart, "0x80004005", 50, kAcks + 1},
    {Hostility::kNoFrameEnd, "0x80004005", 50, kAcks + kQisMessageMax},
    {Hostility::kCutLine, "0x80004005", kByteWait + 50, 0},
    {Hostility::kVanishedPort, "0x80004005 (port error -14)", 60, 0},
    {Hostility::kCancel, "0x80004005", 0, 0},
    {Hostility::kShortFile, "0x80004005", 50, 0},
    // The blocks up to the one that passes the listed size.
    {Hostility::kLongFile, "0x80004005", 50, kAcks + 3 * (32 + 8 + 1024)},
    {Hostility::kEndlessListing, "0x80004005", 50, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, QuenorISHostile, testing::ValuesIn(kQuenorISCases));

// The listing and the downloads once more over a seeded faulty line. A line that only delays
// bytes (by up to 300 ms, under the 5000 ms time-out) must change nothing: every file arrives
// whole. A line that also loses and garbles one byte in a hundred spoils nearly every 500-byte
// status reply, so the link must keep failing cleanly: the CRC refuses what was garbled, the
// probes, reconnections and waking end within their bounds, and no PC file is left.
class QuenorISFaultyLine : public QuenorISTest, public testing::WithParamInterface<FaultyRun> {};

TEST_P(QuenorISFaultyLine, EndsCleanlyAndClaimsOnlyWholeFiles) {
    const FaultyRun& run = GetParam();
    // SetUp opened the device on the fixture's instrument. It is closed, and that instrument kept
    // from plugging itself in again, before the faulty one takes its place.
    device.Close();
    ScriptedInstrument faulty(run.seed);
    QuenorISReceiver emulator(faulty);
    emulator.cancel = [this] { device.Session().Token().Cancel(); };
    instrument.ReplugOnClose(nullptr);
    faulty.StayPluggedInto(creation);
    faulty.SetFaults(run.dropPercent, run.garblePercent, run.maxDelay);
    ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    emulator.files = {{"LOG1.PDC", std::string(1500, 'a')}, {"LOG2.PDC", std::string(2600, 'b')}};
    const DWORD start = serialio_test::TestClock::Now();
    std::vector<ISystemInfo*> children = List();
    // On a lossy line the listing itself may fail; there are then no children and the loop below
    // has nothing to check.
    if (run.whole) {
        EXPECT_EQ(2u, children.size());
    }
    for (ISystemInfo* child : children) {
        const std::wstring wide = NameOf(child);
        const std::string name(wide.begin(), wide.end());
        ASSERT_EQ(1u, emulator.files.count(name)) << "a directory entry passed its CRC: " << name;
        const std::string path = folder.File(name);
        const HRESULT copied =
            static_cast<IFileInfo*>(child)->CopyTo(std::wstring(path.begin(), path.end()).c_str());
        if (run.whole) {
            EXPECT_EQ(S_OK, copied) << name;
        }
        // Only two outcomes are allowed: success with every byte right, or failure with no file
        // under that name.
        if (SUCCEEDED(copied)) {
            EXPECT_EQ(emulator.files[name], ReadFile(path)) << name;
        } else {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << name;
        }
    }
    // Each operation may reconnect twice, waking the receiver for at most a minute each time.
    EXPECT_LT(serialio_test::TestClock::Now() - start, 9 * (QuenorISDevice::kConnectTime + 4 * kByteWait));
    ExpectOnlyFiles(folder.Path(), {"LOG1.PDC", "LOG2.PDC"});
    // The line and its emulator are locals of this test, so the device must let go of them before
    // they are destroyed; TearDown's own Close comes too late for that.
    device.Close();
    faulty.ReplugOnClose(nullptr);
}

// The last value asks for whole files, and is true just for the runs that delay bytes but neither
// drop nor garble them.
const FaultyRun kQuenorISRuns[] = {
    {1, 0, 0, 300, true},  {2, 0, 0, 300, true},  {3, 0, 0, 300, true},
    {4, 1, 1, 300, false}, {5, 1, 1, 300, false}, {6, 1, 1, 300, false},
};
INSTANTIATE_TEST_SUITE_P(Seeds, QuenorISFaultyLine, testing::ValuesIn(kQuenorISRuns));

TEST_F(QuenorISTest, CancelOfTheCopyingWindowEndsADownloadAtOnceAndLeavesNoFile) {
    receiver.files = {{"LOG1.PDC", std::string(3000, 'c')}};
    IFileInfo* file = ListedFile(L"LOG1.PDC");
    ASSERT_NE(nullptr, file);
    receiver.scriptedBlocks = true; // the receiver acknowledges the log and then says nothing
    const DWORD start = serialio_test::TestClock::Now();
    PressCancel press{"Copying", "instdrv_quenoris_copying"};
    // Passed by reference because the press records what it found in its own fields; with a copy,
    // found and visible would stay unset in the object checked below.
    CancelAt cancel(start + 1500, std::ref(press));
    cancel.OnMessages(linkClock);
    const std::string path = folder.File("log1.pdc");
    EXPECT_EQ(E_FAIL, file->CopyTo(std::wstring(path.begin(), path.end()).c_str()));
    EXPECT_TRUE(press.found && press.visible) << "the Copying window shows while the copy waits";
    EXPECT_EQ(start + 1500, serialio_test::TestClock::Now()) << "the wait ends with the press";
    EXPECT_TRUE(FolderNames(folder.Path()).empty()) << "no PC file, partial or whole";
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Copying"));
    EXPECT_FALSE(device.Session().Cancelled()) << "the cancel ends with the copy";

    // The emulator goes back to serving the stored file, so the second copy differs from the first
    // only in the receiver's answers.
    receiver.scriptedBlocks = false;
    EXPECT_EQ(S_OK, file->CopyTo(std::wstring(path.begin(), path.end()).c_str())) << "the next copy runs";
    EXPECT_EQ(std::string(3000, 'c'), ReadFile(path));
}

TEST_F(QuenorISTest, CancelOfTheOpeningDeviceNoticeEndsTheWaking) {
    receiver.statusReady = 0; // not ready: the connect goes on waking it
    const DWORD start = serialio_test::TestClock::Now();
    PressCancel press{"Opening Device", "instdrv_quenoris_opening"};
    CancelAt cancel(start + 4000, std::ref(press));
    cancel.OnMessages(linkClock);
    EXPECT_EQ(E_FAIL, device.Connect());
    EXPECT_TRUE(press.found && press.visible) << "the notice shows while the receiver is woken";
    // The bound is looser than for a download, where the wait has to end at the very moment of the
    // press.
    EXPECT_LE(serialio_test::TestClock::Now() - start, 4000u + 1000u) << "within a second of the press";
    EXPECT_FALSE(device.connecting_);
    EXPECT_EQ(0x6A10u, device.settingsWord_);
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Opening Device"));
}

TEST_F(QuenorISTest, RefusedDeletesAndRenamesFail) {
    receiver.files = {{"LOG1.PDC", "x"}, {"LOG2.PDC", "y"}};
    IFileInfo* file = ListedFile(L"LOG1.PDC");
    ASSERT_NE(nullptr, file);
    receiver.refuse = true;
    EXPECT_EQ(E_FAIL, file->Rename(L"NEW.PDC"));
    // Even a refused rename asks for a new listing, so what is shown next comes from the receiver
    // and not from a guess.
    EXPECT_EQ(1, device.reReadFlag_);
    // Cleared by hand so that the check after DeleteChildren sees the flag set by the delete and
    // not the one left by the rename.
    device.reReadFlag_ = 0;
    ISystemInfo* files[] = {file};
    EXPECT_EQ(E_FAIL, device.DeleteChildren(files, 1));
    EXPECT_EQ(1, device.reReadFlag_);
    EXPECT_EQ(1u, receiver.files.count("LOG1.PDC"));

    receiver.refuse = false;
    // Uses the same child again, so a refused delete must leave it in the device's list and
    // usable.
    EXPECT_EQ(S_OK, device.DeleteChildren(files, 1));
    EXPECT_EQ(0u, receiver.files.count("LOG1.PDC"));
}

} // namespace
} // namespace instdrv_test
