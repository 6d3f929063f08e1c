// The project: a new project's preferences from the profile section "Preferences" over the
// built-in defaults, the display precisions of its unit settings, and the project written to
// its store and read back.
#include "support.h"

#include "objserver/fmtparse.h"
#include "recschema/project.h"
#include "recschema/schemaenums.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using docs::GetText;
using docs::U32;

namespace {

// Checks what a project holds at three moments: just created, read back from its store, and after
// a copy. NewProject builds the project through the fixture's store and hands it the profile
// file's path, so a test writes its profile keys before calling it. The tables kDefaults,
// kPreferenceCases and kStoredValues carry the expected values by property index, and
// ExpectPreference or a loop in the test compares them through the object server. Tests that read
// a project back keep only ids across Reopen, since the objects are loaded anew from the tables.
const uint32_t kProject = ClassId::VProject;

// A preference as the project holds it: a 32-bit value or a text.
struct Preference {
    // Index within the VProject class, one of the ProjectProp constants; the loops also use it to
    // tell one preference from another.
    uint16_t index;
    // Compared only when text is null; the rows with a text put 0 here.
    uint32_t value;
    const char* text; // set for the string properties
};

// The built-in defaults of a new project.
const Preference kDefaults[] = {
    {ProjectProp::FBReduction, 1, nullptr},
    {ProjectProp::CalculateStation, 0, nullptr},
    {ProjectProp::WarnDuplicates, 1, nullptr},
    {ProjectProp::OutputFCOnly, 0, nullptr},
    {ProjectProp::OutputLayers, 0, nullptr},
    {ProjectProp::Processing, 1, nullptr},
    {ProjectProp::ReviewNotes, 1, nullptr},
    {ProjectProp::ContinuationChar, 0, "-"},
    {ProjectProp::EmptyCode, 0, nullptr},
    {ProjectProp::EmptyCodeString, 0, "point"},
    {ProjectProp::AddToReport, 1, nullptr},
    {ProjectProp::UnrecognizedCode, 0, nullptr},
    {ProjectProp::UnrecognizedCodeString, 0, "point"},
    {ProjectProp::UseExistingCodes, 1, nullptr},
    {ProjectProp::ExistingCode, 0, nullptr},
    {ProjectProp::FPAllChanged, 0, nullptr},
    {ProjectProp::Locked, 0, nullptr},
    {ProjectProp::HasData, 0, nullptr},
    {ProjectProp::XFM, 0, nullptr},
    {ProjectProp::InitCoordSetup, 1, nullptr},
};

// A text in the row selects the string getter, otherwise the 32-bit one is used. The failure
// message joins why with the property index, because the same rows are checked from several tests.
// A mismatch does not stop the caller, so one run can report several wrong preferences.
void ExpectPreference(VProject* project, const Preference& expected, const std::string& why) {
    if (expected.text)
        EXPECT_EQ(GetText(project, kProject, expected.index), expected.text)
            << why << ", property " << expected.index;
    else
        EXPECT_EQ(U32(project, kProject, expected.index), expected.value)
            << why << ", property " << expected.index;
}

// Adds the project to the store fixture: each test gets its own folder, store and profile file, so
// neither a project nor a preference passes from one test to another.
class ProjectTest : public docs::StoreTest {
protected:
    // A new project as the main program makes it: after its three lists, with its name and
    // the program's profile file.
    VProject* NewProject(const char* name = "Harbour Road.TPQ") {
        // The lists are stored containers of their own and the project refers to them by id, so
        // they have to exist before its record can be filled.
        VObject* lists[3] = {NewContainer(ClassId::VFBList), NewContainer(ClassId::VPointList),
                             NewContainer(ClassId::VViewList)};
        int32_t ids[3];
        for (int i = 0; i < 3; ++i) {
            // The id is taken while the list is still held; after the release only the id is used.
            ids[i] = docs::IdOf(lists[i]);
            db->ReleaseObject(lists[i]);
        }
        VString* nameText = docs::NewString(name);
        VString* profile = docs::NewString(profileFile.c_str());
        // The record is filled by position: name, a number, then the field book, point and view
        // list ids in that order, the store, and the profile path. The three ids are all plain
        // integers, so a swap would compile; the getters below would show it.
        VProject::Ctor record = {{0}, nameText, 1, ids[0], ids[1], ids[2], db.get(), profile};
        VProject* project = static_cast<VProject*>(NewContainer(kProject, &record));
        // These give up the references that NewString left with this function. They come after the
        // creation, because the record points at both strings, and they run whether or not a
        // project was made.
        nameText->Release();
        profile->Release();
        // A null project is passed on unchecked here; the calling test stops at its own ASSERT_NE.
        if (project) {
            EXPECT_EQ(project->GetFBListId(), ids[0]);
            EXPECT_EQ(project->GetPointListId(), ids[1]);
            EXPECT_EQ(project->GetViewListId(), ids[2]);
        }
        return project;
    }
    // Gives the project's own formatters, not a separate set: units and precisions changed through
    // this pointer are the project's settings, which is how the tests below change what is stored
    // or copied. The callers do not release it.
    static VFmtParseAll* UnitsOf(VProject* project) {
        VFmtParseAll* units = nullptr;
        EXPECT_TRUE(SvrGetPropValue(project, kProject, ProjectProp::FPAll, &units));
        return units;
    }
};

// The name comes from the constructor record and so is checked apart from the table. No profile
// key is written, so every row of kDefaults has to hold as it stands.
TEST_F(ProjectTest, WithoutPreferencesANewProjectHasTheBuiltInDefaults) {
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(GetText(project, kProject, ProjectProp::Name), "Harbour Road.TPQ");
    for (const Preference& expected : kDefaults)
        ExpectPreference(project, expected, "default");
    ASSERT_NE(project->GetReducedPointList(), nullptr);
    // The reduced point list exists from the start and is empty, so it can be used without a null
    // check on a new project.
    EXPECT_EQ(project->GetReducedPointList()->GetCount(), 0u);
    EXPECT_TRUE(db->ReleaseContainer(project));
}

// Display precisions of a new project: azimuths 4 digits, angles 6, scale factors 12;
// latitudes and longitudes get 11 digits on their own formatters, as many as their unit shows
// (the default degrees-minutes-seconds shows at most 9 decimals of a second).
TEST_F(ProjectTest, ANewProjectSetsTheDisplayPrecisionsOfItsOwnFormatters) {
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    VFmtParseAll* units = UnitsOf(project);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetPrecision(vtAzimuth), 4);
    EXPECT_EQ(units->GetPrecision(vtAngle), 6);
    EXPECT_EQ(units->GetPrecision(vtScaleF), 12);
    // The 9 expected below depends on this unit: with another angle unit the limit on the 11
    // digits could differ, so the test stops here if the default unit changes.
    ASSERT_EQ(units->GetUnit(vtLat), static_cast<int32_t>(auNDMS));
    EXPECT_EQ(units->GetPrecision(vtLat), 9);
    EXPECT_EQ(units->GetPrecision(vtLon), 9);
    // The other angle formatters keep their own precision.
    EXPECT_EQ(units->GetPrecision(vtHAng), 4);
    EXPECT_TRUE(db->ReleaseContainer(project));
}

// The profile's unit settings are read after the new project's precisions are set.
TEST_F(ProjectTest, TheProfilesUnitSettingsComeOverTheNewProjectsPrecisions) {
    // Both keys go into the file before the project is made, since it reads them during its
    // creation. The precision 2 has to replace the 4 that a new project gives its azimuths; in the
    // other order the result would be 4.
    Profile("UnitSettings::Azimuth", "Precision", "2");
    Profile("UnitSettings::Distance", "Unit", "1");
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    VFmtParseAll* units = UnitsOf(project);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetPrecision(vtAzimuth), 2);
    // The profile gives the unit as a number: the text "1" comes out as duFeet.
    EXPECT_EQ(units->GetUnit(vtDist), static_cast<int32_t>(duFeet));
    EXPECT_TRUE(db->ReleaseContainer(project));
}

// One line of the profile and the one property it should change. The key is the profile's spelling
// and can differ from the property's name: "CalcStation" sets CalculateStation and "ExistingCodes"
// sets ExistingCode.
struct PreferenceCase {
    const char* name;
    const char* key;
    const char* value;
    Preference expected;
};

// Failures name the case.
void PrintTo(const PreferenceCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case writes one key of "Preferences"; every other preference keeps its default.
const PreferenceCase kPreferenceCases[] = {
    {"manual reduction, any case", "FBReduction", "MANUAL", {ProjectProp::FBReduction, 0, nullptr}},
    {"automatic reduction, any case", "FBReduction", "automatic", {ProjectProp::FBReduction, 1, nullptr}},
    {"a reduction that is no choice keeps the default",
     "FBReduction",
     "Sometimes",
     {ProjectProp::FBReduction, 1, nullptr}},
    {"calculate stations", "CalcStation", "yes", {ProjectProp::CalculateStation, 1, nullptr}},
    {"no warning on duplicates", "WarnDup", "no", {ProjectProp::WarnDuplicates, 0, nullptr}},
    {"a flag that is no flag keeps the default",
     "WarnDup",
     "perhaps",
     {ProjectProp::WarnDuplicates, 1, nullptr}},
    {"feature codes only", "OutputFCOnly", "1", {ProjectProp::OutputFCOnly, 1, nullptr}},
    {"displayed layers", "OutputLayers", "displayed", {ProjectProp::OutputLayers, 1, nullptr}},
    {"reduction only", "Processing", "ReductionOnly", {ProjectProp::Processing, 0, nullptr}},
    {"no review of notes", "ReviewNotes", "off", {ProjectProp::ReviewNotes, 0, nullptr}},
    {"a continuation character", "ContinuationChar", ";", {ProjectProp::ContinuationChar, 0, ";"}},
    {"a continuation text keeps one character",
     "ContinuationChar",
     "+-",
     {ProjectProp::ContinuationChar, 0, "+"}},
    {"prompt on empty codes", "EmptyCode", "Prompt", {ProjectProp::EmptyCode, 1, nullptr}},
    {"apply a code to empty codes", "EmptyCode", "ApplyCode", {ProjectProp::EmptyCode, 2, nullptr}},
    {"the code for empty codes", "EmptyCodeString", "FENCE", {ProjectProp::EmptyCodeString, 0, "FENCE"}},
    {"no report", "AddToReport", "false", {ProjectProp::AddToReport, 0, nullptr}},
    {"use a code for unrecognised codes",
     "UnrecognizedCode",
     "usecode",
     {ProjectProp::UnrecognizedCode, 2, nullptr}},
    {"the code for unrecognised codes",
     "UnrecognizedCodeString",
     "TREE",
     {ProjectProp::UnrecognizedCodeString, 0, "TREE"}},
    {"do not use existing codes", "UseExistingCodes", "no", {ProjectProp::UseExistingCodes, 0, nullptr}},
    {"prompt on existing codes", "ExistingCodes", "prompt", {ProjectProp::ExistingCode, 1, nullptr}},
    {"a choice of another key's list is none",
     "ExistingCodes",
     "Ignore",
     {ProjectProp::ExistingCode, 0, nullptr}},
};

// Joins the project fixture with a table row as parameter. Each row runs as a test of its own with
// a fresh profile file, so the key of one case cannot reach the next.
class ProjectPreferences : public ProjectTest, public testing::WithParamInterface<PreferenceCase> {};

TEST_P(ProjectPreferences, OneKeyOverTheDefaults) {
    const PreferenceCase& c = GetParam();
    // Has to come before NewProject, which reads the section while the project is created.
    Profile("Preferences", c.key, c.value);
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    ExpectPreference(project, c.expected, c.name);
    // The changed property is left out and the other 19 rows of kDefaults must be untouched. This
    // catches a key that is read into a second property as well: "UnrecognizedCode" set to
    // "usecode" must give 2 there, while EmptyCode, which has a similar list of choices, stays 0.
    for (const Preference& other : kDefaults)
        if (other.index != c.expected.index)
            ExpectPreference(project, other, std::string(c.name) + ", other");
    EXPECT_TRUE(db->ReleaseContainer(project));
}

// No name generator is given, so the tests are numbered by their row, from 0. A row inserted in
// the middle shifts the numbers after it, which matters to a filter that picks a case by number.
INSTANTIATE_TEST_SUITE_P(Keys, ProjectPreferences, testing::ValuesIn(kPreferenceCases));

TEST_F(ProjectTest, CodeTextsAreCutTo63Characters) {
    // 80 characters are 17 more than a code text keeps. The text is cut rather than refused: a
    // refusal would leave the default "point".
    std::string longCode(80, 'K');
    Profile("Preferences", "EmptyCodeString", longCode.c_str());
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(GetText(project, kProject, ProjectProp::EmptyCodeString), std::string(63, 'K'));
    EXPECT_TRUE(db->ReleaseContainer(project));
}

// Values a project stores, set through the object server as its users set them.
struct StoredValue {
    // Index within the VProject class; it also labels a failure, as the rows have no names.
    uint16_t index;
    // Read only when text is null, as in Preference.
    uint32_t value;
    const char* text;
};

// Each property that kDefaults lists too has a different value here, for example FBReduction 0
// against 1 and ContinuationChar "&" against "-". A property that was not written to the store
// would come back as its default and fail; a new row should keep to this.
const StoredValue kStoredValues[] = {
    {ProjectProp::Name, 0, "Dockside.TPQ"},
    {ProjectProp::FBReduction, 0, nullptr},
    {ProjectProp::CalculateStation, 1, nullptr},
    {ProjectProp::WarnDuplicates, 0, nullptr},
    {ProjectProp::FieldBookUsage, 2, nullptr},
    {ProjectProp::OutputFCOnly, 1, nullptr},
    {ProjectProp::OutputLayers, 1, nullptr},
    {ProjectProp::Processing, 0, nullptr},
    {ProjectProp::ReviewNotes, 0, nullptr},
    {ProjectProp::ContinuationChar, 0, "&"},
    {ProjectProp::EmptyCode, 2, nullptr},
    {ProjectProp::EmptyCodeString, 0, "KERB"},
    {ProjectProp::AddToReport, 0, nullptr},
    {ProjectProp::UnrecognizedCode, 1, nullptr},
    {ProjectProp::UnrecognizedCodeString, 0, "MISC"},
    {ProjectProp::UseExistingCodes, 0, nullptr},
    {ProjectProp::ExistingCode, 1, nullptr},
    {ProjectProp::XFM, 1, nullptr},
    {ProjectProp::IsGrid, 1, nullptr},
    {ProjectProp::HasData, 1, nullptr},
    {ProjectProp::XFMFileName, 0, "sitegrids.xfm"},
    {ProjectProp::XFMDescription, 0, "Site grids of the Harbour Road job"},
    {ProjectProp::XFMDatumZone, 0, "Site A"},
    {ProjectProp::InitCoordSetup, 0, nullptr},
};

TEST_F(ProjectTest, AProjectReadBackKeepsItsStoredValuesAndItsUnitSettings) {
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    int32_t id = docs::IdOf(project);
    // The list ids are copied out now, because the project object is given up before they are
    // compared.
    int32_t lists[3] = {project->GetFBListId(), project->GetPointListId(), project->GetViewListId()};
    for (const StoredValue& v : kStoredValues) {
        if (v.text)
            EXPECT_TRUE(docs::SetText(project, kProject, v.index, v.text)) << v.index;
        else
            EXPECT_TRUE(docs::SetU32(project, kProject, v.index, v.value)) << v.index;
    }
    // Neither is stored: both come back 0.
    EXPECT_TRUE(docs::SetU32(project, kProject, ProjectProp::FPAllChanged, 1));
    // Both flags are set to 1, unlike their default 0, so that a 0 after the reading shows they
    // were left out of the store.
    EXPECT_TRUE(docs::SetU32(project, kProject, ProjectProp::Locked, 1));
    VFmtParseAll* units = UnitsOf(project);
    ASSERT_NE(units, nullptr);
    // Three changes of different kinds: a unit of a distance, a precision and a unit of an angle.
    // Each differs from what a new project has or is checked against a neighbour that was not
    // changed.
    EXPECT_TRUE(units->SetUnit(vtHDist, duUSFeet));
    EXPECT_TRUE(units->SetPrecision(vtAzimuth, 1));
    EXPECT_TRUE(units->SetUnit(vtAngle, auNDD));
    // Files the id under a name in the store; after the reopening the same name has to lead to the
    // same id.
    ASSERT_TRUE(db->SetNamedObject("VantorProject", id));
    // From here on only the ids are used to reach the project: the object is given back before the
    // store closes, and Reopen itself fails the test if the closing does not succeed.
    EXPECT_TRUE(db->ReleaseContainer(project));
    Reopen();

    ASSERT_EQ(db->GetNamedObject("VantorProject"), id);
    VProject* read = static_cast<VProject*>(db->GetContainer(id, 0));
    ASSERT_NE(read, nullptr);
    for (const StoredValue& v : kStoredValues) {
        if (v.text)
            EXPECT_EQ(GetText(read, kProject, v.index), v.text) << v.index;
        else
            EXPECT_EQ(U32(read, kProject, v.index), v.value) << v.index;
    }
    EXPECT_EQ(U32(read, kProject, ProjectProp::FPAllChanged), 0u);
    EXPECT_EQ(U32(read, kProject, ProjectProp::Locked), 0u);
    EXPECT_EQ(read->GetFBListId(), lists[0]);
    EXPECT_EQ(read->GetPointListId(), lists[1]);
    EXPECT_EQ(read->GetViewListId(), lists[2]);
    VFmtParseAll* readUnits = UnitsOf(read);
    ASSERT_NE(readUnits, nullptr);
    EXPECT_NE(readUnits, units);
    EXPECT_EQ(readUnits->GetUnit(vtHDist), static_cast<int32_t>(duUSFeet));
    // The vertical distance was not touched and is still in metres, so the unit set for horizontal
    // distances belongs to that formatter alone.
    EXPECT_EQ(readUnits->GetUnit(vtVDist), static_cast<int32_t>(duMeters));
    EXPECT_EQ(readUnits->GetPrecision(vtAzimuth), 1);
    EXPECT_EQ(readUnits->GetUnit(vtAngle), static_cast<int32_t>(auNDD));
    ASSERT_NE(read->GetReducedPointList(), nullptr);
    EXPECT_TRUE(db->ReleaseContainer(read));
}

// A stored project's preferences win over the profile: reading it back does not read
// "Preferences", and asking for them again reads nothing while the project has no profile
// file (the file is not stored).
TEST_F(ProjectTest, AProjectReadBackKeepsItsPreferencesWhateverTheProfileSays) {
    VProject* project = NewProject();
    ASSERT_NE(project, nullptr);
    int32_t id = docs::IdOf(project);
    // 0 differs both from the default 1 and from what the profile will say, so the value read back
    // can only be the stored one.
    EXPECT_TRUE(docs::SetU32(project, kProject, ProjectProp::FBReduction, 0));
    EXPECT_TRUE(db->ReleaseContainer(project));
    Reopen();
    // Written after the project was stored, so its creation could not have read it. "Automatic"
    // stands for 1; a project that looked at the profile on loading would show 1 in place of 0.
    Profile("Preferences", "FBReduction", "Automatic");
    VProject* read = static_cast<VProject*>(db->GetContainer(id, 0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(U32(read, kProject, ProjectProp::FBReduction), 0u);
    read->ReloadPreferences();
    EXPECT_EQ(U32(read, kProject, ProjectProp::FBReduction), 0u);
    EXPECT_TRUE(db->ReleaseContainer(read));
}

// Both projects are made by class id without a store or a constructor record, as Copy needs
// neither. Their names differ so that a name copied along with the units would show as "Source" in
// the target.
TEST_F(ProjectTest, CopyTakesOnlyTheUnitSettingsOfAnotherProject) {
    docs::Owned<VProject> source = docs::Create<VProject>(kProject);
    docs::Owned<VProject> target = docs::Create<VProject>(kProject);
    ASSERT_TRUE(source && target);
    UnitsOf(source.get())->SetUnit(vtElev, duFeet);
    docs::SetText(source.get(), kProject, ProjectProp::Name, "Source");
    docs::SetText(target.get(), kProject, ProjectProp::Name, "Target");
    EXPECT_TRUE(target->Copy(source.get()));
    EXPECT_EQ(UnitsOf(target.get())->GetUnit(vtElev), static_cast<int32_t>(duFeet));
    EXPECT_EQ(GetText(target.get(), kProject, ProjectProp::Name), "Target");
    docs::Owned<VObject> list = docs::Create<VObject>(ClassId::VFBList);
    // A list is a stored object but no project, and Copy answers false for it.
    EXPECT_FALSE(target->Copy(list.get()));
}

} // namespace
