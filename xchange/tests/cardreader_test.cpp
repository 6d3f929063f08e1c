// The memory-card reader: the angle conversions, each record kind's lines in both line
// forms, the measurement preamble, and the joining of distance and angle records of one
// point in mode 0. Expected lines are the formats of the card record table applied by hand
// (Python's % operator) to the fixture values.
#include "cardreader.h"
#include "cardtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xchange::MemCard;
using Lines = std::vector<std::string>;

// The lines of every record in turn (and of the final empty line) of a file in that mode.
Lines Read(int32_t mode, const Lines& records, std::vector<int32_t>* answers = nullptr) {
    MemCard reader(mode);
    EXPECT_EQ(reader.SetCardFormat(-1, -1), 0);
    Lines all;
    Lines withEnd = records;
    withEnd.push_back("");
    // The added empty record stands for the end of the file. In mode 0 the reader may still hold
    // an observation, and this call writes it out; without it the last shot would be absent from
    // the lines.
    for (const std::string& record : withEnd) {
        Lines out;
        int32_t answer = reader.ReadRecord(record, out);
        if (answers) answers->push_back(answer);
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

TEST(CardText, PackedDegreesAndDegreeTexts) {
    EXPECT_NEAR(xchange::PackedDmsToDegrees(12.3030), 12 + 30 / 60.0 + 30 / 3600.0, 1e-9);
    // The sign covers the whole angle: minutes and seconds are added to the size of 45 and the sum
    // is negated, giving -45.508333 and not -44.491667.
    EXPECT_NEAR(xchange::PackedDmsToDegrees(-45.3030), -(45 + 30 / 60.0 + 30 / 3600.0), 1e-9);
    EXPECT_NEAR(xchange::PackedDmsToDegrees(90.0000), 90, 1e-12);
    EXPECT_EQ(xchange::DegreesToDmsText(123.751667, "-", 0), "123-45'06\"");
    // 0.508333 degrees is 30.49998 minutes, which leaves 29.9988 seconds; the expected 30 shows
    // that seconds are rounded, not cut off.
    EXPECT_EQ(xchange::DegreesToDmsText(-12.508333, "-", 0), "-12-30'30\"");
    EXPECT_EQ(xchange::DegreesToDmsText(123.751667, "-", 2), "123-45'06.00\"");
    EXPECT_EQ(xchange::DegreesToDmsText(123.751667, ".", 0), "123.4506");
    // With a point as separator the text is the packed form: 30 minutes, then 00.0 seconds without
    // their own point, so five digits follow.
    EXPECT_EQ(xchange::DegreesToDmsText(0.5, ".", 1), "0.30000");
}

TEST(CardText, FieldsKeepEmptyOnesAndTheRestOfTheLine) {
    // The empty second field must be handed out and counted, or the fields after it would move one
    // place forward.
    xchange::CardFields fields("1001,,ka,x y");
    std::string field;
    std::vector<std::string> got;
    while (fields.Next(field))
        got.push_back(field);
    EXPECT_EQ(got, (std::vector<std::string>{"1001", "", "ka", "x y"}));
    EXPECT_EQ(fields.Count(), 4u);
}

const std::string kStation21 =
    "M,12:00:00,1,1.500,20,1013.25,1000.000,2000.000,100.000,0,0,x,30,a,b,c,d,e,f,g,h";
const std::string kStation22 =
    "M,12:00:00,7,BENCHMARK,1.500,20,1013.25,1000.000,2000.000,100.000,1,0,x,30,a,b,c,d,e,f,g,h";
// A 9-character degree text in a 16-character field.
const std::string kPad7(7, ' ');
// The last value is packed: 45.3030 is 45 degrees 30 minutes 30 seconds, written as 45.50833 in
// the observation.
const std::string kShot = "1001,ka,0000,FENCE,1.300,0,25.0000,90.0000,45.3030";

TEST(CardReader, AStationOf21FieldsThenAShotInTheShortForm) {
    // Mode 0 writes point names in 4 columns and numbers in 10. The atmosphere is converted on the
    // way: 20 degrees Celsius gives 68.000 Fahrenheit (20 * 1.8 + 32) and 1013.25 hPa gives
    // 760.002 mmHg.
    Lines lines = Read(0, {kStation21, kShot});
    const Lines expected = {
        "13TS12:00:00",
        "02IC00011000.000  2000.000  100.000   1.500     ",
        "05IC760.002   68.000    ",
        "13ICPrism const of 30mm set for application to following dists",
        "03IC1.300     ",
        "09F10001100125.000    90.00000  45.50833  FENCE",
    };
    EXPECT_EQ(lines, expected);
}

TEST(CardReader, AStationOf22FieldsCarriesItsDescription) {
    Lines lines = Read(1, {kStation22});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[1],
        "02IC               71000.0000       2000.0000       100.0000        1.5000          BENCHMARK");
    EXPECT_EQ(lines[2], "05IC760.002         68.000          ");
}

TEST(CardReader, TheFirstMeasurementWithoutAStationWarns) {
    // The warning and the target height appear once, since the second shot finds nothing changed.
    // The second digit of 0100 marks angles in gons: 100 gons are 90 degrees.
    Lines lines = Read(1, {"1001,ka,0100,?,1.3,0,25,100,100", "1002,ka,0100,?,1.3,0,25,100,100"});
    const Lines expected = {
        "13ICWarning: Station not set up",
        "03IC1.3000          ",
        "09F1               0            100125.0000         90.00000000     90.00000000     ",
        "09F1               0            100225.0000         90.00000000     90.00000000     ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(CardReader, APpmChangeWritesItsNote) {
    Lines lines = Read(1, {kStation21, "1001,ka,0000,?,1.3,12,25,90,0"});
    EXPECT_EQ(lines[4], "13TPAtmos crn of 12ppm applied to following records");
}

struct FaceCase {
    const char* vertical;
    const char* face;
};

TEST(CardReader, AVerticalAngleBeyond180GivesFaceTwo) {
    for (FaceCase c : {FaceCase{"270.0000", "09F2"}, FaceCase{"90.0000", "09F1"}}) {
        Lines lines = Read(1, {kStation21, std::string("1001,ka,0000,?,1.3,0,25,") + c.vertical + ",0"});
        EXPECT_EQ(lines.back().substr(0, 4), c.face) << c.vertical;
    }
}

TEST(CardReader, ALongDescriptionGoesOnInANote) {
    // The description column holds 16 characters: the first 15 and a hyphen fill it, and the
    // remaining PQRS goes into the note. The underscore has become a blank.
    Lines lines = Read(1, {kStation21, "1001,ka,0000,ABCDEFGHIJKLM_OPQRS,1.3,0,25,90,0"});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].substr(lines[lines.size() - 2].size() - 16), "ABCDEFGHIJKLM O-");
    EXPECT_EQ(lines.back(), "13NMPQRS");
}

TEST(CardReader, TheOtherKinds) {
    EXPECT_EQ(Read(0, {"A,TS30,123456,first,second"}),
              Lines{"01NM=TS30 second     123456TS30 first      12345631"});
    EXPECT_EQ(Read(0, {"N,Fence_line_north"}), Lines{"13NMFence line north"});
    EXPECT_EQ(Read(0, {"C,FENCE,TREE_1"}), (Lines{"13FCFENCE", "13FCTREE 1"}));
    Lines coordinates = Read(0, {kStation21, "1001,kd,0000,?,1.3,0,10,20,30"});
    EXPECT_EQ(coordinates.back(), "08IC100110.000    20.000    30.000    ");
    // A 1 as first digit marks lengths in feet: 10 * 0.3048 = 3.048, 20 gives 6.096 and 30 gives
    // 9.144.
    Lines feet = Read(0, {kStation21, "1001,kd,1000,?,1.3,0,10,20,30"});
    EXPECT_EQ(feet.back(), "08IC10013.048     6.096     9.144     ");
}

TEST(CardReader, AnOffsetObservation) {
    // The offset 1.5 goes into the notes alone; the observation keeps the distance 25 and the
    // angles as they were measured.
    Lines lines = Read(1, {kStation21, "1001,ki,0000,?,1.3,0,2,1.5,25,90,45.3030"});
    const Lines tail = {
        "13OSOS:1.500     Dir: ^",
        "13OSSD:25.000    V:90-00'00\"" + kPad7 + "H:45-30'30\"" + kPad7 + "OS:1.500",
        "13OSDir: ^",
        "09F1               1            100125.0000         90.00000000     45.50833333     ",
    };
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), tail);
}

TEST(CardReader, PairingInModeZero) {
    // Distance and vertical angle of "a", horizontal angle of "e".
    Lines joined =
        Read(0, {kStation21, "1001,ka,0000,FENCE,1.3,0,25,90,10", "1001,ke,0000,?,1.3,0,90,20,0,0"});
    ASSERT_GE(joined.size(), 4u);
    // The observation takes distance 25 from the first record and horizontal angle 20 from the
    // second; the replaced angle 10 survives in the first note.
    EXPECT_EQ(Lines(joined.end() - 3, joined.end()),
              (Lines{"13OSSD:25.000    V:90-00'00\"" + kPad7 + "H:10-00'00\"",
                     "13OS             V:90-00'00\"" + kPad7 + "H:20-00'00\"",
                     "09F10001100125.000    90.00000  20.00000  FENCE"}));
    // Two points: two observations, the first written when the second arrives.
    std::vector<int32_t> answers;
    MemCard reader(0);
    reader.SetCardFormat(-1, -1);
    Lines out;
    reader.ReadRecord(kStation21, out);
    reader.ReadRecord("1001,ka,0000,?,1.3,0,25,90,10", out);
    // ReadRecord empties the list it is given, so the station's lines are gone, and the shot
    // itself is held back until the next record shows whether it has a partner.
    EXPECT_TRUE(out.empty());
    reader.ReadRecord("1002,ke,0000,?,1.3,0,90,20,0,0", out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "09F10001100125.000    90.00000  10.00000  ");
    reader.ReadRecord("", out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "09F100011002          90.00000  20.00000  ");
}

TEST(CardReader, RecordsThatCannotBeRead) {
    struct Case {
        std::string line;
        xchange::CardFault fault;
    };
    const Case cases[] = {
        {"1001,ka,0000,?,1.3", xchange::CardFault::MissingField},
        {"1001,ka,0300,?,1.3,0,25,90,10", xchange::CardFault::DigitOutOfSet},
        {"1001,ka,00,?,1.3,0,25,90,10", xchange::CardFault::DigitOutOfSet},
        {"M,12:00:00,1,1.500,20,1013.25,1000,2000,100,2,0,x,30,a,b,c,d,e,f,g,h",
         xchange::CardFault::StationFlag},
        {"M,12:00:00,1,1.500,20,1013.25,1000,2000,100,0,5,x,30,a,b,c,d,e,f,g,h",
         xchange::CardFault::AtmosphereCode},
        {"M,12:00:00,1,1.500,?,?,1000,2000,100,0,0,x,30,a,b,c,d,e,f,g,h", xchange::CardFault::NoAtmosphere},
        {"M,12:00:00,1", xchange::CardFault::MissingField},
    };
    for (const Case& c : cases) {
        // A reader keeps its station and held shot between calls, so each case gets a new one.
        MemCard reader(1);
        reader.SetCardFormat(-1, -1);
        Lines out;
        EXPECT_EQ(reader.ReadRecord(c.line, out), MemCard::kFailed) << c.line;
        EXPECT_EQ(reader.fault, c.fault) << c.line;
        // No line may come out of a failed record, not even the missing-station warning, since
        // CardFileImport stores whatever the list holds once the user leaves the record out.
        EXPECT_TRUE(out.empty()) << c.line;
    }
    MemCard reader(0);
    reader.SetCardFormat(-1, -1);
    Lines out;
    // An unknown kind is a different answer from a failure: CardFileImport asks no question and
    // just gets no lines.
    EXPECT_EQ(reader.ReadRecord("1001,kz,0000", out), MemCard::kUnknownKind);
    EXPECT_TRUE(out.empty());
}

} // namespace
