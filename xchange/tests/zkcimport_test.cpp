// The card importer on real project folders: the job header of a book without a job, the
// kept lines and their numbering, the layout from the first line, the project check, and
// the back-out after a record that cannot be read or a cancel.
#include "xcsupport.h"

#include "objserver/classids.h"
#include "recschema/neebase.h"
#include "recschema/recjob.h"
#include "recschema/recnote.h"
#include "recschema/recscale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xctest::Binding;
using xctest::DataFile;
using xctest::Row;

// Runs card images into a project store and checks the rows, property values, progress calls and
// message boxes that result. The accepting tests import prepared cards and read the records back
// by number. The refusing tests take a Snapshot, expect ImportCard to return 0 and let
// ExpectAsBefore reopen the store to prove that nothing stayed behind. The station line below is
// one the importer can read; tests that need a damaged file put it ahead of the bad line.
const std::string kStation =
    "M,12:00:00,1,1.500,20,1013.25,1000.000,2000.000,100.000,0,0,x,30,a,b,c,d,e,f,g,h";

class ZKCImport : public xctest::ImportFolder {};

TEST_F(ZKCImport, AnEmptyBookGetsTheJobHeaderFirst) {
    // One correction is on and the others are off, so that the header notes must show both a Yes
    // (record 2) and a No (record 4).
    SetBook(FieldBookProp::SeaLevelCorr, 1);
    SetBook(FieldBookProp::CurvRefractionCorr, 0);
    SetBook(FieldBookProp::AtmosphereCorr, 0);
    rdtest::RecordingProgress progress;
    ASSERT_EQ(ImportCard(DataFile("card.zkc"), &progress), 1u);
    // Records 1 to 5 are the header and 6 to 11 come from the card.
    const std::vector<Row> expected = {
        {1, ClassId::VRecJob, ""},       {2, ClassId::VRecNote, "CP"},
        {3, ClassId::VRecNote, "CP"},    {4, ClassId::VRecNote, "CP"},
        {5, ClassId::VRecScale, "NM"},   {6, ClassId::VRecNote, "TS"},
        {7, ClassId::VRecStation, "IC"}, {8, ClassId::VRecNote, "IC"},
        {9, ClassId::VRecTarget, "IC"},  {10, ClassId::VRecObservation, "F1"},
        {11, ClassId::VRecNote, "NM"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(TextOfRecord(1, ClassId::VRecJob, RecJobProp::JobId), "Harbour");
    EXPECT_EQ(TextOfRecord(2, ClassId::VRecNote, RecNoteProp::Note), "Sea Lvl Corr: Yes");
    EXPECT_EQ(TextOfRecord(4, ClassId::VRecNote, RecNoteProp::Note), "Atmos Corr: No");
    EXPECT_NEAR(RealOfRecord(5, ClassId::VRecScale, RecScaleProp::ScaleFactor), 1.0, 1e-12);
    EXPECT_NEAR(RealOfRecord(7, ClassId::VNEEBase, NEEBaseProp::Northing), 1000.0, 1e-9);
    EXPECT_EQ(TextOfRecord(11, ClassId::VRecNote, RecNoteProp::Note), "Check pin");
    // Only the card's six records are reported, not the five of the header.
    ASSERT_EQ(progress.calls.size(), 6u);
    EXPECT_EQ(progress.calls.back().text, "VQX record import 6  records");
    // A project without data becomes one with data and no transformation.
    EXPECT_EQ(ProjectBinding(), (Binding{0, 0, 1, 0, "", "", ""}));
}

TEST_F(ZKCImport, ABookWithAJobGetsNoHeader) {
    AddRawRecord(1, ClassId::VRecJob);
    ASSERT_EQ(ImportCard(DataFile("card.zkc")), 1u);
    std::vector<Row> rows = Rows();
    // The job already there plus the card's six records make 7. The numbering goes on from the
    // existing job, so the first card record gets number 2.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], (Row{2, ClassId::VRecNote, "TS"}));
}

TEST_F(ZKCImport, AFirstLineStartingWithAReadsTheLongLayout) {
    AddRawRecord(1, ClassId::VRecJob);
    ASSERT_EQ(ImportCard(DataFile("card-long.zkc")), 1u);
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], (Row{3, ClassId::VRecStation, "IC"}));
    // Northing and easting differ, so a layout read with its columns shifted or swapped would show
    // here.
    EXPECT_NEAR(RealOfRecord(3, ClassId::VNEEBase, NEEBaseProp::Northing), 1000.0, 1e-9);
    EXPECT_NEAR(RealOfRecord(3, ClassId::VNEEBase, NEEBaseProp::Easting), 2000.0, 1e-9);
    EXPECT_EQ(rows[5].classId, ClassId::VRecObservation);
}

TEST_F(ZKCImport, AProjectBoundToATransformationRefusesCards) {
    // This import binds the project to a transformation, which the refusal depends on. The
    // snapshot is taken after it, so the rows it brought in must survive.
    ASSERT_EQ(Import(DataFile("site-a.vqx")), 1u);
    Snapshot before = Take();
    std::vector<std::string> boxes;
    {
        // The watcher answers boxes only while it lives, so the block spans just the import; the
        // texts are copied out before it ends.
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ImportCard(DataFile("card.zkc")), 0u);
        boxes = watcher.Texts();
    }
    const std::vector<std::string> expected = {"This is not an XFORM file,\nProject is XFORM style project",
                                               "Error in zkc import - import terminated"};
    EXPECT_EQ(boxes, expected);
    ExpectAsBefore(before);
}

TEST_F(ZKCImport, ARecordThatCannotBeReadBacksTheFileOut) {
    std::vector<std::string> lines = {"B,CARD IMAGE", kStation};
    for (int k = 3; k <= 11; ++k)
        lines.push_back("N,note_" + std::to_string(k));
    // Here the station flag is 7, where the readable station line has 0.
    lines.push_back("M,12:00:00,1,1.500,20,1013.25,1000,2000,100,7,0,x,30,a,b,c,d,e,f,g,h");
    // A readable line after the bad one: neither it nor the lines before may be kept once the
    // import is refused. As the book has no job, a job header must not remain either.
    lines.push_back("N,after");
    std::string path = WriteLines("bad-station.zkc", lines);
    Snapshot before = Take();
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ImportCard(path), 0u);
        boxes = watcher.Texts();
    }
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Line 12 of " + path +
                                       " cannot be read: the station flag is neither 0 nor 1.\n\nLeave "
                                       "it out, and any other line of this file that cannot be read, and "
                                       "import the rest of the file?\nNo imports nothing of this file."});
    ExpectAsBefore(before);
}

TEST_F(ZKCImport, ACancelBacksTheFileOut) {
    Snapshot before = Take();
    // Cancels at the third progress call. The whole card makes six, as the first test shows, so
    // the import is stopped midway.
    rdtest::RecordingProgress progress(3);
    EXPECT_EQ(ImportCard(DataFile("card.zkc"), &progress), 0u);
    EXPECT_EQ(progress.calls.size(), 3u);
    ExpectAsBefore(before);
}

TEST_F(ZKCImport, ADamagedCardLineIsNamed) {
    std::string path = WriteLines("long-line.zkc", {"B,CARD IMAGE", kStation, "N," + std::string(300, 'x')});
    Snapshot before = Take();
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ImportCard(path), 0u);
        boxes = watcher.Texts();
    }
    ASSERT_EQ(boxes.size(), 1u);
    // Only the start of the text is compared, so the line number and path are fixed while the
    // wording of the reason is left open.
    EXPECT_EQ(boxes[0].rfind("Line 3 of " + path + " cannot be read", 0), 0u) << boxes[0];
    ExpectAsBefore(before);
}

} // namespace
