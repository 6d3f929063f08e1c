// The data-collector exporters on real project folders at a set clock: a long-layout round
// trip against a golden file, the short layout's correction notes, point identifiers, the
// reduced-point files in both layouts, and that no failed or cancelled export leaves a file
// or an export a stored object.
#include "exportfile.h"
#include "vqxformat.h"
#include "xcsupport.h"

#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recnote.h"
#include "recschema/rectransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using xctest::DataFile;

// Stands in for the real clock, so text that carries the date or time is the same on each run. The
// whole structure is zeroed first, so the fields not set here, such as seconds and milliseconds,
// are 0 and not leftovers.
void MarchSeventh2001(SYSTEMTIME* time) {
    *time = SYSTEMTIME{};
    time->wYear = 2001;
    time->wMonth = 3;
    time->wDay = 7;
    time->wHour = 9;
    time->wMinute = 5;
}

// Splits at the line feeds and drops one carriage return before each, so "a\r\nb\r\n" gives "a"
// and "b". The line end of the last record adds no empty entry, which lets the tests take back()
// as the last record. An empty line in the middle does stay and counts in size().
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// True for a folder as well as a file; an attribute query that fails for whatever reason counts as
// "not there".
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives each test a project with the header clock fixed. The tests that run a table of cases call
// TearDown and SetUp themselves to get a fresh project per case, so both must work when repeated
// within one test.
class VQXExport : public xctest::ImportFolder {
protected:
    void SetUp() override {
        xctest::ImportFolder::SetUp();
        xchange::SetHeaderClock(MarchSeventh2001);
    }
    void TearDown() override {
        // The clock is set through a free function and not held in the fixture, so it is taken
        // back here; otherwise the fixed date would reach tests that do not use this fixture.
        xchange::SetHeaderClock(nullptr);
        xctest::ImportFolder::TearDown();
    }
    std::string Output(const char* name) { return folder.File(name); }
    // The record is fetched by number, changed in place and released after its last use. The
    // ASSERT leaves only this helper, not the calling test, so with a missing record the test goes
    // on and fails later as well.
    void SetTransformFileName(uint32_t number, const char* name) {
        VObject* record = db->GetObject(RecordNumbered(number), 0);
        ASSERT_NE(record, nullptr);
        rdtest::SetText(static_cast<VRtti*>(record), ClassId::VRecTransform, RecTransformProp::FileName,
                        name);
        db->ReleaseObject(record);
    }
    // Derivation code and note text are set through two different classes, because a property
    // index counts only together with the class that declares it. The code "CP" comes back in the
    // exported line as "13CP" before the text.
    void AddCorrectionNote(uint32_t number, const char* text) {
        AddRawRecord(number, ClassId::VRecNote, [&](VRtti* note) {
            rdtest::SetText(note, ClassId::VRecBase, RecBaseProp::DerivationCode, "CP");
            rdtest::SetText(note, ClassId::VRecNote, RecNoteProp::Note, text);
        });
    }
    // The identifier is a text and is set through VNEEBase, not through the station's own class.
    // Being a text, it can hold letters or too many characters, which the identifier tests rely
    // on.
    void AddStation(uint32_t number, const std::string& pointId) {
        AddRawRecord(number, ClassId::VRecStation, [&](VRtti* station) {
            rdtest::SetText(station, ClassId::VNEEBase, NEEBaseProp::PointId, pointId.c_str());
        });
    }
    // Settings go as texts, numbers included ("0.9996"), into the profile file that the
    // reduced-point tests use, whereas the raw-data tests set properties of the field book. A
    // setting must be written before the Export call it is meant for.
    void WriteJobSetting(const char* key, const char* value) {
        WritePrivateProfileStringA("FBSettings::JobSettings", key, value, profileFile.c_str());
    }
};

// The long-layout book of the round trip: imported, its transformation record named with
// the file's extension, US feet and the plane curvature correction on.
TEST_F(VQXExport, ALongLayoutRoundTripMatchesTheGoldenFile) {
    ASSERT_EQ(Import(DataFile("roundtrip57.vqx")), 1u);
    SetTransformFileName(7, "harbour.xfm");
    ASSERT_TRUE(Units()->SetUnit(22, 5));
    SetBook(FieldBookProp::PlaneCurvatureCorr, 1);
    SetBook(FieldBookProp::IncludeElevation, 1);
    // Counted after the import and the settings, so a difference at the end can only come from the
    // export.
    uint32_t before = ObjectCount();
    std::string path = Output("roundtrip57-out.vqx");
    ASSERT_EQ(Export(ClassId::VExpVQX57, path), 1u);
    // Compared byte for byte, so padding, line ends and the date count too; that is why the clock
    // has to be fixed.
    EXPECT_EQ(testkit::ReadFileBytes(path), testkit::ReadFileBytes(DataFile("roundtrip57-golden.vqx")));
    Reopen();
    EXPECT_EQ(ObjectCount(), before);
}

// With the atmosphere correction on, the stored "Atmos crn: N" disagrees with the book: the export
// must write Y and also change the record. The second note has the same CP code but another text,
// and must pass through unchanged. Numbers 20 and 21 put the two notes at the end of the file,
// where they are looked up from the back.
TEST_F(VQXExport, TheShortLayoutRewritesAndStoresCorrectionNotes) {
    ASSERT_EQ(Import(DataFile("roundtrip57.vqx")), 1u);
    AddCorrectionNote(20, "Atmos crn: N");
    AddCorrectionNote(21, "Checked by hand");
    SetBook(FieldBookProp::AtmosphereCorr, 1);
    SetBook(FieldBookProp::PlaneCurvatureCorr, 0);
    std::string path = Output("short-out.vqx");
    rdtest::RecordingProgress progress;
    ASSERT_EQ(Export(ClassId::VExpVQX, path, &progress), 1u);
    std::vector<std::string> lines = LinesOf(testkit::ReadFileBytes(path));
    ASSERT_GE(lines.size(), 6u);
    // Skips the four characters of the record code and takes the next 16, which hold the layout
    // name and version; the rest of the header is not checked.
    EXPECT_EQ(lines[0].substr(4, 16), "VQX41     V03-05");
    EXPECT_EQ(lines[2], "13CCPlane Curv Crn: No");
    EXPECT_EQ(lines[3], "06NM1.00000000");
    // Only the start is compared, 4 characters of code and 12 of text, so blanks that pad the line
    // do not matter.
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 16), "13CPAtmos crn: Y");
    EXPECT_EQ(lines.back().substr(0, 19), "13CPChecked by hand");
    Reopen();
    // Read after Reopen, to see what the project holds and not only what went to the file.
    EXPECT_EQ(TextOfRecord(20, ClassId::VRecNote, RecNoteProp::Note), "Atmos crn: Y");
    EXPECT_EQ(TextOfRecord(21, ClassId::VRecNote, RecNoteProp::Note), "Checked by hand");
    // Every record but the scale record counts: job, three notes, CP note, transformation,
    // note, and the two added notes.
    EXPECT_EQ(progress.calls.size(), 9u);
    EXPECT_EQ(progress.calls.back().text, "VQX 41 Export count = 9 records");
}

// The fault is just the tail of the message; the test puts the identifier before it. A null fault
// means that the export must succeed.
struct IdCase {
    const char* what;
    std::string pointId;
    uint32_t exporter;
    const char* fault; // none: written
};

// The cases sit on both sides of each limit: 4 and 5 digits for the short layout, 14 and 15
// characters for the long one. "12A" appears twice because only the short layout refuses letters.
const IdCase kIds[] = {
    {"a letter, short", "12A", ClassId::VExpVQX, " contains alpha characters export is canceled"},
    {"five digits, short", "12345", ClassId::VExpVQX, " is to large export is canceled"},
    {"four digits, short", "1234", ClassId::VExpVQX, nullptr},
    {"a letter, long", "12A", ClassId::VExpVQX57, nullptr},
    {"five digits, long", "12345", ClassId::VExpVQX57, nullptr},
    {"14 characters, long", std::string(14, 'P'), ClassId::VExpVQX57, nullptr},
    {"15 characters, long", std::string(15, 'P'), ClassId::VExpVQX57, " is to large export is canceled"},
};

// Station 1 has an identifier that fits both layouts, so a fault in station 2 comes up after a
// good record; even then no file may remain.
TEST_F(VQXExport, PointIdentifiersMustFitTheLayout) {
    for (const IdCase& c : kIds) {
        TearDown();
        SetUp();
        AddStation(1, "1");
        AddStation(2, c.pointId);
        std::string path = Output("ids.vqx");
        DeleteFileA(path.c_str()); // the file of an earlier case, which a failed export keeps
        std::vector<std::string> boxes;
        uint32_t result;
        {
            // The watcher lives only around the export, and its texts are copied out before it
            // goes.
            rdtest::BoxWatcher watcher;
            result = Export(c.exporter, path);
            boxes = watcher.Texts();
        }
        if (!c.fault) {
            EXPECT_EQ(result, 1u) << c.what;
            EXPECT_TRUE(boxes.empty()) << c.what;
            EXPECT_TRUE(Exists(path)) << c.what;
            continue;
        }
        EXPECT_EQ(result, 0u) << c.what;
        // The fault starts with a blank of its own, so two blanks follow the identifier: "Point ID
        // 12A  contains alpha characters export is canceled". The comparison is exact, spelling
        // included, and expects the closing message as a second box.
        std::vector<std::string> expected = {"Point ID  " + c.pointId + " " + c.fault,
                                             "Export Process Terminated"};
        EXPECT_EQ(boxes, expected) << c.what;
        EXPECT_FALSE(Exists(path)) << c.what;
    }
}

TEST_F(VQXExport, ACancelLeavesNoFile) {
    ASSERT_EQ(Import(DataFile("short.vqx")), 1u);
    for (uint32_t exporter : {ClassId::VExpVQX, ClassId::VExpVQX57}) {
        std::string path = Output("cancelled.vqx");
        // The progress object cancels at its third call. Exactly three recorded calls show that
        // the exporter stops at once and does not report further records, so the imported file
        // must hold enough records to get that far.
        rdtest::RecordingProgress progress(3);
        EXPECT_EQ(Export(exporter, path, &progress), 0u);
        EXPECT_EQ(progress.calls.size(), 3u);
        EXPECT_FALSE(Exists(path));
    }
}

TEST_F(VQXExport, AnOutputThatDoesNotOpenIsReported) {
    ASSERT_EQ(Import(DataFile("short.vqx")), 1u);
    rdtest::BoxWatcher watcher;
    // The folder in the path does not exist, so the output cannot be created. One box is expected,
    // without the "Export Process Terminated" that follows an identifier fault.
    EXPECT_EQ(Export(ClassId::VExpVQX, folder.File("no-such-folder\\out.vqx")), 0u);
    EXPECT_EQ(watcher.Texts(), std::vector<std::string>{"Cannot open export file"});
}

TEST_F(VQXExport, ReducedPoints57StateTheJobSettings) {
    WriteJobSetting("IncludeElev", "yes");
    WriteJobSetting("AtmosCorrection", "no");
    WriteJobSetting("RefractiveConst", "Constant1");
    const double xyz[3] = {1000, 2000, 30}, llh[3] = {0, 0, 0};
    // The identifier has exactly 14 characters, the most that the long layout accepts.
    AddPoint("STATION-14CHAR", xyz, llh, "FENCE");
    uint32_t before = ObjectCount();
    std::string path = Output("red57.vqx");
    ASSERT_EQ(Export(ClassId::VExpRED57, path), 1u);
    std::vector<std::string> lines = LinesOf(testkit::ReadFileBytes(path));
    // One point gives five lines: header, job, plane curvature note, scale and the point itself.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(4, 16), "VQX57  V04-04.00");
    EXPECT_EQ(lines[1], "10NM>RED EXPORT 57  121111");
    // The note is padded to 64 columns, 4 for the code and 60 for the text, and the trailing
    // blanks are part of the comparison. No plane curvature setting was written above, and the
    // line reads "No".
    EXPECT_EQ(lines[2], xchange::PaddedLine("13CCPlane Curvature Correction: No", 64));
    EXPECT_EQ(lines[3], "06NM1.00000000      ");
    EXPECT_EQ(lines[4].substr(0, 4), "08KI");
    EXPECT_NE(lines[4].find("STATION-14CHAR"), std::string::npos) << lines[4];
    Reopen();
    EXPECT_EQ(ObjectCount(), before);
}

// Two corrections are switched on and the other two are left unset, so the notes must show both
// answers: "Yes" for plane curvature and sea level, "No" for C&R and atmosphere.
TEST_F(VQXExport, ReducedPoints41WriteTheSettingNotes) {
    WriteJobSetting("PlaneCurvCorrection", "yes");
    WriteJobSetting("SeaLevelCorrection", "yes");
    WriteJobSetting("ScaleFactor", "0.9996");
    const double xyz[3] = {1234.5678, 2000, 30}, llh[3] = {0, 0, 0};
    AddPoint("12", xyz, llh);
    // With two decimals, 1234.5678 is first rounded to 1234.57 and then written with three places
    // as 1234.570. Writing it without that rounding would give 1234.568, which the last check
    // rules out.
    ASSERT_TRUE(Units()->SetPrecision(22, 2));
    std::string path = Output("red41.vqx");
    ASSERT_EQ(Export(ClassId::VExpRED41, path), 1u);
    std::vector<std::string> lines = LinesOf(testkit::ReadFileBytes(path));
    const std::vector<std::string> head = {
        "10NM>RED EXPORT 41",    "13CCPlane Curvature Correction: Yes",
        "13CPSea Lvl Corr: Yes", "13CPC&R Corr: No",
        "13CPAtmos Corr: No",    "06NM0.99960000",
    };
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7), head);
    // The short layout gives the identifier four columns and sets it to the right, so "12" has two
    // blanks before it.
    EXPECT_EQ(lines[7].substr(0, 8), "08KI  12");
    EXPECT_NE(lines[7].find("1234.570"), std::string::npos) << lines[7];
    EXPECT_EQ(lines[7].find("1234.568"), std::string::npos) << lines[7];
}

// The same seven lines come before the point as in a plane project; only the point's record
// changes, from "08KI" to "98XF". "1001" fills the four identifier columns, so no blank stands
// before it.
TEST_F(VQXExport, AGeographicProjectGetsLatitudeLongitudeRecords) {
    SetProjectMode(true, false);
    const double xyz[3] = {1, 2, 3}, llh[3] = {-0.7, 3.0, 25};
    AddPoint("1001", xyz, llh);
    std::string path = Output("red-llh.vqx");
    ASSERT_EQ(Export(ClassId::VExpRED41, path), 1u);
    std::vector<std::string> lines = LinesOf(testkit::ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7].substr(0, 8), "98XF1001");
}

// Unlike IdCase, each entry here is one that must fail, so the fault is never null.
struct RedIdCase {
    const char* what;
    const char* pointId;
    uint32_t exporter;
    const char* fault;
};

// "12345A" breaks both rules of the short layout, a letter and too many characters; the expected
// message shows that the letter is reported.
const RedIdCase kRedIds[] = {
    {"a letter in a short id", "1A", ClassId::VExpRED41, " contains alpha characters export is canceled"},
    {"a letter in a long short id", "12345A", ClassId::VExpRED41,
     " contains alpha characters export is canceled"},
    {"five digits", "12345", ClassId::VExpRED41, " is to large export is canceled"},
    {"fifteen characters", "STATION-15CHARS", ClassId::VExpRED57, " is to large export is canceled"},
};

TEST_F(VQXExport, ReducedPointIdentifiersMustFit) {
    for (const RedIdCase& c : kRedIds) {
        TearDown();
        SetUp();
        const double xyz[3] = {1, 2, 3}, llh[3] = {0, 0, 0};
        AddPoint(c.pointId, xyz, llh);
        std::string path = Output("red-ids.vqx");
        std::vector<std::string> boxes;
        {
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(Export(c.exporter, path), 0u) << c.what;
            boxes = watcher.Texts();
        }
        // A single box is expected here: these exporters do not add "Export Process Terminated" as
        // the raw-data exporters do for the same faults.
        EXPECT_EQ(boxes, std::vector<std::string>{std::string("Point ID  ") + c.pointId + " " + c.fault})
            << c.what;
        EXPECT_FALSE(Exists(path)) << c.what;
    }
}

// The names of a folder's files, sorted.
std::vector<std::string> FilesOf(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // The search's first answer is already in the structure when the loop starts, so the body runs
    // before the first FindNextFileA. Folders, "." and ".." among them, are left out.
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    // The order of a Windows search depends on the file system, so the names are sorted to make
    // the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

// A disk that fills up part way through the file (the export files' space seam): every
// exporter answers 0, and the file of an earlier export at that path is as it was, with no
// file of the failed export left in the folder; with room, the new file replaces it.
TEST_F(VQXExport, AFullDiskKeepsTheEarlierFile) {
    // The imported book gives the raw-data exporters something to write, and the four points do so
    // for the reduced-point exporters. Each output must be longer than 120 bytes, or the largest
    // space limit below would not stop it.
    ASSERT_EQ(Import(DataFile("roundtrip57.vqx")), 1u);
    const double xyz[3] = {1000, 2000, 30}, llh[3] = {0, 0, 0};
    for (const char* id : {"1", "2", "3", "4"})
        AddPoint(id, xyz, llh);
    // A folder of its own, so that FilesOf sees nothing but export files and any leftover shows
    // up.
    std::string outputs = folder.File("exports");
    ASSERT_TRUE(CreateDirectoryA(outputs.c_str(), nullptr));
    const std::string earlier = "the earlier export\r\n";
    for (uint32_t exporter : {ClassId::VExpVQX, ClassId::VExpVQX57, ClassId::VExpRED41, ClassId::VExpRED57}) {
        std::string path = outputs + "\\out.vqx";
        // Written anew for each exporter, since the successful export at the end of the previous
        // round has replaced it.
        ASSERT_TRUE(testkit::WriteFileBytes(path, earlier));
        // With 0 bytes the first write already fails; 40 and 120 let part of the file go out
        // before the space ends.
        for (int64_t space : {0, 40, 120}) {
            xchange::SetExportSpace(space);
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(Export(exporter, path), 0u) << exporter << " with " << space << " bytes";
            // The limit is lifted straight after the export, so it cannot affect the next one that
            // should succeed.
            xchange::SetExportSpace(-1);
            // A full disk is answered by the return value alone, with no message box.
            EXPECT_TRUE(watcher.Texts().empty()) << exporter;
            EXPECT_EQ(testkit::ReadFileBytes(path), earlier) << exporter << " with " << space << " bytes";
            EXPECT_EQ(FilesOf(outputs), std::vector<std::string>{"out.vqx"}) << exporter;
        }
        ASSERT_EQ(Export(exporter, path), 1u) << exporter;
        std::string written = testkit::ReadFileBytes(path);
        // The earlier text starts with "the ", so "00NM", the header code in each of the four
        // layouts, proves that the file was replaced.
        EXPECT_EQ(written.substr(0, 4), "00NM") << exporter;
        EXPECT_EQ(FilesOf(outputs), std::vector<std::string>{"out.vqx"}) << exporter;
    }
}

// A cancel, too, leaves the earlier file.
TEST_F(VQXExport, ACancelKeepsTheEarlierFile) {
    ASSERT_EQ(Import(DataFile("short.vqx")), 1u);
    std::string path = Output("kept.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "kept\r\n"));
    rdtest::RecordingProgress progress(3);
    EXPECT_EQ(Export(ClassId::VExpVQX57, path, &progress), 0u);
    EXPECT_EQ(testkit::ReadFileBytes(path), "kept\r\n");
}

// A text wider than its column moves the fields after it: a GPS raw observation's begin time
// of 11 characters in its 8 columns would have its latitude read from the epoch digits, a GPS
// observation's feature code of 20 characters its method digit from the code. Such a record
// stops the export with a message that names it and the column; the earlier file at the path
// stays. A last text that is too long only loses its tail, which moves nothing: a note of 70
// characters is written.
TEST_F(VQXExport, ARecordWhoseLineWouldNotReadBackStopsTheExport) {
    // The class and index of a case serve both to create the record and to set its text, so the
    // property must be declared by the record's own class and not by a base class.
    const struct {
        const char* what;
        uint32_t classId;
        uint16_t index;
        const char* text;
        const char* message; // none: exported
    } kCases[] = {
        {"a begin time of 11 characters", ClassId::VRecGPSRObs, RecGPSRObsProp::BeginTime, "10:15:30.25",
         "Record 1, GROBS - GPS Raw Observation, cannot be exported: from column 53 on, its line would be "
         "read back as something else (a text or a number is wider than its column)."},
        {"a feature code of 20 characters", ClassId::VRecGPSObs, RecGPSObsProp::FeatureCode,
         "FENCE POST NORTH 6A",
         "Record 1, GOBS - GPS Observation, cannot be exported: from column 117 on, its line would be read "
         "back as something else (a text or a number is wider than its column)."},
        {"a note of 70 characters", ClassId::VRecNote, RecNoteProp::Note,
         "a note that goes on and on beyond the sixty columns its line gives it", nullptr},
    };
    for (const auto& c : kCases) {
        TearDown();
        SetUp();
        // The record gets number 1 in a fresh project, which is the number the expected messages
        // name.
        AddRawRecord(1, c.classId, [&](VRtti* record) {
            rdtest::SetText(record, c.classId, c.index, c.text);
            double latitude = 1.302;
            if (c.classId == ClassId::VRecGPSRObs)
                SvrSetPropValue(record, ClassId::VRecGPSRObs, RecGPSRObsProp::Latitude, &latitude);
        });
        std::string path = Output("gps.vqx");
        ASSERT_TRUE(testkit::WriteFileBytes(path, "the earlier export\r\n"));
        std::vector<std::string> boxes;
        uint32_t answer;
        {
            rdtest::BoxWatcher watcher;
            answer = Export(ClassId::VExpVQX57, path);
            boxes = watcher.Texts();
        }
        if (!c.message) {
            EXPECT_EQ(answer, 1u) << c.what;
            EXPECT_TRUE(boxes.empty()) << c.what;
            // Only the first 60 characters are looked for, since the rest of the note is cut off
            // at the end of its line.
            EXPECT_NE(testkit::ReadFileBytes(path).find(std::string(c.text).substr(0, 60)),
                      std::string::npos);
            continue;
        }
        EXPECT_EQ(answer, 0u) << c.what;
        EXPECT_EQ(boxes, (std::vector<std::string>{c.message, "Export Process Terminated"})) << c.what;
        // The file was put there before the export, so finding it unchanged shows that the refused
        // export did not touch the path.
        EXPECT_EQ(testkit::ReadFileBytes(path), "the earlier export\r\n") << c.what;
    }
}

} // namespace
