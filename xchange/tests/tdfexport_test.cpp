// The raw-data text-format exporter on real project folders: the field layout rules as a
// table, a definition with user-defined, station, observation and cross-linked lines over
// two passes written byte for byte as a golden file, the length warnings once per field, and
// the project's formatters (decimal comma, grouping, suffixes) equal before and after a
// normal run, a stop and a cancel, which leave no file.
#include "fieldlayout.h"
#include "exportfile.h"
#include "xcsupport.h"

#include "objserver/classids.h"
#include "objserver/valuetypes.h"
#include "recschema/neebase.h"
#include "recschema/recobservation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using xchange::FieldEntry;
using xctest::ExportField;
using xctest::ExportRecord;

// One row of the layout table: a field definition, its value and the text it lays out.
struct LayoutCase {
    const char* what;
    int fixedLength; // 0: terminated by ","
    const char* alignment;
    const char* left;
    const char* decimals;
    const char* ifNull;
    const char* value;
    const char* written;
};

const LayoutCase kLayoutCases[] = {
    {"right aligned, left pad 0", 6, "Right", "0", "", "", "12.5", "0012.5"},
    {"centred", 6, "Center", "", "", "", "AB", "  AB  "},
    {"left aligned", 4, "Left", "", "", "", "AB", "AB  "},
    {"no alignment", 3, "", "", "", "", "AB", "   "},
    {"cut without point", 4, "Left", "", "", "", "123456", "3456"},
    {"cut with point", 4, "Left", "", "", "", "12.3456", "12.3"},
    {"decimals filled", 0, "", "", "2", "", "12.5", "12.50,"},
    {"decimals cut", 0, "", "", "2", "", "12.567", "12.56,"},
    {"decimals added", 0, "", "", "2", "", "12", "12.00,"},
    {"negative", 0, "", "", "2", "", "-0.5", "-.50,"},
    {"no decimals", 0, "", "", "0", "", "12.9", "12,"},
    {"letters kept", 0, "", "", "2", "", "12a", "12a,"},
    {"null as value", 0, "", "", "", "Value", "", "0,"},
    {"null omitted", 0, "", "", "", "Omit", "", " ,"},
    {"null written", 0, "", "", "", "Null", "  ", "<Null>,"},
    {"null left", 0, "", "", "", "", "", ","},
};

FieldEntry Field(const LayoutCase& c) {
    FieldEntry entry;
    entry.isField = true;
    entry.fieldName = "F";
    entry.fixed = c.fixedLength > 0;
    entry.fixedLength = static_cast<uint32_t>(c.fixedLength);
    entry.terminated = c.fixedLength == 0;
    entry.terminator = entry.terminated ? "," : "";
    entry.alignment = c.alignment;
    entry.left = c.left;
    entry.decimals = c.decimals;
    entry.ifNullExport = c.ifNull;
    entry.exportValue = "0";
    entry.valueText = c.value;
    return entry;
}

TEST(TdfFieldLayout, FieldsAreLaidOutByTheirDefinitions) {
    xchange::ModelList<xchange::GroupSeparator> groups;
    xchange::FieldLayout layout(nullptr, groups, {false, false});
    rdtest::BoxWatcher watcher;
    for (const LayoutCase& c : kLayoutCases) {
        std::vector<FieldEntry> entries = {Field(c)};
        ASSERT_TRUE(xchange::ApplyNullRule(entries[0])) << c.what;
        std::string line;
        ASSERT_TRUE(layout.WriteFields(entries, 0, 1, line)) << c.what;
        EXPECT_EQ(line, c.written) << c.what;
    }
}

// "Center" starts a text at column w/2 - n/2, each half rounded toward zero: for an even
// width and an odd length that is one column right of (w - n)/2, and the text, in both
// exporters' layout, must stand there; a left pad shows the blanks it starts after.
TEST(TdfFieldLayout, CentringStartsAtHalfTheWidthLessHalfTheLength) {
    const struct {
        size_t width;
        const char* text;
        const char* placed;
    } kCases[] = {
        {6, "ABC", "**ABC*"},  {6, "A", "***A**"},   {4, "ABC", "*ABC"}, {8, "ABCDE", "**ABCDE*"},
        {7, "ABC", "**ABC**"}, {7, "AB", "**AB***"}, {5, "AB", "*AB**"}, {6, "AB", "**AB**"},
        {1, "A", "A"},         {3, "ABC", "ABC"},
    };
    xchange::ModelList<xchange::GroupSeparator> groups;
    for (const auto& c : kCases) {
        std::string blanks = c.placed;
        std::replace(blanks.begin(), blanks.end(), '*', ' ');
        EXPECT_EQ(xchange::Aligned(c.text, c.width, "Center"), blanks) << c.width << " " << c.text;
        for (bool reduced : {false, true}) {
            FieldEntry entry;
            entry.isField = true;
            entry.fieldName = "F";
            entry.fixed = 1;
            entry.fixedLength = static_cast<uint32_t>(c.width);
            entry.alignment = "Center";
            entry.full = "*";
            entry.valueText = c.text;
            std::vector<FieldEntry> entries = {entry};
            xchange::FieldLayout layout(nullptr, groups, {reduced, reduced});
            std::string line;
            ASSERT_TRUE(layout.WriteFields(entries, 0, 1, line));
            EXPECT_EQ(line, c.placed) << c.width << " " << c.text << (reduced ? " (reduced)" : "");
        }
    }
}

TEST(TdfFieldLayout, SeparatorsTagsAndGroupsBetweenFields) {
    xchange::ModelList<xchange::GroupSeparator> groups;
    groups.items = {{"Sep", ";"}, {"Sep", ","}, {"Empty", ""}};
    FieldEntry first = Field(kLayoutCases[0]);
    first.tag = "N=";
    FieldEntry separator;
    separator.isSeparator = true;
    separator.terminator = "|";
    FieldEntry group;
    group.isGroup = true;
    group.fieldName = "Sep";
    FieldEntry second = Field(kLayoutCases[7]);
    second.terminatorIsGroup = 1;
    second.terminatorGroup = "Sep";
    std::vector<FieldEntry> entries = {first, separator, group, second};
    xchange::FieldLayout layout(nullptr, groups, {false, false});
    std::string line;
    ASSERT_TRUE(layout.WriteFields(entries, 0, entries.size(), line));
    EXPECT_EQ(line, "N=0012.5|;12.56;");
    // A group that has no member stops the line with its message.
    entries[2].fieldName = "Nobody";
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        line.clear();
        EXPECT_FALSE(layout.WriteFields(entries, 0, entries.size(), line));
        boxes = watcher.Texts();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to locate Separator group section"});
}

const char kStation[] = "STN - Station details";
const char kObservation[] = "OBS - Observation";

class TdfExport : public xctest::TextExportFolder {
protected:
    uint32_t ExportText(const std::string& path, VProgress* progress = nullptr) {
        return TextExportFolder::ExportText(ClassId::VExpTDF, path, progress);
    }
    void AddStation(uint32_t number, const char* pointId) {
        AddRawRecord(number, ClassId::VRecStation,
                     [&](VRtti* r) { rdtest::SetText(r, ClassId::VNEEBase, NEEBaseProp::PointId, pointId); });
    }
    void AddObservation(uint32_t number, const char* target, double slope) {
        AddRawRecord(number, ClassId::VRecObservation, [&](VRtti* r) {
            rdtest::SetText(r, ClassId::VRecObservation, RecObservationProp::TargetPointId, target);
            rdtest::SetReal(r, ClassId::VRecObservation, RecObservationProp::SlopeDistance, slope);
        });
    }
};

// The survey definition: a title line of the "User Defined" record, stations, observations
// that take the last station's id through a cross link, a separator element, decimals, an
// equation, then in pass 2 the GPS reduced measurement (type 17), template offset (40) and
// three-wire level observation (64) records by their constant texts.
const std::vector<ExportField> kSurveyFields = {
    {"Title", 0, "", "", "", ""}, {"Id", 0, "", "", "", ""},   {"Code", 3, "Left", "", "", "Omit"},
    {"From", 0, "", "", "", ""},  {"Tp", 0, "", "", "", ""},   {"Sd", 10, "Right", "0", "2", ""},
    {"Twice", 0, "", "", "", ""}, {"Kind", 0, "", "", "", ""},
};
const std::vector<ExportRecord> kSurveyRecords = {
    {"HDR", "H", 1, "Title,", "User Defined", {{"Title", "|Txt|  Harbour^export"}}},
    {"Stn",
     "S",
     1,
     "Id,Code,",
     kStation,
     {{"Id", std::string("|") + kStation + "|  PointID"}, {"Code", "|None|  <Null>"}}},
    {"Obs",
     "O",
     1,
     "From,Tp,Semi,Sd,Twice,",
     kObservation,
     {{"From", std::string("|") + kStation + "|  PointID"},
      {"Tp", std::string("|") + kObservation + "|  Trgt Pt ID"},
      {"Sd", std::string("|") + kObservation + "|  Slp Dist"},
      {"Twice", "|Eqn|  {Slp Dist} * 2"}}},
    {"Gred", "G", 2, "Kind,", "GRED - GPS Reduced Measurements", {{"Kind", "|Txt|  gps"}}},
    {"Tofs", "T", 2, "Kind,", "TEMP-OFS - Template offset", {{"Kind", "|Txt|  offset"}}},
    {"Lobs", "L", 2, "Kind,", "LOBS3W - Level Observation 3 Wire", {{"Kind", "|Txt|  level"}}},
};

TEST_F(TdfExport, AFieldBookIsWrittenAsTheGoldenFile) {
    xctest::UseCommaStyle(Units());
    char shown[64] = "";
    double slope = 1234.5;
    ASSERT_TRUE(Units()->Format(vtSDist, &slope, shown, sizeof shown));
    ASSERT_EQ(std::string(shown).find('.'), std::string::npos) << shown; // the user sees a comma
    std::string before = xctest::FormatterBytes(Units());
    Write(kSurveyRecords, kSurveyFields);
    AddStation(1, "S1");
    AddObservation(2, "T1", 1234.5);
    AddRawRecord(3, ClassId::VRecGPSRedMeas);
    AddRawRecord(4, ClassId::VRecTemplOffset);
    AddRawRecord(5, ClassId::VRecLevelObs3);
    AddRawRecord(6, ClassId::VRecNote);
    AddStation(7, "S2");
    AddObservation(8, "T2", 7.125);
    std::string path = folder.File("survey.txt");
    rdtest::RecordingProgress progress;
    ASSERT_EQ(ExportText(path, &progress), 1u);
    EXPECT_EQ(testkit::ReadFileBytes(path), testkit::ReadFileBytes(xctest::DataFile("survey-export.txt")));
    // Asked after every exported record, with no text and 0 percent.
    ASSERT_EQ(progress.calls.size(), 7u);
    for (const auto& call : progress.calls) {
        EXPECT_EQ(call.text, "");
        EXPECT_EQ(call.percent, 0);
    }
    EXPECT_EQ(xctest::FormatterBytes(Units()), before);
}

// A fixed field of width 4 warns once per field, however many records it cuts.
TEST_F(TdfExport, ALengthWarningComesOncePerField) {
    struct Case {
        const char* first;
        const char* second;
        const char* lines;
        const char* warning;
    };
    const Case cases[] = {
        {"123456", "654321", "S3456\r\nS4321\r\n",
         "export destination field Id is smaller than source field \ntruncation will occur "},
        {"12.3456", "1.23456", "S12.3\r\nS1.23\r\n",
         "export destination field Id is smaller than source field \nexport will lose precision "},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Write({{"Stn", "S", 1, "Id,", kStation, {{"Id", std::string("|") + kStation + "|  PointID"}}}},
              {{"Id", 4, "Left", "", "", ""}});
        AddStation(1, c.first);
        AddStation(2, c.second);
        std::string path = folder.File("cut.txt");
        std::vector<std::string> boxes;
        {
            rdtest::BoxWatcher watcher;
            ASSERT_EQ(ExportText(path), 1u) << c.first;
            boxes = watcher.Texts();
        }
        EXPECT_EQ(testkit::ReadFileBytes(path), c.lines) << c.first;
        EXPECT_EQ(boxes, std::vector<std::string>{c.warning}) << c.first;
    }
}

// Every way out leaves the formatters as the user set them; a stop and a cancel answer 0 and
// leave no file.
TEST_F(TdfExport, TheFormattersComeBackOnEveryWayOut) {
    struct Case {
        const char* what;
        const char* ifNull; // of the observation's target point
        size_t cancelAt;
        uint32_t answer;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"normal end", "", 0, 1, {}},
        {"required field missing", "Error", 0, 0, {"Error missing required field data"}},
        {"cancel", "", 1, 0, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        xctest::UseCommaStyle(Units());
        std::string before = xctest::FormatterBytes(Units());
        Write({{"Obs",
                "O",
                1,
                "Tp,Sd,",
                kObservation,
                {{"Tp", std::string("|") + kObservation + "|  Trgt Pt ID"},
                 {"Sd", std::string("|") + kObservation + "|  Slp Dist"}}}},
              {{"Tp", 0, "", "", "", c.ifNull}, {"Sd", 0, "", "", "", ""}});
        AddObservation(1, "", 2.5);
        AddObservation(2, "T2", 3.5);
        std::string path = folder.File("out.txt");
        DeleteFileA(path.c_str()); // the file of an earlier case, which a failed export keeps
        rdtest::RecordingProgress progress(c.cancelAt);
        std::vector<std::string> boxes;
        {
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(ExportText(path, &progress), c.answer) << c.what;
            boxes = watcher.Texts();
        }
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, c.answer == 1) << c.what;
        if (c.answer == 1) EXPECT_EQ(testkit::ReadFileBytes(path), "O,2.5000,\r\nOT2,3.5000,\r\n");
        EXPECT_EQ(xctest::FormatterBytes(Units()), before) << c.what;
    }
}

// An empty raw-data list: every pass says so, and its user-defined lines are still written.
TEST_F(TdfExport, AnEmptyFieldBookWritesTheUserDefinedLinesOnly) {
    Write(kSurveyRecords, kSurveyFields);
    std::string path = folder.File("empty.txt");
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ExportText(path), 1u);
        boxes = watcher.Texts();
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"NULL FIND", "NULL FIND"}));
    EXPECT_EQ(testkit::ReadFileBytes(path), "HHarbour\r\nexport,\r\n");
}

TEST_F(TdfExport, ADefinitionThatDoesNotLoadWritesNothing) {
    Write({{"Stn", "S", 1, "Id,Missing,", kStation, {{"Id", std::string("|") + kStation + "|  PointID"}}}},
          {{"Id", 0, "", "", "", ""}});
    AddStation(1, "S1");
    std::string path = folder.File("none.txt");
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ExportText(path), 0u);
        boxes = watcher.Texts();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to locate Field subsection"});
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The definition that the definitions editor's dialogs make (its test keeps it): a station
// line with a constant text of two lines, and an observation line that takes the station's
// point id through a cross link, with the first member of a separator group.
TEST_F(TdfExport, TheEditorsSurveyDefinitionIsWritten) {
    ASSERT_TRUE(CopyFileA((std::string(FMTDEFS_DATA_DIR) + "\\survey.tdf").c_str(),
                          (definitions + "\\survey.tdf").c_str(), FALSE));
    AddStation(1, "S1");
    AddObservation(2, "T1", 12.5);
    std::string path = folder.File("survey.txt");
    ASSERT_EQ(ExportText(path), 1u);
    EXPECT_EQ(testkit::ReadFileBytes(path), "SS1,Station\r\nset up,\r\nOS1,,12.5000,\r\n");
    DeleteFileA((definitions + "\\survey.tdf").c_str());
}

// A disk that fills up part way (the export files' space seam): the export answers 0, and the
// file of an earlier export at that path is as it was.
TEST_F(TdfExport, AFullDiskKeepsTheEarlierFile) {
    Write(kSurveyRecords, kSurveyFields);
    AddStation(1, "S1");
    AddObservation(2, "T1", 1234.5);
    std::string path = folder.File("survey.txt");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "the earlier export\r\n"));
    for (int64_t space : {0, 20}) {
        xchange::SetExportSpace(space);
        EXPECT_EQ(TextExportFolder::ExportText(ClassId::VExpTDF, path, nullptr, "Survey", true), 0u) << space;
        xchange::SetExportSpace(-1);
        EXPECT_EQ(testkit::ReadFileBytes(path), "the earlier export\r\n") << space;
    }
    ASSERT_EQ(TextExportFolder::ExportText(ClassId::VExpTDF, path, nullptr, "Survey", true), 1u);
    EXPECT_EQ(testkit::ReadFileBytes(path).substr(0, 9), "HHarbour\r");
}

// The definition a new user makes in the definitions editor by mouse and keys (its test keeps
// it): the identifier, then the target point id left in 6 characters and the slope distance
// right in 10 with 3 decimals.
TEST_F(TdfExport, TheNewUsersDefinitionIsWritten) {
    ASSERT_TRUE(CopyFileA((std::string(FMTDEFS_DATA_DIR) + "\\newuser.tdf").c_str(),
                          (definitions + "\\newuser.tdf").c_str(), FALSE));
    AddObservation(1, "T1", 12.5);
    AddObservation(2, "T22", 123.45);
    std::string path = folder.File("shots.sht");
    ASSERT_EQ(TextExportFolder::ExportText(ClassId::VExpTDF, path, nullptr, "Shots"), 1u);
    EXPECT_EQ(testkit::ReadFileBytes(path), "OT1        12.500\r\nOT22      123.450\r\n");
    DeleteFileA((definitions + "\\newuser.tdf").c_str());
}

} // namespace
