// The GPS record editors on real project folders: their insert rules, the antenna constants
// chosen in the in-place list and the antenna heights of a rover's observations, the refused
// radius edit and its error box, antenna height records, the field book's "Calibrated" flag
// and the GPS station's questions, warnings and coordinate order.
#include "pagefixture.h"

#include <math.h>

#include "apptools/undolist.h"
#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recordactions.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpssetup.h"
#include "treekit/treekit.h"

namespace {

namespace Ed = ClassId;

// Tolerance for the figures worked out by hand and written to six decimals. Heights read back from
// records are held to 1e-12 instead, because the test computes them with the same formula in full
// precision.
constexpr double kMicrometre = 1e-6;
constexpr uint32_t kRover = 1, kBase = 0;
constexpr uint32_t kVertical = 0, kSlant = 1;
const char kUserAntennaOnly[] = "invalid operation - change is only allowed on user type antenna";

// The helpers fall into two groups. Some put records straight into the database, and the page
// shows those only after ReloadCurrentPage. The others drive the page's tree with window messages
// as a user would, so rows, undo actions and message boxes come into play. The record order in the
// list matters in these tests, because an instrument or antenna height acts on the observations
// that follow it.
class GpsEditors : public PageTest {
protected:
    // Radius and offset are whole thousandths of the unit the antenna height is in: a radius of
    // 122 enters the height formula as 0.122 and an offset of 17 as 0.017.
    int32_t Instrument(uint32_t mode, uint32_t antennaType, uint32_t method, int32_t radius, int32_t offset) {
        return AddRecord(0, ClassId::VRecGPSInst, [&](VRtti* r) {
            SvrSetPropValue(r, ClassId::VRecGPSInst, RecGPSInstProp::ReceiverMode, &mode);
            SvrSetPropValue(r, ClassId::VRecGPSInst, RecGPSInstProp::AntennaType, &antennaType);
            SvrSetPropValue(r, ClassId::VRecGPSInst, RecGPSInstProp::AntennaMeasMethod, &method);
            SvrSetPropValue(r, ClassId::VRecGPSInst, RecGPSInstProp::Radius, &radius);
            SvrSetPropValue(r, ClassId::VRecGPSInst, RecGPSInstProp::VerticalOffset, &offset);
        });
    }
    int32_t AntennaHeight(double height) {
        return AddRecord(0, ClassId::VRecGPSAntenna, [&](VRtti* r) {
            SvrSetPropValue(r, ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, &height);
        });
    }
    // The default 9.0 is a marker. No height computed in these tests comes near it, so an
    // observation that still reads exactly 9.0 was not touched by an edit.
    int32_t Vector(double antennaHeight = 9.0) {
        return AddRecord(0, ClassId::VRecGPSObs, [&](VRtti* r) {
            SvrSetPropValue(r, ClassId::VRecGPSObs, RecGPSObsProp::AntennaHeight, &antennaHeight);
        });
    }
    int32_t GpsStation(const char* id) {
        int32_t record = AddRecord(0, ClassId::VRecGPSStation);
        SetText(record, ClassId::VNEEBase, NEEBaseProp::PointId, id);
        return record;
    }
    // Reads one property of a stored record. The getter receives only an address, so T has to
    // match the property's stored type in size. A missing record fails the test and yields a zero
    // value; a record that was found is released again after the read.
    template <class T>
    T Value(int32_t id, uint32_t classId, uint16_t index) {
        T value{};
        VObject* record = database->GetObject(id, 0);
        EXPECT_NE(record, nullptr);
        if (!record) return value;
        EXPECT_TRUE(SvrGetPropValue(static_cast<VRtti*>(record), classId, index, &value));
        database->ReleaseObject(record);
        return value;
    }
    double ObsHeight(int32_t id) {
        return Value<double>(id, ClassId::VRecGPSObs, RecGPSObsProp::AntennaHeight);
    }
    int32_t Radius(int32_t id) { return Value<int32_t>(id, ClassId::VRecGPSInst, RecGPSInstProp::Radius); }
    int32_t Offset(int32_t id) {
        return Value<int32_t>(id, ClassId::VRecGPSInst, RecGPSInstProp::VerticalOffset);
    }
    // The flag belongs to the field book object itself and not to a record in its list, so it is
    // read through the book's id. It is fetched as a BOOL, which is wider than a C++ bool.
    bool Calibrated() {
        return Value<BOOL>(bookIds[0], ClassId::VFieldBook, FieldBookProp::Calibrated) != FALSE;
    }
    std::string Undo() {
        char text[kUndoTextSize] = {};
        view->GetUndoText(text);
        return text;
    }
    // Types the text into the cell by keys: the first character opens the edit box.
    void TypeInto(int row, int column, const std::string& text) {
        // A failed ASSERT leaves only this helper, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(page->SetCurrentCell(row, column));
        for (size_t i = 0; i < text.size(); ++i) {
            // The edit box does not exist until the first character has reached the tree, so it is
            // looked up afresh for the later ones. The text must not be empty, or there would be
            // no box to receive the closing Enter.
            HWND target = i == 0 ? tree : GetDlgItem(tree, kTreeEditEditId);
            ASSERT_NE(target, nullptr);
            // The cast to unsigned char keeps a character above 127 from being sign-extended into
            // a wrong WPARAM.
            SendMessageA(target, WM_CHAR, WPARAM((unsigned char)text[i]), 1);
        }
        // Enter commits the value. A message box raised by the commit opens inside this call, so a
        // test that expects one must have its BoxAnswerer in place before calling TypeInto.
        SendMessageA(GetDlgItem(tree, kTreeEditEditId), WM_KEYDOWN, VK_RETURN, 1);
        Pump();
    }
    // Opens the cell's drop-down list with Enter, picks the item and commits it with Enter.
    void Choose(int row, int column, int item) {
        ASSERT_TRUE(page->SetCurrentCell(row, column));
        SendMessageA(tree, WM_KEYDOWN, VK_RETURN, 1);
        HWND list = GetDlgItem(tree, kTreeEditComboId);
        ASSERT_NE(list, nullptr);
        // CB_SETCURSEL returns the index it selected, or CB_ERR when the list is too short, so
        // this check also proves that the item exists.
        ASSERT_EQ(SendMessageA(list, CB_SETCURSEL, item, 0), item);
        SendMessageA(list, WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        // The combo box is gone once the choice has been taken; one still open would mean that
        // Enter did not commit.
        EXPECT_EQ(GetDlgItem(tree, kTreeEditComboId), nullptr);
    }
    // A new record of the class put in as the Insert Record dialog does, with an undo action.
    int32_t InsertNew(uint32_t classId, uint32_t editorClass) {
        // The new object is needed only for its id. It is released at once, and the editor and the
        // action find the record by that id.
        VObject* record = database->CreateObject(classId, nullptr);
        int32_t id = kNullObjectId;
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VDBObject, dpObjectId, &id);
        database->ReleaseObject(record);
        // The editor is created at the page's current row, so a test has to set the current cell
        // before it calls InsertNew.
        VFBInterface* editor = NewEditor(editorClass, id, -1, page->GetCurrentRow());
        ActionFBInsert* action = MakeInsertAction(database, RawDataListId(0), page, editor, id);
        SvrDeleteObject(editor);
        // With the action in the page's own undo list, the view's Undo command can take the
        // insertion back.
        EXPECT_NE(page->GetUndoList()->Add(action), nullptr);
        Pump();
        return id;
    }
    // Deletes a record through the view and returns the view's result, which the tests expect to
    // be 1 for a deletion and 0 when the user backs out. A null question means that no box is
    // expected. In that case no answerer is set up and button is ignored.
    int DeleteAnswering(int32_t record, const char* question, int button) {
        int row = RowOf(record);
        EXPECT_GE(row, 0);
        page->SetCurrentCell(row, 0);
        // Both the current cell and the tree's selected row are moved to the record before the
        // delete command runs.
        SendMessageA(tree, TKM_SETSELECTEDROW, row, 0);
        if (!question) return view->DeleteRecord();
        // The answerer must exist before DeleteRecord is called, because that call does not return
        // until its question has been answered.
        testkit::BoxAnswerer answerer(question, button);
        int result = view->DeleteRecord();
        EXPECT_TRUE(answerer.Found()) << question;
        Pump();
        return result;
    }
    // The editor hands out a string that the caller has to release, so the text is copied first.
    // No string at all counts as an empty error.
    std::string InsertError(VFBInterface* editor) {
        VString* text = nullptr;
        editor->GetInsertErrorText(&text);
        std::string error = text ? text->GetText() : "";
        if (text) text->Release();
        return error;
    }
};

} // namespace

TEST_F(GpsEditors, RecordsAfterAGpsStationAndASingleProjection) {
    OpenPage();
    // The only record is an instrument, so an editor placed at its row has no GPS station above
    // it.
    int32_t instrument = Instrument(kBase, 0, kVertical, 0, 0);
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    struct Case {
        uint32_t editor;
        const char* name;
    } needStation[] = {{Ed::VFBGPSObs, "GOBS"},
                       {Ed::VFBGPSPosition, "GPOS"},
                       {Ed::VFBGPSRedMeas, "GRED"},
                       {Ed::VFBGPSAntenna, "ANTHT"},
                       {Ed::VFBGPSRObs, "GROBS"}};
    for (const Case& c : needStation) {
        SCOPED_TRACE(c.name);
        // Record id 0 is enough here: the editor is asked only whether its type may be inserted at
        // this row, and nothing is inserted.
        VFBInterface* editor = NewEditor(c.editor, 0, -1, RowOf(instrument));
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->IsInsertValid());
        EXPECT_EQ(InsertError(editor), "This record type can only be inserted after an existing GSTN record");
        SvrDeleteObject(editor);
    }
    // At the same row a projection is accepted, since it needs no station and the list holds no
    // projection yet.
    VFBInterface* projection = NewEditor(Ed::VFBGPSProj, 0, -1, RowOf(instrument));
    EXPECT_TRUE(projection->IsInsertValid());
    SvrDeleteObject(projection);

    int32_t station = GpsStation("1");
    // The list now runs instrument, station, vector, projection. The editors are placed at the
    // vector, so the station lies above them and the projection below.
    int32_t vector = Vector();
    AddRecord(0, ClassId::VRecGPSProj);
    // The records were added behind the page's back; the reload builds rows for them, without
    // which RowOf could not find the vector.
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    (void)station;
    for (const Case& c : needStation) {
        SCOPED_TRACE(c.name);
        VFBInterface* editor = NewEditor(c.editor, 0, -1, RowOf(vector));
        EXPECT_TRUE(editor->IsInsertValid()) << "a GSTN above";
        SvrDeleteObject(editor);
    }
    // The existing projection stands after this row and still blocks a second one, so the rule
    // looks at the whole list and not just at what precedes the row.
    projection = NewEditor(Ed::VFBGPSProj, 0, -1, RowOf(vector));
    EXPECT_FALSE(projection->IsInsertValid());
    EXPECT_EQ(InsertError(projection), "Only one PROJ record allowed");
    SvrDeleteObject(projection);
    Screenshot("bookedit_gps_page");
}

TEST_F(GpsEditors, ARoverAntennaChosenInTheListFillsItsConstantsAndTheObservationHeights) {
    OpenPage();
    int32_t rover = Instrument(kRover, 0, kVertical, 0, 0);
    AntennaHeight(1.5);
    int32_t first = Vector();
    int32_t second = Vector();
    // The second rover instrument ends the reach of the first one, so the vector after it has to
    // keep its 9.0.
    Instrument(kRover, 0, kVertical, 0, 0);
    int32_t beyond = Vector();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // An instrument record spans several rows. The line three below its first row holds the
    // antenna type in column 3 and the measuring method in column 4; the radius is one line
    // further down.
    const int antennaLine = RowOf(rover) + 3;

    Choose(antennaLine, 3, 3); // antenna type 3
    EXPECT_EQ(Radius(rover), 122);
    EXPECT_EQ(Offset(rover), 35);
    // Changing the method from vertical to slant looks the constants up again: for this antenna
    // the offset drops from 35 to 17 while the radius stays 122.
    Choose(antennaLine, 4, int(kSlant));
    EXPECT_EQ(Radius(rover), 122);
    EXPECT_EQ(Offset(rover), 17);
    // A slant height is the hypotenuse over the antenna's radius: 2.25 - 0.014884 = 2.235116,
    // whose root is 1.495030, and the offset of 0.017 brings it to 1.512030.
    const double slant = sqrt(1.5 * 1.5 - 0.122 * 0.122) + 0.017;
    EXPECT_NEAR(slant, 1.512030, kMicrometre);
    EXPECT_NEAR(ObsHeight(first), slant, 1e-12);
    EXPECT_NEAR(ObsHeight(second), slant, 1e-12);
    EXPECT_EQ(ObsHeight(beyond), 9.0) << "past the next rover instrument";
    EXPECT_NE(Cell(RowOf(rover) + 4, 4).find("122"), std::string::npos) << Cell(RowOf(rover) + 4, 4);
}

TEST_F(GpsEditors, TheRadiusOfAKnownAntennaIsRefusedAndAUserValueStays) {
    OpenPage();
    // The record starts with the constants that the list gives antenna type 3 under the slant
    // method, written directly so that no undo action exists yet.
    int32_t rover = Instrument(kRover, 3, kSlant, 122, 17);
    AntennaHeight(1.5);
    int32_t vector = Vector();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // This harmless edit puts a known action on top of the undo list. If the refused radius edit
    // left an action of its own, the Undo below would take that one back and the description would
    // stay.
    TypeInto(RowOf(rover) + 1, 4, "Roof rover");
    ASSERT_EQ(Undo(), "Edit");

    {
        testkit::BoxAnswerer answerer(testkit::BoxQuery{"Error", kUserAntennaOnly, 0}, IDOK);
        TypeInto(RowOf(rover) + 4, 4, "150");
        ASSERT_TRUE(answerer.Found());
        EXPECT_EQ(answerer.Seen().caption, "Error");
        // One button means that the box only informs; the user gets no choice to force the radius
        // through.
        ASSERT_EQ(answerer.Seen().buttons.size(), 1u);
    }
    EXPECT_EQ(Radius(rover), 122) << "the old radius is back";
    EXPECT_EQ(Undo(), "Edit") << "the earlier edit is the last action";
    EXPECT_EQ(view->Undo(), 1);
    // The single Undo cleared the description, so the refused edit added nothing to the undo list.
    EXPECT_EQ(Text(rover, ClassId::VRecGPSInst, RecGPSInstProp::Description), "");
    EXPECT_EQ(Radius(rover), 122);

    // Types 0, 8 and 9 carry no constants: the user's radius stays and is used.
    for (int type : {9, 8, 0}) {
        SCOPED_TRACE(type);
        // Choosing one of these types leaves the offset at 17, which is why the expected height
        // below still adds 0.017.
        Choose(RowOf(rover) + 3, 3, type);
        TypeInto(RowOf(rover) + 4, 4, "80");
        EXPECT_EQ(Radius(rover), 80);
        // With radius 80 the height is the root of 2.25 - 0.0064, about 1.497865, plus 0.017,
        // which gives 1.514865.
        EXPECT_NEAR(ObsHeight(vector), sqrt(1.5 * 1.5 - 0.08 * 0.08) + 0.017, 1e-12);
        // Ending on 90 makes the 80 typed in the next pass a real change of value and not a repeat
        // of what is already there.
        TypeInto(RowOf(rover) + 4, 4, "90");
        EXPECT_EQ(Radius(rover), 90);
    }
}

TEST_F(GpsEditors, AnAntennaHeightCarriesItselfToTheObservationsUpToTheNextOne) {
    OpenPage();
    // The instrument is a base this time. Its slant method, radius 100 and offset 50 supply the
    // constants for the heights entered after it.
    Instrument(kBase, 0, kSlant, 100, 50);
    int32_t height = AntennaHeight(1.2);
    int32_t first = Vector();
    int32_t second = Vector();
    // A second antenna height record ends the reach of the first, so the vector after it keeps its
    // 9.0.
    AntennaHeight(2.0);
    int32_t beyond = Vector();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    TypeInto(RowOf(height), 3, "1.5");
    // 2.25 - 0.01 = 2.24, whose root is 1.496663; with the offset of 0.05 that makes 1.546663.
    const double expected = sqrt(1.5 * 1.5 - 0.1 * 0.1) + 0.05;
    EXPECT_NEAR(expected, 1.546663, kMicrometre);
    EXPECT_NEAR(ObsHeight(first), expected, 1e-12);
    EXPECT_NEAR(ObsHeight(second), expected, 1e-12);
    EXPECT_EQ(ObsHeight(beyond), 9.0);

    // A slant height below the radius has no vertical height: nothing changes.
    TypeInto(RowOf(height), 3, "0.05");
    EXPECT_NEAR(ObsHeight(first), expected, 1e-12);
}

TEST_F(GpsEditors, TheAdjustmentAndProjectionRecordsKeepCalibrated) {
    OpenPage();
    int32_t station = GpsStation("1");
    Vector();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    ASSERT_FALSE(Calibrated());
    // The current row is the station, not the last row, so the check below shows that the
    // adjustment goes to the end whatever row is current.
    ASSERT_TRUE(page->SetCurrentCell(RowOf(station), 0));
    int32_t vertical = InsertNew(ClassId::VRecGPSVertAdj, Ed::VFBGPSVertAdj);
    EXPECT_TRUE(Calibrated());
    // The record takes two rows; the sum equals the row count only if it stands last. The
    // horizontal adjustment below takes three.
    EXPECT_EQ(RowOf(vertical) + 2, Rows()) << "after the last row";
    ASSERT_TRUE(page->SetCurrentCell(RowOf(station), 0));
    int32_t horizontal = InsertNew(ClassId::VRecGPSHorizAdj, Ed::VFBGPSHorizAdj);
    EXPECT_EQ(RowOf(horizontal) + 3, Rows());

    // Adjustments are deleted without a question. The flag outlives the first deletion because the
    // other adjustment remains, and it falls with the second.
    EXPECT_EQ(DeleteAnswering(horizontal, nullptr, 0), 1);
    EXPECT_EQ(RowOf(horizontal), -1);
    EXPECT_TRUE(Calibrated()) << "a VERTADJ remains";
    EXPECT_EQ(DeleteAnswering(vertical, nullptr, 0), 1);
    EXPECT_FALSE(Calibrated());

    // No adjustment is left at this point, so the flag is set by hand to give the projection's
    // deletion something to clear.
    SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::Calibrated, TRUE);
    ASSERT_TRUE(page->SetCurrentCell(RowOf(station), 0));
    int32_t projection = InsertNew(ClassId::VRecGPSProj, Ed::VFBGPSProj);
    const char* question = "Any adjustment records and plane curvature will not be applied";
    // Answering No has to leave both the projection and the flag as they were, and the view
    // reports 0.
    EXPECT_EQ(DeleteAnswering(projection, question, IDNO), 0);
    EXPECT_GE(RowOf(projection), 0);
    EXPECT_TRUE(Calibrated());
    EXPECT_EQ(DeleteAnswering(projection, question, IDYES), 1);
    EXPECT_EQ(RowOf(projection), -1);
    EXPECT_FALSE(Calibrated());
}

TEST_F(GpsEditors, TheGpsStationAsksWarnsAndShowsEastFirst) {
    OpenPage();
    // The order is chosen before the page is built, so the station's coordinate cells come out
    // with East in column 3 and North in column 4.
    SetNorthFirst(false);
    int32_t station = GpsStation("1");
    int32_t first = Vector();
    int32_t second = Vector();
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    // rfind with position 0 tests whether the cell starts with the word, so what follows the word
    // does not matter.
    EXPECT_EQ(Cell(RowOf(station) + 1, 3).rfind("East", 0), 0u) << Cell(RowOf(station) + 1, 3);
    EXPECT_EQ(Cell(RowOf(station) + 1, 4).rfind("North", 0), 0u) << Cell(RowOf(station) + 1, 4);

    {
        testkit::BoxAnswerer warning("Verify that the GPS Projection Origin coordinates", IDOK);
        TypeInto(RowOf(station), 4, "1.65");
        EXPECT_TRUE(warning.Found());
    }

    const char* question = "Do you wish to save the records associated with this GSTN record ?";
    // The question has three outcomes: Cancel changes nothing, Yes removes the station alone, and
    // No removes it together with both observations after it.
    EXPECT_EQ(DeleteAnswering(station, question, IDCANCEL), 0);
    EXPECT_GE(RowOf(station), 0);
    EXPECT_EQ(DeleteAnswering(station, question, IDYES), 1);
    EXPECT_EQ(RowOf(station), -1);
    EXPECT_GE(RowOf(first), 0) << "Yes keeps the records after the station";
    // The undo brings the station back so that the No answer can be tried on the same records.
    ASSERT_EQ(view->Undo(), 1);
    ASSERT_GE(RowOf(station), 0);
    EXPECT_EQ(DeleteAnswering(station, question, IDNO), 1);
    EXPECT_EQ(RowOf(station), -1);
    EXPECT_EQ(RowOf(first), -1);
    EXPECT_EQ(RowOf(second), -1);
}
