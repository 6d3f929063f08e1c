// The Options menu's plug-in dialogs (the stand-ins): the unit settings get the set in force
// and their edits reach the project, the conversion definition manager gets the "Tdf" folder,
// the coordinate system manager's new sequence is saved; and Show Excluded Points hides and
// brings back the excluded rows of the reduced point view.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "projectsupport.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "resource.h"
#include "standins.h"
#include "support.h"
#include "testapp.h"
#include "treekit/treekit.h"

namespace apptest {
namespace {

HWND MDIClient() {
    return FindWindowExA(MainFrame(), nullptr, "MDICLIENT", nullptr);
}

// Answers -1 for a null set, a set without an angle formatter or a failed read. A real precision
// comes from a uint8_t, so it lies in 0 to 255 and cannot be mistaken for that.
int AnglePrecision(VFmtParseAll* units) {
    VFmtParse* angles = units ? units->GetFormatter(vtAngle) : nullptr;
    uint8_t precision = 0xFF;
    if (!angles || !SvrGetPropValue(angles, ClassId::VFPAngle, FmtProp::AnglePrecision, &precision))
        return -1;
    return precision;
}

// A command that is not in the menu at all also answers false, just as an unchecked one does.
bool MenuChecked(UINT command) {
    InitMenuPopups(MainFrame(), GetMenu(MainFrame()));
    std::vector<MenuItem> items = MenuItems(GetMenu(MainFrame()));
    const MenuItem* item = FindItem(items, command);
    return item && item->checked;
}

class PluginCommandsTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
        // Read before the test issues a command, so it is the value from before an edit.
        ownAngles = AnglePrecision(App().GetUnitSettings());
    }
    void TearDown() override {
        ProjectTest::TearDown();
        // The program's own set and its saved section as they were.
        if (ownAngles >= 0) {
            // The property is set through a pointer, so the value needs a variable of the
            // property's own one-byte width. The cast loses nothing, since the number was read
            // from a uint8_t.
            uint8_t precision = uint8_t(ownAngles);
            SvrSetPropValue(App().GetUnitSettings()->GetFormatter(vtAngle), ClassId::VFPAngle,
                            FmtProp::AnglePrecision, &precision);
        }
        // The refused-creation test expects this section to be empty, so an entry left by an
        // earlier test would make it fail.
        App().GetProfile().DeleteSection("UnitSettings");
        ResetStandIns();
    }
    // The answer to the file prompt has to be in place before the command that asks for it.
    void NewProject(const std::string& name) {
        prompts.Choose(Path(name));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
    }
    // Stays -1 when the precision cannot be read, and TearDown then leaves the program's set
    // alone.
    int ownAngles = -1;
};

TEST_F(PluginCommandsTest, UnitSettingsWithoutAProjectEditTheProgramsOwnSetAndWriteIt) {
    VFmtParseAll* own = App().GetUnitSettings();
    UnitsStandIn()->anglePrecision = 3;
    Command(CM_UNITSETTINGS);
    EXPECT_EQ(UnitsStandIn()->executed, 1);
    EXPECT_EQ(UnitsStandIn()->destroyed, 1);
    EXPECT_EQ(UnitsStandIn()->owner, MDIClient());
    EXPECT_EQ(UnitsStandIn()->profileFile, App().GetProfile().GetFileName());
    EXPECT_EQ(UnitsStandIn()->section, "UnitSettings");
    // Compares pointers: the plug-in must receive the program's own set, so that its edit shows
    // through the same object in the next check.
    EXPECT_EQ(UnitsStandIn()->units, own);
    EXPECT_EQ(AnglePrecision(own), 3);
    EXPECT_FALSE(ReadSection(App().GetProfile().GetFileName(), "UnitSettings").empty());
}

TEST_F(PluginCommandsTest, UnitSettingsWithAProjectOpenEditTheProjectsSetWhichItKeeps) {
    NewProject("units.tpq");
    VFmtParseAll* projectUnits = nullptr;
    ASSERT_TRUE(
        SvrGetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FPAll, &projectUnits));
    int before = AnglePrecision(projectUnits);
    // Picks a precision that differs from the present one: 2 becomes 5, and anything else becomes
    // 2. An edit that was lost therefore cannot pass the last check by chance.
    int edited = before == 2 ? 5 : 2;
    UnitsStandIn()->anglePrecision = edited;
    Command(CM_UNITSETTINGS);
    EXPECT_EQ(UnitsStandIn()->units, projectUnits);
    EXPECT_EQ(UnitsStandIn()->section, "UnitSettings");
    // Starts at the opposite of the expected value, so a failed property read fails the test too.
    BOOL changed = FALSE;
    SvrGetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FPAllChanged, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(UnitsStandIn()->destroyed, 1);
    EXPECT_FALSE(ReadSection(App().GetProfile().GetFileName(), "UnitSettings").empty());
    // The program's own set is not the one edited.
    App().CloseProject(false);
    ASSERT_FALSE(App().IsProjectOpen());
    EXPECT_EQ(AnglePrecision(App().GetUnitSettings()), ownAngles);
    // Opened again, the project shows the edit.
    prompts.Choose(LowerPath("units.tpq"));
    Command(CM_OPENPROJECT);
    ASSERT_TRUE(App().IsProjectOpen());
    // The same getter gave the program's own precision while no project was open; with the project
    // open it has to give the project's.
    EXPECT_EQ(AnglePrecision(App().GetUnitSettings()), edited);
}

TEST_F(PluginCommandsTest, AUnitSettingsObjectThatCannotBeMadeWritesNothing) {
    NewProject("refused.tpq");
    UnitsStandIn()->refuseCreation = true;
    Command(CM_UNITSETTINGS);
    EXPECT_EQ(UnitsStandIn()->executed, 0);
    // Starts as TRUE because FALSE is expected here; a read that fails leaves it TRUE and is
    // noticed.
    BOOL changed = TRUE;
    SvrGetPropValue(App().ProjectForTest(), ClassId::VProject, ProjectProp::FPAllChanged, &changed);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(ReadSection(App().GetProfile().GetFileName(), "UnitSettings").empty());
}

TEST_F(PluginCommandsTest, TheConversionDefinitionManagerGetsTheTdfFolder) {
    Command(CM_CONVERSIONDEFINITIONS);
    EXPECT_EQ(DefinitionsStandIn()->executed, 1);
    EXPECT_EQ(DefinitionsStandIn()->destroyed, 1);
    EXPECT_EQ(DefinitionsStandIn()->owner, MainFrame());
    EXPECT_EQ(DefinitionsStandIn()->folder, App().GetTdfFolder());
    EXPECT_EQ(DefinitionsStandIn()->folder.substr(DefinitionsStandIn()->folder.size() - 4), "\\Tdf");
}

TEST_F(PluginCommandsTest, ASequenceTheManagerPutsInPlaceIsSavedUnderCoordsys) {
    CoordSysStandIn()->replaceSequence = true;
    Command(CM_COORDINATESYSTEMS);
    // Comparing the whole list checks order and number: the manager runs once, and one save
    // follows it.
    EXPECT_EQ(CoordSysStandIn()->calls,
              (std::vector<std::string>{"RunManager(COORDSYS,3)", "SaveCurrent(COORDSYS)"}));
    EXPECT_EQ(CoordSysStandIn()->owner, MDIClient());
    EXPECT_EQ(CoordSysStandIn()->units, App().GetUnitSettings());
    EXPECT_EQ(CoordSysStandIn()->managerProfile, App().GetProfile().GetFileName());
    EXPECT_EQ(CoordSysStandIn()->savedProfile, App().GetProfile().GetFileName());
    // Checked first, because two null pointers would satisfy the equalities below.
    ASSERT_NE(CoordSysStandIn()->given, nullptr);
    EXPECT_EQ(CoordSysStandIn()->saved, CoordSysStandIn()->given);
    EXPECT_EQ(App().GetCurrentTransformation(), CoordSysStandIn()->given);
    EXPECT_EQ(CoordSysStandIn()->destroyed, 1);

    // The manager leaving no sequence: nothing is saved, and the program works in "WGS84".
    ResetStandIns();
    CoordSysStandIn()->clearSequence = true;
    Command(CM_COORDINATESYSTEMS);
    EXPECT_EQ(CoordSysStandIn()->calls, (std::vector<std::string>{"RunManager(COORDSYS,3)"}));
    EXPECT_EQ(App().GetCurrentTransformation(), nullptr);
    EXPECT_EQ(CoordSysStandIn()->destroyed, 1);
}

TEST_F(PluginCommandsTest, ACoordinateSystemObjectThatCannotBeMadeLeavesTheSequence) {
    VObject* before = App().GetCurrentTransformation();
    CoordSysStandIn()->refuseCreation = true;
    // Set along with the refusal so that the sequence would change if the object were made after
    // all.
    CoordSysStandIn()->replaceSequence = true;
    Command(CM_COORDINATESYSTEMS);
    EXPECT_TRUE(CoordSysStandIn()->calls.empty());
    EXPECT_EQ(App().GetCurrentTransformation(), before);
}

TEST_F(PluginCommandsTest, ShowExcludedHidesTheExcludedRowsThenBringsThemBack) {
    NewProject("excluded.tpq");
    // The command toggles, so the row counts below hold only if the excluded points start out
    // shown.
    ASSERT_TRUE(MenuChecked(CM_SHOWEXCLUDED));
    HWND reduced = nullptr;
    // Stops at the first MDI child whose title starts with the view's name; rfind with position 0
    // is a prefix test, so text after the name does not matter.
    for (HWND child = GetWindow(MDIClient(), GW_CHILD); child && !reduced;
         child = GetWindow(child, GW_HWNDNEXT))
        if (testkit::WindowText(child).rfind("Reduced Coordinates View", 0) == 0) reduced = child;
    ASSERT_TRUE(reduced);
    HWND list = FindWindowExA(reduced, nullptr, TREEKIT_CLASS_NAME, nullptr);
    ASSERT_TRUE(list);

    // Two reduced points, the second excluded from output.
    VDB* db = App().GetDatabase();
    auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    // Both records share these two strings, so they are released only after the loop.
    VString* empty = SvrCreateStringW("", 0, -1);
    VString* bookName = SvrCreateStringW("Field Book 1", 0, -1);
    for (const char* name : {"100", "101"}) {
        VString* pointId = SvrCreateStringW(name, 0, -1);
        VRedCoord::Ctor record = {{0},      pointId,  {5000.0, 3000.0, 12.0}, empty, 0, 4, pointId,
                                  bookName, {0, 0, 0}};
        VObject* point = db->CreateObject(ClassId::VRedCoord, &record);
        // Released before the assertion, which would leave the test on failure and skip the
        // release.
        pointId->Release();
        ASSERT_TRUE(point);
        // The third character decides: "100" gives FALSE and "101" gives TRUE.
        BOOL excluded = name[2] == '1' ? TRUE : FALSE;
        SvrSetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::ExcludeOutput,
                        &excluded);
        // The list entry refers to its record by object id, so the id is read back from the new
        // object.
        int32_t id = kNullObjectId;
        SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VDBObject, dpObjectId, &id);
        ReducedPointEntry entry = {uint32_t(id), {0}};
        // Copies at most one character less than the array holds; the zero-filled entry keeps its
        // terminator.
        strncpy(entry.pointId, name, sizeof entry.pointId - 1);
        ASSERT_TRUE(project->GetReducedPointList()->AddTail(&entry));
        db->ReleaseObject(point);
    }
    empty->Release();
    bookName->Release();
    // The points were added directly and not by a command, so the change is announced here before
    // the view's rows are counted.
    SvrCallHookChain(hmReducedChanged, nullptr);
    ASSERT_EQ(SendMessageA(list, TKM_ROWCOUNT, 0, 0), 2);

    // Forgets the calls made while the rows were set up, so that the list below holds those of one
    // toggle.
    EditorStandIn()->calls.clear();
    Command(CM_SHOWEXCLUDED);
    EXPECT_EQ(SendMessageA(list, TKM_ROWCOUNT, 0, 0), 1);
    EXPECT_FALSE(MenuChecked(CM_SHOWEXCLUDED));
    EXPECT_EQ(EditorStandIn()->calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
    Command(CM_SHOWEXCLUDED);
    EXPECT_EQ(SendMessageA(list, TKM_ROWCOUNT, 0, 0), 2);
    EXPECT_TRUE(MenuChecked(CM_SHOWEXCLUDED));
}

} // namespace
} // namespace apptest
