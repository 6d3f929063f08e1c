// The formatter collection: routing by exact type id, precisions and units by kind, the
// kind-enabled flags, the fixed settings, profile settings, both stream forms and the
// regional separators of the user's locale.
#include "formattertests.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>

using fmttest::Create;
using fmttest::FormatReal;
using fmttest::kRad;
using fmttest::Owned;

namespace {

class CollectionTest : public testing::Test {
protected:
    // Each test gets a fixture, and so a collection, of its own; a setting changed in one test
    // cannot show up in the next.
    Owned<VFmtParseAll> all_ = Create<VFmtParseAll>(ClassId::VFmtParseAll);

    // A read that fails is reported here by EXPECT_TRUE, and the starting 2, neither FALSE nor
    // TRUE, is then what the caller gets.
    BOOL NorthFirst(VFmtParseAll* all) {
        BOOL value = 2;
        EXPECT_TRUE(SvrGetPropValue(all, ClassId::VFmtParseAll, FmtProp::NorthFirst, &value));
        return value;
    }
    // Answers 0 for a null member, so a routing row with class 0 states that GetFormatter finds no
    // member for that type.
    uint32_t ClassOf(VFmtParse* member) { return member ? member->GetMetaClass()->GetId() : 0; }
};

// Feeds one type id per row to GetFormatter and compares the class of the member it answers. Types
// without a formatter, such as strings and enumerations, and the id 52, one past the last kind,
// must give none.
TEST_F(CollectionTest, RoutesEachTypeToItsMember) {
    ASSERT_TRUE(all_);
    const struct {
        uint32_t typeId;
        uint32_t classId;
    } routes[] = {
        {vtReal, ClassId::VFPReal},
        {vtSInt8, ClassId::VFPInteger},
        {vtUInt, ClassId::VFPInteger},
        {vtDist, ClassId::VFPDistance},
        {vtHDist, ClassId::VFPDistance},
        {vtAngle, ClassId::VFPAngle},
        {vtAzimuth, ClassId::VFPAzimuth},
        {vtChainage, ClassId::VFPChainage},
        {vtDate, ClassId::VFPDate},
        {vtTime, ClassId::VFPTime},
        {vtArea, ClassId::VFPArea},
        {vtVolume, ClassId::VFPVolume},
        {vtPress, ClassId::VFPPressure},
        {vtTemp, ClassId::VFPTemperature},
        {vtHumidity, ClassId::VFPHumidity},
        {vtBool, ClassId::VFPBool},
        {vtGrade, ClassId::VFPRatio},
        {vtResidual, ClassId::VFPReal},
        {vtString, 0},
        {vtNull, 0},
        {vtChar, 0},
        {vtEnum, 0},
        {vtDateTime, 0},
        {vtXYZ, 0},
        {52, 0},
    };
    for (const auto& route : routes)
        EXPECT_EQ(route.classId, ClassOf(all_->GetFormatter(route.typeId))) << route.typeId;
    // Every kind of distance has a member of its own, and so has every kind of angle.
    EXPECT_NE(all_->GetFormatter(vtHDist), all_->GetFormatter(vtDist));
    // Comparing pointers instead of classes shows that two kinds with the same formatter class
    // still hold separate settings.
    EXPECT_NE(all_->GetFormatter(vtNorth), all_->GetFormatter(vtEast));
    EXPECT_NE(all_->GetFormatter(vtHAng), all_->GetFormatter(vtAngle));
    // The integer types are the opposite case: they share one member, so a setting made through
    // vtSInt32 also holds for vtUInt32.
    EXPECT_EQ(all_->GetFormatter(vtSInt8), all_->GetFormatter(vtUInt32));
}

TEST_F(CollectionTest, FormatsAndParsesThroughTheMemberOfTheExactType) {
    // A horizontal distance goes to the HDistance member, not to the Distance member.
    ASSERT_TRUE(all_->SetPrecision(vtHDist, 1));
    // One decimal was set for the horizontal distance alone; the same number as a plain distance
    // still shows all four of its decimals.
    EXPECT_EQ("12.3", FormatReal(all_.get(), vtHDist, 12.3456));
    EXPECT_EQ("12.3456", FormatReal(all_.get(), vtDist, 12.3456));
    double value = 0;
    // The suffix "ft" is read as the US survey foot of 1200/3937 m: 10 of them are 3.048006096 m.
    // The international foot would give 3.048 and miss the tolerance of 1e-9.
    ASSERT_TRUE(all_->Parse(vtHDist, "10ft", &value));
    EXPECT_NEAR(3.048006096, value, 1e-9);
    // The buffer is filled beforehand to show that a refused Format leaves the caller's text
    // alone.
    char out[16] = "untouched";
    double real = 1;
    EXPECT_FALSE(all_->Format(vtString, &real, out, sizeof out));
    EXPECT_STREQ("untouched", out);
    EXPECT_FALSE(all_->Parse(vtString, "1", &value));
    // The null made for vtReal is recognised by the distance member too, because both kinds are
    // stored as the same double.
    double null;
    TySetNull(vtReal, &null);
    EXPECT_EQ("<Null>", FormatReal(all_.get(), vtDist, null));
    // The size counts the terminating zero: a room of 3 leaves two characters of "<Null>".
    EXPECT_EQ("<N", FormatReal(all_.get(), vtDist, null, 3));
}

// Checks what a new collection holds before anyone changes it: North first, the kind flags, and
// the precisions and units given to single members.
TEST_F(CollectionTest, FixedSettings) {
    EXPECT_TRUE(NorthFirst(all_.get()));
    EXPECT_EQ(0, all_->IsKindEnabled(vtNull));
    // Kinds 1 to 51 start enabled with the flag 1; kind 0, vtNull, stays at 0.
    for (uint32_t typeId = 1; typeId < 52; ++typeId)
        EXPECT_EQ(1, all_->IsKindEnabled(typeId)) << typeId;
    EXPECT_EQ(3, all_->GetPrecision(vtSemiMajorAxis));
    EXPECT_EQ(int32_t(duMeters), all_->GetUnit(vtSemiMajorAxis));
    EXPECT_EQ(10, all_->GetPrecision(vtScaleF));
    EXPECT_EQ(9, all_->GetPrecision(vtFlattening));
    EXPECT_EQ(0, all_->GetPrecision(vtElevMask));
    EXPECT_EQ(4, all_->GetPrecision(vtResidual));
    EXPECT_EQ(int32_t(ruPercent), all_->GetUnit(vtGrade));
    EXPECT_EQ(int32_t(ruRatio), all_->GetUnit(vtSideSlope));
    // Three angle members write one form with different signs: latitude uses N, longitude uses W
    // for a negative value, and a plain angle uses "+". 45.5 degrees becomes 45 degrees 30
    // minutes, with the four decimals of the seconds.
    EXPECT_EQ("N 45\xB0 30' 00.0000\"", FormatReal(all_.get(), vtLat, 45.5 * kRad));
    EXPECT_EQ("W 45\xB0 30' 00.0000\"", FormatReal(all_.get(), vtLon, -45.5 * kRad));
    EXPECT_EQ("+ 45\xB0 30' 00.0000\"", FormatReal(all_.get(), vtAngle, 45.5 * kRad));
    // The second field of the creation record is the North first choice; without a record the
    // collection starts with TRUE.
    VFmtParseAll::Ctor record = {{0}, FALSE};
    Owned<VFmtParseAll> eastFirst = Create<VFmtParseAll>(ClassId::VFmtParseAll, &record);
    EXPECT_FALSE(NorthFirst(eastFirst.get()));
}

// Precisions and units are asked for by type id and answered by the member behind it. The first
// half reads the defaults, the second half changes them and tries the refusals.
TEST_F(CollectionTest, PrecisionsAndUnitsByKind) {
    EXPECT_EQ(4, all_->GetPrecision(vtHAng));
    EXPECT_EQ(2, all_->GetPrecision(vtGrade)); // the Grade member's real precision
    EXPECT_EQ(0, all_->GetPrecision(vtTime));
    // 255 is the answer where there is no precision to give: for members without one, such as date
    // and integer, and for types without a member.
    EXPECT_EQ(255, all_->GetPrecision(vtDate));
    EXPECT_EQ(255, all_->GetPrecision(vtSInt32));
    EXPECT_EQ(255, all_->GetPrecision(vtString));
    EXPECT_EQ(int32_t(duMeters), all_->GetUnit(vtChainage));
    EXPECT_EQ(int32_t(auNDMS), all_->GetUnit(vtAzimuth));
    EXPECT_EQ(int32_t(tuCelsius), all_->GetUnit(vtTemp));
    // For a time the unit is the clock form, so the 12-hour form is answered where other kinds
    // name a measure.
    EXPECT_EQ(int32_t(tu12Hr), all_->GetUnit(vtTime));
    // -1 plays the same part for units: the real and bool members have none, and a string has no
    // member.
    EXPECT_EQ(-1, all_->GetUnit(vtReal));
    EXPECT_EQ(-1, all_->GetUnit(vtBool));
    EXPECT_EQ(-1, all_->GetUnit(vtString));

    // The chainage takes US feet while the plain distance stays in metres, which shows that a unit
    // belongs to one member and not to the distances as a group.
    ASSERT_TRUE(all_->SetUnit(vtChainage, duUSFeet));
    EXPECT_EQ(int32_t(duUSFeet), all_->GetUnit(vtChainage));
    EXPECT_EQ(int32_t(duMeters), all_->GetUnit(vtDist));
    ASSERT_TRUE(all_->SetUnit(vtPress, puHPa));
    EXPECT_EQ(int32_t(puHPa), all_->GetUnit(vtPress));
    ASSERT_TRUE(all_->SetPrecision(vtAzimuth, 0));
    EXPECT_EQ(0, all_->GetPrecision(vtAzimuth));
    EXPECT_FALSE(all_->SetPrecision(vtAzimuth, 10)); // beyond the unit's digits
    // A setter answers FALSE where the member lacks the setting, or where the type has no member
    // at all.
    EXPECT_FALSE(all_->SetPrecision(vtDate, 2));
    EXPECT_FALSE(all_->SetUnit(vtReal, 1));
    EXPECT_FALSE(all_->SetUnit(vtString, 1));
}

// The flags are kept as the numbers given, not reduced to 0 and 1, as the 3 below shows.
TEST_F(CollectionTest, KindFlags) {
    all_->EnableKind(vtTemp, 0);
    EXPECT_EQ(0, all_->IsKindEnabled(vtTemp));
    // Ids 0 and 52 lie just outside the range of kinds; setting them is ignored, and asking for
    // them gives 0.
    all_->EnableKind(0, 5);
    all_->EnableKind(52, 5);
    EXPECT_EQ(0, all_->IsKindEnabled(0));
    EXPECT_EQ(0, all_->IsKindEnabled(52));
    all_->EnableAllKinds(3);
    EXPECT_EQ(3, all_->IsKindEnabled(vtTemp));
    // Even enabling all kinds leaves vtNull at 0.
    EXPECT_EQ(0, all_->IsKindEnabled(vtNull));
}

// Changes in the collection that the profile and the streams must carry.
void Customise(VFmtParseAll* all) {
    all->SetUnit(vtHDist, duUSFeet);
    all->SetUnit(vtAzimuth, auSDD);
    // The precision follows the unit because its upper limit depends on the unit's digits.
    all->SetPrecision(vtAzimuth, 2);
    all->SetUnit(vtPress, puMillibar);
    all->SetUnit(vtTemp, tuFahrenheit);
    BOOL yes = TRUE;
    // The class id names the class that declares the property, not the class of the member: the
    // chainage member on the next line also takes it through VFPDistance.
    SvrSetPropValue(all->GetFormatter(vtHDist), ClassId::VFPDistance, FmtProp::UnitShowSuffix, &yes);
    SvrSetPropValue(all->GetFormatter(vtChainage), ClassId::VFPDistance, FmtProp::UnitShowSuffix, &yes);
    SvrSetPropValue(all->GetFormatter(vtBool), ClassId::VFPBool, FmtProp::BoolLongBool, &yes);
    SvrSetPropValue(all->GetFormatter(vtDate), ClassId::VFPDate, FmtProp::DateLongDate, &yes);
    SvrSetPropValue(all->GetFormatter(vtSInt32), ClassId::VFPInteger, FmtProp::IntegerHasSeparators, &yes);
    // With the south style an azimuth is counted from south, so 10 degrees is written as 190.
    uint32_t south = azSouth;
    SvrSetPropValue(all->GetFormatter(vtAzimuth), ClassId::VFPAzimuth, FmtProp::AzimuthStyle, &south);
}

// The texts the customised collection writes.
std::vector<std::string> Texts(VFmtParseAll* all) {
    int32_t bigInteger = 1234567;
    // Day 6633, counted from 6 January 1980, is Thursday, 5 March 1998.
    int32_t date = 6633;
    BOOL yes = TRUE;
    // The order matters, since a test picks texts by index: 0 is the horizontal distance, 1 the
    // azimuth and 6 the date. Customise leaves the last two, plain distance and latitude, alone,
    // so a setting that lands on the wrong member can show there.
    return {FormatReal(all, vtHDist, 100),
            FormatReal(all, vtAzimuth, 10 * kRad),
            FormatReal(all, vtPress, 760),
            FormatReal(all, vtTemp, 20),
            FormatReal(all, vtChainage, 1234.5),
            fmttest::FormatValue(all, vtBool, yes),
            fmttest::FormatValue(all, vtDate, date),
            fmttest::FormatValue(all, vtSInt32, bigInteger),
            FormatReal(all, vtDist, 100),
            FormatReal(all, vtLat, 45.5 * kRad)};
}

// Writes a customised collection to a profile, checks some raw keys, then reads the profile into a
// new collection and compares the texts of both.
TEST_F(CollectionTest, SettingsWrittenAreReadBackByAFreshCollection) {
    Customise(all_.get());
    BOOL no = FALSE;
    // Texts does not show the North first choice, so it is changed here and checked separately at
    // the end.
    SvrSetPropValue(all_.get(), ClassId::VFmtParseAll, FmtProp::NorthFirst, &no);
    std::vector<std::string> expected = Texts(all_.get());
    // 100 m times 3937/1200 is 328.0833 US survey feet, with the suffix that Customise switched
    // on.
    EXPECT_EQ("328.0833ft", expected[0]);
    EXPECT_EQ("190.00", expected[1]);
    EXPECT_EQ("Thursday, March 05, 1998", expected[6]);

    fmttest::ProfileFile profile("unitsettings.ini");
    all_->WriteSettings(profile.Path(), "UnitSettings");
    EXPECT_EQ("N", profile.Value("UnitSettings", "NorthFirst"));
    // Each member has a section of its own, named after the given section. Units and styles are
    // stored as their enumeration numbers and yes/no choices as Y or N, so renumbering a unit
    // would change the meaning of stored profiles.
    EXPECT_EQ("5", profile.Value("UnitSettings::HDistance", "Unit"));
    EXPECT_EQ("Y", profile.Value("UnitSettings::HDistance", "ShowSuffix"));
    EXPECT_EQ("15", profile.Value("UnitSettings::Azimuth", "Unit"));
    EXPECT_EQ("1", profile.Value("UnitSettings::Azimuth", "Style"));
    EXPECT_EQ("Y", profile.Value("UnitSettings::Integer", "HasSeparators"));
    EXPECT_EQ("0", profile.Value("UnitSettings::Temperature", "Unit"));

    Owned<VFmtParseAll> fresh = Create<VFmtParseAll>(ClassId::VFmtParseAll);
    // Makes sure that a new collection differs at first; otherwise the equality after the read
    // would prove nothing.
    EXPECT_NE(expected, Texts(fresh.get()));
    fresh->ReadSettings(profile.Path(), "UnitSettings");
    EXPECT_EQ(expected, Texts(fresh.get()));
    EXPECT_FALSE(NorthFirst(fresh.get()));
}

// A disabled kind is left out when settings are written, but its flag does not stop them from
// being read.
TEST_F(CollectionTest, DisabledKindsAreNotWritten) {
    fmttest::ProfileFile profile("disabled.ini");
    all_->EnableKind(vtTemp, 0);
    all_->EnableKind(vtUInt, 0); // the Integer member follows UINT
    all_->WriteSettings(profile.Path(), "UnitSettings");
    // Value answers "@#$" for a key that is not in the file, so these two lines state that nothing
    // was written.
    EXPECT_EQ("@#$", profile.Value("UnitSettings::Temperature", "Unit"));
    EXPECT_EQ("@#$", profile.Value("UnitSettings::Integer", "HasSeparators"));
    EXPECT_EQ("0", profile.Value("UnitSettings::Pressure", "Unit"));
    // A section that is there is still read.
    WritePrivateProfileStringA("UnitSettings::Temperature", "Unit", "0", profile.Path());
    // The temperature flag is still 0 here, and the stored unit 0, Fahrenheit, is taken all the
    // same.
    all_->ReadSettings(profile.Path(), "UnitSettings");
    EXPECT_EQ(int32_t(tuFahrenheit), all_->GetUnit(vtTemp));
}

// Writes the collection as a tagged object, checks the start and end of the bytes, then reads a
// new collection from them.
TEST_F(CollectionTest, PersistRoundTrip) {
    Customise(all_.get());
    std::vector<std::string> expected = Texts(all_.get());
    BOOL no = FALSE;
    SvrSetPropValue(all_.get(), ClassId::VFmtParseAll, FmtProp::NorthFirst, &no);
    all_->EnableKind(vtTemp, 0);
    std::string bytes = fmttest::Persisted(all_.get());
    // Tag, class id, two version counts, NorthFirst, then the Real member as a new object.
    std::string head = std::string("\xFB", 1) + fmttest::BytesOf(uint32_t(ClassId::VFmtParseAll)) +
                       std::string(2, '\0') + fmttest::BytesOf(int32_t(0)) + "\xFB" +
                       fmttest::BytesOf(uint32_t(ClassId::VFPReal));
    // Only the start is compared, so the test fixes the order of the leading fields without
    // repeating the data of the members.
    EXPECT_EQ(head, bytes.substr(0, head.size()));
    // The 52 flags close the stream.
    std::string flags = bytes.substr(bytes.size() - 208);
    // A flag takes four bytes, 52 of them 208, and a kind's flag stands at its type id times 4.
    // Only the temperature was disabled, so its flag is 0 beside that of vtNull.
    EXPECT_EQ(fmttest::BytesOf(int32_t(0)), flags.substr(0, 4));
    EXPECT_EQ(fmttest::BytesOf(int32_t(0)), flags.substr(vtTemp * 4, 4));
    EXPECT_EQ(fmttest::BytesOf(int32_t(1)), flags.substr(vtDist * 4, 4));

    // 99 is no expected result; finding 0 afterwards shows that ReadBack really stored the
    // stream's error.
    uint32_t error = 99;
    Owned<VPersistent> back(fmttest::ReadBack(bytes, ClassId::VFmtParseAll, &error));
    ASSERT_TRUE(back);
    EXPECT_EQ(0u, error);
    VFmtParseAll* read = static_cast<VFmtParseAll*>(back.get());
    EXPECT_EQ(expected, Texts(read));
    // A collection read from a stream keeps its "North first" choice, and offers every kind.
    EXPECT_FALSE(NorthFirst(read));
    EXPECT_EQ(1, read->IsKindEnabled(vtTemp));
}

// The collection's PersistAll form, and that form read into a collection in place, as a
// project reads its own: made (and given its owner's precisions) first.
std::string PersistAllBytes(VFmtParseAll* all) {
    fmttest::MemoryStream bytes;
    VPersistStream* writer = SvrCreatePersistStream(&bytes, true);
    // PersistAll is called directly instead of through WriteObject, so no object tag or class id
    // precedes the data.
    all->PersistAll(writer);
    // The error has to be asked for before Destroy, after which the stream must not be used.
    EXPECT_EQ(0u, writer->GetError());
    writer->Destroy();
    return bytes.Bytes();
}
void ReadPersistAll(const std::string& bytes, VFmtParseAll* into) {
    fmttest::MemoryStream source(bytes);
    VPersistStream* reader = SvrCreatePersistStream(&source, false);
    // The same method reads here, because the stream was created with false; the direction belongs
    // to the stream, not to the call.
    into->PersistAll(reader);
    EXPECT_EQ(0u, reader->GetError());
    reader->Destroy();
}

// A stored choice comes back from both stream forms as it was made; the display precisions,
// which no stream holds, stay as the reading collection had them (PersistAll reads into its
// members) or take the fixed ones of new members (Persist).
struct StoredChoice {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(VFmtParseAll*)> make;
    uint32_t typeId;
    double value;
    const char* fresh; // the text of a new collection
    const char* shown; // the text after the change, and after a read
};

// Takes the collection from CollectionTest and adds only the parameter interface; TestWithParam
// would bring in a second testing::Test base.
class StoredChoiceTest : public CollectionTest, public testing::WithParamInterface<StoredChoice> {};

TEST_P(StoredChoiceTest, ComesBackFromBothStreamForms) {
    const StoredChoice& c = GetParam();
    // The text of the new collection is checked first, so that the later text can only come from
    // the change.
    EXPECT_EQ(c.fresh, FormatReal(all_.get(), c.typeId, c.value));
    c.make(all_.get());
    // An ASSERT inside make leaves only that function, not the test; this one ends the test if the
    // change did not take effect.
    ASSERT_EQ(c.shown, FormatReal(all_.get(), c.typeId, c.value));

    uint32_t error = 99;
    Owned<VPersistent> back(fmttest::ReadBack(fmttest::Persisted(all_.get()), ClassId::VFmtParseAll, &error));
    ASSERT_TRUE(back);
    EXPECT_EQ(0u, error);
    VFmtParseAll* read = static_cast<VFmtParseAll*>(back.get());
    // Persist builds a new collection from the stream, while PersistAll below fills one that
    // already exists.
    EXPECT_EQ(c.shown, FormatReal(read, c.typeId, c.value)) << "Persist";

    Owned<VFmtParseAll> reopened = Create<VFmtParseAll>(ClassId::VFmtParseAll);
    ReadPersistAll(PersistAllBytes(all_.get()), reopened.get());
    EXPECT_EQ(c.shown, FormatReal(reopened.get(), c.typeId, c.value)) << "PersistAll";
}

// Makes a change for the table that sets one property of one member. T must be the type the
// property is stored as, since only an address is passed: hence the char letters and the uint32_t
// casts of the units in the table.
template <typename T>
std::function<void(VFmtParseAll*)> SetOn(uint32_t typeId, uint32_t classId, uint16_t index, T value) {
    return [=](VFmtParseAll* all) {
        // Values captured by a lambda are const inside it, so the address of a local copy is
        // passed.
        T copy = value;
        ASSERT_TRUE(SvrSetPropValue(all->GetFormatter(typeId), classId, index, &copy));
    };
}

// Worked values: a grade of 0.05 is 5.00 percent or 1:20, as 1 / 0.05 is 20; a mask of 15 degrees
// is 15 * 400 / 360 = 16.6667 gon. The letter rows change one sign of one member each, and use a
// value of that sign.
const StoredChoice kStoredChoices[] = {
    {"LatitudeLetters", SetOn(vtLat, ClassId::VFPAngle, FmtProp::AnglePositiveChar, 'B'), vtLat, 45.5 * kRad,
     "N 45\xB0 30' 00.0000\"", "B 45\xB0 30' 00.0000\""},
    {"LongitudeLetters", SetOn(vtLon, ClassId::VFPAngle, FmtProp::AngleNegativeChar, 'O'), vtLon,
     -45.5 * kRad, "W 45\xB0 30' 00.0000\"", "O 45\xB0 30' 00.0000\""},
    {"GradeAsRatio", SetOn(vtGrade, ClassId::VFPRatio, FmtProp::RatioUnit, uint32_t(ruRatio)), vtGrade, 0.05,
     "%5.00", "1:20.00"},
    {"ElevationMaskInGons", SetOn(vtElevMask, ClassId::VFPAngle, FmtProp::AngleUnit, uint32_t(auSGON)),
     vtElevMask, 15 * kRad, "+ 15\xB0 00' 00\"", "         16.6667"}, // the gon form's width
};

INSTANTIATE_TEST_SUITE_P(Choices, StoredChoiceTest, testing::ValuesIn(kStoredChoices),
                         [](const testing::TestParamInfo<StoredChoice>& info) { return info.param.name; });

TEST_F(CollectionTest, ACollectionReadInPlaceKeepsTheOwnersPrecisions) {
    // A project shows scale factors with 12 decimals; no stream holds precisions.
    ASSERT_TRUE(all_->SetPrecision(vtScaleF, 12));
    Owned<VFmtParseAll> reopened = Create<VFmtParseAll>(ClassId::VFmtParseAll);
    // The reading collection needs the 12 set on it as well, because the stream cannot bring it
    // along.
    ASSERT_TRUE(reopened->SetPrecision(vtScaleF, 12));
    ReadPersistAll(PersistAllBytes(all_.get()), reopened.get());
    EXPECT_EQ(12, reopened->GetPrecision(vtScaleF));
    EXPECT_EQ("0.999600000000", FormatReal(reopened.get(), vtScaleF, 0.9996));
    // Read as new objects, the members take the collection's fixed precisions.
    Owned<VPersistent> back(
        fmttest::ReadBack(fmttest::Persisted(all_.get()), ClassId::VFmtParseAll, nullptr));
    ASSERT_TRUE(back);
    // The 12 is lost here and the fixed 10 returns, so an owner that reads through Persist has to
    // set its precisions again.
    EXPECT_EQ(10, static_cast<VFmtParseAll*>(back.get())->GetPrecision(vtScaleF));
    EXPECT_EQ(3, static_cast<VFmtParseAll*>(back.get())->GetPrecision(vtSemiMajorAxis));
}

// Replaces the stream bytes of the Real member by those of another object.
std::string WithRealMemberReplaced(const std::string& bytes, VPersistent* replacement) {
    // The Real member is found by the bytes of a default one, tag and class id included. This
    // works only while the collection's Real member still has default settings, which Customise
    // respects.
    std::string real = fmttest::Persisted(Create<VFPReal>(ClassId::VFPReal).get());
    size_t at = bytes.find(real);
    // If the bytes are not found, the replace below throws std::out_of_range.
    EXPECT_NE(std::string::npos, at);
    std::string changed = bytes;
    changed.replace(at, real.size(), fmttest::Persisted(replacement));
    return changed;
}

// A date formatter in the place of the Real member makes the whole read fail: no collection comes
// back, and the stream reports the wrong class.
TEST_F(CollectionTest, AMemberOfAnUnrelatedClassFailsTheStream) {
    std::string bytes = fmttest::Persisted(all_.get());
    uint32_t error = 0;
    EXPECT_EQ(nullptr,
              fmttest::ReadBack(WithRealMemberReplaced(bytes, Create<VFPDate>(ClassId::VFPDate).get()),
                                ClassId::VFmtParseAll, &error));
    EXPECT_EQ(uint32_t(peWrongClass), error);
}

TEST_F(CollectionTest, AMemberOfADerivedClassIsReplacedByADefaultMember) {
    Customise(all_.get());
    std::vector<std::string> expected = Texts(all_.get());
    // A distance formatter is a kind of real formatter, but the Real member must be exactly one.
    Owned<VFPDistance> distance = Create<VFPDistance>(ClassId::VFPDistance);
    // Feet give the replacement a setting that would show if it were kept or copied into the Real
    // member.
    uint32_t feet = duFeet;
    SvrSetPropValue(distance.get(), ClassId::VFPDistance, FmtProp::UnitUnit, &feet);
    uint32_t error = 99;
    Owned<VPersistent> back(
        fmttest::ReadBack(WithRealMemberReplaced(fmttest::Persisted(all_.get()), distance.get()),
                          ClassId::VFmtParseAll, &error));
    ASSERT_TRUE(back);
    EXPECT_EQ(0u, error);
    VFmtParseAll* read = static_cast<VFmtParseAll*>(back.get());
    EXPECT_EQ(uint32_t(ClassId::VFPReal), read->GetFormatter(vtReal)->GetMetaClass()->GetId());
    // The text is that of a default real formatter; with the foot setting, 100 would have come out
    // as about 328.
    EXPECT_EQ("100.00", FormatReal(read, vtReal, 100));
    // The members after the replaced one still read correctly, so the derived object was consumed
    // to its last byte before being dropped.
    EXPECT_EQ(expected, Texts(read));
}

TEST_F(CollectionTest, PersistAllRoundTrip) {
    Customise(all_.get());
    std::vector<std::string> expected = Texts(all_.get());
    const std::string bytes = PersistAllBytes(all_.get());
    // No object tags: the version counts and then the Real member's own data.
    EXPECT_EQ(std::string(4, '\0') + fmttest::BytesOf(int32_t(0)) + "\x03", bytes.substr(0, 9));

    Owned<VFmtParseAll> fresh = Create<VFmtParseAll>(ClassId::VFmtParseAll);
    // The bytes name no classes, so the receiving collection must already have its members in
    // place to take the data.
    ReadPersistAll(bytes, fresh.get());
    EXPECT_EQ(expected, Texts(fresh.get()));
}

TEST_F(CollectionTest, CopyTakesEveryMemberAndFlag) {
    Customise(all_.get());
    all_->EnableKind(vtTemp, 0);
    Owned<VFmtParseAll> copy = Create<VFmtParseAll>(ClassId::VFmtParseAll);
    ASSERT_TRUE(copy->Copy(all_.get()));
    EXPECT_EQ(Texts(all_.get()), Texts(copy.get()));
    // A copy carries the disabled flag over, unlike a collection read through Persist, which
    // enables all kinds.
    EXPECT_EQ(0, copy->IsKindEnabled(vtTemp));
    Owned<VFPReal> real = Create<VFPReal>(ClassId::VFPReal);
    // A lone real formatter is not a collection, and the copy from it is refused.
    EXPECT_FALSE(copy->Copy(real.get()));
}

TEST_F(CollectionTest, ResetDefaultsUndoesTheChanges) {
    // Taken before any change, as the measure for the reset.
    std::vector<std::string> defaults = Texts(all_.get());
    Customise(all_.get());
    all_->EnableKind(vtTemp, 0);
    all_->ResetDefaults();
    EXPECT_EQ(defaults, Texts(all_.get()));
    EXPECT_EQ(1, all_->IsKindEnabled(vtTemp));
}

// ReadRegionalSettings takes the decimal mark, thousands mark and grouping from the locale and
// hands them to the members; the expected texts show which members follow.
TEST_F(CollectionTest, RegionalSeparatorsOfTheLocale) {
    fmttest::RecordingHook hook(hmFmtParseChanged);
    VFmtParse* real = all_->GetFormatter(vtReal);
    BOOL yes = TRUE;
    // The thousands mark appears only where separators are switched on, so they are enabled for
    // three members first.
    SvrSetPropValue(real, ClassId::VFPReal, FmtProp::RealHasSeparators, &yes);
    SvrSetPropValue(all_->GetFormatter(vtHDist), ClassId::VFPReal, FmtProp::RealHasSeparators, &yes);
    SvrSetPropValue(all_->GetFormatter(vtRatio), ClassId::VFPReal, FmtProp::RealHasSeparators, &yes);
    all_->SetPrecision(vtChainage, 2);
    {
        fmttest::ScopedRegionalValue decimal("sDecimal", ",");
        fmttest::ScopedRegionalValue thousand("sThousand", ".");
        fmttest::ScopedRegionalValue grouping("sGrouping", "3;0");
        // The reading has to happen inside the scope. The texts are checked after it has ended,
        // which shows that the members keep what was read.
        EXPECT_TRUE(all_->ReadRegionalSettings());
    }
    EXPECT_EQ("1.234.567,89", FormatReal(all_.get(), vtReal, 1234567.891));
    EXPECT_EQ("1.234,5000", FormatReal(all_.get(), vtHDist, 1234.5));
    EXPECT_EQ("12+34,50", FormatReal(all_.get(), vtChainage, 1234.5)); // the station mark stays
    EXPECT_EQ("1:1,000.00", FormatReal(all_.get(), vtRatio, 0.001));   // the ratio members keep theirs
    double value = 0;
    ASSERT_TRUE(all_->Parse(vtReal, "1.234.567,89", &value));
    EXPECT_EQ(1234567.89, value);
    // The hook was in place before the property changes above, yet it holds one call: only the
    // regional reading reports a change, once for the whole collection and not once per member.
    ASSERT_EQ(1u, hook.calls.size());
    EXPECT_EQ(static_cast<VFmtParseAll*>(all_.get()), hook.calls[0].data);

    // Every reading takes all three items: back to the pinned separators, in groups of four.
    {
        fmttest::ScopedRegionalValue grouping("sGrouping", "4;0");
        all_->ReadRegionalSettings();
    }
    // The whole part 1234567 splits from the right into 4567 and 123, and the two marks are the
    // pinned ones again.
    EXPECT_EQ("123,4567.89", FormatReal(all_.get(), vtReal, 1234567.891));
}

} // namespace
