// The transfer progress dialogs run modally for real over a test link on the scripted
// instrument: each step of a test runs at an idle message of the dialog's loop; a step that
// waits for the result runs again until the button reads "&Ok". The Overwrite question and
// the Opening Device notice are driven with keys and clicks.
#include "bcommdialogs.h"
#include "opendevice.h"
#include "overwritedlg.h"
#include "link_fixture.h"
#include "dialog_steps.h"
#include "test_link.h"
#include "../resource.h"

#include "instdrv/selectedfiles.h"
#include "testkit.h"
#include "winlib/gauge.h"

#include "dialogscript.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using testkit::PostCommand;
using Step = std::function<void(HWND)>;

// Runs each dialog's own message loop while lambdas queued in the owner act as the user. A
// dialog's controls exist only during that loop, so steps copy texts into locals and the checks
// after Execute compare those copies, the calls the link recorded and the callbacks left on it.
// Closing a dialog cancels its link's session, which is why a link is not carried from one run to
// the next. The last tests leave transfers aside and cover the idle procedure without a dialog,
// the Overwrite question, the label filling and the opening notice.
class Owner : public ScriptOwner {
public:
    Owner() : ScriptOwner("Transfer owner") {}
};

// What a dialog showed at its end.
struct Shown {
    std::string caption, status, button;
};
// Call it from a step, while the window is alive; the strings it returns stay valid after the
// dialog has closed.
Shown Read(HWND d) {
    return {testkit::WindowText(d), ItemText(d, IDC_SENDING_STATUS), ItemText(d, IDCANCEL)};
}

class TransferDialogs : public LinkTest {
protected:
    // The base comes first, then the instrument is plugged in, and the link is made last because a
    // dialog may open its port at once.
    void SetUp() override {
        LinkTest::SetUp();
        hlc_ClearSelectedFiles();
        instrument.PlugInto(creation);
        testLink.reset(new TestLink(&settings));
    }
    void TearDown() override {
        hlc_ClearSelectedFiles();
        // The link, and any port it opened, goes before the base takes down its own part.
        testLink.reset();
        LinkTest::TearDown();
    }
    // Runs the dialog with the steps (the last pressing its button); the result.
    int Run(CommBaseDlg& dialog, Owner& owner) {
        const int result = dialog.Execute();
        // Catches a dialog that ended early: steps that were never reached would otherwise leave
        // their checks silently undone.
        EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
        return result;
    }
    // The callbacks carry the dialog's window handle as user data, so one left behind would be
    // called for a window that is gone. The open port keeps an idle procedure of its own, hence
    // the second look; after a failed Connect there is no port to ask.
    void ExpectLinkReleased() {
        EXPECT_EQ(nullptr, testLink->statusProc);
        EXPECT_EQ(nullptr, testLink->progressProc);
        EXPECT_EQ(nullptr, testLink->idleProc);
        if (testLink->port) {
            LlcPortParams record = {};
            LlcQueryPortParams(testLink->port, &record);
            EXPECT_EQ(nullptr, record.idleProc) << "the open port no longer calls the dialog";
        }
    }

    std::unique_ptr<TestLink> testLink;
};

TEST_F(TransferDialogs, SendingWithNoSelectedFilesConnectsSendsAnEmptyChainAndSucceeds) {
    Owner owner;
    Shown shown;
    bool gaugeOverPlaceholder = false, placeholderGone = false, line108Hidden = false;
    BCommSendingDlg dialog(&owner, testLink.get());
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        shown = Read(d);
        HWND gauge = GetDlgItem(d, IDC_SENDING_GAUGE);
        // The placeholder's place in dialog units: left 8, top 20, width 184, height 12, so right
        // is 192 and bottom 32. MapDialogRect turns it into pixels of this dialog's font.
        RECT area = {8, 20, 8 + 184, 20 + 12};
        MapDialogRect(d, &area);
        RECT placed = {};
        GetWindowRect(gauge, &placed);
        // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points into
        // the dialog's client area makes it comparable with the mapped template area.
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&placed), 2);
        gaugeOverPlaceholder = gauge && EqualRect(&area, &placed);
        placeholderGone = GetDlgItem(d, IDC_SENDING_PLACEHOLDER) == nullptr;
        line108Hidden = !IsWindowVisible(GetDlgItem(d, IDC_SENDING_TEXT_108));
        Snapshot(d, "instdrv_sending");
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDOK, Run(dialog, owner)) << "the relabelled button ends a success with 1";
    EXPECT_EQ("VQX57/55 (Z-Bin format) Send", shown.caption);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ("&Ok", shown.button);
    // Sending does not disconnect at its end, unlike the receive and utility dialogs below.
    EXPECT_EQ((std::vector<std::string>{"Connect", "SendFiles"}), testLink->calls);
    // The count starts at -1, so 0 shows that SendFiles ran and was given a null chain.
    EXPECT_EQ(0, testLink->sentChainLength);
    EXPECT_EQ(nullptr, dialog.Files());
    EXPECT_TRUE(gaugeOverPlaceholder);
    EXPECT_TRUE(placeholderGone);
    EXPECT_TRUE(line108Hidden);
    EXPECT_TRUE(testLink->Session().Cancelled()) << "the closed dialog cancels its link's session";
    ExpectLinkReleased();
}

TEST_F(TransferDialogs, SendingTakesTheSelectedFilesInOrder) {
    hlc_AddFileToList("C:\\Jobs\\JOB1.VQB");
    hlc_AddFileToList("C:\\Jobs\\ROAD2.VQB");
    // The test link sends eight bytes for each file and waits for an acknowledgement, so the
    // instrument answers once per eight bytes heard: two files, sixteen bytes, two replies.
    instrument.ReplyPerBlock(8, {{"\x06", 10}});
    Owner owner;
    std::string status;
    BCommSendingDlg dialog(&owner, testLink.get());
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        status = ItemText(d, IDC_SENDING_STATUS);
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDOK, Run(dialog, owner));
    EXPECT_EQ("Transfer complete.", status);
    EXPECT_EQ((std::vector<std::string>{"C:\\Jobs\\JOB1.VQB", "C:\\Jobs\\ROAD2.VQB"}), testLink->sentPaths);
    EXPECT_EQ(2, testLink->sentChainLength);
    // "C:\Jobs\" is exactly eight characters long, so both files put the same block on the line.
    EXPECT_EQ("C:\\Jobs\\C:\\Jobs\\", instrument.Heard()) << "the first eight bytes of each path";
    // The last path stays in the dialog after the list has run out; that final call clears just
    // the file name.
    EXPECT_STREQ("C:\\Jobs\\ROAD2.VQB", dialog.path);
    EXPECT_EQ(nullptr, dialog.fileName) << "cleared by the call that found the list's end";
}

TEST_F(TransferDialogs, FailuresEndWithTwoAndTheirText) {
    struct Case {
        const char* what;
        bool failConnect;
        bool silent;
        const char* status;
    };
    // In the first case Connect fails before a port is opened, and the dialog shows its own text
    // instead of the link's "Error opening port.". In the second the port opens, but no reply is
    // scripted, so SendBuffer fails and the link's error text is what appears.
    const Case cases[] = {
        {"connecting fails", true, false, "Error connecting."},
        {"the instrument never answers", false, true, "Error getting response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new link for each case: the previous dialog left its session cancelled, and the port
        // and recorded calls would carry over too.
        testLink.reset(new TestLink(&settings));
        testLink->failConnect = c.failConnect;
        hlc_ClearSelectedFiles();
        // The silent case needs a file. With an empty chain SendFiles sends nothing, has no answer
        // to wait for and returns 1.
        if (c.silent) hlc_AddFileToList("C:\\JOB1.VQB");
        Owner owner;
        std::string status;
        BCommSendingDlg dialog(&owner, testLink.get());
        owner.steps = {WhenResultShown(owner, [&](HWND d) {
            status = ItemText(d, IDC_SENDING_STATUS);
            PostCommand(d, IDCANCEL);
        })};
        // The button still carries IDCANCEL after a failure, and here the dialog ends with that
        // value, where a success turns the same press into IDOK.
        EXPECT_EQ(IDCANCEL, Run(dialog, owner));
        EXPECT_EQ(c.status, status);
        ExpectLinkReleased();
    }
}

TEST_F(TransferDialogs, CancelDuringAWaitOnASilentInstrumentEndsTheWaitAtItsNextIdleCall) {
    hlc_AddFileToList("C:\\JOB1.VQB");
    Owner owner;
    HWND dialogWindow = nullptr;
    DWORD heardAt = 0;
    // Runs when the instrument hears a block, which is when the link begins to wait. The command
    // is posted, not sent, so it lies in the queue until the wait's idle call takes messages.
    instrument.SetListener([&](ScriptedInstrument&, const std::string&, DWORD at) {
        // The user presses Cancel while the link waits for the acknowledgement.
        if (!heardAt) PostCommand(dialogWindow, IDCANCEL);
        // Set after the test above it, so the first block alone posts Cancel; a retry would just
        // move the time on.
        heardAt = at;
    });
    BCommSendingDlg dialog(&owner, testLink.get());
    // The listener is not given a window, so the first idle step hands it the dialog's handle
    // before anything is sent.
    owner.steps = {[&](HWND d) { dialogWindow = d; }};
    const int result = dialog.Execute();
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_TRUE(testLink->Session().Cancelled());
    // One time is recorded for each block heard, so a resend after the cancel would make this two.
    EXPECT_EQ(1u, instrument.HeardTimes().size()) << "no second try after the cancel";
    EXPECT_LT(serialio_test::TestClock::Now() - heardAt, 5000u) << "the wait did not run to its time-out";
    EXPECT_EQ((std::vector<std::string>{"Connect", "SendFiles"}), testLink->calls);
    ExpectLinkReleased();
}

TEST_F(TransferDialogs, ReceivingAnEmptyListShowsCompleteWithoutAStep) {
    Owner owner;
    Shown shown;
    BCommRecvDlg dialog(&owner, testLink.get(), nullptr);
    // Not wrapped in WhenResultShown, so it reads the dialog at the first idle message and would
    // catch a result that came later.
    owner.steps = {[&](HWND d) {
        shown = Read(d);
        PostCommand(d, IDCANCEL);
    }};
    EXPECT_EQ(IDOK, Run(dialog, owner));
    EXPECT_EQ("VQX57/55 (Z-Bin format) Receive", shown.caption);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ("&Ok", shown.button) << "at the first idle: no timer step was needed";
    // With a null list the dialog touches the link neither to connect nor to disconnect.
    EXPECT_TRUE(testLink->calls.empty());
}

TEST_F(TransferDialogs, ReceivingEndsAfterTheLastSelectedEntryAndDisconnects) {
    DeviceFileRecord entries[3] = {};
    const char* names[3] = {"JOB1", "JOB2", "ROAD1"};
    for (int i = 0; i < 3; ++i) {
        strcpy(entries[i].name, names[i]);
        // Chains the array in order, JOB1 to JOB2 to ROAD1, and ends it with null. The records
        // live on the stack, so the dialog must not outlive them.
        entries[i].next = i < 2 ? &entries[i + 1] : nullptr;
    }
    entries[0].dialogValue = 1; // only the first is to be received
    // The receive dialog expects a link that is already connected. Connecting here and then
    // clearing the calls leaves just what the dialog itself does in the record.
    ASSERT_EQ(1, testLink->Connect());
    testLink->calls.clear();
    std::string statusAtDisconnect;
    Owner owner;
    Shown shown;
    class Recording : public BCommRecvDlg {
    public:
        using BCommRecvDlg::BCommRecvDlg;
        std::vector<std::string> received;
        std::string* statusAtDisconnect = nullptr;

    protected:
        void Step() override {
            // The name is taken before the base's step runs, so it is the entry this step is for.
            received.push_back(Current()->name);
            BCommRecvDlg::Step();
        }
    };
    Recording dialog(&owner, testLink.get(), entries);
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        shown = Read(d);
        PostCommand(d, IDCANCEL);
    })};
    // TestLink::Disconnect calls this before it clears the connected field, so the text read is
    // the one on screen while disconnecting.
    testLink->onDisconnect = [&] { statusAtDisconnect = ItemText(dialog.GetHandle(), IDC_SENDING_STATUS); };
    EXPECT_EQ(IDOK, Run(dialog, owner));
    // JOB2 and ROAD1 follow with a dialogValue of 0 and get no step; the transfer does not walk on
    // through them.
    EXPECT_EQ((std::vector<std::string>{"JOB1"}), dialog.received);
    EXPECT_EQ("Disconnecting...", statusAtDisconnect);
    EXPECT_EQ("Transfer complete.", shown.status);
    // TestLink::ReceiveFile would record itself, so this list also says that the step for JOB1 did
    // not go through that call.
    EXPECT_EQ((std::vector<std::string>{"Disconnect"}), testLink->calls);
    EXPECT_EQ(0, testLink->connected);
}

TEST_F(TransferDialogs, TheCallbacksReachOnlyATransferDialog) {
    DeviceFileRecord entry = {};
    strcpy(entry.name, "JOB7");
    entry.dialogValue = 1;
    Owner owner;
    std::string afterStat, afterNull, afterOwner, afterUtil;
    int gaugeAt = -1;
    BCommRecvDlg dialog(&owner, testLink.get(), &entry);
    owner.steps = {[&](HWND d) {
        // The callbacks carry the window as a 32-bit number. Window handles have 32 significant
        // bits on 64-bit Windows as well, so nothing is lost.
        const uint32_t self = uint32_t(uintptr_t(d));
        EXPECT_EQ(RecvFileStat, testLink->statusProc);
        EXPECT_EQ(self, testLink->statusUserData);
        RecvFileStat("JOB1", 0, self);
        afterStat = ItemText(d, IDC_SENDING_STATUS);
        // From here to the read of afterNull the calls name either no dialog or the owner's
        // window, which exists but is no transfer dialog. The status must still show JOB1 after
        // them.
        RecvFileStat("JOB2", 0, 0);
        SendFileStat("JOB2", 0, 0);
        UtilStat("JOB2", 0, 0);
        RecvFileProgress(50, 0);
        RecvFileStat("JOB3", 0, uint32_t(uintptr_t(owner.GetHandle())));
        afterNull = ItemText(d, IDC_SENDING_STATUS);
        RecvFileProgress(40, self);
        gaugeAt = int(SendMessageA(GetDlgItem(d, IDC_SENDING_GAUGE), PBM_GETPOS, 0, 0));
        // A sending callback on a receive dialog: any transfer dialog is accepted, and the
        // callback, not the dialog, picks the wording. UtilStat adds no word of its own.
        SendFileStat("B.VQB", 0, self);
        afterOwner = ItemText(d, IDC_SENDING_STATUS);
        UtilStat("Clearing", 0, self);
        afterUtil = ItemText(d, IDC_SENDING_STATUS);
        PostCommand(d, IDCANCEL);
    }};
    // The button was pressed before it was relabelled, so it means Cancel.
    EXPECT_EQ(IDCANCEL, Run(dialog, owner)) << "Cancel before the result";
    EXPECT_EQ("Receiving JOB1", afterStat);
    EXPECT_EQ("Receiving JOB1", afterNull) << "dialog 0 and a window that is no transfer dialog";
    EXPECT_EQ(40, gaugeAt);
    EXPECT_EQ("Sending B.VQB", afterOwner);
    EXPECT_EQ("Clearing", afterUtil);
    ExpectLinkReleased();
}

TEST_F(TransferDialogs, TheUtilityDialogConnectsAndDisconnects) {
    Owner owner;
    Shown shown;
    BCommUtilDlg dialog(&owner, testLink.get());
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        shown = Read(d);
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDOK, Run(dialog, owner));
    EXPECT_EQ("Transfer complete.", shown.status);
    // Nothing stands between the two calls: the plain utility dialog does no work of its own on
    // the link.
    EXPECT_EQ((std::vector<std::string>{"Connect", "Disconnect"}), testLink->calls);
}

TEST_F(TransferDialogs, TheFileListDialogReadsTheAcceptedKindsWithTenTries) {
    const uint32_t kinds[] = {1, 2, 0};
    // The link was made in SetUp from the address of these settings, so kinds set now still reach
    // it. The check below compares pointers: the array itself is passed on, not a copy.
    settings.acceptedKinds = kinds;
    DeviceFileRecord record = {};
    strcpy(record.name, "JOB1");
    // Two equal records are enough, since the test checks the length of the chain; the link hands
    // out new copies and relinks them.
    testLink->records = {record, record};
    Owner owner;
    DeviceFileRecord* list = nullptr;
    std::string caption;
    BCommGetFileListDlg dialog(&owner, testLink.get(), &list);
    owner.steps = {[&](HWND d) { caption = testkit::WindowText(d); }};
    // This dialog closes without a button press, so the owner must not cancel it after the last
    // step.
    owner.cancelWhenDone = false;
    EXPECT_EQ(IDOK, dialog.Execute()) << "ends by itself once the list is read";
    EXPECT_EQ("VQX57/55 (Z-Bin format)", caption);
    EXPECT_EQ(kinds, testLink->askedKinds);
    EXPECT_EQ(10, testLink->askedTries);
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->next);
    EXPECT_EQ(nullptr, list->next->next);
    // The list outlives the dialog and belongs to the caller, who frees it.
    FreeRecords(list);
}

TEST_F(TransferDialogs, AFileListThatCannotBeReadShowsTheLinksError) {
    testLink->failList = true;
    Owner owner;
    DeviceFileRecord* list = nullptr;
    std::string status;
    BCommGetFileListDlg dialog(&owner, testLink.get(), &list);
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        status = ItemText(d, IDC_SENDING_STATUS);
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDCANCEL, Run(dialog, owner));
    EXPECT_EQ("Error getting response", status);
    // The link fails before it touches the list, and the dialog leaves the caller's pointer null.
    EXPECT_EQ(nullptr, list);
}

TEST_F(TransferDialogs, TheIdleProcedureAnswersZeroOnceItsDialogsTransferIsCancelled) {
    Owner owner;
    HWND window = nullptr;
    int running = -1, cancelled = -1, resetAgain = -1;
    BCommSendingDlg dialog(&owner, testLink.get());
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        // Kept for the last check, which asks about this handle once the window is gone.
        window = d;
        const uint32_t data = uint32_t(uintptr_t(d));
        // The answer 1 lets a waiting link go on and 0 makes it give up. The procedure finds the
        // dialog by the handle in its user data and asks that dialog's session.
        running = IdleProc(nullptr, data);
        testLink->Session().Token().Cancel();
        cancelled = IdleProc(nullptr, data);
        // With the token reset the same call answers 1 again, so the procedure reads the token
        // each time and remembers no earlier cancel.
        testLink->Session().Token().Reset();
        resetAgain = IdleProc(nullptr, data);
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDOK, Run(dialog, owner));
    EXPECT_EQ(1, running);
    EXPECT_EQ(0, cancelled) << "the dialog's session is cancelled";
    EXPECT_EQ(1, resetAgain);
    EXPECT_EQ(0, IdleProc(nullptr, uint32_t(uintptr_t(window))))
        << "a dialog that is gone ended its transfer";
}

TEST(IdleProcedure, WithoutADialogItNeverCancelsAndTakesAtMostOneMessage) {
    MSG drain;
    // Messages left by earlier tests would be taken in place of the two posted below, so the queue
    // is emptied first.
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 0, 0);
    // User data 0 names no dialog, so there is no session to ask and the answer is 1. The call
    // removes WM_USER + 1 and must leave WM_USER + 2.
    EXPECT_EQ(1, IdleProc(nullptr, 0));
    MSG left = {};
    ASSERT_TRUE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(UINT(WM_USER + 2), left.message) << "the second message is still waiting";
}

// The Overwrite question: the answer of each way to end it.
class OverwriteQuestion : public testing::Test {};

TEST_F(OverwriteQuestion, EachWayToEndGivesItsAnswer) {
    struct Case {
        const char* what;
        Step press;
        int answer;
    };
    // Makes a step that posts the key to the focused control inside the dialog, where real typing
    // would arrive, or to the dialog itself when none of its children has the focus.
    const auto key = [](UINT virtualKey) {
        return [virtualKey](HWND d) {
            HWND focus = GetFocus();
            PostMessageA(focus && IsChild(d, focus) ? focus : d, WM_KEYDOWN, virtualKey, 0);
        };
    };
    // Three ways mean no: Escape, the close box and Cancel all give 2. Enter gives the same 1 as
    // the Overwrite button, and Rename ends with 103.
    const Case cases[] = {
        {"Enter", key(VK_RETURN), 1},
        {"Escape", key(VK_ESCAPE), 2},
        {"the close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, 2},
        {"Rename", [](HWND d) { PostCommand(d, IDC_OVERWRITE_RENAME); }, 103},
        {"Overwrite", [](HWND d) { PostCommand(d, IDOK); }, 1},
        {"Cancel", [](HWND d) { PostCommand(d, IDCANCEL); }, 2},
    };
    const char* path = "C:\\Survey Data\\JOB1.VQB";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner owner;
        std::string label, caption;
        // The loop variable is a reference, so comparing addresses finds the first case; one
        // picture is enough for six runs.
        bool first = &c == &cases[0];
        // Two steps, since the label and caption have to be read before the press closes the
        // dialog.
        owner.steps = {[&](HWND d) {
                           label = ItemText(d, IDC_OVERWRITE_LABEL);
                           caption = testkit::WindowText(d);
                           if (first) {
                               Snapshot(d, "instdrv_overwrite");
                           }
                       },
                       c.press};
        owner.cancelWhenDone = true;
        Overwrite dialog(&owner, path);
        EXPECT_EQ(c.answer, dialog.Execute());
        EXPECT_EQ("Overwrite file C:\\Survey Data\\JOB1.VQB", label);
        EXPECT_EQ("Overwrite File?", caption);
    }
}

TEST(LabelTemplates, OnlyTheFirstPercentSIsFilledAndTheTemplateIsBounded) {
    EXPECT_EQ("Opening HXW3A", FillLabelTemplate("Opening %s", 50, "HXW3A"));
    EXPECT_EQ("Open %d %n x", FillLabelTemplate("Open %d %n %s", 50, "x")) << "no other format is read";
    EXPECT_EQ("Opening ", FillLabelTemplate("Opening %s", 50, nullptr));
    // A limit of 5 cuts the template to "Openi", ahead of its %s, so nothing of the value appears.
    EXPECT_EQ("Openi", FillLabelTemplate("Opening %s", 5, "HXW3A"));
    EXPECT_EQ("a %s b", FillLabelTemplate("a %s b", 50, "%s")) << "the value is not a format either";
}

TEST(OpeningDevice, CancelCancelsTheSessionAndLeavesTheNoticeOpen) {
    Owner owner;
    HWND window = nullptr;
    std::string label, caption;
    CancelToken token;
    {
        // The inner block destroys the notice while the test goes on, so the check after it sees
        // what the destructor did to the window.
        COpenDevice notice(&owner, "HXW3A Receiver", &token);
        ASSERT_TRUE(notice.Create());
        window = notice.GetHandle();
        ShowWindow(window, SW_SHOW);
        label = ItemText(window, IDC_OPENING_DEVICE_LABEL);
        caption = testkit::WindowText(window);
        Snapshot(window, "instdrv_opening_device");
        EXPECT_FALSE(token.Cancelled());
        // BM_CLICK is sent, not posted: the click has been handled when the call returns, so the
        // token can be checked at once without a message loop.
        SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
        EXPECT_TRUE(token.Cancelled()) << "the waiting link's session is cancelled";
        EXPECT_TRUE(IsWindow(window)) << "the waiting code closes it, not Cancel";
        EXPECT_TRUE(IsWindowVisible(window));
    }
    EXPECT_FALSE(IsWindow(window)) << "gone with the object";
    EXPECT_EQ("Opening HXW3A Receiver", label);
    EXPECT_EQ("Opening Device", caption);
    // A null name reads back as an empty string; neither a token nor a window is needed for that.
    COpenDevice unnamed(&owner, nullptr);
    EXPECT_EQ("", unnamed.DeviceName());
}

} // namespace
} // namespace instdrv_test
