// Latitude, longitude and height cells of GPS records: geodetic components without a
// transformation, and under the grid-output transformation of data/zone55.xfm the easting,
// northing and elevation in the "NorthFirst" order, against PROJ's figures in
// data/zone55-refs.txt (made by data/make-zone55-refs.sh); typed and pasted grid values are
// stored geodetic, and a copy pasted back stores the very value that was copied.
#include "gridfixture.h"

#include <math.h>
#include <string.h>

#include <fstream>
#include <sstream>

#include "baselib/angles.h"
#include "geoxform/xform.h"
#include "recschema/recgpspoints.h"
#include "testkit.h"

namespace {

// The tolerance in metres for comparisons with the reference figures.
constexpr double kMillimetre = 1e-3;
// Turns degrees into radians, the unit in which a record keeps its latitude and longitude.
const double kDegree = baselib::kPi / 180;

struct Reference {
    double longitude, latitude, height; // degrees, metres
    double easting, northing, elevation;
};

// One reference for each line, six numbers separated by blanks; empty lines and lines starting
// with # are skipped. A missing file gives an empty list, which SetUp then reports by its count.
std::vector<Reference> References() {
    std::vector<Reference> rows;
    std::ifstream file(std::string(TEST_DATA_DIR) + "\\zone55-refs.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Reference row = {};
        fields >> row.longitude >> row.latitude >> row.height >> row.easting >> row.northing >> row.elevation;
        rows.push_back(row);
    }
    return rows;
}

class LLHCells : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        TreeKitColumn columns[4] = {};
        const char* titles[4] = {"Point", "First", "Second", "Third"};
        for (int i = 0; i < 4; ++i) {
            columns[i].width = i == 3 ? -1 : 150;
            columns[i].title = titles[i];
        }
        ASSERT_EQ(grid->SendMessage(TKM_DEFINECOLUMNS, 4, reinterpret_cast<LPARAM>(columns)), 1);
        references = References();
        // The tests use references 0 and 1 without checking, so the count is settled here.
        ASSERT_EQ(references.size(), 2u);
    }
    // The grid goes first, because its rows point to the records and its transformation comes from
    // the stream. Records and stream are deleted once nothing shows them any more.
    void TearDown() override {
        GridTest::TearDown();
        for (VRtti* record : records)
            SvrDeleteObject(record);
        if (stream) SvrDeleteObject(stream);
    }
    // Opens the transformation file and hands its first sequence to the grid. The stream has to
    // stay open as long as the sequence is used; TearDown deletes the stream and not the sequence.
    // A test that does not call this sees geodetic components.
    void UseZone55() {
        VXFormStream::Ctor ctor = {{0}, TEST_DATA_DIR};
        stream = reinterpret_cast<VXFormStream*>(SvrCreateObject(ClassId::VXFormStream, &ctor));
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->Open("zone55.xfm", true, false), 1);
        sequence = stream->GetSequence(0);
        ASSERT_NE(sequence, nullptr);
        grid->transformation_ = reinterpret_cast<VObject*>(sequence);
    }
    void SetNorthFirst(bool northFirst) {
        // The property is read through a pointer as a BOOL of four bytes, so the address of a
        // one-byte bool would not do.
        BOOL value = northFirst;
        ASSERT_TRUE(SvrSetPropValue(grid->units_, ClassId::VFmtParseAll, FmtProp::NorthFirst, &value));
    }
    // A GPS record in memory with the position, shown in columns 1 to 3 of a new row.
    int AddRecord(const double llh[3]) {
        auto* record = static_cast<VRtti*>(SvrCreateObject(ClassId::VRecGPS, nullptr));
        EXPECT_NE(record, nullptr);
        // The record is kept in the order of the calls, which is the index that Stored takes; it
        // is not the row number.
        records.push_back(record);
        EXPECT_TRUE(SvrSetPropValue(record, ClassId::VRecGPS, RecGPSProp::LLH, llh));
        std::vector<CellDescr> cells;
        // Three cells share one property and differ in the component: component 0 stands in column
        // 1, 1 in column 2 and 2 in column 3. Column 0 is left out of the group, and a test moves
        // there to leave it.
        for (uint8_t component = 0; component < 3; ++component) {
            CellDescr cell;
            cell.ClassId = ClassId::VRecGPS;
            cell.Index = RecGPSProp::LLH;
            cell.Column = uint8_t(component + 1);
            cell.Component = component;
            cells.push_back(cell);
        }
        return AddRow(0, record, cells, "GPS");
    }
    void Stored(int index, double llh[3]) {
        ASSERT_TRUE(SvrGetPropValue(records[size_t(index)], ClassId::VRecGPS, RecGPSProp::LLH, llh));
    }
    // The number a cell shows after its label.
    double Shown(int row, int column, uint32_t type, const std::string& label) {
        // For the label "Easting" the text must start with "Easting: ", 9 characters, and the
        // number is read from position 9. It is parsed by the grid's own formatter, so the value
        // comes back from the units in which it is shown.
        std::string text = Text(row, column);
        EXPECT_EQ(text.compare(0, label.size() + 2, label + ": "), 0) << text;
        double value = 0;
        EXPECT_TRUE(grid->units_->Parse(type, text.substr(label.size() + 2).c_str(), &value)) << text;
        return value;
    }
    // The record wants latitude before longitude, in radians, while the reference file lists
    // longitude first, in degrees. The height is in metres in both.
    static void Geodetic(const Reference& row, double llh[3]) {
        llh[0] = row.latitude * kDegree;
        llh[1] = row.longitude * kDegree;
        llh[2] = row.height;
    }

    std::vector<Reference> references;
    std::vector<VRtti*> records;
    VXFormStream* stream = nullptr;
    VTransformSequence* sequence = nullptr;
};

} // namespace

TEST_F(LLHCells, GridOutputShowsEastingNorthingAndElevationInTheNorthFirstOrder) {
    UseZone55();
    for (bool northFirst : {false, true}) {
        SCOPED_TRACE(northFirst ? "north first" : "east first");
        // Set before the rows are added, so each pass reads cells that were made under its own
        // order.
        SetNorthFirst(northFirst);
        for (const Reference& reference : references) {
            double llh[3];
            Geodetic(reference, llh);
            int row = AddRecord(llh);
            // The order decides the label, the value type and the expected figure together: with
            // north first, column 1 must be a northing and column 2 an easting. The elevation
            // stays in column 3 either way.
            double first = Shown(row, 1, northFirst ? vtNorth : vtEast, northFirst ? "Northing" : "Easting");
            double second = Shown(row, 2, northFirst ? vtEast : vtNorth, northFirst ? "Easting" : "Northing");
            EXPECT_NEAR(first, northFirst ? reference.northing : reference.easting, kMillimetre);
            EXPECT_NEAR(second, northFirst ? reference.easting : reference.northing, kMillimetre);
            EXPECT_NEAR(Shown(row, 3, vtElev, "Elevation"), reference.elevation, kMillimetre);
        }
    }
}

TEST_F(LLHCells, TypedGridValuesAreStoredGeodeticAndGiveThemBack) {
    UseZone55();
    SetNorthFirst(false);
    const Reference& reference = references[1];
    double start[3];
    Geodetic(references[0], start);
    int row = AddRecord(start);
    char east[40], north[40], elevation[40];
    // Four decimals round by at most 0.05 mm, well within the millimetre allowed at the end.
    snprintf(east, sizeof east, "%.4f", reference.easting);
    snprintf(north, sizeof north, "%.4f", reference.northing);
    snprintf(elevation, sizeof elevation, "%.4f", reference.elevation);
    ASSERT_TRUE(grid->SetCurrentCell(row, 1));
    Type(east);
    Key(VK_TAB);
    Type(north);
    Key(VK_TAB);
    Type(elevation);
    Key(VK_RETURN);
    // The three typed values wait together, since one grid coordinate alone cannot be turned into
    // a latitude or longitude.
    ASSERT_TRUE(grid->IsPending());
    ASSERT_TRUE(grid->SetCurrentCell(row, 0)); // leaves the group: one write
    EXPECT_FALSE(grid->IsPending());
    // The three entries make a single undo step.
    EXPECT_EQ(grid->undo_->CanUndo(), 1);

    double stored[3];
    Stored(0, stored);
    // 1e-9 radians is about 6 mm on the ground. The finer check is the way back through the
    // sequence below, which must meet the typed figures to a millimetre.
    EXPECT_NEAR(stored[0], reference.latitude * kDegree, 1e-9);
    EXPECT_NEAR(stored[1], reference.longitude * kDegree, 1e-9);
    double geodetic[3] = {stored[0], stored[1], stored[2]};
    double back[3];
    // Starts the results as null values, so the figures compared below must come from ForwardAll.
    for (double& coordinate : back)
        TySetNull(vtReal, &coordinate);
    sequence->ForwardAll(geodetic, back);
    EXPECT_NEAR(back[0], reference.easting, kMillimetre);
    EXPECT_NEAR(back[1], reference.northing, kMillimetre);
    EXPECT_NEAR(back[2], reference.elevation, kMillimetre);
}

TEST_F(LLHCells, ACopyPastedStoresTheCopiedPositionBitForBit) {
    UseZone55();
    double first[3], second[3];
    Geodetic(references[0], first);
    Geodetic(references[1], second);
    int source = AddRecord(first);
    int target = AddRecord(second);
    // Copying from column 2 and pasting in columns 3 and 1 shows that any cell of the group stands
    // for the whole position.
    ASSERT_TRUE(grid->SetCurrentCell(source, 2));
    ASSERT_EQ(grid->Copy(), 1);
    ASSERT_TRUE(grid->SetCurrentCell(source, 3));
    ASSERT_EQ(grid->Paste(), 1);
    ASSERT_TRUE(grid->SetCurrentCell(target, 1));
    ASSERT_EQ(grid->Paste(), 1);
    double stored[3];
    Stored(0, stored);
    // Compared by bytes, without a tolerance: a value that had gone through the rounded grid text
    // would not be sure to match.
    EXPECT_EQ(memcmp(stored, first, sizeof stored), 0);
    Stored(1, stored);
    EXPECT_EQ(memcmp(stored, first, sizeof stored), 0);

    // The text alone holds the grid values: pasted, they are stored geodetic again.
    ASSERT_TRUE(grid->SetCurrentCell(source, 1));
    ASSERT_EQ(grid->Copy(), 1);
    ASSERT_TRUE(OpenClipboard(host->GetHandle()));
    HANDLE memory = GetClipboardData(CF_TEXT);
    ASSERT_NE(memory, nullptr);
    // The text is taken into a string before EmptyClipboard, which frees the memory behind the
    // handle. Emptying also drops any other format of the copy, so the next paste has nothing but
    // text to work from.
    std::string text = static_cast<const char*>(GlobalLock(memory));
    GlobalUnlock(memory);
    EmptyClipboard();
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    memcpy(GlobalLock(copy), text.c_str(), text.size() + 1);
    GlobalUnlock(copy);
    // From here the system owns the memory, so the test does not free it.
    SetClipboardData(CF_TEXT, copy);
    CloseClipboard();
    // Starts at the second reference, so finding the first one's figures afterwards proves that
    // the paste changed the record.
    int third = AddRecord(second);
    ASSERT_TRUE(grid->SetCurrentCell(third, 2));
    ASSERT_EQ(grid->Paste(), 1);
    Stored(2, stored);
    double geodetic[3] = {stored[0], stored[1], stored[2]}, back[3];
    for (double& coordinate : back)
        TySetNull(vtReal, &coordinate);
    sequence->ForwardAll(geodetic, back);
    EXPECT_NEAR(back[0], references[0].easting, kMillimetre);
    EXPECT_NEAR(back[1], references[0].northing, kMillimetre);
}

TEST_F(LLHCells, APasteIntoALatitudeNeedsAllThreeComponents) {
    double position[3];
    Geodetic(references[0], position);
    int row = AddRecord(position);
    EXPECT_EQ(Text(row, 1).compare(0, 10, "Latitude: "), 0) << Text(row, 1);
    EXPECT_EQ(Text(row, 2).compare(0, 11, "Longitude: "), 0) << Text(row, 2);
    EXPECT_EQ(Text(row, 3).compare(0, 8, "Height: "), 0) << Text(row, 3);
    // Cuts off the labels, "Latitude: " with 10 characters and "Longitude: " with 11, so the
    // clipboard gets bare values as a user might type them.
    std::string latitude = Text(row, 1).substr(10), longitude = Text(row, 2).substr(11);
    struct Case {
        std::string text;
        bool pastes;
    } cases[] = {{latitude, false},
                 {latitude + "\t" + longitude, false},
                 {latitude + "\t" + longitude + "\t7.5", true}};
    // The cases share one record and one undo list, so the one that pastes has to stay last: the
    // first two expect the old height and no undo step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(OpenClipboard(host->GetHandle()));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, c.text.size() + 1);
        memcpy(GlobalLock(memory), c.text.c_str(), c.text.size() + 1);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
        ASSERT_TRUE(grid->SetCurrentCell(row, 1));
        EXPECT_EQ(grid->CanPaste(), c.pastes);
        EXPECT_EQ(grid->Paste(), c.pastes ? 1 : 0);
        double stored[3];
        Stored(0, stored);
        // The height tells whether anything was written: 7.5 comes from the text of the last case,
        // and a refused paste leaves the record's own height.
        EXPECT_EQ(stored[2], c.pastes ? 7.5 : position[2]);
        EXPECT_EQ(grid->undo_->CanUndo(), c.pastes ? 1 : 0);
        // Opening fails while another window holds the clipboard, so this notices a grid that left
        // it open, after a refused paste as well.
        ASSERT_TRUE(OpenClipboard(host->GetHandle())) << "the grid closed the clipboard";
        CloseClipboard();
    }
}
