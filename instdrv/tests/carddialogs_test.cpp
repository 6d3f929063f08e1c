// The card readers' utility, transfer and directory dialogs and their devices, run modally for
// real over the scripted instrument with the ZKC4 reader holding a card image: the DOS and the
// reader's own format, the status lines, sends in raw blocks and records, the classic
// directory, and a DOS card's file copied to the PC.
#include "carddevices.h"
#include "doscardmanager.h"
#include "zkc4directory.h"
#include "zkcdialogs.h"
#include "zkcutildlg.h"

#include "card_image_reader.h"
#include "dialog_steps.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "pc_path_file.h"

#include "boxanswerer.h"
#include "instdrv/selectedfiles.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Each char becomes one wide character without a code page, which is right for ASCII text only.
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Answers a dialog that another dialog runs over itself (so that no step of the owner's
// script reaches it), from a thread of its own: finds it by its caption, keeps the text of a
// control, clicks a radio button (0: none), keeps a picture and presses the button.
class NestedAnswer {
public:
    // The thread starts inside the constructor. thread_ is declared last, so found, ownPreselected
    // and text are already initialised when Answer() writes to them; keep that order. Construct
    // the object before the modal call it is to answer, because that call blocks the test's own
    // thread.
    NestedAnswer(const char* caption, int radio, int button, const char* screenshot = nullptr, int textId = 0)
        : thread_([this, caption, radio, button, screenshot, textId] {
              Answer(caption, radio, button, screenshot, textId);
          }) {}
    // The thread uses this object, and destroying a joinable std::thread ends the program, so the
    // destructor waits for it. Where the dialog never shows, that can take the whole timeout.
    ~NestedAnswer() { Join(); }
    void Join() {
        // The check lets a test join early to read the results and the destructor join again
        // without effect. The result members have no lock, so read them only after Join().
        if (thread_.joinable()) thread_.join();
    }
    bool found = false;
    bool ownPreselected = false;
    std::string text;

private:
    // How long the question may take to show, and its radio button to take the click.
    static const DWORD kAnswerTimeout = 20000;

    void Answer(const char* caption, int radio, int button, const char* screenshot, int textId) {
        HWND box = nullptr;
        const auto shown = [&] {
            return (box = testkit::FindBox(testkit::BoxQuery{caption, "", 0})) != nullptr;
        };
        // If no such dialog appears, found stays false and nothing is pressed.
        if (!testkit::WaitUntil(shown, kAnswerTimeout)) return;
        found = true;
        // Read before the radio click below, which would change it. In a dialog without this
        // control the call reports unchecked.
        ownPreselected = IsDlgButtonChecked(box, IDC_CARD_FORMAT_OWN) == BST_CHECKED;
        if (textId) text = testkit::WindowText(GetDlgItem(box, textId));
        if (radio) {
            PostMessageA(GetDlgItem(box, radio), BM_CLICK, 0, 0);
            // The click is only posted, so wait until it has taken effect; otherwise the picture
            // could show the old choice.
            testkit::WaitUntil([&] { return IsDlgButtonChecked(box, radio) == BST_CHECKED; }, kAnswerTimeout);
        }
        if (screenshot) {
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            testkit::SaveScreenshot(box, screenshot);
        }
        // The dialog gets the command its button would send. Posting does not hold this thread
        // until the dialog has dealt with it.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }
    std::thread thread_;
};

class FormatChoice : public NestedAnswer {
public:
    FormatChoice(int radio, int button, const char* screenshot = nullptr)
        : NestedAnswer("Card Format", radio, button, screenshot) {}
};

struct Child {
    ISystemInfo* object;
    std::wstring name;
};
// Lists what the device enumerates, with the names copied. The object pointers are borrowed,
// because the reference from Next() is released at once, so they last only while the device keeps
// its list.
std::vector<Child> Children(IDirectoryInfo& device) {
    std::vector<Child> children;
    device.BeginEnum();
    ISystemInfo* child = nullptr;
    // Only a failure code ends the loop; a success code such as S_FALSE would be taken as one more
    // child.
    while (SUCCEEDED(device.Next(&child))) {
        BSTR name = nullptr;
        child->GetName(&name);
        // A null name becomes an empty one, and SysFreeString() accepts null too.
        children.push_back({child, name ? name : L""});
        SysFreeString(name);
        child->Release(); // the device's list holds it
    }
    device.EndEnum();
    return children;
}

class CardDialogs : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // The selection of files is shared by the whole process, so it is emptied before and after
        // each test; a leftover file would be sent by the next one.
        hlc_ClearSelectedFiles();
    }
    void TearDown() override {
        instrument.ReplugOnClose(nullptr);
        hlc_ClearSelectedFiles();
        LinkTest::TearDown();
    }
    CardImageReader& Reader(long sizeKb, bool sequential = false) {
        if (!instrument.Port()) instrument.PlugInto(creation);
        // The instrument is plugged in again after each close, because many tests open the port
        // several times: to format, to list and to copy.
        instrument.ReplugOnClose(&creation);
        // Each call brings a new card, empty logs and no hooks, and makes references from an
        // earlier call invalid. The new reader is built, and takes over the instrument's listener,
        // before the old one is deleted.
        reader.reset(new CardImageReader(instrument, sizeKb, sequential));
        return *reader;
    }
    // Runs a utility over the settings; the owner's steps drive it.
    int Utility(int operation) {
        // Execute() runs modally, so owner.steps and any NestedAnswer have to be in place before
        // this is called.
        ZKCUtilDlg dialog(&owner, &settings);
        dialog.operation = operation;
        return dialog.Execute();
    }
    std::vector<std::string> CommandsLike(const std::string& start) const {
        std::vector<std::string> found;
        // Compares beginnings only, so a caller can leave out written data or check digits.
        // Reader() must have been called first.
        for (const std::string& command : reader->commands)
            if (command.compare(0, start.size(), start) == 0) found.push_back(command);
        return found;
    }

    ScriptOwner owner;
    std::unique_ptr<CardImageReader> reader;
    testkit::TempFolder folder{"zkc"};
};

TEST_F(CardDialogs, TheDosChoiceFormatsTheCardAsADosCard) {
    Reader(8);
    ShownResult shown;
    // This step serves the utility's own dialog. The format question runs nested over it, where
    // the owner's steps do not reach, hence the second helper.
    owner.steps = {ReadAndClose(owner, shown)};
    FormatChoice choice(IDC_CARD_FORMAT_DOS, IDOK, "instdrv_card_format");
    EXPECT_EQ(IDOK, Utility(ZKCUtilDlg::kFormat));
    choice.Join();
    EXPECT_TRUE(choice.found);
    EXPECT_TRUE(choice.ownPreselected);
    EXPECT_EQ("Format", shown.caption);
    EXPECT_EQ("Format complete.", shown.status);
    EXPECT_EQ(1u, CommandsLike("0100MM,CLR,VLTRUXE.").size());
    // Block 1 begins with the table's first three bytes. The clear filled the card with 0xFF, so
    // the zeros checked below can only come from writes that followed it.
    EXPECT_EQ((std::vector<uint8_t>{0xC0, 0xFF, 0xFF}),
              std::vector<uint8_t>(&reader->image[256], &reader->image[259]));
    EXPECT_EQ(std::vector<uint8_t>(256, 0), std::vector<uint8_t>(reader->Block(0), reader->Block(1)));
    // The directory starts at block 2 with entries 32 bytes apart; 32 entries take 1024 bytes, or
    // four blocks. A zero first byte marks an entry as unused.
    for (unsigned i = 0; i < 32; ++i)
        EXPECT_EQ(0x00, reader->image[2 * 256 + 32 * i]) << i;
}

TEST_F(CardDialogs, WithoutDosCardsTheReadersOwnFormatRunsWithoutAsking) {
    Reader(8);
    // The list ends with 0. Kind 16, the one a DOS card's file has, is missing from it, and so the
    // question does not come up. settings keeps only a pointer, so the array must outlive the
    // dialog.
    const uint32_t noDos[] = {15, 17, 0};
    settings.acceptedKinds = noDos;
    ShownResult shown;
    owner.steps = {ReadAndClose(owner, shown)};
    EXPECT_EQ(IDOK, Utility(ZKCUtilDlg::kFormat));
    EXPECT_EQ("Format complete.", shown.status);
    EXPECT_EQ(1u, CommandsLike("0100MF,FIL,00000,01").size()) << "cleared in the file organisation";
    EXPECT_TRUE(CommandsLike("0100MM,CLR").empty());
}

TEST_F(CardDialogs, CancelInTheFormatChoiceAborts) {
    Reader(8);
    ShownResult shown;
    owner.steps = {ReadAndClose(owner, shown)};
    // Radio 0 leaves the preselected choice alone, so the button is the only input.
    FormatChoice choice(0, IDCANCEL);
    EXPECT_EQ(IDCANCEL, Utility(ZKCUtilDlg::kFormat));
    choice.Join();
    EXPECT_TRUE(choice.found);
    EXPECT_EQ("Process aborted.", shown.status);
    EXPECT_TRUE(CommandsLike("0100MM,CLR").empty());
}

TEST_F(CardDialogs, TheStatusLinesOfADosAndAClassicCard) {
    struct Case {
        bool dos;
        const char* reader;
        const char* free;
        const char* screenshot;
    } const cases[] = {
        {true, "Card Reader: ZKC DOS", "Free Space: 12288 (12K)", "instdrv_card_status"},
        {false, "Card Reader: ZKC4", "Free Space: 12345 (12K)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        Reader(64);
        if (c.dos) {
            {
                DOSCardManager formatting(&settings);
                ASSERT_EQ(1, formatting.Format());
                // 48 clusters left free (12288 bytes): the others taken as one long chain.
                FAT& fat = *formatting.Table();
                // The loop takes clusters 2 to 200, which are 199 of the 247, and leaves 48 of 256
                // bytes each. 0xFFF is the end mark of a 12-bit table.
                for (uint16_t cluster = 2; cluster < 2 + 247 - 48; ++cluster)
                    fat.Set(cluster, 0xFFF);
            }
        }
        reader->other = [](const std::string& command) {
            if (command.compare(7, 3, "SME") != 0) return std::string();
            // 00FE is 254 blocks, the 256 of a 64K card less two. 0A combines card present (02)
            // with write protected (08), and 003039 is 12345. The DOS case shows 12288 instead, so
            // its free space comes from the table and not from this field.
            return CardReaderEmulator::Reply(command, 0, std::string("00FE0A00003039")); // 12345 free
        };
        ShownResult shown;
        std::string size, battery, protectedLine;
        // The owner counts its steps through next, so each pass has to start again at 0.
        owner.next = 0;
        // The first step reads the extra lines while the dialog is still open; the second one
        // closes it.
        owner.steps = {WhenResultShown(owner,
                                       [&](HWND d) {
                                           size = ItemText(d, IDC_SENDING_TEXT_112);
                                           battery = ItemText(d, IDC_SENDING_SECOND_TEXT);
                                           protectedLine = ItemText(d, IDC_SENDING_TEXT_107);
                                       }),
                       ReadAndClose(owner, shown, c.screenshot)};
        EXPECT_EQ(IDOK, Utility(ZKCUtilDlg::kStatus));
        EXPECT_EQ("Status", shown.caption);
        EXPECT_EQ(c.reader, shown.line108);
        EXPECT_EQ("Card Size: 64K", size);
        EXPECT_EQ(c.free, shown.status);
        EXPECT_EQ("Battery: Good", battery);
        EXPECT_EQ("Write Protected: Yes", protectedLine);
    }
}

TEST_F(CardDialogs, WriteProtectAndEnable) {
    struct Case {
        int operation;
        const char* caption;
        const char* status;
        const char* command;
    } const cases[] = {
        {ZKCUtilDlg::kWriteProtect, "Write Protect", "Write protect complete.", "0100MW,CWP,00000000,S"},
        {ZKCUtilDlg::kWriteEnable, "Write Enable", "Write enable complete.", "0100MW,CWP,00000000,R"},
    };
    for (const Case& c : cases) {
        Reader(8);
        ShownResult shown;
        owner.next = 0;
        owner.steps = {ReadAndClose(owner, shown)};
        EXPECT_EQ(IDOK, Utility(c.operation));
        EXPECT_EQ(c.caption, shown.caption);
        EXPECT_EQ(c.status, shown.status);
        // Comparing the whole list also proves that the command went out just once.
        EXPECT_EQ(std::vector<std::string>{c.command}, CommandsLike("0100MW,CWP"));
    }
}

TEST_F(CardDialogs, ARawSendGoesInBlocksOfItsKindAndATextSendRecordByRecord) {
    // 356 bytes make one full block (00) and one of 100 bytes (64 in hex). In file organisation
    // the text file goes unchanged as 10 bytes (0A). In sequential memory its lines become
    // records: "AB,51 " has 6 characters, "last,20 " has 8, and the empty line is left out.
    struct Case {
        const char* file;
        std::string bytes;
        bool sequential;
        std::vector<std::string> writes;
    } const cases[] = {
        {"JOB.HXW", std::string(356, 'h'), false, {"0100MW,FIL,00000,00,", "0100MW,FIL,00000,64,"}},
        {"NOTES.TXT", "AB\r\n\r\nlast", false, {"0100MW,FIL,00000,0A,"}},
        {"NOTES.TXT", "AB\r\n\r\nlast", true, {"0100MW,SEQ,00000,06,AB,51 ", "0100MW,SEQ,00000,08,last,20 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Reader(8, c.sequential);
        reader->other = [](const std::string& command) {
            // An empty sequential memory: its write pointer at the first data block.
            if (command.compare(7, 3, "SWP") != 0) return std::string();
            // With the pointer at the start of the data, no question about existing data comes up;
            // C40 in a later test does bring it up.
            return CardReaderEmulator::Reply(command, 0, std::string("B00"));
        };
        hlc_ClearSelectedFiles();
        const std::string path = folder.File(c.file);
        ASSERT_TRUE(testkit::WriteFileBytes(path, c.bytes));
        hlc_AddFileToList(path.c_str());
        ShownResult shown;
        std::string caption;
        owner.next = 0;
        owner.steps = {ReadAndClose(owner, shown)}; // only when it stops with a message
        ZKCSendingDlg dialog(&owner, &settings);
        EXPECT_EQ(IDOK, dialog.Execute()) << shown.status << " " << shown.second;
        EXPECT_EQ(c.sequential ? 0 : 1, dialog.organisation);
        std::vector<std::string> writes;
        for (const std::string& command :
             c.sequential ? CommandsLike("0100MW,SEQ") : CommandsLike("0100MW,FIL"))
            writes.push_back(c.sequential ? command : command.substr(0, 20));
        EXPECT_EQ(c.writes, writes);
        if (!c.sequential) {
            const std::string opened =
                std::string("0100MO,FWR,") + (c.file[0] == 'J' ? "JOB****Z" : "NOTES**P");
            EXPECT_EQ(1u, CommandsLike(opened).size()) << opened;
        }
    }
}

TEST_F(CardDialogs, DataExistsShowsANameOfAtMost24Characters) {
    const std::string name(40, 'N');
    std::string shown;
    owner.steps = {[&](HWND d) {
        shown = ItemText(d, IDC_DATA_EXISTS_TEXT);
        testkit::PostCommand(d, DataExistsDlg::kAppend);
    }};
    // The second argument selects the wording: 1 names the file, while 0, used for sequential
    // memory, gives a text without the name.
    DataExistsDlg dialog(&owner, 1, name.c_str());
    EXPECT_EQ(DataExistsDlg::kAppend, dialog.Execute());
    EXPECT_EQ(std::string(24, 'N') + " already exists on card.", shown);
    owner.next = 0;
    owner.steps = {[&](HWND d) {
        shown = ItemText(d, IDC_DATA_EXISTS_TEXT);
        testkit::PostCommand(d, DataExistsDlg::kOverwrite);
    }};
    DataExistsDlg sequential(&owner, 0, "JOB");
    EXPECT_EQ(DataExistsDlg::kOverwrite, sequential.Execute());
    EXPECT_EQ("Data exists on card.", shown);
}

TEST_F(CardDialogs, TheCardReaderDevicesConstantsAndTheWholeCardFile) {
    struct Case {
        OldDevices* device;
        // The two devices differ by bit 0x0200 in the first value and by bits 0x4000 and 0x0001 in
        // the second.
        DWORD capabilities, portCapabilities;
    } const cases[] = {{&TheZKC4Device(), 0x1B70, 0x7F9F}, {&TheZKC3Device(), 0x1970, 0x3F9E}};
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, c.device->Open(owner.GetHandle(), L"\\Devices"));
        DWORD value = 0;
        c.device->GetCapabilities(&value);
        EXPECT_EQ(c.capabilities, value);
        c.device->GetPortCapabilities(&value);
        EXPECT_EQ(c.portCapabilities, value);
        EXPECT_EQ(E_INVALIDARG, c.device->GetPortCapabilities(nullptr));
        c.device->Close();
    }
    ZKC3Device& zkc3 = TheZKC3Device();
    ASSERT_EQ(S_OK, zkc3.Open(owner.GetHandle(), L"\\Devices"));
    // The listing is repeated because an enumeration that added to the previous one would show two
    // and then three children. No card image is set up here, so the name does not depend on a
    // card.
    for (int listing = 0; listing < 3; ++listing) {
        const std::vector<Child> children = Children(zkc3);
        ASSERT_EQ(1u, children.size());
        EXPECT_EQ(L"ZKC3 File.ZKC", children[0].name);
    }
    zkc3.Close();
}

TEST_F(CardDialogs, DeleteAllAnsweredNoSendsNothing) {
    Reader(8);
    ZKC4Device& zkc4 = TheZKC4Device();
    ASSERT_EQ(S_OK, zkc4.Open(owner.GetHandle(), L"\\Devices"));
    {
        // The answerer has to exist before DeleteAll(), which blocks in its question until the box
        // is answered.
        testkit::BoxAnswerer answerer(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDNO);
        EXPECT_EQ(E_FAIL, zkc4.DeleteAll());
        ASSERT_TRUE(answerer.Found());
    }
    EXPECT_TRUE(reader->commands.empty());
    zkc4.Close();
}

TEST_F(CardDialogs, AClassicDirectoryBecomesFilesOfTheirKindsAndAReadKeepsThem) {
    Reader(8); // not a DOS card: its first FAT byte is no type code
    // Each record has 16 characters: the name with its type letter, two digits, and the size in
    // six hex digits. 0004B0 is 1200 and 001388 is 5000.
    reader->directory = std::string("JOB****A") + "00" + "0004B0" + "SITE***Z" + "00" + "001388";
    ZKC4Device& zkc4 = TheZKC4Device();
    ASSERT_EQ(S_OK, zkc4.Open(owner.GetHandle(), L"\\Devices"));
    zkc4.SetPortNumber(1);
    std::vector<Child> first = Children(zkc4);
    ASSERT_EQ(2u, first.size());
    std::vector<std::wstring> names = {first[0].name, first[1].name};
    // Sorted because the order of the enumeration is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"JOB.ZKC", L"SITE.HXW"}), names);
    for (const Child& child : first) {
        // static_cast does not check the type, so this holds only because the device's children
        // here are ZKC4Object files.
        ZKC4Object* file = static_cast<ZKC4Object*>(static_cast<IFileInfo*>(child.object));
        DWORD size = 0;
        file->GetSize(&size);
        EXPECT_EQ(child.name == L"JOB.ZKC" ? 15u : 17u, file->CardKind());
        EXPECT_EQ(child.name == L"JOB.ZKC" ? 1200u : 5000u, size);
    }
    // Touch() is followed by a new listing. Comparing addresses as well as names shows that a
    // caller's object pointers stay usable across it.
    ASSERT_EQ(S_OK, zkc4.Touch());
    std::vector<Child> second = Children(zkc4);
    ASSERT_EQ(2u, second.size());
    for (const Child& again : second) {
        bool same = false;
        for (const Child& before : first)
            same = same || (before.object == again.object && before.name == again.name);
        EXPECT_TRUE(same) << "the objects of names still on the card stay";
    }
    zkc4.Close();
}

TEST_F(CardDialogs, ADosCardsFileReachesThePcIdentical) {
    Reader(8);
    const std::string bytes = [] {
        std::string data(700, '\0');
        // 13 is odd, so any 256 bytes in a row contain every value once, among them 0x02, 0x03 and
        // 0x0F, which the link must escape. 700 bytes are two full blocks and a part of 188.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = char(i * 13 + 1);
        return data;
    }();
    {
        // The inner scope ends the manager before the device starts to use the same reader.
        DOSCardManager card(&settings);
        ASSERT_EQ(1, card.Format());
        const std::string source = folder.File("SURVEY.RAW");
        ASSERT_TRUE(testkit::WriteFileBytes(source, bytes));
        SendFileNode node = {};
        snprintf(node.path, sizeof node.path, "%s", source.c_str());
        ASSERT_EQ(1, card.SendFiles(&node));
    }
    ZKC4Device& zkc4 = TheZKC4Device();
    ASSERT_EQ(S_OK, zkc4.Open(owner.GetHandle(), L"\\Devices"));
    zkc4.SetPortNumber(1);
    std::vector<Child> children = Children(zkc4);
    ASSERT_EQ(1u, children.size());
    // The name comes back with the extension .CRD; the .RAW of the source is not shown.
    EXPECT_EQ(L"SURVEY.CRD", children[0].name);
    IFileInfo* file = static_cast<IFileInfo*>(children[0].object);
    EXPECT_EQ(16u, static_cast<ZKC4Object*>(file)->CardKind());
    ShownResult shown;
    owner.steps = {ReadAndClose(owner, shown)};
    const std::string target = folder.File("survey.back");
    EXPECT_EQ(S_OK, file->CopyTo(Wide(target).c_str()));
    EXPECT_EQ("VordaQMV ZKC4 Card Receive", shown.caption);
    EXPECT_EQ(bytes, testkit::ReadFileBytes(target));
    zkc4.Close();
}

TEST(CardKinds, ByExtensionAndByTypeLetter) {
    // The extension counts in either case. A dot in a folder name is none, so "C:\my.dir\plain"
    // gets the default kind 15, as does the unknown letter Q.
    struct Case {
        const char* path;
        int kind;
        const char* name;
    } const cases[] = {{"C:\\a\\JOB.HXW", 17, "JOB"},
                       {"C:\\a\\b.hx4", 19, "b"},
                       {"C:\\a\\c.ZKC", 15, "c"},
                       {"C:\\a\\NOTES.TXT", 21, "NOTES"},
                       {"C:\\my.dir\\plain", 15, "plain"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, CardKindOfPath(c.path)) << c.path;
        EXPECT_EQ(c.name, CardDeviceNameOf(c.path)) << c.path;
    }
    EXPECT_EQ(17, CardKindOfLetter('Z').kind);
    EXPECT_EQ(19, CardKindOfLetter('Y').kind);
    EXPECT_STREQ(".HX4", CardKindOfLetter('Y').extension);
    EXPECT_EQ(21, CardKindOfLetter('P').kind);
    EXPECT_EQ(15, CardKindOfLetter('Q').kind);
    EXPECT_STREQ(".ZKC", CardKindOfLetter('Q').extension);
}

TEST_F(CardDialogs, OnExistingSequentialDataAppendKeepsItAndOverwriteClearsItFirst) {
    // The clears column counts "0100MF,SRC" commands: none when appending and two when
    // overwriting. An empty status means that the dialog closed by itself, so the owner's step
    // never ran.
    struct Case {
        int answer;
        int result;
        size_t clears;
        const char* status;
    } const cases[] = {{DataExistsDlg::kAppend, IDOK, 0, ""},
                       {DataExistsDlg::kOverwrite, IDOK, 2, ""}, // cleared, then opened for writing
                       {IDCANCEL, IDCANCEL, 0, "Transfer aborted."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Reader(8, true);
        reader->other = [](const std::string& command) {
            // Data on the card: the write pointer is past the first data block.
            if (command.compare(7, 3, "SWP") != 0) return std::string();
            // 0x40 bytes into a later block than B, where the data begins, so the dialog has to
            // ask.
            return CardReaderEmulator::Reply(command, 0, std::string("C40"));
        };
        hlc_ClearSelectedFiles();
        const std::string path = folder.File("more.txt");
        ASSERT_TRUE(testkit::WriteFileBytes(path, "MORE\r\n"));
        hlc_AddFileToList(path.c_str());
        ShownResult shown;
        owner.next = 0;
        owner.steps = {ReadAndClose(owner, shown)};
        // The question is a dialog nested in the sending dialog, so its answer comes from the
        // helper's thread. It is joined below before its text is read.
        NestedAnswer question("Data Exists", 0, c.answer, nullptr, IDC_DATA_EXISTS_TEXT);
        ZKCSendingDlg dialog(&owner, &settings);
        EXPECT_EQ(c.result, dialog.Execute());
        question.Join();
        EXPECT_EQ("Data exists on card.", question.text);
        EXPECT_EQ(c.clears, CommandsLike("0100MF,SRC").size());
        // The file has one line and so makes one record; after Cancel nothing at all may be
        // written.
        EXPECT_EQ(c.answer == IDCANCEL ? 0u : 1u, CommandsLike("0100MW,SEQ").size());
        EXPECT_EQ(c.status, shown.status);
    }
}

TEST_F(CardDialogs, TwoSelectedFilesGoInOneDialogEachWithItsOwnKind) {
    Reader(8);
    for (const char* name : {"JOB.HXW", "SITE.ZKC"}) {
        const std::string path = folder.File(name);
        // The same 12 bytes serve both files. Raw they go as 0C; as a record the 10 characters
        // without the line end gain a comma, two digits and a blank, 14 in all, or 0E.
        ASSERT_TRUE(testkit::WriteFileBytes(path, "P1 100 200\r\n"));
        hlc_AddFileToList(path.c_str());
    }
    ZKCSendingDlg dialog(&owner, &settings);
    EXPECT_EQ(IDOK, dialog.Execute());
    EXPECT_EQ(1u, CommandsLike("0100MO,FWR,JOB****Z").size());
    EXPECT_EQ(1u, CommandsLike("0100MO,FWR,SITE***A").size());
    EXPECT_EQ(1u, CommandsLike("0100MW,FIL,00000,0C,").size()) << "the HXW file raw";
    EXPECT_EQ(1u, CommandsLike("0100MW,FIL,00000,0E,P1 100 200,").size()) << "the ZKC file as a record";
}

TEST_F(CardDialogs, AWholeCardIsReceivedAsLinesAndABadRecordIsAskedAbout) {
    Reader(8, true);
    // The middle record is bad: "XY" and its comma add up to 0xDD, so its digits would have to be
    // 23, not 00. After Yes it is dropped and the receive goes on, which leaves two lines and a
    // count of 2.
    const std::string records = CardRecord("P1,100.0,200.0") + "XY,00 " + CardRecord("P2,110.0,210.0");
    reader->other = [records](const std::string& command) {
        char pointer[16];
        // The pointer is the first data block, B, and the number of bytes used in it: 18 + 6 + 18
        // = 42, so 00B2A. The two digits suffice while the records stay below 256 bytes.
        snprintf(pointer, sizeof pointer, "00B%02X", unsigned(records.size()));
        if (command.compare(7, 3, "SWP") == 0)
            return CardReaderEmulator::Reply(command, 0, std::string(pointer));
        if (command.compare(7, 3, "SEQ") == 0) return CardReaderEmulator::Reply(command, 0, records);
        return std::string();
    };
    const std::string target = folder.File("card.txt");
    ShownResult shown;
    owner.steps = {ReadAndClose(owner, shown)};
    testkit::BoxAnswerer answerer(testkit::BoxQuery{"", "Checksum error", 0}, IDYES);
    ZKCRecvDlg dialog(&owner, &settings, target.c_str(), 0, kCardWholeCard, true);
    EXPECT_EQ(IDOK, dialog.Execute());
    EXPECT_TRUE(answerer.Found());
    EXPECT_EQ("P1,100.0,200.0\r\nP2,110.0,210.0\r\n", testkit::ReadFileBytes(target));
    EXPECT_EQ(2, dialog.records);
}

TEST_F(CardDialogs, ARawReceiveAnsweredLastAtOnceWritesNothingAndCompletes) {
    Reader(8);
    reader->other = [](const std::string& command) {
        if (command.compare(0, 19, "0100MR,FIL,00000,00") != 0) return std::string();
        // Status 82 on the very first read means that there is no data. Zero bytes agree with the
        // listed size of 0, so the receive succeeds and the old content is gone.
        return CardReaderEmulator::Reply(command, 82);
    };
    const std::string target = folder.File("SITE.HX4");
    ASSERT_TRUE(testkit::WriteFileBytes(target, "old"));
    ZKCRecvDlg dialog(&owner, &settings, target.c_str(), 0, 19, false);
    EXPECT_EQ(IDOK, dialog.Execute());
    EXPECT_EQ("", testkit::ReadFileBytes(target));
    EXPECT_EQ(1u, CommandsLike("0100MO,FRD,SITE***Y").size());
}

// A card file received through the receive dialog from a hostile reader: the file's listed
// size against what the reader sends, a reader gone silent, cut or endless, a port that fails,
// and Cancel pressed while the reader does not answer. The dialog's port waits the serial
// library's 3000 ms of silence a try.
struct CardReceiveCase {
    HostileCase row;
    int kind;           // 19: raw blocks, 15: records
    uint32_t listed;    // the directory's size of the file
    const char* answer; // of the file reads: a full block, a last part, silence, ...
};
// Lets the test framework print a failing case in readable form.
std::ostream& operator<<(std::ostream& out, const CardReceiveCase& c) {
    return out << c.row << " (kind " << c.kind << ")";
}

class CardReceiveHostile : public CardDialogs, public testing::WithParamInterface<CardReceiveCase> {
protected:
    // Runs one receive against the case's reader. The two hooks decide how the reader behaves, the
    // owner's step notes when the dialog shows its failure, and the folder watch tells what was
    // left on disk.
    HostileOutcome Receive() {
        const CardReceiveCase& c = GetParam();
        Reader(8);
        const char* name = c.kind == 19 ? "SITE.HX4" : "JOB.ZKC";
        const std::string target = folder.File(name);
        FolderWatch watch(folder.Path());
        // The hook below needs the dialog's window, but it is set up before the dialog exists. The
        // pointer is set just before Execute() and cleared before the dialog is destroyed.
        ZKCRecvDlg* running = nullptr;
        DWORD pressedAt = 0;
        const Hostility hostility = c.row.hostility;
        reader->silent = [&](const std::string& command) {
            if (command.compare(0, 11, "0100MR,FIL,") != 0) return false;
            // silent is asked before other, so each file read is counted here whatever the answer
            // will be.
            ++reads;
            // pressedAt also serves as the mark that Cancel was pressed, so that repeated tries do
            // not press it again. The click is posted, so the hook returns without waiting for the
            // dialog.
            if (hostility == Hostility::kCancel && running && !pressedAt) {
                // The user presses Cancel while the reader keeps silent.
                pressedAt = serialio_test::TestClock::Now();
                PostMessageA(GetDlgItem(running->GetHandle(), IDCANCEL), BM_CLICK, 0, 0);
            }
            if (hostility == Hostility::kVanishedPort)
                VanishAt(instrument, serialio_test::TestClock::Now() + 20, LLC_ERR_NO_SUCH_PORT);
            return hostility == Hostility::kSilence || hostility == Hostility::kCancel ||
                   hostility == Hostility::kVanishedPort;
        };
        reader->other = [&](const std::string& command) -> std::string {
            if (command.compare(0, 11, "0100MR,FIL,") != 0) return std::string();
            switch (hostility) {
            case Hostility::kShortFile:
                // Status 1 marks the last part, which comes long before the listed size is
                // reached: 100 bytes of 1000, or one record of 14 bytes of 300.
                return c.kind == 19 ? CardReaderEmulator::Reply(command, 1, std::string(100, 's'))
                                    : CardReaderEmulator::Reply(command, 1, CardRecord("P1,1.0,2.0"));
            case Hostility::kLongFile:
                // Status 0 promises more each time, so only the dialog's own count against the
                // listed size can end this.
                return CardReaderEmulator::Reply(command, 0, std::string(256, 'l'));
            case Hostility::kCutLine:
                // The header up to the data takes 26 bytes, so 40 bytes leave 14 of data and no
                // ETX.
                return CardReaderEmulator::Reply(command, 0, std::string(256, 'c')).substr(0, 40);
            case Hostility::kNoFrameEnd:
                return "\x02" + command.substr(0, 19) + ",Y,00," + EndlessBytes('e');
            default:
                return std::string();
            }
        };
        HostileOutcome outcome;
        DWORD end = 0;
        owner.next = 0;
        // Runs only if the dialog stops with a result, so the time is taken when the failure
        // shows, before the dialog is closed.
        owner.steps = {WhenResultShown(owner, [&](HWND d) {
            end = serialio_test::TestClock::Now();
            outcome.text = ItemText(d, IDC_SENDING_STATUS) + " " + ItemText(d, IDC_SENDING_SECOND_TEXT);
            outcome.bytesTaken = BytesTaken(instrument);
            testkit::PostCommand(d, IDCANCEL);
        })};
        const DWORD start = serialio_test::TestClock::Now();
        int result = 0;
        {
            ZKCRecvDlg dialog(&owner, &settings, target.c_str(), c.listed, c.kind, false);
            running = &dialog;
            result = dialog.Execute();
            running = nullptr;
        }
        // A cancelled dialog closes without showing a result, so the step above does not run. The
        // time and the text are taken here, and the unused step is removed.
        if (hostility == Hostility::kCancel) {
            end = serialio_test::TestClock::Now();
            outcome.text = result == IDCANCEL ? "ended with Cancel" : "went on";
            owner.steps.clear();
        }
        outcome.failed = result != IDOK;
        // A cancel is timed from the press, the other cases from the start of the receive.
        outcome.took = end - (hostility == Hostility::kCancel ? pressedAt : start);
        outcome.fileClaimed = watch.Claimed(name);
        outcome.partialLeft = watch.OtherNewFile(name);
        // Both hooks hold references to locals of this function, so they must go before it
        // returns; the reader lives on.
        reader->silent = nullptr;
        reader->other = nullptr;
        return outcome;
    }
    size_t reads = 0;
};

TEST_P(CardReceiveHostile, EndsWithinItsTimeWithItsFailureAndClaimsNoFile) {
    ExpectHostileOutcome(GetParam().row, Receive());
    if (GetParam().row.hostility == Hostility::kLongFile) {
        // After nine blocks 2304 bytes have come, still below 2500; the tenth goes past it.
        EXPECT_EQ(10u, reads) << "2560 bytes are past the 2500 listed: no block is asked for after that";
    }
}

// The inner braces hold the expected outcome, then come the kind, the listed size and a
// description. The hostility, not the description, selects the reader's behaviour. Silence allows
// three tries of 3000 ms and a small margin.
const CardReceiveCase kCardReceiveCases[] = {
    {{Hostility::kShortFile, "Card Error. File read length error", 10, 0}, 19, 1000, "100 bytes, last"},
    {{Hostility::kShortFile, "Card Error. File read length error", 10, 0}, 15, 300, "one record, last"},
    {{Hostility::kLongFile, "Card Error. File read length error", 20, 0}, 19, 2500, "full blocks for ever"},
    {{Hostility::kSilence, "Card communications error", 3 * 3000 + 10, 0}, 19, 2500, "silence"},
    {{Hostility::kCutLine, "Card communications error", 3 * 3001 + 10, 0}, 19, 2500, "40 bytes of a reply"},
    {{Hostility::kNoFrameEnd, "Card communications error", 20, 3 * 1569 + 2000}, 19, 2500, "no ETX"},
    {{Hostility::kVanishedPort, "Card communications error (port error -14)", 30, 0}, 19, 2500, "port fails"},
    {{Hostility::kCancel, "ended with Cancel", 1000, 0}, 19, 2500, "silence"},
};
INSTANTIATE_TEST_SUITE_P(Table, CardReceiveHostile, testing::ValuesIn(kCardReceiveCases));

TEST_F(CardDialogs, AReceivedFileReplacesTheOldOneOnlyWhenItCameWhole) {
    Reader(8);
    const std::string target = folder.File("SITE.HX4");
    ASSERT_TRUE(testkit::WriteFileBytes(target, "old"));
    size_t blocks = 0;
    reader->other = [&blocks](const std::string& command) {
        if (command.compare(0, 11, "0100MR,FIL,") != 0) return std::string();
        // Every receive gets 256 and then 44 bytes, 300 in all. Only the listed size differs: 1000
        // makes it too short, 300 makes it whole.
        return ++blocks == 1 ? CardReaderEmulator::Reply(command, 0, std::string(256, 'n'))
                             : CardReaderEmulator::Reply(command, 1, std::string(44, 'w'));
    };
    ShownResult shown;
    owner.steps = {ReadAndClose(owner, shown)};
    {
        ZKCRecvDlg dialog(&owner, &settings, target.c_str(), 1000, 19, false);
        EXPECT_EQ(IDCANCEL, dialog.Execute());
    }
    EXPECT_EQ("Card Error.", shown.status);
    EXPECT_EQ("File read length error", shown.second);
    EXPECT_EQ("old", testkit::ReadFileBytes(target)) << "a short receive leaves the old file as it was";
    // The hook counts in this variable, so it must start again, or the second receive would get
    // the last part first.
    blocks = 0;
    owner.next = 0;
    // A whole receive closes its dialog without help, so no step is needed.
    owner.steps.clear();
    {
        ZKCRecvDlg dialog(&owner, &settings, target.c_str(), 300, 19, false);
        EXPECT_EQ(IDOK, dialog.Execute());
    }
    EXPECT_EQ(std::string(256, 'n') + std::string(44, 'w'), testkit::ReadFileBytes(target));
}

TEST_F(CardDialogs, ThePickerListsTheAcceptedFilesWithTheirExtensions) {
    struct Case {
        std::vector<uint32_t> kinds; // empty: every kind
        std::vector<std::string> names;
    } const cases[] = {{{}, {"JOB.ZKC", "SITE.HXW"}}, {{17, 0}, {"SITE.HXW"}}};
    for (const Case& c : cases) {
        Reader(8);
        reader->directory = std::string("JOB****A") + "00" + "0004B0" + "SITE***Z" + "00" + "001388";
        // A null pointer accepts every kind, while a list has to end with 0, as {17, 0} does.
        settings.acceptedKinds = c.kinds.empty() ? nullptr : c.kinds.data();
        std::vector<std::string> names;
        std::vector<uint32_t> sizes;
        owner.next = 0;
        owner.steps = {[](HWND pick) { testkit::PostCommand(pick, IDCANCEL); }};
        ZKC4RecvPickFile pick(&owner, &settings);
        EXPECT_EQ(IDCANCEL, pick.Execute());
        // The entries belong to the picker and are still there after its dialog has been
        // cancelled.
        for (DeviceFileRecord* entry = pick.Entries(); entry; entry = entry->next) {
            names.push_back(entry->name);
            sizes.push_back(entry->size);
        }
        EXPECT_EQ(c.names, names);
        EXPECT_EQ(c.kinds.empty() ? (std::vector<uint32_t>{1200, 5000}) : std::vector<uint32_t>{5000}, sizes);
    }
    // The lists live in this test's cases, while settings is used beyond them, so the pointer must
    // not stay.
    settings.acceptedKinds = nullptr;
}

TEST_F(CardDialogs, TheZkc3ProbesItsReaderWithThePortClosedOnEveryPath) {
    ZKC3Device& zkc3 = TheZKC3Device();
    ASSERT_EQ(S_OK, zkc3.Open(owner.GetHandle(), L"\\Devices"));
    Reader(8, true);
    // Without the automatic replug a closed port stays closed, which is what the checks after each
    // Connect() look at. The instrument is then plugged in by hand for the next try.
    instrument.ReplugOnClose(nullptr);
    zkc3.SetPortNumber(1);
    EXPECT_EQ(S_OK, zkc3.Connect());
    EXPECT_TRUE(instrument.Closed());
    EXPECT_EQ(1u, CommandsLike("0100MR,SME").size());
    instrument.PlugInto(creation);
    // This hook answers every command with status 17, so the probe fails after the port was
    // opened; the failing path has to close it too.
    reader->other = [](const std::string& command) { return CardReaderEmulator::Reply(command, 17); };
    EXPECT_EQ(E_FAIL, zkc3.Connect()) << "no card in the reader";
    EXPECT_EQ(nullptr, instrument.Port()) << "closed again";
    zkc3.SetPortNumber(9);
    EXPECT_EQ(E_FAIL, zkc3.Connect()) << "no such port";
    zkc3.Close();
}

TEST_F(CardDialogs, ACopyToADosCardGoesThroughTheManagersSend) {
    Reader(8);
    {
        // The card must already be a DOS card when the device looks at it, since that decides
        // which way the copy takes.
        DOSCardManager card(&settings);
        ASSERT_EQ(1, card.Format());
    }
    ZKC4Device& zkc4 = TheZKC4Device();
    ASSERT_EQ(S_OK, zkc4.Open(owner.GetHandle(), L"\\Devices"));
    zkc4.SetPortNumber(1);
    const std::string path = folder.File("ROAD7.DAT");
    ASSERT_TRUE(testkit::WriteFileBytes(path, std::string(300, 'r')));
    PcPathFile source(path);
    ShownResult shown;
    owner.steps = {ReadAndClose(owner, shown)};
    EXPECT_EQ(S_OK, zkc4.CopyHere(&source));
    EXPECT_EQ("VordaQMV ZKC4 Card Send", shown.caption);
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_FALSE(hlc_ResetSelectedFiles());
    zkc4.Close();
    DeviceFileRecord* list = nullptr;
    // The device is closed and opened again so that the listing comes from the card and not from
    // what the copy left in memory.
    ASSERT_EQ(S_OK, zkc4.Open(owner.GetHandle(), L"\\Devices"));
    zkc4.SetPortNumber(1);
    const std::vector<Child> children = Children(zkc4);
    ASSERT_EQ(1u, children.size()) << "a listing after the closed copy dialog is not cancelled";
    EXPECT_EQ(L"ROAD7.CRD", children[0].name);
    zkc4.Close();
    // The manager reads the card once more without the device, which confirms the name and the 300
    // bytes. The list it hands out belongs to the caller and is freed below.
    DOSCardManager card(&settings);
    ASSERT_EQ(1, card.GetFileList(nullptr, &list)) << card.errorText;
    EXPECT_STREQ("ROAD7.CRD", list->name);
    EXPECT_EQ(300u, list->size);
    FreeDeviceFileRecords(list);
}

} // namespace
} // namespace instdrv_test
