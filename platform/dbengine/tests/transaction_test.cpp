// Transactions: counted begins joined into one transaction that only the outermost end
// commits; a killed process loses the whole open transaction and nothing before it; a roll
// back puts every table back and every cursor at its start.
#include "child_modes.h"
#include "engine_fixture.h"
#include "testkit.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <map>
#include <string>

using namespace enginetest;

namespace {

const char kLedger[] = "Ledger";
const char kJournal[] = "Journal";
const int32_t kRowsBefore = 25;
const int32_t kAppendsInTransaction = 100000;

DBIResult CreateLedger(hDBIDb database, const char* name) {
    return CreateTable(database, name,
                       {FieldDesc("ID", 1, DBI_FIELD_INT32), FieldDesc("AMOUNT", 2, DBI_FIELD_FLOAT),
                        FieldDesc("NOTE", 3, DBI_FIELD_TEXT, 40)},
                       {IndexDesc("ID", 1, true, true, false, {1})});
}

std::string NoteOf(int32_t id, int version) {
    return "row " + std::to_string(id) + " version " + std::to_string(version);
}

DBIResult AppendRow(hDBICur cursor, int32_t id, int version = 0) {
    Record record(cursor);
    DBIResult result = record.PutInt32(1, id);
    if (result == DBI_OK) result = record.PutFloat(2, id * 0.25 + version);
    if (result == DBI_OK) result = record.PutText(3, NoteOf(id, version));
    return result == DBI_OK ? DbiAppendRecord(cursor, record.Data()) : result;
}

// Every row of a table in primary-index order: id → its note.
std::map<int32_t, std::string> Rows(hDBICur cursor) {
    std::map<int32_t, std::string> rows;
    EXPECT_EQ(DbiSetToBegin(cursor), DBI_OK);
    Record record(cursor);
    while (DbiGetNextRecord(cursor, DBI_NO_LOCK, record.Data()) == DBI_OK)
        rows[record.Int32(1)] = record.Text(3);
    return rows;
}

std::map<int32_t, std::string> RowsBefore() {
    std::map<int32_t, std::string> rows;
    for (int32_t id = 1; id <= kRowsBefore; ++id)
        rows[id] = NoteOf(id, 0);
    return rows;
}

DBIResult SeekRow(hDBICur cursor, int32_t id, Record* found) {
    Record key(cursor);
    key.PutInt32(1, id);
    return DbiGetRecordForKey(cursor, 0, 0, 0, key.Data(), found->Data());
}

DBIResult ModifyRow(hDBICur cursor, int32_t id, int version) {
    Record record(cursor);
    DBIResult result = SeekRow(cursor, id, &record);
    if (result == DBI_OK) result = record.PutText(3, NoteOf(id, version));
    return result == DBI_OK ? DbiModifyRecord(cursor, record.Data(), 1) : result;
}

DBIResult DeleteRow(hDBICur cursor, int32_t id) {
    Record record(cursor);
    DBIResult result = SeekRow(cursor, id, &record);
    return result == DBI_OK ? DbiDeleteRecord(cursor, nullptr) : result;
}

} // namespace

namespace enginetest {

// Appends kAppendsInTransaction rows inside a transaction: "open" leaves it open, "commit"
// commits it, "nested" begins twice and ends once with a commit. Then it reports and waits.
int TransactionChild(const char* folder, const char* mode, const char* reportFile) {
    hDBIDb database = nullptr;
    hDBICur cursor = nullptr;
    if (DbiInitFn(300, nullptr) != DBI_OK || OpenFolder(folder, &database) != DBI_OK ||
        OpenTable(database, kLedger, &cursor) != DBI_OK)
        return 3;
    bool nested = strcmp(mode, "nested") == 0;
    if (DbiBeginTran(database) != DBI_OK || (nested && DbiBeginTran(database) != DBI_OK)) return 4;
    for (int32_t id = kRowsBefore + 1; id <= kRowsBefore + kAppendsInTransaction; ++id)
        if (AppendRow(cursor, id) != DBI_OK) return 5;
    if ((strcmp(mode, "commit") == 0 || nested) && DbiEndTran(database, DBI_END_COMMIT) != DBI_OK) return 6;
    if (!testkit::WriteFileBytes(reportFile, "done\n")) return 7;
    testkit::AwaitKill();
}

} // namespace enginetest

namespace {

class TransactionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(CreateLedger(database_, kLedger), DBI_OK);
        ASSERT_EQ(CreateLedger(database_, kJournal), DBI_OK);
        ASSERT_EQ(OpenTable(database_, kLedger, &ledger_), DBI_OK);
        ASSERT_EQ(OpenTable(database_, kJournal, &journal_), DBI_OK);
        for (int32_t id = 1; id <= kRowsBefore; ++id) {
            ASSERT_EQ(AppendRow(ledger_, id), DBI_OK);
            ASSERT_EQ(AppendRow(journal_, id), DBI_OK);
        }
    }
    void ReopenTables() {
        Reopen();
        ASSERT_EQ(OpenTable(database_, kLedger, &ledger_), DBI_OK);
        ASSERT_EQ(OpenTable(database_, kJournal, &journal_), DBI_OK);
    }

    hDBICur ledger_ = nullptr;
    hDBICur journal_ = nullptr;
};

TEST_F(TransactionTest, RollBackRestoresDeletedModifiedAndAppendedRowsOfEveryTable) {
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    for (int32_t id : {3, 4, 17, 25})
        ASSERT_EQ(DeleteRow(ledger_, id), DBI_OK);
    for (int32_t id : {1, 9, 24})
        ASSERT_EQ(ModifyRow(ledger_, id, 1), DBI_OK);
    ASSERT_EQ(AppendRow(ledger_, 900), DBI_OK);
    ASSERT_EQ(DeleteRow(journal_, 12), DBI_OK);
    ASSERT_EQ(ModifyRow(journal_, 13, 5), DBI_OK);
    ASSERT_EQ(DbiEmptyTable(database_, nullptr, kJournal, "PARADOX"), DBI_OK);
    EXPECT_EQ(Rows(ledger_).size(), size_t(kRowsBefore - 4 + 1));
    EXPECT_TRUE(Rows(journal_).empty());
    // Both cursors stand on a row when the roll back comes.
    Record record(ledger_);
    ASSERT_EQ(SeekRow(ledger_, 20, &record), DBI_OK);
    ASSERT_EQ(AppendRow(journal_, 7), DBI_OK);

    ASSERT_EQ(DbiEndTran(database_, DBI_END_ROLLBACK), DBI_OK);
    // Each cursor is at its start: the next row is the first.
    Record first(ledger_);
    ASSERT_EQ(DbiGetNextRecord(ledger_, DBI_NO_LOCK, first.Data()), DBI_OK);
    EXPECT_EQ(first.Int32(1), 1);
    EXPECT_EQ(first.Text(3), NoteOf(1, 0));
    Record journalFirst(journal_);
    ASSERT_EQ(DbiGetPriorRecord(journal_, DBI_NO_LOCK, journalFirst.Data()), DBI_AT_BEGIN);
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    EXPECT_EQ(Rows(journal_), RowsBefore());
    ReopenTables();
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    EXPECT_EQ(Rows(journal_), RowsBefore());
}

TEST_F(TransactionTest, NestedBeginsCommitOnlyAtTheOutermostEnd) {
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(AppendRow(ledger_, 500), DBI_OK);
    ASSERT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_OK); // the inner end commits nothing
    ASSERT_EQ(AppendRow(journal_, 501), DBI_OK);
    ASSERT_EQ(DbiEndTran(database_, DBI_END_ROLLBACK), DBI_OK);
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    EXPECT_EQ(Rows(journal_), RowsBefore());

    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(AppendRow(ledger_, 600), DBI_OK);
    ASSERT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_OK);
    ASSERT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_OK);
    ReopenTables();
    std::map<int32_t, std::string> expected = RowsBefore();
    expected[600] = NoteOf(600, 0);
    EXPECT_EQ(Rows(ledger_), expected);
}

TEST_F(TransactionTest, AnInnerRollBackSpendsTheTransactionUntilItsOutermostEnd) {
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(AppendRow(ledger_, 700), DBI_OK);
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(DeleteRow(journal_, 2), DBI_OK);
    ASSERT_EQ(DbiEndTran(database_, DBI_END_ROLLBACK), DBI_OK);
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    EXPECT_EQ(Rows(journal_), RowsBefore());
    // Spent: writes are refused, reads go on, the outermost commit reports the roll back.
    EXPECT_EQ(AppendRow(ledger_, 701), DBI_ERR_ROLLED_BACK);
    EXPECT_EQ(ModifyRow(ledger_, 5, 3), DBI_ERR_ROLLED_BACK);
    EXPECT_EQ(DbiEmptyTable(database_, nullptr, kLedger, "PARADOX"), DBI_ERR_ROLLED_BACK);
    EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_ERR_ROLLED_BACK);
    // After the outermost end the database writes again, each call on its own.
    EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_ERR_NO_TRANSACTION);
    ASSERT_EQ(AppendRow(ledger_, 702), DBI_OK);
    ReopenTables();
    std::map<int32_t, std::string> expected = RowsBefore();
    expected[702] = NoteOf(702, 0);
    EXPECT_EQ(Rows(ledger_), expected);
    EXPECT_EQ(Rows(journal_), RowsBefore());
}

TEST_F(TransactionTest, TablesMadeOrDeletedInsideARolledBackTransactionAreAsBefore) {
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(CreateLedger(database_, "Scratch"), DBI_OK);
    hDBICur scratch = nullptr;
    ASSERT_EQ(OpenTable(database_, "Scratch", &scratch), DBI_OK);
    ASSERT_EQ(AppendRow(scratch, 1), DBI_OK);
    ASSERT_EQ(DbiDeleteTable(database_, kJournal, "PARADOX"), DBI_OK);
    Record record(scratch);
    ASSERT_EQ(DbiEndTran(database_, DBI_END_ROLLBACK), DBI_OK);
    EXPECT_EQ(DbiGetNextRecord(scratch, DBI_NO_LOCK, record.Data()), DBI_ERR_TABLE_DELETED);
    hDBICur journal = nullptr;
    ASSERT_EQ(OpenTable(database_, kJournal, &journal), DBI_OK);
    EXPECT_EQ(Rows(journal), RowsBefore());
    hDBICur again = nullptr;
    EXPECT_EQ(OpenTable(database_, "Scratch", &again), DBI_ERR_NO_SUCH_TABLE);
}

TEST_F(TransactionTest, ClosingWithATransactionOpenRollsItBack) {
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    ASSERT_EQ(AppendRow(ledger_, 800), DBI_OK);
    ASSERT_EQ(DeleteRow(journal_, 1), DBI_OK);
    ReopenTables();
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    EXPECT_EQ(Rows(journal_), RowsBefore());
    EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_ERR_NO_TRANSACTION);
}

TEST_F(TransactionTest, EndsAndBeginsCheckTheirArguments) {
    EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_ERR_NO_TRANSACTION);
    EXPECT_EQ(DbiEndTran(database_, DBI_END_ROLLBACK), DBI_ERR_NO_TRANSACTION);
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    EXPECT_EQ(DbiEndTran(database_, 7), DBI_ERR_BAD_ARGUMENT);
    EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_OK);
    EXPECT_EQ(DbiBeginTran(nullptr), DBI_ERR_BAD_HANDLE);
    EXPECT_EQ(DbiEndTran(nullptr, DBI_END_COMMIT), DBI_ERR_BAD_HANDLE);
    char message[DBI_MESSAGE_SIZE];
    ASSERT_EQ(DbiGetErrorString(DBI_ERR_ROLLED_BACK, message), DBI_OK);
    EXPECT_STREQ(message, "The transaction has been rolled back; nothing of it was written");
}

// A disk that fills up (DbiLimitWrites): the files may grow by that many bytes more. Inside a
// transaction SQLite writes when its page cache spills and at the commit; either failure gives
// the whole transaction up, and every table is as before it. Outside one, the write that does
// not fit is the only one lost (each commit grows the write-ahead log, but over the room that a
// given-up transaction left in it). Lifting the limit lets the database write again.
struct FullDiskCase {
    const char* name;
    uint32_t room;          // bytes the files may grow by
    int32_t appends;        // rows appended inside the transaction
    uint32_t cacheKiB;      // the page cache (0: the engine's own), small to make it spill
    bool failsBeforeCommit; // the page cache spills into the full disk before the commit
};

class FullDiskTest : public TransactionTest, public testing::WithParamInterface<FullDiskCase> {
protected:
    void TearDown() override {
        DbiLimitWrites(DBI_WRITES_UNLIMITED);
        DbiSetPageCache(0);
        TransactionTest::TearDown();
    }
};

TEST_P(FullDiskTest, ATransactionThatDoesNotFitIsGivenUpWholeWithTheDisksReason) {
    const FullDiskCase& c = GetParam();
    DbiSetPageCache(c.cacheKiB);
    ReopenTables();
    DbiLimitWrites(c.room);
    ASSERT_EQ(DbiBeginTran(database_), DBI_OK);
    DBIResult first = DBI_OK;
    int32_t appended = 0;
    for (int32_t id = 1000; id < 1000 + c.appends && first == DBI_OK; ++id, ++appended)
        first = AppendRow(ledger_, id);
    if (c.failsBeforeCommit) {
        EXPECT_EQ(first, DBI_ERR_DISK_FULL) << "after " << appended << " rows";
        // Given up: nothing more is written until the outermost end, which tells so.
        EXPECT_EQ(AppendRow(journal_, 99), DBI_ERR_ROLLED_BACK);
        EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_ERR_ROLLED_BACK);
    } else {
        EXPECT_EQ(first, DBI_OK);
        EXPECT_EQ(DbiEndTran(database_, DBI_END_COMMIT), DBI_ERR_DISK_FULL);
    }
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    DbiLimitWrites(DBI_WRITES_UNLIMITED);
    ASSERT_EQ(AppendRow(journal_, 97), DBI_OK);
    ReopenTables();
    EXPECT_EQ(Rows(ledger_), RowsBefore());
    std::map<int32_t, std::string> journal = RowsBefore();
    journal[97] = NoteOf(97, 0);
    EXPECT_EQ(Rows(journal_), journal);
}

TEST_F(TransactionTest, OnAFullDiskAWriteOfItsOwnIsTheOnlyOneLost) {
    DbiLimitWrites(0);
    EXPECT_EQ(AppendRow(journal_, 98), DBI_ERR_DISK_FULL); // its commit would grow the log
    DbiLimitWrites(DBI_WRITES_UNLIMITED);
    ASSERT_EQ(AppendRow(journal_, 97), DBI_OK);
    ReopenTables();
    std::map<int32_t, std::string> journal = RowsBefore();
    journal[97] = NoteOf(97, 0);
    EXPECT_EQ(Rows(journal_), journal);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest,
                         testing::Values(FullDiskCase{"FullBeforeTheCommit", 0, 50, 0, false},
                                         FullDiskCase{"FullWhenTheCacheSpills", 256 * 1024, 60000, 2048,
                                                      true}),
                         [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

// A child appends 100 000 rows inside a transaction and is killed: what the mode ended
// decides what the folder holds afterwards.
struct KillCase {
    const char* mode;
    bool committed;
};

class TransactionKillTest : public testing::TestWithParam<KillCase> {};

TEST_P(TransactionKillTest, AKilledProcessKeepsOnlyWhatTheOutermostEndCommitted) {
    ASSERT_EQ(DbiInitFn(300, nullptr), DBI_OK);
    testkit::TempFolder folder("dbt");
    hDBIDb database = nullptr;
    hDBICur cursor = nullptr;
    ASSERT_EQ(OpenFolder(folder.Path(), &database), DBI_OK);
    ASSERT_EQ(CreateLedger(database, kLedger), DBI_OK);
    ASSERT_EQ(OpenTable(database, kLedger, &cursor), DBI_OK);
    for (int32_t id = 1; id <= kRowsBefore; ++id)
        ASSERT_EQ(AppendRow(cursor, id), DBI_OK);
    ASSERT_EQ(DbiCloseDatabase(&database), DBI_OK);

    std::string report = folder.File("report.txt");
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(testkit::StartProcess("\"" + testkit::ThisProgram() + "\" --transaction-child \"" +
                                          folder.Path() + "\" " + GetParam().mode + " \"" + report + "\"",
                                      &child));
    testkit::WaitUntil(
        [&] {
            return testkit::ReadFileBytes(report) == "done\n" ||
                   WaitForSingleObject(child.hProcess, 0) != WAIT_TIMEOUT;
        },
        300000);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    TerminateProcess(child.hProcess, 99);
    WaitForSingleObject(child.hProcess, 30000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(code, DWORD(STILL_ACTIVE)) << "the child ended by itself with " << code;

    ASSERT_EQ(OpenFolder(folder.Path(), &database), DBI_OK);
    ASSERT_EQ(OpenTable(database, kLedger, &cursor), DBI_OK);
    std::map<int32_t, std::string> rows = Rows(cursor);
    std::map<int32_t, std::string> expected = RowsBefore();
    if (GetParam().committed) {
        for (int32_t id = kRowsBefore + 1; id <= kRowsBefore + kAppendsInTransaction; ++id)
            expected[id] = NoteOf(id, 0);
    }
    EXPECT_EQ(rows.size(), expected.size());
    EXPECT_TRUE(rows == expected);
    uint32_t count = 0;
    ASSERT_EQ(DbiGetRecordCount(cursor, &count), DBI_OK);
    EXPECT_EQ(count, expected.size());
    EXPECT_EQ(DbiCloseDatabase(&database), DBI_OK);
    DbiExit();
}

INSTANTIATE_TEST_SUITE_P(Modes, TransactionKillTest,
                         testing::Values(KillCase{"open", false}, KillCase{"nested", false},
                                         KillCase{"commit", true}),
                         [](const testing::TestParamInfo<KillCase>& info) {
                             return std::string(info.param.mode);
                         });

} // namespace
