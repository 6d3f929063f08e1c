// The Insert Record dialog on real project folders, driven through the view's insert command
// with real messages: the automatic header records of a first insert, their place on a page
// without a job, the question for an edited pending record, the header-row and placement
// rules, the transformation file check and the point id proposals.
#include "pagefixture.h"

#include <algorithm>
#include <memory>

#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/recnote.h"
#include "recschema/recobservation.h"
#include "recschema/rectransform.h"
#include "treekit/treekit.h"
#include "xformfolder.h"
#include "testkit.h"

namespace {

// Control ids inside the dialog: the list of record types, the Insert button and the pane in which
// the new record's values are edited.
constexpr int kTypes = 303, kInsert = 304, kPane = 416;

// Each test hands Run a list of steps that act on the open dialog. What a step learns goes out
// through captured variables, because the pane's record may be deleted when the dialog closes and
// has to be examined while it is open. The checks on the page and the database follow after Run
// has returned.
class InsertDialog : public PageTest {
protected:
    using Step = std::function<void(HWND)>;
    // Runs the view's insert command with the steps; the dialog is closed after the last.
    void Run(std::vector<Step> steps) {
        // InsertRecord returns only when the dialog has been closed, so the whole script has to be
        // handed to the owner window beforehand.
        testkit::DialogScriptOwner owner("Insert owner", 40, 40, 700, 500);
        owner.steps = std::move(steps);
        // The closing OK is posted rather than sent, so this last step has returned before the
        // dialog starts to close.
        owner.steps.push_back([](HWND dialog) { testkit::PostCommand(dialog, IDOK); });
        EXPECT_EQ(view->InsertRecord(owner.GetHandle()), 1);
        // If the dialog closed early, some steps would be skipped and the checks inside them would
        // pass unnoticed; the count rules that out.
        EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
        Pump();
    }
    // The dialog lists record types by their class description, so this text is the key for
    // finding a type in the list.
    static std::string Description(uint32_t recordClass) {
        VMetaClass* meta = SvrGetMetaClass(recordClass);
        return meta ? meta->GetDescription() : "";
    }
    // Selects the record type in the list as a click does.
    static Step Select(uint32_t recordClass) {
        // The step runs later, when the caller's argument is gone, so the class id is captured by
        // value.
        return [recordClass](HWND dialog) {
            HWND list = GetDlgItem(dialog, kTypes);
            // Starting at -1 searches the whole list, and a missing type gives LB_ERR, which is
            // negative and fails the next check.
            int at = int(
                SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(Description(recordClass).c_str())));
            ASSERT_GE(at, 0) << Description(recordClass);
            SendMessageA(list, LB_SETCURSEL, at, 0);
            // LB_SETCURSEL does not notify the parent window, so the message a real click would
            // cause is sent by hand; without it the pane would keep the former record type.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTypes, LBN_SELCHANGE), LPARAM(list));
        };
    }
    // Presses the button; a box it opens is closed with a posted OK (so that nothing waits on
    // the dialog's thread) and its text kept ("" when none came).
    static Step PressAnswering(int id, std::string& box) {
        // The string is captured by reference and filled while the dialog runs, so it must belong
        // to the test and outlive Run.
        return [id, &box](HWND dialog) {
            testkit::BoxRule rule;
            rule.anyDialog = true;
            // The insert dialog is itself a dialog and has to be excluded, or the watcher would
            // take it for the box and close it.
            rule.except = dialog;
            testkit::BoxWatcher watcher(rule);
            // SendMessage returns after the button's work is finished, including any box it
            // opened, so the watcher has the text by the next line.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
            box = watcher.First();
        };
    }
    static Step Press(int id) {
        // Nothing here answers a box. A step that expects one sets up its own BoxAnswerer and then
        // calls this.
        return [id](HWND dialog) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
        };
    }
    // Types the text into the pane row by keys: Up to the first row, Down to the row, Enter
    // opens the edit box, Enter commits it.
    static Step TypeRow(int row, std::string text) {
        return [row, text](HWND dialog) {
            HWND pane = GetDlgItem(dialog, kPane);
            SetFocus(pane);
            // Thirty steps up reach the first row from any row up to index 30; further Up keys at
            // the top have no effect. This makes the row number count from a known place, whatever
            // row was current before.
            for (int i = 0; i < 30; ++i)
                SendMessageA(pane, WM_KEYDOWN, VK_UP, 1);
            for (int i = 0; i < row; ++i)
                SendMessageA(pane, WM_KEYDOWN, VK_DOWN, 1);
            SendMessageA(pane, WM_KEYDOWN, VK_RETURN, 1);
            HWND edit = GetDlgItem(pane, kTreeEditEditId);
            ASSERT_NE(edit, nullptr);
            // Selecting the old text makes the first typed character replace it, so a proposed
            // value does not run together with the new one.
            SendMessageA(edit, EM_SETSEL, 0, -1);
            for (char c : text)
                SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)c), 1);
            SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        };
    }
    // The record the pane shows (its rows' binding).
    static int32_t PaneRecord(HWND dialog) {
        // The rows are bound to the pending record, so the first row's binding is enough to learn
        // its id. A pane without a binding gives 0.
        HWND pane = GetDlgItem(dialog, kPane);
        auto* binding = reinterpret_cast<ItemDescr*>(SendMessageA(pane, TKM_GETROWDATA, 0, 0));
        return binding ? int32_t(binding->ObjectId) : 0;
    }
    std::vector<int32_t> Members() { return PageTest::Members(200); }
    // Returns 0 for a record that no longer exists. The tests expect record numbers to start at 1,
    // so 0 cannot pass for a real one.
    uint32_t Number(int32_t id) {
        uint32_t number = 0;
        VObject* record = database->GetObject(id, 0);
        if (!record) return 0;
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
        database->ReleaseObject(record);
        return number;
    }
    // Returns 0 for a missing record. The test of the pending record calls this inside a step,
    // while the record is still there.
    uint32_t ClassOf(int32_t id) {
        VObject* record = database->GetObject(id, 0);
        if (!record) return 0;
        uint32_t classId = static_cast<VRtti*>(record)->GetMetaClass()->GetId();
        database->ReleaseObject(record);
        return classId;
    }
    // Asks the database and not the page's list: a pending record exists there before it has been
    // inserted, and the tests check that it is gone afterwards.
    bool Exists(int32_t id) {
        VObject* record = database->GetObject(id, 0);
        if (record) database->ReleaseObject(record);
        return record != nullptr;
    }
    size_t Transforms() {
        size_t count = 0;
        for (int32_t id : Members())
            if (ClassOf(id) == ClassId::VRecTransform) ++count;
        return count;
    }
    // The cells come row by row, six to a row, so an index divided by 6 gives the row in a failure
    // message.
    std::vector<std::string> AllCells() {
        std::vector<std::string> cells;
        for (int row = 0; row < Rows(); ++row)
            for (int column = 1; column < 7; ++column) // column 0: the reduced ids renumbering writes
                cells.push_back(Cell(row, column));
        return cells;
    }
};

} // namespace

TEST_F(InsertDialog, TheFirstInsertIntoAnEmptyPageWritesTheHeaderRecordsFirst) {
    OpenPage();
    // The three settings are given mixed values, 1, 0 and 1, so that the notes written from them
    // must read Yes, No and Yes; a swapped or fixed text would show.
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::SeaLevelCorr, 1);
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::CurvRefractionCorr, 0);
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::AtmosphereCorr, 1);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_EQ(Rows(), 0);
    int32_t pending = 0;
    Run({Select(ClassId::VRecNote),
         [&](HWND dialog) {
             // The id of the pending record is noted before Insert to prove that this very record,
             // not a copy, ends up in the list.
             pending = PaneRecord(dialog);
             testkit::SaveScreenshot(dialog, "bookedit_insert_record");
         },
         TypeRow(1, "first note"), Press(kInsert)});
    std::vector<int32_t> members = Members();
    // Five header records come first: a job, three notes on the corrections and a scale. The typed
    // note is the sixth.
    ASSERT_EQ(members.size(), 6u);
    const uint32_t classes[6] = {ClassId::VRecJob,  ClassId::VRecNote,  ClassId::VRecNote,
                                 ClassId::VRecNote, ClassId::VRecScale, ClassId::VRecNote};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(ClassOf(members[i]), classes[i]) << i;
        // Record numbers follow the list order from 1 to 6, with the pending note last.
        EXPECT_EQ(Number(members[i]), i + 1) << i;
    }
    EXPECT_EQ(members[5], pending);
    EXPECT_EQ(Text(members[0], ClassId::VRecJob, 0), "Harbour");
    EXPECT_EQ(Text(members[1], ClassId::VRecNote, 0), "Sea Lvl Corr: Yes");
    EXPECT_EQ(Text(members[2], ClassId::VRecNote, 0), "C&R Corr: No");
    EXPECT_EQ(Text(members[3], ClassId::VRecNote, 0), "Atmos Corr: Yes");
    for (int32_t header : {members[1], members[2], members[3]})
        EXPECT_EQ(Text(header, ClassId::VRecBase, RecBaseProp::DerivationCode), "CP");
    // The derivation codes tell the records apart: NM for the job, CP for the correction notes and
    // KI for the note entered by hand.
    EXPECT_EQ(Text(members[0], ClassId::VRecBase, RecBaseProp::DerivationCode), "NM");
    double scale = 0;
    VObject* record = database->GetObject(members[4], 0);
    SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecScale, 0, &scale);
    database->ReleaseObject(record);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(Text(pending, ClassId::VRecNote, 0), "first note");
    EXPECT_EQ(Text(pending, ClassId::VRecBase, RecBaseProp::DerivationCode), "KI");
    EXPECT_EQ(Level(RowOf(pending)), 1);
    // The list order was checked above; this checks that the page's rows follow it.
    EXPECT_LT(RowOf(members[4]), RowOf(pending));
    EXPECT_EQ(UndoText(), "FB Insert");
}

TEST_F(InsertDialog, OnAPageWithoutAJobTheHeaderGoesBeforeTheFirstRecordInNumberAndOnScreen) {
    OpenPage();
    int32_t station = Station("5");
    Observation("6", "5");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_TRUE(page->SetCurrentCell(RowOf(station), 0));
    Run({Select(ClassId::VRecNote), Press(kInsert)});
    std::vector<int32_t> members = Members();
    // Five header records, the station, the new note and the observation make eight.
    ASSERT_EQ(members.size(), 8u);
    EXPECT_EQ(ClassOf(members[0]), ClassId::VRecJob);
    // Index 5 is the first place after the five header records, so the station has moved behind
    // them.
    EXPECT_EQ(members[5], station);
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(Number(members[i]), i + 1) << "numbers run 1 to n without repeats";
    EXPECT_LT(RowOf(members[4]), RowOf(station)) << "the header rows stand before the station";
    // The page inserted its rows one by one. Comparing them with a page built anew from the
    // database shows whether the stepwise update left a row wrong or out of place.
    std::vector<std::string> shown = AllCells();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::vector<std::string> reloaded = AllCells();
    ASSERT_EQ(reloaded.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(reloaded[i], shown[i]) << "a reload shows the same rows in the same order: row " << i / 6;
}

TEST_F(InsertDialog, AnEditedPendingRecordIsAskedForAndAnUneditedOneGoesSilently) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    int32_t edited = 0;
    bool asked = false;
    Run({Select(ClassId::VRecNote), [&](HWND dialog) { edited = PaneRecord(dialog); }, TypeRow(1, "typed"),
         [&](HWND dialog) {
             // The answerer is set up first because the change of type waits inside Select until
             // the question is answered.
             testkit::BoxAnswerer answerer("Record not inserted, insert now ?", IDNO);
             // The helper returns a step, so inside another step it is called at once with the
             // dialog.
             Select(ClassId::VRecStation)(dialog);
             asked = answerer.Found();
         }});
    EXPECT_TRUE(asked);
    EXPECT_NE(edited, 0);
    EXPECT_FALSE(Exists(edited)) << "No deletes the pending record";

    // Without an edit the change of type asks nothing (a question would hold the dialog).
    int32_t unedited = 0, next = 0;
    // The classes are read inside the steps because both records are deleted before Run returns,
    // and because equal ids would not prove that it is still the same record.
    uint32_t uneditedClass = 0, nextClass = 0;
    Run({Select(ClassId::VRecNote),
         [&](HWND dialog) {
             unedited = PaneRecord(dialog);
             uneditedClass = ClassOf(unedited);
         },
         Select(ClassId::VRecStation),
         [&](HWND dialog) {
             next = PaneRecord(dialog);
             nextClass = ClassOf(next);
         }});
    EXPECT_EQ(uneditedClass, ClassId::VRecNote);
    EXPECT_EQ(nextClass, ClassId::VRecStation) << "the store may give the new record the old one's id";
    EXPECT_FALSE(Exists(unedited));
    EXPECT_FALSE(Exists(next)) << "closing deletes the record never inserted";
    // Only the station remains: closing without an insertion writes no header records either.
    EXPECT_EQ(Members().size(), 1u);
}

TEST_F(InsertDialog, HeaderRowsRefuseAndTypesPlacedAtTheEndIgnoreTheCurrentRow) {
    OpenPage();
    int32_t note = AddRecord(0, ClassId::VRecNote);
    AddRecord(0, ClassId::VRecNote);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    const int firstRecordRow = RowOf(note);
    // The page begins with four rows that belong to the field book, rows 0 to 3, so the first
    // record stands in row 4. The rows 2 and 3 used below depend on this.
    ASSERT_EQ(firstRecordRow, 4) << "four Fbk Settings rows";
    bool refused = false, acceptedOnLast = false;
    Run({Select(ClassId::VRecNote),
         [&](HWND dialog) {
             // Row 2 has another header row beneath it, so a record put after it would land within
             // the header, and the dialog refuses.
             ASSERT_TRUE(page->SetCurrentCell(2, 0));
             testkit::BoxAnswerer answerer("Cannot Insert into the Field Book or Job headers", IDOK);
             Press(kInsert)(dialog);
             refused = answerer.Found();
         },
         [&](HWND dialog) {
             // After row 3 the records begin, so an insertion here falls in front of the first
             // record and is allowed.
             ASSERT_TRUE(page->SetCurrentCell(3, 0)); // the last header row
             size_t before = Members().size();
             Press(kInsert)(dialog);
             // The count is only compared as greater, because this first successful insertion
             // brings the header records along with the note.
             acceptedOnLast = Members().size() > before; // with the job header the book lacked
         }});
    EXPECT_TRUE(refused);
    EXPECT_TRUE(acceptedOnLast);

    const uint32_t atEnd[] = {ClassId::VRecGPSInst,    ClassId::VRecGPSVertAdj, ClassId::VRecGPSHorizAdj,
                              ClassId::VRecInstrument, ClassId::VRecLevelInst,  ClassId::VRecRoadName,
                              ClassId::VRecTemplate};
    for (uint32_t recordClass : atEnd) {
        SCOPED_TRACE(Description(recordClass));
        // The note is made current for each type, so an insertion that followed the current row
        // would not end up last.
        ASSERT_TRUE(page->SetCurrentCell(RowOf(note), 0));
        std::string box;
        Run({Select(recordClass), PressAnswering(kInsert, box)});
        EXPECT_EQ(box, "");
        // The last member has the inserted type, although the current row was the note's, near the
        // top.
        EXPECT_EQ(ClassOf(Members().back()), recordClass);
    }
}

TEST_F(InsertDialog, TheTransformationFileAndZoneAreChecked) {
    // The folder setting lasts as long as this object, so it is created before the page and the
    // dialog that look for the file.
    ScopedXformFolder folder(TEST_DATA_DIR "\\xfm");
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // The same file has to be found with or without its extension and in either case of letters.
    for (const char* name : {"ZONE55", "ZONE55.xfm", "zone55.XFM"}) {
        SCOPED_TRACE(name);
        size_t before = Members().size();
        std::string box;
        // Row 1 of the pane takes the file name and row 3 the zone.
        Run({Select(ClassId::VRecTransform), TypeRow(1, name), TypeRow(3, "MGA55"),
             PressAnswering(kInsert, box)});
        EXPECT_EQ(box, "");
        EXPECT_GT(Members().size(), before) << "with the job header the book lacked at first";
        EXPECT_EQ(Transforms(), 1u);
        // Undoing the insertion takes the transformation out again, so the next spelling has to
        // add its own for the count of 1 to hold.
        ASSERT_EQ(view->Undo(), 1);
        EXPECT_EQ(Transforms(), 0u);
    }
    bool warned = false;
    size_t before = Members().size();
    // The file is one that was accepted above, so only the zone name can be the reason for the
    // refusal.
    Run({Select(ClassId::VRecTransform), TypeRow(1, "ZONE55"), TypeRow(3, "ZONE99"), [&](HWND dialog) {
             testkit::BoxAnswerer answerer("Wrong file name or wrong datum/zone entered.  Please try again.",
                                           IDOK);
             Press(kInsert)(dialog);
             warned = answerer.Found();
         }});
    EXPECT_TRUE(warned);
    // The refused insertion must leave the list as it was; the count was taken just before this
    // run.
    EXPECT_EQ(Members().size(), before);
}

// Without the value "XFMDir" the file is looked for in the coordinate system manager's folder,
// with no registry message; a value that is there but unusable is reported, then the file is
// refused.
TEST_F(InsertDialog, WithoutTheFolderValueTheManagersFolderHoldsTheTransformationFile) {
    // The guard is in force for the whole test, up to the point where the second folder setting
    // below takes over.
    testkit::ManagerFolderOnly managerFolder(TEST_DATA_DIR "\\xfm");
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::string box;
    Run({Select(ClassId::VRecTransform), TypeRow(1, "ZONE55"), TypeRow(3, "MGA55"),
         PressAnswering(kInsert, box)});
    EXPECT_EQ(box, "");
    EXPECT_EQ(Transforms(), 1u);
    ASSERT_EQ(view->Undo(), 1);

    // A value of 600 characters serves as one that is present but cannot be used, in contrast to
    // the missing value of the first half.
    ScopedXformFolder unusable(std::string(600, 'y').c_str());
    bool reported = false, refused = false;
    Run({Select(ClassId::VRecTransform), TypeRow(1, "ZONE55"), TypeRow(3, "MGA55"), [&](HWND dialog) {
             // A single press of Insert brings up two boxes, the registry message and then the
             // refusal. Both answerers have to be waiting before the button is pressed.
             testkit::BoxAnswerer registry("Registry Error: XFM Path Query 234", IDOK);
             testkit::BoxAnswerer wrong("Wrong file name or wrong datum/zone entered.  Please try again.",
                                        IDOK);
             Press(kInsert)(dialog);
             reported = registry.Found();
             refused = wrong.Found();
         }});
    EXPECT_TRUE(reported);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Transforms(), 0u);
}

TEST_F(InsertDialog, TheNextPointIdIsProposed) {
    OpenPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    int32_t first = 0;
    // This first run inserts nothing. It shows that an abandoned station does not use up a point
    // id, since the next run is still offered 1.
    Run({Select(ClassId::VRecStation), [&](HWND dialog) { first = PaneRecord(dialog); }});
    EXPECT_FALSE(Exists(first)) << "closing deletes the record never inserted";

    std::string proposedEmpty;
    Run({Select(ClassId::VRecStation), [&](HWND dialog) {
             // The proposal is read from the pending record itself, so it must already be stored
             // there before the user types anything.
             proposedEmpty = Text(PaneRecord(dialog), ClassId::VNEEBase, NEEBaseProp::PointId);
         }});
    EXPECT_EQ(proposedEmpty, "1");

    // The ids 9 and 10 have different lengths on purpose: as text 9 sorts after 10, and a proposal
    // built on that order would be 10 again and not 11.
    Station("9");
    Station("10");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    std::string proposed, afterInsert;
    Run({Select(ClassId::VRecStation),
         [&](HWND dialog) { proposed = Text(PaneRecord(dialog), ClassId::VNEEBase, NEEBaseProp::PointId); },
         Press(kInsert),
         [&](HWND dialog) {
             // After Insert the pane already shows a new pending station, and its proposal has
             // moved on from 11 to 12.
             afterInsert = Text(PaneRecord(dialog), ClassId::VNEEBase, NEEBaseProp::PointId);
         }});
    EXPECT_EQ(proposed, "11");
    EXPECT_EQ(afterInsert, "12");
}

TEST_F(InsertDialog, AGpsPositionTakesTheTypedLatitudeLongitudeAndHeight) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    VFmtParse* units = page->GetUnitSettings();
    ASSERT_NE(units, nullptr);
    // Angles are stored in radians: -33.8 degrees times pi / 180 is -0.58992.
    const double typed[3] = {-0.5899212871740834, 2.5743606466916631, 112.5}; // -33.8, 147.5 degrees
    char latitude[80] = {}, longitude[80] = {}, height[80] = {};
    // The texts to be typed are produced with the page's own unit settings, so they are in the
    // form that the pane expects.
    units->Format(vtLat, &typed[0], latitude, sizeof latitude);
    units->Format(vtLon, &typed[1], longitude, sizeof longitude);
    units->Format(vtDist, &typed[2], height, sizeof height);
    int32_t record = 0;
    std::string box;
    Run({Select(ClassId::VRecGPS), [&](HWND dialog) { record = PaneRecord(dialog); }, TypeRow(3, latitude),
         TypeRow(4, longitude), TypeRow(5, height), PressAnswering(kInsert, box)});
    EXPECT_EQ(box, "");
    ASSERT_GE(RowOf(record), 0);
    double stored[3] = {};
    VObject* object = database->GetObject(record, 0);
    ASSERT_NE(object, nullptr);
    // This property holds latitude, longitude and height together, and the call fills three
    // doubles, so the array must have room for all three.
    SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VRecGPS, 1, stored);
    database->ReleaseObject(object);
    // The texts hold the formats' precision: compare with the values they give back.
    for (int i = 0; i < 3; ++i) {
        double back = 0;
        const char* text = i == 0 ? latitude : i == 1 ? longitude : height;
        // The typed text is rounded, so the stored number cannot equal the original exactly.
        // Reading the same text back gives the number that the pane should have stored.
        ASSERT_TRUE(units->Parse(i == 0 ? vtLat : i == 1 ? vtLon : vtDist, text, &back)) << text;
        EXPECT_DOUBLE_EQ(stored[i], back) << text;
    }
}

namespace {

// Keys and characters posted to a window, so that they come through the dialog's own loop
// (its dialog-key handling first) as a user's keys do.
void PostKeys(HWND window, std::initializer_list<UINT> keys) {
    // Posted messages are handled only after the step has returned. Their effect therefore has to
    // be looked at in a later step, while their order among themselves is kept.
    for (UINT key : keys)
        PostMessageA(window, WM_KEYDOWN, key, 1);
}
void PostText(HWND window, const std::string& text) {
    for (char c : text)
        PostMessageA(window, WM_CHAR, WPARAM((unsigned char)c), 1);
}

// Adds a look inside the pane: its row labels, its current cell and its open editor. Rows are
// found by the label of their property, so these tests do not depend on row numbers. Most keys
// here are posted and not sent, and that is why a step that types is followed by a separate step
// that looks.
class InsertPane : public InsertDialog {
protected:
    // The pane's labels, row by row.
    static std::vector<std::string> Labels(HWND dialog) {
        HWND pane = GetDlgItem(dialog, kPane);
        std::vector<std::string> labels;
        int rows = int(SendMessageA(pane, TKM_ROWCOUNT, 0, 0));
        // TKM_GETTEXT has no argument for the column; this message sets it, and column 0 holds the
        // labels.
        SendMessageA(pane, TKM_SETTEXTCOLUMN, 0, 0);
        for (int row = 0; row < rows; ++row) {
            char text[TREEKIT_TEXT_MAX + 1] = {};
            SendMessageA(pane, TKM_GETTEXT, row, LPARAM(text));
            labels.push_back(text);
        }
        return labels;
    }
    // Gives the first row with this label. A missing label is recorded as a failure and returned
    // as -1, which the caller's next use of the row has to cope with.
    static int RowLabelled(HWND dialog, const std::string& label) {
        std::vector<std::string> labels = Labels(dialog);
        for (size_t row = 0; row < labels.size(); ++row)
            if (labels[row] == label) return int(row);
        ADD_FAILURE() << "no row " << label;
        return -1;
    }
    static std::string LabelOf(uint32_t classId, uint16_t index) {
        return SvrGetMetaClass(classId)->GetPropLabel(index);
    }
    // Gives the tree object behind the window handle. It is valid only while the dialog is open,
    // so the steps fetch it anew.
    static STreeEdit* Pane(HWND dialog) {
        return static_cast<STreeEdit*>(TWindow::FromHandle(GetDlgItem(dialog, kPane)));
    }
    std::string Formatted(uint32_t type, double value) {
        char text[81] = {};
        page->GetUnitSettings()->Format(type, &value, text, sizeof text);
        return text;
    }
    // A missing record gives -1, which none of the expected values equals, so the comparison fails
    // instead of passing by accident.
    double RecordValue(int32_t id, uint32_t classId, uint16_t index) {
        double value = 0;
        VObject* record = database->GetObject(id, 0);
        if (!record) return -1;
        SvrGetPropValue(static_cast<VRtti*>(record), classId, index, &value);
        database->ReleaseObject(record);
        return value;
    }
};

} // namespace

// Every offered record type: one row per editable cell, labelled by its property (the three
// components of a latitude/longitude/height value by theirs), each label shown whole.
TEST_F(InsertPane, EveryRowIsLabelledByItsPropertyAndNoLabelIsCut) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // The order must match the component numbers of the cells, which are used as indexes here.
    const char* components[3] = {"Latitude", "Longitude", "Height"};
    int types = 0;
    // Everything happens within one step, because the list and the pane exist only while the
    // dialog is open.
    Run({[&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kTypes);
        HWND pane = GetDlgItem(dialog, kPane);
        types = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int item = 0; item < types; ++item) {
            SendMessageA(list, LB_SETCURSEL, item, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTypes, LBN_SELCHANGE), LPARAM(list));
            // The list keeps the editor's class id with each item, which leads to the cells that
            // the pane should be showing.
            uint32_t editorClass = uint32_t(SendMessageA(list, LB_GETITEMDATA, item, 0));
            // An editor without a real record (id 0) is enough to list the cells; their labels
            // come from the class and not from any values.
            VFBInterface* editor = NewEditor(editorClass, 0);
            std::vector<CellRef> cells(editor->GetCellCount());
            if (!cells.empty()) editor->GetCells(cells.data());
            SvrDeleteObject(editor);
            std::vector<std::string> expected;
            for (const CellRef& cell : cells) {
                // A cell that cannot be edited gets no row in the pane, so it must not appear
                // among the expected labels either.
                if (!cell.EditableFlag) continue;
                VMetaClass* meta = SvrGetMetaClass(cell.ClassId);
                // The enumeration test comes first because an enumeration's type id can have the
                // same number as vtLLH. Without it such a property would be taken for a coordinate
                // and expected under the label Latitude.
                bool llh = !meta->IsPropEnum(cell.Index) && meta->GetPropType(cell.Index) == vtLLH;
                expected.push_back(llh ? components[cell.Component] : meta->GetPropLabel(cell.Index));
            }
            char name[128] = {};
            SendMessageA(list, LB_GETTEXT, item, LPARAM(name));
            EXPECT_EQ(Labels(dialog), expected) << name;
            RECT client = {};
            GetClientRect(pane, &client);
            int optimal = int(SendMessageA(pane, TKM_GETOPTIMALWIDTH, 0, 0));
            std::vector<TreeKitColumn> columns(2);
            SendMessageA(pane, TKM_GETCOLUMNS, 2, LPARAM(columns.data()));
            // The label column must be as wide as its longest label but may stop at two thirds of
            // the pane: with a pane of 300 and labels of 330, a width of 200 is enough.
            EXPECT_GE(columns[0].width, std::min<int>(optimal, client.right * 2 / 3))
                << name << ": labels whole";
            // The other side of the same limit: at least a third of the pane is left for the
            // values.
            EXPECT_GE(client.right - columns[0].width, client.right / 3) << name << ": room for the value";
            if (editorClass == ClassId::VFBObservation) {
                UpdateWindow(dialog);
                testkit::SaveScreenshot(dialog, "bookedit_insert_observation");
            }
        }
        ExpectItemsWhole(list); // the record types' names are shown whole too
        Select(ClassId::VRecSetObservations)(dialog);
        std::vector<std::string> set = Labels(dialog);
        EXPECT_NE(std::find(set.begin(), set.end(), LabelOf(ClassId::VRecSetObservations, 3)), set.end())
            << "the bad marker, an enumeration whose type id is that of LLH values";
        EXPECT_EQ(std::find(set.begin(), set.end(), "Latitude"), set.end());
    }});
    // With an empty or short list the loop above would check little or nothing and still pass.
    EXPECT_GT(types, 30);
}

// Enter, Insert and a typed character start editing the value of the row reached, whether the
// row was reached by the arrows, by a click on its label or by Tab out of the editor; a value
// ended with Tab is kept and the next row's value is typed and kept too.
TEST_F(InsertPane, EditingStartsOnTheValueOfTheRowReachedHoweverItWasReached) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // The values are turned into text in the page's units, so that the same settings read them
    // back.
    const std::string horizontal = Formatted(vtHAng, 1.25), vertical = Formatted(vtVAng, 1.5),
                      slope = Formatted(vtSDist, 42.125);
    int32_t record = 0;
    int horizontalRow = -1, slopeRow = -1;
    // One snapshot of the pane: whether an editor is open, and which cell is current.
    struct Seen {
        bool editorOpen;
        int row, column;
    };
    std::vector<Seen> seen;
    // Used as a step of its own between the typing steps, so that the posted keys have been
    // handled before the state is recorded.
    auto look = [&](HWND dialog) {
        STreeEdit* pane = Pane(dialog);
        seen.push_back({pane->GetEditorWindow() != nullptr, pane->GetCurrentRow(), pane->GetCurrentColumn()});
    };
    // The edit box is created for each edit and destroyed afterwards, so it is looked up at the
    // moment it is needed.
    auto editor = [](HWND dialog) { return GetDlgItem(GetDlgItem(dialog, kPane), kTreeEditEditId); };
    Run({Select(ClassId::VRecObservation),
         [&](HWND dialog) {
             record = PaneRecord(dialog);
             horizontalRow =
                 RowLabelled(dialog, LabelOf(ClassId::VRecObservation, RecObservationProp::Horizontal));
             HWND pane = GetDlgItem(dialog, kPane);
             SetFocus(pane);
             for (int i = 0; i < horizontalRow; ++i)
                 PostKeys(pane, {VK_DOWN});
             PostKeys(pane, {VK_RETURN}); // Enter after the arrows
         },
         look,
         [&](HWND dialog) {
             // The selection is sent and takes effect at once, while the characters are posted and
             // arrive later, so they replace the old text.
             SendMessageA(editor(dialog), EM_SETSEL, 0, -1);
             PostText(editor(dialog), horizontal);
             PostKeys(editor(dialog), {VK_TAB}); // the value ended with Tab
         },
         look,
         [&](HWND dialog) { PostKeys(GetDlgItem(dialog, kPane), {VK_INSERT}); }, // Insert on the next row
         look,
         [&](HWND dialog) {
             SendMessageA(editor(dialog), EM_SETSEL, 0, -1);
             PostText(editor(dialog), vertical);
             PostKeys(editor(dialog), {VK_TAB});
         },
         [&](HWND dialog) {
             // A click on the label of the slope distance's row, then a typed character.
             HWND pane = GetDlgItem(dialog, kPane);
             int row =
                 RowLabelled(dialog, LabelOf(ClassId::VRecObservation, RecObservationProp::SlopeDistance));
             slopeRow = row;
             RECT cell = {};
             cell.left = 0;
             SendMessageA(pane, TKM_GETCELLRECT, row, LPARAM(&cell));
             // The point lies just inside the right edge of the label and halfway down the row, so
             // the click hits the label column and not the value.
             LPARAM at = MAKELPARAM(cell.right - 4, (cell.top + cell.bottom) / 2);
             PostMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, at);
             PostMessageA(pane, WM_LBUTTONUP, 0, at);
         },
         look,
         [&](HWND dialog) {
             HWND pane = GetDlgItem(dialog, kPane);
             // The click has already opened an editor, as the look before this recorded. Escape
             // closes it so that the next character meets the tree and has to open one itself.
             if (HWND open = editor(dialog)) SendMessageA(open, WM_KEYDOWN, VK_ESCAPE, 1);
             PostText(pane, slope.substr(0, 1)); // a character on the tree opens the editor with it
         },
         look,
         [&](HWND dialog) {
             // The first character was used to open the editor and is already in it, so only the
             // rest follows.
             PostText(editor(dialog), slope.substr(1));
             PostKeys(editor(dialog), {VK_RETURN});
         },
         Press(kInsert)});
    // There are five looking steps. The check also protects the indexing below if the script
    // stopped early.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[0].editorOpen) << "Enter";
    EXPECT_EQ(seen[0].row, horizontalRow);
    EXPECT_FALSE(seen[1].editorOpen);
    // Tab has closed the editor and moved down one row, and the current column is the value's, so
    // the next key edits a value again.
    EXPECT_EQ(seen[1].row, horizontalRow + 1) << "Tab took the value and went to the next row";
    EXPECT_EQ(seen[1].column, 1) << "the value, not the label";
    EXPECT_TRUE(seen[2].editorOpen) << "Insert";
    EXPECT_EQ(seen[2].row, horizontalRow + 1);
    // The click was on column 0, yet the editor opened in column 1.
    EXPECT_TRUE(seen[3].editorOpen) << "a click on a label edits its value";
    EXPECT_EQ(seen[3].row, slopeRow);
    EXPECT_EQ(seen[3].column, 1);
    EXPECT_TRUE(seen[4].editorOpen) << "a typed character";
    ASSERT_GE(RowOf(record), 0) << "inserted";
    // The texts hold the formats' precision, finer than these values.
    EXPECT_NEAR(RecordValue(record, ClassId::VRecObservation, RecObservationProp::Horizontal), 1.25, 1e-6);
    EXPECT_NEAR(RecordValue(record, ClassId::VRecObservation, RecObservationProp::Vertical), 1.5, 1e-6)
        << "the value typed after a Tab is not lost";
    EXPECT_NEAR(RecordValue(record, ClassId::VRecObservation, RecObservationProp::SlopeDistance), 42.125,
                1e-6);
}

// Insert with a value the pane cannot read still in its editor: the box says why, nothing is
// inserted and the text waits for a correction; after Escape the record goes in without it.
TEST_F(InsertPane, AValueThePaneRefusesStopsTheInsertAndSaysWhy) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    int32_t record = 0;
    // The answerer is created in one step, questioned in the next and read again after the dialog
    // has closed, so it lives outside the steps.
    std::unique_ptr<testkit::BoxAnswerer> box;
    size_t before = 0, afterRefusal = 0;
    std::string kept;
    Run({Select(ClassId::VRecObservation),
         [&](HWND dialog) {
             record = PaneRecord(dialog);
             int row = RowLabelled(dialog, LabelOf(ClassId::VRecObservation, RecObservationProp::Horizontal));
             // The value cell is made current first, so the posted characters open its editor; the
             // text is then left there without Enter.
             ASSERT_TRUE(Pane(dialog)->SetCurrentCell(row, 1));
             SetFocus(GetDlgItem(dialog, kPane));
             PostText(GetDlgItem(dialog, kPane), "abc");
         },
         [&](HWND dialog) {
             // The members are counted immediately before Insert, and again in the next step, to
             // show that the refusal added nothing.
             before = Members().size();
             testkit::BoxQuery query{"", "cannot be read"};
             query.screenshot = "bookedit_insert_refused_value";
             box.reset(new testkit::BoxAnswerer(query, IDOK));
             Press(kInsert)(dialog);
         },
         [&](HWND dialog) {
             EXPECT_TRUE(box->Found());
             afterRefusal = Members().size();
             HWND editor = GetDlgItem(GetDlgItem(dialog, kPane), kTreeEditEditId);
             kept = editor ? testkit::WindowText(editor) : "";
             // Escape throws the unreadable text away, which clears the way for the second Insert.
             if (editor) SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 1);
         },
         Press(kInsert)});
    // Position 0 means that the message starts with the label of the field, followed by the text
    // that was refused.
    EXPECT_EQ(box->Seen().text.find(LabelOf(ClassId::VRecObservation, RecObservationProp::Horizontal) +
                                    ": \"abc\" cannot be read"),
              0u);
    EXPECT_EQ(afterRefusal, before) << "nothing inserted";
    EXPECT_EQ(kept, "abc") << "the typed text waited for a correction";
    EXPECT_GE(RowOf(record), 0) << "inserted after Escape";
    double horizontal = RecordValue(record, ClassId::VRecObservation, RecObservationProp::Horizontal);
    // The record went in with the field still null, so neither the refused text nor a zero took
    // its place.
    EXPECT_TRUE(TyIsNull(vtReal, &horizontal)) << "the refused text was not taken";
}

// Records put in through the dialog into an empty book, the header rows with them: every
// column of the page holds its texts whole (the last one fills the rest), and so it stays
// after an undo brings rows back and after an edit makes a text longer.
TEST_F(InsertPane, ThePageShowsTheTextsOfInsertedRecordsWhole) {
    OpenPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // The slope distance has more digits than a short sample would, so a column that was not
    // widened would cut it.
    const std::string horizontal = Formatted(vtHAng, 0.0), slope = Formatted(vtSDist, 1234.5678);
    Run({Select(ClassId::VRecStation), Press(kInsert), Select(ClassId::VRecObservation),
         [&](HWND dialog) {
             int row = RowLabelled(dialog, LabelOf(ClassId::VRecObservation, RecObservationProp::Horizontal));
             ASSERT_TRUE(Pane(dialog)->SetCurrentCell(row, 1));
             HWND pane = GetDlgItem(dialog, kPane);
             SetFocus(pane);
             PostText(pane, horizontal); // taken when the next row becomes current
         },
         [&](HWND dialog) {
             int row =
                 RowLabelled(dialog, LabelOf(ClassId::VRecObservation, RecObservationProp::SlopeDistance));
             // Making another row current ends the edit in the former one, and this is how the
             // horizontal angle gets stored.
             ASSERT_TRUE(Pane(dialog)->SetCurrentCell(row, 1));
             HWND pane = GetDlgItem(dialog, kPane);
             PostText(pane, slope); // taken by Insert
         },
         Press(kInsert)});
    // Compares each column's width with the width its texts need. The last column is left out
    // because it takes up the remaining space, whatever its texts are.
    auto whole = [this](const char* when) {
        int columns = int(SendMessageA(tree, TKM_COLUMNCOUNT, 0, 0));
        std::vector<TreeKitColumn> widths(columns);
        SendMessageA(tree, TKM_GETCOLUMNS, columns, LPARAM(widths.data()));
        for (int column = 0; column + 1 < columns; ++column)
            EXPECT_GE(widths[column].width, int(SendMessageA(tree, TKM_GETOPTIMALWIDTH, column, 0)))
                << when << ": column " << column;
    };
    // More than six rows means that the header records came in with the first insertion, so their
    // texts are measured too.
    ASSERT_GT(Rows(), 6) << "the header rows, the station and the observation";
    whole("after the insertions");
    RedrawWindow(host->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    testkit::SaveScreenshot(host->GetHandle(), "bookedit_page_after_insert");
    // Each Undo takes back one insertion, first the observation and then the station.
    ASSERT_EQ(view->Undo(), 1);
    ASSERT_EQ(view->Undo(), 1);
    whole("after the undos");
    // A longer text typed into a cell of the page.
    std::vector<int32_t> members = Members();
    int32_t scale = 0;
    for (int32_t id : members)
        if (ClassOf(id) == ClassId::VRecScale) scale = id;
    // The scale record from the header is still in the list after both undos, and it is the one
    // changed next.
    ASSERT_NE(scale, 0);
    // The number has eleven decimals, so its text is longer than that of the scale value the
    // header was written with.
    double factor = 0.99961234567;
    VObject* record = database->GetObject(scale, 0);
    // The value is written straight into the record, without a reload, so the page has to notice
    // the change by itself and widen the column.
    ASSERT_TRUE(SvrSetPropValue(static_cast<VRtti*>(record), ClassId::VRecScale, 0, &factor));
    database->ReleaseObject(record);
    Pump();
    whole("after a longer value");
}

// The drop-down list of a choice in the pane (the transformation's initial coordinate set-up)
// is written in a font of the dialog's own size, not a smaller one.
TEST_F(InsertPane, TheDropDownOfAChoiceReadsLikeTheDialog) {
    OpenPage();
    Station("1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    LONG listHeight = 0, dialogHeight = 0;
    int items = 0;
    Run({Select(ClassId::VRecTransform),
         [&](HWND dialog) {
             int row = RowLabelled(dialog, LabelOf(ClassId::VRecTransform, RecTransformProp::InitCoordSetup));
             ASSERT_TRUE(Pane(dialog)->SetCurrentCell(row, 1));
             HWND pane = GetDlgItem(dialog, kPane);
             SetFocus(pane);
             // Enter is posted, so the list opens only after this step; the next step looks for
             // it.
             PostKeys(pane, {VK_RETURN});
         },
         [&](HWND dialog) {
             HWND combo = GetDlgItem(GetDlgItem(dialog, kPane), kTreeEditComboId);
             ASSERT_NE(combo, nullptr);
             items = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
             LOGFONTA font = {};
             // GetObjectA describes the font that the control really uses, and lfHeight then gives
             // its size in pixels.
             GetObjectA(reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)), sizeof font, &font);
             listHeight = font.lfHeight;
             GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
             dialogHeight = font.lfHeight;
             // The list is dropped down and painted only for the screenshot; it is then folded up
             // and Escape leaves the choice unchanged.
             SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
             RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
             testkit::SaveScreenshot(dialog, "bookedit_insert_choice");
             SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
             SendMessageA(combo, WM_KEYDOWN, VK_ESCAPE, 1);
         }});
    EXPECT_GT(items, 1);
    HDC screen = GetDC(nullptr);
    // Points become pixels through the screen's resolution: 8 points at 96 dots per inch are 8 *
    // 96 / 72, rounded to 11. The minus sign asks Windows for the character height without the
    // leading.
    const LONG eightPoints = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(listHeight, eightPoints);
    // Only the sizes are compared, since the dialog's font may carry its height with the other
    // sign.
    EXPECT_EQ(abs(listHeight), abs(dialogHeight)) << "the size of the dialog's font";
}
