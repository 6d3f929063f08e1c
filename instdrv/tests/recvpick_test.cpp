// The receive pick dialog of the packet link run for real over a test link whose file list is
// fixed: each step of a test runs at an idle message of whichever dialog waits for the user
// (the pick dialog passes on the idle messages of the dialogs and boxes it opens), and a step
// names the caption of the dialog it is for. The settings file is the test program's own
// (its path with ".INI"); the test removes it and the "Data" folder when it made them.
#include "bcommrecvpickfile.h"
#include "checklist.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "test_link.h"
#include "../resource.h"

#include "instdrv/safename.h"
#include "nestcfg/nestcfg.h"
#include "snapshot.h"
#include "testkit.h"

#include "boxanswerer.h"
#include "dialogscript.h"

#include <dlgs.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using testkit::PostCommand;
using Step = std::function<void(HWND)>;

// Runs the receive pick dialog as a real modal window by a script of steps, and checks what it
// lists, asks, stores and marks as targets. A dialog test puts records on a TestLink, fills
// owner.steps and calls Execute; WM_ENTERIDLE then drives the steps one at a time, with
// ScriptedPick handing on the idles of nested dialogs and For waiting for the right caption. Error
// boxes are answered by a BoxAnswerer instead. Steps write into locals captured by reference,
// which the test compares once the dialog has closed. The last two tests call the target name
// functions directly, without a dialog.
class Owner : public testkit::DialogScriptOwner {
public:
    Owner() : DialogScriptOwner("Receive owner", 40, 40, 640, 480) {}
};

// The pick dialog, passing on to its owner the idle messages of the dialogs it opens.
class ScriptedPick : public BCommRecvPickFile {
public:
    using BCommRecvPickFile::BCommRecvPickFile;
    // Searches this class's own table first and then falls back to the base class, so the dialog
    // under test keeps its own handlers.
    bool Find(TEventInfo& event) override {
        return event.Search(this, Responses) || BCommRecvPickFile::Find(event);
    }

private:
    // Windows sends WM_ENTERIDLE to the owner of the waiting dialog, and for a nested dialog that
    // is this pick dialog, not the scripted owner. The handle is passed on unchanged, so that For
    // reads the nested dialog's caption.
    void EvEnterIdle(UINT source, HWND dialog) {
        if (Parent()) ::SendMessageA(Parent()->GetHandle(), WM_ENTERIDLE, source, LPARAM(dialog));
    }
    static inline const TResponse Responses[] = {
        On<WM_ENTERIDLE, &ScriptedPick::EvEnterIdle>(),
    };
};

// Runs at the idles of the dialog with the caption; other dialogs' idles pass it by. Gives up
// with a failure after many idles, so that no test can hang on a dialog that never comes.
Step For(Owner& owner, const std::string& caption, Step action) {
    // The step outlives this call and std::function may copy it, so the count is shared: the
    // copies all add to the same number of idles.
    auto idles = std::make_shared<int>(0);
    return [&owner, caption, action, idles](HWND d) {
        if (testkit::WindowText(d) != caption) {
            if (++*idles < 5000) {
                // Stepping next back keeps this step due, so it is tried again at a later idle.
                // The first 4999 idles of other dialogs pass this way, and the 5000th fails the
                // test.
                --owner.next;
                return;
            }
            ADD_FAILURE() << "no dialog \"" << caption << "\" came; at \"" << testkit::WindowText(d) << "\"";
            // Asks whichever dialog is up to close, so that the modal Execute can return and the
            // test ends with the failure.
            PostCommand(d, IDCANCEL);
            return;
        }
        action(d);
    };
}

std::string StaticText(HWND d, int id) {
    return testkit::WindowText(GetDlgItem(d, id));
}

// A listed file: its type, job number and size; the directory record is a block of the C heap.
DeviceFileRecord Listed(const char* name, uint16_t type, uint8_t job, uint32_t size) {
    // The zeros leave next null, dialogValue unmarked and pcPath empty, so a mark or a target
    // found after a run was put there during it.
    DeviceFileRecord record = {};
    strcpy(record.name, name);
    record.kind = type;
    record.fileId = job;
    record.size = size;
    return record;
}

// One line of the list as the user sees it, copied out of the control so that it can be compared
// after the dialog is gone. The level is 1 for a GPS file under its job and 0 for the rest;
// hasEntry tells a file from a heading, which carries no row data.
struct Row {
    std::string name, size, target;
    int level;
    bool hasEntry;
    bool checked;
    bool operator==(const Row& o) const {
        return name == o.name && size == o.size && target == o.target && level == o.level &&
               hasEntry == o.hasEntry && checked == o.checked;
    }
};
// GoogleTest finds this operator and prints the rows with it when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name << "|" << row.size << "|" << row.target << "|" << row.level
               << (row.hasEntry ? " entry" : "") << (row.checked ? " checked" : "");
}

// Reads the live control, so it has to be called from a step while the dialog is open. The row
// data is only compared with zero, and nothing keeps the pointer.
std::vector<Row> Rows(TCheckList& list) {
    std::vector<Row> rows;
    for (int row = 0; row < list.GetRowCount(); ++row)
        rows.push_back({list.GetCellText(row, 0), list.GetCellText(row, 1), list.GetCellText(row, 2),
                        list.GetLevel(row), list.SendMessage(TKM_GETROWDATA, WPARAM(row)) != 0,
                        list.IsChecked(row) != 0});
    return rows;
}

// The comparison is exact, case included, and the first match wins; without a match the answer is
// -1. Headings are searched as well, since they share the name column.
int RowNamed(TCheckList& list, const std::string& name) {
    for (int row = 0; row < list.GetRowCount(); ++row)
        if (list.GetCellText(row, 0) == name) return row;
    return -1;
}

// A click on a row's check box as the kit reports it: the row becomes the caret and selected,
// and the parent gets the notification.
void ClickCheck(TCheckList& list, const std::string& name) {
    const int row = RowNamed(list, name);
    // ASSERT_GE leaves only this helper: a missing name is recorded as a failure and no click is
    // made, but the step that called it runs on.
    ASSERT_GE(row, 0) << name;
    list.SendMessage(TKM_SETCARET, WPARAM(row));
    list.SelectRow(row, true);
    // Posted, not sent, so that the step returns before the dialog handles the click. The handler
    // may open the modal Confirm dialog, and the step that answers it can run only once this one
    // has ended.
    PostMessageA(GetParent(list.GetHandle()), WM_COMMAND, MAKEWPARAM(IDC_PICK_LIST, TKN_LCLICK_LABELBITMAP),
                 LPARAM(list.GetHandle()));
}

// Reads the file through the Windows profile functions, as a second way past the dialog's own
// code. A missing key gives an empty string, and a value is cut at 299 characters.
std::string ProfileValue(const std::string& file, const char* section, const char* key) {
    char value[300] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str());
    return value;
}

// Changes only the letters a to z and leaves other bytes as they are, so the result does not
// depend on the locale.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The section of the settings file that holds DefPath, the folder the dialog starts in. The
// captions of the dialogs begin with the same text.
const char kSection[] = "VQX57/55 (Z-Bin format)";

// Selects the row of the name and presses Save As.
Step SaveAsOn(Owner& owner, ScriptedPick& pick, const std::string& pickCaption, const std::string& name) {
    // The step only posts the command; the save dialog opens after it has returned. The next step
    // in a script therefore has to be a ChoosePath for that dialog.
    return For(owner, pickCaption, [&pick, name](HWND d) {
        const int row = RowNamed(*pick.List(), name);
        pick.List()->SendMessage(TKM_SETCARET, WPARAM(row));
        pick.List()->SendMessage(TKM_SETSELECTEDROW, WPARAM(row));
        PostCommand(d, IDC_PICK_SAVE_AS);
    });
}

// Types the path into the save dialog and presses OK; keeps the name it offered first.
Step ChoosePath(Owner& owner, const std::string& saveCaption, const std::string& path,
                std::string* offered = nullptr) {
    // The string behind offered must outlive the run. It is filled only while empty, so when
    // several steps share one string it keeps the first name offered.
    return For(owner, saveCaption, [path, offered](HWND d) {
        if (offered && offered->empty()) *offered = testkit::WindowText(GetDlgItem(d, edt1));
        SetDlgItemTextA(d, edt1, path.c_str());
        PostCommand(d, IDOK);
    });
}

class ReceivePick : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
        testLink.reset(new TestLink(&settings));
        settingsFile = BaseRecvPickFile::LibrarySettingsFile();
        char module[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, module, sizeof module);
        // Cuts the program's path after its last backslash: "C:\T\a.exe" gives "C:\T\Data".
        dataFolder = std::string(module).substr(0, std::string(module).find_last_of('\\') + 1) + "Data";
        // Both flags have to be taken before UseFolder below writes the settings file. Taken
        // later, they would report the file as already there, and TearDown would leave it behind.
        madeSettings = GetFileAttributesA(settingsFile.c_str()) == INVALID_FILE_ATTRIBUTES;
        madeData = GetFileAttributesA(dataFolder.c_str()) == INVALID_FILE_ATTRIBUTES;
        UseFolder(folder.Path());
    }
    void TearDown() override {
        // The link was made from the fixture's settings, so it is released before the base class
        // tears down.
        testLink.reset();
        if (madeSettings) DeleteFileA(settingsFile.c_str());
        // RemoveDirectoryA refuses a folder that is not empty, so a Data folder that holds files
        // stays where it is.
        if (madeData) RemoveDirectoryA(dataFolder.c_str());
        LinkTest::TearDown();
    }
    // Sets the starting folder by writing DefPath straight into the settings file, so it has to be
    // called before the pick dialog runs. SetUp chooses the temporary folder, and a test may call
    // this again to replace it.
    void UseFolder(const std::string& path) {
        WritePrivateProfileStringA(kSection, "DefPath", path.c_str(), settingsFile.c_str());
    }
    void List(std::vector<DeviceFileRecord> records) {
        // The device value is the link's own value (the packet link's file id), kept as it is.
        uint32_t value = 0x1000;
        // Gives the records consecutive values, 0x1000 to 0x1005 for a list of six, so that no two
        // files share one.
        for (DeviceFileRecord& record : records)
            record.deviceValue = value++;
        // Replaces the earlier list, so a table test can call List once for each case.
        testLink->records = records;
    }
    // Runs the pick dialog with the steps; the result.
    int Run(Owner& owner, ScriptedPick& pick) {
        // Execute is modal, and the steps run inside it. The check after it catches a dialog that
        // closed with steps still waiting. Tests in which a step may rightly not run call Execute
        // themselves.
        const int result = pick.Execute();
        EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
        return result;
    }
    // The standard list: two jobs, GPS files of jobs 2 and 3, a road file and a MISC file.
    void StandardList() {
        // The fileId ties a GPS file to its job. G2A stands before its job 2 in this list, and G3A
        // names job 3, which is not listed at all.
        List({Listed("JOB1", 1, 1, 1200), Listed("G2A", 128, 2, 300), Listed("ROAD1", 2, 0, 88),
              Listed("JOB2", 1, 2, 4096), Listed("G3A", 128, 3, 301), Listed("NOTES.TXT", 16, 0, 12)});
    }

    testkit::TempFolder folder{"pick"};
    std::unique_ptr<TestLink> testLink;
    std::string settingsFile, dataFolder;
    bool madeSettings = false, madeData = false;
};

TEST_F(ReceivePick, ListsTheFilesUnderHeadingsInListOrderWithEachJobsGpsFiles) {
    StandardList();
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    std::vector<Row> rows;
    std::string target, caption;
    owner.steps = {For(owner, "VQX57/55 (Z-Bin format) Receive", [&](HWND d) {
        rows = Rows(*pick.List());
        target = StaticText(d, IDC_PICK_TARGET);
        // Comes after the rows were read, so the expected rows below can all be unchecked.
        pick.List()->SetCheck(RowNamed(*pick.List(), "JOB2"), true); // for the picture only
        Snapshot(d, "instdrv_receive_pick");
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDCANCEL, Run(owner, pick));
    // A heading comes wherever the type changes, so JOB FILES appears twice, on either side of
    // ROAD1. G2A moves under JOB2 at level 1 although it was listed earlier, and G3A is left out
    // because job 3 is not in the list.
    const std::vector<Row> expected = {
        {"JOB FILES", "", "", 0, false, false},  {"JOB1", "1200", "", 0, true, false},
        {"ROAD FILES", "", "", 0, false, false}, {"ROAD1", "88", "", 0, true, false},
        {"JOB FILES", "", "", 0, false, false},  {"JOB2", "4096", "", 0, true, false},
        {"G2A", "300", "", 1, true, false},      {"MISC. FILES", "", "", 0, false, false},
        {"NOTES.TXT", "12", "", 0, true, false},
    };
    EXPECT_EQ(expected, rows);
    EXPECT_EQ(folder.Path(), target);
    EXPECT_EQ(folder.Path(), pick.TargetFolder());
    // The exact sequence shows that the dialog itself connects, does so before it asks for the
    // list, and asks only once.
    EXPECT_EQ((std::vector<std::string>{"Connect", "GetFileList"}), testLink->calls);
    EXPECT_EQ(1, testLink->connected);
}

TEST_F(ReceivePick, ListsItCannotShowEndTheDialogWithTheirMessage) {
    struct Case {
        const char* what;
        std::vector<DeviceFileRecord> records;
        const char* message;
    };
    const Case cases[] = {
        {"a type outside the table",
         {Listed("JOB1", 1, 1, 10), Listed("ODD", 3, 0, 10)},
         "Invalid file type encountered"},
        {"an empty list", {}, "No files to receive"},
        {"only GPS files", {Listed("G1", 128, 1, 10)}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List(c.records);
        Owner owner;
        ScriptedPick pick(&owner, testLink.get());
        bool dialogShown = false;
        owner.steps = {For(owner, "VQX57/55 (Z-Bin format) Receive", [&](HWND d) {
            dialogShown = true;
            PostCommand(d, IDCANCEL);
        })};
        // With a message expected, the dialog never reaches an idle and the step stays unused, so
        // Execute is called directly: Run would fail on the step count. A null message means that
        // the dialog has to appear.
        if (c.message) {
            // The box comes while the dialog is being made: answered from a thread of its own.
            testkit::BoxAnswerer answerer(testkit::BoxQuery{"Error", c.message, 0}, IDOK);
            EXPECT_EQ(IDCANCEL, pick.Execute());
            ASSERT_TRUE(answerer.Found());
            EXPECT_EQ(c.message, answerer.Seen().text);
            EXPECT_FALSE(dialogShown);
        } else {
            EXPECT_EQ(IDCANCEL, pick.Execute());
            EXPECT_TRUE(dialogShown)
                << "GPS files without their job are not listed, but the list is not empty";
        }
    }
}

TEST_F(ReceivePick, CheckingAFileWhoseTargetExistsAsksFirst) {
    StandardList();
    testkit::WriteFileBytes(folder.File("JOB1"), "old");
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
    std::string question;
    std::vector<Row> afterCancel, afterOverwrite;
    owner.steps = {
        For(owner, pickCaption, [&](HWND) { ClickCheck(*pick.List(), "JOB1"); }),
        For(owner, "Confirm",
            [&](HWND d) {
                question = StaticText(d, IDC_CONFIRM_TEXT);
                PostCommand(d, IDCANCEL);
            }),
        For(owner, pickCaption,
            [&](HWND) {
                afterCancel = Rows(*pick.List());
                ClickCheck(*pick.List(), "JOB1");
            }),
        For(owner, "Confirm", [&](HWND d) { PostCommand(d, IDC_CONFIRM_OVERWRITE); }),
        For(owner, pickCaption,
            [&](HWND) {
                afterOverwrite = Rows(*pick.List());
                ClickCheck(*pick.List(), "JOB2"); // no such file: no question
            }),
        For(owner, pickCaption, [&](HWND d) { PostCommand(d, IDOK); }),
    };
    EXPECT_EQ(IDOK, Run(owner, pick));
    // The dialog gives its targets in upper case, so the path expected in the question, the list
    // and the record is raised too.
    const std::string job1 = Upper(folder.File("JOB1"));
    EXPECT_EQ(job1 + " already exists.  Do you wish to overwrite?", question);
    // Row 0 is the JOB FILES heading, so JOB1 is row 1.
    EXPECT_EQ((Row{"JOB1", "1200", "", 0, true, false}), afterCancel[1]) << "Cancel leaves it out";
    EXPECT_EQ((Row{"JOB1", "1200", job1, 0, true, true}), afterOverwrite[1]);
    std::vector<std::string> marked;
    // A non-zero dialogValue marks a file to be received, and pcPath is then its target. The
    // entries are still readable here because pick outlives its window.
    for (DeviceFileRecord* entry = pick.Entries(); entry; entry = entry->next)
        if (entry->dialogValue) marked.push_back(std::string(entry->name) + "=" + entry->pcPath);
    EXPECT_EQ((std::vector<std::string>{"JOB1=" + job1, "JOB2=" + Upper(folder.File("JOB2"))}), marked);
    EXPECT_EQ("old", testkit::ReadFileBytes(folder.File("JOB1"))) << "the pick dialog writes nothing";
}

TEST_F(ReceivePick, AFileWhoseTargetDoesNotFitStaysUncheckedWithAMessage) {
    // A folder so deep that the folder, a backslash and the name pass 259 characters.
    std::string deep = folder.Path();
    // Adds folders of at most 40 characters until the path has 230 to 237. From 200, for example,
    // the next part gets 36 characters, and 200 + 1 + 36 is 237. That leaves room for JOB1 but not
    // for the long name.
    while (deep.size() < 230) {
        deep += "\\" + std::string(std::min<size_t>(40, 236 - deep.size()), 'd');
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    }
    UseFolder(deep);

    // Makes the full path one character too long: with a folder of 237 the name has 22, and 237 +
    // 1 + 22 is 260.
    const std::string longName(259 - deep.size(), 'N');
    List({Listed("JOB1", 1, 1, 10), Listed(longName.c_str(), 1, 2, 10)});
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
    std::vector<Row> rows;
    // Created inside a step, just before the click that brings up the box, but held here so that
    // it outlives the step and can be asked after the run what it saw.
    std::unique_ptr<testkit::BoxAnswerer> answerer;
    owner.steps = {
        For(owner, pickCaption,
            [&](HWND) {
                answerer.reset(new testkit::BoxAnswerer(testkit::BoxQuery{"Error", "too long", 0}, IDOK));
                ClickCheck(*pick.List(), longName);
            }),
        For(owner, pickCaption, [&](HWND) { ClickCheck(*pick.List(), "JOB1"); }),
        For(owner, pickCaption,
            [&](HWND d) {
                rows = Rows(*pick.List());
                PostCommand(d, IDOK);
            }),
    };
    EXPECT_EQ(IDOK, Run(owner, pick));
    ASSERT_TRUE(answerer->Found());
    EXPECT_NE(std::string::npos, answerer->Seen().text.find(longName));
    ASSERT_EQ(3u, rows.size());
    EXPECT_TRUE(rows[1].checked);
    EXPECT_EQ((Row{longName, "10", "", 0, true, false}), rows[2]);
    // The second entry is the long name. Having been refused, it must carry neither a mark nor a
    // half-made path, while JOB1 could still be checked after it.
    EXPECT_EQ(0u, pick.Entries()->next->dialogValue);
    EXPECT_STREQ("", pick.Entries()->next->pcPath);
}

TEST_F(ReceivePick, SetPathWritesTheFolderAtOnceAndTheNextDialogStartsThere) {
    StandardList();
    const std::string next = folder.File("Next");
    CreateDirectoryA(next.c_str(), nullptr);
    // Another holder of the settings file keeps it open meanwhile and writes it on close.
    HINIFILE held = ini_OpenOrCreateFile(settingsFile.c_str());
    ASSERT_NE(nullptr, held);
    Owner owner;
    std::string storedWhileOpen, shownFolder, job2Target;
    {
        ScriptedPick pick(&owner, testLink.get());
        const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
        owner.steps = {
            For(owner, pickCaption, [&](HWND) { ClickCheck(*pick.List(), "JOB2"); }),
            For(owner, pickCaption, [&](HWND d) { PostCommand(d, IDC_PICK_SET_PATH); }),
            For(owner, "Select Directory",
                [&](HWND d) {
                    // Into "Next" the way a double-click in the folder list goes there.
                    HWND folders = GetDlgItem(d, lst2);
                    // The list box shows folders in square brackets, and the search ignores case
                    // because the path may come back in another case than it was created in.
                    const int count = int(SendMessageA(folders, LB_GETCOUNT, 0, 0));
                    int found = -1;
                    for (int i = 0; i < count; ++i) {
                        char item[MAX_PATH] = {};
                        SendMessageA(folders, LB_GETTEXT, i, LPARAM(item));
                        if (lstrcmpiA(item, "[next]") == 0) found = i;
                    }
                    EXPECT_GE(found, 0) << "the folder list starts in the target folder";
                    // LB_SETCURSEL sends the dialog no notification, so the double-click is
                    // reported by hand. It is sent, not posted, so that the dialog has entered the
                    // folder before the posted IDOK is handled.
                    SendMessageA(folders, LB_SETCURSEL, found, 0);
                    SendMessageA(d, WM_COMMAND, MAKEWPARAM(lst2, LBN_DBLCLK), LPARAM(folders));
                    PostCommand(d, IDOK);
                }),
            For(owner, pickCaption,
                [&](HWND d) {
                    // Read while the pick dialog is still open, which shows that the folder is
                    // stored by Set Path itself and not on closing.
                    storedWhileOpen = ProfileValue(settingsFile, kSection, "DefPath");
                    shownFolder = StaticText(d, IDC_PICK_TARGET);
                    job2Target = pick.List()->GetCellText(RowNamed(*pick.List(), "JOB2"), 2);
                    PostCommand(d, IDCANCEL);
                }),
        };
        EXPECT_EQ(IDCANCEL, Run(owner, pick));
    }
    EXPECT_TRUE(lstrcmpiA(next.c_str(), storedWhileOpen.c_str()) == 0) << storedWhileOpen;
    EXPECT_TRUE(lstrcmpiA(next.c_str(), shownFolder.c_str()) == 0) << shownFolder;
    EXPECT_EQ(Upper(next + "\\JOB2"), Upper(job2Target)) << "the checked file's target follows the folder";
    // DefPath is compared before and after this close, so both the dialog's own write and the one
    // made by the other holder are covered.
    EXPECT_EQ(1, ini_Close(held, 1));
    EXPECT_TRUE(lstrcmpiA(next.c_str(), ProfileValue(settingsFile, kSection, "DefPath").c_str()) == 0)
        << "the other holder's write keeps the folder";
    // The next dialog starts in the folder set.
    testLink.reset(new TestLink(&settings));
    List({Listed("JOB1", 1, 1, 10)});
    // A new owner starts its script at the first step; the first owner's next already stands at
    // the end of its steps.
    Owner again;
    ScriptedPick second(&again, testLink.get());
    std::string startFolder;
    again.steps = {For(again, "VQX57/55 (Z-Bin format) Receive", [&](HWND d) {
        startFolder = StaticText(d, IDC_PICK_TARGET);
        PostCommand(d, IDCANCEL);
    })};
    second.Execute();
    EXPECT_TRUE(lstrcmpiA(next.c_str(), startFolder.c_str()) == 0) << startFolder;
}

TEST_F(ReceivePick, AFolderThatIsGoneGivesTheCurrentFolder) {
    // This folder is never created, so DefPath names a place that does not exist when the dialog
    // starts.
    UseFolder(folder.File("gone"));
    List({Listed("JOB1", 1, 1, 10)});
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    std::string shown;
    owner.steps = {For(owner, "VQX57/55 (Z-Bin format) Receive", [&](HWND d) {
        shown = StaticText(d, IDC_PICK_TARGET);
        PostCommand(d, IDCANCEL);
    })};
    pick.Execute();
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(current, shown);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dataFolder.c_str())) << "the Data folder is made";
}

TEST_F(ReceivePick, SaveAsKeepsTheChosenNameButGivesTheTargetItsExtension) {
    StandardList();
    // The dot in the folder's name is deliberate: a change of extension that searched the whole
    // path would cut it at "My".
    const std::string dotted = folder.File("My.Data");
    CreateDirectoryA(dotted.c_str(), nullptr);
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
    const std::string saveCaption = "Save VQX57/55 (Z-Bin format) File As";
    std::string startName, job1Column, miscColumn;
    const auto choose = [&](const std::string& path) {
        return ChoosePath(owner, saveCaption, path, &startName);
    };
    const auto saveRow = [&](const char* name) { return SaveAsOn(owner, pick, pickCaption, name); };
    owner.steps = {
        saveRow("JOB1"),
        choose(dotted + "\\JOB.DAT"),
        saveRow("NOTES.TXT"),
        choose(dotted + "\\KEEP.TXT"),
        For(owner, pickCaption,
            [&](HWND d) {
                job1Column = pick.List()->GetCellText(RowNamed(*pick.List(), "JOB1"), 2);
                miscColumn = pick.List()->GetCellText(RowNamed(*pick.List(), "NOTES.TXT"), 2);
                PostCommand(d, IDOK);
            }),
    };
    EXPECT_EQ(IDOK, Run(owner, pick));
    EXPECT_EQ("JOB1", startName) << "starts from the file's own name";
    EXPECT_TRUE(lstrcmpiA((dotted + "\\JOB.DAT").c_str(), job1Column.c_str()) == 0) << job1Column;
    std::vector<std::string> targets;
    for (DeviceFileRecord* entry = pick.Entries(); entry; entry = entry->next)
        if (entry->dialogValue) targets.push_back(Upper(entry->pcPath));
    // For JOB1, of type 1, the list shows the chosen JOB.DAT while the record gets JOB.VQB.
    // NOTES.TXT is of type 16 and keeps its extension, so its column and its target agree.
    EXPECT_EQ((std::vector<std::string>{Upper(dotted + "\\JOB.VQB"), Upper(dotted + "\\KEEP.TXT")}), targets);
    EXPECT_TRUE(lstrcmpiA((dotted + "\\KEEP.TXT").c_str(), miscColumn.c_str()) == 0) << miscColumn;
}

// The names of the marked entries' targets in list order, in upper case, each less the folder.
std::vector<std::string> MarkedTargets(BaseRecvPickFile& pick, const std::string& folder) {
    std::vector<std::string> targets;
    const std::string prefix = Upper(folder) + "\\";
    for (DeviceFileRecord* entry = pick.Entries(); entry; entry = entry->next) {
        if (!entry->dialogValue) continue;
        const std::string target = Upper(entry->pcPath);
        // A target outside the folder is returned whole, so a wrong folder shows up in the
        // comparison instead of being hidden.
        targets.push_back(target.compare(0, prefix.size(), prefix) == 0 ? target.substr(prefix.size())
                                                                        : target);
    }
    return targets;
}

TEST_F(ReceivePick, AllGivesEveryFileItsOwnNameWhereTheirSafeNamesMeet) {
    // Names that differ on the instrument but meet on the PC: by case, by characters Windows
    // refuses, and by names that are nothing but blanks and full stops.
    const char* const names[] = {"JOB1", "job1", "a/b", "a\\b", "a:b", "a?b",
                                 "a*b",  "",     " ",   ".",    "..",  "..."};
    std::vector<DeviceFileRecord> records;
    for (const char* name : names)
        records.push_back(Listed(name, 16, 0, 10));
    List(records);
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
    std::vector<Row> rows;
    owner.steps = {
        For(owner, pickCaption, [&](HWND d) { PostCommand(d, IDC_PICK_ALL); }),
        For(owner, pickCaption,
            [&](HWND d) {
                rows = Rows(*pick.List());
                Snapshot(d, "instdrv_receive_pick_own_names");
                PostCommand(d, IDOK);
            }),
    };
    EXPECT_EQ(IDOK, Run(owner, pick));
    // The first file keeps the plain name and later ones are numbered from 2 in list order. The
    // two spellings of JOB1 meet once case is ignored, the five names with a refused character all
    // become A_B, and the five without a usable character become "_".
    EXPECT_EQ((std::vector<std::string>{"JOB1", "JOB1(2)", "A_B", "A_B(2)", "A_B(3)", "A_B(4)", "A_B(5)", "_",
                                        "_(2)", "_(3)", "_(4)", "_(5)"}),
              MarkedTargets(pick, folder.Path()));
    // Twelve files of one type under a single heading make 13 rows, so rows[2] is the second file,
    // "job1".
    ASSERT_EQ(13u, rows.size());
    EXPECT_EQ(Upper(folder.File("JOB1(2)")), rows[2].target) << "the list shows the numbered name";
    EXPECT_TRUE(FolderNames(folder.Path()).empty()) << "the pick dialog writes nothing";
}

TEST_F(ReceivePick, ANumberedNameSkipsFilesThatExistAndAnExistingNameIsAskedAbout) {
    List({Listed("JOB1", 16, 0, 10), Listed("job1", 16, 0, 10), Listed("Job1", 16, 0, 10)});
    testkit::WriteFileBytes(folder.File("JOB1"), "first");
    testkit::WriteFileBytes(folder.File("job1(2)"), "second");
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
    std::vector<std::string> questions;
    owner.steps = {
        For(owner, pickCaption, [&](HWND d) { PostCommand(d, IDC_PICK_ALL); }),
        For(owner, "Confirm",
            [&](HWND d) {
                questions.push_back(StaticText(d, IDC_CONFIRM_TEXT));
                PostCommand(d, IDC_CONFIRM_OVERWRITE);
            }),
        For(owner, pickCaption, [&](HWND d) { PostCommand(d, IDOK); }),
    };
    EXPECT_EQ(IDOK, Run(owner, pick));
    EXPECT_EQ((std::vector<std::string>{Upper(folder.File("JOB1")) +
                                        " already exists.  Do you wish to overwrite?"}),
              questions)
        << "one question, for the one name that exists; the numbered names are free ones";
    // The first file takes JOB1 after the question. The second skips (2), which is on the disk,
    // and gets (3); the third finds that taken by the second and gets (4).
    EXPECT_EQ((std::vector<std::string>{"JOB1", "JOB1(3)", "JOB1(4)"}), MarkedTargets(pick, folder.Path()))
        << "\"JOB1(2)\" exists in another case";
}

TEST_F(ReceivePick, SaveAsRefusesAnotherFilesTargetAndAsksAboutAnExistingFileOfTheLinksExtension) {
    List({Listed("JOB1", 1, 1, 10), Listed("JOB2", 1, 2, 10)});
    testkit::WriteFileBytes(folder.File("OLD.VQB"), "keep");
    Owner owner;
    ScriptedPick pick(&owner, testLink.get());
    const std::string pickCaption = "VQX57/55 (Z-Bin format) Receive";
    const std::string saveCaption = "Save VQX57/55 (Z-Bin format) File As";
    const auto saveRow = [&](const char* name) { return SaveAsOn(owner, pick, pickCaption, name); };
    const auto choose = [&](const std::string& path) { return ChoosePath(owner, saveCaption, path); };
    std::unique_ptr<testkit::BoxAnswerer> answerer;
    std::string question;
    std::vector<std::string> afterRefusal, afterCancel;
    owner.steps = {
        saveRow("JOB1"),
        choose(folder.File("SAME.DAT")),
        For(owner, pickCaption,
            [&](HWND) {
                // This step only sets up the answerer, so that it is already waiting when the
                // choice for JOB2 brings up the refusal.
                answerer.reset(
                    new testkit::BoxAnswerer(testkit::BoxQuery{"Error", "already the target", 0}, IDOK));
            }),
        saveRow("JOB2"),
        choose(folder.File("same.txt")), // the link makes it SAME.VQB as well
        For(owner, pickCaption, [&](HWND) { afterRefusal = MarkedTargets(pick, folder.Path()); }),
        saveRow("JOB2"),
        choose(folder.File("OLD.DAT")), // the link makes it OLD.VQB, which exists
        For(owner, "Confirm",
            [&](HWND d) {
                question = StaticText(d, IDC_CONFIRM_TEXT);
                PostCommand(d, IDCANCEL);
            }),
        For(owner, pickCaption,
            [&](HWND d) {
                afterCancel = MarkedTargets(pick, folder.Path());
                PostCommand(d, IDOK);
            }),
    };
    EXPECT_EQ(IDOK, Run(owner, pick));
    ASSERT_TRUE(answerer && answerer->Found());
    EXPECT_NE(std::string::npos, Upper(answerer->Seen().text).find(Upper(folder.File("SAME.VQB"))));
    EXPECT_EQ(std::vector<std::string>{"SAME.VQB"}, afterRefusal) << "JOB2 keeps no target of JOB1's";
    // The question is about the name after the extension was changed: OLD.DAT does not exist, but
    // OLD.VQB does and would be overwritten.
    EXPECT_NE(std::string::npos, Upper(question).find(Upper(folder.File("OLD.VQB"))));
    EXPECT_EQ(std::vector<std::string>{"SAME.VQB"}, afterCancel);
    EXPECT_EQ("keep", testkit::ReadFileBytes(folder.File("OLD.VQB")));
}

TEST(PacketTargets, OnlyTheFileNamesExtensionBecomesVqb) {
    struct Case {
        const char* chosen;
        uint16_t type;
        const char* target;
    };
    const Case cases[] = {
        {"C:\\My.Data\\JOB.DAT", 1, "C:\\My.Data\\JOB.VQB"},
        {"C:\\My.Data\\JOB", 1, "C:\\My.Data\\JOB.VQB"},
        {"C:\\Data\\A.B.C", 2, "C:\\Data\\A.VQB"},
        {"C:\\Data\\NOTES.TXT", 16, "C:\\Data\\NOTES.TXT"},
        {"JOB.DAT", 8, "JOB.VQB"},
    };
    // The cut is at the first dot of the last path part, so "A.B.C" becomes "A.VQB", and a name
    // without a dot gets the extension added. Types 1, 2 and 8 are changed, while type 16 keeps
    // the chosen name.
    for (const Case& c : cases)
        EXPECT_EQ(c.target, PacketTargetOf(c.chosen, c.type)) << c.chosen;
}

TEST(SafePcNames, HostileInstrumentNamesLandInTheFolderOrAreRefused) {
    const std::string folder = "C:\\Received";
    struct Case {
        std::string name;
        const char* path; // null: refused
    };
    // Refused and control characters become one underscore each, so the seven in "<>:\"|?*" give
    // seven. Trailing blanks and full stops are dropped, and a name with nothing left becomes "_".
    // A Windows device name gets an underscore in front, judged by the part before the dot without
    // regard to case or a blank at its end, as in "AUX .dat".
    const Case cases[] = {
        {"JOB1.VQB", "C:\\Received\\JOB1.VQB"},
        {"..\\..\\x.txt", "C:\\Received\\.._.._x.txt"},
        {"C:\\x", "C:\\Received\\C__x"},
        {"a/b", "C:\\Received\\a_b"},
        {"..", "C:\\Received\\_"},
        {"CON", "C:\\Received\\_CON"},
        {"con", "C:\\Received\\_con"},
        {"com1.txt", "C:\\Received\\_com1.txt"},
        {"LPT9", "C:\\Received\\_LPT9"},
        {"AUX .dat", "C:\\Received\\_AUX .dat"},
        {"COM0", "C:\\Received\\_COM0"},
        {"lpt0.txt", "C:\\Received\\_lpt0.txt"},
        {"CONIN$", "C:\\Received\\_CONIN$"},
        {"conout$.log", "C:\\Received\\_conout$.log"},
        {"COM\xB9", "C:\\Received\\_COM\xB9"},
        {"LPT\xB2.dat", "C:\\Received\\_LPT\xB2.dat"},
        {"com\xB3", "C:\\Received\\_com\xB3"},
        {"COM\xB4", "C:\\Received\\COM\xB4"}, // no superscript four among the ports
        {"COM10", "C:\\Received\\COM10"},
        {"CONIN", "C:\\Received\\CONIN"},
        {"CONSOLE", "C:\\Received\\CONSOLE"},
        {"name. ", "C:\\Received\\name"},
        {"", "C:\\Received\\_"},
        {"a\x01"
         "b\x1f",
         "C:\\Received\\a_b_"},
        {"<>:\"|?*", "C:\\Received\\_______"},
        {std::string(300, 'J'), nullptr},
        {std::string(259 - 11, 'J'), nullptr}, // "C:\Received\" and 248 characters: 260
        {std::string(259 - 12, 'J'), "fits"},
    };
    for (const Case& c : cases) {
        // Starts with other text, so that the check on a refused name proves the result was
        // emptied and not just left alone.
        std::string path = "left over";
        const bool made = SafePcPath(folder, c.name.c_str(), path);
        if (!c.path) {
            EXPECT_FALSE(made) << c.name;
            EXPECT_EQ("", path);
            continue;
        }
        ASSERT_TRUE(made) << c.name;
        // "fits" marks the one path too long to spell out in the table: 12 characters of folder
        // and backslash plus 247 of name make 259, the longest allowed. It is held to the general
        // checks below.
        if (std::string(c.path) != "fits") {
            EXPECT_EQ(c.path, path) << c.name;
        }
        EXPECT_EQ(folder + "\\", path.substr(0, folder.size() + 1)) << c.name;
        // The search starts behind the folder's own backslash, so a separator or colon found there
        // could only have come from the instrument's name.
        EXPECT_EQ(std::string::npos, path.find_first_of("\\/:", folder.size() + 1)) << "one part: " << path;
        EXPECT_LE(path.size(), 259u);
    }
    std::string path;
    EXPECT_TRUE(SafePcPath("C:\\Received\\", "A", path));
    EXPECT_EQ("C:\\Received\\A", path) << "no second backslash";
    EXPECT_FALSE(SafePcPath("", "A", path));
}

} // namespace
} // namespace instdrv_test
