// The field book: its settings from the three "FBSettings::" profile sections over its own
// defaults, its Helmert plane transformation, and the field book written to its store and
// read back with its current transformation sequence found in the transformation folder.
#include "support.h"

#include "recschema/fieldbook.h"
#include "transformfolders.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <math.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using docs::GetReal;
using docs::GetText;
using docs::U32;

namespace {

const uint32_t kFieldBook = ClassId::VFieldBook;
const uint32_t kHelmert = ClassId::VXFormHelm;

// A setting as the field book holds it: a 32-bit value, a real or a text.
struct Setting {
    uint16_t index;
    // Selects which one of the three fields below counts. V(), N() and W() fill that field and
    // leave the other two zero or null.
    enum Kind { Value, Number, Words } kind;
    uint32_t value;
    double number;
    const char* text;
};

Setting V(uint16_t index, uint32_t value) {
    return {index, Setting::Value, value, 0, nullptr};
}
Setting N(uint16_t index, double number) {
    return {index, Setting::Number, 0, number, nullptr};
}
Setting W(uint16_t index, const char* text) {
    return {index, Setting::Words, 0, 0, text};
}

// Every property starts out with one of these values when the profile says nothing. The PPM
// correction has no row because it is read through an int16_t, so PPM() fetches it and the tests
// check it beside the table.
const Setting kDefaults[] = {
    V(FieldBookProp::HorizontalAngle, 0),    V(FieldBookProp::ApplyPrismConstant, 0),
    N(FieldBookProp::PrismConstant, 0.0),    V(FieldBookProp::ApplyPPMCorrection, 0),
    V(FieldBookProp::ApplyTransform, 0),     V(FieldBookProp::AtmosphereCorr, 0),
    V(FieldBookProp::SeaLevelCorr, 0),       V(FieldBookProp::CurvRefractionCorr, 0),
    V(FieldBookProp::RefractionConstant, 0), V(FieldBookProp::ApplyScaleFactor, 0),
    N(FieldBookProp::ScaleFactor, 1.0),      V(FieldBookProp::IncludeElevation, 1),
    V(FieldBookProp::Renumber, 0),           W(FieldBookProp::StartRenumberFrom, "1000"),
    W(FieldBookProp::AddToExisting, "1000"), V(FieldBookProp::PlaneCurvatureCorr, 1),
};

// Reads the property with the getter that fits its kind. The checks are non-fatal, so a loop over
// a table reports every wrong row, and the message carries the property number because the rows
// have no names.
void ExpectSetting(VRtti* book, const Setting& s, const std::string& why) {
    switch (s.kind) {
    case Setting::Value:
        EXPECT_EQ(U32(book, kFieldBook, s.index), s.value) << why << ", property " << s.index;
        break;
    case Setting::Number:
        // Allows a difference of four units in the last place, so a real that was calculated, such
        // as -30 / 1000, may be compared with a literal such as -0.03.
        EXPECT_DOUBLE_EQ(GetReal(book, kFieldBook, s.index), s.number) << why << ", property " << s.index;
        break;
    case Setting::Words:
        EXPECT_EQ(GetText(book, kFieldBook, s.index), s.text) << why << ", property " << s.index;
        break;
    }
}

int16_t PPM(VRtti* book) {
    // Starts at a value that no test expects (they look for 0, -12 and 25), so a read that fails
    // without writing anything cannot pass for the default 0.
    int16_t ppm = -1;
    EXPECT_TRUE(SvrGetPropValue(book, kFieldBook, FieldBookProp::PPMCorrection, &ppm));
    return ppm;
}

// Answers the transformation object that belongs to the field book, not a copy: values set through
// the pointer are stored with the book, as StoreFieldBook() does. The callers never release it,
// and they get null if the read fails without writing the pointer.
VXFormHelm* HelmertOf(VRtti* book) {
    VXFormHelm* helmert = nullptr;
    EXPECT_TRUE(SvrGetPropValue(book, kFieldBook, FieldBookProp::HelmXForm, &helmert));
    return helmert;
}

// Objects from NewFieldBook() and Read() have to go back through db->ReleaseObject(); the tests do
// so before they reopen the store.
class FieldBookTest : public docs::StoreTest {
protected:
    // A new field book as the main program makes it, with its four lists.
    VFieldBook* NewFieldBook() {
        // The ids stand in the order of the classes below: raw data, points, then the two lists of
        // recent entries. The constructor record and the four getters checked further down rely on
        // the same order.
        int32_t ids[4];
        uint32_t classes[4] = {ClassId::VRawDataList, ClassId::VPointList, ClassId::VMru, ClassId::VMru};
        for (int i = 0; i < 4; ++i) {
            // The field book is given only the ids of its lists, so each list object can be
            // released as soon as its id is noted.
            VObject* list = NewContainer(classes[i]);
            ids[i] = docs::IdOf(list);
            db->ReleaseObject(list);
        }
        VString* profile = docs::NewString(profileFile.c_str());
        VFieldBook::Ctor record = {{0}, 1, ids[0], ids[1], ids[2], ids[3], db.get(), profile};
        VFieldBook* book = static_cast<VFieldBook*>(NewObject(kFieldBook, &record));
        // Gives up the test's own reference straight after construction; from here on the test no
        // longer keeps the text alive.
        profile->Release();
        // A failed creation skips the getter checks and comes back as null, which the callers test
        // for.
        if (book) {
            EXPECT_EQ(book->GetRawDataListId(), ids[0]);
            EXPECT_EQ(book->GetPointListId(), ids[1]);
            EXPECT_EQ(book->GetMruListId1(), ids[2]);
            EXPECT_EQ(book->GetMruListId2(), ids[3]);
        }
        return book;
    }
    // The cast is unchecked, so the id must be that of a stored field book.
    VFieldBook* Read(int32_t id) { return static_cast<VFieldBook*>(db->GetObject(id, 0)); }
};

TEST_F(FieldBookTest, WithoutProfileSectionsANewFieldBookHasItsOwnDefaults) {
    VFieldBook* book = NewFieldBook();
    ASSERT_NE(book, nullptr);
    for (const Setting& s : kDefaults)
        ExpectSetting(book, s, "default");
    EXPECT_EQ(PPM(book), 0);
    EXPECT_EQ(book->GetSequence(), nullptr);
    // The identity: no shift, rotation or slope, scale 1, origin 0.
    VXFormHelm* helmert = HelmertOf(book);
    ASSERT_NE(helmert, nullptr);
    // Property 3 is the scale and the only value that is not zero; the properties follow the order
    // of kHelmertValues.
    for (uint16_t index = 0; index < 9; ++index)
        EXPECT_EQ(GetReal(helmert, kHelmert, index), index == 3 ? 1.0 : 0.0) << "Helmert property " << index;
    double point[3] = {5123.456, 2201.5, 12.25};
    // Forward() changes the three coordinates in place. Exact comparison is possible afterwards
    // because the identity only multiplies by 1 and adds 0.
    helmert->Forward(point);
    EXPECT_EQ(point[0], 5123.456);
    EXPECT_EQ(point[1], 2201.5);
    EXPECT_EQ(point[2], 12.25);
    EXPECT_TRUE(db->ReleaseObject(book));
}

struct ProfileKey {
    const char* section;
    const char* key;
    const char* value;
};

const char kReduction[] = "FBSettings::ReductionSettings";
const char kJob[] = "FBSettings::JobSettings";
const char kRenumber[] = "FBSettings::Renumber";

// Every key of the three sections, with choice texts in another letter case than their names.
const ProfileKey kAllKeys[] = {
    {kReduction, "Horizontal Angle", "left"},
    {kReduction, "ApplyPrismConst", "yes"},
    {kReduction, "PrismConstant", "-30"},
    {kReduction, "ApplyPPMCorr", "yes"},
    {kReduction, "PPMCorrection", "-12"},
    {kReduction, "ApplyTransform", "yes"},
    {kJob, "AtmosCorrection", "yes"},
    {kJob, "SeaLevelCorrection", "on"},
    {kJob, "Curv&Refraction", "1"},
    {kJob, "RefractiveConst", "CONSTANT2"},
    {kJob, "ApplyScaleFact", "true"},
    {kJob, "ScaleFactor", "0.99962"},
    {kJob, "IncludeElev", "no"},
    {kJob, "PlaneCurvCorrection", "no"},
    {kRenumber, "Renumber", "addtoexist"},
    {kRenumber, "StartFrom", "A100"},
    {kRenumber, "AddToExisting", "5000"},
};

// What kAllKeys has to turn into: "left" and "CONSTANT2" become 1, "addtoexist" becomes 2, and
// "yes", "on", "1" and "true" all read as a set flag. Every row differs from its row in kDefaults,
// so a key that is not read shows up as a failure. A new row should keep to that.
const Setting kFromProfile[] = {
    V(FieldBookProp::HorizontalAngle, 1),    V(FieldBookProp::ApplyPrismConstant, 1),
    N(FieldBookProp::PrismConstant, -0.03),  V(FieldBookProp::ApplyPPMCorrection, 1),
    V(FieldBookProp::ApplyTransform, 1),     V(FieldBookProp::AtmosphereCorr, 1),
    V(FieldBookProp::SeaLevelCorr, 1),       V(FieldBookProp::CurvRefractionCorr, 1),
    V(FieldBookProp::RefractionConstant, 1), V(FieldBookProp::ApplyScaleFactor, 1),
    N(FieldBookProp::ScaleFactor, 0.99962),  V(FieldBookProp::IncludeElevation, 0),
    V(FieldBookProp::Renumber, 2),           W(FieldBookProp::StartRenumberFrom, "A100"),
    W(FieldBookProp::AddToExisting, "5000"), V(FieldBookProp::PlaneCurvatureCorr, 0),
};

TEST_F(FieldBookTest, TheThreeProfileSectionsComeOverTheFieldBooksDefaults) {
    // The keys are written before the field book is made, because it receives the profile in its
    // constructor record.
    for (const ProfileKey& k : kAllKeys)
        Profile(k.section, k.key, k.value);
    VFieldBook* book = NewFieldBook();
    ASSERT_NE(book, nullptr);
    for (const Setting& s : kFromProfile)
        ExpectSetting(book, s, "from the profile");
    EXPECT_EQ(PPM(book), -12);
    // The prism constant is given in millimetres and kept in metres.
    EXPECT_EQ(GetReal(book, kFieldBook, FieldBookProp::PrismConstant), -30.0 / 1000.0);
    EXPECT_TRUE(db->ReleaseObject(book));
}

TEST_F(FieldBookTest, PlaneCurvatureComesFromEitherKeyTheNewerFirst) {
    // A null stands for a key that is not there. With both keys present the newer one decides:
    // "yes" and "no" give 0, "no" and "yes" give 1. With neither, the default 1 stays.
    const struct {
        const char* older;
        const char* newer;
        int32_t expected;
    } cases[] = {
        {"no", nullptr, 0}, {nullptr, "no", 0}, {"yes", "no", 0}, {"no", "yes", 1}, {nullptr, nullptr, 1}};
    for (const auto& c : cases) {
        // All cases write to the same profile, so passing null has to take away what the case
        // before left under that key; otherwise a case would not test the absence it stands for.
        Profile(kJob, "PlaneCurvRefraction", c.older);
        Profile(kJob, "PlaneCurvCorrection", c.newer);
        // Each case needs a new field book, since the settings are taken from the profile it is
        // made with.
        VFieldBook* book = NewFieldBook();
        ASSERT_NE(book, nullptr);
        ExpectSetting(book, V(FieldBookProp::PlaneCurvatureCorr, c.expected), "plane curvature");
        EXPECT_TRUE(db->ReleaseObject(book));
    }
}

// The setting in "kept" is the default expected to survive the bad key. PrintTo() for this type
// has to stay in the same namespace, because googletest finds it by argument-dependent lookup.
struct BadKeyCase {
    const char* name;
    ProfileKey key;
    Setting kept;
};

// Failures name the case.
void PrintTo(const BadKeyCase& c, std::ostream* out) {
    *out << c.name;
}

// Values that do not read leave the default.
const BadKeyCase kBadKeys[] = {
    {"a direction that is no choice",
     {kReduction, "Horizontal Angle", "Up"},
     V(FieldBookProp::HorizontalAngle, 0)},
    {"a prism constant that is no number",
     {kReduction, "PrismConstant", "-30 mm"},
     N(FieldBookProp::PrismConstant, 0.0)},
    {"a prism constant that is not finite",
     {kReduction, "PrismConstant", "inf"},
     N(FieldBookProp::PrismConstant, 0.0)},
    {"a flag that is no flag", {kJob, "IncludeElev", "sometimes"}, V(FieldBookProp::IncludeElevation, 1)},
    {"a constant that is no choice",
     {kJob, "RefractiveConst", "0.14"},
     V(FieldBookProp::RefractionConstant, 0)},
    {"a renumbering that is no choice", {kRenumber, "Renumber", "Restart"}, V(FieldBookProp::Renumber, 0)},
    {"a key of another section", {kJob, "ApplyPrismConst", "yes"}, V(FieldBookProp::ApplyPrismConstant, 0)},
};

class FieldBookBadKeys : public FieldBookTest, public testing::WithParamInterface<BadKeyCase> {};

// Each case runs as a test of its own with a single bad key in the profile. A value has to read as
// a whole: "-30 mm" leaves 0.0 and is not taken as -30, which would give -0.03. "inf" is refused
// although C conversions accept it, and a good value under the wrong section has no effect.
TEST_P(FieldBookBadKeys, LeaveTheDefault) {
    const BadKeyCase& c = GetParam();
    Profile(c.key.section, c.key.key, c.key.value);
    VFieldBook* book = NewFieldBook();
    ASSERT_NE(book, nullptr);
    ExpectSetting(book, c.kept, c.name);
    EXPECT_TRUE(db->ReleaseObject(book));
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldBookBadKeys, testing::ValuesIn(kBadKeys));

TEST_F(FieldBookTest, PPMCorrectionsBeyond16BitsAndLongRenumberTextsDoNotSpill) {
    Profile(kReduction, "PPMCorrection", "40000");
    Profile(kRenumber, "StartFrom", "STN-0123456789012345678901234567");
    VFieldBook* book = NewFieldBook();
    ASSERT_NE(book, nullptr);
    // 40000 is above 32767, the largest int16_t. Cut down to 16 bits it would turn into 40000 -
    // 65536 = -25536, so the default 0 shows that the value was refused and not wrapped.
    EXPECT_EQ(PPM(book), 0);
    // The text given has 32 characters, "STN-" and 28 digits. The first 24 are kept, "STN-" and 20
    // digits. Unlike the number above, a text that is too long is shortened and does not fall back
    // to the default "1000".
    EXPECT_EQ(GetText(book, kFieldBook, FieldBookProp::StartRenumberFrom), "STN-01234567890123456789");
    EXPECT_TRUE(db->ReleaseObject(book));
}

// The Helmert values a field book may be given, in property order of the transformation.
const double kHelmertValues[9] = {12.5, -4.25, 0.0123, 1.000042, 0.001, -0.002, 0.35, 5000.0, 2000.0};

// What a field book keeps, set as its users set it.
const Setting kStored[] = {
    V(FieldBookProp::RecordNumber, 7),
    W(FieldBookProp::Name, "Boundary traverse"),
    V(FieldBookProp::HorizontalAngle, 1),
    V(FieldBookProp::ApplyPrismConstant, 1),
    N(FieldBookProp::PrismConstant, -0.0175),
    V(FieldBookProp::ApplyPPMCorrection, 1),
    V(FieldBookProp::ApplyTransform, 1),
    V(FieldBookProp::Renumber, 1),
    W(FieldBookProp::StartRenumberFrom, "T1"),
    W(FieldBookProp::AddToExisting, "900"),
    V(FieldBookProp::AtmosphereCorr, 1),
    V(FieldBookProp::SeaLevelCorr, 1),
    V(FieldBookProp::CurvRefractionCorr, 1),
    V(FieldBookProp::RefractionConstant, 1),
    V(FieldBookProp::ApplyScaleFactor, 1),
    N(FieldBookProp::ScaleFactor, 0.9996),
    V(FieldBookProp::IncludeElevation, 0),
    V(FieldBookProp::Calibrated, 1),
    V(FieldBookProp::Selected, 1),
    V(FieldBookProp::VQXType, 1),
    V(FieldBookProp::PlaneCurvatureCorr, 0),
};

class FieldBookStoreTest : public FieldBookTest {
protected:
    // A fatal failure in here keeps googletest from running the test body, so the tests can count
    // on the folder and its file.
    void SetUp() override {
        FieldBookTest::SetUp();
        xfmFolder = folder.File("Xfm");
        ASSERT_TRUE(CreateDirectoryA(xfmFolder.c_str(), nullptr));
        // The tests work on a copy because some of them delete or overwrite the file; the one in
        // the test data has to stay as it is for the others.
        ASSERT_TRUE(CopyFileA((std::string(TEST_DATA_DIR) + "\\sitegrids.xfm").c_str(),
                              (xfmFolder + "\\sitegrids.xfm").c_str(), FALSE));
        // Makes xfmFolder the transformation folder for as long as the object lives. Tests that
        // need the folder to be unknown drop it early.
        setting.reset(new docs::TransformFolderSetting(xfmFolder));
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp(): the setting goes before the base fixture clears
        // away its own things. Resetting it again after a test has already done so does no harm.
        setting.reset();
        FieldBookTest::TearDown();
    }

    // The sequence of that name from the fixture, as the coordinate system manager hands it
    // out; the test owns it.
    docs::Owned<VTransformSequence> Sequence(const char* name) {
        VXFormStream::Ctor record = {{0}, xfmFolder.c_str()};
        docs::Owned<VXFormStream> stream = docs::Create<VXFormStream>(ClassId::VXFormStream, &record);
        // Any answer other than 2 counts as a failure, and so does a stream that could not be
        // made. The callers get null and stop at their own assertion.
        if (!stream || stream->Open("sitegrids.xfm", true, false) != 2) return nullptr;
        uint16_t index = stream->FindSequence(name);
        docs::Owned<VTransformSequence> sequence(stream->GetSequence(index));
        // Taken out of the stream, which is destroyed when this function returns, so that the
        // stream no longer holds a sequence the caller now owns.
        if (sequence) stream->RemoveSequence(index);
        return sequence;
    }

    // A stored field book with every setting and Helmert value of the tables and the sequence
    // "Site A" as its current sequence; answers its id.
    int32_t StoreFieldBook(VTransformSequence* sequence) {
        VFieldBook* book = NewFieldBook();
        // The ASSERT macros only work in functions without a result, so a failure is recorded here
        // and the null id returned instead.
        EXPECT_NE(book, nullptr);
        if (!book) return kNullObjectId;
        for (const Setting& s : kStored) {
            // Uses the setter that matches the kind, the counterpart of the getters in
            // ExpectSetting().
            bool set = s.kind == Setting::Value    ? docs::SetU32(book, kFieldBook, s.index, s.value)
                       : s.kind == Setting::Number ? docs::SetReal(book, kFieldBook, s.index, s.number)
                                                   : docs::SetText(book, kFieldBook, s.index, s.text);
            EXPECT_TRUE(set) << s.index;
        }
        // Set apart from the table because the property takes an int16_t. ExpectStoredValues()
        // looks for the same 25, so the two have to be changed together.
        int16_t ppm = 25;
        EXPECT_TRUE(SvrSetPropValue(book, kFieldBook, FieldBookProp::PPMCorrection, &ppm));
        VXFormHelm* helmert = HelmertOf(book);
        // A missing Helmert object ends the loop at once instead of being written through.
        for (uint16_t index = 0; index < 9 && helmert; ++index)
            EXPECT_TRUE(docs::SetReal(helmert, kHelmert, index, kHelmertValues[index])) << index;
        // The callers pass "Site A", "Site B" or null. The sequence remains theirs, so it has to
        // outlive the field book's use of it.
        book->SetSequence(sequence);
        EXPECT_EQ(book->GetSequence(), sequence);
        // The id is taken before the release, because the pointer must not be used afterwards; the
        // id is what the tests read the book back with.
        int32_t id = docs::IdOf(book);
        EXPECT_TRUE(db->ReleaseObject(book));
        return id;
    }

    // The counterpart of StoreFieldBook(), checking against the same tables. A property added to
    // kStored is therefore written and compared without further code. The sequence is left to the
    // caller, since the tests differ in whether one should be found.
    void ExpectStoredValues(VFieldBook* book) {
        for (const Setting& s : kStored)
            ExpectSetting(book, s, "read back");
        EXPECT_EQ(PPM(book), 25);
        VXFormHelm* helmert = HelmertOf(book);
        ASSERT_NE(helmert, nullptr);
        for (uint16_t index = 0; index < 9; ++index)
            EXPECT_EQ(GetReal(helmert, kHelmert, index), kHelmertValues[index])
                << "Helmert property " << index;
    }

    // The stored field book read back: no current sequence, every other value as stored.
    void ExpectReadBackWithoutSequence(int32_t id) {
        VFieldBook* book = Read(id);
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetSequence(), nullptr);
        ExpectStoredValues(book);
        EXPECT_TRUE(db->ReleaseObject(book));
    }

    std::string xfmFolder;
    // Held by pointer so that a test can end the setting in the middle, before it reads the field
    // book back.
    std::unique_ptr<docs::TransformFolderSetting> setting;
};

TEST_F(FieldBookStoreTest, AFieldBookReadBackKeepsItsSettingsItsHelmertPartAndItsSequence) {
    docs::Owned<VTransformSequence> siteA = Sequence("Site A");
    ASSERT_NE(siteA, nullptr);
    int32_t id = StoreFieldBook(siteA.get());
    // Opening the store again makes the next read come from the folder and not from an object
    // still in memory.
    Reopen();

    VFieldBook* book = Read(id);
    ASSERT_NE(book, nullptr);
    ExpectStoredValues(book);
    // The Helmert transformation read back moves a point as the one stored: the similarity
    // about the origin (5000, 2000), then the inclined plane.
    double point[3] = {5100.0, 2050.0, 10.0};
    HelmertOf(book)->Forward(point);
    // The offsets from the origin are dN = 5100 - 5000 = 100 and dE = 2050 - 2000 = 50. Turned,
    // scaled and shifted, the point arrives at about (5113.112, 2044.518).
    const double k = 1.000042, theta = 0.0123, dN = 100.0, dE = 50.0;
    EXPECT_NEAR(point[0], 5000.0 + 12.5 + k * (sin(theta) * dE + cos(theta) * dN), 1e-9);
    EXPECT_NEAR(point[1], 2000.0 - 4.25 + k * (cos(theta) * dE - sin(theta) * dN), 1e-9);
    // The slopes work on the offsets of the point before it is moved. Here they cancel out, 0.001
    // * 100 - 0.002 * 50 = 0, so the height becomes 10.35.
    EXPECT_NEAR(point[2], 10.0 + 0.35 + 0.001 * dN - 0.002 * dE, 1e-12);

    // The current sequence is found again in the transformation folder: "Site A" with its
    // shift, not "Site B" of the same file.
    VTransformSequence* sequence = book->GetSequence();
    ASSERT_NE(sequence, nullptr);
    // The sequence given at storing is still alive, so a different address proves that the field
    // book has read an object of its own.
    EXPECT_NE(sequence, siteA.get());
    EXPECT_EQ(GetText(sequence, ClassId::VTransformSequence, 0), "Site A");
    // The file is kept by name alone, without the folder it was found in.
    EXPECT_EQ(GetText(sequence, ClassId::VTransformSequence, 6), "sitegrids.xfm");
    // Fatal, because the two lines below reach into the first node.
    ASSERT_EQ(sequence->NodeCount(), 1);
    EXPECT_EQ(GetReal(sequence->GetNode(0), ClassId::VShiftXForm, 0), 100.5);
    EXPECT_EQ(GetReal(sequence->GetNode(0), ClassId::VShiftXForm, 1), -20.25);
    EXPECT_TRUE(db->ReleaseObject(book));
}

TEST_F(FieldBookStoreTest, WithoutTheRegistryValueTheSequenceIsFoundInTheManagersFolder) {
    docs::Owned<VTransformSequence> siteA = Sequence("Site A");
    ASSERT_NE(siteA, nullptr);
    int32_t id = StoreFieldBook(siteA.get());
    Reopen();
    // The registry setting ends before the field book is read, so the folder held by managerFolder
    // is the only one left to search.
    setting.reset();
    testkit::ManagerFolderOnly managerFolder(xfmFolder.c_str());
    VFieldBook* book = Read(id);
    ASSERT_NE(book, nullptr);
    VTransformSequence* sequence = book->GetSequence();
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(GetText(sequence, ClassId::VTransformSequence, 0), "Site A");
    EXPECT_TRUE(db->ReleaseObject(book));
}

TEST_F(FieldBookStoreTest, AMissingSequenceFileLeavesNoSequenceAndEverythingElseIntact) {
    docs::Owned<VTransformSequence> siteB = Sequence("Site B");
    ASSERT_NE(siteB, nullptr);
    int32_t id = StoreFieldBook(siteB.get());
    Reopen();
    // The file goes only after storing, so the field book still refers to "Site B" but has nowhere
    // to read it from. The sequence held by this test must not be used in its place.
    ASSERT_TRUE(DeleteFileA((xfmFolder + "\\sitegrids.xfm").c_str()));

    ExpectReadBackWithoutSequence(id);
}

TEST_F(FieldBookStoreTest, ASequenceNoLongerInItsFileIsNoSequence) {
    docs::Owned<VTransformSequence> siteB = Sequence("Site B");
    ASSERT_NE(siteB, nullptr);
    int32_t id = StoreFieldBook(siteB.get());
    Reopen();
    // The file is still there and readable but holds only "Site C". The look-up goes by name, so
    // the one sequence present must not be taken as a substitute.
    ASSERT_TRUE(testkit::WriteFileBytes(xfmFolder + "\\sitegrids.xfm",
                                        "[File]\nName=Renamed\n[Sequence]\nName=Site C\nStartIn=XYZ\n"
                                        "[VShiftXForm]\nShiftX=1\n"));
    ExpectReadBackWithoutSequence(id);
}

TEST_F(FieldBookStoreTest, AFieldBookWithoutASequenceReadsBackWithoutOne) {
    // The folder and its file are in place here, so the test also shows that no sequence is chosen
    // when none was stored.
    int32_t id = StoreFieldBook(nullptr);
    Reopen();
    ExpectReadBackWithoutSequence(id);
}

TEST_F(FieldBookStoreTest, WithoutATransformationFolderNoSequenceIsLookedFor) {
    docs::Owned<VTransformSequence> siteA = Sequence("Site A");
    ASSERT_NE(siteA, nullptr);
    int32_t id = StoreFieldBook(siteA.get());
    // The file still lies in xfmFolder, but nothing points to that folder any more. Unlike the
    // test with ManagerFolderOnly, no other folder takes its place.
    setting.reset();
    Reopen();
    ExpectReadBackWithoutSequence(id);
}

// Records the objects the object server is about to delete.
class DeletionWatch : public VServerHook {
public:
    // Registered for the lifetime of the object; constructor and destructor have to name the same
    // message.
    DeletionWatch() { SvrAddHook(this, hmObjectDeleting); }
    ~DeletionWatch() { SvrRemoveHook(this, hmObjectDeleting); }
    void OnMessage(uint32_t message, void* data) override {
        if (message == hmObjectDeleting) deleted.push_back(data);
    }
    // Compares addresses only, since the objects behind them may be gone. An address stays in the
    // list once noted, so ask only about objects that existed before the watch began.
    bool Deleted(const void* object) const {
        return std::find(deleted.begin(), deleted.end(), object) != deleted.end();
    }
    std::vector<const void*> deleted;
};

// The sequence a field book read back is its own: it goes when another takes its place. A
// sequence given to the field book stays its giver's when the field book goes.
TEST_F(FieldBookStoreTest, TheSequenceReadBackIsTheFieldBooksOwnAndAGivenOneStaysItsGivers) {
    docs::Owned<VTransformSequence> siteA = Sequence("Site A");
    docs::Owned<VTransformSequence> siteB = Sequence("Site B");
    ASSERT_TRUE(siteA && siteB);
    int32_t id = StoreFieldBook(siteA.get());
    Reopen();
    VFieldBook* book = Read(id);
    ASSERT_NE(book, nullptr);
    VTransformSequence* read = book->GetSequence();
    ASSERT_NE(read, nullptr);
    // Starts after the read, so earlier deletions are not noted. As the last local it is also
    // destroyed first, before siteA and siteB delete their sequences.
    DeletionWatch watch;
    book->SetSequence(siteB.get());
    // The cast to VObject matters because addresses are compared as untyped pointers, and the
    // address of a base part can differ from that of the whole object.
    EXPECT_TRUE(watch.Deleted(static_cast<VObject*>(read)));
    EXPECT_EQ(book->GetSequence(), siteB.get());
    EXPECT_TRUE(db->ReleaseObject(book));
    // Closes the store the field book was read from, so that the book is out of use before the
    // given sequence is checked.
    Reopen();
    EXPECT_FALSE(watch.Deleted(static_cast<VObject*>(siteB.get())));
    EXPECT_EQ(docs::GetText(siteB.get(), ClassId::VTransformSequence, 0), "Site B");
}

TEST_F(FieldBookTest, CopyTakesEverythingButTheSequenceAndKeepsItsOwnHelmertObject) {
    docs::Owned<VFieldBook> source = docs::Create<VFieldBook>(kFieldBook);
    docs::Owned<VFieldBook> target = docs::Create<VFieldBook>(kFieldBook);
    ASSERT_TRUE(source && target);
    docs::SetText(source.get(), kFieldBook, FieldBookProp::Name, "Levels");
    docs::SetReal(source.get(), kFieldBook, FieldBookProp::ScaleFactor, 1.0001);
    docs::SetReal(HelmertOf(source.get()), kHelmert, 0, 3.5);
    // The sequence never gets a name, which is why the last check of this test expects "<null>".
    docs::Owned<VTransformSequence> sequence = docs::Create<VTransformSequence>(ClassId::VTransformSequence);
    source->SetSequence(sequence.get());

    EXPECT_TRUE(target->Copy(source.get()));
    EXPECT_EQ(GetText(target.get(), kFieldBook, FieldBookProp::Name), "Levels");
    EXPECT_EQ(GetReal(target.get(), kFieldBook, FieldBookProp::ScaleFactor), 1.0001);
    // The Helmert values are copied into the target's own object. If both books shared one,
    // changing either would change the other.
    EXPECT_NE(HelmertOf(target.get()), HelmertOf(source.get()));
    EXPECT_EQ(GetReal(HelmertOf(target.get()), kHelmert, 0), 3.5);
    EXPECT_EQ(target->GetSequence(), nullptr);
    // An object of an unrelated class has to be refused, not read as if it were a field book.
    docs::Owned<VObject> other = docs::Create<VObject>(ClassId::VMruString);
    EXPECT_FALSE(target->Copy(other.get()));
    source.reset(); // the sequence is the test's own: the field book leaves it alone
    EXPECT_EQ(GetText(sequence.get(), ClassId::VTransformSequence, 0), "<null>");
}

} // namespace
