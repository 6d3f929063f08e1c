// The eleven GPS records: every class's line read and written again in both layouts, stored
// and read back, copied; then the particular fields of each line.
#include "../records/recordkit.h"
#include "baselib/angles.h"

#include "recschema/recgpsobs.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpspoints.h"
#include "recschema/recgpssetup.h"
#include "recschema/schemaenums.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string>

using namespace rstest;

namespace {

using baselib::kPi;
// Angles are held in radians, so a test multiplies by this to set an angle it states in degrees,
// and divides by it to compare one it has read.
const double kDegree = kPi / 180.0;

// Lines as the records write them, so reading and writing again gives each back unchanged.
const LineCase kLines[] = {
    {"GOBS long", ClassId::VRecGPSObs, kLong,
     "16MS" + Right("P1", 16) + Right("P2", 16) + Left("1234.5678", 16) + Left("89.1234", 16) +
         Left("123.4567", 16) + Left("1.750", 16) + Left("CODE", 16) + "36"},
    {"GOBS short", ClassId::VRecGPSObs, kShort,
     "16  " + Right("P1", 4) + Right("P2", 4) + Left("1234.5678", 10) + Left("89.1234", 10) +
         Left("123.4567", 10) + Left("1.750", 10) + Left("CODE", 16) + "36"},
    {"GOBS short, nothing but its code", ClassId::VRecGPSObs, kShort, "16  " + Blanks(8 + 40 + 16) + "00"},
    {"GROBS long", ClassId::VRecGPSRObs, kLong,
     "66  " + Right("P7", 16) + Left("FC", 16) + Left("12:00:00", 8) + Left("12:30:00", 8) + "00000120" +
         "00015" + Left("45.1234", 16) + Left("-122.4321", 16) + Left("101.2500", 16) + "7"},
    {"GROBS short", ClassId::VRecGPSRObs, kShort,
     "66xy" + Right("P7", 4) + Left("FC", 16) + Left("12:00:00", 8) + Left("12:30", 8) + "00000120" +
         "00015" + Left("45.1234", 16) + Left("-122.4321", 16) + Left("101.2500", 10) + "0"},
    {"GPSINSTR long", ClassId::VRecGPSInst, kLong,
     "14  C" + Left("Base receiver", 16) + "000042" + "13" + "005" + "15" + "A" + "2" + "010" + "123" + "2"},
    {"GPSINSTR short", ClassId::VRecGPSInst, kShort,
     "14AB2" + Left("", 16) + "123456" + "40" + "000" + "00" + "0" + "0" + "000" + "000" + "1"},
    {"ANTHT long", ClassId::VRecGPSAntenna, kLong, "57  " + Left("1.500", 16)},
    {"ANTHT short", ClassId::VRecGPSAntenna, kShort, "57  " + Left("1.655", 10)},
    {"GPS long", ClassId::VRecGPS, kLong,
     "24  " + Right("101", 16) + Left("45.500000000000", 16) + Left("-99.250000000000", 16) +
         Left("123.456000000000", 16) + Left("GPS1", 16)},
    {"GPS short", ClassId::VRecGPS, kShort,
     "24  " + Right("101", 4) + Left("45.500000000000", 16) + Left("-99.250000000000", 16) +
         Left("123.456000", 10) + Left("GPS1", 16)},
    {"GPS short, blank position", ClassId::VRecGPS, kShort,
     "24  " + Right("7", 4) + Blanks(16 + 16 + 10 + 16)},
    {"GSTN long", ClassId::VRecGPSStation, kLong,
     "15  " + Right("S1", 16) + Left("1000.0000", 16) + Left("2000.0000", 16) + Left("50.0000", 16) +
         Left("2.5000", 16) + Left("45.0000", 16) + Left("0.1200", 16) + Left("1.655", 16) + Left("STN", 16) +
         "25"},
    {"GSTN short, east first",
     ClassId::VRecGPSStation,
     {0, 1, 0, 0},
     "15  " + Right("S1", 4) + Left("2000.0000", 10) + Left("1000.0000", 10) + Left("50.0000", 10) +
         Left("2.5000", 10) + Blanks(10) + Left("0.1200", 10) + Left("1.655", 10) + Left("STN", 16) + "25"},
    {"GPOS long", ClassId::VRecGPSPosition, kLong,
     "18  " + Right("P5", 16) + Left("1000.0000", 16) + Left("2000.0000", 16) + Left("50.0000", 16) +
         Left("FC", 16) + "25"},
    {"GPOS short, east first",
     ClassId::VRecGPSPosition,
     {0, 1, 0, 0},
     "18  " + Right("P5", 4) + Left("2000.0000", 10) + Left("1000.0000", 10) + Blanks(10) + Left("FC", 16) +
         "00"},
    {"GRED long", ClassId::VRecGPSRedMeas, kLong,
     "17  " + Right("A", 16) + Right("B", 16) + Left("45.0000", 16) + Left("100.0000", 16) +
         Left("-1.5000", 16) + Left("FC", 16) + "13"},
    {"GRED short, gons",
     ClassId::VRecGPSRedMeas,
     {0, 0, 0, 1},
     "17  " + Right("A", 4) + Right("B", 4) + Left("50.0000", 10) + Left("100.0000", 10) +
         Left("-1.5000", 10) + Left("FC", 16) + "80"},
    {"PROJ long", ClassId::VRecGPSProj, kLong,
     "19  1" + Left("45.1235", 16) + Left("-122.6789", 16) + Left("100.0000", 16) + Left("5000.0000", 16) +
         Left("10000.0000", 16) + Left("99.0000", 16) + Left("0.99960000", 16) + Left("1.0000", 16) +
         Left("2.0000", 16)},
    {"PROJ short, gons",
     ClassId::VRecGPSProj,
     {0, 0, 0, 1},
     "19  1" + Left("45.1235", 16) + Left("-122.6789", 16) + Left("100.0000", 10) + Left("5000.0000", 10) +
         "10000.0000" + Left("99.0000", 10) + Left("0.99960000", 10) + Blanks(10) + Left("2.0000", 10)},
    {"HORZADJ long", ClassId::VRecGPSHorizAdj, kLong,
     "50  " + Left("1000.0000", 16) + Left("2000.0000", 16) + Left("-1.2500", 16) + Left("3.7500", 16) +
         Left("0.500000", 16) + Left("1.00012346", 16)},
    {"HORZADJ short", ClassId::VRecGPSHorizAdj, kShort,
     "50  " + Left("1000.0000", 10) + Left("2000.0000", 10) + Left("-1.2500", 10) + Left("3.7500", 10) +
         Left("0.500000000000", 16) + Left("1.000123456789", 16)},
    {"VERTADJ long", ClassId::VRecGPSVertAdj, kLong,
     "21  1" + Left("1000.0000", 16) + Left("2000.0000", 16) + Left("12.5000", 16) + Left("0.00012000", 16) +
         Left("-0.00034000", 16)},
    {"VERTADJ short, east first",
     ClassId::VRecGPSVertAdj,
     {0, 1, 0, 0},
     "21  1" + Left("2000.0000", 10) + Left("1000.0000", 10) + Left("12.5000", 10) +
         Left("0.000120000000", 16) + Left("-0.000340000000", 16)},
};

// A row added to kLines runs through the suite without further code. No name generator is given,
// so the test names end in the row's index, and a row inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Gps, FamilyLines, testing::ValuesIn(kLines));

// A row gives the class, its record type and its Live Record flag. The record type is the same
// number that the class's lines start with, 16 for GOBS for example, so the two tables must agree.
// The flag is 1 for the station, the antenna height and the two adjustments, and 0 for the other
// classes.
const NewRecordCase kNewRecords[] = {
    {ClassId::VRecGPSInst, 14, 0},    {ClassId::VRecGPSStation, 15, 1},  {ClassId::VRecGPSObs, 16, 0},
    {ClassId::VRecGPSRedMeas, 17, 0}, {ClassId::VRecGPSPosition, 18, 0}, {ClassId::VRecGPSProj, 19, 0},
    {ClassId::VRecGPSVertAdj, 21, 1}, {ClassId::VRecGPS, 24, 0},         {ClassId::VRecGPSHorizAdj, 50, 1},
    {ClassId::VRecGPSAntenna, 57, 1}, {ClassId::VRecGPSRObs, 66, 0},
};

INSTANTIATE_TEST_SUITE_P(Gps, FamilyDefaults, testing::ValuesIn(kNewRecords));

// The stored form lays the values out in the order other programs read them back.
TEST(GpsRecords, StoredFormOrder) {
    // Whole values are used so that the expected bytes can be stated exactly: 90 and 180 degrees
    // must be stored as pi/2 and pi radians. The digits "23" stand for quality index 1 and method
    // index 2.
    Owned<VRecBase> obs = Parsed(ClassId::VRecGPSObs,
                                 "16  " + Right("A", 4) + Right("B", 4) + Left("10", 10) + Left("90", 10) +
                                     Left("180", 10) + Left("1.5", 10) + Left("FC", 16) + "23",
                                 kShort);
    // The view has no column in the line, so it must be set by hand to have a known value in the
    // stored bytes.
    SetInt(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::RecordView, 2);
    SetText(obs.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, nullptr);
    StoredForm gobs;
    // Both point ids appear twice, once before the numbers and once after the feature code,
    // because the record keeps a working id besides the recorded one. The comparison is byte for
    // byte, so a value added, dropped or moved in the stored form fails here.
    gobs.Text("A").Text("B").Real(10).Real(kPi / 2).Real(kPi).Real(1.5).Text("FC").Text("A").Text("B");
    gobs.U32(1).U32(2).U32(2);
    EXPECT_EQ(OwnStoredBytes(obs.get()), gobs.bytes);

    // The line stops inside the height column. "12" is still read as 12 m, and the feature code
    // after it stays null, which the stored form shows as a string of length 0.
    Owned<VRecBase> gps =
        Parsed(ClassId::VRecGPS, "24  " + Right("7", 4) + Left("90", 16) + Left("-45", 16) + "12", kShort);
    SetText(gps.get(), ClassId::VRecBase, RecBaseProp::DerivationCode, nullptr);
    // Parsing gives both ids the value "7". A different working id shows which one is stored
    // where: the expected bytes begin with the reduced id "1007" and end with the recorded "7".
    SetText(gps.get(), ClassId::VRecGPS, RecGPSProp::ReducedPointId, "1007");
    StoredForm llh;
    llh.Text("1007").Real(kPi / 2).Real(-kPi / 4).Real(12).Text(nullptr).Text("7");
    EXPECT_EQ(OwnStoredBytes(gps.get()), llh.bytes);
}

// The line ends after its first four columns, so the other fields have nothing to read. Null is an
// empty string for a text, NaN for a real and -1 for a quality or method index.
TEST(GpsObservation, BlankLineWritesTheNullCodes) {
    Owned<VVQXInfo> layout = Layout(kShort);
    Owned<VRecBase> obs = Create<VRecBase>(ClassId::VRecGPSObs);
    obs->ParseLine("16MS", layout.get());
    EXPECT_EQ(GetText(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::SourceId), "");
    EXPECT_TRUE(isnan(GetReal(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::SlopeDistance)));
    EXPECT_EQ(GetInt(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::Quality), -1);
    EXPECT_EQ(GetInt(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::Method), -1);
    // The layout receives the -1 as well, so the line's missing digits reach it as null and not as
    // index 0.
    EXPECT_EQ(layout->GetQuality(), -1);
    EXPECT_EQ(layout->GetMethod(), -1);
    // The blanks are two ids of 4 columns, four numbers of 10 and a feature code of 16. Null
    // digits are written as "0" rather than left blank, and the "MS" after the record type comes
    // back unchanged.
    EXPECT_EQ(Format(obs.get(), layout.get()), "16MS" + Blanks(8) + Blanks(40) + Blanks(16) + "00");
}

// Distances are held in metres and converted to the unit of the layout when written. Here a value
// set directly, not parsed, is followed through the written text and back.
TEST(GpsObservation, NumbersInTheirFields) {
    struct Case {
        const char* what;
        LineSettings settings;
        double slopeDistance; // metres
        std::string field;    // as written
        double readBack;      // metres
    };
    // With four decimals the first value would need 14 columns, so it loses its decimals to fit in
    // 10, and the blank after it fills the field. In feet the four written decimals limit the
    // accuracy: 100 m becomes 328.0833 US survey feet, which reads back as about 99.99999 m. The
    // expected value is therefore computed from the written text.
    const Case cases[] = {
        {"rounded to the short width", kShort, -12345678.5678, "-12345679 ", -12345679.0},
        {"US survey feet", {1, 0, 2, 0}, 100.0, Left("328.0833", 16), 328.0833 / 3.2808333333333333},
        {"international feet", {0, 0, 1, 0}, 100.0, "328.0840  ", 328.084 * 0.3048},
    };
    for (const Case& c : cases) {
        Owned<VRecBase> obs = Create<VRecBase>(ClassId::VRecGPSObs);
        SetReal(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::SlopeDistance, c.slopeDistance);
        std::string line = Format(obs.get(), c.settings);
        // The slope distance follows the four leading columns and two ids: 4 + 16 + 16 = 36 in the
        // long layout and 4 + 4 + 4 = 12 in the short one.
        uint32_t column = c.settings.vqxType == 1 ? 36 : 12;
        EXPECT_EQ(line.substr(column, c.field.size()), c.field) << c.what;
        Owned<VRecBase> back = Parsed(ClassId::VRecGPSObs, line, c.settings);
        // The tolerance is narrower than the rounding loss in feet, about 1e-5 m for the survey
        // foot and 3e-6 m for the international one, so a read that gave exactly 100 m would fail.
        EXPECT_NEAR(GetReal(back.get(), ClassId::VRecGPSObs, RecGPSObsProp::SlopeDistance), c.readBack, 1e-6)
            << c.what;
    }
}

// The quality and method digits: index plus 1, "0" or a blank for none; the layout context
// keeps what the line gave.
TEST(GpsObservation, QualityAndMethodDigits) {
    // Four leading columns, two ids of 4, four numbers of 10 and the feature code of 16 make 68
    // columns, so the quality digit is at column 68 and the method digit at 69.
    const std::string head = "16  " + Blanks(8 + 40 + 16);
    struct Case {
        std::string digits;
        int32_t quality, method;
        const char* written;
    };
    // In "15" the 1 gives quality 0 and the 5 gives method 4. In " 8" the blank gives no quality,
    // and it is written back as "0", so the line read and the line written differ. "x" is not a
    // digit and gives no quality, and the line ends before the method.
    const Case cases[] = {{"15", 0, 4, "15"}, {"0 ", -1, -1, "00"}, {" 8", -1, 7, "08"}, {"x", -1, -1, "00"}};
    for (const Case& c : cases) {
        // A new layout for each case keeps the digits of the case before from satisfying the
        // checks on the layout below.
        Owned<VVQXInfo> layout = Layout(kShort);
        Owned<VRecBase> obs = Create<VRecBase>(ClassId::VRecGPSObs);
        obs->ParseLine((head + c.digits).c_str(), layout.get());
        EXPECT_EQ(GetInt(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::Quality), c.quality) << c.digits;
        EXPECT_EQ(GetInt(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::Method), c.method) << c.digits;
        EXPECT_EQ(layout->GetQuality(), c.quality);
        EXPECT_EQ(layout->GetMethod(), c.method);
        // The substring runs to the end of the line, so this also shows that nothing is written
        // after the two digits.
        EXPECT_EQ(Format(obs.get(), layout.get()).substr(68), c.written);
    }
}

// The line is written from the recorded ids: renumbering the working ids leaves it, and an
// id longer than its field is written whole and read back cut.
TEST(GpsObservation, PointIds) {
    // Reading the line fills the working id from the same columns as the recorded one, which is
    // why the reduced source id is already "12" before anything sets it.
    std::string line = "16  " + Right("12", 4) + Right("13", 4) + Blanks(56) + "00";
    Owned<VRecBase> obs = Parsed(ClassId::VRecGPSObs, line, kShort);
    EXPECT_EQ(GetText(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::ReducedSourceId), "12");
    EXPECT_EQ(GetText(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::TargetId), "13");
    SetText(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::ReducedSourceId, "1012");
    EXPECT_EQ(Format(obs.get(), kShort), line);

    SetText(obs.get(), ClassId::VRecGPSObs, RecGPSObsProp::SourceId, "ABCDEF");
    std::string longer = Format(obs.get(), kShort);
    // The six characters of "ABCDEF" push the later fields two columns to the right. The reader
    // goes by fixed columns, so it takes columns 4 to 7, "ABCD", as the source id, and the
    // target's columns 8 to 11 then hold "EF" and two blanks.
    EXPECT_EQ(longer, "16  ABCDEF" + Right("13", 4) + Blanks(56) + "00");
    Owned<VRecBase> back = Parsed(ClassId::VRecGPSObs, longer, kShort);
    EXPECT_EQ(GetText(back.get(), ClassId::VRecGPSObs, RecGPSObsProp::SourceId), "ABCD");
}

// The counts are zero-padded, 8 columns for the number of epochs and 5 for the rate, while texts
// and reals that were not set are blanks. The method is its index plus 1, so 6 is written as "7",
// and reading the line hands the index to the layout too.
TEST(GpsRawObservation, EpochsAndMethod) {
    Owned<VVQXInfo> layout = Layout(kLong);
    Owned<VRecBase> raw = Create<VRecBase>(ClassId::VRecGPSRObs);
    SetInt(raw.get(), ClassId::VRecGPSRObs, RecGPSRObsProp::EpochCount, 17);
    SetInt(raw.get(), ClassId::VRecGPSRObs, RecGPSRObsProp::EpochRate, 1);
    SetInt(raw.get(), ClassId::VRecGPSRObs, RecGPSRObsProp::Method, 6); // Static
    std::string line = Format(raw.get(), layout.get());
    EXPECT_EQ(line, "66  " + Blanks(16 + 16 + 16) + "00000017" + "00001" + Blanks(48) + "7");
    Owned<VRecBase> back = Create<VRecBase>(ClassId::VRecGPSRObs);
    back->ParseLine(line.c_str(), layout.get());
    EXPECT_EQ(GetInt(back.get(), ClassId::VRecGPSRObs, RecGPSRObsProp::EpochCount), 17);
    EXPECT_EQ(GetInt(back.get(), ClassId::VRecGPSRObs, RecGPSRObsProp::EpochRate), 1);
    EXPECT_EQ(GetInt(back.get(), ClassId::VRecGPSRObs, RecGPSRObsProp::Method), 6);
    EXPECT_EQ(layout->GetMethod(), 6);
}

// What follows the model character, from column 5 on: the receiver text, the serial number in 6
// columns, two single digits, 3 and 2 columns of numbers, the antenna type at column 34, one more
// digit, two numbers of 3 columns and a last digit. These are 38 characters, so a whole line has
// 43.
const std::string kInstrumentTail =
    Left("Rover", 16) + "000042" + "21" + "005" + "15" + "3" + "1" + "010" + "020" + "2";

// The receiver model's character: "A" to "O" for models 0 to 14, "1" and "2" for 15 and 16;
// any other character leaves the model as it was.
TEST(GpsInstrument, ModelCharacters) {
    struct Case {
        std::string column; // "" : the line ends before it
        int32_t model;      // after a record holding model 5 read it
    };
    const Case cases[] = {{"A", 0}, {"C", 2}, {"O", 14}, {"1", 15}, {"2", 16},
                          {"Z", 5}, {" ", 5}, {"c", 5},  {"", 5}};
    for (const Case& c : cases) {
        // The record first reads "F", the sixth letter and so model 5. Starting from a value other
        // than null tells a model that is kept from one that is reset to -1.
        Owned<VRecBase> instrument = Parsed(ClassId::VRecGPSInst, "14  F" + kInstrumentTail, kShort);
        ASSERT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::Model), 5);
        std::string line = "14  " + c.column + (c.column.empty() ? "" : kInstrumentTail);
        Owned<VVQXInfo> layout = Layout(kShort);
        instrument->ParseLine(line.c_str(), layout.get());
        EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::Model), c.model)
            << "'" << c.column << "'";
        // This layout is new and has seen just the second line, so a 5 in it comes from the
        // record: the model kept there is passed on even when the line gives none.
        EXPECT_EQ(layout->GetGPSModel(), c.model);
        // The rows that end with model 5 are left out because the record would write "F" for it,
        // not the character that was read.
        if (c.model != 5) {
            EXPECT_EQ(Format(instrument.get(), kShort), line);
        }
    }
}

// A model outside the table, the null model among them, is written as a blank, so the later
// fields stay in their columns and the line reads back unchanged.
TEST(GpsInstrument, ModelOutsideTheTableIsABlank) {
    // Two blanks close the leading columns and the third is the model column. A new record that
    // reads it keeps its null model, -1, and writes the blank again.
    const std::string blankModel = "14   " + kInstrumentTail;
    Owned<VRecBase> never = Parsed(ClassId::VRecGPSInst, blankModel, kLong);
    EXPECT_EQ(GetInt(never.get(), ClassId::VRecGPSInst, RecGPSInstProp::Model), -1);
    EXPECT_EQ(Format(never.get(), kLong), blankModel);
    // The table ends at 16, so 17 is the first model beyond it and 200 lies well outside.
    for (int32_t model : {17, 200}) {
        Owned<VRecBase> instrument = Parsed(ClassId::VRecGPSInst, "14  C" + kInstrumentTail, kLong);
        ASSERT_TRUE(SetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::Model, model));
        std::string line = Format(instrument.get(), kLong);
        EXPECT_EQ(line, blankModel) << model;
        std::string before = Values(instrument.get());
        // A blank model column leaves the model alone, so the record that wrote this line can read
        // it again and still hold 17 or 200. A new record reading the same line would have -1
        // instead.
        instrument->ParseLine(line.c_str(), nullptr);
        EXPECT_EQ(Values(instrument.get()), before) << model;
    }
}

// The digit is the index plus 1, so "A", which is 10, gives antenna type 9. A small letter is read
// as well but written as a capital. "0", a blank and a character beyond "F" give -1, which is
// written as "0".
TEST(GpsInstrument, AntennaTypeIsOneHexadecimalDigit) {
    struct Case {
        char column;
        int32_t antennaType;
        char written;
    };
    const Case cases[] = {{'A', 9, 'A'},  {'a', 9, 'A'},  {'1', 0, '1'}, {'9', 8, '9'},
                          {' ', -1, '0'}, {'0', -1, '0'}, {'G', -1, '0'}};
    for (const Case& c : cases) {
        std::string line =
            "14  C" + Left("Rover", 16) + "000042" + "21" + "005" + "15" + c.column + "1010020" + "2";
        Owned<VVQXInfo> layout = Layout(kShort);
        Owned<VRecBase> instrument = Create<VRecBase>(ClassId::VRecGPSInst);
        instrument->ParseLine(line.c_str(), layout.get());
        EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::AntennaType), c.antennaType)
            << c.column;
        EXPECT_EQ(layout->GetAntennaType(), c.antennaType);
        // Column 34 is the antenna type's place: 5 columns up to the model, then 16 + 6 + 2 + 3 +
        // 2.
        EXPECT_EQ(Format(instrument.get(), layout.get())[34], c.written) << c.column;
    }
}

// The single digits of the tail reach the layout as index plus 1 again: "21" gives receiver mode 1
// and BPS period 0, antenna type "3" gives 2, its measuring method "1" gives 0, and the last "2"
// gives 1.
TEST(GpsInstrument, IntegersAndTheSettingsItLeavesInTheLayout) {
    Owned<VVQXInfo> layout = Layout(kLong);
    Owned<VRecBase> instrument = Create<VRecBase>(ClassId::VRecGPSInst);
    instrument->ParseLine(("14  C" + kInstrumentTail).c_str(), layout.get());
    EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::SerialNumber), 42);
    EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::DBENPeriod), 5);
    EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::ElevationMask), 15);
    EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::VerticalOffset), 10);
    EXPECT_EQ(GetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::Radius), 20);
    EXPECT_EQ(layout->GetReceiverMode(), 1);
    EXPECT_EQ(layout->GetBPSPeriod(), 0);
    EXPECT_EQ(layout->GetAntennaType(), 2);
    EXPECT_EQ(layout->GetAntennaMeasMethod(), 0);
    EXPECT_EQ(layout->GetStoreOBS(), 1);
    // The same line whatever the layout.
    EXPECT_EQ(Format(instrument.get(), kShort), Format(instrument.get(), kLong));

    // The radius has three columns from column 39. 1234 is not cut, so the last digit moves from
    // column 42 to 43 and the line grows from 43 to 44 characters.
    SetInt(instrument.get(), ClassId::VRecGPSInst, RecGPSInstProp::Radius, 1234);
    std::string wide = Format(instrument.get(), kLong);
    EXPECT_EQ(wide.substr(39), "12342");
    EXPECT_EQ(wide.size(), 44u);
}

// The line has one height, and reading it sets both height properties. Writing takes the first
// one, so changing the second afterwards leaves the line as it was.
TEST(GpsAntenna, HeightWrittenWhole) {
    Owned<VRecBase> antenna = Parsed(ClassId::VRecGPSAntenna, "57  1.5", kLong);
    EXPECT_DOUBLE_EQ(GetReal(antenna.get(), ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight), 1.5);
    EXPECT_DOUBLE_EQ(GetReal(antenna.get(), ClassId::VRecGPSAntenna, RecGPSAntennaProp::SecondAntennaHeight),
                     1.5);
    EXPECT_EQ(Format(antenna.get(), kLong), "57  1.500" + Blanks(11));
    SetReal(antenna.get(), ClassId::VRecGPSAntenna, RecGPSAntennaProp::SecondAntennaHeight, 2.0);
    EXPECT_EQ(Format(antenna.get(), kLong), "57  1.500" + Blanks(11));

    // This text has 12 characters for a field of 10 and keeps its three decimals, unlike a slope
    // distance, which is rounded to fit. A field after it would be displaced, but the height is
    // the last one in the line.
    SetReal(antenna.get(), ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, 12345678.123);
    EXPECT_EQ(Format(antenna.get(), kShort), "57  12345678.123");
    Owned<VRecBase> blank = Parsed(ClassId::VRecGPSAntenna, "57  " + Blanks(10), kShort);
    EXPECT_TRUE(isnan(GetReal(blank.get(), ClassId::VRecGPSAntenna, RecGPSAntennaProp::SecondAntennaHeight)));
    EXPECT_EQ(Format(blank.get(), kShort), "57  " + Blanks(10));
}

// The position is a single property, fetched as a whole structure with latitude and longitude in
// radians and the height in metres. If the call fails, the test is marked as failed but goes on
// with the zeros set here.
TyLLH GetLLH(VRtti* record) {
    TyLLH llh{0, 0, 0};
    EXPECT_TRUE(SvrGetPropValue(record, ClassId::VRecGPS, RecGPSProp::LLH, &llh));
    return llh;
}

// Latitude, longitude and height keep their widths: a value whose text would be wider is
// written with fewer decimals; integer digits are never cut.
TEST(GpsPoint, GeodeticFieldsKeepTheirWidths) {
    struct Case {
        const char* what;
        LineSettings settings;
        double latitude, longitude; // degrees
        double height;              // metres
        std::string fields;         // latitude, longitude, height as written
    };
    // At most 12 decimals are written, and fewer when sign, integer digits and point leave less
    // room. In 16 columns -99.25 keeps 12 decimals, while -100.25 has one integer digit more and
    // keeps 11. In 10 columns 9.5 keeps 8, and 1234567890.25 has no room even for its point. In
    // mils 45 degrees is 45 * 6400 / 360 = 800.
    const Case cases[] = {
        {"12 decimals", kLong, 45.5, -99.25, 999.5,
         Left("45.500000000000", 16) + "-99.250000000000" + "999.500000000000"},
        {"a three-digit negative longitude, a four-digit height", kLong, -45.25, -100.25, 1000.0,
         Left("-45.250000000000", 16) + "-100.25000000000" + "1000.00000000000"},
        {"short heights: 8 decimals below 10 m", kShort, 1.0, 2.0, 9.5,
         Left("1.000000000000", 16) + Left("2.000000000000", 16) + "9.50000000"},
        {"10 m or more", kShort, 1.0, 2.0, 10.0,
         Left("1.000000000000", 16) + Left("2.000000000000", 16) + "10.0000000"},
        {"below 0", kShort, 1.0, 2.0, -1.5,
         Left("1.000000000000", 16) + Left("2.000000000000", 16) + "-1.5000000"},
        {"no decimals left", kShort, 1.0, 2.0, 1234567890.25,
         Left("1.000000000000", 16) + Left("2.000000000000", 16) + "1234567890"},
        {"integer digits never cut", kShort, 1.0, 2.0, 12345678901.25,
         Left("1.000000000000", 16) + Left("2.000000000000", 16) + "12345678901"},
        {"mils",
         {1, 0, 0, 2},
         45.0,
         -123.0,
         0.0,
         Left("800.000000000000", 16) + "-2186.6666666667" + Left("0.000000000000", 16)},
    };
    for (const Case& c : cases) {
        Owned<VRecBase> point = Create<VRecBase>(ClassId::VRecGPS);
        TyLLH llh{c.latitude * kDegree, c.longitude * kDegree, c.height};
        ASSERT_TRUE(SvrSetPropValue(point.get(), ClassId::VRecGPS, RecGPSProp::LLH, &llh));
        uint32_t idWidth = c.settings.vqxType == 1 ? 16 : 4;
        std::string line = Format(point.get(), c.settings);
        EXPECT_EQ(line.substr(4 + idWidth, c.fields.size()), c.fields) << c.what;
        // The size is built from the expected fields because the eleven-digit height makes its
        // line one character longer than the layout's normal width. The final 16 is the empty
        // feature code.
        EXPECT_EQ(line.size(), 4 + idWidth + c.fields.size() + 16) << c.what;
    }
}

// The longitude needs 12 decimals but its minus sign and three integer digits leave room for 11,
// so it comes back close, not equal. The height has 5 decimals in the short layout and 11 in the
// long one, which is why its tolerance is wider than that of the angles.
TEST(GpsPoint, LongitudeAndHeightReadBackClose) {
    for (const LineSettings& settings : {kLong, kShort}) {
        Owned<VRecBase> point = Create<VRecBase>(ClassId::VRecGPS);
        SetText(point.get(), ClassId::VRecGPS, RecGPSProp::PointId, "77");
        TyLLH llh{45.5 * kDegree, -123.456789012345 * kDegree, 1234.5678};
        SvrSetPropValue(point.get(), ClassId::VRecGPS, RecGPSProp::LLH, &llh);
        std::string line = Format(point.get(), settings);
        EXPECT_EQ(line.size(), settings.vqxType == 1 ? 84u : 66u);
        Owned<VRecBase> back = Parsed(ClassId::VRecGPS, line, settings);
        TyLLH read = GetLLH(back.get());
        EXPECT_NEAR(read.lat / kDegree, 45.5, 1e-9);
        EXPECT_NEAR(read.lon / kDegree, -123.456789012345, 1e-9);
        EXPECT_NEAR(read.height, 1234.5678, 1e-4);
    }
}

// A blank latitude is read as NaN and written as blanks again, without affecting the longitude or
// height beside it. As with GOBS, the line takes the recorded id "5" and not the working id set
// later.
TEST(GpsPoint, EachPartOfThePositionIsNullByItself) {
    std::string line = "24  " + Right("5", 16) + Blanks(16) + Left("-122.25", 16) + Left("10", 16) + "FC";
    Owned<VRecBase> point = Parsed(ClassId::VRecGPS, line, kLong);
    TyLLH llh = GetLLH(point.get());
    EXPECT_TRUE(isnan(llh.lat));
    EXPECT_DOUBLE_EQ(llh.lon, -122.25 * kDegree);
    EXPECT_DOUBLE_EQ(llh.height, 10.0);
    EXPECT_EQ(GetText(point.get(), ClassId::VRecGPS, RecGPSProp::FeatureCode), "FC");
    SetText(point.get(), ClassId::VRecGPS, RecGPSProp::ReducedPointId, "1005");
    EXPECT_EQ(Format(point.get(), kLong), "24  " + Right("5", 16) + Blanks(16) + "-122.25000000000" +
                                              Left("10.000000000000", 16) + Left("FC", 16));
}

// In the short layout the id ends at column 8 and three coordinates fill the columns up to 38. The
// distance offset is at 38, the angle offset at 48, the third offset at 58, the antenna height at
// 68, the feature code at 78 and the two digits at 94.
TEST(GpsStation, OffsetsQualityAndMethod) {
    Owned<VVQXInfo> layout = Layout(kShort);
    Owned<VRecBase> station = Create<VRecBase>(ClassId::VRecGPSStation);
    std::string line = "15  " + Right("9", 4) + Blanks(30) + Left("2.5", 10) + Blanks(10) + Left("0.12", 10) +
                       Left("1.655", 10) + "STN" + Blanks(13) + "34";
    station->ParseLine(line.c_str(), layout.get());
    EXPECT_DOUBLE_EQ(GetReal(station.get(), ClassId::VRecGPSStation, RecGPSStationProp::HorizDistOffset),
                     2.5);
    EXPECT_TRUE(isnan(GetReal(station.get(), ClassId::VRecGPSStation, RecGPSStationProp::HorizAngleOffset)));
    EXPECT_DOUBLE_EQ(GetReal(station.get(), ClassId::VRecGPSStation, RecGPSStationProp::AntennaHeight),
                     1.655);
    // The point id is a property of the base class, so it has to be asked for with the id of
    // VNEEBase and not with that of the station.
    EXPECT_EQ(GetText(station.get(), ClassId::VNEEBase, NEEBaseProp::PointId), "9");
    EXPECT_EQ(layout->GetQuality(), 2);
    EXPECT_EQ(layout->GetMethod(), 3);
    std::string written = Format(station.get(), layout.get());
    EXPECT_EQ(written.substr(48, 10), Blanks(10));
    EXPECT_EQ(written.substr(94), "34");
}

// GPOS and GRED append the quality and method digits to their base record's line; a line that
// ends before them gives neither, written back as "00".
TEST(GpsPositions, QualityAndMethodAfterTheBaseLine) {
    struct Case {
        uint32_t classId, level;
        LineSettings settings;
        uint32_t column;
    };
    // The column is where the quality digit stands. GPOS has one id, three numbers and a feature
    // code before it: 4 + 5 * 16 = 84 long, 4 + 4 + 30 + 16 = 54 short. GRED has a second id,
    // which gives 100 and 58.
    const Case cases[] = {
        {ClassId::VRecGPSPosition, ClassId::VRecGPSPosition, kLong, 84},
        {ClassId::VRecGPSPosition, ClassId::VRecGPSPosition, kShort, 54},
        {ClassId::VRecGPSRedMeas, ClassId::VRecGPSRedMeas, kLong, 100},
        {ClassId::VRecGPSRedMeas, ClassId::VRecGPSRedMeas, kShort, 58},
    };
    for (const Case& c : cases) {
        std::string head = (c.classId == ClassId::VRecGPSPosition ? "18  " : "17  ") + Blanks(c.column - 4);
        Owned<VVQXInfo> layout = Layout(c.settings);
        Owned<VRecBase> record = Create<VRecBase>(c.classId);
        record->ParseLine((head + "47").c_str(), layout.get());
        // Both classes number their own properties alike, 0 for quality, 1 for method and 2 for
        // the view, so plain indices serve for either. "47" gives 3 and 6.
        EXPECT_EQ(GetInt(record.get(), c.level, 0), 3) << c.column;
        EXPECT_EQ(GetInt(record.get(), c.level, 1), 6) << c.column;
        EXPECT_EQ(layout->GetQuality(), 3);
        EXPECT_EQ(layout->GetMethod(), 6);
        EXPECT_EQ(GetInt(record.get(), c.level, 2), 0) << "the view is not read";
        // The same record reads a line without the digits, and the earlier quality 3 must not
        // survive. A missing digit sets null here, unlike the instrument's model, which is kept.
        record->ParseLine(head.c_str(), layout.get());
        EXPECT_EQ(GetInt(record.get(), c.level, 0), -1);
        EXPECT_EQ(Format(record.get(), layout.get()), head + "00");
    }
}

// With gons in the layout, 45.1235 would come out as about 50.1372 if the origin followed the
// angle unit.
TEST(GpsProjection, OriginInDecimalDegreesWhateverTheAngleUnit) {
    const LineSettings gons{1, 0, 0, 1};
    Owned<VVQXInfo> layout = Layout(gons);
    Owned<VRecBase> projection = Create<VRecBase>(ClassId::VRecGPSProj);
    SetReal(projection.get(), ClassId::VRecGPSProj, RecGPSProjProp::OriginLatitude, 45.123456789 * kDegree);
    SetReal(projection.get(), ClassId::VRecGPSProj, RecGPSProjProp::ScaleFactor, 1.000123456789);
    std::string line = Format(projection.get(), layout.get());
    EXPECT_EQ(line.substr(4, 17), "1" + Left("45.1235", 16));
    // The scale factor stands after the method digit and six fields of 16, at 5 + 96 = 101. In the
    // short layout latitude and longitude stay 16 wide and the four fields after them take 10, so
    // it is at 5 + 32 + 40 = 77, where its 8 decimals fill the field exactly.
    EXPECT_EQ(line.substr(101, 16), Left("1.00012346", 16));
    EXPECT_EQ(Format(projection.get(), kShort).substr(77, 10), "1.00012346");

    // The line ends after the latitude, and that field is still read. The method digit "1" reaches
    // the layout as index 0.
    projection->ParseLine(("19  1" + Left("45.5", 16)).c_str(), layout.get());
    EXPECT_DOUBLE_EQ(GetReal(projection.get(), ClassId::VRecGPSProj, RecGPSProjProp::OriginLatitude),
                     45.5 * kDegree);
    EXPECT_EQ(layout->GetProjMethod(), 0);
}

// The rotation is held in radians and written in degrees: 0.5 is 28.6478897565 degrees. It keeps
// 16 columns in both layouts but has 6 decimals in the long one and 12 in the short one. Four
// coordinate fields precede it, so it starts at 4 + 64 = 68 or 4 + 40 = 44.
TEST(GpsHorizontalAdjustment, RotationAndScaleInBothLayouts) {
    Owned<VRecBase> adjustment = Create<VRecBase>(ClassId::VRecGPSHorizAdj);
    SetReal(adjustment.get(), ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::Rotation, 0.5);
    std::string longLine = Format(adjustment.get(), kLong);
    EXPECT_EQ(longLine.size(), 100u);
    EXPECT_EQ(longLine.substr(68, 16), "28.647890" + Blanks(7));
    EXPECT_EQ(Format(adjustment.get(), kShort).substr(44, 16), "28.647889756541 ");
}

// The order setting swaps both pairs, the origin and the translation. It belongs to the layout and
// not to the record, so the same record written with kLong starts with the north value, 100.
TEST(GpsHorizontalAdjustment, EastingFirstWhenTheOrderSaysSo) {
    const LineSettings eastFirst{1, 1, 0, 0};
    std::string line = "50  " + Left("200", 16) + Left("100", 16) + Left("20", 16) + Left("10", 16);
    Owned<VRecBase> adjustment = Parsed(ClassId::VRecGPSHorizAdj, line, eastFirst);
    EXPECT_DOUBLE_EQ(GetReal(adjustment.get(), ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::OriginEast),
                     200);
    EXPECT_DOUBLE_EQ(GetReal(adjustment.get(), ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::OriginNorth),
                     100);
    EXPECT_DOUBLE_EQ(GetReal(adjustment.get(), ClassId::VRecGPSHorizAdj, RecGPSHorizAdjProp::TranslationEast),
                     20);
    EXPECT_EQ(Format(adjustment.get(), eastFirst).substr(4, 16), Left("200.0000", 16));
    EXPECT_EQ(Format(adjustment.get(), kLong).substr(4, 16), Left("100.0000", 16));
}

// A slope is a ratio, so US survey feet must leave 0.00012 as it is. The slopes are 16 wide in
// both layouts, with 8 decimals long and 12 short. The north slope starts at 5 + 48 = 53 or 5 + 30
// = 35, and with east first it comes second, at 35 + 16 = 51.
TEST(GpsVerticalAdjustment, SlopesAreNotConverted) {
    Owned<VVQXInfo> layout = Layout(kLong);
    Owned<VRecBase> adjustment = Create<VRecBase>(ClassId::VRecGPSVertAdj);
    SetReal(adjustment.get(), ClassId::VRecGPSVertAdj, RecGPSVertAdjProp::SlopeNorth, 0.00012);
    EXPECT_EQ(Format(adjustment.get(), {1, 0, 2, 0}).substr(53, 16), "0.00012000" + Blanks(6));
    EXPECT_EQ(Format(adjustment.get(), kShort).substr(35, 16), "0.000120000000" + Blanks(2));
    EXPECT_EQ(Format(adjustment.get(), {0, 1, 0, 0}).substr(51, 16), "0.000120000000" + Blanks(2));
    // The type digit is index plus 1 as well: "0" hands the layout -1 for none, and "1" then
    // replaces it with 0.
    adjustment->ParseLine("21  0", layout.get());
    EXPECT_EQ(layout->GetVertAdjustType(), -1);
    adjustment->ParseLine("21  1", layout.get());
    EXPECT_EQ(layout->GetVertAdjustType(), 0);
}

} // namespace
