// The record layout without windows: aliases made unique, the length accounting against the
// record length, tag and identifier checks, moves, the record name rules and the lists a
// store writes; and the preview's geometry from injected text metrics.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "previewgeometry.h"
#include "recordlayout.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<std::string>;

// Fields A (fixed 8, tag "a"), B (fixed 10, tag "a"), C (fixed 3, untagged) and T (terminated);
// separator Comma; group Ends (Comma); records R and S; import pass 1 lists S.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        fdtest::MakeDefinition(path_, tdf::ftRawData, [](HINIFILE document) {
            // A null length makes a field that ends at a terminator, with an empty "Fixed Length";
            // any other value makes a fixed one. The "Tag" entry is written even when it is empty,
            // as for C.
            auto field = [&](const char* name, const char* length, const char* tag) {
                HINISECTION section = ini_CreateSection(document, ("Field::" + std::string(name)).c_str());
                ini_CreateEntryString(section, "Tag", tag);
                ini_CreateEntryString(section, "FieldProp", length ? "Fixed Length" : "Terminated by");
                ini_CreateEntryString(section, "Fixed Length", length ? length : "");
            };
            field("A", "8", "a");
            field("B", "10", "a");
            field("C", "3", "");
            field("T", nullptr, "t");
            ini_CreateEntryString(ini_CreateSection(document, "Seperator::Comma"), "Value", "044");
            ini_CreateEntryString(ini_CreateSection(document, "SepGroups::Ends"), "Seperators", "Comma,");
            ini_CreateSection(document, "Record::R");
            ini_CreateEntryString(ini_CreateSection(document, "Record::S"), "Identifier", "S1");
            ini_CreateEntryString(ini_CreateSection(document, "Import::1"), "Pass Records", "S,");
        });
        document_ = ini_OpenFile(path_.c_str());
        ASSERT_NE(nullptr, document_);
        // The handle belongs to document_ and is good only until TearDown closes it. Tests pass it
        // both to Load and to Store.
        record_ = ini_FindSection(document_, "Record::R");
    }
    void TearDown() override { ini_Close(document_, 0); }
    // The length is set on the parent section "Record", so it applies to the records in common
    // rather than to R alone. Call it before Load, as the tests do. A later call replaces the
    // earlier length, which the table of cases relies on.
    void FixLength(const char* length) {
        HINISECTION records = ini_FindSection(document_, "Record");
        ini_CreateEntryString(records, "Record ID", "Fixed Length");
        ini_CreateEntryString(records, "Fixed Length", length);
    }
    Names Aliases(const RecordLayout& layout) {
        Names aliases;
        for (const LayoutElement& element : layout.Elements())
            aliases.push_back(element.alias);
        return aliases;
    }
    // Joins the texts with a bar after each, so one comparison checks their number, order and
    // wording, and an empty string means that there was no notice.
    std::string Notice(const RecordLayout& layout) {
        std::string text;
        for (const LayoutNotice& notice : layout.Notices())
            text += notice.text + "|";
        return text;
    }

    // Must stay ahead of path_, whose initializer calls it.
    testkit::TempFolder folder_{"fdlay"};
    std::string path_ = folder_.File("L.TDF");
    HINIFILE document_ = nullptr;
    HINISECTION record_ = nullptr;
};

TEST_F(Layout, AliasesAreMadeUniqueAndStoredBesideTheNames) {
    RecordLayout layout(document_);
    layout.Load(record_);
    // The second argument is the position after which the element goes, -1 for the front. The
    // result is the new element's own position, or -1 when the field is refused.
    EXPECT_EQ(0, layout.AddField("A", -1, false));
    EXPECT_EQ(1, layout.AddSeparator("Comma", 0));
    EXPECT_EQ(2, layout.AddField("A", 1, false));
    EXPECT_EQ((Names{"A", "Comma", "A - 1"}), Aliases(layout));
    // The wanted alias is taken by element 0, so the call succeeds but the element stays "A - 1".
    // Success means that the name was usable, not that it was taken over unchanged.
    EXPECT_TRUE(layout.Rename(2, "A"));
    EXPECT_EQ("A - 1", layout.Elements()[2].alias);
    EXPECT_TRUE(layout.Rename(2, "Other"));
    EXPECT_EQ("Other", layout.Elements()[2].alias);
    EXPECT_FALSE(layout.Rename(2, "x,y")); // would split the alias list
    EXPECT_FALSE(layout.Rename(2, ""));
    EXPECT_TRUE(layout.Rename(2, "A"));
    // In the options the first value is the record's name and the second its identifier; the
    // fourth is stored as "Live" and the fifth asks for variable field order.
    ASSERT_TRUE(layout.Store(record_, RecordLayout::Options{"R", "", false, false, false}));
    // The two lists run in parallel: the third entry is field A in one and its alias "A - 1" in
    // the other. Changing the order or count of one alone would give elements the wrong alias.
    EXPECT_EQ("A,Comma,A,", tdf::IniReadEntry(record_, "Record Layout"));
    EXPECT_EQ("A,Comma,A - 1,", tdf::IniReadEntry(record_, "Field Alias Layout"));
    // Read back as stored.
    RecordLayout again(document_);
    again.Load(record_);
    EXPECT_EQ((Names{"A", "Comma", "A - 1"}), Aliases(again));
    // The stored lists hold names only, so the kind has to be found again from the definition when
    // the record is loaded.
    EXPECT_EQ(ElementKind::Separator, again.Elements()[1].kind);
}

TEST_F(Layout, FixedLengthsCountAgainstTheRecordLength) {
    FixLength("20");
    RecordLayout layout(document_);
    layout.Load(record_);
    EXPECT_EQ(20, layout.RecordLength());
    ASSERT_EQ(0, layout.AddField("A", -1, false));
    ASSERT_EQ(1, layout.AddField("B", 0, false));
    // 8 for A and 10 for B.
    EXPECT_EQ(18, layout.Total());
    // C would bring the total to 18 + 3 = 21, above 20. The refusal returns -1, leaves a notice
    // and changes neither the elements nor the total.
    EXPECT_EQ(-1, layout.AddField("C", 1, false));
    EXPECT_EQ("Total length of fields exceeds record|", Notice(layout));
    EXPECT_EQ(2u, layout.Elements().size());
    layout.Remove(1);
    // Removing B gives its 10 back, 18 - 10 = 8, which makes room for the C refused before: 8 + 3
    // = 11.
    EXPECT_EQ(8, layout.Total());
    EXPECT_EQ(1, layout.AddField("C", 0, false));
    EXPECT_EQ(11, layout.Total());
    EXPECT_EQ(2, layout.AddField("T", 1, false)); // terminated: counts 0
    EXPECT_EQ(11, layout.Total());
}

// A field that makes the total exactly the record length fits; one character more does not.
TEST_F(Layout, ALastFieldThatExactlyFillsTheRecordIsAccepted) {
    // The accepted list runs parallel to the fields, and total is what remains after the last
    // attempt. With length 20, A and B make 18 and C would make 21, so the total stays 18. With
    // length 7 even the first field is too long and the total stays 0.
    const struct {
        const char* length;
        std::vector<std::string> fields; // added in order, each at the end
        std::vector<bool> accepted;
        int total;
    } cases[] = {
        {"21", {"A", "B", "C"}, {true, true, true}, 21},
        {"18", {"A", "B"}, {true, true}, 18},
        {"8", {"A"}, {true}, 8},
        {"3", {"C", "C"}, {true, false}, 3},
        {"20", {"A", "B", "C"}, {true, true, false}, 18},
        {"7", {"A"}, {false}, 0},
        {"21", {"A", "B", "C", "T", "A"}, {true, true, true, true, false}, 21}, // terminated: counts 0
    };
    for (const auto& c : cases) {
        FixLength(c.length);
        RecordLayout layout(document_);
        // None of the cases stores its layout, so record_ is still empty each time and each case
        // counts from 0.
        layout.Load(record_);
        for (size_t i = 0; i < c.fields.size(); ++i) {
            // The position is taken from the current size, because a refused field does not
            // lengthen the list. For an empty layout at - 1 is -1, the front.
            const int at = int(layout.Elements().size());
            EXPECT_EQ(c.accepted[i] ? at : -1, layout.AddField(c.fields[i], at - 1, false))
                << "record of " << c.length << ", field " << i << " " << c.fields[i];
        }
        EXPECT_EQ(c.total, layout.Total()) << c.length;
        const bool refused = std::find(c.accepted.begin(), c.accepted.end(), false) != c.accepted.end();
        // One notice is enough for the comparison because no case has more than one refused field.
        // A new case with two refusals would need another expectation.
        EXPECT_EQ(refused ? "Total length of fields exceeds record|" : "", Notice(layout)) << c.length;
    }
}

TEST_F(Layout, VariableOrderNeedsDistinctTagsAndTaggedFields) {
    RecordLayout layout(document_);
    layout.Load(record_);
    ASSERT_EQ(0, layout.AddField("A", -1, true));
    // A and B both carry the tag "a". With variable order, the last argument, a tag must tell the
    // fields apart, so the clash is refused as soon as the field is added.
    EXPECT_EQ(-1, layout.AddField("B", 0, true));
    EXPECT_EQ("Duplicate field tags in fields|", Notice(layout));
    // A field without a tag may be added; it is the store that refuses it.
    ASSERT_EQ(1, layout.AddField("C", 0, true));
    EXPECT_FALSE(layout.Store(record_, RecordLayout::Options{"R", "R1", false, false, true}));
    // Stops the test here if there is no notice, since back() on an empty list is undefined.
    ASSERT_FALSE(layout.Notices().empty());
    EXPECT_EQ(LayoutNotice::Error, layout.Notices().back().kind);
    EXPECT_EQ("The following fields are missing tags.\nRecords with variable order fields require tags.\nC\n",
              layout.Notices().back().text);
    EXPECT_EQ("", tdf::IniReadEntry(record_, "Record Layout")); // nothing written
}

TEST_F(Layout, IdentifiersAreCheckedAgainstTheOtherRecords) {
    ini_CreateSection(document_, "Record::U");
    RecordLayout layout(document_);
    layout.Load(record_);
    // S already has the identifier S1, and that duplicate is what refuses the store. The notice
    // about U is only a warning, as the next store shows by succeeding with it.
    EXPECT_FALSE(layout.Store(record_, RecordLayout::Options{"R", "S1", false, false, false}));
    EXPECT_EQ("The following record/records are Missing Identifiers\nU\n|Record ident field is a duplicate|",
              Notice(layout));
    EXPECT_TRUE(layout.Store(record_, RecordLayout::Options{"R", "", false, true, false}));
    // Only the notices of the second store are here, so each store starts its list afresh.
    EXPECT_EQ(
        "The following record/records are Missing Identifiers\nU\n|This record is missing it's identifier|",
        Notice(layout));
    EXPECT_EQ(1, tdf::ReadFlag(record_, "Live", 0));
}

TEST_F(Layout, MovesStepOverWholeElementsAndStopAtTheEnds) {
    RecordLayout layout(document_);
    layout.Load(record_);
    layout.AddField("A", -1, false);
    // Ends is a separator group, yet it takes one position like a field, whatever the number of
    // its members.
    layout.AddSeparator("Ends", 0);
    layout.AddField("C", 1, false);
    EXPECT_EQ((Names{"A", "Ends", "C"}), Aliases(layout));
    // A move returns the position where the element ends up. At either end nothing moves and the
    // position comes back unchanged.
    EXPECT_EQ(0, layout.MoveUp(0));
    EXPECT_EQ(2, layout.MoveDown(2));
    EXPECT_EQ((Names{"A", "Ends", "C"}), Aliases(layout));
    EXPECT_EQ(2, layout.MoveDown(1));
    EXPECT_EQ((Names{"A", "C", "Ends"}), Aliases(layout));
    EXPECT_EQ(ElementKind::Group, layout.Elements()[2].kind);
}

TEST_F(Layout, RecordNamesAreUniqueWithoutCaseAndPassesKeepTheirRecords) {
    RecordLayout layout(document_);
    layout.Load(record_);
    EXPECT_FALSE(layout.Store(record_, RecordLayout::Options{"s", "", false, false, false}));
    EXPECT_EQ("Another record has that name already: S|", Notice(layout));
    // A comma in the name would split it in two in lists such as "Pass Records".
    EXPECT_FALSE(layout.Store(record_, RecordLayout::Options{"R,2", "", false, false, false}));
    EXPECT_TRUE(layout.Store(record_, RecordLayout::Options{"R2", "", false, false, false}));
    // The handle stays good across the rename and now gives the new name.
    EXPECT_EQ("R2", tdf::SectionName(record_));
    HINISECTION listed = ini_FindSection(document_, "Record::S");
    RecordLayout other(document_);
    other.Load(listed);
    EXPECT_FALSE(other.Store(listed, RecordLayout::Options{"S2", "S1", false, false, false}));
    // R2 has no identifier at this point, yet no notice says so: the name rules are applied first
    // and a refusal there ends the store.
    EXPECT_EQ("The record cannot be renamed or deleted: these passes use it:\n Import 1|", Notice(other));
    EXPECT_EQ((Names{"Import 1"}), PassesUsingRecord(document_, "S"));
}

// The window is as wide as its widest text: the title in the caption's (larger) font with the
// frame and the caption's buttons, or the boxes with the margin and the frame.
TEST(PreviewGeometry, TheWindowHoldsTheWholeCaptionAndEveryBox) {
    auto extent = [](const std::string& text, int& width, int& height) {
        width = 6 * int(text.size());
        height = 10;
    };
    // The caption has its own measure, 9 pixels a character against 6 for the boxes, so a width
    // computed with the wrong font would show.
    PreviewFrame frame;
    frame.captionExtent = [](const std::string& text, int& width, int& height) {
        width = 9 * int(text.size());
        height = 14;
    };
    frame.frameWidth = 8;
    frame.captionExtra = 40;
    const std::string title = "Layout Preview for Record Observation";
    PreviewGeometry captionWide = ComputePreview(title, "A,", "A,  ", {"A "}, extent, frame);
    // The title has 37 characters: 333 pixels plus 40 for the caption's extra and 8 for the frame
    // make 381, far more than the one small box needs.
    EXPECT_EQ(9 * 37 + 40 + 8, captionWide.windowWidth);
    // Twenty boxes of "Alias " (41 wide each, 5 apart) end at 20 + 20 * 46 - 5; their frames
    // reach 2 beyond, then the left margin and the frame.
    std::vector<std::string> elements(20, "Alias ");
    PreviewGeometry boxesWide = ComputePreview(title, "A,", "A,  ", elements, extent, frame);
    // This comes to 965, well above the 381 that the title asks for, so here the boxes decide.
    EXPECT_EQ(20 + 20 * 46 - 5 + 2 + 20 + 8, boxesWide.windowWidth);
    const PreviewText& last = boxesWide.elementBoxes.back();
    // The last box starts at 20 + 19 * 46 = 894 and ends at 935, or 937 with its frame. The inside
    // of the window ends at 965 - 8 = 957, which leaves the margin of 20.
    EXPECT_LE(last.x + last.width + 2, boxesWide.windowWidth - frame.frameWidth);
}

TEST(PreviewGeometry, PlacesTheBoxesFromTheMeasuredTexts) {
    // Every character 6 pixels wide, every text 10 high.
    auto extent = [](const std::string& text, int& width, int& height) {
        width = 6 * int(text.size());
        height = 10;
    };
    PreviewGeometry geometry = ComputePreview("Layout Preview for Record R", "A,Comma,", "A,Comma,    ",
                                              {"A ", ", "}, extent, PreviewFrame{});
    // The default frame adds nothing and has no caption measure, so the title counts 6 a
    // character: 162 + 5 + 40 = 207. The alias text of 12 characters would need 72 + 5 + 40 = 117.
    EXPECT_EQ(6 * 27 + 5 + 40, geometry.windowWidth); // the title is wider than the aliases
    EXPECT_EQ("A,Comma,", geometry.namesBox.text);
    EXPECT_EQ(20, geometry.namesBox.x);
    // The rows are 25 apart: the layout caption at 50, the names at 75, the description caption at
    // 100 and the element boxes at 125.
    EXPECT_EQ(75, geometry.namesBox.y);
    EXPECT_EQ(6 * 8 + 5, geometry.namesBox.width);
    EXPECT_EQ(15, geometry.namesBox.height);
    EXPECT_EQ(50, geometry.layoutCaption.y);
    EXPECT_EQ(100, geometry.descriptionCaption.y);
    struct Box {
        const char* text;
        int x, y, width;
    };
    // Both texts have two characters, so each box is 2 * 6 + 5 = 17 wide. The second starts 5
    // after the end of the first: 20 + 17 + 5 = 42.
    const Box boxes[] = {{"A ", 20, 125, 17}, {", ", 42, 125, 17}};
    ASSERT_EQ(2u, geometry.elementBoxes.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes[i].text, geometry.elementBoxes[i].text);
        EXPECT_EQ(boxes[i].x, geometry.elementBoxes[i].x);
        EXPECT_EQ(boxes[i].y, geometry.elementBoxes[i].y);
        EXPECT_EQ(boxes[i].width, geometry.elementBoxes[i].width);
    }
}

} // namespace
