// The node tree helpers on a real tree control under Wine: a sequence's nodes, a file's
// sequences and a node's properties listed by the visitors, and the picture rules of nodes and
// sequences, against the texts, levels and pictures the tree holds.
#include "nodetree.h"

#include "dialogscript.h"
#include "geoxform/xform.h"
#include "objecttext.h"
#include "support.h"
#include "testkit.h"
#include "treepictures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using cstest::Make;

// One row as the tree control holds it. Comparing vectors of these checks text, nesting, picture
// and order together.
struct Row {
    std::string text;
    int level;
    int picture; // -1: none of the set
    bool operator==(const Row& other) const {
        return text == other.text && level == other.level && picture == other.picture;
    }
};
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.text << ", " << row.level << ", " << row.picture << "}";
}

// Turns a bitmap handle back into its number. The loop starts at 1, so a row carrying picture 0
// also reads as -1. The null check keeps a row without a bitmap from matching a picture that is
// not loaded.
int PictureNumber(HBITMAP bitmap) {
    // Picture 0 shares its resource with picture 1 but is a handle of its own.
    for (int k = 1; k < kTreePictureCount; ++k)
        if (bitmap != nullptr && bitmap == TreePicture(k)) return k;
    return -1;
}

// The visitors under test write into a real tree window, and Rows reads the outcome back from it.
// TearDown destroys the tree before the owner window that contains it and releases the pictures
// last, since rows of the tree refer to those bitmaps until it is gone.
class NodeTreeTest : public ::testing::Test {
public:
    void SetUp() override {
        cstest::RegisterLibraries();
        LoadTreePictures(GetModuleHandleA(nullptr));
        owner_ = std::make_unique<testkit::DialogScriptOwner>("Tree owner", 20, 20, 400, 300);
        tree_ = std::make_unique<TSftTree>(owner_.get(), 100, 0, 0, 380, 260);
        ASSERT_TRUE(tree_->Create());
        sequence_ = Make<VTransformSequence>(ClassId::VTransformSequence);
        ASSERT_NE(sequence_, nullptr);
    }
    void TearDown() override {
        SvrDeleteObject(sequence_);
        tree_.reset();
        owner_.reset();
        ReleaseTreePictures();
    }

    // A null name leaves the property untouched, while "" sets it to empty explicitly. The tests
    // use both to show that either way the tree falls back on the class description.
    VXFormBase* Append(uint32_t classId, const char* name = nullptr) {
        VXFormBase* node = Make<VXFormBase>(classId);
        EXPECT_NE(node, nullptr);
        if (name) SetTextProperty(node, ClassId::VXFormBase, XFormBaseProp::Name, name);
        EXPECT_TRUE(sequence_->AppendNode(node));
        return node;
    }
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (int row = 0; row < tree_->GetRowCount(); ++row)
            rows.push_back(
                {tree_->GetText(row), tree_->GetLevel(row), PictureNumber(tree_->GetRowBitmap(row))});
        return rows;
    }

    std::unique_ptr<testkit::DialogScriptOwner> owner_;
    std::unique_ptr<TSftTree> tree_;
    VTransformSequence* sequence_ = nullptr;
};

// The second node never gets a name and the third gets an empty one; both must appear under their
// class description. The item data must be the node itself, which is how a row leads back to its
// object.
TEST_F(NodeTreeTest, NodesAreListedByNameOrClassDescriptionWithTheirPictures) {
    VXFormBase* shift = Append(ClassId::VDatumShift, "Local shift");
    VXFormBase* mercator = Append(ClassId::VTransverseMercator);
    VXFormBase* helmert = Append(ClassId::VXFormHelm, "");
    NodeIterator nodes(*tree_, 2);
    sequence_->ForEachNode(&nodes);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Local shift", 2, 1},
                                        {"Transverse Mercator", 2, 2},
                                        {"Plane: Calculated Parameters", 2, 3}}));
    EXPECT_EQ(ItemData(*tree_, 0), shift);
    EXPECT_EQ(ItemData(*tree_, 1), mercator);
    EXPECT_EQ(ItemData(*tree_, 2), helmert);
    // The empty name stays empty: the description is the tree's text only.
    EXPECT_EQ(TextProperty(mercator, ClassId::VXFormBase, XFormBaseProp::Name), "");
}

TEST_F(NodeTreeTest, NodesInsertedAtAnIndexKeepTheirOrder) {
    Append(ClassId::VDatumShift, "first");
    Append(ClassId::VUTM, "second");
    AddTreeItem(*tree_, "top", 0, -1, nullptr);
    AddTreeItem(*tree_, "bottom", 0, -1, nullptr);
    // Starts inserting at row 1, between "top" and "bottom". The position has to advance with each
    // node: if it stayed at 1, "second" would push "first" down and the order would be reversed.
    // The iterator without an index adds at the end.
    NodeIterator inserted(*tree_, 1, 1);
    sequence_->ForEachNode(&inserted);
    NodeIterator appended(*tree_, 0);
    sequence_->ForEachNode(&appended);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"top", 0, -1},
                                        {"first", 1, 1},
                                        {"second", 1, 2},
                                        {"bottom", 0, -1},
                                        {"first", 0, 1},
                                        {"second", 0, 2}}));
}

TEST_F(NodeTreeTest, SequencesAreListedCollapsedWithTheirNodesOneLevelDeeper) {
    Append(ClassId::VDatumShift, "shift");
    Append(ClassId::VUTM);
    SetTextProperty(sequence_, ClassId::VTransformSequence, SequenceProp::Name, "Zone 32");
    // The same sequence is listed twice, first with its nodes and then without. The first listing
    // fills rows 0 to 2, so the second one is row 3, the other row asked for its expanded state.
    SequenceIterator withNodes(*tree_, 1, true);
    withNodes.Visit(sequence_);
    SequenceIterator without(*tree_, 1, false);
    without.Visit(sequence_);
    EXPECT_EQ(Rows(),
              (std::vector<Row>{{"Zone 32", 1, 2}, {"shift", 2, 1}, {"UTM", 2, 2}, {"Zone 32", 1, 2}}));
    EXPECT_EQ(tree_->SendMessage(TKM_ISEXPANDED, 0), 0);
    EXPECT_EQ(tree_->SendMessage(TKM_ISEXPANDED, 3), 0);
    EXPECT_EQ(ItemData(*tree_, 0), sequence_);
}

// The last node chooses the picture, provided the sequence fits together. One UTM node gives 2 for
// geodetic input but 8 for grid input, the same picture an empty or null sequence gets. With a
// datum before a projection, the projection decides.
TEST_F(NodeTreeTest, SequencePictureFollowsTheLastNodeAndTheOutput) {
    struct Case {
        const char* what;
        std::vector<uint32_t> nodes;
        uint32_t input;
        int picture;
    } cases[] = {
        {"no nodes", {}, xkGeodetic, 8},
        {"a last datum", {ClassId::VDatumShift}, xkGeodetic, 1},
        {"a projection with plane output", {ClassId::VUTM}, xkGeodetic, 2},
        {"a projection that does not fit", {ClassId::VUTM}, xkGrid, 8},
        {"a last plane node", {ClassId::VUTM, ClassId::VShiftXForm}, xkGeodetic, 3},
        {"datum, projection", {ClassId::VCalculatedDatum, ClassId::VTransverseMercator}, xkGeodetic, 2},
        {"a last calculated plane", {ClassId::VUTM, ClassId::VXFormHelm}, xkGeodetic, 3},
    };
    for (const Case& c : cases) {
        VTransformSequence* sequence = Make<VTransformSequence>(ClassId::VTransformSequence);
        ASSERT_NE(sequence, nullptr);
        ASSERT_TRUE(
            SvrSetPropValue(sequence, ClassId::VTransformSequence, SequenceProp::InputSystem, &c.input));
        // The new nodes are handed straight to the sequence and no pointer is kept; only the
        // sequence is deleted below.
        for (uint32_t classId : c.nodes)
            sequence->AppendNode(Make<VXFormBase>(classId));
        EXPECT_EQ(SequencePicture(sequence), c.picture) << c.what;
        SvrDeleteObject(sequence);
    }
    EXPECT_EQ(SequencePicture(nullptr), 8);
}

TEST_F(NodeTreeTest, TheTenPicturesAreLoadedOnceAndReleasedByTheLastUser) {
    for (int k = 0; k < kTreePictureCount; ++k)
        EXPECT_NE(TreePicture(k), nullptr) << k;
    EXPECT_NE(TreePicture(0), TreePicture(1));
    BITMAP first = {}, zero = {};
    GetObjectA(TreePicture(1), sizeof first, &first);
    GetObjectA(TreePicture(0), sizeof zero, &zero);
    EXPECT_EQ(zero.bmWidth, first.bmWidth);
    // Follows one handle through the user count. SetUp made the first user and the load below adds
    // a second, so the first release must leave the handle unchanged and the second must clear it.
    const HBITMAP before = TreePicture(7);
    LoadTreePictures(GetModuleHandleA(nullptr));
    EXPECT_EQ(TreePicture(7), before);
    ReleaseTreePictures();
    EXPECT_EQ(TreePicture(7), before);
    ReleaseTreePictures();
    EXPECT_EQ(TreePicture(7), nullptr);
    EXPECT_EQ(TreePicture(10), nullptr);
    // The test has given up the load made in SetUp, so this one restores the balance for the
    // release in TearDown.
    LoadTreePictures(GetModuleHandleA(nullptr)); // for TearDown
}

TEST_F(NodeTreeTest, PropertiesAreTwoColumnsOfLabelAndValue) {
    cstest::FormatterSet formatters;
    VXFormBase* utm = Append(ClassId::VUTM, "Zone 33 south");
    const uint32_t zone = 33, south = nsSouth;
    ASSERT_TRUE(SvrSetPropValue(utm, ClassId::VUTM, UtmProp::Zone, &zone));
    ASSERT_TRUE(SvrSetPropValue(utm, ClassId::VUTM, UtmProp::Hemisphere, &south));
    // The columns are defined before the visitor adds its rows, whose cell 0 takes the label and
    // cell 1 the value.
    DefineTwoColumns(*tree_);
    PropIterator properties(*tree_, utm, formatters.get());
    // EnumProps passes the node's properties to the visitor, which uses the formatters to turn
    // them into text. The hemisphere must therefore arrive as "South" and not as its number.
    utm->EnumProps(&properties);
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < tree_->GetRowCount(); ++row)
        cells.push_back({tree_->GetCellText(row, 0), tree_->GetCellText(row, 1)});
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{
                         {"Name:", "Zone 33 south"}, {"Zone:", "33"}, {"Hemisphere:", "South"}}));
    EXPECT_EQ(tree_->GetColumnCount(), 2);
    for (const TreeKitColumn& column : tree_->GetColumns())
        EXPECT_EQ(column.width, kTreeColumnWidth);
}

} // namespace
