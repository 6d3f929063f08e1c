// The data-collector importer on real project folders: numbering, the note rules, the
// correction notes of the long layout, the base receiver, the transformation binding, and
// every way a file fails, after which the reopened project is as it was before the file.
#include "xcsupport.h"

#include "objserver/classids.h"
#include "objserver/vstring.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recgpssetup.h"
#include "recschema/recjob.h"
#include "recschema/recnote.h"
#include "recschema/rectarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xctest::DataFile;
using xctest::Row;

// Header line for the files the tests write themselves. It takes no record number of its own:
// followed by two note lines, it gives rows 1 and 2 only.
const std::string kShortHeader = "00NMVQX41     V03-05000007-Mar-01 09:05 111111";
// Ten of these feet are about 3.048006 m against 3.048 m for ten international feet. The 6e-6 gap
// is far above the 1e-9 tolerance of the checks, so a mix-up of the two feet fails.
constexpr double kUSFoot = 1200.0 / 3937.0; // metres, by the US survey foot's definition

using xctest::Binding;

class VQXImport : public xctest::ImportFolder {};

// Expected rows of short.vqx in a project without records. The list is compared whole, so order,
// number, class and two-character code must all match, and its length also serves as the expected
// number of progress calls.
const std::vector<Row> kShortRows = {
    {1, ClassId::VRecJob, "NM"},          {2, ClassId::VRecNote, "  "},
    {3, ClassId::VRecTarget, "NM"},       {4, ClassId::VRecNote, "  "},
    {5, ClassId::VRecTarget, "NM"},       {6, ClassId::VRecNote, "  "},
    {7, ClassId::VRecTarget, "NM"},       {8, ClassId::VRecNote, "CP"},
    {9, ClassId::VRecStation, "NM"},      {10, ClassId::VRecBackBearing, "NM"},
    {11, ClassId::VRecObservation, "NM"}, {12, ClassId::VRecObservationMC, "MC"},
    {13, ClassId::VRecScale, "NM"},       {14, ClassId::VRecNote, "NM"},
};

TEST_F(VQXImport, AShortFileIsNumberedFromOne) {
    rdtest::RecordingProgress progress;
    EXPECT_EQ(Import(DataFile("short.vqx"), &progress), 1u);
    EXPECT_EQ(Rows(), kShortRows);
    // The job record keeps the full path of the file it was imported from, not just the file's
    // name.
    EXPECT_EQ(TextOfRecord(1, ClassId::VRecJob, RecJobProp::DosFile), DataFile("short.vqx"));
    ASSERT_EQ(progress.calls.size(), 14u);
    EXPECT_EQ(progress.calls[0].text, "VQX record import 1  records");
    EXPECT_EQ(progress.calls[13].text, "VQX record import 14  records");
    // The percentage here is the running record count, not the share of the file done: the last of
    // 14 records shows 14, not 100.
    EXPECT_EQ(progress.calls[13].percent, 14);
}

// A progress that keeps every text it is shown (adding a reference, as the interface allows):
// what it keeps must stay the text of its own call.
class KeepingProgress final : public VProgress {
public:
    // Gives back the one reference per text that Progress added, so a text lives as long as this
    // object.
    ~KeepingProgress() {
        for (VString* text : kept)
            text->Release();
    }
    // The text arrives with a reference that this method must release. Its own reference is added
    // first, because releasing first could destroy the text before it is kept. Returning false
    // lets the import go on.
    bool Progress(VString* text, uint16_t) override {
        if (!text) return false;
        kept.push_back(text->AddRef());
        text->Release();
        return false;
    }
    std::vector<VString*> kept;
};

// The texts are compared only after the import has ended. Were one string object rewritten for
// each record, every kept entry would by then read 14 and the first comparison would fail.
TEST_F(VQXImport, AProgressThatKeepsItsTextsKeepsEachCallsOwnText) {
    KeepingProgress progress;
    ASSERT_EQ(Import(DataFile("short.vqx"), &progress), 1u);
    ASSERT_EQ(progress.kept.size(), kShortRows.size());
    for (size_t k = 0; k < progress.kept.size(); ++k)
        EXPECT_EQ(std::string(progress.kept[k]->GetText()),
                  "VQX record import " + std::to_string(k + 1) + "  records");
}

// Target heights of 10 are read at three points of one file: record 3 before any unit note, record
// 5 after the note with digits and text, and record 7 after the note with a digit alone.
TEST_F(VQXImport, ADistanceUnitNoteSetsTheUnitForItsDigitsOnly) {
    ASSERT_EQ(Import(DataFile("short.vqx")), 1u);
    EXPECT_EQ(TextOfRecord(4, ClassId::VRecNote, RecNoteProp::Note), "3:US Feet:");
    // Record 3 comes before the unit note in record 4, so its height stays 10.0; a unit change
    // does not reach back to earlier records.
    EXPECT_NEAR(RealOfRecord(3, ClassId::VRecTarget, RecTargetProp::TargetHeight), 10.0, 1e-9);
    // "13DU3:US Feet:" makes the distance unit 2, US feet; "13DU7" leaves it.
    EXPECT_NEAR(RealOfRecord(5, ClassId::VRecTarget, RecTargetProp::TargetHeight), 10 * kUSFoot, 1e-9);
    EXPECT_NEAR(RealOfRecord(7, ClassId::VRecTarget, RecTargetProp::TargetHeight), 10 * kUSFoot, 1e-9);
}

// The larger number is added first, so the test tells the highest number from the last added
// (which would give 8) and from the row count (which would give 3). Fourteen records from 121 on
// end at 134.
TEST_F(VQXImport, RecordsFollowTheHighestRecordNumber) {
    AddRawRecord(120);
    AddRawRecord(7);
    ASSERT_EQ(Import(DataFile("short.vqx")), 1u);
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 2 + kShortRows.size());
    EXPECT_EQ(rows[2].number, 121u);
    EXPECT_EQ(rows[2].classId, ClassId::VRecJob);
    EXPECT_EQ(rows.back().number, 134u);
}

// The field book's settings 1, 0 and 1 become the notes Yes, No and Yes in records 2 to 4,
// directly before the scale in record 5.
TEST_F(VQXImport, TheLongLayoutPutsCorrectionNotesBeforeTheScale) {
    SetBook(FieldBookProp::SeaLevelCorr, 1);
    SetBook(FieldBookProp::CurvRefractionCorr, 0);
    SetBook(FieldBookProp::AtmosphereCorr, 1);
    rdtest::RecordingProgress progress;
    ASSERT_EQ(Import(DataFile("long.vqx"), &progress), 1u);
    const std::vector<Row> expected = {
        {1, ClassId::VRecJob, "NM"},  {2, ClassId::VRecNote, "CP"},  {3, ClassId::VRecNote, "CP"},
        {4, ClassId::VRecNote, "CP"}, {5, ClassId::VRecScale, "NM"}, {6, ClassId::VRecNote, "CP"},
        {7, ClassId::VRecNote, "NM"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(TextOfRecord(2, ClassId::VRecNote, RecNoteProp::Note), "Sea Lvl Corr: Yes");
    EXPECT_EQ(TextOfRecord(3, ClassId::VRecNote, RecNoteProp::Note), "C&R Corr: No");
    EXPECT_EQ(TextOfRecord(4, ClassId::VRecNote, RecNoteProp::Note), "Atmos Corr: Yes");
    // This note comes from the file itself, which is why it says No although the book's setting is
    // 1. Of the seven rows, three are added notes, leaving the four progress calls checked below.
    EXPECT_EQ(TextOfRecord(6, ClassId::VRecNote, RecNoteProp::Note), "Atmos Corr: No");
    // The added notes are not counted.
    EXPECT_EQ(progress.calls.size(), 4u);
}

// Record 3 is the added receiver. It stands directly before the first station and has mode 0 where
// record 2 has mode 1; the second station, record 5, gets none before it.
TEST_F(VQXImport, ABaseReceiverCopyGoesBeforeTheFirstGPSStation) {
    // One importer object serves both files, because the remembered receiver line lives in the
    // importer and not in the project.
    VImpVQX* importer = NewImporter();
    ASSERT_EQ(ImportWith(importer, DataFile("gps.vqx")), 1u);
    const std::vector<Row> expected = {
        {1, ClassId::VRecGPSInst, "NM"},    {2, ClassId::VRecGPSInst, "NM"},
        {3, ClassId::VRecGPSInst, "NM"},    {4, ClassId::VRecGPSStation, "NM"},
        {5, ClassId::VRecGPSStation, "NM"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(TextOfRecord(3, ClassId::VRecGPSInst, RecGPSInstProp::Description), "Rover two");
    EXPECT_EQ(U32OfRecord(3, ClassId::VRecGPSInst, RecGPSInstProp::SerialNumber), 124u);
    EXPECT_EQ(U32OfRecord(3, ClassId::VRecGPSInst, RecGPSInstProp::ReceiverMode), 0u); // digit "1"
    EXPECT_EQ(U32OfRecord(2, ClassId::VRecGPSInst, RecGPSInstProp::ReceiverMode), 1u); // digit "2"

    // The same importer remembers the rover line for the next file.
    ASSERT_EQ(ImportWith(importer, DataFile("gps-stations.vqx")), 1u);
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    // Numbering goes on from the five rows of the first file, and the receiver is again put in
    // before the station.
    EXPECT_EQ(rows[5], (Row{6, ClassId::VRecGPSInst, "NM"}));
    EXPECT_EQ(rows[6], (Row{7, ClassId::VRecGPSStation, "NM"}));
    EXPECT_EQ(TextOfRecord(6, ClassId::VRecGPSInst, RecGPSInstProp::Description), "Rover two");
}

TEST_F(VQXImport, ATransformationLineBindsTheProject) {
    ASSERT_EQ(Import(DataFile("site-a.vqx")), 1u);
    const std::vector<Row> expected = {{1, ClassId::VRecTransform, "NM"}, {2, ClassId::VRecNote, "NM"}};
    EXPECT_EQ(Rows(), expected);
    // The first text keeps its two trailing spaces while the second is expected without any, so
    // the comparison is sensitive to padding.
    Binding bound = {1, 1, 1, 1, DataFile("harbour.xfm"), "Harbour Road grids  ", "Site A"};
    EXPECT_EQ(ProjectBinding(), bound);

    // A second transformation line for the same field book becomes a note.
    ASSERT_EQ(Import(DataFile("site-a.vqx")), 1u);
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The line is kept as raw text in the note, including its leading code and padding; the first
    // 15 characters are enough to recognise it. The binding must stay that of the first import.
    EXPECT_EQ(rows[2], (Row{3, ClassId::VRecNote, "  "}));
    EXPECT_EQ(TextOfRecord(3, ClassId::VRecNote, RecNoteProp::Note).substr(0, 15), "97NMharbour    ");
    EXPECT_EQ(ProjectBinding(), bound);
}

// The name with its extension must lead to the same path as the bare name used in site-a.vqx,
// without a second extension being appended.
TEST_F(VQXImport, ATransformationNamedWithItsExtensionIsTheSameFile) {
    const std::string path =
        WriteLines("site-a-ext.vqx",
                   {"00NMVQX41     V03-05000007-Mar-01 09:05 111111",
                    "97NMharbour.xfm         Harbour Road grids  Site A              1", "13NMon site A"});
    ASSERT_EQ(Import(path), 1u);
    EXPECT_EQ(ProjectBinding(),
              (Binding{1, 1, 1, 1, DataFile("harbour.xfm"), "Harbour Road grids  ", "Site A"}));
}

TEST_F(VQXImport, AFileWithoutTransformationBindsAFreshProjectToNone) {
    ASSERT_EQ(Import(DataFile("plain.vqx")), 1u);
    // The third value is 1 here as it is after a transformation import: a project bound to none is
    // no longer fresh, and a later file with a transformation is refused.
    EXPECT_EQ(ProjectBinding(), (Binding{0, 0, 1, 0, "", "", ""}));
}

struct RefusedCase {
    const char* what;
    const char* first; // imported before, or none
    const char* file;
    const char* message;
};

// The first, fourth and fifth cases need an earlier file, since the refusal depends on the binding
// it left. The other two fail in a fresh project on the transformation file alone.
const RefusedCase kRefused[] = {
    {"another datum", "site-a.vqx", "site-b.vqx",
     "Specified datum cannot change from previously specified datum"},
    {"a missing transformation file", nullptr, "no-such-grid.vqx", "Invalid XFM file specified on import"},
    {"a file name outside the folder", nullptr, "grid-outside.vqx", "Invalid XFM file specified on import"},
    {"a transformation in a project without one", "plain.vqx", "site-a.vqx", "This is not an XFM project"},
    {"no transformation in a project with one", "site-a.vqx", "plain.vqx", "This is not an XFORM file"},
};

TEST_F(VQXImport, ARefusedFileIsBackedOutWhole) {
    for (const RefusedCase& c : kRefused) {
        // Each case needs a fresh project, because a binding left by the previous case would
        // change the outcome. The framework has already set up the first one, so the loop tears
        // down before it sets up.
        TearDown();
        SetUp();
        if (c.first) {
            ASSERT_EQ(Import(DataFile(c.first)), 1u) << c.what;
        }
        // Taken after the earlier import, so that file's records and binding must survive the
        // back-out.
        Snapshot before = Take();
        std::vector<std::string> boxes;
        {
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(Import(DataFile(c.file)), 0u) << c.what;
            boxes = watcher.Texts();
        }
        // The order counts: the reason comes first, then the back-out message.
        const std::vector<std::string> expected = {
            c.message, "Due to unforeseen error conditions this import has been backed out"};
        EXPECT_EQ(boxes, expected) << c.what;
        ExpectAsBefore(before);
    }
}

TEST_F(VQXImport, ACancelBacksTheFileOut) {
    ASSERT_EQ(Import(DataFile("plain.vqx")), 1u);
    std::vector<std::string> lines = {kShortHeader};
    // Eighty notes leave thirty unread when the progress cancels at its 50th call, so the cancel
    // falls in the middle of the file.
    for (int k = 1; k <= 80; ++k)
        lines.push_back("13NMnote " + std::to_string(k));
    std::string path = WriteLines("eighty.vqx", lines);
    Snapshot before = Take();
    rdtest::RecordingProgress progress(50);
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(Import(path, &progress), 0u);
        boxes = watcher.Texts();
    }
    EXPECT_EQ(progress.calls.size(), 50u);
    // A cancel gives the back-out message alone, with no reason before it.
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Due to unforeseen error conditions this import has been backed out"});
    ExpectAsBefore(before);
}

struct DamagedCase {
    const char* what;
    // A std::string rather than a C string, because one case holds a NUL character that would end
    // a C string early.
    std::string line7;
};

// The first line is 4 + 296 = 300 characters long. In the second, the NUL is joined on as a single
// character, so the text after it stays part of the line.
const DamagedCase kDamaged[] = {
    {"a line of 300 characters", "13NM" + std::string(296, 'x')},
    {"a NUL character", std::string("13NMbad") + '\0' + "tail"},
};

TEST_F(VQXImport, ADamagedLineStopsTheImportNamingIt) {
    for (const DamagedCase& c : kDamaged) {
        TearDown();
        SetUp();
        ASSERT_EQ(Import(DataFile("plain.vqx")), 1u);
        std::vector<std::string> lines = {kShortHeader, "13NM2", "13NM3", "13NM4",
                                          "13NM5",      "13NM6", c.line7, "13NM8"};
        std::string path = WriteLines("damaged.vqx", lines);
        Snapshot before = Take();
        std::vector<std::string> boxes;
        {
            rdtest::BoxWatcher watcher;
            EXPECT_EQ(Import(path), 0u) << c.what;
            boxes = watcher.Texts();
        }
        // The question of the damaged line, answered no: nothing of the file.
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        // Only the start of the message is compared, so the text after it is free to differ.
        EXPECT_EQ(boxes[0].rfind("Line 7 of " + path + " cannot be read", 0), 0u) << boxes[0];
        ExpectAsBefore(before);
    }
}

// The prefix of 4 and 251 more characters make 255. The short line after it shows that reading
// goes on at the right place, with no remainder of the long line becoming a record.
TEST_F(VQXImport, ALineOf255CharactersIsRead) {
    std::string path = WriteLines("full.vqx", {kShortHeader, "13NM" + std::string(251, 'n'), "13NMnext"});
    ASSERT_EQ(Import(path), 1u);
    const std::vector<Row> expected = {{1, ClassId::VRecNote, "NM"}, {2, ClassId::VRecNote, "NM"}};
    EXPECT_EQ(Rows(), expected);
}

// Unlike a refused or cancelled file, these two fail silently: the result is 0 and no message box
// appears.
TEST_F(VQXImport, AFileThatDoesNotOpenOrIsEmptyChangesNothing) {
    Snapshot before = Take();
    std::string empty = WriteLines("empty.vqx", {});
    rdtest::BoxWatcher watcher;
    EXPECT_EQ(Import(folder.File("missing.vqx")), 0u);
    EXPECT_EQ(Import(empty), 0u);
    EXPECT_TRUE(watcher.Texts().empty());
    EXPECT_EQ(Rows(), before.rows);
    EXPECT_EQ(ProjectBinding(), before.binding);
}

} // namespace
