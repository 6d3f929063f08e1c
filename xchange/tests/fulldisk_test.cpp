// Every importer on a disk that fills up (the engine's write limit): the disk is full either
// when the page cache spills in the middle of a large file, so that a record cannot be stored,
// or only when the file's block is committed at its end. Each way the importer says why it
// stopped (the store's reason, a full disk) and that nothing was kept, and the project folder
// is byte for byte as before the file: no record of it, not even one of those the store had
// released into its cache, and the project's values as they were.
#include "xcsupport.h"

#include "dbengine/dbengine.h"
#include "objserver/classids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using xctest::DataFile;

const char kBackedOut[] = "Due to unforeseen error conditions this import has been backed out";
const char kFullDisk[] = "The disk is full";

enum class Importer { DataCollector, Text, Card };

struct FullDiskCase {
    const char* name;
    Importer importer;
    uint32_t room;     // bytes the database files may grow by during the import
    int records;       // records of the file
    uint32_t cacheKiB; // the engine's page cache (0: its own), small to make it spill
    bool failsEarly;   // a record cannot be stored (the cache spills), not only the block's commit
};

// Point lines "<id>,<description>" of one record kind without identifier: a station of the
// field book each.
void WritePointsDefinition(xctest::Definition& d) {
    d.Text("TDF Description", "File Type", "Raw Data");
    d.Text("TDF Description", "Name", "Points");
    d.Text("TDF Description", "Extension", "txt");
    d.Text("Record", "Record ID", "Terminated");
    d.Text("Record", "Terminated By", "<CRLF>");
    d.Text("Terminators::<CRLF>", "Value", "013010");
    d.Flag("Field", "Fields Tagged", 0);
    d.Text("Seperator::Comma", "Value", "044");
    d.Text("SepGroups::Comma only", "Seperators", "Comma");
    d.Text("Record::STN", "Identifier", "");
    d.Flag("Record::STN", "Live", 0);
    d.Text("Record::STN", "Record Layout", "Id,Desc,");
    d.Text("Record::STN", "Field Alias Layout", "Id,Desc,");
    for (const char* field : {"Field::Id", "Field::Desc"}) {
        d.Text(field, "FieldProp", "Terminated by");
        d.Text(field, "Terminatedby", "Comma");
        d.Text(field, "Data Type", "STRING");
        d.Text(field, "Setmissingto", "Null");
    }
    d.Text("Import::1", "Pass Records", "STN,");
    d.Text("Import::1::STN::STN - Station details", "PointID", "|STN|  Id");
    d.Text("Import::1::STN::STN - Station details", "Feat Code", "|STN|  Desc");
    d.Close();
}

class FullDiskImport : public xctest::ImportFolder, public testing::WithParamInterface<FullDiskCase> {
protected:
    void SetUp() override {
        ImportFolder::SetUp();
        definitions = folder.File("defs");
        CreateDirectoryA(definitions.c_str(), nullptr);
        document = std::make_unique<xctest::Definition>(definitions + "\\points.tdf");
        WritePointsDefinition(*document);
    }
    void TearDown() override {
        DbiLimitWrites(DBI_WRITES_UNLIMITED);
        DbiSetPageCache(0);
        document.reset();
        ImportFolder::TearDown();
    }

    // The file of the case: notes, card notes after a station, or point lines.
    std::string WriteFile(const FullDiskCase& c) {
        std::vector<std::string> lines;
        if (c.importer == Importer::DataCollector)
            lines.push_back("00NMVQX41     V03-05000007-Mar-01 09:05 111111");
        if (c.importer == Importer::Card) {
            lines.push_back("B,CARD IMAGE");
            lines.push_back(
                "M,12:00:00,1,1.500,20,1013.25,1000.000,2000.000,100.000,0,0,x,30,a,b,c,d,e,f,g,h");
        }
        for (int k = 1; k <= c.records; ++k) {
            const std::string n = std::to_string(k);
            lines.push_back(c.importer == Importer::DataCollector ? "13NMnote " + n
                            : c.importer == Importer::Card        ? "N,note_" + n
                                                                  : n + ",Stake " + n);
        }
        const char* names[] = {"notes.vqx", "points.txt", "notes.zkc"};
        return WriteLines(names[static_cast<int>(c.importer)], lines);
    }

    uint32_t Run(const FullDiskCase& c, const std::string& path) {
        if (c.importer == Importer::DataCollector) return Import(path);
        if (c.importer == Importer::Card) return ImportCard(path);
        VXchange::Ctor record = {{0}, nullptr, 0};
        auto* importer = static_cast<VImport*>(SvrCreateObject(ClassId::VImpTDF, &record));
        if (!importer) return 0;
        std::vector<char> folderText(definitions.begin(), definitions.end()),
            pathText(path.begin(), path.end());
        folderText.push_back('\0');
        pathText.push_back('\0');
        char description[] = "Points (*.txt)|*.txt|";
        FileTypeEntry entry = {folderText.data(), pathText.data(), description, ClassId::VImpTDF};
        VObject* list = db->GetContainer(fieldBook->GetRawDataListId(), 0);
        uint32_t result = list ? importer->Import(&entry, db.get(), static_cast<VDBContainerBase*>(list),
                                                  project, fieldBook, nullptr)
                               : 0;
        if (list) db->ReleaseObject(list);
        SvrDeleteObject(importer);
        return result;
    }

    // What the importer says: the text importer its own stop with the store's reason, the
    // others the store's failure and their back-out.
    void ExpectMessages(const FullDiskCase& c, const std::string& path,
                        const std::vector<std::string>& boxes) {
        const std::string notKept =
            "The records of " + path + " could not be kept in the project: " + kFullDisk + ".";
        if (c.importer == Importer::Text) {
            ASSERT_EQ(boxes.size(), 1u);
            if (!c.failsEarly) {
                EXPECT_EQ(boxes[0], notKept);
                return;
            }
            const std::string stop = std::string("OBJECT SAVE FAILED\n") + kFullDisk + "\nLine ";
            EXPECT_EQ(boxes[0].rfind(stop, 0), 0u) << boxes[0];
            EXPECT_NE(boxes[0].find(" of " + path), std::string::npos) << boxes[0];
            return;
        }
        ASSERT_EQ(boxes.size(), 2u);
        if (c.failsEarly) {
            EXPECT_EQ(boxes[0].rfind("Line ", 0), 0u) << boxes[0];
            const std::string why = " of " + path + " could not be stored in the project: " + kFullDisk + ".";
            EXPECT_NE(boxes[0].find(why), std::string::npos) << boxes[0];
        } else {
            EXPECT_EQ(boxes[0], notKept);
        }
        EXPECT_EQ(boxes[1], kBackedOut);
    }

    std::string definitions;
    std::unique_ptr<xctest::Definition> document;
};

TEST_P(FullDiskImport, BacksTheFileOutByteForByteAndSaysWhy) {
    const FullDiskCase& c = GetParam();
    // A project with records of its own, as the one the full disk was met in.
    ASSERT_EQ(Import(DataFile("plain.vqx")), 1u);
    const std::string path = WriteFile(c);
    Snapshot before = Take();
    DbiSetPageCache(c.cacheKiB); // from the reopening on
    const std::string bytes = StoreBytes();
    std::vector<std::string> boxes;
    DbiLimitWrites(c.room);
    {
        rdtest::BoxWatcher watcher;
        EXPECT_EQ(Run(c, path), 0u);
        boxes = watcher.Texts();
    }
    DbiLimitWrites(DBI_WRITES_UNLIMITED);
    ExpectMessages(c, path, boxes);
    EXPECT_TRUE(StoreBytes() == bytes) << "the project's database file changed";
    ExpectAsBefore(before);
}

INSTANTIATE_TEST_SUITE_P(
    Importers, FullDiskImport,
    testing::Values(FullDiskCase{"DataCollectorFullAtTheEnd", Importer::DataCollector, 0, 600, 0, false},
                    FullDiskCase{"DataCollectorFullInTheMiddle", Importer::DataCollector, 256 * 1024, 20000,
                                 2048, true},
                    FullDiskCase{"TextFullAtTheEnd", Importer::Text, 0, 600, 0, false},
                    FullDiskCase{"TextFullInTheMiddle", Importer::Text, 256 * 1024, 20000, 2048, true},
                    FullDiskCase{"CardFullAtTheEnd", Importer::Card, 0, 600, 0, false},
                    FullDiskCase{"CardFullInTheMiddle", Importer::Card, 256 * 1024, 20000, 2048, true}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

} // namespace
