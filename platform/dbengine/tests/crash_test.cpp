// Durability and atomicity under a killed process: a child appends, modifies and deletes rows
// and reports each call after it returned; the test kills it with TerminateProcess at a random
// moment, many times over one database. Every reported write must be found, every row must be
// whole (its text and BLOB agree with its version), at most the one call in flight at the
// kill may or may not have happened, and SQLite's integrity check must pass.
#include "child_modes.h"
#include "engine_fixture.h"

#include <sqlite3.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

using namespace enginetest;

namespace {

const char kTable[] = "Survey";
const int32_t kIdsPerRun = 1000000;

std::string CheckText(int32_t id, int32_t version) {
    return std::to_string(id) + "/" + std::to_string(version) + "/" + std::to_string(id ^ (version * 7919));
}

// 100 to 3099 bytes, so rows span one to several database pages.
std::string Payload(int32_t id, int32_t version) {
    size_t size = 100 + static_cast<size_t>((id * 7 + version * 13) % 3000);
    std::string bytes(size, '\0');
    for (size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<char>((id * 31 + version * 17 + k) & 0xFF);
    return bytes;
}

DBIResult CreateSurveyTable(hDBIDb database) {
    DBIResult result = CreateTable(
        database, kTable,
        {FieldDesc("ID", 1, DBI_FIELD_INT32), FieldDesc("VERSION", 2, DBI_FIELD_INT32),
         FieldDesc("CHECK_TEXT", 3, DBI_FIELD_TEXT, 48), FieldDesc("DATA", 4, DBI_FIELD_BLOB, 128)},
        {IndexDesc("ID", 1, true, true, false, {1})});
    if (result != DBI_OK) return result;
    DbiIndexDesc byVersion = IndexDesc("VERSION", 2, false, false, false, {2});
    return DbiAddIndex(database, nullptr, kTable, "PARADOX", &byVersion);
}

DBIResult FillRow(Record* record, int32_t id, int32_t version) {
    DBIResult result = record->PutInt32(1, id);
    if (result == DBI_OK) result = record->PutInt32(2, version);
    if (result == DBI_OK) result = record->PutText(3, CheckText(id, version));
    if (result == DBI_OK) result = record->PutBlob(4, Payload(id, version));
    return result;
}

struct Reporter {
    HANDLE file;
    void Line(char kind, int32_t id, int32_t version) {
        char line[64];
        int length = snprintf(line, sizeof line, "%c %ld %ld\n", kind, long(id), long(version));
        DWORD written = 0;
        WriteFile(file, line, length, &written, nullptr);
    }
};

} // namespace

namespace enginetest {

int CrashChild(const char* folder, int run, const char* reportFile) {
    Reporter report{CreateFileA(reportFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (report.file == INVALID_HANDLE_VALUE) return 2;
    hDBIDb database = nullptr;
    hDBICur cursor = nullptr;
    if (DbiInitFn(300, nullptr) != DBI_OK || OpenFolder(folder, &database) != DBI_OK ||
        OpenTable(database, kTable, &cursor) != DBI_OK)
        return 3;
    std::mt19937 random(static_cast<unsigned>(run) * 7919u);
    std::vector<int32_t> live;
    std::map<int32_t, int32_t> versions;
    for (int32_t step = 0; step < 100000; ++step) {
        int kind = step % 10;
        Record record(cursor);
        if (kind < 6 || live.empty()) {
            int32_t id = run * kIdsPerRun + step;
            if (FillRow(&record, id, 0) != DBI_OK || DbiAppendRecord(cursor, record.Data()) != DBI_OK)
                return 4;
            live.push_back(id);
            versions[id] = 0;
            report.Line('A', id, 0);
            continue;
        }
        size_t pick = random() % live.size();
        int32_t id = live[pick];
        Record key(cursor);
        key.PutInt32(1, id);
        if (DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), record.Data()) != DBI_OK) return 5;
        if (kind < 9) {
            int32_t version = versions[id] + 1;
            if (FillRow(&record, id, version) != DBI_OK ||
                DbiModifyRecord(cursor, record.Data(), 1) != DBI_OK)
                return 6;
            versions[id] = version;
            report.Line('M', id, version);
        } else {
            if (DbiDeleteRecord(cursor, nullptr) != DBI_OK) return 7;
            live.erase(live.begin() + pick);
            versions.erase(id);
            report.Line('D', id, 0);
        }
    }
    return 0;
}

} // namespace enginetest

namespace {

// What the reports of one run say: id → version, for rows that must exist; ids reported deleted.
struct Reported {
    std::map<int32_t, int32_t> present;
    std::vector<int32_t> deleted;
    size_t lines = 0;
};

Reported ReadReports(const std::string& path) {
    Reported reported;
    std::string text = testkit::ReadFileBytes(path);
    text.erase(text.find_last_of('\n') == std::string::npos ? 0
                                                            : text.find_last_of('\n') + 1); // torn last line
    std::istringstream lines(text);
    char kind;
    long id, version;
    while (lines >> kind >> id >> version) {
        ++reported.lines;
        if (kind == 'D') {
            reported.present.erase(id);
            reported.deleted.push_back(id);
        } else {
            reported.present[id] = version;
        }
    }
    return reported;
}

size_t CountLines(const std::string& path) {
    std::string text = testkit::ReadFileBytes(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string IntegrityCheck(const std::string& folder) {
    sqlite3* db = nullptr;
    std::string path = folder + "\\tables.sqlite3", answer;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            answer += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

class CrashTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DbiInitFn(300, nullptr), DBI_OK); }
    void TearDown() override { DbiExit(); }

    // Starts a child for the run and kills it once its report holds `reports` calls: the child
    // writes on while the count is looked at, so the kill lands between or inside its writes.
    void RunAndKill(int run, size_t reports, const std::string& reportFile) {
        PROCESS_INFORMATION child = {};
        ASSERT_TRUE(testkit::StartProcess("\"" + testkit::ThisProgram() + "\" --crash-child \"" +
                                              folder_.Path() + "\" " + std::to_string(run) + " \"" +
                                              reportFile + "\"",
                                          &child));
        testkit::WaitUntil(
            [&] {
                return CountLines(reportFile) >= reports ||
                       WaitForSingleObject(child.hProcess, 0) != WAIT_TIMEOUT;
            },
            60000);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(child.hProcess, &code);
        TerminateProcess(child.hProcess, 99);
        WaitForSingleObject(child.hProcess, 30000);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        ASSERT_EQ(code, DWORD(STILL_ACTIVE)) << "the child ended by itself with " << code;
    }

    // Compares the rows of one run with its reports.
    void CheckRun(int run, const Reported& reported) {
        hDBIDb database = nullptr;
        ASSERT_EQ(OpenFolder(folder_.Path(), &database), DBI_OK);
        hDBICur cursor = nullptr;
        ASSERT_EQ(OpenTable(database, kTable, &cursor), DBI_OK);
        Record low(cursor), high(cursor), record(cursor);
        low.PutInt32(1, run * kIdsPerRun);
        high.PutInt32(1, (run + 1) * kIdsPerRun);
        ASSERT_EQ(DbiSetRange(cursor, 1, low.Data(), 1, 1, high.Data(), 0), DBI_OK);
        std::map<int32_t, int32_t> found;
        while (DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()) == DBI_OK) {
            int32_t id = record.Int32(1), version = record.Int32(2);
            EXPECT_EQ(record.Text(3), CheckText(id, version)) << "torn row " << id;
            EXPECT_EQ(record.Blob(4), Payload(id, version)) << "torn BLOB of row " << id;
            found[id] = version;
        }
        int inFlight = 0; // rows that differ from the reports: at most the call being killed
        for (const auto& entry : reported.present) {
            auto row = found.find(entry.first);
            if (row == found.end())
                ++inFlight; // deleted by the unreported call
            else if (row->second == entry.second + 1)
                ++inFlight;
            else
                EXPECT_EQ(row->second, entry.second) << "reported modify of " << entry.first << " lost";
        }
        for (int32_t id : reported.deleted)
            EXPECT_EQ(found.count(id), 0u) << "reported delete of " << id << " lost";
        for (const auto& entry : found)
            if (!reported.present.count(entry.first)) ++inFlight; // appended by the unreported call
        EXPECT_LE(inFlight, 1) << "run " << run;
        ASSERT_EQ(DbiCloseDatabase(&database), DBI_OK);
    }

    testkit::TempFolder folder_{"dbk"};
};

TEST_F(CrashTest, EveryReportedWriteSurvivesAKillAtRandomPoints) {
    hDBIDb database = nullptr;
    ASSERT_EQ(OpenFolder(folder_.Path(), &database), DBI_OK);
    ASSERT_EQ(CreateSurveyTable(database), DBI_OK);
    ASSERT_EQ(DbiCloseDatabase(&database), DBI_OK);

    std::mt19937 random(20240611u); // fixed, so that the kill schedule replays
    // Kills land while the child starts and replays the log, between and inside writes, and
    // inside the checkpoints that move the log into the database file every 1000 pages.
    const int kRuns = 40;
    size_t totalReports = 0;
    for (int run = 1; run <= kRuns; ++run) {
        std::string reportFile = folder_.File("report" + std::to_string(run) + ".txt");
        size_t reports = random() % 200;
        RunAndKill(run, reports, reportFile);
        if (HasFatalFailure()) return;
        EXPECT_EQ(IntegrityCheck(folder_.Path()), "ok") << "after run " << run;
        Reported reported = ReadReports(reportFile);
        EXPECT_GE(reported.lines, reports) << "run " << run;
        totalReports += reported.lines;
        CheckRun(run, reported);
        if (HasFailure()) return;
    }
    EXPECT_GT(totalReports, size_t(kRuns));
    printf("killed %d times after %u reported calls in all\n", kRuns, static_cast<unsigned>(totalReports));
}

} // namespace
