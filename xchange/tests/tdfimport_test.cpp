// The text-format importer on real project folders: definitions written into a definitions
// folder, data files read through the importer made as the main program makes it, and the
// records asserted after the folder is reopened. Record identification, the field forms,
// missing values, passes, numbering, station source points, the project check, and the stops
// that back an import out.
#include "cimptdf.h"
#include "tdfvalues.h"
#include "xcsupport.h"

#include "childprocess.h"

#include "baselib/asciicase.h"
#include "objserver/classids.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recjob.h"
#include "recschema/recnote.h"
#include "recschema/recobservation.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using xctest::Definition;
using xctest::Row;

// Write turns each of these into a "Field::" section. A null terminatedBy selects "Fixed Length",
// and then length counts; otherwise terminatedBy names a separator or a separator group. length is
// text because it is stored as text, and it stays "" for a terminated field.
struct FieldDef {
    const char* name;
    const char* terminatedBy; // none: fixed length
    const char* length;
    const char* tag;
    const char* missingValue; // none: "Setmissingto" "Null"
};

// One record kind, as Write stores it. layout is a list of field or separator group names, each
// ended by a comma, and it goes into both the record layout and the alias layout. passName stands
// last with a default, so that tables which number their passes can leave it out.
struct RecordDef {
    const char* name;
    const char* identifier;
    int pass;
    int variableOrder;
    const char* layout;
    const char* classDescription;
    std::vector<std::pair<const char*, const char*>> links; // property label, field
    const char* passName = nullptr;                         // the pass's section; none: pass
};

// Station "PT": point id and description; observation "PX": target point, slope distance
// (missing: 0) and record view (an enumeration); both in pass 1, each field ended by its
// comma (which it consumes) or by the end of the record.
const std::vector<FieldDef> kPointFields = {
    {"Id", "Comma", "", "", nullptr}, {"Desc", "Comma", "", "", nullptr}, {"Tp", "Comma", "", "", nullptr},
    {"SD", "Comma", "", "", "0"},     {"View", "Comma", "", "", nullptr},
};
// With these, "PX2,12.5,3" gives target point "2", slope distance "12.5" and view "3" once the
// identifier "PX" is taken off, and "PT1,Stn one" gives point id "1" and description "Stn one".
const std::vector<RecordDef> kPointRecords = {
    {"STN", "PT", 1, 0, "Id,Desc,", "STN - Station details", {{"PointID", "Id"}, {"Feat Code", "Desc"}}},
    {"OBS",
     "PX",
     1,
     0,
     "Tp,SD,View,",
     "OBS - Observation",
     {{"Trgt Pt ID", "Tp"}, {"Slp Dist", "SD"}, {"Record View", "View"}}},
};

// Adds a folder of definitions to the import fixture and keeps hold of the definitions and
// importers a test makes. Some tests call TearDown and SetUp themselves to start over in the
// middle, so both must work more than once on one fixture object.
class TdfImport : public xctest::ImportFolder {
protected:
    void SetUp() override {
        ImportFolder::SetUp();
        definitions = folder.File("defs");
        CreateDirectoryA(definitions.c_str(), nullptr);
    }
    // Importers are deleted while the base fixture still stands, and the base is torn down last.
    void TearDown() override {
        for (VImport* importer : tdfImporters)
            SvrDeleteObject(importer);
        // Clearing matters because TearDown can run several times in one test: pointers left here
        // would be deleted a second time on the next round.
        tdfImporters.clear();
        documents.clear();
        ImportFolder::TearDown();
    }

    // A definition named name for ".txt" files in the definitions folder.
    void Write(const std::string& file, const std::string& name, const std::vector<RecordDef>& records,
               const std::vector<FieldDef>& fields, const char* terminator = "013010") {
        documents.push_back(std::make_unique<Definition>(definitions + "\\" + file));
        Definition& d = *documents.back();
        d.Text("TDF Description", "File Type", "Raw Data");
        d.Text("TDF Description", "Name", name);
        d.Text("TDF Description", "Extension", "txt");
        d.Text("Record", "Record ID", "Terminated");
        d.Text("Record", "Terminated By", "<END>");
        d.Flag("Record", "Multiline", 0);
        // Separators and terminators can be given as three-digit decimal character codes: "013010"
        // is carriage return and line feed, "010" a line feed alone, and "044" below is the comma.
        // The semicolon is written as itself.
        d.Text("Terminators::<END>", "Value", terminator);
        d.Flag("Field", "Fields Tagged", 0);
        d.Flag("Field", "Fields Variable", 0);
        d.Flag("Field", "Fields Optional", 0);
        d.Text("Seperator::Comma", "Value", "044");
        d.Text("Seperator::Semi", "Value", ";");
        // A group is used by name like a single separator, and either of its members then matches.
        d.Text("SepGroups::Sep", "Seperators", "Comma,Semi");
        // A vector rather than a map, so that passes are written in the order in which the records
        // first name them, not sorted by name.
        std::vector<std::pair<std::string, std::string>> passRecords; // name, its records
        for (const RecordDef& r : records) {
            std::string pass = r.passName ? r.passName : std::to_string(r.pass);
            std::string section = std::string("Record::") + r.name;
            d.Text(section, "Identifier", r.identifier);
            d.Flag(section, "Ignorecase", 0);
            d.Flag(section, "Live", 0);
            d.Flag(section, "Variablefieldorder", r.variableOrder);
            d.Text(section, "Record Layout", r.layout);
            d.Text(section, "Field Alias Layout", r.layout);
            auto known = std::find_if(passRecords.begin(), passRecords.end(),
                                      [&](const auto& entry) { return entry.first == pass; });
            // The insertion can move the vector's storage, so the iterator is taken again from
            // insert before it is used.
            if (known == passRecords.end()) known = passRecords.insert(passRecords.end(), {pass, ""});
            // Records sharing a pass gather in one list with a comma after each name: the point
            // records give "STN,OBS," for pass "1".
            known->second += std::string(r.name) + ",";
            // The link section is named by pass, record and class description, for example
            // "Import::1::STN::STN - Station details". In it each property label maps to its
            // record and field, as in "PointID" to "|STN|  Id".
            std::string links = "Import::" + pass + "::" + r.name + "::" + r.classDescription;
            for (const auto& link : r.links)
                d.Text(links, link.first, std::string("|") + r.name + "|  " + link.second);
        }
        // The pass lists are written only now, after the loop over the records, because a later
        // record may still add its name to an earlier pass.
        for (const auto& pass : passRecords)
            d.Text("Import::" + pass.first, "Pass Records", pass.second);
        for (const FieldDef& f : fields) {
            std::string section = std::string("Field::") + f.name;
            d.Text(section, "Tag", f.tag);
            d.Flag(section, "Ignorecase", 0);
            d.Text(section, "FieldProp", f.terminatedBy ? "Terminated by" : "Fixed Length");
            d.Text(section, "Fixed Length", f.length);
            d.Text(section, "Terminatedby", f.terminatedBy ? f.terminatedBy : "");
            d.Text(section, "Data Type", "STRING");
            // "Value" makes the text under the next key stand in for an empty field. A null
            // missingValue writes "Null" instead, with an empty value.
            d.Text(section, "Setmissingto", f.missingValue ? "Value" : "Null");
            d.Text(section, "Value", f.missingValue ? f.missingValue : "");
        }
        d.Close();
    }
    void WritePoints() { Write("points.tdf", "Points", kPointRecords, kPointFields); }

    // Returns an importer that the fixture owns and deletes in TearDown, so a test must not delete
    // it. When creation fails, the test is marked failed, null is returned and nothing is kept for
    // deletion.
    VImport* NewTdfImporter() {
        VXchange::Ctor record = {{0}, nullptr, 0};
        auto* importer = static_cast<VImport*>(SvrCreateObject(ClassId::VImpTDF, &record));
        EXPECT_NE(importer, nullptr);
        if (importer) tdfImporters.push_back(importer);
        return importer;
    }
    // The file through the importer, by the entry the importer lists for that name.
    uint32_t ImportText(const std::string& path, const char* name = "Points", VProgress* progress = nullptr,
                        VImport* importer = nullptr) {
        // Without a given importer each call gets a fresh one, so nothing an importer remembers,
        // such as its last station, passes from one call to the next. A test that needs that
        // memory passes its own importer.
        if (!importer) importer = NewTdfImporter();
        return ImportTextWith(importer, definitions, path, name, progress);
    }
    // Writes the bytes exactly as given, so each test chooses its own line ends and may leave the
    // last one out. The path is returned even if the write fails, which only marks the test as
    // failed.
    std::string WriteData(const char* name, const std::string& bytes) {
        std::string path = folder.File(name);
        EXPECT_TRUE(testkit::WriteFileBytes(path, bytes));
        return path;
    }

    std::string definitions;
    std::vector<std::unique_ptr<Definition>> documents;
    std::vector<VImport*> tdfImporters;
};

TEST_F(TdfImport, RecordsAreToldApartByTheirIdentifiers) {
    WritePoints();
    // "PAjunk,3" matches neither "PT" nor "PX" and must leave no record and no gap in the numbers.
    // The blanks after "Stn one" must be dropped, and in "PX3,," both the distance and the view
    // are empty.
    std::string path = WriteData("survey.txt", "PT1,Stn one   \r\nPAjunk,3\r\nPX2,12.5,3\r\nPX3,,\r\n");
    rdtest::RecordingProgress progress;
    ASSERT_EQ(ImportText(path, "Points", &progress), 1u);
    Reopen();
    // The import puts a job record of its own ahead of the data, so the first data line becomes
    // record 2.
    const std::vector<Row> expected = {
        {1, ClassId::VRecJob, "XD"},
        {2, ClassId::VRecStation, "XD"},
        {3, ClassId::VRecObservation, "XD"},
        {4, ClassId::VRecObservation, "XD"},
    };
    EXPECT_EQ(Rows(), expected);
    // "Harbour" stands in neither the definition nor the data file, so the job record cannot have
    // taken it from the text.
    EXPECT_EQ(TextOfRecord(1, ClassId::VRecJob, RecJobProp::JobId), "Harbour");
    EXPECT_EQ(TextOfRecord(2, ClassId::VNEEBase, NEEBaseProp::PointId), "1");
    EXPECT_EQ(TextOfRecord(2, ClassId::VRecStation, RecStationProp::StationDescription), "Stn one");
    EXPECT_EQ(TextOfRecord(3, ClassId::VRecObservation, RecObservationProp::TargetPointId), "2");
    EXPECT_NEAR(RealOfRecord(3, ClassId::VRecObservation, RecObservationProp::SlopeDistance), 12.5, 1e-12);
    EXPECT_EQ(U32OfRecord(3, ClassId::VRecObservation, RecObservationProp::RecordView), 3u);
    // An observation after a station takes the station as its source point.
    EXPECT_EQ(TextOfRecord(3, ClassId::VRecObservation, RecObservationProp::SourcePointId), "1");
    // A missing slope distance takes the field's "Value".
    EXPECT_EQ(TextOfRecord(4, ClassId::VRecObservation, RecObservationProp::TargetPointId), "3");
    EXPECT_NEAR(RealOfRecord(4, ClassId::VRecObservation, RecObservationProp::SlopeDistance), 0.0, 1e-12);
    // The job record is checked for these flags as well as the three records read from the file.
    for (uint32_t number = 1; number <= 4; ++number) {
        EXPECT_EQ(U32OfRecord(number, ClassId::VRecBase, RecBaseProp::EditEnable), 1u) << number;
        EXPECT_EQ(U32OfRecord(number, ClassId::VRecBase, RecBaseProp::UseForReduction), 1u) << number;
    }
    EXPECT_EQ(U32OfRecord(3, ClassId::VRecBase, RecBaseProp::RecordType), 9u);
    // One progress call for each imported data record: neither the skipped line nor the job record
    // adds to the count of 3 in the last text.
    ASSERT_EQ(progress.calls.size(), 3u);
    EXPECT_EQ(progress.calls[2].text, "Defined record import -> imported  3   records");
    EXPECT_EQ(progress.calls[2].percent, 3);
}

// One target record "P" (the only record, so its identifier is consumed, not compared): a
// height ended by the group of comma and semicolon, then the rest of the record.
const std::vector<FieldDef> kHeightFields = {{"Ht", "Sep", "", "", nullptr},
                                             {"Rest", "Comma", "", "", nullptr}};
// "Rest" is in the layout but has no link, so its text is read past and reaches no property.
const std::vector<RecordDef> kHeightRecords = {
    {"TGT", "P", 1, 0, "Ht,Rest,", "TARGET - Target details", {{"Trgt Ht", "Ht"}}}};

// Pairs the terminator as the definition spells it with the bytes that the data file really holds.
struct TerminatorCase {
    const char* terminator;
    const char* lineEnd;
};

TEST_F(TdfImport, FieldsEndAtTheirTerminatorGroupOrRecordEnd) {
    for (TerminatorCase c : {TerminatorCase{"013010", "\r\n"}, TerminatorCase{"010", "\n"}}) {
        // Each round starts from a new project folder. Otherwise the second terminator would add
        // to the records of the first, and the row numbers expected below would be wrong.
        TearDown();
        SetUp();
        Write("heights.tdf", "Heights", kHeightRecords, kHeightFields, c.terminator);
        std::string end = c.lineEnd;
        // The last record ends at the end of the file without its terminator.
        std::string path = WriteData("heights.txt", "P12.5,7" + end + "X12.5;7" + end + "P4.25;1");
        ASSERT_EQ(ImportText(path, "Heights"), 1u) << c.terminator;
        Reopen();
        const std::vector<Row> expected = {{1, ClassId::VRecJob, "XD"},
                                           {2, ClassId::VRecTarget, "XD"},
                                           {3, ClassId::VRecTarget, "XD"},
                                           {4, ClassId::VRecTarget, "XD"}};
        EXPECT_EQ(Rows(), expected) << c.terminator;
        // "P12.5,7" ends the height at the comma and "X12.5;7" at the semicolon, so both give
        // 12.5. The X line counts as a record because a sole record's identifier is not compared.
        // "P4.25;1" gives 4.25 although no terminator follows it.
        const double heights[] = {12.5, 12.5, 4.25};
        // Record 1 is the job, so the k-th height belongs to record k + 2.
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(RealOfRecord(k + 2, ClassId::VRecTarget, RecTargetProp::TargetHeight), heights[k],
                        1e-12)
                << c.terminator << " record " << k + 2;
    }
}

TEST_F(TdfImport, TaggedFieldsAreFoundInAnyOrder) {
    // The tags are what tell the fields apart once their order is free: "T=" marks the target
    // point and "S=" the slope distance.
    const std::vector<FieldDef> fields = {{"Tp", "Comma", "", "T=", nullptr},
                                          {"SD", "Comma", "", "S=", nullptr}};
    // The second number, 1, sets "Variablefieldorder" for this record alone. The layout still
    // lists Tp before SD, while the first data line holds them the other way round.
    const std::vector<RecordDef> records = {
        {"OBS", "V", 1, 1, "Tp,SD,", "OBS - Observation", {{"Trgt Pt ID", "Tp"}, {"Slp Dist", "SD"}}}};
    Write("tagged.tdf", "Tagged", records, fields);
    std::string path = WriteData("tagged.txt", "VS=3.25,T=7\r\nVT=8,S=1.5\r\n");
    ASSERT_EQ(ImportText(path, "Tagged"), 1u);
    Reopen();
    // Fatal on purpose: the checks below read records 2 and 3, which must exist.
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(TextOfRecord(2, ClassId::VRecObservation, RecObservationProp::TargetPointId), "7");
    EXPECT_NEAR(RealOfRecord(2, ClassId::VRecObservation, RecObservationProp::SlopeDistance), 3.25, 1e-12);
    EXPECT_EQ(TextOfRecord(3, ClassId::VRecObservation, RecObservationProp::TargetPointId), "8");
    EXPECT_NEAR(RealOfRecord(3, ClassId::VRecObservation, RecObservationProp::SlopeDistance), 1.5, 1e-12);
}

TEST_F(TdfImport, EveryPassReadsTheWholeFile) {
    const std::vector<FieldDef> fields = {{"Text", "Comma", "", "", nullptr},
                                          {"Id", "Comma", "", "", nullptr}};
    const std::vector<RecordDef> records = {
        {"NOTE", "N", 1, 0, "Text,", "NOTE", {{"Note", "Text"}}},
        {"STN", "S", 2, 0, "Id,", "STN - Station details", {{"PointID", "Id"}}},
    };
    Write("passes.tdf", "Passes", records, fields);
    // Pass 1 takes only the N line, though it is the second in the file, and pass 2 then goes over
    // the file from its start for S1 and S2. So the note gets number 2 and the stations 3 and 4.
    std::string path = WriteData("passes.txt", "S1\r\nNfirst\r\nS2\r\n");
    ASSERT_EQ(ImportText(path, "Passes"), 1u);
    Reopen();
    const std::vector<Row> expected = {{1, ClassId::VRecJob, "XD"},
                                       {2, ClassId::VRecNote, "XD"},
                                       {3, ClassId::VRecStation, "XD"},
                                       {4, ClassId::VRecStation, "XD"}};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(TextOfRecord(2, ClassId::VRecNote, RecNoteProp::Note), "first");
    EXPECT_EQ(TextOfRecord(3, ClassId::VNEEBase, NEEBaseProp::PointId), "1");
    EXPECT_EQ(TextOfRecord(4, ClassId::VNEEBase, NEEBaseProp::PointId), "2");
}

// A pass is named by its section, whatever its digits: a pass named by a number of nine or
// eleven digits (whose six leading digits would otherwise count as a pass number to reach) or
// with leading zeros is read once and binds its fields; passes run in the order of their
// numbers, each once.
TEST_F(TdfImport, APassIsReadOnceByItsWholeName) {
    const std::vector<FieldDef> fields = {{"Text", "Comma", "", "", nullptr},
                                          {"Id", "Comma", "", "", nullptr}};
    // The cases give the note the larger pass, then the smaller one, then a number with leading
    // zeros against a plain one, and last a single pass shared by both records.
    const struct {
        const char* notePass;
        const char* stationPass;
    } kCases[] = {{"999999999", "12345678901"}, {"12345678901", "999999999"}, {"007", "2"}, {"1", "1"}};
    for (const auto& c : kCases) {
        TearDown();
        SetUp();
        // Both records say pass 1, but passName overrides that number in Write, so the sections
        // carry the names from the case.
        const std::vector<RecordDef> records = {
            {"NOTE", "N", 1, 0, "Text,", "NOTE", {{"Note", "Text"}}, c.notePass},
            {"STN", "S", 1, 0, "Id,", "STN - Station details", {{"PointID", "Id"}}, c.stationPass},
        };
        Write("passes.tdf", "Passes", records, fields);
        std::string path = WriteData("passes.txt", "S1\r\nNfirst\r\nS2\r\n");
        ASSERT_EQ(ImportText(path, "Passes"), 1u) << c.notePass;
        Reopen();
        // What was read is collected as text in record order. A pass that is read twice, or whose
        // fields are not bound, shows up as an extra or an empty entry.
        std::vector<std::string> read;
        for (const Row& row : Rows()) {
            if (row.classId == ClassId::VRecNote)
                read.push_back("note " + TextOfRecord(row.number, ClassId::VRecNote, RecNoteProp::Note));
            if (row.classId == ClassId::VRecStation)
                read.push_back("station " +
                               TextOfRecord(row.number, ClassId::VNEEBase, NEEBaseProp::PointId));
        }
        // The pass of the smaller number first (its six leading digits: 123456 before 999999);
        // one pass of both records reads them in the file's order.
        std::string first = c.notePass, second = c.stationPass;
        // Sameness is judged by the whole name, order by the pass number. "999999999" with
        // "12345678901" puts the stations first, the swapped case puts the note first, and "007"
        // with "2" compares 7 with 2, so the stations come first again.
        bool notesFirst =
            first == second ? false : xchange::PassNumberOf(first) < xchange::PassNumberOf(second);
        std::vector<std::string> expected =
            first == second ? std::vector<std::string>{"station 1", "note first", "station 2"}
            : notesFirst    ? std::vector<std::string>{"note first", "station 1", "station 2"}
                            : std::vector<std::string>{"station 1", "station 2", "note first"};
        EXPECT_EQ(read, expected) << c.notePass << " and " << c.stationPass;
    }
}

TEST_F(TdfImport, TheJobRecordAndTheFirstRecordFollowTheBook) {
    // The book already holds record 40, so the job record must continue with 41 and the station
    // with 42 instead of starting again from 1.
    AddRawRecord(40);
    WritePoints();
    ASSERT_EQ(ImportText(WriteData("one.txt", "PT1,x\r\n")), 1u);
    Reopen();
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (Row{41, ClassId::VRecJob, "XD"}));
    EXPECT_EQ(rows[2], (Row{42, ClassId::VRecStation, "XD"}));
}

// The last station belongs to one importer object: another importer knows none.
TEST_F(TdfImport, TheLastStationLastsForOneImporter) {
    WritePoints();
    // This importer is kept by the test and used for the first and the third import, with another
    // importer's run in between.
    VImport* first = NewTdfImporter();
    ASSERT_EQ(ImportText(WriteData("station.txt", "PT5,x\r\n"), "Points", nullptr, first), 1u);
    std::string observation = WriteData("observation.txt", "PX6,1,0\r\n");
    ASSERT_EQ(ImportText(observation, "Points"), 1u);
    ASSERT_EQ(ImportText(observation, "Points", nullptr, first), 1u);
    Reopen();
    // Each of the three imports writes a job record and one data record: 1 and 2, 3 and 4, 5 and
    // 6. Record 4 comes from the other importer and has no source point. Record 6 comes from the
    // first, which still remembers station "5".
    ASSERT_EQ(Rows().size(), 6u);
    EXPECT_EQ(TextOfRecord(4, ClassId::VRecObservation, RecObservationProp::SourcePointId), "");
    EXPECT_EQ(TextOfRecord(6, ClassId::VRecObservation, RecObservationProp::SourcePointId), "5");
}

TEST_F(TdfImport, AProjectBoundToATransformationFileIsRefused) {
    WritePoints();
    VRtti* rtti = static_cast<VRtti*>(static_cast<VObject*>(project));
    rdtest::SetU32(rtti, ClassId::VProject, ProjectProp::HasData, 1);
    rdtest::SetText(rtti, ClassId::VProject, ProjectProp::XFMFileName, "harbour.xfm");
    // Taken after the two properties are set, so that the comparison at the end covers only what
    // the import does.
    Snapshot before = Take();
    std::string path = WriteData("survey.txt", "PT1,x\r\n");
    // Declared outside the block so that the texts outlive the watcher, which is gone before they
    // are checked.
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ImportText(path), 0u);
        boxes = watcher.Texts();
    }
    // The order counts: first the reason for the refusal, then the message that the import has
    // ended.
    const std::vector<std::string> expected = {"This is not an XFORM file,\nProject is XFORM style project",
                                               "Import process terminated"};
    EXPECT_EQ(boxes, expected);
    ExpectAsBefore(before);
}

TEST_F(TdfImport, ACancelBacksTheImportOut) {
    WritePoints();
    Snapshot before = Take();
    std::string lines;
    for (int k = 1; k <= 8; ++k)
        lines += "PT" + std::to_string(k) + ",x\r\n";
    std::string path = WriteData("eight.txt", lines);
    // The argument makes the progress cancel at its fifth call. The file has eight records, so the
    // cancel falls in the middle of the import, with records already read.
    rdtest::RecordingProgress progress(5);
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ImportText(path, "Points", &progress), 0u);
        boxes = watcher.Texts();
    }
    // Exactly five calls: after the cancel the importer must not go on to the remaining lines.
    EXPECT_EQ(progress.calls.size(), 5u);
    // A cancel ends the import without a message, unlike the refusal and the invalid separator,
    // which each show one.
    EXPECT_TRUE(boxes.empty());
    ExpectAsBefore(before);
}

TEST_F(TdfImport, AnInvalidSeparatorStopsTheImportNamingItsLine) {
    // Id has a fixed length of one character, so it ends without consuming the separator behind
    // it. That leaves the separator for the group, which is an item of its own in the layout
    // "Id,Sep,Desc,".
    const std::vector<FieldDef> fields = {{"Id", nullptr, "1", "", nullptr},
                                          {"Desc", "Comma", "", "", nullptr}};
    const std::vector<RecordDef> records = {{"STN",
                                             "PT",
                                             1,
                                             0,
                                             "Id,Sep,Desc,",
                                             "STN - Station details",
                                             {{"PointID", "Id"}, {"Feat Code", "Desc"}}}};
    Write("grouped.tdf", "Grouped", records, fields);
    Snapshot before = Take();
    std::string lines;
    for (int k = 1; k <= 8; ++k)
        lines += "PT" + std::to_string(k) + (k % 2 ? "," : ";") + "x\r\n";
    std::string path = WriteData("grouped.txt", lines + "PT9:x\r\nPT1,y\r\n");
    std::vector<std::string> boxes;
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(ImportText(path, "Grouped"), 0u);
        boxes = watcher.Texts();
    }
    // The message names the group, not the character found, and counts lines from 1. The good line
    // after the bad one changes nothing.
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "invalid Separator : Sep \nPlease review sep group\nLine 9 of " + path});
    ExpectAsBefore(before);
}

// The definition of an entry: its name and the extension of the data file's own name.
TEST_F(TdfImport, TheDefinitionIsFoundByNameAndTheFilesExtension) {
    // A definition without a name or an extension, in a file that sorts before points.tdf: the
    // search must pass over it and still find the right one.
    documents.push_back(std::make_unique<Definition>(definitions + "\\aaa.tdf"));
    documents.back()->Text("Record", "Record ID", "Terminated");
    documents.back()->Close();
    WritePoints();
    // The folder name holds a dot, so for "survey" without an extension a search for the last dot
    // in the whole path would wrongly find ".2001".
    std::string job = folder.File("Job.2001");
    CreateDirectoryA(job.c_str(), nullptr);
    struct Case {
        std::string description, path;
        bool found;
    };
    // Name and extension both match without regard to case, and both must match. The data files
    // named here are never written, since only their paths count.
    const Case cases[] = {
        {"Points (*.txt) |*.txt|", job + "\\survey.txt", true},
        {"POINTS (*.TXT) |*.TXT|", job + "\\survey.TXT", true},
        {"Points (*.txt) |*.txt|", job + "\\survey", false},
        {"Points (*.txt) |*.txt|", job + "\\survey.dat", false},
        {"Heights (*.txt) |*.txt|", job + "\\survey.txt", false},
    };
    for (const Case& c : cases) {
        // A definition that is found comes back open, and the caller has to close it, as is done
        // at the end of the block.
        HINIFILE found = xchange::FindDefinition(definitions.c_str(), c.description.c_str(), c.path.c_str());
        EXPECT_EQ(found != nullptr, c.found) << c.description << " " << c.path;
        if (found) {
            char name[MAX_PATH] = "";
            ini_GetFileName(found, name, sizeof name);
            EXPECT_TRUE(baselib::AsciiEndsWithNoCase(name, "points.tdf")) << name;
            ini_Close(found, 0);
        }
    }
}

// A process that ran one text import ends once it has left the object server: the importer
// keeps nothing that outlives the import (the test program runs one import test in a process
// of its own and waits for it, with a bound).
TEST(TdfImportProcess, EndsAfterAnImport) {
    // The filter must repeat the fixture and test name exactly. The child does a complete import
    // of its own, and if it does not end within the bound it is reported as timed out.
    testkit::ChildResult child = testkit::RunChild(
        testkit::ThisProgramWith("--gtest_filter=TdfImport.RecordsAreToldApartByTheirIdentifiers"), 60000);
    ASSERT_TRUE(child.started);
    EXPECT_FALSE(child.timedOut) << child.output;
    EXPECT_EQ(child.exitCode, 0u) << child.output;
    // The exit code alone is not enough: if the named test were renamed, the filter would match
    // nothing and the child would still exit with 0. The text proves that one test really ran.
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
}

} // namespace
