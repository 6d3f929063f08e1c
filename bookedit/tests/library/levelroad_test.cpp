// The levelling, road design and road template editors on a real page: one table of insert
// rules over the three families at a given current row, the records that always go after the
// last row, rows read back from the tree control kit, a road station's point id typed into
// its cell and carried to the observations after it, and its deletion without a question.
#include "pagefixture.h"

#include <map>

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/recobservation.h"
#include "treekit/treekit.h"

namespace {

namespace Ed = ClassId;

// Ties one editor class to the record class it shows. Tests add a record of class record to the
// database, then let an editor of class editor build its rows on the page.
struct Kind {
    // More than a failure label: two tests compare it with the text in column 1 of the record's
    // first row, so for the kinds used there it has to match the displayed text exactly, as "HORZ
    // ALIGN" or "TEMP-SIDESLOPE(grade)".
    const char* name;
    uint32_t editor;
    uint32_t record;
};

const Kind kNote = {"NOTE", Ed::VFBNote, ClassId::VRecNote};
const Kind kLevelInst = {"LINSTR", Ed::VFBLevelInst, ClassId::VRecLevelInst};
const Kind kLevelElev = {"LELEV", Ed::VFBLevelElev, ClassId::VRecLevelElev};
const Kind kLevelStn = {"LSTN", Ed::VFBLevelStn, ClassId::VRecLevelStn};
const Kind kObs1 = {"LOBS1W", Ed::VFBLevelObs1, ClassId::VRecLevelObs1};
const Kind kObs3 = {"LOBS3W", Ed::VFBLevelObs3, ClassId::VRecLevelObs3};
const Kind kOffset = {"OFFSET", Ed::VFBLevelOffset, ClassId::VRecLevelOffset};
const Kind kRoad = {"ROAD", Ed::VFBRoadName, ClassId::VRecRoadName};
const Kind kRoadStation = {"RSTN", Ed::VFBRoadStation, ClassId::VRecRoadStation};
const Kind kRoadPosition = {"RPOS", Ed::VFBRoadPosition, ClassId::VRecRoadPosition};
const Kind kRoadCheck = {"RCHK", Ed::VFBRoadCheck, ClassId::VRecRoadCheck};
const Kind kTemplate = {"TEMP", Ed::VFBTemplate, ClassId::VRecTemplate};

// Everything that must have a ROAD record at or above it, besides the road check.
const Kind kBelowRoad[] = {
    kRoadStation,
    kRoadPosition,
    {"HORZ ALIGN", Ed::VFBHorizAlign, ClassId::VRecHorizAlign},
    {"HORZ POINT", Ed::VFBHorizPoint, ClassId::VRecHorizPoint},
    {"HORZ STRAIGHT", Ed::VFBHorizStrt, ClassId::VRecHorizStrt},
    {"HORZ ARC", Ed::VFBHorizArc, ClassId::VRecHorizArc},
    {"HORZ SPIRAL", Ed::VFBHorizSpiral, ClassId::VRecHorizSpiral},
    {"VERT ALIGN", Ed::VFBVertAlign, ClassId::VRecVertAlign},
    {"CIRCULAR VC", Ed::VFBCircVC, ClassId::VRecCircVC},
    {"PARABOLIC VC", Ed::VFBParabVC, ClassId::VRecParabVC},
    {"VERT POINT", Ed::VFBVertPoint, ClassId::VRecVertPoint},
    {"XSEC", Ed::VFBCrossSect, ClassId::VRecCrossSect},
};

// Everything that must have a TEMP record at or above it.
const Kind kBelowTemplate[] = {
    {"TEMP-OFS", Ed::VFBTemplOffset, ClassId::VRecTemplOffset},
    {"TEMP-GRADE", Ed::VFBTemplGrade, ClassId::VRecTemplGrade},
    {"TEMP-SIDESLOPE(grade)", Ed::VFBTemplSlope, ClassId::VRecTemplSlope},
    {"TEMP-ELEMENT", Ed::VFBTemplElement, ClassId::VRecTemplElement},
    {"TEMP-SIDESLOPE(batter)", Ed::VFBTemplSSlope, ClassId::VRecTemplSSlope},
    {"APPLY SUPER", Ed::VFBAppSuperElev, ClassId::VRecAppSuperElev},
    {"DEFINE SUPER", Ed::VFBDefSuperElev, ClassId::VRecDefSuperElev},
};

// Keyed by the numbers in RuleCase::message. The lookup uses at(), which throws for an unknown
// number, so a case with a new number needs its text added here first.
const std::map<unsigned, std::string> kMessages = {
    {1031, "This record type can only be inserted after an existing RSTN record"},
    {1032, "This record type can only be inserted after an existing ROAD NAME record"},
    {1033, "This record type can only be inserted after an existing TEMP record"},
    {1034, "This record type can only be inserted after an existing LEVEL STATION record"},
    {1035, "This record type can only be inserted after an existing LEVEL OBSERVATION record"},
};

// One insert attempt: lay out the page, make a row current, try to insert one more record, and
// compare the outcome with message.
struct RuleCase {
    std::string name;
    std::vector<Kind> page; // the rows already there
    // An index into page, not a row number. Records can take several rows, so the test turns the
    // index into a row through the record ids that Fill returns.
    int at;                 // the record whose first row is current; -1: no current row
    Kind inserted;
    // Serves two purposes: zero or not decides whether the insert must succeed, and a nonzero
    // value picks the refusal text from kMessages.
    unsigned message; // 0: accepted
};

// Yields 80 cases: 16 written out, three for each of the 12 kinds in kBelowRoad and four for each
// of the 7 in kBelowTemplate. A kind added to either table is therefore covered without a new line
// here.
std::vector<RuleCase> RuleCases() {
    // The refusals differ in how far they look. LOBS1W, LOBS3W and RCHK are satisfied by a fitting
    // record further up. OFFSET needs the current row itself to belong to an observation and a
    // LSTN above it as well: {LSTN, LOBS1W, LELEV} with the LELEV current is refused although an
    // observation stands just above, and a lone LOBS1W is refused for want of the LSTN.
    std::vector<RuleCase> cases = {
        {"LOBS1W without any LSTN", {kLevelInst, kLevelElev}, 1, kObs1, 1034},
        {"LOBS3W on an empty book", {}, -1, kObs3, 1034},
        {"LOBS1W under a LSTN", {kLevelStn, kLevelElev}, 1, kObs1, 0},
        {"LOBS3W under a LSTN", {kLevelStn}, 0, kObs3, 0},
        {"OFFSET without a LSTN above", {kObs1}, 0, kOffset, 1035},
        {"OFFSET on a LSTN row", {kLevelStn}, 0, kOffset, 1035},
        {"OFFSET on a LSTN row below an observation", {kLevelStn, kObs1, kLevelStn}, 2, kOffset, 1035},
        {"OFFSET on a LELEV row below an observation", {kLevelStn, kObs1, kLevelElev}, 2, kOffset, 1035},
        {"OFFSET on a LOBS1W row below a LSTN", {kLevelStn, kObs1}, 1, kOffset, 0},
        {"OFFSET on a LOBS3W row below a LSTN", {kLevelStn, kObs3}, 1, kOffset, 0},
        {"RCHK with a ROAD but no road station", {kRoad, kNote}, 1, kRoadCheck, 1031},
        {"RCHK with a road station further up",
         {kRoad, kRoadStation, kRoadPosition, kNote},
         3,
         kRoadCheck,
         0},
        {"RCHK with a road station below the current row", {kRoad, kNote, kRoadStation}, 1, kRoadCheck, 1031},
        {"TEMP on an empty book", {}, -1, kTemplate, 0},
        {"ROAD before anything", {kNote}, 0, kRoad, 0},
        {"LINSTR anywhere", {kNote}, 0, kLevelInst, 0},
    };
    for (const Kind& kind : kBelowRoad) {
        // The ROAD is on the page but below the current row, which shows that the rule looks
        // upwards from that row and not over the whole page.
        cases.push_back({std::string(kind.name) + " before any ROAD", {kNote, kRoad}, 0, kind, 1032});
        cases.push_back({std::string(kind.name) + " on an empty book", {}, -1, kind, 1032});
        cases.push_back({std::string(kind.name) + " below a ROAD", {kRoad, kNote}, 1, kind, 0});
    }
    for (const Kind& kind : kBelowTemplate) {
        cases.push_back({std::string(kind.name) + " on an empty book", {}, -1, kind, 1033});
        cases.push_back({std::string(kind.name) + " before any TEMP", {kNote, kTemplate}, 0, kind, 1033});
        cases.push_back(
            {std::string(kind.name) + " with a TEMP further up", {kTemplate, kNote, kNote}, 2, kind, 0});
        // With no current row the TEMP at the top still counts, so -1 does not mean that nothing
        // stands above. The refusal for the same -1 on an empty book comes from the missing TEMP
        // alone.
        cases.push_back(
            {std::string(kind.name) + " without a current row", {kNote, kTemplate, kNote}, -1, kind, 0});
    }
    return cases;
}

class RoadLevel : public PageTest {
protected:
    // Adds and inserts the records in the given order and returns their ids in that order, so
    // ids[i] belongs to kinds[i]. No CheckRule flag is passed, because some cases need pages the
    // rules would refuse, such as a LOBS1W with no LSTN.
    std::vector<int32_t> Fill(const std::vector<Kind>& kinds) {
        std::vector<int32_t> ids;
        for (const Kind& kind : kinds) {
            ids.push_back(AddRecord(0, kind.record));
            EXPECT_TRUE(Insert(kind.editor, ids.back())) << kind.name;
        }
        return ids;
    }
    // Copies the text before giving back the string the editor handed out. A null string becomes
    // "(none)", so a missing message shows up as a readable mismatch.
    std::string ErrorText(VFBInterface* editor) {
        VString* text = nullptr;
        editor->GetInsertErrorText(&text);
        std::string result = text ? text->GetText() : "(none)";
        if (text) text->Release();
        return result;
    }
    // The first cell of the row's binding in the column; null when none.
    const CellDescr* CellAt(int row, int column) {
        FBItemDescr* binding = Binding(row);
        // The null test sits in the loop condition, so a row without a binding falls through to
        // the null result. The pointer returned leads into the binding itself and should be used
        // before the rows are cleared or rebuilt.
        for (uint8_t c = 0; binding && c < binding->CellCount; ++c)
            if (binding->Cells[c].Column == column) return &binding->Cells[c];
        return nullptr;
    }
    // The index counts within classId, which may be a base class of the record's own class. The
    // mid wire of a three-wire record, for instance, is index 2 of VRecLevelObs1. The value is
    // handed over by address, so the property has to be a double.
    void SetNumber(int32_t id, uint32_t classId, uint16_t index, double value) {
        VObject* record = database->GetObject(id, 0);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(SvrSetPropValue(static_cast<VRtti*>(record), classId, index, &value));
        database->ReleaseObject(record);
    }
    // Types the text into the cell as a user would: the first character opens the edit box.
    void TypeInto(int row, int column, const std::string& text) {
        ASSERT_TRUE(page->SetCurrentCell(row, column));
        for (size_t i = 0; i < text.size(); ++i) {
            // The edit box does not exist until the tree has received the first character, so the
            // target is looked up again for each one. For "55" the first 5 goes to the tree and
            // the second to the edit box.
            HWND target = i == 0 ? tree : GetDlgItem(tree, kTreeEditEditId);
            ASSERT_NE(target, nullptr);
            // The cast to unsigned char keeps characters above 127 from being sign-extended into a
            // wrong WPARAM. SendMessage returns only after the character is handled, so the edit
            // box can be looked up straight away on the next pass.
            SendMessageA(target, WM_CHAR, WPARAM((unsigned char)text[i]), 1);
        }
        // Return goes to the edit box, not the tree, and commits the text. The edit box being gone
        // afterwards is the sign that the entry was finished.
        SendMessageA(GetDlgItem(tree, kTreeEditEditId), WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        EXPECT_EQ(GetDlgItem(tree, kTreeEditEditId), nullptr) << "the editor closed";
    }
};

// Runs the table on one page, cleared before each case. The check is asked twice, once through
// IsInsertValid and once through InsertRows with CheckRule, and both have to give the same answer.
TEST_F(RoadLevel, InsertRulesOfTheThreeFamiliesAnswerFromTheCurrentRow) {
    OpenPage();
    for (const RuleCase& c : RuleCases()) {
        page->ClearRows();
        std::vector<int32_t> ids = Fill(c.page);
        int32_t id = AddRecord(0, c.inserted.record);
        // RowOf gives the first row of the record, so a current row inside a record's detail rows
        // is not covered by this table.
        int at = c.at < 0 ? -1 : RowOf(ids[c.at]);
        VFBInterface* editor = NewEditor(c.inserted.editor, id, -1, at);
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_EQ(editor->IsInsertValid(), c.message == 0) << c.name;
        // Counted after IsInsertValid and just before InsertRows, so a difference can only come
        // from the insert itself.
        int before = Rows();
        EXPECT_EQ(editor->InsertRows(InsertFlags::CheckRule), c.message == 0) << c.name;
        if (c.message) {
            EXPECT_EQ(Rows(), before) << c.name << ": nothing is made";
            // The text is fetched from the same editor that has just refused, since the editor is
            // what knows which rule failed.
            EXPECT_EQ(ErrorText(editor), kMessages.at(c.message)) << c.name;
        } else {
            EXPECT_GE(RowOf(id), 0) << c.name;
        }
        // The test owns the editor it got from NewEditor and deletes it on accepted and refused
        // inserts alike. The inserted rows are checked before this point.
        SvrDeleteObject(editor);
    }
}

// Tries two current rows that are far from the end, the very first row and the one after the level
// station's first row, to show that the current row has no influence on these three kinds.
TEST_F(RoadLevel, InstrumentRoadAndTemplateNamesGoAfterTheLastRowWhateverRowIsCurrent) {
    OpenPage();
    for (const Kind& kind : {kLevelInst, kRoad, kTemplate}) {
        page->ClearRows();
        std::vector<int32_t> ids = Fill({kNote, kLevelStn, kNote});
        // Both values are worked out before the first insert. They stay valid for the second pass
        // because the new record lands below them.
        for (int at : {0, RowOf(ids[1]) + 1}) {
            int32_t id = AddRecord(0, kind.record);
            int rows = Rows();
            ASSERT_TRUE(Insert(kind.editor, id, InsertFlags::CheckRule, -1, at)) << kind.name;
            // Rows count from 0, so the row count taken before the insert is the index the new
            // record's first row must get. Any smaller index would mean it was put between
            // existing rows.
            EXPECT_EQ(RowOf(id), rows) << kind.name << " at row " << at;
            EXPECT_EQ(Cell(RowOf(id), 1), kind.name);
        }
        // The record id 0 is enough here, as the editor is only asked for its placement and
        // inserts nothing.
        VFBInterface* editor = NewEditor(kind.editor, 0);
        EXPECT_EQ(editor->GetInsertPlacement(), InsertPlacement::AfterLast) << kind.name;
        SvrDeleteObject(editor);
    }
}

// Pins down the fixed answers of the editor classes, which come from the class and need no record,
// so the editors are made with record id 0.
TEST_F(RoadLevel, EveryEditorAnswersItsClassPlacementAndPointIds) {
    OpenPage();
    struct Answer {
        uint32_t editor;
        uint32_t record;
        uint32_t placement;
        bool hasPointId;
        // The class that declares the property, which need not be the record's own: the road
        // station is 0x4320 but its point id is property 4 of 0x431F.
        uint32_t pointIdClass; // 0: no point id property
        uint16_t pointIdIndex;
    };
    // The record classes and placements are plain numbers on purpose of comparison: a constant
    // that changes its value fails here, where a table written with the same constants would
    // follow it. Placement 2 is InsertPlacement::AfterLast, held by the three kinds tested above.
    const Answer answers[] = {
        {Ed::VFBLevelInst, 0x4324, 2, false, 0, 0},       {Ed::VFBLevelElev, 0x4325, 3, true, 0x4325, 3},
        {Ed::VFBLevelStn, 0x4326, 1, false, 0, 0},        {Ed::VFBLevelObs1, 0x4327, 1, false, 0, 0},
        {Ed::VFBLevelObs3, 0x4328, 1, false, 0, 0},       {Ed::VFBLevelOffset, 0x4329, 1, false, 0, 0},
        {Ed::VFBRoadStation, 0x4320, 1, true, 0x431F, 4}, {Ed::VFBRoadPosition, 0x4321, 3, true, 0x431F, 4},
        {Ed::VFBRoadCheck, 0x4322, 1, false, 0, 0},       {Ed::VFBRoadName, 0x4323, 2, false, 0, 0},
        {Ed::VFBHorizAlign, 0x432E, 1, false, 0, 0},      {Ed::VFBHorizPoint, 0x432F, 1, false, 0, 0},
        {Ed::VFBHorizStrt, 0x4330, 1, false, 0, 0},       {Ed::VFBHorizArc, 0x4332, 1, false, 0, 0},
        {Ed::VFBHorizSpiral, 0x4333, 1, false, 0, 0},     {Ed::VFBVertAlign, 0x4335, 1, false, 0, 0},
        {Ed::VFBCircVC, 0x4336, 1, false, 0, 0},          {Ed::VFBParabVC, 0x4337, 1, false, 0, 0},
        {Ed::VFBVertPoint, 0x4338, 1, false, 0, 0},       {Ed::VFBCrossSect, 0x4339, 1, false, 0, 0},
        {Ed::VFBTemplate, 0x433A, 2, false, 0, 0},        {Ed::VFBTemplOffset, 0x433B, 1, false, 0, 0},
        {Ed::VFBTemplGrade, 0x433C, 1, false, 0, 0},      {Ed::VFBTemplSlope, 0x433D, 1, false, 0, 0},
        {Ed::VFBTemplElement, 0x4340, 1, false, 0, 0},    {Ed::VFBTemplSSlope, 0x4341, 1, false, 0, 0},
        {Ed::VFBAppSuperElev, 0x433F, 1, false, 0, 0},    {Ed::VFBDefSuperElev, 0x433E, 1, false, 0, 0},
    };
    for (const Answer& a : answers) {
        VFBInterface* editor = NewEditor(a.editor, 0);
        ASSERT_NE(editor, nullptr) << std::hex << a.editor;
        EXPECT_EQ(editor->GetMetaClass()->GetId(), a.editor);
        EXPECT_TRUE(editor->GetMetaClass()->IsKindOf(Ed::VFBInterface));
        EXPECT_EQ(editor->GetRecordClassId(), a.record) << std::hex << a.editor;
        EXPECT_EQ(editor->GetInsertPlacement(), a.placement) << std::hex << a.editor;
        EXPECT_EQ(editor->HasPointId(), a.hasPointId) << std::hex << a.editor;
        EXPECT_TRUE(editor->CanDelete());
        EXPECT_TRUE(editor->ConfirmDelete()) << "no question";
        EXPECT_EQ(editor->GetDeleteMode(), DeleteMode::None);
        // Editors without a point id property skip the positive check. The derivation code below
        // is the negative check that applies to them all.
        if (a.pointIdClass) {
            EXPECT_TRUE(editor->IsPointIdProperty(a.pointIdClass, a.pointIdIndex));
        }
        EXPECT_FALSE(editor->IsPointIdProperty(ClassId::VRecBase, RecBaseProp::DerivationCode));
        EXPECT_GT(editor->GetCellCount(), 1u);
        SvrDeleteObject(editor);
    }
}

// The record's values come from two classes: the low and top wire are declared by VRecLevelObs3,
// while distance, vertical offset and mid wire are inherited from VRecLevelObs1. The rows must mix
// both in the right columns.
TEST_F(RoadLevel, AThreeWireObservationShowsItsWiresOnItsThirdRow) {
    OpenPage();
    int32_t station = AddRecord(0, ClassId::VRecLevelStn);
    int32_t id = AddRecord(0, ClassId::VRecLevelObs3);
    // The values are stored before the insert, so the rows are built from them and no refresh is
    // needed.
    SetNumber(id, ClassId::VRecLevelObs1, 1, 25.5);  // Distance
    SetNumber(id, ClassId::VRecLevelObs1, 7, 0.125); // Vert Offset
    SetNumber(id, ClassId::VRecLevelObs3, 1, 1.1);   // Low Wire
    SetNumber(id, ClassId::VRecLevelObs1, 2, 1.2);   // Mid Wire
    SetNumber(id, ClassId::VRecLevelObs3, 0, 1.3);   // Top Wire
    ASSERT_TRUE(Insert(Ed::VFBLevelStn, station));
    ASSERT_TRUE(Insert(Ed::VFBLevelObs3, id));
    int row = RowOf(id);
    // The observation is the last record on the page, so this says that it takes exactly four
    // rows: a first row and three detail rows.
    ASSERT_EQ(Rows(), row + 4);
    EXPECT_EQ(Cell(row, 1), "LOBS3W");
    EXPECT_EQ(Cell(row, 0), "") << "no reduced id";
    // rfind with position 0 tests whether the text starts with the given label and number.
    // Whatever follows, such as further decimals, is left open, and the cell text is printed on
    // failure.
    EXPECT_EQ(Cell(row + 1, 3).rfind("Distance: 25.5", 0), 0u) << Cell(row + 1, 3);
    EXPECT_EQ(Cell(row + 1, 4), "") << "column 4 of the second row stays empty";
    EXPECT_EQ(Cell(row + 1, 5).rfind("Vert Offset: 0.125", 0), 0u) << Cell(row + 1, 5);
    EXPECT_EQ(Cell(row + 2, 3).rfind("Low Wire: 1.1", 0), 0u) << Cell(row + 2, 3);
    EXPECT_EQ(Cell(row + 2, 4).rfind("Mid Wire: 1.2", 0), 0u) << Cell(row + 2, 4);
    EXPECT_EQ(Cell(row + 2, 5).rfind("Top Wire: 1.3", 0), 0u) << Cell(row + 2, 5);
    EXPECT_EQ(Cell(row + 3, 3).rfind("IsABs: ", 0), 0u) << Cell(row + 3, 3);
    EXPECT_EQ(Cell(row + 3, 4).rfind("IsATP: ", 0), 0u) << Cell(row + 3, 4);
    // Neighbouring cells of one row name different classes. A cell's property index is only
    // meaningful together with its ClassId, so the inherited wire has to name the base class.
    EXPECT_EQ(CellAt(row + 2, 3)->ClassId, ClassId::VRecLevelObs3);
    EXPECT_EQ(CellAt(row + 2, 4)->ClassId, ClassId::VRecLevelObs1) << "the inherited mid wire";
}

// Two properties are easy to confuse here: property 0, "E7", is shown in column 0 and returned by
// GetPointId, while property 3, "7", is the one displayed as PointID in column 3.
TEST_F(RoadLevel, OnlyTheLevelElevationShowsAReducedIdAndHasAPointId) {
    OpenPage();
    int32_t elev = AddRecord(0, ClassId::VRecLevelElev);
    SetText(elev, ClassId::VRecLevelElev, 0, "E7");
    SetText(elev, ClassId::VRecLevelElev, 3, "7");
    int32_t station = AddRecord(0, ClassId::VRecLevelStn);
    ASSERT_TRUE(Insert(Ed::VFBLevelElev, elev));
    ASSERT_TRUE(Insert(Ed::VFBLevelStn, station));
    EXPECT_EQ(Cell(RowOf(elev), 0), "E7");
    EXPECT_EQ(Cell(RowOf(elev), 3), "PointID: 7");
    // Stronger than an empty text: the station's binding has no cell for column 0 at all.
    EXPECT_EQ(CellAt(RowOf(station), 0), nullptr);
    VFBInterface* editor = NewEditor(Ed::VFBLevelElev, elev);
    VString* id = nullptr;
    editor->GetPointId(&id);
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->GetText(), "E7");
    id->Release();
    SvrDeleteObject(editor);
}

TEST_F(RoadLevel, ATemplateElementCarriesItsDerivationCodeInItsFirstRowOnly) {
    OpenPage();
    std::vector<int32_t> ids;
    // The kinds are picked by position: index 3 is TEMP-ELEMENT and index 5 is APPLY SUPER.
    // Reordering kBelowTemplate changes what is tested here, and the texts checked at the end
    // would no longer fit.
    for (const Kind& kind : {kTemplate, kBelowTemplate[3], kBelowTemplate[5]}) {
        int32_t id = AddRecord(0, kind.record);
        ids.push_back(id);
        ASSERT_TRUE(Insert(kind.editor, id));
        int first = RowOf(id);
        const CellDescr* code = CellAt(first, 2);
        ASSERT_NE(code, nullptr) << kind.name;
        EXPECT_EQ(code->ClassId, ClassId::VRecBase);
        EXPECT_EQ(code->Index, RecBaseProp::DerivationCode);
        EXPECT_EQ(code->ValueFlag, 0u);
        EXPECT_EQ(code->EditableFlag, 1u);
        // Running up to Rows() covers just this record's rows, because the record was inserted
        // last. Checks on an earlier record would need its own end row.
        for (int row = first + 1; row < Rows(); ++row)
            EXPECT_EQ(CellAt(row, 2), nullptr) << kind.name << " row " << row - first;
        for (int row = first; row < Rows(); ++row)
            for (uint8_t c = 0; c < Binding(row)->CellCount; ++c) {
                EXPECT_EQ(Binding(row)->Cells[c].EditableFlag, 1u) << kind.name;
                EXPECT_EQ(Binding(row)->Cells[c].Component, 0u) << kind.name;
            }
    }
    // The element was second in the loop. Its row is looked up again by id, since another record
    // has been inserted since.
    int element = RowOf(ids[1]);
    ASSERT_EQ(Cell(element, 1), "TEMP-ELEMENT");
    EXPECT_EQ(CellAt(element, 6)->ValueFlag, 0u) << "the feature code has no value flag";
    EXPECT_EQ(Cell(element + 1, 3).rfind("Offset: ", 0), 0u) << Cell(element + 1, 3);
    EXPECT_EQ(Cell(element + 2, 4).rfind("Widening: ", 0), 0u) << Cell(element + 2, 4);
}

// Uses one point with its coordinates in the first row and one station with them in the second, so
// both layouts are checked for swapping columns 3 and 4.
TEST_F(RoadLevel, PointsShowNorthAndEastInTheUnitsOrder) {
    OpenPage();
    int32_t road = AddRecord(0, ClassId::VRecRoadName);
    int32_t point = AddRecord(0, ClassId::VRecHorizPoint);
    int32_t station = AddRecord(0, ClassId::VRecRoadStation);
    // Index 0 is shown as north and index 1 as east. The two values differ, so a swap of labels
    // without their values, or the reverse, is noticed.
    SetNumber(point, ClassId::VRecHorizPoint, 0, 5000.0);
    SetNumber(point, ClassId::VRecHorizPoint, 1, 2000.0);
    for (bool northFirst : {true, false}) {
        page->ClearRows();
        // Set after clearing and before inserting, so the rows are built in the order under test.
        // The same three records serve both passes; only their rows are made anew.
        SetNorthFirst(northFirst);
        ASSERT_TRUE(Insert(Ed::VFBRoadName, road));
        ASSERT_TRUE(Insert(Ed::VFBHorizPoint, point));
        ASSERT_TRUE(Insert(Ed::VFBRoadStation, station));
        int row = RowOf(point);
        EXPECT_EQ(Cell(row, northFirst ? 3 : 4).rfind("North: 5000", 0), 0u) << Cell(row, 3);
        EXPECT_EQ(Cell(row, northFirst ? 4 : 3).rfind("East: 2000", 0), 0u) << Cell(row, 4);
        row = RowOf(station) + 1;
        EXPECT_EQ(Cell(row, northFirst ? 3 : 4).rfind("North: ", 0), 0u) << Cell(row, 3);
        EXPECT_EQ(Cell(row, northFirst ? 4 : 3).rfind("East: ", 0), 0u) << Cell(row, 4);
        EXPECT_EQ(Cell(row, 5).rfind("Elev: ", 0), 0u) << Cell(row, 5);
        EXPECT_EQ(Cell(row + 1, 3).rfind("Station: ", 0), 0u) << Cell(row + 1, 3);
        EXPECT_EQ(Level(RowOf(station)), 1) << "a station's summary row";
    }
}

// The order in which the records are added matters, because the page is loaded from the database
// and the range follows that order: station, observation, check, observation, level station,
// observation. The road check does not end the range, so obs2 is still reached; the level station
// does.
TEST_F(RoadLevel, ARoadStationIdTypedByKeysReachesTheObservationsUpToTheNextStation) {
    OpenPage();
    int32_t road = AddRecord(0, ClassId::VRecRoadName);
    int32_t station = AddRecord(0, ClassId::VRecRoadStation);
    SetText(station, ClassId::VNEEBase, NEEBaseProp::PointId, "1");
    // The second argument is the source point id. It equals the station's old id "1" in all three
    // observations, so "beyond" staying unchanged is due to its place and not to a different id.
    int32_t obs1 = Observation("2", "1");
    int32_t check = AddRecord(0, ClassId::VRecRoadCheck);
    int32_t obs2 = Observation("3", "1");
    int32_t levelStation = AddRecord(0, ClassId::VRecLevelStn);
    int32_t beyond = Observation("4", "1");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_EQ(Cell(RowOf(check), 1), "RCHK");
    ASSERT_EQ(Cell(RowOf(levelStation), 1), "LSTN");

    // Column 3 of the station's first row holds its point id. Typing through the window messages
    // exercises the whole way from key to database, which SetText would bypass.
    TypeInto(RowOf(station), 3, "55");
    EXPECT_EQ(Text(station, ClassId::VNEEBase, NEEBaseProp::PointId), "55");
    for (int32_t obs : {obs1, obs2})
        EXPECT_EQ(Text(obs, ClassId::VRecObservation, RecObservationProp::SourcePointId), "55");
    EXPECT_EQ(Text(beyond, ClassId::VRecObservation, RecObservationProp::SourcePointId), "1")
        << "a level station ends the range";
    (void)road;

    // A road position's id is its own: the observations keep theirs.
    int32_t position = AddRecord(0, ClassId::VRecRoadPosition);
    // The position was added to the database only, so it has no row to type into until the page is
    // loaded again.
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    TypeInto(RowOf(position), 3, "66");
    EXPECT_EQ(Text(position, ClassId::VNEEBase, NEEBaseProp::PointId), "66");
    EXPECT_EQ(Text(beyond, ClassId::VRecObservation, RecObservationProp::SourcePointId), "1");
}

TEST_F(RoadLevel, DeletingARoadStationAsksNothingAndTakesItsRecordsAlong) {
    OpenPage();
    int32_t road = AddRecord(0, ClassId::VRecRoadName);
    int32_t station = AddRecord(0, ClassId::VRecRoadStation);
    int32_t obs = Observation("2", "1");
    ASSERT_TRUE(Insert(Ed::VFBRoadName, road));
    ASSERT_TRUE(Insert(Ed::VFBRoadStation, station));
    ASSERT_TRUE(Insert(Ed::VFBObservation, obs));
    // Confirms that the observation hangs one level under the station. Without that nesting its
    // disappearance below would prove nothing about the delete mode.
    ASSERT_EQ(Level(RowOf(obs)), Level(RowOf(station)) + 1);
    int row = RowOf(station);
    // Both the page's current cell and the tree's selected row are put on the station before the
    // command runs, as a click on the row would leave them.
    ASSERT_TRUE(page->SetCurrentCell(row, 0));
    SendMessageA(tree, TKM_SETSELECTEDROW, row, 0);
    // A question box would hold the command here until answered.
    EXPECT_EQ(view->DeleteRecord(), 1);
    Pump();
    EXPECT_EQ(RowOf(station), -1);
    EXPECT_EQ(RowOf(obs), -1) << "delete mode 0 takes the records under the station";
    EXPECT_EQ(RowOf(road), 0);
    EXPECT_EQ(Rows(), 1);
    // Undo has to restore the rows at their old places: the road keeps row 0, the station takes
    // rows 1 to 3, and so the observation starts at row 4.
    EXPECT_EQ(view->Undo(), 1);
    EXPECT_EQ(RowOf(station), 1);
    EXPECT_EQ(RowOf(obs), 4);
}

TEST_F(RoadLevel, ARoadDesignAndTemplateBook) {
    OpenPage();
    SetNorthFirst(true);
    // The order satisfies the rules as the book grows: ROAD comes before the kinds that need it,
    // RCHK follows the RSTN contained in kBelowRoad, and TEMP precedes its own kinds. Moving RCHK
    // or TEMP would make an insert with CheckRule fail.
    std::vector<Kind> kinds = {kRoad};
    for (const Kind& kind : kBelowRoad)
        kinds.push_back(kind);
    kinds.push_back(kRoadCheck);
    kinds.push_back(kTemplate);
    for (const Kind& kind : kBelowTemplate)
        kinds.push_back(kind);
    for (const Kind& kind : kinds) {
        int32_t id = AddRecord(0, kind.record);
        ASSERT_TRUE(Insert(kind.editor, id, InsertFlags::CheckRule)) << kind.name;
        EXPECT_EQ(Cell(RowOf(id), 1), kind.name);
    }
    // A book that fits the picture: a road, a station with its check, an alignment point, a
    // cross section and a template with an element and a super-elevation.
    page->ClearRows();
    // Index 3 of kBelowRoad is HORZ POINT and 11 is XSEC; in kBelowTemplate 3 is TEMP-ELEMENT and
    // 5 is APPLY SUPER. These positions have to be adapted when the tables change.
    for (const Kind& kind : {kRoad, kRoadStation, kRoadCheck, kBelowRoad[3], kBelowRoad[11], kTemplate,
                             kBelowTemplate[3], kBelowTemplate[5]})
        ASSERT_TRUE(Insert(kind.editor, AddRecord(0, kind.record), InsertFlags::CheckRule)) << kind.name;
    // The eight records take 17 rows together, the road one and the station three of them. A
    // layout that gains or loses a row in any of these editors changes the sum.
    EXPECT_EQ(Rows(), 17);
    Screenshot("bookedit_road_rows");
}

} // namespace
