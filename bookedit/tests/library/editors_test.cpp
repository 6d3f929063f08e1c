// The record editors on a real page: levels of inserted rows, the rows of each conventional
// record type read back from the tree control kit, insert rules, the station's delete question
// answered on the real message box, and the cell lists.
#include "pagefixture.h"

#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "treekit/treekit.h"

namespace {

namespace Ed = ClassId;

// Ties an editor class to the record class it edits. The name serves in failure messages, and the
// last test also expects it as the text of column 1.
struct Kind {
    const char* name;
    uint32_t editor;
    uint32_t record;
};

const Kind kNote = {"NOTE", Ed::VFBNote, ClassId::VRecNote};
const Kind kStation = {"STN", Ed::VFBStation, ClassId::VRecStation};
const Kind kJob = {"JOB", Ed::VFBJob, ClassId::VRecJob};
const Kind kSet = {"SET", Ed::VFBSetObservations, ClassId::VRecSetObservations};
const Kind kObservation = {"OBS", Ed::VFBObservation, ClassId::VRecObservation};

// Each record is put in after the last row with a derived level.
struct LevelCase {
    const char* name;
    std::vector<Kind> records;
    // Matched to records by index, so the two lists must have the same length.
    std::vector<int> levels;
};

// A station goes to level 1 unless it is put on a page by itself with other rules; a job goes to
// 0. In the last case the station stands at 1, the set at 2 and the observation at 3, and the
// second station drops back to 1.
const LevelCase kLevels[] = {
    {"NoteOnAnEmptyPage", {kNote}, {0}},
    {"StationOnAnEmptyPage", {kStation}, {1}},
    {"JobOnAnEmptyPage", {kJob}, {0}},
    {"AfterAJob", {kJob, kNote}, {0, 1}},
    {"AfterAStation", {kStation, kNote}, {1, 2}},
    {"AfterASet", {kStation, kSet, kNote}, {1, 2, 3}},
    {"AfterAnObservation", {kStation, kObservation, kNote}, {1, 2, 2}},
    {"StationAfterASet", {kStation, kSet, kObservation, kStation}, {1, 2, 3, 1}},
};

class Editors : public PageTest {};

TEST_F(Editors, LevelsFollowTheRecordAtTheInsertPosition) {
    OpenPage();
    for (const LevelCase& c : kLevels) {
        // Clearing the page starts a new case. Records of earlier cases stay in the database but
        // have no rows, so they do not affect the derived levels.
        page->ClearRows();
        std::vector<int32_t> ids;
        for (const Kind& kind : c.records) {
            ids.push_back(AddRecord(0, kind.record));
            ASSERT_TRUE(Insert(kind.editor, ids.back())) << c.name << " " << kind.name;
        }
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(Level(RowOf(ids[i])), c.levels[i]) << c.name << ", record " << i;
    }
}

// A station put in among rows nested under a set ends that set. The rows after it rise a level
// until the next station, or to the end of the page when there is none.
TEST_F(Editors, AStationBeforeDeepRowsPullsThemUpToTheNextStation) {
    OpenPage();
    int32_t first = Station("1");
    int32_t set = AddRecord(0, ClassId::VRecSetObservations);
    int32_t deep1 = Observation("2");
    int32_t deep2 = Observation("3");
    int32_t second = Station("4");
    int32_t under = Observation("5");
    for (int32_t id : {first, set, deep1, deep2, second, under}) {
        // The editor must match the record's class, so it is chosen by comparing ids.
        uint32_t editor = id == first || id == second ? Ed::VFBStation
                          : id == set                 ? Ed::VFBSetObservations
                                                      : Ed::VFBObservation;
        ASSERT_TRUE(Insert(editor, id));
    }
    // Without this starting level the later check that deep2 stands at 2 would not show any move.
    ASSERT_EQ(Level(RowOf(deep2)), 3);
    // Put in at the first deep observation: it goes after that record.
    int32_t inserted = Station("9");
    ASSERT_TRUE(Insert(Ed::VFBStation, inserted, 0, -1, RowOf(deep1)));
    // An observation takes two rows, so the row after deep1 is two further down.
    EXPECT_EQ(RowOf(inserted), RowOf(deep1) + 2);
    EXPECT_EQ(Level(RowOf(inserted)), 1);
    EXPECT_EQ(Level(RowOf(deep1)), 3);
    EXPECT_EQ(Level(RowOf(deep2)), 2);
    EXPECT_EQ(Level(RowOf(deep2) + 1), 3) << "its second line";
    EXPECT_EQ(Level(RowOf(second)), 1);
    EXPECT_EQ(Level(RowOf(under)), 2) << "past the next station nothing moves";

    // Without a station after them the rows come up through the last row.
    page->ClearRows();
    ASSERT_TRUE(Insert(Ed::VFBStation, first));
    ASSERT_TRUE(Insert(Ed::VFBSetObservations, set));
    ASSERT_TRUE(Insert(Ed::VFBObservation, deep1));
    ASSERT_TRUE(Insert(Ed::VFBObservation, deep2));
    // The same records are used again, this time without the second station. The last row of the
    // page is deep2's second line, and it must have come up as well.
    ASSERT_TRUE(Insert(Ed::VFBStation, inserted, 0, -1, RowOf(deep1)));
    EXPECT_EQ(Level(RowOf(deep2)), 2);
    EXPECT_EQ(Level(Rows() - 1), 3);
}

TEST_F(Editors, AStationShowsItsTypePointIdAndCoordinatesInTheUnitsOrder) {
    OpenPage();
    int32_t id = Station("17");
    double north = 5000.25, east = 2000.5;
    VObject* record = database->GetObject(id, 0);
    // Northing and easting are properties of the base class VNEEBase, so they are set under its
    // class id and not the station's.
    ASSERT_TRUE(
        SvrSetPropValue(static_cast<VRtti*>(record), ClassId::VNEEBase, NEEBaseProp::Northing, &north));
    ASSERT_TRUE(SvrSetPropValue(static_cast<VRtti*>(record), ClassId::VNEEBase, NEEBaseProp::Easting, &east));
    database->ReleaseObject(record);
    // With north first, North stands in column 3 and East in column 4; the second pass expects
    // them swapped. Elev stays in column 5 both times.
    for (bool northFirst : {true, false}) {
        page->ClearRows();
        // The order is set before the insertion because the rows take their column layout when
        // they are made.
        SetNorthFirst(northFirst);
        ASSERT_TRUE(Insert(Ed::VFBStation, id));
        int row = RowOf(id);
        ASSERT_EQ(row, 0);
        EXPECT_EQ(Cell(row, 1), "STN");
        EXPECT_EQ(Cell(row, 3), "PointID: 17");
        EXPECT_EQ(Level(row + 1), 2);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test. The number after the label is left out because its form depends on the unit
        // settings.
        EXPECT_EQ(Cell(row + 1, northFirst ? 3 : 4).rfind("North: ", 0), 0u) << Cell(row + 1, 3);
        EXPECT_EQ(Cell(row + 1, northFirst ? 4 : 3).rfind("East: ", 0), 0u) << Cell(row + 1, 4);
        EXPECT_EQ(Cell(row + 1, 5).rfind("Elev: ", 0), 0u);
        // Row -1 asks for the tree's reference picture instead of the picture of a row.
        LRESULT reference = SendMessageA(tree, TKM_GETROWBITMAP, WPARAM(-1), 0);
        EXPECT_NE(reference, 0) << "every row keeps the reference picture's width";
        EXPECT_NE(SendMessageA(tree, TKM_GETROWBITMAP, row, 0), 0);
        EXPECT_NE(SendMessageA(tree, TKM_GETROWBITMAP, row, 0), reference) << "the station's own picture";
        EXPECT_EQ(SendMessageA(tree, TKM_GETROWBITMAP, row + 1, 0), 0) << "further lines have none";
        // The row and column go in with the structure, and the kit fills in the rest, including
        // the font.
        TreeKitCellInfo info = {row, 1};
        ASSERT_TRUE(SendMessageA(tree, TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(info.font, page->GetBoldFont());
    }
}

TEST_F(Editors, AClickOnARecordsPictureCollapsesAndExpandsItsRows) {
    OpenPage();
    int32_t station = Station("1");
    ASSERT_TRUE(Insert(Ed::VFBStation, station));
    // Gives the station a nested record, so that there are further rows to hide besides its own
    // second line.
    ASSERT_TRUE(Insert(Ed::VFBObservation, Observation("2", "1")));
    int row = RowOf(station);
    HBITMAP picture = reinterpret_cast<HBITMAP>(SendMessageA(tree, TKM_GETROWBITMAP, row, 0));
    BITMAP size = {};
    ASSERT_TRUE(GetObjectA(picture, sizeof size, &size));
    // The zero in the left field selects column 0.
    RECT text = {0};
    ASSERT_TRUE(SendMessageA(tree, TKM_GETCELLRECT, row, reinterpret_cast<LPARAM>(&text)));
    // The picture stands left of the text with a gap of 2 pixels, and half its width leads to its
    // middle. With the text at 40 and a picture 16 wide, x is 40 - 2 - 8 = 30.
    LPARAM at = MAKELPARAM(text.left - 2 - size.bmWidth / 2, (text.top + text.bottom) / 2);
    // The station starts out expanded, so the first click must collapse it and the second expand
    // it again.
    for (bool expanded : {false, true}) {
        SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(tree, WM_LBUTTONUP, 0, at);
        Pump();
        EXPECT_EQ(SendMessageA(tree, TKM_ISEXPANDED, row, 0) != 0, expanded);
    }
}

TEST_F(Editors, AnAtmosphereShowsItsTemperatureUnderADetailRow) {
    OpenPage();
    int32_t id = AddRecord(0, ClassId::VRecAtmosphere);
    // The level is given as 1 here instead of being derived. The three rows are the header, the
    // "Detail" row and the temperature.
    ASSERT_TRUE(Insert(Ed::VFBAtmosphere, id, 0, 1));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 1), "ATMOS");
    EXPECT_EQ(Cell(0, 3).rfind("Press: ", 0), 0u);
    EXPECT_EQ(Cell(1, 1), "Detail");
    EXPECT_EQ(Level(1), 2);
    EXPECT_EQ(Level(2), 2) << "one detail stands at the header's level";
    EXPECT_EQ(Cell(2, 3).rfind("Temp: ", 0), 0u) << Cell(2, 3);
    // The "Detail" row has a label but binds no cells, so there is nothing in it to edit.
    EXPECT_EQ(Binding(1)->CellCount, 0);
}

TEST_F(Editors, AJobShowsItsSettingsRowAndNoDetailsAndItsIdCannotBeCut) {
    OpenPage();
    int32_t id = AddRecord(0, ClassId::VRecJob);
    // Property 0 of the job record is the job id that column 3 shows.
    SetText(id, ClassId::VRecJob, 0, "J1");
    ASSERT_TRUE(Insert(Ed::VFBJob, id));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(0, 1), "JOB");
    EXPECT_EQ(Cell(0, 3), "Job ID: J1");
    EXPECT_EQ(Cell(1, 1), "Job Settings");
    EXPECT_EQ(Level(1), 1);
    // The cells are the record type, the job id and the settings row's cell, in that order of
    // index 0 to 2. Just the middle one counts as a value, and even that one is not editable.
    FBItemDescr* summary = Binding(0);
    ASSERT_EQ(summary->CellCount, 3);
    EXPECT_EQ(summary->Cells[1].ValueFlag, 1u);
    EXPECT_EQ(summary->Cells[1].EditableFlag, 0u) << "the job id cannot be cleared or cut";
    for (int cell : {0, 2}) {
        EXPECT_EQ(summary->Cells[cell].ValueFlag, 0u) << cell;
        EXPECT_EQ(summary->Cells[cell].EditableFlag, 0u) << cell;
    }
    // An editor made by NewEditor belongs to the test, which has to delete it.
    VFBInterface* editor = NewEditor(Ed::VFBJob, id);
    EXPECT_EQ(editor->GetCellCount(), 3u);
    EXPECT_EQ(static_cast<VFBJob*>(editor)->GetJobIdEditable(), 0u);
    SvrDeleteObject(editor);
}

// The read-only flag must reach both rows of the observation, and clear the editable flag of all
// their cells.
TEST_F(Editors, ReadOnlyRowsKeepTheirValueFlagsAndLoseEveryEditableFlag) {
    OpenPage();
    int32_t id = Observation("8", "7");
    ASSERT_TRUE(Insert(Ed::VFBObservation, id, InsertFlags::ReadOnly));
    ASSERT_EQ(Rows(), 2);
    for (int row = 0; row < 2; ++row) {
        FBItemDescr* binding = Binding(row);
        EXPECT_NE(binding->ReadOnly, 0u);
        EXPECT_EQ(binding->EditorClass, Ed::VFBObservation);
        for (uint8_t c = 0; c < binding->CellCount; ++c)
            EXPECT_EQ(binding->Cells[c].EditableFlag, 0u) << row << ":" << int(c);
    }
    // Cell 2 still counts as a value and cell 5 does not, so read-only rows keep the difference
    // between the two.
    EXPECT_EQ(Binding(0)->Cells[2].ValueFlag, 1u);
    EXPECT_EQ(Binding(0)->Cells[5].ValueFlag, 0u);
    // Every insertion copies the observation's target id into its reduced one.
    EXPECT_EQ(Text(id, ClassId::VRecObservation, 1), "8");
    EXPECT_EQ(Cell(0, 0), "8");
}

struct RuleCase {
    const char* name;
    std::vector<Kind> page; // the rows already there
    int at;                 // index of the record whose first row is the insert position; -1: none
    Kind inserted;
    bool valid;
    // Picks the expected error text: 1030 stands for the rule "after a station" and 1038 for
    // "immediately after a station". It is 0 where the insertion is valid.
    unsigned message;
};

const Kind kTarget = {"TARGET", Ed::VFBTarget, ClassId::VRecTarget};
const Kind kMC = {"OBS MC", Ed::VFBObservationMC, ClassId::VRecObservationMC};
const Kind kReduced = {"RED", Ed::VFBReducedMeas, ClassId::VRecReducedMeas};
const Kind kBackBearing = {"BKB", Ed::VFBBackBearing, ClassId::VRecBackBearing};
const Kind kCollimation = {"COL", Ed::VFBCollimation, ClassId::VRecCollimation};

// The observation and target kinds need a station above the position. A back bearing or a set
// needs the position to be the station itself. A collimation needs a station to come next: on a
// note followed by a station it is valid, on an observation followed by a note it is refused with
// 1038.
const RuleCase kRules[] = {
    {"TargetBeforeAnyStation", {kNote}, 0, kTarget, false, 1030},
    {"ObservationBeforeAnyStation", {kNote}, 0, kObservation, false, 1030},
    {"CorrectedBeforeAnyStation", {kNote}, 0, kMC, false, 1030},
    {"ReducedBeforeAnyStation", {}, -1, kReduced, false, 1030},
    {"ObservationUnderAStation", {kStation, kNote}, 1, kObservation, true, 0},
    {"BackBearingOnAStation", {kStation}, 0, kBackBearing, true, 0},
    {"BackBearingBelowAStation", {kStation, kObservation}, 1, kBackBearing, false, 1038},
    {"SetBelowAStation", {kStation, kObservation}, 1, kSet, false, 1038},
    {"SetOnAStation", {kStation, kObservation}, 0, kSet, true, 0},
    {"CollimationBeforeAStation", {kNote, kStation}, 0, kCollimation, true, 0},
    {"CollimationNotBeforeAStation", {kStation, kObservation, kNote}, 1, kCollimation, false, 1038},
    {"CollimationOnTheLastRow", {kNote}, 0, kCollimation, false, 1038},
    {"CollimationOnAnEmptyPage", {}, -1, kCollimation, false, 1038},
};

TEST_F(Editors, InsertRulesAnswerFromTheRowsAtThePosition) {
    OpenPage();
    for (const RuleCase& c : kRules) {
        page->ClearRows();
        std::vector<int32_t> ids;
        for (const Kind& kind : c.page) {
            ids.push_back(AddRecord(0, kind.record));
            ASSERT_TRUE(Insert(kind.editor, ids.back()));
        }
        // The record to insert exists in the database but has no row yet, so the rules are judged
        // from the rows in c.page.
        int32_t id = AddRecord(0, c.inserted.record);
        int at = c.at < 0 ? -1 : RowOf(ids[c.at]);
        VFBInterface* editor = NewEditor(c.inserted.editor, id, -1, at);
        // The query and the checked insertion below must agree; a refused insertion has to leave
        // the row count as it was.
        EXPECT_EQ(editor->IsInsertValid(), c.valid) << c.name;
        int before = Rows();
        EXPECT_EQ(editor->InsertRows(InsertFlags::CheckRule), c.valid) << c.name;
        if (!c.valid) {
            EXPECT_EQ(Rows(), before) << c.name << ": nothing is made";
            VString* text = nullptr;
            // The caller receives a reference to the text and releases it after the comparison.
            editor->GetInsertErrorText(&text);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text->GetText()),
                      c.message == 1030 ? "This record type can only be inserted after an existing STN record"
                                        : "Record must immediately follow existing STN record")
                << c.name;
            text->Release();
        }
        SvrDeleteObject(editor);
    }
}

// The editors are made with record id 0, since these answers depend on the class alone. The
// station's delete mode of 2 in the table is also what it holds before its question is asked.
TEST_F(Editors, PlacementsAndDeletionAnswersFollowTheTable) {
    OpenPage();
    struct Answer {
        uint32_t editor;
        uint32_t placement;
        bool canDelete;
        uint32_t deleteMode;
    };
    const Answer answers[] = {
        {Ed::VFBJob, 0, true, 2},
        {Ed::VFBAtmosphere, 0, false, 0},
        {Ed::VFBScale, 0, false, 0},
        {Ed::VFBInstrument, 2, true, 0},
        {Ed::VFBStation, 3, true, 2},
        {Ed::VFBObservation, 1, true, 0},
        {Ed::VFBSetObservations, 1, true, 1},
        {Ed::VFBNote, 3, true, 0},
        {Ed::VFBBackBearing, 1, true, 0},
    };
    for (const Answer& a : answers) {
        VFBInterface* editor = NewEditor(a.editor, 0);
        ASSERT_NE(editor, nullptr) << a.editor;
        EXPECT_EQ(editor->GetInsertPlacement(), a.placement) << a.editor;
        EXPECT_EQ(editor->CanDelete(), a.canDelete) << a.editor;
        EXPECT_EQ(editor->GetDeleteMode(), a.deleteMode) << a.editor;
        EXPECT_EQ(editor->GetMetaClass()->GetId(), a.editor);
        EXPECT_TRUE(editor->GetMetaClass()->IsKindOf(Ed::VFBInterface));
        SvrDeleteObject(editor);
    }
    // Atmosphere and scale rows cannot be removed.
    int32_t id = AddRecord(0, ClassId::VRecScale);
    ASSERT_TRUE(Insert(Ed::VFBScale, id));
    VFBInterface* scale = NewEditor(Ed::VFBScale, id, -1, 0);
    // The removal is refused by the editor itself, and the single scale row must still be there
    // afterwards.
    EXPECT_FALSE(scale->RemoveRows());
    EXPECT_EQ(Rows(), 1);
    SvrDeleteObject(scale);
    VFBInterface* base = NewEditor(Ed::VFBInterface, 0);
    EXPECT_EQ(base, nullptr) << "the base has no factory";
}

TEST_F(Editors, TheStationQuestionSetsTheDeleteMode) {
    OpenPage();
    int32_t id = Station("1");
    ASSERT_TRUE(Insert(Ed::VFBStation, id));
    struct Press {
        int button;
        uint32_t mode;
        bool answer;
    };
    // Yes sets mode 1 and No sets mode 2. Cancel answers false and leaves the 2 that a new station
    // editor starts with.
    for (const Press& press : {Press{IDYES, 1, true}, Press{IDNO, 2, true}, Press{IDCANCEL, 2, false}}) {
        // A new editor for each button keeps the mode set by one answer from carrying over to the
        // next.
        VFBInterface* editor = NewEditor(Ed::VFBStation, id, -1, 0);
        // Set up before ConfirmDelete, which waits in the message box until a button is pressed.
        testkit::BoxAnswerer answerer("Do you wish to save the records associated with this STN record ?",
                                      press.button);
        EXPECT_EQ(editor->ConfirmDelete(), press.answer) << press.button;
        // Stops here when no box appeared, because the checks below read what the answerer saw of
        // it.
        ASSERT_TRUE(answerer.Found());
        EXPECT_TRUE(answerer.Seen().hasIcon);
        EXPECT_EQ(answerer.Seen().buttons.size(), 3u);
        EXPECT_EQ(editor->GetDeleteMode(), press.mode) << press.button;
        SvrDeleteObject(editor);
    }
}

TEST_F(Editors, CellListsRunThroughTheLinesThenTheDetails) {
    OpenPage();
    struct Ref {
        uint32_t classId;
        uint16_t index;
    };
    // GetCells writes into the caller's array, so the vector is sized from GetCellCount first.
    auto cells = [this](uint32_t editorClass) {
        VFBInterface* editor = NewEditor(editorClass, 0);
        std::vector<CellRef> out(editor->GetCellCount());
        editor->GetCells(out.data());
        SvrDeleteObject(editor);
        return out;
    };
    // The expected order is that of the cells on the page and not of the property numbers: after
    // the first cell, which belongs to another class, the indexes run 0, 2, 1, 5, 4, 3 and then 6
    // to 9.
    const Ref instrument[] = {{0x4312, 2}, {0x430D, 0}, {0x430D, 2}, {0x430D, 1}, {0x430D, 5}, {0x430D, 4},
                              {0x430D, 3}, {0x430D, 6}, {0x430D, 7}, {0x430D, 8}, {0x430D, 9}};
    std::vector<CellRef> got = cells(Ed::VFBInstrument);
    ASSERT_EQ(got.size(), 11u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ClassId, instrument[i].classId) << i;
        EXPECT_EQ(got[i].Index, instrument[i].index) << i;
    }
    const Ref atmosphere[] = {{0x4312, 2}, {0x4313, 0}, {0x4313, 1}};
    got = cells(Ed::VFBAtmosphere);
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ClassId, atmosphere[i].classId) << i;
        EXPECT_EQ(got[i].Index, atmosphere[i].index) << i;
    }
}

// A station editor refuses to copy from a note editor, while a second note editor accepts and
// afterwards lists the note's two cells.
TEST_F(Editors, CopyTakesOnlyAnEditorOfTheSameClass) {
    OpenPage();
    VFBInterface* note = NewEditor(Ed::VFBNote, 5);
    VFBInterface* other = NewEditor(Ed::VFBNote, 0);
    VFBInterface* station = NewEditor(Ed::VFBStation, 0);
    EXPECT_EQ(note->GetCellCount(), 2u);
    EXPECT_FALSE(station->Copy(note));
    EXPECT_TRUE(other->Copy(note));
    EXPECT_EQ(other->GetCellCount(), 2u);
    std::vector<CellRef> cells(2);
    other->GetCells(cells.data());
    EXPECT_EQ(cells[1].ClassId, ClassId::VRecNote);
    SvrDeleteObject(note);
    SvrDeleteObject(other);
    SvrDeleteObject(station);
}

TEST_F(Editors, OneRecordOfEachConventionalType) {
    OpenPage();
    // Fixes the order of the coordinate columns, so the screenshot at the end does not depend on
    // the unit settings in force.
    SetNorthFirst(true);
    const Kind kinds[] = {
        {"JOB", Ed::VFBJob, ClassId::VRecJob},
        {"NOTE", Ed::VFBNote, ClassId::VRecNote},
        {"SCALE", Ed::VFBScale, ClassId::VRecScale},
        {"INSTR", Ed::VFBInstrument, ClassId::VRecInstrument},
        {"STN", Ed::VFBStation, ClassId::VRecStation},
        {"TARGET", Ed::VFBTarget, ClassId::VRecTarget},
        {"ATMOS", Ed::VFBAtmosphere, ClassId::VRecAtmosphere},
        {"BKB", Ed::VFBBackBearing, ClassId::VRecBackBearing},
        {"OBS", Ed::VFBObservation, ClassId::VRecObservation},
        {"OBS MC", Ed::VFBObservationMC, ClassId::VRecObservationMC},
        {"RED", Ed::VFBReducedMeas, ClassId::VRecReducedMeas},
        {"SET", Ed::VFBSetObservations, ClassId::VRecSetObservations},
        {"COL", Ed::VFBCollimation, ClassId::VRecCollimation},
        {"POS", Ed::VFBPosition, ClassId::VRecPosition},
    };
    // The page is not cleared between the kinds, so the rows pile up and the screenshot shows all
    // the types together.
    for (const Kind& kind : kinds) {
        int32_t id = AddRecord(0, kind.record);
        ASSERT_TRUE(Insert(kind.editor, id)) << kind.name;
        EXPECT_EQ(Cell(RowOf(id), 1), kind.name);
    }
    Screenshot("bookedit_conventional_rows");
}

} // namespace
