// The VQX57/55 text link's dialogs run modally for real over the scripted instrument with the
// "VQX format" collector behind it: the frame and check number of a send, the CAN count, the
// send queue's room, the split of a received stream into job files, the check of its end
// number, and the job file names.
#include "vqxjobfiles.h"
#include "vqxtextdialogs.h"

#include "dialog_steps.h"
#include "faulty_line.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "vqx_text_collector.h"

#include "instdrv/selectedfiles.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Drives the send and receive dialogs through scripted steps and compares the bytes on the wire,
// the status shown and the files written. A test fills owner.steps before Execute, since Execute
// returns only when the dialog has ended; a step that lowers owner.next is run again, which is how
// tests wait. The fixture's Send and Receive wrap this for the plain cases, while the hostile
// cases have a Receive of their own that also measures the outcome. The last tests call the file
// name functions directly, without a dialog.
int CountEvents(const ScriptedInstrument& instrument, ScriptedInstrument::Event event, int value) {
    int count = 0;
    for (const auto& entry : instrument.Transcript())
        if (entry.event == event && entry.value == value) ++count;
    return count;
}

// The dialogs on the line given (the hostile cases: on the clean line, which they make hostile).
class VqxTextLinkFixture : public DialogLinkFixture {
protected:
    using DialogLinkFixture::DialogLinkFixture;

    // Sends the files, each with the bytes given, and answers what the dialog showed.
    ShownResult Send(const std::vector<std::string>& contents, int expectedResult) {
        // The files join the library's selected list, which this method does not clear. A test
        // that sends more than once must call hlc_ClearSelectedFiles between sends, or the earlier
        // files would go again.
        for (size_t i = 0; i < contents.size(); ++i) {
            const std::string path = folder.File(("f" + std::to_string(i) + ".vqx").c_str());
            EXPECT_TRUE(testkit::WriteFileBytes(path, contents[i]));
            hlc_AddFileToList(path.c_str());
        }
        ScriptOwner owner;
        ShownResult shown;
        VQXSendingDlg dialog(&owner, &settings);
        owner.steps = {ReadAndClose(owner, shown)};
        EXPECT_EQ(expectedResult, dialog.Execute());
        return shown;
    }

    // The collector sends the stream once the dialog waits for it.
    ShownResult Receive(const std::string& stream, const std::string& target, bool useJobName,
                        int expectedResult, const char* screenshot = nullptr) {
        ScriptOwner owner;
        ShownResult shown;
        VQXRecvDlg dialog(&owner, &settings, target.c_str(), useJobName);
        // The first step runs with the dialog already up, so the stream arrives while it is
        // waiting. The second reads the result and closes, which lets Execute return.
        owner.steps = {[&](HWND) { collector.Send(stream); }, ReadAndClose(owner, shown, screenshot)};
        EXPECT_EQ(expectedResult, dialog.Execute());
        return shown;
    }

    // The instrument comes from the base class, so it is already built when the collector sets its
    // listener on it.
    VqxTextCollector collector{instrument};
    testkit::TempFolder folder{"vqt"};
};

// Every test of the dialogs runs on the clean and on the faulty line.
class VqxTextLink : public VqxTextLinkFixture, public testing::WithParamInterface<Line> {
protected:
    // The parameter picks the line, so each TEST_P of this class must hold with the same
    // expectations on both.
    VqxTextLink() : VqxTextLinkFixture(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Lines, VqxTextLink, testing::Values(Line::kClean, Line::kFaulty), LineName);

TEST(VqxCheckNumber, SumsTheLineBytesWithoutLineEndsAndFrameBytes) {
    struct Case {
        const char* bytes;
        uint16_t sum;
    } const cases[] = {
        {"abc\r\n", 294}, {"\x02\r\nabc\r\n\x03", 294}, {"", 0}, {"\r\n\r\n", 0}, {"A", 65},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sum, AddToVqxCheckSum(0, c.bytes, strlen(c.bytes))) << c.bytes;
    // Shows both the wrap, 76500 - 65536 = 10964, and that bytes above 0x7F count as unsigned:
    // taken as signed, 0xFF would add -1 each time.
    const std::string high(300, '\xff'); // 300 x 255 = 76500, modulo 65536
    EXPECT_EQ(76500 - 65536, AddToVqxCheckSum(0, high.data(), high.size()));
}

// An STX line already in the file is not sent twice, and an ETX in the file ends the data there:
// of "ab", ETX, "zz" only "ab" goes, with 97 + 98 = 195 as its number. An empty file still gets a
// full frame with the number 00000.
TEST_P(VqxTextLink, ASendIsFramedAndClosedByItsCheckNumber) {
    struct Case {
        const char* what;
        std::string file;
        std::string wire;
    } const cases[] = {
        {"plain text", "abc\r\n", std::string("\x02\r\nabc\r\n\x03") + "00294\r\n"},
        {"framed already", std::string("\x02\r\nabc\r\n"), std::string("\x02\r\nabc\r\n\x03") + "00294\r\n"},
        {"ETX in the middle", std::string("ab\x03zz\r\n"), std::string("\x02\r\nab\x03") + "00195\r\n"},
        {"empty", "", std::string("\x02\r\n\x03") + "00000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs a dialog of its own, which needs a port to open, so the instrument is
        // plugged in again if it has none.
        if (!instrument.Port()) instrument.PlugInto(creation);
        // Heard() keeps growing over the cases; the length before the send marks where this case's
        // bytes begin.
        const size_t before = instrument.Heard().size();
        const ShownResult shown = Send({c.file}, IDOK);
        EXPECT_EQ("Transfer complete.", shown.status);
        EXPECT_EQ(c.wire, instrument.Heard().substr(before));
        hlc_ClearSelectedFiles();
    }
    // The count runs over the transcript of the whole loop, so four cases must give exactly four
    // switches to XON/XOFF.
    EXPECT_EQ(int(std::size(cases)), CountEvents(instrument, ScriptedInstrument::Event::kXonXoff, 1))
        << "XON/XOFF on for every send";
    EXPECT_EQ(2048u, creation.Requests().back().transmitQueue);
    EXPECT_EQ(2048u, creation.Requests().back().receiveQueue);
}

// The second number is 00065, the value of "A" alone. If the sum were carried over from the first
// file it would be 294 + 65 = 359.
TEST_P(VqxTextLink, TwoFilesGoOneAfterTheOtherEachWithItsOwnNumber) {
    const ShownResult shown = Send({"abc\r\n", "A\r\n"}, IDOK);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ(std::string("\x02\r\nabc\r\n\x03") + "00294\r\n" + "\x02\r\nA\r\n\x03" + "00065\r\n",
              instrument.Heard());
}

TEST_P(VqxTextLink, TheFifthCanOfAFileIsASendError) {
    if (GetParam() == Line::kFaulty)
        GTEST_SKIP() << "the CAN bytes must come while the file goes, not a line's delay later";
    struct Case {
        int cans;
        int result;
        const char* status;
    } const cases[] = {{4, IDOK, "Transfer complete."}, {5, IDCANCEL, "Send error."}};
    // The two rows sit on either side of the limit: four CANs are put up with and the file
    // completes, the fifth ends the send.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cans);
        if (!instrument.Port()) instrument.PlugInto(creation);
        // A collector sends its CANs only once, so each case needs a new one whose canned_ is
        // still false.
        VqxTextCollector canning(instrument);
        canning.cansOnFirstByte = c.cans;
        const size_t before = instrument.Heard().size();
        EXPECT_EQ(c.status, Send({"abc\r\n"}, c.result).status);
        if (c.cans == 5) {
            // The CANs go out as soon as the STX is heard, so the send must stop before even the
            // CR LF of the opening line.
            EXPECT_EQ("\x02", instrument.Heard().substr(before)) << "nothing after the CANs";
        }
        hlc_ClearSelectedFiles();
    }
}

TEST_P(VqxTextLink, ABlockGoesOnlyWhileMoreThan1024BytesAreFreeAndFillsTheRoomLessTen) {
    const std::string data(3000, 'x');
    const std::string path = folder.File("big.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(path, data));
    hlc_AddFileToList(path.c_str());
    // Exactly 1024 is the edge: the rule asks for more than 1024 free, so nothing may go yet, not
    // even the STX.
    instrument.Port()->transmitRoom = 1024;
    ScriptOwner owner;
    ShownResult shown;
    // Starts at 99 so that the 0 expected later can only come from the first step having run.
    size_t heardWhileFull = 99, heardFirstBlock = 0;
    auto idles = std::make_shared<int>(0);
    VQXSendingDlg dialog(&owner, &settings);
    owner.steps = {[&](HWND) {
                       // The first 19 calls step back and so repeat this step; the twentieth takes
                       // the reading and makes room.
                       if (++*idles < 20) {
                           --owner.next; // let the dialog tick a while with the queue full
                           return;
                       }
                       heardWhileFull = instrument.Heard().size();
                       instrument.Port()->transmitRoom = 1500;
                   },
                   [&](HWND) {
                       // Waits until the first block is out before noting its size. The room must
                       // stay at 1500 until then, or the block would be larger than the 1490
                       // expected.
                       if (instrument.Heard().empty()) {
                           --owner.next;
                           return;
                       }
                       heardFirstBlock = instrument.Heard().size();
                       // Room for the rest of the file: 3000 - 1490 = 1510 bytes are still to go.
                       instrument.Port()->transmitRoom = 1 << 20;
                   },
                   ReadAndClose(owner, shown)};
    EXPECT_EQ(IDOK, dialog.Execute());
    EXPECT_EQ(0u, heardWhileFull);
    EXPECT_EQ(3u + 1490u, heardFirstBlock) << "STX CR LF and free space less 10";
    EXPECT_EQ("Transfer complete.", shown.status);
    char trailer[16];
    // 3000 x 120 = 360000, which leaves 32320 modulo 65536. The number covers the file as a whole,
    // not one block.
    snprintf(trailer, sizeof trailer, "\x03%05u\r\n", unsigned((3000 * 'x') % 65536));
    EXPECT_EQ("\x02\r\n" + data + trailer, instrument.Heard());
}

// The path is put on the list but no file is written there. The failure must show before anything
// reaches the wire, so the collector is not left with an open frame.
TEST_P(VqxTextLink, AFileThatDoesNotOpenIsAFileError) {
    hlc_AddFileToList(folder.File("missing.vqx").c_str());
    ScriptOwner owner;
    ShownResult shown;
    VQXSendingDlg dialog(&owner, &settings);
    owner.steps = {ReadAndClose(owner, shown)};
    EXPECT_EQ(IDCANCEL, dialog.Execute());
    // Only the start of the status is fixed; what follows "File error. " is left open.
    EXPECT_EQ(0u, shown.status.find("File error. ")) << shown.status;
    EXPECT_EQ("", instrument.Heard());
}

TEST_P(VqxTextLink, APortThatDoesNotOpenShowsTheLibrarysCode) {
    DevicePortSettings elsewhere = Settings(9, 9600); // the library opens COM1 to COM8 only
    ScriptOwner owner;
    ShownResult shown;
    VQXRecvDlg dialog(&owner, &elsewhere, folder.File("x.vqx").c_str(), false);
    owner.steps = {ReadAndClose(owner, shown)};
    EXPECT_EQ(IDCANCEL, dialog.Execute());
    EXPECT_EQ("Error opening port. -2", shown.status);
}

// The first job goes to the path the user chose, whatever its own name, and the second to a
// lower-case file named after it in the same folder. The header line is repeated at the top of
// both files, and the empty line between the jobs is written to neither.
TEST_P(VqxTextLink, JobsOfAStreamGoToTheUsersPathAndFilesNamedAfterThem) {
    const std::string header = "00NMVQX57 V2.10 Metres";
    const std::vector<std::string> lines = {header,
                                            VqxTextCollector::JobLine("Job 1"),
                                            "08TP1001 1000.000 2000.000 100.000",
                                            "",
                                            VqxTextCollector::JobLine("Job 2"),
                                            "08TP2001 3000.000 4000.000 200.000",
                                            "08TP2002 3001.000 4001.000 201.000"};
    const std::string target = folder.File("survey.vqx");
    const ShownResult shown =
        Receive(VqxTextCollector::Stream(lines), target, false, IDOK, "instdrv_vqx_receive");
    EXPECT_EQ("Receiving", shown.caption);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ("Record: 4", shown.line108) << "the end line counts too";
    EXPECT_EQ(header + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n", testkit::ReadFileBytes(target));
    EXPECT_EQ(header + "\r\n" + lines[4] + "\r\n" + lines[5] + "\r\n" + lines[6] + "\r\n",
              testkit::ReadFileBytes(folder.File("job 2.vqx")));
    EXPECT_EQ("Checksum verified", instrument.Heard()) << "the answer goes without a line end";
}

TEST_P(VqxTextLink, TheEndNumberIsCheckedAndABadOneNotedInTheJobFile) {
    const std::vector<std::string> lines = {VqxTextCollector::JobLine("Road"), "08TP1 1.0 2.0 3.0"};
    // The lines are joined without their CR LF, which the check number leaves out anyway, so this
    // equals the number in the stream: 1321 for the job line + 845 for the record = 2166.
    const uint16_t right = VqxTextCollector::CheckNumberOf(lines[0] + lines[1]);
    // An end number of 0 is accepted although the sum is 2166. A wrong one changes the answer to
    // the collector and adds a note to the file, but the transfer still ends as complete with
    // IDOK.
    struct Case {
        long endNumber;
        const char* answer;
    } const cases[] = {{-1, "Checksum verified"}, {0, "Checksum verified"}, {12345, "Bad checksum"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endNumber);
        if (!instrument.Port()) instrument.PlugInto(creation);
        const size_t before = instrument.Heard().size();
        // The same path is used in each case, and the file must hold just this case's lines, so a
        // receive to the user's path replaces the file already there.
        const std::string target = folder.File("road.vqx");
        EXPECT_EQ("Transfer complete.",
                  Receive(VqxTextCollector::Stream(lines, c.endNumber), target, false, IDOK).status);
        EXPECT_EQ(c.answer, instrument.Heard().substr(before));
        std::string expected = lines[0] + "\r\n" + lines[1] + "\r\n";
        if (c.endNumber == 12345) {
            char note[128];
            // For these lines the note reads "Internal: 02166 VQX: 12345", our sum first and the
            // collector's number second.
            snprintf(note, sizeof note, "13NMWarning: Bad checksum Internal: %05u VQX: 12345\r\n",
                     unsigned(right));
            expected += note;
        }
        EXPECT_EQ(expected, testkit::ReadFileBytes(target));
    }
}

// With the job name in use, the target gives only the folder. Since job 1.vqx is there already,
// the job moves on to job 2.vqx and the old file keeps its bytes. The record ahead of the first
// job line has no name to go by and lands in job.vqx.
TEST_P(VqxTextLink, WithTheJobNameAnExistingFileCountsUpAndEarlyRecordsAreKept) {
    ASSERT_TRUE(testkit::WriteFileBytes(folder.File("job 1.vqx"), "kept"));
    const std::vector<std::string> lines = {"08TP9 9.0 9.0 9.0", VqxTextCollector::JobLine("Job 1"),
                                            "08TP1 1.0 1.0 1.0"};
    EXPECT_EQ("Transfer complete.",
              Receive(VqxTextCollector::Stream(lines), folder.File("Use Job Name.VQX"), true, IDOK).status);
    EXPECT_EQ("kept", testkit::ReadFileBytes(folder.File("job 1.vqx")));
    EXPECT_EQ(lines[0] + "\r\n", testkit::ReadFileBytes(folder.File("job.vqx"))) << "records before a job";
    EXPECT_EQ(lines[1] + "\r\n" + lines[2] + "\r\n", testkit::ReadFileBytes(folder.File("job 2.vqx")));
}

TEST_P(VqxTextLink, ALineLongerThanTheBufferIsWrittenWhole) {
    // With its "08" the record is 5002 characters, more than twice the 2048-byte receive queue, so
    // it cannot arrive in one read. It must come out as one line with no break added, and its
    // bytes must still be summed correctly.
    const std::string longRecord = "08" + std::string(5000, 'L');
    const std::vector<std::string> lines = {VqxTextCollector::JobLine("Long"), longRecord};
    const std::string target = folder.File("long.vqx");
    EXPECT_EQ("Transfer complete.", Receive(VqxTextCollector::Stream(lines), target, false, IDOK).status);
    EXPECT_EQ(lines[0] + "\r\n" + longRecord + "\r\n", testkit::ReadFileBytes(target));
    EXPECT_EQ("Checksum verified", instrument.Heard());
}

// Before a stream has begun there is nothing to save, so Cancel must leave no file at the target
// path, not even an empty one.
TEST_P(VqxTextLink, CancelWhileWaitingEndsTheReceive) {
    ScriptOwner owner;
    ShownResult shown;
    VQXRecvDlg dialog(&owner, &settings, folder.File("none.vqx").c_str(), false);
    owner.steps = {[&](HWND d) {
        EXPECT_EQ("Send the file --- Waiting to receive...", ItemText(d, IDC_SENDING_STATUS));
        testkit::PostCommand(d, IDCANCEL);
    }};
    EXPECT_EQ(IDCANCEL, dialog.Execute());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.File("none.vqx").c_str()));
}

// A receive from a collector that misbehaves once the dialog waits for its stream. The
// dialog's port waits the serial library's 3000 ms of silence a read; before the stream's STX
// it waits for the user as long as needed, so junk without STX, like a line without end, is
// ended by Cancel, after which nothing is claimed.
struct TextReceiveCase {
    HostileCase row;
    std::string stream;
    bool cancelAtIdle; // Cancel from the dialog's loop (with bytes always waiting), else at a time
};
// Lets the test framework print a failing case by its row instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const TextReceiveCase& c) {
    return out << c.row;
}

class VqxTextReceiveHostile : public VqxTextLinkFixture, public testing::WithParamInterface<TextReceiveCase> {
protected:
    VqxTextReceiveHostile() : VqxTextLinkFixture(Line::kClean) {}
    HostileOutcome Receive() {
        const TextReceiveCase& c = GetParam();
        const std::string name = "survey.vqx";
        // Set up before the dialog runs, so that files the dialog makes can be told from those
        // already in the folder.
        FolderWatch watch(folder.Path());
        ScriptOwner owner;
        VQXRecvDlg dialog(&owner, &settings, folder.File(name.c_str()).c_str(), false);
        HostileDialogRun run(c.row.hostility, instrument, linkClock);
        size_t takenAtPress = 0;
        auto idles = std::make_shared<int>(0);
        owner.steps = {[&](HWND d) {
                           collector.Send(c.stream);
                           run.Begin(dialog.port, d);
                       },
                       [&](HWND d) {
                           // With endless input the result would not come by itself, so the press
                           // is made from the loop after forty ticks. Returning without stepping
                           // back keeps this step from running again.
                           if (c.cancelAtIdle && ++*idles == 40) {
                               // Forty ticks into the endless input.
                               run.ownPressAt = serialio_test::TestClock::Now();
                               // Read before the Cancel is posted, because the dialog may take
                               // more bytes before it handles the message.
                               takenAtPress = BytesTaken(instrument);
                               testkit::PostCommand(d, IDCANCEL);
                               return;
                           }
                           // The Cancel button turns to "&Ok" once the dialog shows its result.
                           // Until then the step repeats itself, and only after that is the status
                           // text the final one.
                           if (ItemText(d, IDCANCEL) != "&Ok") {
                               --owner.next;
                               return;
                           }
                           run.ResultShown(d, ItemText(d, IDC_SENDING_STATUS));
                       }};
        HostileOutcome& outcome = run.Ended(dialog.Execute());
        // For endless input this is the count at the press. The rows allow 41 x 2048 = 83968
        // bytes, one tick's worth more than the forty ticks counted.
        outcome.bytesTaken = c.cancelAtIdle ? takenAtPress : BytesTaken(instrument);
        outcome.fileClaimed = watch.Claimed(name);
        outcome.partialLeft = watch.OtherNewFile(name);
        return outcome;
    }
};

// A stream cut off before its end number can be neither verified nor refused, so neither of the
// two checksum answers may go out.
TEST_P(VqxTextReceiveHostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    ExpectHostileOutcome(GetParam().row, Receive());
    EXPECT_EQ("", instrument.Heard()) << "no answer to a stream that did not end";
}

// A valid opening with one job line but no end. Cases built on it fail after the STX, where
// silence runs into the port's timeout instead of waiting for the user. It has to stay above the
// table, which uses its value while the file's constants are being set up in order.
const std::string kStreamStart = std::string("\x02\r\n") + VqxTextCollector::JobLine("Road") + "\r\n";
// The dialog takes at most a receive queue's worth (2048 bytes) a tick.
const TextReceiveCase kTextReceiveCases[] = {
    {{Hostility::kNoFrameStart, "ended with Cancel", 0, 41 * 2048}, EndlessBytes('j'), true},
    {{Hostility::kNoFrameEnd, "ended with Cancel", 0, 41 * 2048},
     kStreamStart + "08" + EndlessBytes('d'),
     true},
    {{Hostility::kSilence, "Error receiving buffer", 3000, 0}, kStreamStart, false},
    {{Hostility::kCutLine, "Error receiving buffer", 3000, 0}, kStreamStart + "08TP1 1.0", false},
    {{Hostility::kVanishedPort, "Error receiving buffer (port error -14)", 300, 0}, kStreamStart, false},
    {{Hostility::kCancel, "ended with Cancel", 1000, 0}, "", false},
};
INSTANTIATE_TEST_SUITE_P(Table, VqxTextReceiveHostile, testing::ValuesIn(kTextReceiveCases));

// Names are compared after lowering, so "Road" and "ROAD" both ask for road.vqx. The second finds
// it taken and, having no number to count up, gets a 1 added. The folder listing also shows that
// no file was made under the target's own name.
TEST_P(VqxTextLink, TwoJobsOfOneNameInAStreamGetFilesOfTheirOwn) {
    const std::vector<std::string> lines = {VqxTextCollector::JobLine("Road"), "08TP1 1.0 1.0 1.0",
                                            VqxTextCollector::JobLine("ROAD"), "08TP2 2.0 2.0 2.0"};
    EXPECT_EQ("Transfer complete.",
              Receive(VqxTextCollector::Stream(lines), folder.File("Use Job Name.VQX"), true, IDOK).status);
    EXPECT_EQ(lines[0] + "\r\n" + lines[1] + "\r\n", testkit::ReadFileBytes(folder.File("road.vqx")));
    EXPECT_EQ(lines[2] + "\r\n" + lines[3] + "\r\n", testkit::ReadFileBytes(folder.File("road1.vqx")));
    EXPECT_EQ((std::vector<std::string>{"road.vqx", "road1.vqx"}), FolderNames(folder.Path()));
}

TEST(VqxJobFileNames, CleanedLowerCaseAndCountedUpWhileTaken) {
    testkit::TempFolder folder("vqn");
    const std::string base = folder.Path() + "\\";
    // These files force the counting: "Site 7" passes 7 and 8 and gets 9, "JOB9" grows a digit to
    // job10, and an empty or blank name falls back to "job", which is taken, and so becomes job1.
    for (const char* taken : {"job.vqx", "job9.vqx", "site 7.vqx", "site 8.vqx"})
        ASSERT_TRUE(testkit::WriteFileBytes(base + taken, "x"));
    // Characters that Windows forbids in file names are dropped, trailing spaces go, and the
    // device name "Con" gets an underscore in front. "..\..\x" is reduced to x.vqx, so a job name
    // cannot lead out of the folder.
    struct Case {
        const char* jobName;
        const char* file;
    } const cases[] = {
        {"Job 1", "job 1.vqx"},   {"A/B:C*D?", "abcd.vqx"},   {"", "job1.vqx"},    {"  ", "job1.vqx"},
        {"JOB9", "job10.vqx"},    {"Site 7", "site 9.vqx"},   {"Con", "_con.vqx"}, {"..\\..\\x", "x.vqx"},
        {"Trail  ", "trail.vqx"}, {"(A)&{b}", "(a)&{b}.vqx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base + c.file, VqxJobFilePath(base, c.jobName)) << c.jobName;
    // The folder keeps its closing backslash, the form in which base is handed to VqxJobFilePath
    // above.
    EXPECT_EQ("C:\\jobs\\", VqxTargetFolder("C:\\jobs\\a.vqx"));
    EXPECT_EQ("a.vqx\\", VqxTargetFolder("a.vqx"));
    // Only the first five characters are compared, because JobLine pads the name with spaces up to
    // column 20.
    EXPECT_EQ("Job 1", VqxJobNameOf(VqxTextCollector::JobLine("Job 1")).substr(0, 5));
    // A line that ends before the name columns are full gives what is there, without its CR LF.
    EXPECT_EQ("ab", VqxJobNameOf("10NMab\r\n"));
}

} // namespace
} // namespace instdrv_test
