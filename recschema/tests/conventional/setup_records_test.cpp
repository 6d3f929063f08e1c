// The records that open a data-collector file: header, job and instrument. Their lines in
// both layouts, the values they read, and what they leave in the line layout context.
#include "../records/recordkit.h"

#include "recschema/recheader.h"
#include "recschema/recinstrument.h"
#include "recschema/recjob.h"

#include <gtest/gtest.h>

using namespace rstest;

namespace {

// Checks the records that set up the reading of everything after them, by parsing lines and
// looking at both the record and the layout context. Parsing here has side effects: a header
// stores the line type, units, coordinate order and angle direction, a long job line its
// corrections, and an instrument its mounting type and vertical angle reference. Tests therefore
// start the context from values that a correct parse must replace, or must leave alone. Unit
// digits and job flags stand in the line one above their stored value, so 1 means 0.
const std::string kLongHeader =
    "00  " + Right("VQX57", 16) + "0042" + Right("18/12/26 10:15", 16) + "12322" + "1";
// Ends after the five unit digits: the short layout has no column for the angle direction.
const std::string kShortHeader = "00  " + Right("VQX41", 16) + "9876" + Right("1999-01-31", 16) + "31111";
// No version (which reads as the long layout) and no date: blanks; the digits stay.
const std::string kBlankHeader = "00  " + Blanks(16) + "0000" + Blanks(16) + "11111" + "0";

// The digit after the id is the point id type, taken as it stands. The five that follow are flags,
// where 1 is off and 2 is on.
const std::string kLongJob = "10  " + Left("JOB-2026-017", 16) + "1" + "22121";
// A short job line is only the prefix and the id, 20 characters. The MS in columns 2 and 3 must be
// kept by the record to come back.
const std::string kShortJob = "10MS" + Left("J17", 16);
const std::string kBlankJob = "10  " + Blanks(16) + "0" + "11111";

// Columns from 0: EDM code at 4, its description at 5, serial number at 21, theodolite description
// at 27, serial number at 43, two setting digits at 49 and 50, then three numbers from 51. The
// std::string around the code is needed because two string literals can't be added.
const std::string kLongInstrument = "01  " + std::string("3") + Left("QMV7A EDM", 16) + "012345" +
                                    Left("T2 THEO", 16) + "000678" + "12" + Left("0.125", 16) +
                                    Left("-0.050", 16) + Left("-0.030", 16);
// Only the three numbers differ in width from the long layout, 10 columns instead of 16. The empty
// theodolite description still takes its full 16 blanks.
const std::string kShortInstrument = "01  " + std::string("w") + Left("NIKON", 16) + "000001" + Left("", 16) +
                                     "999999" + "31" + Left("1.500", 10) + Left("0.000", 10) +
                                     Left("0.035", 10);
const std::string kBlankInstrument =
    "01  " + std::string(" ") + Blanks(16) + "000000" + Blanks(16) + "000000" + "00" + Blanks(48);

TEST(SetupRecords, LinesRoundTripInBothLayouts) {
    // A header is formatted with the context that its own parse just changed. Its version text
    // therefore has to agree with the layout named in the case: VQX57 or a blank version for long,
    // VQX41 for short.
    const LineCase kCases[] = {
        {"header, long", ClassId::VRecHeader, 1, kLongHeader},
        {"header, short", ClassId::VRecHeader, 0, kShortHeader},
        {"header without texts", ClassId::VRecHeader, 1, kBlankHeader},
        {"job, long", ClassId::VRecJob, 1, kLongJob},
        {"job, short", ClassId::VRecJob, 0, kShortJob},
        {"job without id, long", ClassId::VRecJob, 1, kBlankJob},
        {"job without id, short", ClassId::VRecJob, 0, "10  " + Blanks(16)},
        {"instrument, long", ClassId::VRecInstrument, 1, kLongInstrument},
        {"instrument, short", ClassId::VRecInstrument, 0, kShortInstrument},
        {"instrument without values, long", ClassId::VRecInstrument, 1, kBlankInstrument},
        {"instrument without values, short", ClassId::VRecInstrument, 0,
         "01   " + Blanks(16) + "000000" + Blanks(16) + "000000" + "00" + Blanks(30)},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
}

TEST(HeaderRecord, ReadsUnitsIntoTheRecordAndTheLayout) {
    // The context starts short although the line is long, so the type 1 expected below can only
    // come from the version text.
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    rstest::Owned<VRecBase> header = Parsed(ClassId::VRecHeader, kLongHeader, layout.get());
    // The digits 12322 give 0, 1, 2, 1 and 1, each one less than written. The last digit, the
    // angle direction, is taken without that step and stays 1.
    ExpectProps(header.get(),
                {TextProp(ClassId::VRecHeader, RecHeaderProp::Version, "VQX57"),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::SerialNumber, 42),
                 TextProp(ClassId::VRecHeader, RecHeaderProp::DateTime, "18/12/26 10:15"),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::AngleUnit, 0),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::DistanceUnit, 1),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::PressureUnit, 2),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::TemperatureUnit, 1),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::CoordPrompt, 1),
                 IntProp(ClassId::VRecHeader, RecHeaderProp::AngleLeftRight, 1),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 0)},
                "long header");
    EXPECT_EQ(layout->GetVQXType(), 1);
    EXPECT_EQ(layout->GetAngleUnit(), 0);       // Degrees
    EXPECT_EQ(layout->GetDistanceUnit(), 1);    // Intl. Feet
    EXPECT_EQ(layout->GetPressureUnit(), 2);    // mBar
    EXPECT_EQ(layout->GetTemperatureUnit(), 1); // Fahrenheit
    EXPECT_EQ(layout->GetCoordOrder(), 1);      // East-North
    EXPECT_EQ(layout->GetAngleDirection(), 1);  // Left

    // Written in the short layout, the line ends after the five unit digits.
    rstest::Owned<VVQXInfo> shortLayout = rstest::Layout(0);
    // Dropping the last of the 46 characters leaves 4 + 16 + 4 + 16 + 5 = 45. The layout passed to
    // formatting decides this, not the version held by the record.
    EXPECT_EQ(rstest::Format(header.get(), shortLayout.get()), kLongHeader.substr(0, 45));
    EXPECT_EQ(rstest::Format(header.get(), shortLayout.get()).substr(40), "12322");
}

// The model number after the three-letter prefix picks the layout of every later line.
TEST(HeaderRecord, VersionTextPicksTheLayout) {
    // The choice is no simple threshold: 41, 46 and 52 give the short layout, 57 and 60 the long
    // one, while a lone 6 is short and a lone 4 is long. The letters of the prefix don't matter,
    // as XYZ41 shows, and text after 41 doesn't change the result. With no number at all the
    // layout is long.
    const struct {
        const char* version;
        int32_t vqxType;
    } kCases[] = {
        {"VQX41", 0}, {"VQX57", 1}, {"ABC", 1}, {"VQX6", 0}, {"VQX46", 0},  {"VQX52", 0},
        {"VQX60", 1}, {"", 1},      {"VQX", 1}, {"VQX4", 1}, {"VQX411", 0}, {"XYZ41 rev2", 0},
    };
    for (const auto& c : kCases) {
        // Starts from the opposite of the expected type, so a parse that leaves the context
        // untouched fails in each case.
        rstest::Owned<VVQXInfo> layout = rstest::Layout(c.vqxType == 1 ? 0 : 1);
        std::string line = "00  " + Right(c.version, 16) + "0001" + Blanks(16) + "11111";
        // The record itself is dropped at once; only what it left in the context is of interest.
        Parsed(ClassId::VRecHeader, line, layout.get());
        EXPECT_EQ(layout->GetVQXType(), c.vqxType) << c.version;
    }
}

// A short header line leaves the angle direction 0; a version wider than its field is
// written whole.
TEST(HeaderRecord, ShortLineAndWideTexts) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    // Set to 1 beforehand so that the 0 expected below proves the parse overwrote it.
    layout->SetAngleDirection(1);
    rstest::Owned<VRecBase> header =
        Parsed(ClassId::VRecHeader, "00  " + Right("VQX57", 16) + "0001", layout.get());
    EXPECT_EQ(layout->GetAngleDirection(), 0);
    EXPECT_EQ(layout->GetAngleUnit(), -1); // no digit: the enumeration's null

    rstest::SetText(header.get(), ClassId::VRecHeader, RecHeaderProp::Version, "VQX57 firmware 3.2");
    // Five digits for a four-column field: like the version, the serial number is written whole
    // and pushes the later columns.
    int32_t serial = 12345;
    SvrSetPropValue(header.get(), ClassId::VRecHeader, RecHeaderProp::SerialNumber, &serial);
    // The version takes 18 characters and the serial number 5. The date stays as 16 blanks, and
    // the five null units, held as -1, are written as 0. The final 0 is the angle direction,
    // present because the context is long.
    EXPECT_EQ(rstest::Format(header.get(), layout.get()),
              "00  VQX57 firmware 3.212345" + Blanks(16) + "00000" + "0");
}

TEST(JobRecord, LongLineSetsTheCorrectionsAndTheLayout) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> job =
        Parsed(ClassId::VRecJob, "10  " + Left("J1", 16) + "1" + "22222", layout.get());
    // With all five flags at 2 each one reads as 1. The DOS file name has no column in the line,
    // so it stays null.
    ExpectProps(job.get(),
                {TextProp(ClassId::VRecJob, RecJobProp::JobId, "J1"),
                 IntProp(ClassId::VRecJob, RecJobProp::PointIdType, 1),
                 IntProp(ClassId::VRecJob, RecJobProp::IncludeElevation, 1),
                 IntProp(ClassId::VRecJob, RecJobProp::AtmosCorrection, 1),
                 IntProp(ClassId::VRecJob, RecJobProp::CRCorrection, 1),
                 IntProp(ClassId::VRecJob, RecJobProp::RefractionConst, 1),
                 IntProp(ClassId::VRecJob, RecJobProp::SeaLevelCorrection, 1),
                 TextProp(ClassId::VRecJob, RecJobProp::DosFile, "<null>"),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 10)},
                "long job");
    EXPECT_EQ(layout->GetPointIDType(), 1);
    EXPECT_EQ(layout->GetIncludeElevation(), 1);
    EXPECT_EQ(layout->GetAtmosCorrection(), 1);
    EXPECT_EQ(layout->GetCRCorrection(), 1);
    EXPECT_EQ(layout->GetRefractionConst(), 1);
    EXPECT_EQ(layout->GetSeaLevelCorrection(), 1);

    // A second job line of the same file leaves its own values in the context.
    Parsed(ClassId::VRecJob, "10  " + Left("J2", 16) + "0" + "12121", layout.get());
    EXPECT_EQ(layout->GetPointIDType(), 0);
    EXPECT_EQ(layout->GetIncludeElevation(), 0);
    EXPECT_EQ(layout->GetAtmosCorrection(), 1);
    EXPECT_EQ(layout->GetSeaLevelCorrection(), 0);

    // Blanks in the long layout: -1 for the five flags, 0 for the point id type.
    rstest::Owned<VRecBase> blank =
        Parsed(ClassId::VRecJob, "10  " + Left("J3", 16) + Blanks(6), layout.get());
    ExpectProps(blank.get(),
                {IntProp(ClassId::VRecJob, RecJobProp::PointIdType, 0),
                 IntProp(ClassId::VRecJob, RecJobProp::IncludeElevation, -1),
                 IntProp(ClassId::VRecJob, RecJobProp::SeaLevelCorrection, -1)},
                "blank settings");
}

// The short layout has no settings: they are neither read nor stored into the context.
TEST(JobRecord, ShortLineKeepsTheSettings) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    // No flag digit can stand for 7 in these lines, so any write to the context by the parse would
    // show.
    layout->SetIncludeElevation(7);
    // The digits after the id would give point id type 0 and elevation 1 if they were read. The
    // values expected below, 1 and 0, are the defaults of a new job instead.
    rstest::Owned<VRecBase> job =
        Parsed(ClassId::VRecJob, "10  " + Left("J1", 16) + "0" + "22222", layout.get());
    ExpectProps(job.get(),
                {IntProp(ClassId::VRecJob, RecJobProp::PointIdType, 1),
                 IntProp(ClassId::VRecJob, RecJobProp::IncludeElevation, 0)},
                "a new job's values");
    EXPECT_EQ(layout->GetIncludeElevation(), 7);
    // The extra digits are not carried along either: the line ends after the id.
    EXPECT_EQ(rstest::Format(job.get(), layout.get()), "10  " + Left("J1", 16));
}

// The job id is the one text of these records that is cut to its field.
TEST(JobRecord, JobIdIsCutToSixteen) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> job = rstest::Create<VRecBase>(ClassId::VRecJob);
    // The id has 22 characters, so the last 6 are lost. The digits after it are a new job's
    // defaults, point id type 1 and five flags that are off.
    rstest::SetText(job.get(), ClassId::VRecJob, RecJobProp::JobId, "SUBDIVISION-NORTH-2026");
    EXPECT_EQ(rstest::Format(job.get(), layout.get()), "10  SUBDIVISION-NORT" + std::string("1") + "11111");
}

TEST(InstrumentRecord, ReadsCodesSerialsAndOffsets) {
    rstest::Owned<VVQXInfo> layout = UnitLayout(1, 0, 1, 0); // international feet
    rstest::Owned<VRecBase> instrument = Parsed(ClassId::VRecInstrument, kLongInstrument, layout.get());
    // The two offsets follow the distance unit, so 0.125 ft is stored as 0.0381 m, while the prism
    // constant keeps its -0.03. The setting digits 12 give mounting type 0 and vertical angle
    // reference 1, and leading zeros of the serial numbers are dropped.
    ExpectProps(instrument.get(),
                {IntProp(ClassId::VRecInstrument, RecInstrumentProp::EdmType, 4), // "QMV7A"
                 TextProp(ClassId::VRecInstrument, RecInstrumentProp::EdmDescription, "QMV7A EDM"),
                 IntProp(ClassId::VRecInstrument, RecInstrumentProp::EdmSerialNumber, 12345),
                 TextProp(ClassId::VRecInstrument, RecInstrumentProp::TheodoliteDescription, "T2 THEO"),
                 IntProp(ClassId::VRecInstrument, RecInstrumentProp::TheodoliteSerialNumber, 678),
                 IntProp(ClassId::VRecInstrument, RecInstrumentProp::MountingType, 0),
                 IntProp(ClassId::VRecInstrument, RecInstrumentProp::VertAngleReference, 1),
                 RealProp(ClassId::VRecInstrument, RecInstrumentProp::EdmOffset, 0.125 * kFoot),
                 RealProp(ClassId::VRecInstrument, RecInstrumentProp::ReflectorOffset, -0.05 * kFoot),
                 RealProp(ClassId::VRecInstrument, RecInstrumentProp::PrismConstant, -0.03)}, // always metres
                "long instrument");
    EXPECT_EQ(layout->GetMountingType(), 0);
    EXPECT_EQ(layout->GetVertAngleReference(), 1);
    // Formatting has to undo the conversion to metres and restore the padding zeros.
    EXPECT_EQ(rstest::Format(instrument.get(), layout.get()), kLongInstrument);
}

// The stored type comes from a lookup and is not computed from the character: 1 gives 0 and 3
// gives 4. Case counts, since E is type 13 but e is unknown. Unknown characters share type 31 and
// are written as a blank, so the original character is lost and a second read gives -1 instead.
TEST(InstrumentRecord, EdmCodeCharacters) {
    const struct {
        char code;
        int32_t type;
        char written;
    } kCases[] = {
        {'1', 0, '1'},
        {':', 1, ':'},
        {'3', 4, '3'},
        {']', 9, ']'},
        {'E', 13, 'E'},
        {'w', 25, 'w'},
        {'i', 30, 'i'},
        {'@', 31, ' '},
        {'e', 31, ' '},
        // A blank is what a null EDM type writes: it reads back null, not as the unknown type.
        {' ', -1, ' '},
    };
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    for (const auto& c : kCases) {
        std::string line = kShortInstrument;
        // The code stands right after the four-character prefix, hence index 4 both here and in
        // the formatted line.
        line[4] = c.code;
        rstest::Owned<VRecBase> instrument = Parsed(ClassId::VRecInstrument, line, layout.get());
        EXPECT_EQ(rstest::GetInt(instrument.get(), ClassId::VRecInstrument, RecInstrumentProp::EdmType),
                  c.type)
            << c.code;
        EXPECT_EQ(rstest::Format(instrument.get(), layout.get())[4], c.written) << c.code;
    }
    // A value outside the table is written as a blank.
    rstest::Owned<VRecBase> instrument = rstest::Create<VRecBase>(ClassId::VRecInstrument);
    // 40 lies beyond 31, the type that unknown codes read as; writing it must not look past the
    // end of the code table.
    int32_t type = 40;
    SvrSetPropValue(instrument.get(), ClassId::VRecInstrument, RecInstrumentProp::EdmType, &type);
    EXPECT_EQ(rstest::Format(instrument.get(), layout.get())[4], ' ');
}

// The prism constant stays in metres whatever the distance unit; the numbers keep three
// decimals and are never cut; a description wider than its field moves the later columns.
TEST(InstrumentRecord, NumbersAndWideDescriptions) {
    // Short lines with distances in feet, so a prism constant that was wrongly converted would
    // show as -0.098.
    rstest::Owned<VVQXInfo> layout = UnitLayout(0, 0, 1, 0);
    rstest::Owned<VRecBase> instrument = rstest::Create<VRecBase>(ClassId::VRecInstrument);
    ASSERT_TRUE(
        SetProps(instrument.get(),
                 {RealProp(ClassId::VRecInstrument, RecInstrumentProp::PrismConstant, -0.03),
                  RealProp(ClassId::VRecInstrument, RecInstrumentProp::EdmOffset, 1000000.0 * kFoot),
                  TextProp(ClassId::VRecInstrument, RecInstrumentProp::EdmDescription, "SOKKIA SET 530R EDM"),
                  IntProp(ClassId::VRecInstrument, RecInstrumentProp::EdmType, 0)}));
    // The description is 19 characters in a 16-column field, and the offset of one million feet
    // takes 11 characters instead of 10; both push what follows. The reflector offset was never
    // set and stays blank, the serial numbers are zeros, and the 11 comes from the default
    // mounting type and angle reference.
    EXPECT_EQ(rstest::Format(instrument.get(), layout.get()), "01  1SOKKIA SET 530R EDM000000" + Blanks(16) +
                                                                  "000000" + "11" + "1000000.000" +
                                                                  Blanks(10) + Left("-0.030", 10));
}

} // namespace
