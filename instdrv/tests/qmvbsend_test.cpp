// The QMV total stations' upload and memory clear dialog run modally for real over the scripted
// instrument with the station emulator behind it: the identification with its single resend
// after NAK, the upload one acknowledged line a tick, and the memory clear after the question.
#include "../devices/totalstations/qmvbsend.h"

#include "dialog_steps.h"
#include "faulty_line.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "qmv_station_emulator.h"

#include "instdrv/selectedfiles.h"
#include "boxanswerer.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using Lines = std::vector<std::string>;
// The answers as one-byte strings, the form in which the emulator's queues hold them. They stand
// before the case tables because kQmvHostileCases reads kAck[0] while it is initialised, and the
// objects of one source file are initialised in the order of their definition.
const std::string kAck(1, QmvStationEmulator::kAck);
const std::string kNak(1, QmvStationEmulator::kNak);

// The upload on the line given (the hostile cases: on the clean line, which they make hostile).
class QmvUploadFixture : public DialogLinkFixture {
protected:
    using DialogLinkFixture::DialogLinkFixture;

    // Runs one whole dialog: Execute is modal, so what happens while it is open is queued
    // beforehand as the owner's steps, and the texts it showed come back in the result. Operation
    // 0 is the upload; expectedResult is what Execute must return.
    ShownResult Run(int operation, int expectedResult, const char* screenshot = nullptr) {
        ScriptOwner owner;
        ShownResult shown;
        QMVBSendDlg dialog(&owner, &settings);
        dialog.operation = operation;
        owner.steps = {ReadAndClose(owner, shown, screenshot)};
        // The station's cancel is the user's Cancel of this dialog's transfer.
        instrument.SetCanceller([&dialog] { dialog.TransferToken().Cancel(); });
        EXPECT_EQ(expectedResult, dialog.Execute());
        // The canceller refers to the local dialog, so it is taken off before the dialog goes out
        // of scope; a later cancel would otherwise reach a destroyed object.
        instrument.SetCanceller(nullptr);
        return shown;
    }
    // The first argument is the content of the file, not its path. The checks are EXPECT because
    // an ASSERT can't be used in a function that returns a value.
    ShownResult Upload(const std::string& file, int expectedResult) {
        const std::string path = folder.File("points.qmv");
        EXPECT_TRUE(testkit::WriteFileBytes(path, file));
        hlc_AddFileToList(path.c_str());
        return Run(0, expectedResult);
    }

    // Its constructor registers it as the instrument's listener, so it needs the instrument of the
    // base class, which is constructed before this member.
    QmvStationEmulator station{instrument};
    testkit::TempFolder folder{"qmv"};
};

// Every test of the upload runs on the clean and on the faulty line.
class QmvUpload : public QmvUploadFixture, public testing::WithParamInterface<Line> {
protected:
    // GetParam is static in GoogleTest, so it can be called here although the parameter base is
    // constructed after the fixture.
    QmvUpload() : QmvUploadFixture(GetParam()) {}
};
INSTANTIATE_TEST_SUITE_P(Lines, QmvUpload, testing::Values(Line::kClean, Line::kFaulty), LineName);

// The file's last line has no CR LF, yet the emulator records a line only once it has found CR LF.
// P3 among the lines heard therefore shows that the dialog ends each record itself.
TEST_P(QmvUpload, EachLineGoesAfterTheIdentificationAndXtTheLastOneUnterminated) {
    const ShownResult shown = Upload("P1,100.0,200.0\r\nP2,110.0,210.0\r\nP3,120.0,220.0", IDOK);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ("Record: 3", shown.line102);
    EXPECT_EQ((Lines{"Xf", "A", "Xt", "P1,100.0,200.0", "P2,110.0,210.0", "P3,120.0,220.0"}), station.lines);
    // The 27 bytes are 4 for Xf, 3 for A, 4 for Xt and 16 for the first record, each with its CR
    // LF.
    EXPECT_EQ(std::string("Xf\r\nA\r\nXt\r\nP1,100.0,200.0\r\n"), instrument.Heard().substr(0, 27));
}

// A queue's last answer repeats, so a lone NAK refuses the resend as well, while an empty string
// is silence. A refusal is followed by one resend; silence or a wrong answer by none.
TEST_P(QmvUpload, TheIdentificationAndItsSingleResendAfterNak) {
    struct Case {
        const char* what;
        Lines xf, a;
        int result;
        const char* status;
        const char* second;
        Lines heard;
    } const cases[] = {
        {"NAK then ACK",
         {kNak, kAck},
         {"A QMV8F\r\n"},
         IDOK,
         "Transfer complete.",
         "",
         {"Xf", "Xf", "A", "Xt", "P1"}},
        {"NAK twice",
         {kNak},
         {"A QMV8F\r\n"},
         IDCANCEL,
         "Instrument may be in a menu,",
         "check communication parameters.",
         {"Xf", "Xf"}},
        {"silence",
         {""},
         {"A QMV8F\r\n"},
         IDCANCEL,
         "No response,",
         "check communication parameters.",
         {"Xf"}},
        {"A refused twice",
         {kAck},
         {kNak},
         IDCANCEL,
         "Instrument may be in a menu,",
         "check communication parameters.",
         {"Xf", "A", "A"}},
        {"A answered otherwise",
         {kAck},
         {"B QMV8F\r\n"},
         IDCANCEL,
         "No response,",
         "check communication parameters.",
         {"Xf", "A"}},
        {"another instrument", {kAck}, {"A XYZ9\r\n"}, IDCANCEL, "Invalid instrument.", "", {"Xf", "A"}},
        {"first character not looked at",
         {kAck},
         {"AxQMV\r\n"},
         IDOK,
         "Transfer complete.",
         "",
         {"Xf", "A", "Xt", "P1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!instrument.Port()) instrument.PlugInto(creation);
        // A new emulator for each case starts with no lines heard and with each answer queue at
        // its first entry.
        QmvStationEmulator fresh(instrument);
        fresh.answers["Xf"] = c.xf;
        fresh.answers["A"] = c.a;
        // Each pass selects its file anew, so the entry of the pass before must go first or it
        // would still be in the list.
        hlc_ClearSelectedFiles();
        const std::string path = folder.File("one.qmv");
        ASSERT_TRUE(testkit::WriteFileBytes(path, "P1\r\n"));
        hlc_AddFileToList(path.c_str());
        const ShownResult shown = Run(0, c.result);
        EXPECT_EQ(c.status, shown.status);
        EXPECT_EQ(c.second, shown.second);
        EXPECT_EQ(c.heard, fresh.lines);
    }
}

// Record 3 is heard but stays unanswered, so the count shown remains at 2, the last one
// acknowledged, and P4 is never sent.
TEST_P(QmvUpload, AMissingAckEndsWithACommunicationsErrorAtTheLastRecordSent) {
    station.recordAnswers[3] = "";
    const ShownResult shown = Upload("P1\r\nP2\r\nP3\r\nP4\r\n", IDCANCEL);
    EXPECT_EQ("Communications Error", shown.status);
    EXPECT_EQ("Record: 2", shown.line102);
    EXPECT_EQ((Lines{"P1", "P2", "P3"}), station.Records());
}

TEST_P(QmvUpload, AnEmptyFileSendsXtAndCompletes) {
    const ShownResult shown = Upload("", IDOK);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ((Lines{"Xf", "A", "Xt"}), station.lines);
    EXPECT_EQ("", shown.line102);
}

// The emulator cancels on hearing record 2 and still acknowledges it. The dialog must not take
// that ACK as leave to send P3.
TEST_P(QmvUpload, CancelStopsAfterTheCurrentLine) {
    station.cancelAtRecord = 2;
    const ShownResult shown = Upload("P1\r\nP2\r\nP3\r\n", IDCANCEL);
    EXPECT_EQ("Transfer cancelled by user.", shown.status);
    EXPECT_EQ((Lines{"P1", "P2"}), station.Records());
}

// As with the identification, a NAK to Xt brings one resend and silence none. After No, Xt must
// not go out at all, so the lines heard end with A.
TEST_P(QmvUpload, MemoryClearAfterYesIsCompleteOnlyWhenXtIsAcknowledged) {
    struct Case {
        int button;
        Lines xt;
        int result;
        const char* status;
        Lines heard;
        const char* screenshot;
    } const cases[] = {
        {IDYES, {kAck}, IDOK, "Complete.", {"Xf", "A", "Xt"}, "instdrv_clear_memory"},
        {IDYES, {kNak, kAck}, IDOK, "Complete.", {"Xf", "A", "Xt", "Xt"}, nullptr},
        {IDYES, {kNak}, IDCANCEL, "Communications Error", {"Xf", "A", "Xt", "Xt"}, nullptr},
        {IDYES, {""}, IDCANCEL, "Communications Error", {"Xf", "A", "Xt"}, nullptr},
        {IDNO, {kAck}, IDCANCEL, "Process aborted.", {"Xf", "A"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        if (!instrument.Port()) instrument.PlugInto(creation);
        QmvStationEmulator fresh(instrument);
        fresh.answers["Xt"] = c.xt;
        // Set up before Execute, because the question is asked and has to be answered while
        // Execute is still running.
        testkit::BoxAnswerer answerer(testkit::BoxQuery{"Warning", "All data will be erased.", 0}, c.button);
        ScriptOwner owner;
        ShownResult shown;
        QMVBSendDlg dialog(&owner, &settings);
        dialog.operation = kQmvbClearMemory;
        owner.steps = {ReadAndClose(owner, shown, c.screenshot)};
        EXPECT_EQ(c.result, dialog.Execute());
        ASSERT_TRUE(answerer.Found());
        EXPECT_EQ("All data will be erased.\nDo you want to proceed?\n", answerer.Seen().text);
        EXPECT_EQ("Clear Memory", shown.caption);
        EXPECT_EQ(c.status, shown.status);
        EXPECT_EQ(c.heard, fresh.lines);
    }
}

// An upload to a station that misbehaves: its answers to "Xf" and "A" and to the first record.
// The dialog's port waits the serial library's 3000 ms of silence a read.
struct QmvHostileCase {
    // An empty xf or a keeps the emulator's default answers. firstRecordAnswer is always applied,
    // so an empty one means silence at the first record.
    HostileCase row;
    Lines xf, a;
    std::string firstRecordAnswer;
};
// Lets GoogleTest print a failing case by its table row.
std::ostream& operator<<(std::ostream& out, const QmvHostileCase& c) {
    return out << c.row;
}

class QmvUploadHostile : public QmvUploadFixture, public testing::WithParamInterface<QmvHostileCase> {
protected:
    QmvUploadHostile() : QmvUploadFixture(Line::kClean) {}
    HostileOutcome Upload() {
        const QmvHostileCase& c = GetParam();
        // An empty list is not the same as a list holding one empty string: the second is set as
        // the answer and makes the station silent.
        if (!c.xf.empty()) station.answers["Xf"] = c.xf;
        if (!c.a.empty()) station.answers["A"] = c.a;
        station.recordAnswers[1] = c.firstRecordAnswer;
        const std::string path = folder.File("points.qmv");
        EXPECT_TRUE(testkit::WriteFileBytes(path, "P1\r\nP2\r\n"));
        hlc_AddFileToList(path.c_str());
        ScriptOwner owner;
        QMVBSendDlg dialog(&owner, &settings);
        HostileDialogRun run(c.row.hostility, instrument, linkClock);
        // The port is read when the step runs, with the dialog already open, since the lambda
        // holds the dialog by reference.
        owner.steps = {[&](HWND d) { run.Begin(dialog.port, d); }, WhenResultShown(owner, [&](HWND d) {
                           run.ResultShown(d, ItemText(d, IDC_SENDING_STATUS) + " " +
                                                  ItemText(d, IDC_SENDING_SECOND_TEXT));
                       })};
        HostileOutcome& outcome = run.Ended(dialog.Execute());
        outcome.bytesTaken = BytesTaken(instrument);
        return outcome;
    }
};

TEST_P(QmvUploadHostile, EndsWithinItsTimeWithItsFailure) {
    ExpectHostileOutcome(GetParam().row, Upload());
    EXPECT_LE(station.Records().size(), 1u) << "nothing goes after a record that was not acknowledged";
}

// In the cut line row the four bytes of the answer carry no CR LF, so the read goes on until 3000
// ms of silence end it. The last two rows leave the first record unanswered, so that the dialog is
// waiting when the port vanishes or the cancel comes.
const QmvHostileCase kQmvHostileCases[] = {
    // The answer byte, and the byte that is not the answer.
    {{Hostility::kNoFrameStart, "No response,", 10, 1}, {EndlessBytes('j')}, {}, std::string(1, kAck[0])},
    // ACK, 'A', the identity line's 129 bytes and the one past them.
    {{Hostility::kNoFrameEnd, "Invalid instrument.", 10, 1 + 1 + 129 + 1},
     {},
     {"A" + EndlessBytes('Q')},
     std::string(1, kAck[0])},
    {{Hostility::kSilence, "No response,", 3000, 0}, {""}, {}, std::string(1, kAck[0])},
    {{Hostility::kCutLine, "Invalid instrument.", 3000 + 10, 0}, {}, {"A QM"}, std::string(1, kAck[0])},
    {{Hostility::kVanishedPort, "Communications Error (port error -14)", 300 + 10, 0}, {}, {}, ""},
    {{Hostility::kCancel, "ended with Cancel", 1000, 0}, {}, {}, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, QmvUploadHostile, testing::ValuesIn(kQmvHostileCases));

} // namespace
} // namespace instdrv_test
