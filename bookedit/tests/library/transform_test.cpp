// The transformation and latitude/longitude editors on a real page, with the transformation
// folder ("XFMDir") set to the fixtures' folder for each test and put back after it: the XFORM
// insert rule, where an inserted XFORM record goes and what the project takes from it, the
// transformation file check, the deletion that turns LLH records into "XF" notes and its undo,
// and the LLH station's question and point id propagation.
#include "pagefixture.h"

#include <algorithm>

#include "apptools/undolist.h"
#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recordactions.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recobservation.h"
#include "recschema/rectransform.h"
#include "treekit/treekit.h"
#include "xformfolder.h"
#include "bookedit/xformwrapper.h"

namespace {

namespace Ed = ClassId;

// TEST_DATA_DIR is a string literal given by the build and is joined to the folder name at compile
// time.
const char kFixtureFolder[] = TEST_DATA_DIR "\\xfm";
// The tests hand this text to BoxAnswerer to know the box by, so it must match the question letter
// for letter.
const char kStationQuestion[] = "Do you wish to save the records associated with this LLH STN record ?";

// Works on the project's own transformation settings as well as on the page: the helpers read and
// write project properties, make transformation and LLH records, and insert or type as a user
// would.
class Transform : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        folder_ = std::make_unique<ScopedXformFolder>(kFixtureFolder);
    }
    void TearDown() override {
        // The reverse of SetUp: the folder value is put back while the base fixture is still
        // standing.
        folder_.reset();
        PageTest::TearDown();
    }
    VRtti* Project() { return reinterpret_cast<VRtti*>(project); }
    uint32_t ProjectValue(uint16_t index) {
        // Starts from a value that no test expects, so a read that leaves it untouched cannot pass
        // for 0 or 1.
        uint32_t value = 0xDEAD;
        EXPECT_TRUE(SvrGetPropValue(Project(), ClassId::VProject, index, &value));
        return value;
    }
    void SetProjectValue(uint16_t index, uint32_t value) {
        ASSERT_TRUE(SvrSetPropValue(Project(), ClassId::VProject, index, &value));
    }
    // The property call hands over a string reference that has to be released, so the text is
    // copied out first; a property without a string gives "".
    std::string ProjectText(uint16_t index) {
        VString* text = nullptr;
        SvrGetPropValue(Project(), ClassId::VProject, index, &text);
        std::string result = text ? text->GetText() : "";
        if (text) text->Release();
        return result;
    }
    // Makes a filled transformation record in one of two ways. With inList it is added to the
    // book's list at once; without, it exists in the database but in no list, which is what an
    // insert action needs, since putting it in the list is the action's work.
    int32_t NewTransformRecord(const char* file, const char* zone, bool inList = true) {
        auto fill = [&](VRtti* record) {
            WriteRecordText(record, RecTransformProp::FileName, file);
            WriteRecordText(record, RecTransformProp::Description, "Zone 55 grid");
            WriteRecordText(record, RecTransformProp::DatumZone, zone);
            uint32_t known = 1;
            SvrSetPropValue(record, ClassId::VRecTransform, RecTransformProp::InitCoordSetup, &known);
        };
        if (inList) return AddRecord(0, ClassId::VRecTransform, fill);
        VObject* object = database->CreateObject(ClassId::VRecTransform, nullptr);
        // The id is read while the object is held, because after the release it is the one thing
        // by which the caller can reach the record.
        int32_t id = kNullObjectId;
        SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
        fill(static_cast<VRtti*>(object));
        database->ReleaseObject(object);
        return id;
    }
    static void WriteRecordText(VRtti* record, uint16_t index, const char* text) {
        VString* string = SvrCreateStringA(text, 0, -1);
        SvrSetPropValue(record, ClassId::VRecTransform, index, &string);
        // Gives up the reference taken when the string was created; the caller does not use the
        // string after the property has been set.
        string->Release();
    }
    int32_t Llh(uint32_t classId, const char* id) {
        int32_t record = AddRecord(0, classId);
        // The recorded point id has index 8 in an LLH station and 7 in the WGS84 and local LLH
        // records, so the class chooses the index.
        SetText(record, classId, classId == ClassId::VRecLLHStation ? 8 : 7, id);
        return record;
    }
    // A record may take several rows, so the rows bound to it are counted. The binding is tested
    // first because a row may have none, and the record flag keeps out rows whose id does not name
    // a record.
    int RowsOf(int32_t id) {
        int count = 0;
        for (int row = 0; row < Rows(); ++row)
            if (Binding(row) && Binding(row)->RecordFlag == 1 && Binding(row)->RecordId == id) ++count;
        return count;
    }
    // A new XFORM record inserted as the Insert Record dialog does, at the current row.
    int32_t InsertTransform(const char* file, const char* zone) {
        int32_t id = NewTransformRecord(file, zone, false);
        VFBInterface* editor = NewEditor(Ed::VFBTransform, id, -1, page->GetCurrentRow());
        ActionFBInsert* action = MakeInsertAction(database, RawDataListId(0), page, editor, id);
        // The editor goes away before the action is added, and undo comes later still, so the
        // action must not rely on the editor after it has been made.
        SvrDeleteObject(editor);
        EXPECT_NE(page->GetUndoList()->Add(action), nullptr);
        Pump();
        return id;
    }
    void TypeInto(int row, int column, const std::string& text) {
        ASSERT_TRUE(page->SetCurrentCell(row, column));
        for (size_t i = 0; i < text.size(); ++i) {
            // The first character goes to the tree, which opens the edit box in answer; the
            // following ones go to that box. It is therefore looked up again for each character,
            // and a missing one stops the typing.
            HWND target = i == 0 ? tree : GetDlgItem(tree, kTreeEditEditId);
            ASSERT_NE(target, nullptr);
            // The cast through unsigned char keeps a character above 127 from being sign-extended
            // into a huge WPARAM.
            SendMessageA(target, WM_CHAR, WPARAM((unsigned char)text[i]), 1);
        }
        // Return ends the edit and commits the text; until then the record keeps its old value.
        SendMessageA(GetDlgItem(tree, kTreeEditEditId), WM_KEYDOWN, VK_RETURN, 1);
        Pump();
    }

    std::unique_ptr<ScopedXformFolder> folder_;
};

TEST_F(Transform, TheRuleWantsAProjectWithoutATransformationThatIsNotLocked) {
    OpenPage();
    struct Case {
        const char* name;
        bool withProject;
        uint32_t xfm;
        uint32_t locked;
        const char* message; // none: accepted
    };
    const Case cases[] = {
        {"a free project", true, 0, 0, nullptr},
        {"a project with a transformation", true, 1, 0, "Only one XFM record allowed per Field Book"},
        {"a locked project", true, 0, 1, "Only one XFM record allowed per Field Book"},
        {"no project", false, 0, 0, "There is no open project"},
    };
    for (const Case& c : cases) {
        // Both values are written for each case, so nothing is carried over from the one before.
        // The last case clears both, which leaves the missing page as the sole reason for its
        // refusal.
        SetProjectValue(ProjectProp::XFM, c.xfm);
        SetProjectValue(ProjectProp::Locked, c.locked);
        // The editor reaches the project through the page, so a null page stands for "no project"
        // although the fixture's project is open.
        VFBInterface::Ctor record = {0, 0, c.withProject ? page : nullptr, database, -1, -1};
        auto* editor = static_cast<VFBInterface*>(SvrCreateObject(Ed::VFBTransform, &record));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->IsInsertValid(), c.message == nullptr) << c.name;
        if (c.message) {
            VString* text = nullptr;
            editor->GetInsertErrorText(&text);
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text->GetText(), c.message) << c.name;
            text->Release();
        }
        // Deleting follows a different rule from inserting: a transformation already in the
        // project forbids another insert but not the deletion, while a lock forbids both.
        EXPECT_EQ(editor->CanDelete(), c.withProject && !c.locked) << c.name;
        if (!c.withProject) {
            EXPECT_FALSE(editor->InsertRows(0)) << "nothing without a project";
        }
        SvrDeleteObject(editor);
    }
}

TEST_F(Transform, AnInsertedRecordGoesAfterTheHeaderRecordsAndTheProjectTakesItsSettings) {
    MakeProject({"Harbour"});
    int32_t job = AddRecord(0, ClassId::VRecJob);
    int32_t note = AddRecord(0, ClassId::VRecNote);
    int32_t scale = AddRecord(0, ClassId::VRecScale);
    int32_t station = Station("1");
    int32_t obs = Observation("2", "1");
    ShowPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // Each record in turn is the current one, before and after the expected place; the closing 0
    // stands for no current row at all.
    const int32_t currents[] = {job, note, scale, station, obs, 0};
    for (int32_t current : currents) {
        // The insert rule refuses a project that has a transformation, so the value is cleared
        // before each pass.
        SetProjectValue(ProjectProp::XFM, 0);
        if (current)
            ASSERT_TRUE(page->SetCurrentCell(RowOf(current), 3));
        else
            page->SetCurrentCell(-1, 0);
        int32_t id = InsertTransform("ZONE55", "MGA55");
        // Whatever the current row was, the record lands between the scale and the station: the
        // job, note and scale count as header records, and the first station ends them.
        EXPECT_EQ(Members(), (std::vector<int32_t>{job, note, scale, id, station, obs})) << current;
        // The scale may take more than one row, so the new record's row is the scale's first row
        // plus the number of its rows.
        EXPECT_EQ(RowOf(id), RowOf(scale) + RowsOf(scale)) << current;
        EXPECT_EQ(Level(RowOf(id)), Level(RowOf(scale)));
        EXPECT_EQ(ProjectValue(ProjectProp::XFM), 1u);
        EXPECT_EQ(ProjectValue(ProjectProp::IsGrid), 1u);
        EXPECT_EQ(view->Undo(), 1);
        EXPECT_EQ(RowOf(id), -1);
        EXPECT_EQ(ProjectValue(ProjectProp::XFM), 0u) << "the undo ends the project's transformation";
        EXPECT_EQ(Members(), (std::vector<int32_t>{job, note, scale, station, obs}));
    }
    // Inserted once more and left in place, since each insert in the loop was undone and the
    // checks below need the settings that the project took over.
    int32_t id = InsertTransform("ZONE55", "MGA55");
    EXPECT_EQ(ProjectText(ProjectProp::XFMFileName), "ZONE55");
    EXPECT_EQ(ProjectText(ProjectProp::XFMDescription), "Zone 55 grid");
    EXPECT_EQ(ProjectText(ProjectProp::XFMDatumZone), "MGA55");
    EXPECT_EQ(ProjectValue(ProjectProp::InitCoordSetup), 1u);
    // The file name can be neither edited in place nor cut.
    int row = RowOf(id);
    FBItemDescr* binding = Binding(row);
    ASSERT_EQ(binding->CellCount, 3);
    EXPECT_EQ(binding->Cells[1].Index, RecTransformProp::FileName);
    EXPECT_EQ(binding->Cells[1].EditableFlag, 0u);
    EXPECT_EQ(binding->Cells[2].EditableFlag, 1u) << "the description stays editable";
    // Column 3 of the record's first row shows the file name. Typing a character there would open
    // the edit box if the cell could be edited, so the missing box and the unchanged text together
    // show that it cannot.
    ASSERT_TRUE(page->SetCurrentCell(row, 3));
    SendMessageA(tree, WM_CHAR, WPARAM('X'), 1);
    Pump();
    EXPECT_EQ(GetDlgItem(tree, kTreeEditEditId), nullptr) << "no edit box opens";
    EXPECT_EQ(Text(id, ClassId::VRecTransform, RecTransformProp::FileName), "ZONE55");
    EXPECT_EQ(Cell(row, 3), "ZONE55");
    EXPECT_EQ(Cell(row + 1, 3), "XFM Datum/Zone: MGA55");
}

TEST_F(Transform, IsGridFollowsTheSequenceTheFileNameAndZoneFind) {
    OpenPage();
    struct Case {
        const char* file;
        const char* zone;
        uint32_t grid;
    };
    // The file is found with or without its extension and in either case, and the zone then
    // decides. A name with a folder or a drive is refused, even "..\xfm\ZONE55", which from the
    // fixtures' folder leads back to that same folder.
    const Case cases[] = {
        {"ZONE55", "MGA55", 1},          {"ZONE55.xfm", "MGA55", 1}, {"zone55.XFM", "MGA55", 1},
        {"ZONE55", "GDA94", 0},          {"ZONE55", "UNKNOWN", 0},   {"MISSING", "MGA55", 0},
        {"..\\xfm\\ZONE55", "MGA55", 0}, {"Z:ZONE55", "MGA55", 0},
    };
    for (const Case& c : cases) {
        page->ClearRows();
        SetProjectValue(ProjectProp::XFM, 1); // the project's settings stay
        // Set to the opposite of what is expected, so a case passes only if the insert itself
        // wrote the value.
        SetProjectValue(ProjectProp::IsGrid, c.grid ? 0 : 1);
        int32_t id = NewTransformRecord(c.file, c.zone);
        ASSERT_TRUE(Insert(Ed::VFBTransform, id)) << c.file;
        EXPECT_EQ(ProjectValue(ProjectProp::IsGrid), c.grid) << c.file << " " << c.zone;
    }
    // Without the folder value the coordinate system manager's folder holds the files: the
    // fixtures' folder when the manager was given it, else the program folder's "XFM", which
    // holds no such file.
    ScopedXformFolder::Set(nullptr);
    // The first pass gives the manager the fixtures' folder and expects a grid, the second gives
    // it none and expects 0. As above, the value starts as the opposite of the expected one.
    for (const char* managerFolder : {kFixtureFolder, static_cast<const char*>(nullptr)}) {
        testkit::ScopedManagerFolder manager(managerFolder);
        page->ClearRows();
        SetProjectValue(ProjectProp::IsGrid, managerFolder ? 0 : 1);
        ASSERT_TRUE(Insert(Ed::VFBTransform, NewTransformRecord("ZONE55", "MGA55")));
        EXPECT_EQ(ProjectValue(ProjectProp::IsGrid), managerFolder ? 1u : 0u)
            << (managerFolder ? "manager" : "none");
    }
}

TEST_F(Transform, DeletingTheTransformationTurnsTheLLHRecordsIntoNotesAndUndoBringsThemBack) {
    MakeProject({"Harbour"});
    int32_t job = AddRecord(0, ClassId::VRecJob);
    int32_t xform = NewTransformRecord("ZONE55", "MGA55");
    int32_t wgs = Llh(ClassId::VRecWGS84LLH, "W1");
    int32_t station = Station("1");
    int32_t kept = Observation("2", "1");
    int32_t llhStation = Llh(ClassId::VRecLLHStation, "H1");
    int32_t inGroup = Observation("3", "H1");
    int32_t local = Llh(ClassId::VRecLocalLLH, "L1");
    // Last in the list and measured from H1 just as inGroup is, yet it is expected to stay an
    // observation while inGroup becomes a note, because it is met before the first conversion.
    int32_t lowest = Observation("4", "H1");
    ShowPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_EQ(ProjectValue(ProjectProp::XFM), 1u) << "the loaded record sets the project";
    // The order of the records, their levels and the number of rows are kept from before the
    // deletion, for the comparison after the undo.
    const std::vector<int32_t> members = Members();
    const std::vector<std::pair<int32_t, int>> shown = Shown();
    const int rows = Rows();

    SelectRecord(xform);
    EXPECT_EQ(view->DeleteRecord(), 1);
    Pump();
    EXPECT_EQ(ProjectValue(ProjectProp::XFM), 0u);
    std::vector<int32_t> after = Members();
    // Of the nine records only the transformation leaves the list; the four converted ones are
    // replaced one for one, so eight remain and the positions below can be fixed numbers.
    ASSERT_EQ(after.size(), members.size() - 1);
    // Kept in place: the job, the station and its observation, and the group's observation met
    // before any conversion; the others became notes where they stood.
    EXPECT_EQ(after[0], job);
    EXPECT_EQ(after[2], station);
    EXPECT_EQ(after[3], kept);
    EXPECT_EQ(after[7], lowest);
    struct Converted {
        size_t at;
        const char* text;
    };
    // Position in the list after the deletion and a text that the note must still carry: the ids
    // of the three LLH records, and at 5 the target "3" of the observation from H1.
    for (const Converted& c :
         {Converted{1, "W1"}, Converted{4, "H1"}, Converted{5, "3"}, Converted{6, "L1"}}) {
        int32_t noteId = after[c.at];
        EXPECT_EQ(Text(noteId, ClassId::VRecBase, RecBaseProp::DerivationCode), "XF") << c.at;
        std::string text = Text(noteId, ClassId::VRecNote, 0);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 2), "  ") << text;
        // A note takes a single row, whereas an LLH record takes several; their texts are gathered
        // into the one note.
        EXPECT_EQ(RowsOf(noteId), 1) << c.at;
        EXPECT_EQ(Cell(RowOf(noteId), 1), "NOTE");
    }
    EXPECT_NE(Text(after[1], ClassId::VRecNote, 0).find("Latitude: "), std::string::npos)
        << "every line's texts: " << Text(after[1], ClassId::VRecNote, 0);
    for (int32_t gone : {xform, wgs, llhStation, inGroup, local})
        EXPECT_EQ(RowOf(gone), -1);
    // The levels were noted before the deletion, so this catches a kept observation that moved up
    // or down in the tree when its station became a note.
    for (const auto& record : shown)
        if (record.first == lowest || record.first == kept) {
            EXPECT_EQ(Level(RowOf(record.first)), record.second) << "a kept record keeps its level";
        }
    Screenshot("bookedit_transform_notes");

    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(ProjectValue(ProjectProp::XFM), 1u);
    // The undo must take the notes off the page as well as bring the records back; comparing the
    // members alone would not look at the page's rows.
    for (int32_t noteId : {after[1], after[4], after[5], after[6]})
        EXPECT_EQ(RowOf(noteId), -1);
}

TEST_F(Transform, ALockedProjectKeepsItsTransformationRecord) {
    MakeProject({"Harbour"});
    int32_t xform = NewTransformRecord("ZONE55", "MGA55");
    int32_t wgs = Llh(ClassId::VRecWGS84LLH, "W1");
    ShowPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // Locked after the load, because the loaded record first has to give the project its
    // transformation, which is then expected to stay at 1.
    SetProjectValue(ProjectProp::Locked, 1);
    const std::vector<int32_t> members = Members();
    const int rows = Rows();
    SelectRecord(xform);
    EXPECT_FALSE(page->CanDelete()) << "Delete is not offered";
    // Set up before the delete, which does not return while the refusal's box is open.
    // DeleteRecord is called although CanDelete has already said no, so that the command is shown
    // to refuse by itself.
    testkit::BoxAnswerer refusal("The transformation record stays as it is", IDOK);
    EXPECT_EQ(view->DeleteRecord(), 0);
    EXPECT_TRUE(refusal.Found()) << "the refusal says why";
    Pump();
    EXPECT_EQ(UndoText(), "") << "no undo entry";
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Cell(RowOf(wgs), 1), "WGS84LLH");
    EXPECT_EQ(ProjectValue(ProjectProp::XFM), 1u);
}

TEST_F(Transform, TheLLHStationAsksBeforeItGoesAndCarriesItsIdToTheObservationsAfterIt) {
    MakeProject({"Harbour"});
    int32_t llhStation = Llh(ClassId::VRecLLHStation, "H1");
    int32_t obs = Observation("3", "H1");
    int32_t wgs = Llh(ClassId::VRecWGS84LLH, "W1");
    int32_t after = Observation("4", "H1");
    ShowPage();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);

    // The button pressed, the delete mode the editor must report afterwards, and whether the
    // deletion may go on. No and Cancel both report mode 2, so the mode alone does not tell a
    // cancelled deletion; the answer does.
    struct Press {
        int button;
        uint32_t mode;
        bool answer;
    };
    for (const Press& press : {Press{IDYES, 1, true}, Press{IDNO, 2, true}, Press{IDCANCEL, 2, false}}) {
        // A new editor for each button, so the mode left by one answer cannot pass for the result
        // of the next.
        VFBInterface* editor = NewEditor(Ed::VFBLLHStation, llhStation, -1, RowOf(llhStation));
        testkit::BoxAnswerer answerer(kStationQuestion, press.button);
        EXPECT_EQ(editor->ConfirmDelete(), press.answer) << press.button;
        ASSERT_TRUE(answerer.Found());
        EXPECT_TRUE(answerer.Seen().hasIcon);
        EXPECT_EQ(answerer.Seen().buttons.size(), 3u);
        EXPECT_EQ(editor->GetDeleteMode(), press.mode) << press.button;
        SvrDeleteObject(editor);
    }
    // Cancel on the page's Delete leaves the station in place.
    SelectRecord(llhStation);
    {
        testkit::BoxAnswerer answerer(kStationQuestion, IDCANCEL);
        EXPECT_EQ(view->DeleteRecord(), 0);
        EXPECT_TRUE(answerer.Found());
    }
    EXPECT_GE(RowOf(llhStation), 0);

    // The observations before and after the WGS84 record both name H1 as their source, so both
    // must follow the station to "H9"; the WGS84 record between them does not end the station's
    // group.
    TypeInto(RowOf(llhStation), 3, "H9");
    EXPECT_EQ(Text(llhStation, ClassId::VRecLLHStation, 8), "H9");
    EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "H9");
    EXPECT_EQ(Text(after, ClassId::VRecObservation, RecObservationProp::SourcePointId), "H9")
        << "a WGS84 point is no station";
    // The opposite case: "W9" is stored in the WGS84 record itself, while the observation right
    // after it keeps "H9".
    TypeInto(RowOf(wgs), 3, "W9");
    EXPECT_EQ(Text(wgs, ClassId::VRecWGS84LLH, 7), "W9");
    EXPECT_EQ(Text(after, ClassId::VRecObservation, RecObservationProp::SourcePointId), "H9")
        << "a WGS84 point id goes nowhere";

    // Yes deletes the station and keeps what follows it.
    SelectRecord(llhStation);
    {
        testkit::BoxAnswerer answerer(kStationQuestion, IDYES);
        EXPECT_EQ(view->DeleteRecord(), 1);
        EXPECT_TRUE(answerer.Found());
    }
    Pump();
    EXPECT_EQ(RowOf(llhStation), -1);
    EXPECT_GE(RowOf(obs), 0);
}

TEST_F(Transform, EveryEditorAnswersItsClassPointIdsAndRows) {
    OpenPage();
    struct Answer {
        uint32_t editor;
        uint32_t record;
        uint32_t pointIdClass; // 0: none
        uint16_t pointIdIndex;
        uint32_t cells;
    };
    // The record classes are written as numbers and not as ClassId names, so a constant whose
    // value changes is caught here. A class of 0 marks the transformation, which has no point id.
    const Answer answers[] = {
        {Ed::VFBTransform, 0x434D, 0, 0, 5},
        {Ed::VFBWGS84LLH, 0x434E, 0x434E, 7, 9},
        {Ed::VFBLocalLLH, 0x434F, 0x434F, 7, 9},
        {Ed::VFBLLHStation, 0x434C, 0x434C, 8, 10},
    };
    for (const Answer& a : answers) {
        // These answers do not depend on a record, so the editor is made with record id 0 and
        // inserts no rows.
        VFBInterface* editor = NewEditor(a.editor, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetRecordClassId(), a.record);
        EXPECT_EQ(editor->GetInsertPlacement(), InsertPlacement::AfterCurrent);
        EXPECT_FALSE(editor->HasPointId());
        EXPECT_EQ(editor->GetCellCount(), a.cells);
        if (a.pointIdClass) {
            EXPECT_TRUE(editor->IsPointIdProperty(a.pointIdClass, a.pointIdIndex));
        } else {
            EXPECT_FALSE(editor->IsPointIdProperty(0x434D, 0));
        }
        // Index 0 of the LLH classes is the reduced id; index 7 or 8 holds the recorded one, which
        // is what an edit or a propagation has to recognise.
        EXPECT_FALSE(editor->IsPointIdProperty(0x434E, 0)) << "never the reduced id";
        SvrDeleteObject(editor);
    }
    int32_t local = Llh(ClassId::VRecLocalLLH, "L1");
    // The record now has two different ids, "L1" recorded and "R1" reduced, so the checks below
    // can tell which of them is shown and returned.
    SetText(local, ClassId::VRecLocalLLH, 0, "R1");
    ASSERT_TRUE(Insert(Ed::VFBLocalLLH, local));
    int row = RowOf(local);
    EXPECT_EQ(Cell(row, 0), "R1");
    EXPECT_EQ(Cell(row, 1), "LocalLLH");
    // The record takes three rows, and nothing follows it on the page.
    EXPECT_EQ(Rows(), row + 3);
    // rfind with position 0 looks at the start of the text alone, so a result of 0 means that the
    // cell begins with the label, whatever value comes after it.
    EXPECT_EQ(Cell(row + 1, 3).rfind("Latitude: ", 0), 0u) << Cell(row + 1, 3);
    EXPECT_EQ(Cell(row + 2, 4).rfind("Method: ", 0), 0u) << Cell(row + 2, 4);
    VFBInterface* editor = NewEditor(Ed::VFBLocalLLH, local);
    VString* id = nullptr;
    // GetPointId gives the reduced "R1", as the tree column does, although IsPointIdProperty names
    // the recorded id at index 7. The string is the caller's to release.
    editor->GetPointId(&id);
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->GetText(), "R1");
    id->Release();
    SvrDeleteObject(editor);
}

} // namespace
