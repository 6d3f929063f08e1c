// Column widths kept in a profile under "ColumnSize": the text form, and a real tree's widths
// saved and restored.
#include "columnwidths.h"
#include "treehost.h"

#include "testkit.h"

#include <gtest/gtest.h>

namespace {

// Tests column widths at two levels: the text form alone, through ParseColumnWidths and
// FormatColumnWidths, and a real tree that saves its widths to an ini file and loads them again.
// The fixture builds a host window with a three-column tree and a profile path in a temporary
// folder. Its tests set widths, save or write the stored text directly, and then compare what the
// tree reports.
struct ParseCase {
    const char* text;
    int columns;
    std::vector<int> widths;
};

class ColumnWidthText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ColumnWidthText, GivesEachColumnTheNextNumber) {
    const ParseCase& sample = GetParam();
    EXPECT_EQ(ParseColumnWidths(sample.text, sample.columns), sample.widths) << "«" << sample.text << "»";
}

// The result has as many entries as columns were asked for. Where no number stands, the column
// gets 0 and one character is passed over. In "x,5" the x costs the first column, the comma the
// second, and the third gets 5.
INSTANTIATE_TEST_SUITE_P(Samples, ColumnWidthText,
                         ::testing::Values(ParseCase{"120,80,200,", 3, {120, 80, 200}},
                                           // Fewer numbers than columns: the rest get 0.
                                           ParseCase{"100", 3, {100, 0, 0}}, ParseCase{"", 2, {0, 0}},
                                           // More numbers than columns: the rest are not read.
                                           ParseCase{"10,20,30,40,", 2, {10, 20}},
                                           // A last column that fills the window keeps its -1.
                                           ParseCase{"120,80,-1,", 3, {120, 80, -1}},
                                           // Any one character separates; an empty place gives 0.
                                           ParseCase{"7;8 9", 3, {7, 8, 9}},
                                           ParseCase{"120,,200,", 3, {120, 0, 200}},
                                           ParseCase{"x,5", 3, {0, 0, 5}}, ParseCase{"5", 0, {}}));

// A plain test without the fixture; the samples above run under the name Samples/ColumnWidthText,
// so the two do not clash.
TEST(ColumnWidthText, IsEachWidthFollowedByAComma) {
    EXPECT_EQ(FormatColumnWidths({120, 80, 200}), "120,80,200,");
    EXPECT_EQ(FormatColumnWidths({-1}), "-1,");
    EXPECT_EQ(FormatColumnWidths({}), "");
}

class ProfileWidths : public ::testing::Test {
protected:
    void SetUp() override {
        // The host must exist before the tree, which is created as its child.
        ASSERT_TRUE(host.Create());
        tree = new SSftTree(&host, 101, 0, 0, 600, 300);
        ASSERT_TRUE(tree->Create());
        DefineColumns(*tree, {{50, "Point", TKA_LEFT, TKA_LEFT},
                              {50, "Easting", TKA_RIGHT, TKA_RIGHT},
                              {50, "Northing", TKA_RIGHT, TKA_CENTRE}});
        profile = folder.File("trees.ini");
    }
    // Needs at least one width for each column of the tree, since the index is not checked.
    void SetWidths(const std::vector<int>& widths) {
        std::vector<TreeKitColumn> columns = tree->GetColumns();
        for (size_t i = 0; i < columns.size(); ++i) {
            columns[i].width = widths[i];
            // Only widths are meant to change here; the heading checked after a load must still be
            // the one from SetUp.
            columns[i].title = nullptr;
        }
        tree->SetColumns(columns);
    }
    std::string Stored() const {
        char text[600] = "";
        GetPrivateProfileStringA("Grid", "ColumnSize", "<none>", text, sizeof text, profile.c_str());
        return text;
    }

    testkit::TempFolder folder{"cw"};
    TreeHost host;
    SSftTree* tree = nullptr; // the host's child
    std::string profile;
};

TEST_F(ProfileWidths, AreSavedAndRestored) {
    SetWidths({120, 80, 200});
    ASSERT_TRUE(tree->SaveColumnWidths(profile.c_str(), "Grid"));
    EXPECT_EQ(Stored(), "120,80,200,");

    // Moves the widths away from the saved ones, or a load that did nothing would pass.
    SetWidths({10, 10, 10});
    ASSERT_TRUE(tree->LoadColumnWidths(profile.c_str(), "Grid"));
    EXPECT_EQ(ColumnWidths(*tree), (std::vector<int>{120, 80, 200}));
    // Only the widths change: headings and alignments stay.
    EXPECT_EQ(tree->GetHeading(2), "Northing");
    EXPECT_EQ(tree->GetColumns()[2].headingAlignment, TKA_CENTRE);
}

TEST_F(ProfileWidths, WithFewerNumbersGiveTheRestNoWidth) {
    WritePrivateProfileStringA("Grid", "ColumnSize", "100", profile.c_str());
    ASSERT_TRUE(tree->LoadColumnWidths(profile.c_str(), "Grid"));
    EXPECT_EQ(ColumnWidths(*tree), (std::vector<int>{100, 0, 0}));
}

// An empty text has to be refused before it is parsed: ParseColumnWidths turns it into zeros,
// which would take the width from every column.
TEST_F(ProfileWidths, MissingOrEmptyChangeNothing) {
    SetWidths({60, 70, 80});
    EXPECT_FALSE(tree->LoadColumnWidths(profile.c_str(), "Grid"));
    WritePrivateProfileStringA("Grid", "ColumnSize", "", profile.c_str());
    EXPECT_FALSE(tree->LoadColumnWidths(profile.c_str(), "Grid"));
    EXPECT_EQ(ColumnWidths(*tree), (std::vector<int>{60, 70, 80}));
}

} // namespace
