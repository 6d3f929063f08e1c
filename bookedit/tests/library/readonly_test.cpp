// Rows the page keeps as they are, through the view's page under Xvfb: the field book and job
// header rows and, while the project is locked (it has more than one field book), the
// transformation record's rows take no edit in place, paste or cut, as they take no delete;
// and a delete the page refuses changes nothing, adds no undo entry and says why in a box.
#include "pagefixture.h"

#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recjob.h"
#include "recschema/recnote.h"
#include "recschema/rectransform.h"
#include "treekit/treekit.h"

namespace {

// Checks which rows the page refuses to change, and that a refusal leaves no trace. Each test
// builds its records in one field book, reloads the page so that their rows appear, and then runs
// a table of cases that set the project's lock and act on one record. The results are read from
// the tree, the stored records and the undo text, so a change that reached only one of them is
// still noticed.
class KeptRows : public PageTest {
protected:
    // Writes the property directly, so a case can lock the project although it holds a single
    // field book.
    void SetLocked(bool locked) {
        uint32_t value = locked ? 1 : 0;
        ASSERT_TRUE(SvrSetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject, ProjectProp::Locked,
                                    &value));
    }
    // Both texts are set before the record is listed, which gives it values to show and one, the
    // datum zone, to compare at the end.
    int32_t Transform() {
        return AddRecord(0, ClassId::VRecTransform, [](VRtti* record) {
            for (auto field : {std::make_pair(RecTransformProp::FileName, "ZONE55"),
                               std::make_pair(RecTransformProp::DatumZone, "MGA55")}) {
                VString* text = SvrCreateStringA(field.second, 0, -1);
                SvrSetPropValue(record, ClassId::VRecTransform, field.first, &text);
                text->Release();
            }
        });
    }
    // The first row of the record, from its first row on, that shows a value cell (label and
    // value), and that cell's column.
    std::pair<int, int> ValueCell(int32_t record) {
        // Stays within the record's own rows and ends where the next record begins. A record that
        // is not shown has row -1, so the loop does not run and the failure below is reported.
        for (int row = RowOf(record); row >= 0 && row < Rows() && Binding(row)->RecordId == record; ++row)
            for (uint8_t i = 0; Binding(row)->Cells && i < Binding(row)->CellCount; ++i)
                if (Binding(row)->Cells[i].ValueFlag) return {row, Binding(row)->Cells[i].Column};
        ADD_FAILURE() << "no value cell";
        return {-1, -1};
    }
    // Null when no edit in place is open, which is how the cases tell a refused edit from a
    // started one.
    HWND Editor() { return GetDlgItem(tree, kTreeEditEditId); }
    // Ends an edit that did open, so the next attempt starts without one; does nothing when the
    // edit was refused.
    void Escape() {
        if (HWND editor = Editor()) SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 1);
        Pump();
    }
};

} // namespace

TEST_F(KeptRows, HeaderRowsAndALockedTransformationTakeNoEditPasteOrCut) {
    OpenPage();
    int32_t job = AddRecord(0, ClassId::VRecJob);
    SetText(job, ClassId::VRecJob, RecJobProp::JobId, "Harbour");
    int32_t header = AddRecord(0, ClassId::VRecNote);
    SetText(header, ClassId::VRecBase, RecBaseProp::DerivationCode, "CP");
    SetText(header, ClassId::VRecNote, RecNoteProp::Note, "Sea Lvl Corr: Yes");
    int32_t xform = Transform();
    int32_t station = Station("5");
    int32_t observation = Observation("6", "5");
    // The records were added to the store behind the page's back, so the page has to load them
    // before their rows can be found.
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // The transformation comes twice, and only the lock differs, so the lock alone explains the
    // different results. The station is tried under the lock and still takes edits, which shows
    // that the lock does not hold every record.
    struct Case {
        const char* what;
        int32_t record;
        bool locked;
        bool changes;
    } cases[] = {
        {"the job header", job, false, false},
        {"a note of the job header", header, false, false},
        {"the transformation of a locked project", xform, true, false},
        {"the transformation of a project with one field book", xform, false, true},
        {"a station", station, true, true},
        {"an observation", observation, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLocked(c.locked);
        std::pair<int, int> cell = ValueCell(c.record);
        const std::string before = Cell(cell.first, cell.second);
        ASSERT_TRUE(page->SetCurrentCell(cell.first, cell.second));
        // Enter and a typed character are two separate ways into an edit, so each is tried from a
        // state with no editor open.
        SendMessageA(tree, WM_KEYDOWN, VK_RETURN, 1);
        EXPECT_EQ(Editor() != nullptr, c.changes) << "Enter";
        Escape();
        SendMessageA(tree, WM_CHAR, 'Q', 1);
        EXPECT_EQ(Editor() != nullptr, c.changes) << "a typed character";
        Escape();
        if (!c.changes) EXPECT_EQ(view->CanCut(), 0);
        // Copying the same cell first means there is something to paste that suits it, so a
        // refusal comes from the row and not from an empty clipboard.
        ASSERT_EQ(view->CopyCell(), 1);
        EXPECT_EQ(view->CanPaste(), c.changes ? 1 : 0);
        EXPECT_EQ(Cell(cell.first, cell.second), before);
    }
    // The cells were compared in the tree; this reads the stored values too, and the empty undo
    // text shows that no case left an entry.
    EXPECT_EQ(Text(job, ClassId::VRecJob, RecJobProp::JobId), "Harbour");
    EXPECT_EQ(Text(xform, ClassId::VRecTransform, RecTransformProp::DatumZone), "MGA55");
    EXPECT_EQ(UndoText(), "");
}

TEST_F(KeptRows, ARefusedDeleteChangesNothingAddsNoUndoEntryAndSaysWhy) {
    OpenPage();
    int32_t xform = Transform();
    int32_t scale = AddRecord(0, ClassId::VRecScale);
    int32_t atmosphere = AddRecord(0, ClassId::VRecAtmosphere);
    int32_t station = Station("5");
    int32_t observation = Observation("6", "5");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // The expected box text takes the record's name from its class, so it follows the description
    // if that changes.
    auto description = [](uint32_t recordClass) {
        return std::string(SvrGetMetaClass(recordClass)->GetDescription());
    };
    struct Case {
        const char* what;
        int32_t record;
        bool locked;
        std::string box; // "": no box, the record goes
    } cases[] = {
        {"the transformation of a locked project", xform, true,
         "The transformation record stays as it is while the project has more than one field book: nothing "
         "was deleted."},
        {"a scale record", scale, false,
         "The record \"" + description(ClassId::VRecScale) + "\" cannot be deleted: nothing was deleted."},
        {"an atmosphere record", atmosphere, false,
         "The record \"" + description(ClassId::VRecAtmosphere) +
             "\" cannot be deleted: nothing was deleted."},
        {"an observation", observation, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLocked(c.locked);
        // Taken anew for each case, so a case is compared with the state right before its own
        // delete.
        const std::vector<int32_t> members = Members();
        const int rows = Rows();
        const std::string undo = UndoText();
        SelectRecord(c.record);
        // The one delete that goes through, also under the lock: the record leaves both the page
        // and the list, and the undo text names the delete. It stands last, so the refused cases
        // run on an unchanged book.
        if (c.box.empty()) {
            EXPECT_EQ(view->DeleteRecord(), 1);
            Pump();
            EXPECT_EQ(RowOf(c.record), -1);
            EXPECT_EQ(Members().size(), members.size() - 1);
            EXPECT_EQ(UndoText(), "FB Delete");
            continue;
        }
        testkit::BoxQuery query{"", c.box};
        if (c.record == xform) query.screenshot = "bookedit_delete_refused";
        // Set up before the delete, because the box appears inside DeleteRecord and has to be
        // answered for that call to return.
        testkit::BoxAnswerer answerer(query, IDOK);
        int answer = view->DeleteRecord();
        Pump();
        // Ends the test here if no box came, since the text read next would then mean nothing.
        ASSERT_TRUE(answerer.Found()) << "the box says why";
        EXPECT_EQ(answerer.Seen().text, c.box);
        EXPECT_EQ(answer, 0) << "nothing done";
        EXPECT_EQ(Members(), members);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(UndoText(), undo) << "no undo entry";
    }
    // The deleted observation had this station as its source; the station itself stays on the
    // page.
    EXPECT_GE(RowOf(station), 0);
}
