// The reduced-coordinate text-format exporter on a real project folder's point list: the
// golden file of a coordinate definition with a user-defined line, written with a decimal
// point, no grouping and no suffix whatever the user's formatters show; fields of other
// properties empty with their null rules after their decimals; over-long values cut to their
// first characters; the progress percentage; and the ways out that leave no file and the
// formatters as they were.
#include "exportfile.h"
#include "xcsupport.h"

#include "objserver/classids.h"
#include "objserver/valuetypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xctest::ExportField;
using xctest::ExportRecord;

const char kPoint[] = "|Red|  ";

class RedTdfExport : public xctest::TextExportFolder {
protected:
    uint32_t ExportText(const std::string& path, VProgress* progress = nullptr) {
        return TextExportFolder::ExportText(ClassId::VExpRedTDF, path, progress, "Coords");
    }
    void Write(const std::vector<ExportRecord>& records, const std::vector<ExportField>& fields) {
        TextExportFolder::Write(records, fields, "Coords", "Coordinate");
    }
    void AddPoint(const char* id, double north, double east, double elevation, const char* code = "") {
        const double xyz[3] = {north, east, elevation}, llh[3] = {0, 0, 0};
        ImportFolder::AddPoint(id, xyz, llh, code);
    }
};

// Point id, northing, easting and elevation separated by commas, after a title line.
const std::vector<ExportField> kCoordinateFields = {
    {"Id", 0, "", "", "", "", "Nothing"},    {"N", 0, "", "", "", "", "Nothing"},
    {"E", 0, "", "", "", "", "Nothing"},     {"Z", 0, "", "", "", "", "Nothing"},
    {"Title", 0, "", "", "", "", "Nothing"},
};
const std::vector<ExportRecord> kCoordinateRecords = {
    {"HDR", "H", 1, "Title,", "User Defined", {{"Title", "|Txt|  Points"}}},
    {"PT",
     "",
     1,
     "Id,Comma,N,Comma,E,Comma,Z,",
     "Red",
     {{"Id", std::string(kPoint) + "PointID"},
      {"N", std::string(kPoint) + "XYZ Northing"},
      {"E", std::string(kPoint) + "XYZ Easting"},
      {"Z", std::string(kPoint) + "XYZ Elevation"}}},
};

TEST_F(RedTdfExport, PointsAreWrittenAsTheGoldenFile) {
    xctest::UseCommaStyle(Units());
    char shown[64] = "";
    double north = 1234567.8912;
    ASSERT_TRUE(Units()->GetFormatter(vtNorth)->Format(vtDist, &north, shown, sizeof shown));
    ASSERT_EQ(std::string(shown).find('.'), std::string::npos) << shown; // the user sees a comma
    std::string before = xctest::FormatterBytes(Units());
    Write(kCoordinateRecords, kCoordinateFields);
    AddPoint("P1", 1234567.8912, 2345678.1234, 12.5);
    AddPoint("P2", 10, -20.25, -0.5);
    std::string path = folder.File("points.txt");
    ASSERT_EQ(ExportText(path), 1u);
    EXPECT_EQ(testkit::ReadFileBytes(path), testkit::ReadFileBytes(xctest::DataFile("reduced-export.txt")));
    EXPECT_EQ(xctest::FormatterBytes(Units()), before);
}

// Only the five labels give values: another property is empty, and its null rule applies
// after its decimals; an unlinked field is empty, never "<Null>"; an over-long value keeps its
// first characters, with one warning.
TEST_F(RedTdfExport, OtherFieldsAreEmptyAndValuesKeepTheirFirstCharacters) {
    Write({{"PT",
            "",
            1,
            "Code,Other,Dec,Unl,Id,",
            "Red",
            {{"Code", std::string(kPoint) + "Feat Code"},
             {"Other", std::string(kPoint) + "Name"},
             {"Dec", std::string(kPoint) + "LLH"},
             {"Unl", "|None|  <Null>"},
             {"Id", std::string(kPoint) + "PointID"}}}},
          {{"Code", 0, "", "", "", ""},
           {"Other", 0, "", "", "", "Value"},
           {"Dec", 0, "", "", "2", "Value", "Comma", "9"},
           {"Unl", 0, "", "", "", ""},
           {"Id", 4, "Left", "", "", ""}});
    AddPoint("123456", 1, 2, 3, "CP");
    AddPoint("654321", 1, 2, 3, "");
    std::string path = folder.File("other.txt");
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        ASSERT_EQ(ExportText(path), 1u);
        boxes = watcher.Texts();
    }
    EXPECT_EQ(testkit::ReadFileBytes(path), "CP,0,.00,,1234\r\n,0,.00,,6543\r\n");
    EXPECT_EQ(boxes,
              std::vector<std::string>{
                  "export destination field Id is smaller than source field \ntruncation will occur "});
}

TEST_F(RedTdfExport, ThePercentageStartsAgainAfterAHundred) {
    Write(kCoordinateRecords, kCoordinateFields);
    for (int k = 1; k <= 101; ++k)
        AddPoint(("P" + std::to_string(k)).c_str(), k, k, k);
    rdtest::RecordingProgress progress;
    ASSERT_EQ(ExportText(folder.File("many.txt"), &progress), 1u);
    ASSERT_EQ(progress.calls.size(), 101u);
    EXPECT_EQ(progress.calls[0].percent, 1);
    EXPECT_EQ(progress.calls[99].percent, 100);
    EXPECT_EQ(progress.calls[100].percent, 0);
    EXPECT_EQ(progress.calls[100].text, "reduced coord export   101    records");
}

TEST_F(RedTdfExport, AFailedExportLeavesNoFileAndTheFormatters) {
    struct Case {
        const char* what;
        size_t cancelAt;
        bool withoutField;
        const char* path; // in the test folder
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"cancel at the third point", 3, false, "out.txt", {}},
        {"no Field section", 0, true, "out.txt", {"Unable to locate Field description"}},
        {"missing folder", 0, false, "nowhere\\out.txt", {"Cannot open export file"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        xctest::UseCommaStyle(Units());
        std::string before = xctest::FormatterBytes(Units());
        Write(kCoordinateRecords, kCoordinateFields);
        if (c.withoutField) {
            xctest::Definition& d = *documents.back();
            HINIFILE file = ini_OpenFile(d.Path().c_str());
            ASSERT_NE(file, nullptr);
            ini_DeleteSection(ini_FindSection(file, "Field"));
            ini_Close(file, 1);
        }
        for (const char* id : {"A", "B", "C", "D"})
            AddPoint(id, 1, 2, 3);
        std::string path = folder.File(c.path);
        rdtest::RecordingProgress progress(c.cancelAt);
        std::vector<std::string> boxes;
        {
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(ExportText(path, &progress), 0u) << c.what;
            boxes = watcher.Texts();
        }
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
        EXPECT_EQ(xctest::FormatterBytes(Units()), before) << c.what;
    }
}

// A disk that fills up part way (the export files' space seam): the export answers 0, and the
// file of an earlier export at that path is as it was.
TEST_F(RedTdfExport, AFullDiskKeepsTheEarlierFile) {
    Write(kCoordinateRecords, kCoordinateFields);
    AddPoint("P1", 1234567.8912, 2345678.1234, 12.5);
    AddPoint("P2", 10, -20.25, -0.5);
    std::string path = folder.File("points.txt");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "the earlier export\r\n"));
    for (int64_t space : {0, 12}) {
        xchange::SetExportSpace(space);
        EXPECT_EQ(TextExportFolder::ExportText(ClassId::VExpRedTDF, path, nullptr, "Coords", true), 0u)
            << space;
        xchange::SetExportSpace(-1);
        EXPECT_EQ(testkit::ReadFileBytes(path), "the earlier export\r\n") << space;
    }
    ASSERT_EQ(TextExportFolder::ExportText(ClassId::VExpRedTDF, path, nullptr, "Coords", true), 1u);
    EXPECT_EQ(testkit::ReadFileBytes(path), testkit::ReadFileBytes(xctest::DataFile("reduced-export.txt")));
}

} // namespace
