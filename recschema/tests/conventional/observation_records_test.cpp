// The observation records (OBS, OBS MC) and the set record (SET).
#include "../records/recordkit.h"
#include "baselib/angles.h"

#include "recschema/recheader.h"
#include "recschema/recobservation.h"
#include "recschema/recsetobservations.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace rstest;

namespace {

// These tests take observation and set lines through parsing, property checks and writing, with
// one layout object supplying widths and units for both directions. OBS and OBS MC share their
// columns and properties and differ in record type (9 and 255) and in how the derivation columns
// are written. Each point id is stored twice, and the writer uses the point ids, not the reduced
// ones. The layout also carries state from line to line: a header line can switch it from short to
// long, and a long set line leaves its options there. Lines must therefore be parsed in file
// order.
const double kRightAngle = baselib::kPi / 2;

// The code argument is the two-character derivation code in columns 2 and 3, so it must be exactly
// two characters or the later fields shift. The whole line is 4 + 6 * 16 = 100 columns.
std::string LongObservation(const std::string& code) {
    return "09" + code + Right("1001", 16) + Right("2002", 16) + Left("123.4567", 16) + Left("90.0000", 16) +
           Left("45.5000", 16) + Left("FENCE", 16);
}
// The ids shrink to 4 columns and the three numbers to 10, but the feature code keeps 16: 4 + 8 +
// 30 + 16 = 58.
std::string ShortObservation(const std::string& code) {
    return "09" + code + Right("1", 4) + Right("2A", 4) + Left("123.4567", 10) + Left("90.0000", 10) +
           Left("45.5000", 10) + Left("FENCE", 16);
}

TEST(ObservationRecords, LinesRoundTripInBothLayouts) {
    // OBS MC lines start with "09" like OBS lines, although the record type is 255. Missing
    // numbers in an observation come back as blanks, whereas the counts and options of a set come
    // back as zeros. The short set line ends after its count and has no set number or option
    // digits.
    const LineCase kCases[] = {
        {"OBS, long", ClassId::VRecObservation, 1, LongObservation("  ")},
        {"OBS, short", ClassId::VRecObservation, 0, ShortObservation("  ")},
        {"OBS without numbers, long", ClassId::VRecObservation, 1,
         "09  " + Right("1001", 16) + Blanks(16 + 48 + 16)},
        {"OBS without numbers, short", ClassId::VRecObservation, 0,
         "09  " + Right("1", 4) + Blanks(4 + 30 + 16)},
        {"OBS MC, long", ClassId::VRecObservationMC, 1, LongObservation("MC")},
        {"OBS MC, short", ClassId::VRecObservationMC, 0, ShortObservation("MC")},
        {"OBS MC without numbers, short", ClassId::VRecObservationMC, 0, "09MC" + Blanks(8 + 30 + 16)},
        {"SET, long", ClassId::VRecSetObservations, 1, "12  " + Right("STN1", 16) + "005" + "002" + "121"},
        {"SET, short", ClassId::VRecSetObservations, 0, "12  " + Right("S1", 4) + "012"},
        {"SET without values, long", ClassId::VRecSetObservations, 1, "12  " + Blanks(16) + "000000" + "000"},
        {"SET without values, short", ClassId::VRecSetObservations, 0, "12  " + Blanks(4) + "000"},
    };
    for (const LineCase& c : kCases)
        ExpectLineRoundTrip(c);
    // The tests below cut these sample lines at fixed columns, so their lengths are pinned here.
    EXPECT_EQ(ShortObservation("  ").size(), 58u);
    EXPECT_EQ(LongObservation("  ").size(), 100u);
}

// Both pairs of point ids take the line's ids; the angles are decimal degrees.
TEST(ObservationRecord, ShortLineValues) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    for (uint32_t classId : {ClassId::VRecObservation, ClassId::VRecObservationMC}) {
        // Both classes read a line with blank derivation columns. The record type stays 255 for
        // OBS MC because it is not taken from the "09" in the line.
        rstest::Owned<VRecBase> obs = Parsed(classId, ShortObservation("  "), layout.get());
        ExpectProps(obs.get(),
                    {TextProp(classId, RecObservationProp::SourceReducedId, "1"),
                     TextProp(classId, RecObservationProp::SourcePointId, "1"),
                     TextProp(classId, RecObservationProp::TargetReducedId, "2A"),
                     TextProp(classId, RecObservationProp::TargetPointId, "2A"),
                     RealProp(classId, RecObservationProp::SlopeDistance, 123.4567),
                     RealProp(classId, RecObservationProp::Vertical, kRightAngle),
                     RealProp(classId, RecObservationProp::Horizontal, 45.5 * kDegree),
                     TextProp(classId, RecObservationProp::FeatureCode, "FENCE"),
                     IntProp(classId, RecObservationProp::RecordView, 0),
                     IntProp(ClassId::VRecBase, RecBaseProp::RecordType,
                             classId == ClassId::VRecObservation ? 9 : 255)},
                    classId == ClassId::VRecObservation ? "OBS" : "OBS MC");
    }
}

TEST(ObservationRecord, AngleAndDistanceUnits) {
    // The first three angles are the same right angle in three units: 90 degrees, 100 gons and
    // 1600 mils all give pi / 2. The slope distance in the line stays 100, so its metres show the
    // distance unit alone: 100 international feet are 30.48 metres.
    const struct {
        int32_t angleUnit, distanceUnit;
        const char* vertical;
        double radians;
        double metres; // of a slope distance of 100 in the line
        const char* written;
    } kCases[] = {
        {kUnitDegrees, kUnitMetres, "90", kRightAngle, 100.0, "90.0000"},
        {kUnitGons, kUnitFeet, "100", kRightAngle, 100 * kFoot, "100.0000"},
        {kUnitMils, kUnitUsFeet, "1600", kRightAngle, 100 * kUsFoot, "1600.0000"},
        {7, kUnitMetres, "1.5", 1.5, 100.0, "1.5000"}, // any other angle unit: radians
        {-1, 9, "0.25", 0.25, 100.0, "0.2500"},        // and any other distance unit: metres
    };
    for (const auto& c : kCases) {
        rstest::Owned<VVQXInfo> layout = UnitLayout(1, 0, c.distanceUnit, c.angleUnit);
        // The line stops after the vertical angle, which tests a line shorter than its layout: the
        // horizontal angle is then NAN and not zero.
        std::string line = "09  " + Right("1", 16) + Right("2", 16) + Left("100", 16) + Left(c.vertical, 16);
        rstest::Owned<VRecBase> obs = Parsed(ClassId::VRecObservation, line, layout.get());
        std::string what = std::string("angle unit ") + std::to_string(c.angleUnit);
        ExpectProps(obs.get(),
                    {RealProp(ClassId::VRecObservation, RecObservationProp::Vertical, c.radians),
                     RealProp(ClassId::VRecObservation, RecObservationProp::SlopeDistance, c.metres),
                     RealProp(ClassId::VRecObservation, RecObservationProp::Horizontal, NAN)},
                    what);
        // Writing restores the full width: the missing horizontal angle and feature code become 16
        // blanks each, the last 32 columns. Both numbers are converted back to the layout's units
        // and given four decimals.
        EXPECT_EQ(rstest::Format(obs.get(), layout.get()), "09  " + Right("1", 16) + Right("2", 16) +
                                                               Left("100.0000", 16) + Left(c.written, 16) +
                                                               Blanks(32))
            << what;
    }
}

// Ids are written whole: a 20-character source id moves every later field four columns.
// The line is written from the recorded ids, not from the working ones.
TEST(ObservationRecord, WideIdMovesTheLaterFields) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> obs = Parsed(ClassId::VRecObservation, LongObservation("  "), layout.get());
    rstest::SetText(obs.get(), ClassId::VRecObservation, RecObservationProp::SourcePointId,
                    "BOUNDARY-MARK-000017");
    // This reduced id is the working one. The comparison below fails if "5" shows up in place of
    // the recorded "2002".
    rstest::SetText(obs.get(), ClassId::VRecObservation, RecObservationProp::TargetReducedId, "5");
    std::string line = rstest::Format(obs.get(), layout.get());
    // The sample is cut at column 20, after the 4 code columns and the 16 of the source id, and
    // joined to the longer id.
    EXPECT_EQ(line, "09  BOUNDARY-MARK-000017" + LongObservation("  ").substr(20));
    EXPECT_EQ(line.size(), 100u + 4);
    // The slope distance normally starts at 4 + 16 + 16 = 36 and is found here at 40.
    EXPECT_EQ(line.substr(40, 16), Left("123.4567", 16));
}

// "MC" in a line's derivation columns makes the importer read it as OBS MC: OBS MC writes it
// whatever derivation code it carries (typed, "XD" of the text-format importer, a card
// importer's face code, none), and OBS writes blanks there rather than "MC", so each comes back
// as its own class. Reading keeps the code the line holds.
TEST(ObservationRecords, OnlyOBSMCWritesTheMCDerivationCode) {
    const struct {
        const char* derivation; // null: none
        const char* mcWrites;
        const char* obsWrites;
    } kCases[] = {
        {nullptr, "MC", "  "}, {"XD", "MC", "XD"}, {"F1", "MC", "F1"},
        {"MC", "MC", "  "},    {"KI", "MC", "KI"}, {"", "MC", "  "},
    };
    for (int32_t vqxType : {0, 1}) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(vqxType);
        // Everything after the derivation columns is the same for both classes, so each expected
        // line is "09", two characters of code and this tail.
        std::string tail = (vqxType ? LongObservation("  ") : ShortObservation("  ")).substr(4);
        for (const auto& c : kCases) {
            std::string what =
                std::string(c.derivation ? c.derivation : "none") + ", layout " + std::to_string(vqxType);
            // Both records are parsed afresh for each case, so that a code set for an earlier case
            // cannot remain.
            rstest::Owned<VRecBase> mc = Parsed(ClassId::VRecObservationMC, "09MC" + tail, layout.get());
            rstest::Owned<VRecBase> obs = Parsed(ClassId::VRecObservation, "09  " + tail, layout.get());
            // A null pointer removes the code that parsing stored. For the OBS MC record this
            // matters, as it has just read "MC" from its line.
            for (VRecBase* record : {mc.get(), obs.get()})
                rstest::SetText(record, ClassId::VRecBase, RecBaseProp::DerivationCode, c.derivation);
            EXPECT_EQ(rstest::Format(mc.get(), layout.get()), "09" + std::string(c.mcWrites) + tail) << what;
            EXPECT_EQ(rstest::Format(obs.get(), layout.get()), "09" + std::string(c.obsWrites) + tail)
                << what;
            // The records keep their own codes.
            EXPECT_EQ(rstest::GetText(mc.get(), ClassId::VRecBase, RecBaseProp::DerivationCode),
                      c.derivation ? c.derivation : "<null>")
                << what;
        }
    }
}

// OBS MC lines are observation lines: "09" is written whatever the record type, and the
// line's own type is not read.
TEST(ObservationMCRecord, WritesTheObservationCode) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    // The line starts with "07", the type of another record, to show that the class decides the
    // type and not the text.
    rstest::Owned<VRecBase> mc =
        Parsed(ClassId::VRecObservationMC, "07MC" + ShortObservation("MC").substr(4), layout.get());
    EXPECT_EQ(rstest::GetInt(mc.get(), ClassId::VRecBase, RecBaseProp::RecordType), 255);
    EXPECT_EQ(rstest::GetText(mc.get(), ClassId::VRecBase, RecBaseProp::DerivationCode), "MC");
    // The line comes back with "09" in place of the "07" it was read from; the other columns are
    // unchanged.
    EXPECT_EQ(rstest::Format(mc.get(), layout.get()), ShortObservation("MC"));

    // A layout value other than 0 and 1 reads the numbers 16 wide and the ids 4 wide.
    rstest::Owned<VVQXInfo> other = rstest::Layout(2);
    // This mixes the two layouts: ids of 4 columns as in the short one, numbers of 16 as in the
    // long one. The slope distance therefore starts at 4 + 4 + 4 = 12, the vertical angle at 28,
    // the horizontal at 44 and the feature code at 60.
    std::string line = "09MC" + Right("1", 4) + Right("2", 4) + Left("100.25", 16) + Left("88.5", 16) +
                       Left("270", 16) + Left("WALL", 16);
    mc = Parsed(ClassId::VRecObservationMC, line, other.get());
    ExpectProps(mc.get(),
                {TextProp(ClassId::VRecObservationMC, RecObservationProp::SourcePointId, "1"),
                 TextProp(ClassId::VRecObservationMC, RecObservationProp::TargetPointId, "2"),
                 RealProp(ClassId::VRecObservationMC, RecObservationProp::SlopeDistance, 100.25),
                 RealProp(ClassId::VRecObservationMC, RecObservationProp::Vertical, 88.5 * kDegree),
                 RealProp(ClassId::VRecObservationMC, RecObservationProp::Horizontal, 270 * kDegree),
                 TextProp(ClassId::VRecObservationMC, RecObservationProp::FeatureCode, "WALL")},
                "layout 2");
}

// After a header whose version names the long layout, an observation line of the same
// file is cut with 16-column fields.
TEST(ObservationRecord, HeaderLayoutAppliesToTheLinesAfterIt) {
    // The test starts with the short layout, so the long widths used below can have come from
    // nothing but the header.
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    // The header record itself is dropped; what counts is the layout type it leaves in the layout
    // object.
    Parsed(ClassId::VRecHeader, "00  " + Right("VQX57", 16) + "0001" + Blanks(16) + "11111" + "0",
           layout.get());
    // The test stops here if the switch did not happen, because the long line would then be cut
    // with the wrong widths and the later failures would mislead.
    ASSERT_EQ(layout->GetVQXType(), 1);
    // With 4-column ids, the source id would be read from the padding in front of "1001", so these
    // two properties are enough to tell the widths apart.
    rstest::Owned<VRecBase> obs = Parsed(ClassId::VRecObservation, LongObservation("  "), layout.get());
    ExpectProps(obs.get(),
                {TextProp(ClassId::VRecObservation, RecObservationProp::SourcePointId, "1001"),
                 RealProp(ClassId::VRecObservation, RecObservationProp::Horizontal, 45.5 * kDegree)},
                "after the header");
}

TEST(SetRecord, LongLineSetsTheOptionsAndTheLayout) {
    // The long line holds a count and a set number of three digits each, then three option digits.
    // An option is stored as its digit less one, so "121" gives bad marker 0, return sight 1 and
    // observation order 0.
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    rstest::Owned<VRecBase> set = Parsed(ClassId::VRecSetObservations,
                                         "12  " + Right("STN1", 16) + "005" + "002" + "121", layout.get());
    ExpectProps(set.get(),
                {TextProp(ClassId::VRecSetObservations, RecSetObservationsProp::SourcePointId, "STN1"),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ObservationsCount, 5),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::SetNumber, 2),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::BadMarker, 0),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ReturnSight, 1),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ObservationOrder, 0),
                 IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 12)},
                "long set");
    // The three options are copied into the layout as well, where they stay for whatever is read
    // next; the count and the set number are checked in the record alone.
    EXPECT_EQ(layout->GetBadMarker(), 0);
    EXPECT_EQ(layout->GetReturnSight(), 1);
    EXPECT_EQ(layout->GetObsOrder(), 0);
}

TEST(SetRecord, ShortLineHasOnlyTheCount) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(0);
    // A value that no option digit can give is put in first, so that any write to the layout by
    // the short line would show.
    layout->SetReturnSight(9);
    // The record is created and given a set number before parsing, to find out whether a short
    // line leaves that property alone.
    rstest::Owned<VRecBase> set = rstest::Create<VRecBase>(ClassId::VRecSetObservations);
    int32_t number = 4;
    SvrSetPropValue(set.get(), ClassId::VRecSetObservations, RecSetObservationsProp::SetNumber, &number);
    // The columns after the count look like the end of a long line and must be ignored. Were they
    // read, the set number would become 3 and the layout's return sight 0, from the middle digit
    // of "212".
    set->ParseLine(("12  " + Right("S1", 4) + "012" + "003" + "212").c_str(), layout.get());
    ExpectProps(set.get(),
                {IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ObservationsCount, 12),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::SetNumber, 4),
                 IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ReturnSight, 0)},
                "short set");
    // The return sight in the layout keeps its earlier value, as a short line has no options to
    // pass on.
    EXPECT_EQ(layout->GetReturnSight(), 9);
    // A count of more than three digits is written whole; a negative one keeps its sign.
    int32_t count = 1234;
    SvrSetPropValue(set.get(), ClassId::VRecSetObservations, RecSetObservationsProp::ObservationsCount,
                    &count);
    // The count has at least three digits, not at most: 1234 takes four columns directly after the
    // id "S1", which reads as "S11234".
    EXPECT_EQ(rstest::Format(set.get(), layout.get()), "12    S11234");
    count = -5;
    SvrSetPropValue(set.get(), ClassId::VRecSetObservations, RecSetObservationsProp::ObservationsCount,
                    &count);
    // The sign counts towards the width of three, so -5 is padded to "-05" and not to "-005".
    EXPECT_EQ(rstest::Format(set.get(), layout.get()), "12    S1-05");
}

} // namespace
