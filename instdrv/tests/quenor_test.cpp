// The Quenor command link and device against a receiver emulator written from the command
// tables: it hears the program only at its own port speed, answers "version" with "OEM" and
// its prompt, moves to the speed of a port command, and answers "pdc log statusb", "DIR" and
// "DUMP" with its prompt, status block, checked directory lines and file bodies.
#include "../devices/quenor/quecomm.h"
#include "../devices/quenor/quenordevices.h"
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
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// A directory line: "$" text "*" and the XOR of the text's bytes in hexadecimal, CR LF.
std::string Checked(const std::string& text, int wrongBy = 0) {
    // For the text "AB" the sum is 0x41 ^ 0x42 = 0x03, which gives "$AB*03".
    uint8_t sum = 0;
    for (char c : text)
        sum ^= uint8_t(c);
    char check[8];
    // The cast wraps the changed sum to one byte, so the check keeps two digits, and a wrongBy of
    // 1 makes it wrong for every text.
    snprintf(check, sizeof check, "%02X", uint8_t(sum + wrongBy));
    return "$" + text + "*" + check + "\r\n";
}

// listedSize changes only what DIR reports. DUMP sends the body as it is, so a file can be listed
// at 4294967200 bytes and deliver 5000.
struct QuenorFile {
    std::string name;
    std::string body;
    uint32_t listedSize; // 0: the body's size
};

// Bytes from the PC reach Take, which cuts them into commands, and Answer replies to each or
// changes the receiver's state. Tests set the public fields before the traffic and read commands
// and commandTimes after it; the two lists run in step, one entry for each command.
class QuenorReceiver {
public:
    // The listener holds this object's address, so the receiver has to live as long as anything is
    // sent to the instrument.
    explicit QuenorReceiver(ScriptedInstrument& instrument) {
        instrument.SetListener(
            [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
    }
    // The receiver's own speed, not the PC's: a port command changes it, and Take compares it with
    // the speed of the line.
    long baud = 9600;
    int portDigit = 1;
    // The name that the status block reports; empty leaves the block all zeros.
    std::string currentLog;
    std::vector<QuenorFile> files;
    int wrongCheckAt = -1; // the directory line (0 first) whose check is wrong
    // A hostile receiver: these bytes answer "DIR" or "DUMP" in place of its files (empty:
    // silence).
    bool scriptedDir = false, scriptedDump = false;
    // Used only while the matching flag above is set; they are sent as they stand, so a prompt has
    // to be part of them.
    std::string dirBytes, dumpBytes;
    std::vector<std::string> commands; // heard at the receiver's speed
    std::vector<DWORD> commandTimes;

    // Seven bytes for a one-digit port, as in "COM1>" with CR LF; kMostLine counts on that length.
    std::string Prompt() const { return "COM" + std::to_string(portDigit) + ">\r\n"; }

private:
    // The bytes may come in any pieces: what follows the last CR stays in pending_ until the rest
    // of its command arrives.
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        // Such bytes are dropped rather than kept, so a probe at a wrong speed leaves no trace in
        // commands and cannot spoil the next command.
        if (self.Line().baud != baud) return; // another speed: nothing the receiver can read
        pending_ += bytes;
        size_t end;
        while ((end = pending_.find('\r')) != std::string::npos) {
            const std::string command = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            commands.push_back(command);
            commandTimes.push_back(at);
            Answer(self, command, at);
        }
    }
    // The scripted branches stand before the ordinary DIR and DUMP branches, which would otherwise
    // answer first. Commands without a branch, such as UNLOGALL and the deletes, are recorded by
    // Take and get no answer.
    void Answer(ScriptedInstrument& self, const std::string& command, DWORD at) {
        if (command == "version") {
            self.Send("OEM628 RECEIVER 7.01\r\n" + Prompt(), at + 1);
        } else if (command.compare(0, 3, "COM") == 0) {
            // In "COM1 9600,n,8,1,n,off,on" the number starts after the first space and atol stops
            // at the comma, giving 9600. No answer is sent; the new speed holds from the next
            // bytes on.
            baud = atol(command.c_str() + command.find(' ') + 1);
        } else if (command == "pdc log statusb") {
            // The name overwrites as many zeros as it has characters, so the block stays 84 bytes
            // long for names of up to 44, and a shorter name is followed by a zero.
            std::string block(84, '\0');
            block.replace(40, currentLog.size(), currentLog);
            self.Send(Prompt() + block, at + 1);
        } else if (command == "DIR" && scriptedDir) {
            if (!dirBytes.empty()) self.Send(dirBytes, at + 1);
        } else if (command.compare(0, 5, "DUMP ") == 0 && scriptedDump) {
            if (!dumpBytes.empty()) self.Send(dumpBytes, at + 1);
        } else if (command == "DIR") {
            std::string lines = Prompt();
            int index = 0;
            for (const QuenorFile& f : files) {
                // A body of 300 bytes with listedSize 0 is listed as 300.
                const uint32_t size = f.listedSize ? f.listedSize : uint32_t(f.body.size());
                // The index counts files only, so wrongCheckAt can't reach the FREEMEM line, whose
                // check is always right.
                lines += Checked("DIRA," + f.name + "," + std::to_string(size) + ",20260214",
                                 index++ == wrongCheckAt ? 1 : 0);
            }
            // This line closes the listing; the endless listing case is built by leaving it out.
            lines += Checked("DIRA,FREEMEM,123456");
            self.Send(lines, at + 1);
        } else if (command.compare(0, 5, "DUMP ") == 0) {
            // The name must match exactly, case included; a DUMP of an unknown file is met with
            // silence.
            for (const QuenorFile& f : files)
                if (f.name == command.substr(5)) self.Send(Prompt() + f.body, at + 1);
        }
    }
    std::string pending_;
};

using TestQueComm = MemoryWriterLink<QueComm>;

// The fixture opens the PC port but not the link, so each test starts with a receiver that has
// heard nothing and can still change its speed or files.
class QuenorTest : public LinkTest {
protected:
    // The instrument is plugged in first, since OpenPort needs it there to open.
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
        comm.reset(new TestQueComm(&settings));
        ASSERT_EQ(1, comm->OpenPort()) << comm->errorText;
    }
    // The link goes before the base class takes down what it runs on.
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }
    // The speeds the PC port was set to, in order.
    std::vector<long> LineBauds() const {
        // The list includes speeds set while the port was opened, so a test that wants only the
        // later ones notes the size beforehand.
        std::vector<long> bauds;
        for (const auto& entry : instrument.Transcript())
            if (entry.event == ScriptedInstrument::Event::kLine) bauds.push_back(entry.value);
        return bauds;
    }
    // Binary mode keeps CR LF and control bytes as they are, so the result can be compared byte
    // for byte. A missing file reads as empty.
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Builds a record as a caller would pass it to ReceiveFile. Everything not set here is zero,
    // and snprintf cuts a name or path that is too long for its field.
    DeviceFileRecord Request(const std::string& name, uint32_t size, const std::string& path) {
        DeviceFileRecord record = {};
        snprintf(record.name, sizeof record.name, "%s", name.c_str());
        snprintf(record.pcPath, sizeof record.pcPath, "%s", path.c_str());
        record.size = size;
        record.kind = kQuenorLogKind;
        return record;
    }

    // Declared before comm and therefore destroyed after it, so the link never outlives the
    // listener it talks to.
    QuenorReceiver receiver{instrument};
    std::unique_ptr<TestQueComm> comm;
    testkit::TempFolder folder;
};

TEST_F(QuenorTest, AReceiverAtTheConfiguredSpeedGetsOnlyVersion) {
    ASSERT_EQ(1, comm->OpenLink()) << comm->errorText;
    EXPECT_EQ("version\r", instrument.Heard());
    EXPECT_EQ(1, comm->receiverPort);
    EXPECT_EQ(1, comm->OpenLink());
    EXPECT_EQ("version\r", instrument.Heard()) << "once open, the link asks nothing more";
}

// The PC tries the configured 9600 first, then goes down from 115200 until the receiver answers at
// 19200. It orders the receiver to 9600 there, follows, and asks for the version again to confirm
// the move.
TEST_F(QuenorTest, AReceiverAtAnotherSpeedIsFoundAndBroughtToTheConfiguredOne) {
    receiver.baud = 19200;
    receiver.portDigit = 1;
    const size_t opened = LineBauds().size();
    ASSERT_EQ(1, comm->OpenLink()) << comm->errorText;
    std::vector<long> bauds = LineBauds();
    bauds.erase(bauds.begin(), bauds.begin() + opened);
    // The last two: the PC follows, and probes once more.
    const std::vector<long> expected = {9600, 115200, 57600, 38400, 19200, 9600, 9600};
    EXPECT_EQ(expected, bauds);
    // The four probes before 19200 are missing here because the receiver could not hear them.
    const std::vector<std::string> heard = {"version", "COM1 9600,n,8,1,n,off,on", "version"};
    EXPECT_EQ(heard, receiver.commands);
    EXPECT_EQ(9600, receiver.baud);
    // The PC follows after 100000 / 9600 + 300000 / 19200 + 200 = 225 ms.
    DWORD movedAt = 0;
    // The loop keeps the time of the last speed setting, which is the second 9600, so the limits
    // below cover both the wait and the start of the last probe.
    for (const auto& entry : instrument.Transcript())
        if (entry.event == ScriptedInstrument::Event::kLine) movedAt = entry.at;
    // Entry 1 is the port command, after the first version.
    const DWORD commandAt = receiver.commandTimes[1];
    EXPECT_GE(movedAt - commandAt, 225u);
    EXPECT_LT(movedAt - commandAt, 240u);
}

TEST_F(QuenorTest, SilenceForFourteenSecondsIsACommunicationsError) {
    // No speed the PC sets equals 1, so Take drops every probe.
    receiver.baud = 1; // never heard
    const DWORD start = serialio_test::TestClock::Now();
    EXPECT_EQ(0, comm->OpenLink());
    EXPECT_STREQ("Communications error", comm->errorText);
    EXPECT_GE(serialio_test::TestClock::Now() - start, 13000u);
    EXPECT_EQ(0, comm->connected);
}

// The status block says "b0452.pdc" and the directory "B0452.PDC": the current log is recognised
// whatever the case of its letters. The other two keep the order of the directory.
TEST_F(QuenorTest, TheListingLeavesOutTheCurrentLogFile) {
    receiver.files = {{"A0451.pdc", std::string(300, 'a'), 0},
                      {"B0452.PDC", std::string(20, 'b'), 0},
                      {"C0453.pdc", std::string(1, 'c'), 0}};
    receiver.currentLog = "b0452.pdc";
    DeviceFileRecord* list = nullptr;
    ASSERT_EQ(1, comm->GetFileList(nullptr, &list)) << comm->errorText;
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("A0451.pdc", list->name);
    EXPECT_EQ(300u, list->size);
    EXPECT_EQ(kQuenorLogKind, list->kind);
    ASSERT_NE(nullptr, list->next);
    EXPECT_STREQ("C0453.pdc", list->next->name);
    EXPECT_EQ(nullptr, list->next->next);
    // The records belong to the caller, who frees the whole chain through its head.
    FreeDeviceFileRecords(list);
    EXPECT_EQ("UNLOGALL", receiver.commands.back());

    // A null list of kinds, as above, lets the log files through; this one names only kind 17.
    // That is a success with no records, and the call itself has to set the pointer to null, since
    // it still holds the freed list.
    const uint32_t otherKinds[] = {17, 0};
    ASSERT_EQ(1, comm->GetFileList(otherKinds, &list));
    EXPECT_EQ(nullptr, list) << "kind 24 only";
}

// A1, read before the bad line, is still handed over although the call fails, so a caller has to
// free the list after a failure too.
TEST_F(QuenorTest, AWrongCheckEndsTheListingWithUnknownError) {
    receiver.files = {{"A1.pdc", "a", 0}, {"A2.pdc", "b", 0}, {"A3.pdc", "c", 0}};
    receiver.wrongCheckAt = 1;
    DeviceFileRecord* list = nullptr;
    EXPECT_EQ(0, comm->GetFileList(nullptr, &list));
    EXPECT_STREQ("Unknown Error", comm->errorText);
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("A1.pdc", list->name);
    EXPECT_EQ(nullptr, list->next);
    FreeDeviceFileRecords(list);
}

// The cut case keeps 16 characters: the dollar, 13 of text, the star and the first check digit.
// The Z then takes the place of the second digit.
TEST(QuenorLines, ChecksAreTheXorOfTheTextBetweenDollarAndStar) {
    const struct {
        std::string line;
        bool good;
    } cases[] = {
        {Checked("DIRA,X.pdc,12"), true},
        {Checked("DIRA,X.pdc,12", 1), false},
        {"$DIRA,X.pdc,12", false},                             // no check
        {Checked("DIRA,X.pdc,12").substr(0, 16) + "Z", false}, // not hexadecimal
        {"noise" + Checked("DIRA,FREEMEM,1"), true},           // the text starts after the first '$'
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        // CheckLine is given the line without its CR LF.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // A writable copy closed by a zero, which is the form CheckLine is handed.
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        EXPECT_EQ(c.good, QueComm::CheckLine(buffer.data())) << c.line;
    }
}

// A schedule is deleted by what follows the dash in its name, or by the whole stem where there is
// no dash; a group by its stem; a log by its full name. The extension's case does not matter, and
// a name with an unknown extension or none counts as done with nothing sent.
TEST_F(QuenorTest, DeletesGoByExtension) {
    const struct {
        const char* name;
        const char* command; // null: nothing sent
    } cases[] = {{"RUN-7.sch", "SCHEDULE DEL 7"}, {"PLAN.SCH", "SCHEDULE DEL PLAN"},
                 {"G12.grp", "GROUP DEL G12"},    {"LOG1.pdc", "DEL LOG1.pdc"},
                 {"notes.txt", nullptr},          {"NODOT", nullptr}};
    // Opened beforehand so that the version command is not among those compared below.
    ASSERT_EQ(1, comm->OpenLink());
    for (const auto& c : cases) {
        receiver.commands.clear();
        EXPECT_EQ(1, comm->DeleteFile(c.name)) << c.name;
        if (c.command) {
            const std::vector<std::string> expected = {c.command, "UNLOGALL"};
            EXPECT_EQ(expected, receiver.commands) << c.name;
        } else {
            EXPECT_TRUE(receiver.commands.empty()) << c.name;
        }
    }
}

// The user value is the address of the caller's vector. It is 32 bits wide, so this needs a build
// whose pointers fit in it, and the vector must outlive the transfer.
void WINAPI KeepPercent(int percent, uint32_t user) {
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

TEST_F(QuenorTest, ADumpArrivesByteForByte) {
    std::string body;
    // The bytes run from 1 to 251, so the body never starts with the zero that means a card error.
    // The period of 251 divides no power of two, so a lost or repeated block of such a size would
    // show up as a shift in the pattern.
    for (int i = 0; i < 10000; ++i)
        body += char(1 + i % 251);
    receiver.files = {{"A0451.pdc", body, 0}};
    const std::string path = folder.File("A0451.pdc");
    DeviceFileRecord request = Request("A0451.pdc", uint32_t(body.size()), path);
    std::vector<int> percents;
    comm->progressProc = KeepPercent;
    comm->progressUserData = uint32_t(uintptr_t(&percents));
    ASSERT_EQ(1, comm->ReceiveFile(&request)) << comm->errorText;
    EXPECT_EQ(body, ReadFile(path));
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(100, percents.back());
    // Progress may repeat a value but must never fall back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

TEST_F(QuenorTest, ADumpStartingWithZeroIsACardErrorAndMakesNoFile) {
    // The length is given because the literal would otherwise end at its leading zero and make an
    // empty body.
    receiver.files = {{"A0451.pdc", std::string("\0abc", 4), 0}};
    const std::string path = folder.File("A0451.pdc");
    DeviceFileRecord request = Request("A0451.pdc", 4, path);
    EXPECT_EQ(0, comm->ReceiveFile(&request));
    EXPECT_STREQ("Card error", comm->errorText);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
}

// The size is 96 below 2 to the 32nd: as a signed 32-bit number it would be -96, and adding 96 or
// more would wrap it. The receiver sends 5000 bytes and falls silent, so the receive has to fail
// and leave nothing under the name.
TEST_F(QuenorTest, AHugeListedSizeIsReadInPiecesAndFailsWithoutAFile) {
    receiver.files = {{"BIG.pdc", std::string(5000, 'x'), 4294967200u}};
    const std::string path = folder.File("BIG.pdc");
    DeviceFileRecord request = Request("BIG.pdc", 4294967200u, path);
    EXPECT_EQ(0, comm->ReceiveFile(&request));
    EXPECT_STREQ("Error getting response", comm->errorText);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << GetLastError();
}

TEST_F(QuenorTest, AFailingPcWriteIsAFileError) {
    receiver.files = {{"A0451.pdc", std::string(9000, 'q'), 0}};
    MemoryPcFile file;
    // Less than the 9000 bytes of the dump, so the write fails part way through and not at the
    // start.
    file.limit = 5000;
    comm->memoryFile = &file;
    DeviceFileRecord request = Request("A0451.pdc", 9000, folder.File("A0451.pdc"));
    EXPECT_EQ(0, comm->ReceiveFile(&request));
    EXPECT_EQ(3005, comm->errorMessageId);
    EXPECT_STREQ("File error.", comm->errorText);
}

// The hostile receivers: a receive of a file listed at 1000 bytes, or a listing, on a link
// that found the receiver at the configured speed; each row's receiver answers the DUMP or the
// DIR in its own wrong way.
const uint32_t kListedSize = 1000;
// Both the file asked for and the name watched in the folder, so a file claimed in spite of a
// failure is noticed.
const char kHostileName[] = "A0451.pdc";

class QuenorHostile : public QuenorTest, public testing::WithParamInterface<HostileCase> {
protected:
    // These two cases spoil the answer to DIR and are run through GetFileList; all others go
    // through ReceiveFile.
    static bool Listing(Hostility hostility) {
        return hostility == Hostility::kNoFrameEnd || hostility == Hostility::kEndlessListing;
    }
    // The link is opened while the receiver still behaves, so that the row's fault strikes the
    // operation itself. The bytes taken and the time are counted from after the opening.
    HostileOutcome Run() {
        const HostileCase& row = GetParam();
        EXPECT_EQ(1, comm->OpenLink()) << comm->errorText;
        const size_t before = BytesTaken(instrument);
        const DWORD start = serialio_test::TestClock::Now();
        std::unique_ptr<CancelAt> cancel;
        const std::string prompt = receiver.Prompt();
        // With both answers scripted and their bytes still empty, the receiver is silent by
        // default. The silence, vanished port and cancel cases rely on this and set no bytes.
        receiver.scriptedDump = receiver.scriptedDir = true;
        switch (row.hostility) {
        case Hostility::kSilence:
            break;
        case Hostility::kNoFrameStart: // no prompt, no body: junk without end
            receiver.dumpBytes = EndlessBytes('j');
            break;
        case Hostility::kNoFrameEnd: // a directory line that never ends
            receiver.dirBytes = prompt + "$DIRA,A0451.pdc," + EndlessBytes('7');
            break;
        case Hostility::kCutLine: // the prompt cut part way
            receiver.dumpBytes = prompt.substr(0, 2);
            break;
        case Hostility::kVanishedPort:
            // 50 ms falls inside the first wait, which would otherwise last 5000 ms.
            VanishAt(instrument, start + 50, LLC_ERR_NO_SUCH_PORT);
            break;
        case Hostility::kCancel:
            // The cancel comes in the middle of a 5000 ms wait and has to end it, not merely be
            // noticed afterwards.
            cancel.reset(new CancelAt(start + 2000, comm->Session().Token()));
            cancel->OnMessages(linkClock);
            break;
        case Hostility::kShortFile:
            receiver.dumpBytes = prompt + std::string(100, 's');
            break;
        case Hostility::kLongFile:
            receiver.dumpBytes = prompt + std::string(kListedSize + 100, 'l');
            break;
        case Hostility::kEndlessListing: {
            std::string lines = prompt;
            // The loop runs to kMostListed inclusive, which makes one good line more than that
            // number.
            for (size_t i = 0; i <= QueComm::kMostListed; ++i)
                lines += Checked("DIRA,F" + std::to_string(i) + ".pdc,10,20260214");
            receiver.dirBytes = lines; // and never the FREEMEM line
            break;
        }
        }
        // Set up before the operation, so that only files which appear during it count as new.
        FolderWatch watch(folder.Path());
        int result = 0;
        listed = nullptr;
        if (Listing(row.hostility)) {
            result = comm->GetFileList(nullptr, &listed);
        } else {
            DeviceFileRecord request = Request(kHostileName, kListedSize, folder.File(kHostileName));
            result = comm->ReceiveFile(&request);
        }
        HostileOutcome outcome;
        // A cancelled run is timed from the cancel, the others from the start. The table can
        // therefore allow the cancel 0 ms although it comes 2000 ms into the run.
        outcome.took = serialio_test::TestClock::Now() - (cancel ? cancel->At() : start);
        outcome.failed = result == 0;
        outcome.text = comm->errorText;
        outcome.bytesTaken = BytesTaken(instrument) - before;
        // A file under the final name is a claim that the transfer succeeded; one under another
        // name is a leftover of an unfinished transfer. They are reported apart.
        outcome.fileClaimed = watch.Claimed(kHostileName);
        outcome.partialLeft = watch.OtherNewFile(kHostileName);
        return outcome;
    }
    void TearDown() override {
        FreeDeviceFileRecords(listed);
        QuenorTest::TearDown();
    }
    // Kept in the fixture so that TearDown can free whatever a listing handed over, even when a
    // check has failed.
    DeviceFileRecord* listed = nullptr;
};

TEST_P(QuenorHostile, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam(), Run());
    EXPECT_EQ(nullptr, listed) << "a listing that fails this way hands no records";
}

// The port's receive time-out is 5000 ms a wait. A prompt that does not come is no failure of
// its own: the body's first byte then waits its time-out too.
const DWORD kWait = 5000;
// The directory line, CR LF and the byte past them, after the status block and two prompts.
const size_t kMostLine = QueComm::kLineBuffer + 3 + 84 + 2 * 7;
// The short file waits out only one time-out, because its prompt and first 100 bytes do arrive.
// Silence and the cut prompt cost two, 10050 ms with the margin. The long file may take 7 + 1000 +
// 7 = 1014 bytes, though 1107 are sent.
const HostileCase kQuenorCases[] = {
    {Hostility::kSilence, "Error getting response", 2 * kWait + 50, 0},
    {Hostility::kNoFrameStart, "Quenor didn't respond", 200 + 9 * 300, 0},
    {Hostility::kNoFrameEnd, "Unknown Error", 50, kMostLine},
    {Hostility::kCutLine, "Error getting response", 2 * kWait + 50, 0},
    {Hostility::kVanishedPort, "Communications error (port error -14)", 60, 0},
    {Hostility::kCancel, "Aborted by the user", 0, 0},
    {Hostility::kShortFile, "Error getting response", kWait + 50, 0},
    // The prompt, the listed bytes, and the seven behind them that show the file goes on.
    {Hostility::kLongFile, "File read length error", 50, 7 + kListedSize + 7},
    {Hostility::kEndlessListing, "Unknown Error", 50, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, QuenorHostile, testing::ValuesIn(kQuenorCases));

// Every operation of the link once more over a seeded faulty line. A line that only delays
// bytes within the time-out changes nothing: every file arrives whole. A line that also loses
// bytes (a Quenor body carries no check, so a garbled byte could not be told and none are
// garbled) must end each operation in test-clock time: what succeeds is exact, what fails
// claims no file and says why.
class QuenorFaultyLine : public QuenorTest, public testing::WithParamInterface<FaultyRun> {};

TEST_P(QuenorFaultyLine, EndsCleanlyAndClaimsOnlyWholeFiles) {
    const FaultyRun& run = GetParam();
    // A second instrument takes the place of the fixture's own. It is built from the seed, so that
    // a failing run can be repeated.
    ScriptedInstrument faulty(run.seed);
    QuenorReceiver emulator(faulty);
    // An ASSERT inside the helper returns only from the helper; this wrapper ends the test as
    // well, before a link that did not open is used.
    ASSERT_NO_FATAL_FAILURE(OpenOverFaultyRun(comm, faulty, creation, settings, run));
    emulator.files = {{"A1.pdc", std::string(700, 'a'), 0}, {"B2.pdc", std::string(2500, 'b'), 0}};
    const DWORD start = serialio_test::TestClock::Now();
    const int opened = comm->OpenLink();
    // A failed opening does not end the test: the listing and the receives are still tried, and
    // must end in time as well.
    if (!opened) {
        EXPECT_STREQ("Communications error", comm->errorText);
    }
    DeviceFileRecord* list = nullptr;
    const int listedAll = comm->GetFileList(nullptr, &list);
    // Which text it is depends on where the line failed, so only its presence is checked.
    if (!listedAll) {
        EXPECT_NE('\0', comm->errorText[0]);
    }
    if (run.whole) {
        EXPECT_EQ(1, opened);
        EXPECT_EQ(1, listedAll) << comm->errorText;
    }
    // The function gives the expected body of a listed name, or null for a name the receiver
    // doesn't have. The pointers lead into emulator.files, which must not change meanwhile.
    const int received =
        ReceiveEachListed(*comm, list, folder.Path(), [&](const std::string& name) -> const std::string* {
            for (const QuenorFile& f : emulator.files)
                if (f.name == name) return &f.body;
            return nullptr;
        });
    if (run.whole) {
        EXPECT_EQ(2, received);
    }
    // The speed search, the listing's waits and two receives, each ending on its time-out.
    EXPECT_LT(serialio_test::TestClock::Now() - start, QueComm::kLinkTime + 12 * kWait);
    // Holds for the lossy runs too: whatever was lost, no file under any other name may remain.
    ExpectOnlyFiles(folder.Path(), {"A1.pdc", "B2.pdc"});
}

// The first value of a row is its seed and the last says whether everything must arrive. That is
// asked of the first three runs only.
const FaultyRun kQuenorRuns[] = {
    {1, 0, 0, 300, true},  {2, 0, 0, 300, true},  {3, 0, 0, 300, true},  {4, 1, 0, 300, false},
    {5, 1, 0, 300, false}, {6, 2, 0, 300, false}, {7, 2, 0, 300, false}, {8, 5, 0, 300, false},
};
INSTANTIATE_TEST_SUITE_P(Seeds, QuenorFaultyLine, testing::ValuesIn(kQuenorRuns));

// Puts the test link in place of the device's own, built on the device's port settings and not on
// the fixture's.
class TestQuenorDevice : public QuenorDevice {
protected:
    QueComm* MakeComm() override { return new TestQueComm(&portSettings_); }
};

// Unlike QuenorTest this opens no port: the instrument is only plugged in, and the device makes
// its link itself.
class QuenorDeviceTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
    }
    QuenorReceiver receiver{instrument};
};

// Every Connect makes a new link on a newly opened port: one Connect a test.
TEST_F(QuenorDeviceTest, TheDeviceListsItsLogFiles) {
    receiver.files = {{"A1.pdc", "a", 0}, {"A2.pdc", "b", 0}};
    TestQuenorDevice device;
    ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    // The test holds a reference of its own on this local device while children are handed out,
    // and gives it back after Close.
    device.AddRef();
    EXPECT_EQ(S_OK, device.BeginEnum());
    ISystemInfo* child = nullptr;
    std::vector<std::wstring> names;
    // Next fails once the files are used up, which ends the loop. Each child it gives out is the
    // caller's to release.
    while (SUCCEEDED(device.Next(&child))) {
        names.push_back(NameOf(child));
        child->Release();
    }
    device.EndEnum();
    // Sorted so that the test does not depend on the order in which the device hands out its
    // children.
    std::sort(names.begin(), names.end());
    const std::vector<std::wstring> expected = {L"A1.pdc", L"A2.pdc"};
    EXPECT_EQ(expected, names);
    EXPECT_NE(nullptr, device.ownComm);
    // Both pointers lead to the one link, so Close has to clear both.
    EXPECT_EQ(device.activeLink_, device.ownComm);
    device.Close();
    EXPECT_EQ(nullptr, device.ownComm);
    EXPECT_EQ(nullptr, device.activeLink_);
    device.Release();
}

TEST_F(QuenorDeviceTest, CancelOfTheCopyingWindowEndsADumpAndLeavesNoFile) {
    receiver.files = {{"A1.pdc", std::string(3000, 'a'), 0}};
    TestQuenorDevice device;
    ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    device.AddRef();
    ASSERT_EQ(S_OK, device.BeginEnum());
    ISystemInfo* child = nullptr;
    ASSERT_EQ(S_OK, device.Next(&child));
    device.EndEnum();
    // The receiver sends its prompt and part of the body, then nothing.
    receiver.scriptedDump = true;
    // 1000 of the 3000 listed bytes arrive, so the copy has begun and is waiting for more when the
    // cancel comes.
    receiver.dumpBytes = receiver.Prompt() + std::string(1000, 'a');
    testkit::TempFolder folder;
    const std::string path = folder.File("A1.pdc");
    const DWORD start = serialio_test::TestClock::Now();
    PressCancel press{"Copying", "instdrv_quenor_copying"};
    // Passed by reference so that found and visible are set in this object and not in a copy. It
    // is armed before CopyTo, which does not return until the copy has ended.
    CancelAt cancel(start + 2000, std::ref(press));
    cancel.OnMessages(linkClock);
    EXPECT_EQ(E_FAIL, static_cast<IFileInfo*>(child)->CopyTo(std::wstring(path.begin(), path.end()).c_str()));
    EXPECT_TRUE(press.found && press.visible) << "the Copying window shows while the dump waits";
    EXPECT_EQ(start + 2000, serialio_test::TestClock::Now()) << "the wait ends with the press";
    EXPECT_STREQ("Aborted by the user", device.ownComm->errorText);
    EXPECT_TRUE(FolderNames(folder.Path()).empty()) << "no PC file, partial or whole";
    // Were the token still cancelled, the second copy below would end at once.
    EXPECT_FALSE(device.ownComm->Session().Cancelled()) << "the cancel ends with the copy";
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Copying"));

    receiver.scriptedDump = false;
    // The same child and the same link are used again: a cancelled copy must leave both fit for
    // another one, without a new Connect.
    EXPECT_EQ(S_OK, static_cast<IFileInfo*>(child)->CopyTo(std::wstring(path.begin(), path.end()).c_str()))
        << device.ownComm->errorText;
    EXPECT_EQ(std::string(3000, 'a'), testkit::ReadFileBytes(path));
    child->Release();
    device.Close();
    device.Release();
}

TEST_F(QuenorDeviceTest, ClearDeletesEveryListedFileAfterTheWarning) {
    receiver.files = {{"A1.pdc", "a", 0}, {"A2.pdc", "b", 0}};
    TestQuenorDevice device;
    ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    {
        // Has to be waiting before DeleteAll is called, as the call blocks on the warning until it
        // is answered.
        testkit::BoxAnswerer yes(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDYES);
        EXPECT_EQ(S_OK, device.DeleteAll());
        EXPECT_TRUE(yes.Found());
    }
    // Exactly one delete for each file, so neither a skipped file nor a repeated command passes.
    EXPECT_EQ(1, std::count(receiver.commands.begin(), receiver.commands.end(), "DEL A1.pdc"));
    EXPECT_EQ(1, std::count(receiver.commands.begin(), receiver.commands.end(), "DEL A2.pdc"));
    device.Close();
}

} // namespace
} // namespace instdrv_test
