// Lines that cannot be read, as the data-collector and the card importers refuse them: a file
// that is no data-collector file, letters or a number beyond a double in a number column, a
// line without a record code, a damaged line, and card records with a value wider than its
// column of the data-collector line (which would move every field after it). Each raises one
// question that names the file, the line and why; "No" imports nothing of the file, "Yes"
// imports the file as if the line were not there.
#include "xcsupport.h"

#include "objserver/classids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xctest::Row;

const std::string kShortHeader = "00NMVQX41     V03-05000007-Mar-01 09:05 111111";
const std::string kStation =
    "M,12:00:00,1,1.500,20,1013.25,1000.000,2000.000,100.000,0,0,x,30,a,b,c,d,e,f,g,h";
const char kCardHead[] = "B,CARD IMAGE";

std::string ShortObservation(const std::string& slope) {
    std::string field = slope + std::string(slope.size() < 10 ? 10 - slope.size() : 0, ' ');
    return "09NM10011002" + field + "90.0000   45.5000   FENCE";
}

std::string CardStation(const std::string& north, const std::string& east) {
    return "M,12:00:00,1,1.500,20,1013.25," + north + "," + east + ",100.000,0,0,x,30,a,b,c,d,e,f,g,h";
}

struct UnreadableCase {
    const char* what;
    bool card;
    std::vector<std::string> lines;
    uint32_t refused; // the line named, from 1
    std::string reason;
    // What "Yes" reads the file as: the lines without the refused one, unless given.
    std::vector<std::string> clean = {};
};

const UnreadableCase kCases[] = {
    {"a text file that is no data-collector file",
     false,
     {"Survey notes, 7 March", "09KI 1 2 abc def", "13NMnote"},
     1,
     "it is no data-collector header line (one that begins with 00 and holds the unit digits in columns 41 "
     "to 45)",
     // Without a header the file reads in the short layout and metres; the text line after
     // it is left out too, unasked.
     {kShortHeader, "13NMnote"}},
    {"letters in a number column",
     false,
     {kShortHeader, "13NMbefore", ShortObservation("12a.456"), "13NMafter"},
     3,
     "columns 13 to 22 hold \"12a.456   \", which is not a number"},
    {"a number beyond a double",
     false,
     {kShortHeader, "13NMbefore", ShortObservation("1e400"), "13NMafter"},
     3,
     "columns 13 to 22 hold \"1e400     \", which is not a number"},
    {"a line without a record code",
     false,
     {kShortHeader, "13NMbefore", "hello world", "13NMafter"},
     3,
     "it does not begin with a record code of two digits"},
    {"a NUL character",
     false,
     {kShortHeader, "13NMbefore", std::string("13NMbad\0tail", 12), "13NMafter"},
     3,
     "it is longer than 255 characters or holds a NUL character"},
    {"a point number of five digits",
     true,
     {kCardHead, kStation, "12345,ka,0000,FENCE,1.300,0,25.0000,90.0000,45.3030", "N,after"},
     3,
     "the value 12345 is wider than its 4 columns of the data-collector line"},
    {"a northing wider than its column",
     true,
     {kCardHead, CardStation("1234567.891", "456789.123"), "N,after"},
     2,
     "the value 1234567.891 is wider than its 10 columns of the data-collector line"},
    {"an easting wider than its column",
     true,
     {kCardHead, CardStation("1000.000", "4567890.123"), "N,after"},
     2,
     "the value 4567890.123 is wider than its 10 columns of the data-collector line"},
    {"a slope distance wider than its column",
     true,
     {kCardHead, kStation, "1001,ka,0000,FENCE,1.300,0,12345678.9,90.0000,45.3030", "N,after"},
     3,
     "the value 12345678.900 is wider than its 10 columns of the data-collector line"},
};

class UnreadableLines : public xctest::ImportFolder {
protected:
    uint32_t Read(bool card, const std::string& path) { return card ? ImportCard(path) : Import(path); }
};

TEST_F(UnreadableLines, AreRefusedNamingTheFileAndLine) {
    for (const UnreadableCase& c : kCases) {
        std::string path = WriteLines(c.card ? "refused.zkc" : "refused.vqx", c.lines);
        std::string question = "Line " + std::to_string(c.refused) + " of " + path +
                               " cannot be read: " + c.reason +
                               ".\n\nLeave it out, and any other line of this file that cannot be read, and "
                               "import the rest of the file?\nNo imports nothing of this file.";

        // No: nothing of the file, the project as before.
        Snapshot before = Take();
        std::vector<std::string> boxes;
        {
            testkit::BoxWatcher replies(xctest::Replies("cannot be read", IDNO));
            EXPECT_EQ(Read(c.card, path), 0u) << c.what;
            boxes = replies.Texts();
        }
        // The answer was the user's: no message follows it.
        EXPECT_EQ(boxes, std::vector<std::string>{question}) << c.what;
        ExpectAsBefore(before);

        // Yes: the file as if the line were not there, and nothing else asked.
        {
            testkit::BoxWatcher replies(xctest::Replies("cannot be read", IDYES));
            EXPECT_EQ(Read(c.card, path), 1u) << c.what;
            EXPECT_EQ(replies.Texts(), std::vector<std::string>{question}) << c.what;
        }
        std::vector<Row> kept = Rows();
        TearDown();
        SetUp();
        std::vector<std::string> without = c.clean;
        if (without.empty()) {
            without = c.lines;
            without.erase(without.begin() + (c.refused - 1));
        }
        std::string clean = WriteLines(c.card ? "clean.zkc" : "clean.vqx", without);
        {
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(Read(c.card, clean), 1u) << c.what;
            EXPECT_TRUE(watcher.Texts().empty()) << c.what;
        }
        EXPECT_EQ(kept, Rows()) << c.what;
        TearDown();
        SetUp();
    }
}

} // namespace
