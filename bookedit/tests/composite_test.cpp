// Composite cells: the date and time group edited by keys (pending, written once on leaving,
// Escape, refused values), XYZ component cells, and the clipboard between date-time, GPS
// second and latitude cells, with the clipboard free for other windows after every command.
#include "gridfixture.h"

#include <string.h>

#include "boxanswerer.h"
#include "objtestkit.h"
#include "testkit.h"

using namespace gridtest;

namespace {

// Drives the grid by keys and clipboard commands over cells that show parts of one property: the
// date and time of a date-time or of a GPS second, and single components of an XYZ triple. The
// fixture lays four rows over two objects, and the tests compare what the cells show, what the
// objects store and what the undo list holds. A second window reads and fills the clipboard from
// outside the grid, which also shows whether a command left the clipboard open.
constexpr uint32_t kTenThousandths = 10000; // TIME ticks a second

// Handed to the property calls as the raw value of tpWhen and compared byte for byte with the
// clipboard data, so the order and the sizes of the two members matter.
struct DateTime {
    int32_t date;
    uint32_t time;
};

// The clipboard as another program sees it: opened, read and closed at once.
class OtherWindow {
public:
    // The window is never shown; it only gives the clipboard calls an owner other than the grid.
    OtherWindow() {
        window_ = CreateWindowExA(0, "STATIC", "other program", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    }
    ~OtherWindow() { DestroyWindow(window_); }
    // OpenClipboard fails while another window has the clipboard open, so a grid command that
    // forgot to close it makes this false.
    bool CanOpenClipboard() const {
        if (!OpenClipboard(window_)) return false;
        CloseClipboard();
        return true;
    }
    std::string Text() const {
        std::string text;
        // The marker keeps a clipboard that could not be opened apart from one without text, which
        // gives "".
        if (!OpenClipboard(window_)) return "<locked>";
        if (HANDLE memory = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(memory));
            GlobalUnlock(memory);
        }
        CloseClipboard();
        return text;
    }
    // The bytes of a registered format ("" when absent).
    std::string Format(const char* name) const {
        std::string bytes;
        UINT format = RegisterClipboardFormatA(name);
        if (!OpenClipboard(window_)) return "<locked>";
        if (HANDLE memory = GetClipboardData(format)) {
            // GlobalSize may be more than the size asked for at allocation, so callers check for a
            // minimum length and compare only the leading bytes.
            bytes.assign(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
            GlobalUnlock(memory);
        }
        CloseClipboard();
        return bytes;
    }
    // Puts a text, and optionally a registered format's bytes, as another program would.
    void Put(const std::string& text, const char* format = nullptr, const void* bytes = nullptr) const {
        // A failed ASSERT leaves only Put; the calling test runs on, already marked as failed.
        ASSERT_TRUE(OpenClipboard(window_));
        EmptyClipboard();
        auto put = [](UINT id, const void* data, size_t size) {
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
            memcpy(GlobalLock(memory), data, size);
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the memory, so it is not freed here.
            SetClipboardData(id, memory);
        };
        put(CF_TEXT, text.c_str(), text.size() + 1);
        // A fixed 24 bytes are copied, so a caller that names a format must pass a buffer of at
        // least that size.
        if (format) put(RegisterClipboardFormatA(format), bytes, 24);
        CloseClipboard();
    }

private:
    HWND window_ = nullptr;
};

class Composite : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        thing = NewThing(3.25, "Base");
        other = NewThing(7.5, "Rover");
        // Noon of day 9000: 12 * 3600 * 10000 = 432,000,000 ticks.
        SetWhen(thing, {9000, 12 * 3600 * kTenThousandths});
        CellDescr date = Cell(tpWhen, 1), time = Cell(tpWhen, 2);
        // Both cells are bound to the same property; component 1 is the time, and the component
        // left as Cell made it is the date.
        time.Component = 1;
        CellDescr fixDate = Cell(tpFix, 1), fixTime = Cell(tpFix, 2);
        fixTime.Component = 1;
        // The tests address these rows by number. The Slope row must stay right below row 0,
        // because the Down key uses it to leave the date and time group.
        AddRow(0, thing, {date, time}, "Observed");       // 0
        AddRow(0, thing, {Cell(tpDistance, 1)}, "Slope"); // 1
        AddRow(0, thing, {fixDate, fixTime}, "Fix");      // 2
        AddRow(0, other, {fixDate, fixTime}, "Fix 2");    // 3
    }

    void SetWhen(VRtti* object, DateTime value) {
        ASSERT_TRUE(SvrSetPropValue(object, kThingClass, tpWhen, &value));
    }
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; a
    // failed read gives zeros.
    DateTime When(VRtti* object) {
        DateTime value = {};
        EXPECT_TRUE(SvrGetPropValue(object, kThingClass, tpWhen, &value));
        return value;
    }
    uint32_t Fix(VRtti* object) {
        uint32_t value = 0;
        EXPECT_TRUE(SvrGetPropValue(object, kThingClass, tpFix, &value));
        return value;
    }
    std::string Formatted(uint32_t type, const void* value) {
        char text[81] = {};
        // The grid's own units do the formatting, so expected and typed texts follow the same
        // settings as the cells.
        grid->units_->Format(type, value, text, sizeof text);
        return text;
    }
    COLORREF Background(int row, int column) {
        TreeKitCellInfo info = {};
        info.row = row;
        info.column = column;
        EXPECT_TRUE(grid->SendMessage(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)));
        return info.background;
    }
    // 1 while the undo list holds an action.
    int UndoCount() { return int(grid->undo_->CanUndo()); }

    VRtti* thing = nullptr;
    VRtti* other = nullptr;
    OtherWindow otherProgram;
};

} // namespace

TEST_F(Composite, ADateAndTimeGroupIsEditedByKeysAndWrittenOnceOnLeaving) {
    // SetUp has already stored its values by now, so the count covers only the writes of tpWhen
    // made from here on.
    objtest::RecordingHook writes(hmPropSet);
    size_t whenWrites = 0;
    writes.action = [&](uint32_t, void* data) {
        if (static_cast<PropSetMessage*>(data)->Index == tpWhen) ++whenWrites;
    };
    Show();
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    // Entering the date cell colours the other cell of its group, while the row below keeps the
    // default.
    EXPECT_EQ(Background(0, 2), STreeEdit::kGroupColour);
    EXPECT_EQ(Background(1, 1), TREEKIT_DEFAULT_COLOR);

    const int32_t newDate = 9100;
    // 08:15:30 is 28800 + 900 + 30 = 29730 seconds, or 297,300,000 ticks.
    const uint32_t newTime = (8 * 3600 + 15 * 60 + 30) * kTenThousandths;
    Type(Formatted(vtDate, &newDate));
    EXPECT_TRUE(grid->IsPending());
    EXPECT_EQ(Background(0, 2), STreeEdit::kPendingColour) << "editing the date turns the group cyan";
    Key(VK_TAB);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    EXPECT_TRUE(grid->IsPending()) << "the time is in the same group";
    EXPECT_EQ(Background(0, 1), STreeEdit::kPendingColour);
    EXPECT_EQ(Text(0, 1), "Date: " + Formatted(vtDate, &newDate));
    EXPECT_EQ(When(thing).date, 9000) << "nothing is written inside the group";

    Type(Formatted(vtTime, &newTime));
    // Enter takes the typed time but stays in the group, so the edit is still pending and has no
    // undo action yet.
    Key(VK_RETURN);
    EXPECT_TRUE(grid->IsPending());
    EXPECT_EQ(UndoCount(), 0);
    testkit::DispatchPending();
    testkit::SaveScreenshot(host->GetHandle(), "bookedit_composite_pending");

    EXPECT_EQ(whenWrites, 0u);
    Key(VK_DOWN); // leaves the group
    EXPECT_EQ(grid->GetCurrentRow(), 1);
    EXPECT_FALSE(grid->IsPending());
    EXPECT_EQ(When(thing).date, newDate);
    EXPECT_EQ(When(thing).time, newTime);
    // Two edited cells, one write: both parts are stored together on leaving.
    EXPECT_EQ(whenWrites, 1u);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_STREQ(grid->undo_->GetDescription(), "Edit");
    EXPECT_EQ(Background(0, 1), TREEKIT_DEFAULT_COLOR);
    EXPECT_EQ(Background(0, 2), TREEKIT_DEFAULT_COLOR);

    // CanUndo does not count the actions, so the proof that there was only one is that a single
    // undo restores both parts and empties the list.
    grid->undo_->Undo();
    EXPECT_EQ(When(thing).date, 9000);
    EXPECT_EQ(When(thing).time, 12 * 3600 * kTenThousandths);
    EXPECT_EQ(UndoCount(), 0) << "one action for the group";
}

// Escape drops a pending group edit: on the tree after the last component was taken, or in the
// editor before its text is taken; either way every cell of the group shows the stored value
// again and nothing is written.
TEST_F(Composite, EscapeDuringAPendingEditBringsBackBothTexts) {
    struct Case {
        const char* what;
        bool timeTaken; // Enter took the time before Escape
    } cases[] = {{"on the tree", true}, {"in the editor", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both passes start from the same stored value, because the Escape of the first pass
        // writes nothing.
        const std::string date = Text(0, 1), time = Text(0, 2);
        ASSERT_TRUE(grid->SetCurrentCell(0, 1));
        const int32_t newDate = 9100;
        const uint32_t newTime = 3600 * kTenThousandths;
        Type(Formatted(vtDate, &newDate));
        Key(VK_TAB);
        ASSERT_NE(Text(0, 1), date);
        Type(Formatted(vtTime, &newTime));
        if (c.timeTaken) {
            Key(VK_RETURN);
            ASSERT_NE(Text(0, 2), time);
        }
        // With Enter the editor is already closed and Escape reaches the tree; without it the
        // editor is still open and gets the key.
        ASSERT_EQ(grid->GetEditorWindow() != nullptr, !c.timeTaken);
        Key(VK_ESCAPE);
        EXPECT_EQ(grid->GetEditorWindow(), nullptr);
        EXPECT_EQ(Text(0, 1), date);
        EXPECT_EQ(Text(0, 2), time);
        EXPECT_FALSE(grid->IsPending());
        EXPECT_EQ(grid->GetCurrentColumn(), 2);
        // Escape ends the edit but not the stay in the group, so the date cell goes back to the
        // group colour and not to the default.
        EXPECT_EQ(Background(0, 1), STreeEdit::kGroupColour);
        // Leaving the group is what writes a pending edit, so this shows that nothing was left to
        // write.
        Key(VK_DOWN);
        EXPECT_EQ(When(thing).date, 9000);
        EXPECT_EQ(When(thing).time, 12 * 3600 * kTenThousandths);
        EXPECT_EQ(UndoCount(), 0);
    }
}

TEST_F(Composite, ARefusedValueKeepsTheCurrentCellInTheGroup) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    // One day before the first day the property takes. Tab still accepts it, as the value is
    // judged only when the group is left.
    const int32_t early = kFirstWhenDay - 1;
    Type(Formatted(vtDate, &early));
    Key(VK_TAB);
    // Set up before the key press, because the message box comes up while that key is being
    // handled.
    testkit::BoxAnswerer box("is not a value this cell takes", IDOK);
    Key(VK_DOWN);
    EXPECT_TRUE(box.Found()) << "the group's refusal is told";
    EXPECT_EQ(grid->validationFailures, 1);
    EXPECT_EQ(grid->GetCurrentRow(), 0);
    EXPECT_EQ(grid->GetCurrentColumn(), 2);
    EXPECT_TRUE(grid->IsPending());
    EXPECT_EQ(When(thing).date, 9000);

    // A grid that closes the editor on a refusal drops the edit instead.
    grid->keepEditorOnFailure = false;
    // The same pending date is refused again, which takes the count to 2, but this time the edit
    // is dropped with it.
    Key(VK_DOWN);
    EXPECT_EQ(grid->validationFailures, 2);
    EXPECT_FALSE(grid->IsPending());
    EXPECT_EQ(When(thing).date, 9000);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(Composite, XyzComponentsAreShownAndWrittenOneAtATime) {
    // These values are exact in binary, so the components that are not edited can be compared with
    // EXPECT_EQ.
    const double origin[3] = {1000.25, 2000.5, 30.125};
    ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpOrigin, origin));
    CellDescr east = Cell(tpOrigin, 1), north = Cell(tpOrigin, 2);
    north.Component = 1;
    int row = AddRow(0, thing, {east, north}, "Origin");
    EXPECT_EQ(Text(row, 1), "Easting: " + Formatted(vtDist, &origin[0]));
    EXPECT_EQ(Text(row, 2), "Northing: " + Formatted(vtDist, &origin[1]));
    ASSERT_TRUE(grid->SetCurrentCell(row, 2));
    EXPECT_FALSE(grid->HasCurrentKey()) << "XYZ cells form no group";
    Type("2100.75");
    // Without a group nothing stays pending: Enter writes at once, and the undo action is there
    // while the cell is still current.
    Key(VK_RETURN);
    double stored[3] = {};
    ASSERT_TRUE(SvrGetPropValue(thing, kThingClass, tpOrigin, stored));
    // The property holds all three numbers, so writing the northing has to carry the easting and
    // the height over unchanged.
    EXPECT_EQ(stored[0], origin[0]);
    EXPECT_NEAR(stored[1], 2100.75, 1e-9);
    EXPECT_EQ(stored[2], origin[2]);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(Composite, ACopiedDateTimeGoesAsTextAndAsItsOwnFormatAndPastesIntoAGpsSecond) {
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    ASSERT_TRUE(grid->CanCopy());
    // Only the date cell is current, yet the copy carries the whole value, date and time parted by
    // a tab.
    EXPECT_EQ(grid->Copy(), 1);
    EXPECT_TRUE(otherProgram.CanOpenClipboard());
    DateTime when = When(thing);
    EXPECT_EQ(otherProgram.Text(), Formatted(vtDate, &when.date) + "\t" + Formatted(vtTime, &when.time));
    std::string bytes = otherProgram.Format("Olvaris Type DATETIME");
    ASSERT_GE(bytes.size(), 24u);
    // The value fills the first 8 of the 24 bytes; the rest is not checked.
    EXPECT_EQ(memcmp(bytes.data(), &when, sizeof when), 0);

    // The target is the time cell of the other object's fix, and the paste still sets the whole
    // second, date included.
    ASSERT_TRUE(grid->SetCurrentCell(3, 2));
    EXPECT_TRUE(grid->CanPaste());
    EXPECT_TRUE(otherProgram.CanOpenClipboard());
    EXPECT_EQ(grid->Paste(), 1);
    EXPECT_TRUE(otherProgram.CanOpenClipboard());
    uint32_t expected = 0;
    ASSERT_TRUE(TyToGpsSecond(when.date, when.time, &expected));
    EXPECT_EQ(Fix(other), expected);
    EXPECT_STREQ(grid->undo_->GetDescription(), "Paste");
}

TEST_F(Composite, BetweenTwoGpsSecondCellsThePasteGoesThroughTheText) {
    uint32_t fix = 0;
    // 3723 seconds is 01:02:03, so hours, minutes and seconds all have to survive the trip through
    // the text.
    ASSERT_TRUE(TyToGpsSecond(9000, 3723 * kTenThousandths, &fix));
    ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpFix, &fix));
    ASSERT_TRUE(grid->SetCurrentCell(2, 1));
    ASSERT_EQ(grid->Copy(), 1);
    std::string own = otherProgram.Format("Olvaris Type GPSSECOND");
    ASSERT_GE(own.size(), 24u);
    EXPECT_EQ(memcmp(own.data(), &fix, sizeof fix), 0);

    // The text of the copy with another second in the GPS second's own format: the text wins.
    std::string text = otherProgram.Text();
    unsigned char decoy[24] = {};
    // Had the paste read this format, the other object would end up 500 seconds late, so the check
    // for the exact second tells the two sources apart.
    uint32_t decoySecond = fix + 500;
    memcpy(decoy, &decoySecond, sizeof decoySecond);
    otherProgram.Put(text, "Olvaris Type GPSSECOND", decoy);
    ASSERT_TRUE(grid->SetCurrentCell(3, 1));
    EXPECT_EQ(grid->Paste(), 1);
    EXPECT_EQ(Fix(other), fix);
    EXPECT_TRUE(otherProgram.CanOpenClipboard());
}

TEST_F(Composite, TextFromAnotherProgramThatDoesNotFitWritesNothing) {
    const DateTime before = When(thing);
    const int32_t early = kFirstWhenDay - 10;
    const uint32_t noon = 12 * 3600 * kTenThousandths;
    // The case that pastes must stay last: it leaves an action in the undo list, and the refused
    // cases expect the list to be empty.
    struct Case {
        const char* what;
        std::string text;
        bool pastes;
    } cases[] = {
        {"one token", Formatted(vtDate, &before.date), false},
        {"not a date", "harbour\t" + Formatted(vtTime, &before.time), false},
        {"a refused date", Formatted(vtDate, &early) + "\t" + Formatted(vtTime, &noon), false},
        {"both parts and an extra token",
         Formatted(vtDate, &before.date) + "\t" + Formatted(vtTime, &noon) + "\tx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        otherProgram.Put(c.text);
        ASSERT_TRUE(grid->SetCurrentCell(0, 2));
        // CanPaste has to judge the values and not just the form: the early date is well formed,
        // yet the answer is no.
        EXPECT_EQ(grid->CanPaste(), c.pastes);
        EXPECT_TRUE(otherProgram.CanOpenClipboard());
        EXPECT_EQ(grid->Paste(), c.pastes ? 1 : 0);
        EXPECT_TRUE(otherProgram.CanOpenClipboard());
        EXPECT_EQ(When(thing).date, before.date);
        // Noon is also the time SetUp stored, so the accepted paste shows in its return value and
        // its undo action rather than in a changed time.
        EXPECT_EQ(When(thing).time, c.pastes ? noon : before.time);
        EXPECT_EQ(UndoCount(), c.pastes ? 1 : 0);
    }
}

TEST_F(Composite, CutEmptiesAStringAndRefusesWhilePending) {
    int row = AddRow(0, thing, {Cell(tpName, 1)}, "Name");
    ASSERT_TRUE(grid->SetCurrentCell(row, 1));
    ASSERT_TRUE(grid->CanCut());
    EXPECT_EQ(grid->Cut(), 1);
    // The old text must reach the clipboard before the cell is emptied.
    EXPECT_EQ(otherProgram.Text(), "Base");
    EXPECT_EQ(Name(thing), "");
    EXPECT_STREQ(grid->undo_->GetDescription(), "Cut");

    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    const int32_t later = 9500;
    Type(Formatted(vtDate, &later)); // an edit of the date is pending
    Key(VK_RETURN);
    EXPECT_TRUE(grid->IsPending());
    // While an edit is pending the cell shows a value that is not stored, and both copy and cut
    // are refused until Escape drops it.
    EXPECT_FALSE(grid->CanCopy());
    EXPECT_FALSE(grid->CanCut());
    Key(VK_ESCAPE);
    EXPECT_TRUE(grid->CanCopy());
}
