// Imports generated data-collector files of 10 000 (three times) and 100 000 records
// (stations, targets and observations of the short layout) through the importer class 0x4503
// into fresh field books of one real project folder, each file one block of changes as the
// importer makes it, then reopens the folder and walks the raw-data lists. Prints the records a
// second at each size, the ratio of the per-record costs (near 1 when an import costs linear
// time), the engine's append rates of object rows measured by the dbengine benchmark in the
// same run (its own program, started as a child): durable, each row its own transaction, and
// inside one transaction, as an import's block is, one call a row and in batches, the better of
// the two being the engine's best; the engine's rates for the three rows that the store writes
// for each record of a list (object, membership, member row; in one transaction, one call a row
// and in batches); and the ratios of the import rate to them. Another field book takes 100 000
// points of a comma-separated file through the text-format importer (class 0x4505) and a
// definition written here; its cost a record is printed beside the data-collector import's.
#include "benchsupport.h"
#include "objtestkit.h"
#include "app/progress.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "testkit.h"
#include "nestcfg/nestcfg.h"
#include "xchange/xchange.h"

#include "childprocess.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using bench::IdOf;
using bench::NewList;
using bench::Now;
using bench::WindowsPath;

namespace {

constexpr int kShotsPerStation = 18;

class Silent final : public VProgress {
public:
    bool Progress(VString* text, uint16_t) override {
        if (text) text->Release();
        return false;
    }
};

// A short-layout file of records lines: a job, then stations each with a target height and
// its observations.
bool WriteFile(const std::string& path, int records) {
    FILE* file = fopen(path.c_str(), "w");
    if (!file) return false;
    fprintf(file, "00NMVQX41     V03-05000007-Mar-01 09:05 111111\n10NMBENCH\n");
    int written = 1;
    for (int station = 0; written < records; ++station) {
        fprintf(file, "02NM%4d%10.3f%10.3f%10.3f\n", station % 10000, 1000.0 + station, 5000.0, 100.0);
        if (++written < records) fprintf(file, "03NM%-10.3f\n", 1.3), ++written;
        for (int shot = 0; shot < kShotsPerStation && written < records; ++shot, ++written)
            fprintf(file, "09NM%4d%4d%10.3f%10.4f%10.4f\n", station % 10000, shot + 1, 30.0 + shot, 90.1234,
                    shot * 20.0);
    }
    fclose(file);
    return true;
}

VFieldBook* NewFieldBook(VDB* db, VString* profile) {
    VFieldBook::Ctor record = {{0},
                               1,
                               NewList(db, ClassId::VRawDataList),
                               NewList(db, ClassId::VPointList),
                               NewList(db, ClassId::VMru),
                               NewList(db, ClassId::VMru),
                               db,
                               profile};
    return static_cast<VFieldBook*>(db->CreateObject(ClassId::VFieldBook, &record));
}

// Seconds for the import, or a negative value when it failed.
double Import(VDB* db, VProject* project, VFieldBook* book, const std::string& path) {
    VXchange::Ctor record = {{0}, nullptr, 0};
    auto* importer = static_cast<VImpVQX*>(SvrCreateObject(ClassId::VImpVQX, &record));
    VObject* list = db->GetContainer(book->GetRawDataListId(), 0);
    if (!importer || !list) return -1;
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    FileTypeEntry entry = {nullptr, text.data(), nullptr, ClassId::VImpVQX};
    Silent progress;
    double start = Now();
    uint32_t result =
        importer->Import(&entry, db, static_cast<VDBContainerBase*>(list), project, book, &progress);
    double seconds = Now() - start;
    db->ReleaseObject(list);
    SvrDeleteObject(importer);
    return result == 1 ? seconds : -1;
}

// A definition of point lines "<id>,<description>": one station record without identifier,
// both fields ended by a comma or the line's end.
bool WriteDefinition(const std::string& path) {
    HINIFILE file = ini_OpenOrCreateFile(path.c_str());
    if (!file) return false;
    auto text = [&](const char* section, const char* key, const char* value) {
        ini_CreateEntryString(ini_CreateSection(file, section), key, value);
    };
    auto flag = [&](const char* section, const char* key, int value) {
        ini_PutEntryData(ini_CreateSection(file, section), key, &value, 1);
    };
    text("TDF Description", "File Type", "Raw Data");
    text("TDF Description", "Name", "Bench points");
    text("TDF Description", "Extension", "csv");
    text("Record", "Record ID", "Terminated");
    text("Record", "Terminated By", "<CRLF>");
    text("Terminators::<CRLF>", "Value", "013010");
    flag("Field", "Fields Tagged", 0);
    text("Seperator::Comma", "Value", "044");
    text("SepGroups::Comma only", "Seperators", "Comma");
    text("Record::STN", "Identifier", "");
    flag("Record::STN", "Live", 0);
    text("Record::STN", "Record Layout", "Id,Desc,");
    text("Record::STN", "Field Alias Layout", "Id,Desc,");
    for (const char* field : {"Field::Id", "Field::Desc"}) {
        text(field, "FieldProp", "Terminated by");
        text(field, "Terminatedby", "Comma");
        text(field, "Data Type", "STRING");
        text(field, "Setmissingto", "Null");
    }
    text("Import::1", "Pass Records", "STN,");
    text("Import::1::STN::STN - Station details", "PointID", "|STN|  Id");
    text("Import::1::STN::STN - Station details", "Feat Code", "|STN|  Desc");
    return ini_Close(file, 1) != 0;
}

bool WritePoints(const std::string& path, int points) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    for (int point = 1; point <= points; ++point)
        fprintf(file, "%d,Stake %d\r\n", point, point % 100);
    fclose(file);
    return true;
}

// Seconds for the text-format import, or a negative value when it failed.
double ImportText(VDB* db, VProject* project, VFieldBook* book, const std::string& definitions,
                  const std::string& path) {
    VXchange::Ctor record = {{0}, nullptr, 0};
    auto* importer = static_cast<VImport*>(SvrCreateObject(ClassId::VImpTDF, &record));
    VObject* list = db->GetContainer(book->GetRawDataListId(), 0);
    if (!importer || !list) return -1;
    std::vector<char> folderText(definitions.begin(), definitions.end()), pathText(path.begin(), path.end());
    folderText.push_back('\0');
    pathText.push_back('\0');
    char description[] = "Bench points (*.csv) |*.csv|";
    FileTypeEntry entry = {folderText.data(), pathText.data(), description, ClassId::VImpTDF};
    Silent progress;
    double start = Now();
    uint32_t result =
        importer->Import(&entry, db, static_cast<VDBContainerBase*>(list), project, book, &progress);
    double seconds = Now() - start;
    db->ReleaseObject(list);
    SvrDeleteObject(importer);
    return result == 1 ? seconds : -1;
}

uint32_t WalkList(VDB* db, int32_t bookId) {
    VObject* book = db->GetObject(bookId, 0);
    if (!book) return 0;
    VObject* list = db->GetContainer(static_cast<VFieldBook*>(book)->GetRawDataListId(), 0);
    uint32_t members = 0;
    if (list) {
        VDBContainerBase* raw = static_cast<VDBContainerBase*>(list);
        raw->SetIndex(kRecNumKey);
        for (int32_t id = raw->FirstId(); id != kNullObjectId; id = raw->NextId())
            ++members;
        db->ReleaseObject(list);
    }
    db->ReleaseObject(book);
    return members;
}

// The append rates that the dbengine benchmark prints, from its own run: durable (each row
// its own transaction), inside one transaction one call a row and in batches, and the rates of
// records (three rows each) in one transaction, one call a row and in batches.
struct AppendRates {
    double durable = 0, inTransaction = 0, batches = 0, records = 0, recordBatches = 0;
    // The engine's best rate of object rows inside a transaction.
    double Best() const { return std::max(inTransaction, batches); }
    double BestRecords() const { return std::max(records, recordBatches); }
};

AppendRates EngineAppendRates(const std::string& bench) {
    AppendRates rates;
    testkit::ChildResult run = testkit::RunChild("\"" + bench + "\\dbengine_bench.exe\"", 30 * 60 * 1000);
    const std::pair<const char*, double*> lines[] = {
        {"engine calls   (DbiAppendRecord):", &rates.durable},
        {"engine calls in a transaction   :", &rates.inTransaction},
        {"engine batch calls (256 rows)   :", &rates.batches},
        {"engine calls, one a row         :", &rates.records},
        {"engine batch calls, 256 rows    :", &rates.recordBatches}};
    bool complete = run.started && run.exitCode == 0;
    for (const auto& line : lines) {
        size_t at = run.output.find(line.first);
        if (at == std::string::npos)
            complete = false;
        else
            *line.second = atof(run.output.c_str() + at + strlen(line.first));
    }
    if (!complete) {
        fprintf(stderr, "the dbengine benchmark gave no append rates:\n%s\n", run.output.c_str());
        return AppendRates();
    }
    return rates;
}

} // namespace

int main() {
    const std::string bench = WindowsPath("TESSARUN_BUILD", ".") + "\\bench";
    objtest::RegisterClassServers(bench + "\\xchange_bench.lst",
                                  {"dbstore.dll", "geoxform.dll", "recschema.dll", "xchange.dll"});
    bool memory = false;
    const std::string folder =
        bench::ScratchFolder("tessarun-xchange-bench", bench + "\\xchange-project", &memory);
    const std::string store = folder + "\\Bench.dir";
    CreateDirectoryA(store.c_str(), nullptr);
    VDB* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    if (!db || !db->Create(store.c_str())) {
        fprintf(stderr, "cannot make the project store in %s\n", store.c_str());
        return 1;
    }
    printf("project store on %s\n", memory ? "a memory file system" : "the build's disk");
    VString* profile = SvrCreateStringW((folder + "\\xchange_bench.ini").c_str(), 0, -1);
    VProject* project = bench::NewProject(db, profile);
    int32_t projectId = IdOf(project);
    const int sizes[2] = {10000, 100000};
    double rates[2] = {0, 0};
    int32_t bookIds[2] = {0, 0};
    // The short import is made three times (into a book each) and its median taken: a run of a
    // fraction of a second is easily disturbed on a busy machine.
    for (int s = 0; s < 2; ++s) {
        std::string path = folder + "\\bench-" + std::to_string(sizes[s]) + ".vqx";
        if (!project || !WriteFile(path, sizes[s])) {
            fprintf(stderr, "cannot make the file %s\n", path.c_str());
            return 1;
        }
        std::vector<double> runs;
        for (int run = 0; run < (s == 0 ? 3 : 1); ++run) {
            VFieldBook* book = NewFieldBook(db, profile);
            if (!book) {
                fprintf(stderr, "cannot make a field book\n");
                return 1;
            }
            if (run == 0) bookIds[s] = IdOf(book);
            double seconds = Import(db, project, book, path);
            db->ReleaseObject(book);
            if (seconds <= 0) {
                fprintf(stderr, "the import of %s failed\n", path.c_str());
                return 1;
            }
            runs.push_back(sizes[s] / seconds);
            printf("%6d records imported in %7.2f s: %9.0f records/s, %.1f us a record\n", sizes[s], seconds,
                   runs.back(), 1e6 / runs.back());
        }
        std::sort(runs.begin(), runs.end());
        rates[s] = runs[runs.size() / 2];
    }
    const int points = sizes[1];
    const std::string definitions = folder + "\\definitions";
    CreateDirectoryA(definitions.c_str(), nullptr);
    const std::string pointsPath = folder + "\\bench-points.csv";
    VFieldBook* pointsBook = NewFieldBook(db, profile);
    if (!pointsBook || !WriteDefinition(definitions + "\\bench.tdf") || !WritePoints(pointsPath, points)) {
        fprintf(stderr, "cannot make the field book, the definition or the file %s\n", pointsPath.c_str());
        return 1;
    }
    int32_t pointsBookId = IdOf(pointsBook);
    double textSeconds = ImportText(db, project, pointsBook, definitions, pointsPath);
    db->ReleaseObject(pointsBook);
    if (textSeconds <= 0) {
        fprintf(stderr, "the text-format import of %s failed\n", pointsPath.c_str());
        return 1;
    }
    double textRate = points / textSeconds;
    printf("%6d points of a comma-separated file through a definition in %7.2f s: %.1f us a record "
           "(data-collector import: %.1f us a record; ratio %.2f)\n",
           points, textSeconds, 1e6 / textRate, 1e6 / rates[1], rates[1] / textRate);
    db->ReleaseObject(project);
    double start = Now();
    bool reopened = db->Close() && db->Open(store.c_str());
    uint32_t walked[2] = {reopened ? WalkList(db, bookIds[0]) : 0, reopened ? WalkList(db, bookIds[1]) : 0};
    uint32_t walkedPoints = reopened ? WalkList(db, pointsBookId) : 0;
    printf("reopened and walked the raw-data lists in %.2f s: %u, %u and %u records\n", Now() - start,
           walked[0], walked[1], walkedPoints);
    VObject* again = reopened ? db->GetContainer(projectId, 0) : nullptr;
    if (again) db->ReleaseObject(again);
    db->Close();
    SvrDeleteObject(db);
    profile->Release();
    SvrUnregisterClient();
    testkit::RemoveTree(folder);
    // The text-format import puts its job record before the points.
    if (walked[0] != uint32_t(sizes[0]) || walked[1] != uint32_t(sizes[1]) ||
        walkedPoints != uint32_t(points + 1)) {
        fprintf(stderr, "the lists do not hold every record imported\n");
        return 1;
    }
    printf("cost a record, 100 000 against 10 000 (the median of its three): ratio %.2f (1 is linear)\n",
           rates[0] / rates[1]);
    AppendRates append = EngineAppendRates(bench);
    if (append.durable <= 0 || append.inTransaction <= 0 || append.batches <= 0 || append.records <= 0 ||
        append.recordBatches <= 0)
        return 1;
    printf("engine appends of object rows (the dbengine benchmark): durable %9.0f rows/s; in a transaction "
           "%9.0f rows/s one call a row, %9.0f rows/s in batches of 256\n",
           append.durable, append.inTransaction, append.batches);
    printf("import rate at 100 000 / durable append rate: %.2f\n", rates[1] / append.durable);
    printf("import rate at 100 000 / in-transaction append rate, one call a row: %.2f, in batches: %.2f\n",
           rates[1] / append.inTransaction, rates[1] / append.batches);
    printf("import rate at 100 000 / the engine's best in-transaction append rate (%9.0f rows/s): %.2f\n",
           append.Best(), rates[1] / append.Best());
    printf("engine's rate for a record's three rows (object, membership, member row) in a transaction: "
           "%9.0f records/s one call a row, %9.0f records/s in batches; import rate at 100 000 / the better: "
           "%.2f\n",
           append.records, append.recordBatches, rates[1] / append.BestRecords());
    return 0;
}
