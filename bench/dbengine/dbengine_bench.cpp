// Appends 100 000 object rows (id, class id, flag, a 64-byte BLOB) to a fresh folder through
// the engine calls, then the same rows through SQLite directly, and prints both rates and
// their ratio. Both sides keep the same promise: every row is one transaction, synced to
// disk before the next begins (WAL, synchronous FULL, exclusive locking), into a table of the
// same shape with the same unique index, so the ratio is the cost of the engine's layer.
// Then the same appends through the engine inside one transaction (one sync at its commit,
// which is timed too), one call a row and in batches of 256 rows a call (DbiAppendRecords, as
// the store appends the rows that wait in a block), and the ratio of those rates to the
// durable one. Last, inside one transaction, the three rows that the store writes for each
// record a list holds (its object row, its membership in the layout of "ObjCnt", its member row
// in the layout of a list keyed by record number), one call a row and in batches: the engine's
// rates for records. The appends inside a transaction go to a folder on the host's memory file
// system when it has one, as the store of the import benchmark does, so that its rate and these
// are measured alike.
#include "dbengine/dbengine.h"

#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kRows = 100000;
// Rows a call in the batched appends, as the store's batch appender makes them.
const int kBatchRows = 256;

void Payload(int32_t id, uint8_t* bytes) {
    for (int k = 0; k < 64; ++k)
        bytes[k] = static_cast<uint8_t>(id * 31 + k);
}

double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

void RemoveFolder(const std::string& folder) {
    for (const char* name : {"tables.sqlite3", "tables.sqlite3-wal", "tables.sqlite3-journal",
                             "direct.sqlite3", "direct.sqlite3-wal", "direct.sqlite3-journal"})
        DeleteFileA((folder + "\\" + name).c_str());
    RemoveDirectoryA(folder.c_str());
}

// A fresh folder in the temporary folder, or on the host's memory file system when asked for
// and there is one. The name holds the process id, which a killed run of another day may have
// had: what such a run left there goes first.
std::string FreshFolder(const char* stem, bool inMemory = false) {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    if (inMemory && GetFileAttributesA("Z:\\dev\\shm") != INVALID_FILE_ATTRIBUTES)
        strcpy(base, "Z:\\dev\\shm\\");
    std::string folder = std::string(base) + stem + std::to_string(GetCurrentProcessId());
    RemoveFolder(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool Check(DBIResult result, const char* call) {
    if (result == DBI_OK) return true;
    char text[DBI_MESSAGE_SIZE];
    DbiGetErrorString(result, text);
    fprintf(stderr, "%s: 0x%04X %s\n", call, result, text);
    return false;
}

// The engine started, a database on the folder and an object table "Main" made there and
// opened; false on a failure.
bool OpenObjectTable(const std::string& folder, hDBIDb* database, hDBICur* cursor) {
    if (!Check(DbiInitFn(300, nullptr), "DbiInitFn") ||
        !Check(DbiOpenDatabase(nullptr, nullptr, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE, nullptr, database),
               "DbiOpenDatabase") ||
        !Check(DbiSetDirectory(*database, folder.c_str()), "DbiSetDirectory"))
        return false;
    DbiFieldDesc fields[4] = {{"OBJECT_ID", 1, DBI_FIELD_INT32, 0, 0},
                              {"CLASS_ID", 2, DBI_FIELD_INT32, 0, 0},
                              {"NOTIFY_FLAG", 3, DBI_FIELD_BOOL, 0, 0},
                              {"BLOB", 4, DBI_FIELD_BLOB, 128, DBI_BLOB_RAW_BYTES}};
    DbiIndexDesc primary = {"OBJECT_ID", 0, 1, 1, 0, 0, 1, {1}};
    DbiTableDesc table = {"Main", "PARADOX", 4, fields, 1, &primary};
    return Check(DbiCreateTable(*database, 1, &table), "DbiCreateTable") &&
           Check(DbiOpenTable(*database, "Main", "PARADOX", nullptr, DBI_OPEN_READ_WRITE, DBI_SHARE_EXCLUSIVE,
                              DBI_TRANSLATE_FIELD, cursor),
                 "DbiOpenTable");
}

// Puts the object row of that id in the buffer (a class id, the flag, a 64-byte BLOB open in it).
void FillObject(hDBICur cursor, uint8_t* record, int32_t id) {
    int32_t classId = 0x0601 + id % 7;
    DbiBool16 flag = 0;
    uint8_t payload[64];
    Payload(id, payload);
    DbiInitRecord(cursor, record);
    DbiPutField(cursor, 1, record, &id);
    DbiPutField(cursor, 2, record, &classId);
    DbiPutField(cursor, 3, record, &flag);
    DbiOpenBlob(cursor, record, 4, DBI_BLOB_WRITE);
    DbiPutBlob(cursor, record, 4, 0, sizeof payload, payload);
}

// Appends the object row of that id.
bool AppendObject(hDBICur cursor, uint8_t* record, int32_t id) {
    FillObject(cursor, record, id);
    bool appended = Check(DbiAppendRecord(cursor, record), "DbiAppendRecord");
    DbiFreeBlob(cursor, record, 4);
    return appended;
}

// Record buffers of one batch of appends.
struct Batch {
    std::vector<uint8_t> bytes;
    std::vector<const uint8_t*> records;
    Batch(size_t count, size_t size) : bytes(count * size), records(count) {
        for (size_t i = 0; i < count; ++i)
            records[i] = bytes.data() + i * size;
    }
    uint8_t* operator[](size_t i) { return const_cast<uint8_t*>(records[i]); }
};

// Appends the object rows of the ids from `first` on, `count` of them, in one call.
bool AppendObjects(hDBICur cursor, Batch& batch, int32_t first, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        FillObject(cursor, batch[i], first + static_cast<int32_t>(i));
    bool appended = Check(DbiAppendRecords(cursor, count, batch.records.data()), "DbiAppendRecords");
    for (uint32_t i = 0; i < count; ++i)
        DbiFreeBlob(cursor, batch[i], 4);
    return appended;
}

enum class Appends { Durable, InTransaction, BatchesInTransaction };

// Seconds for the appends through the engine: each its own transaction, or all in one, one
// call a row or kBatchRows rows a call; a negative value on a failure.
double AppendThroughEngine(const std::string& folder, Appends appends) {
    hDBIDb database = nullptr;
    hDBICur cursor = nullptr;
    if (!OpenObjectTable(folder, &database, &cursor)) return -1;
    DbiCursorProps props;
    DbiGetCursorProps(cursor, &props);
    std::vector<uint8_t> record(props.recordSize);
    Batch batch(kBatchRows, props.recordSize);
    bool inOneTransaction = appends != Appends::Durable;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    if (inOneTransaction && !Check(DbiBeginTran(database), "DbiBeginTran")) return -1;
    if (appends == Appends::BatchesInTransaction) {
        for (int32_t id = 1; id <= kRows; id += kBatchRows)
            if (!AppendObjects(cursor, batch, id,
                               static_cast<uint32_t>(std::min(kBatchRows, kRows + 1 - id))))
                return -1;
    } else {
        for (int32_t id = 1; id <= kRows; ++id)
            if (!AppendObject(cursor, record.data(), id)) return -1;
    }
    if (inOneTransaction && !Check(DbiEndTran(database, DBI_END_COMMIT), "DbiEndTran")) return -1;
    QueryPerformanceCounter(&end);
    uint32_t count = 0;
    DbiGetRecordCount(cursor, &count);
    DbiCloseDatabase(&database);
    DbiExit();
    if (count != kRows) {
        fprintf(stderr, "engine table holds %lu rows\n", static_cast<unsigned long>(count));
        return -1;
    }
    return Seconds(start, end);
}

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    fprintf(stderr, "%s: %s\n", sql, message ? message : "?");
    sqlite3_free(message);
    return false;
}

double AppendThroughSqlite(const std::string& folder) {
    sqlite3* db = nullptr;
    std::string path = folder + "\\direct.sqlite3";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return -1;
    if (!Exec(db, "PRAGMA locking_mode = EXCLUSIVE") || !Exec(db, "PRAGMA journal_mode = WAL") ||
        !Exec(db, "PRAGMA synchronous = FULL") ||
        !Exec(db, "CREATE TABLE Main(row INTEGER PRIMARY KEY, OBJECT_ID INTEGER, CLASS_ID INTEGER, "
                  "NOTIFY_FLAG INTEGER, BLOB BLOB)") ||
        !Exec(db, "CREATE UNIQUE INDEX Main_OBJECT_ID ON Main(OBJECT_ID)"))
        return -1;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO Main(OBJECT_ID, CLASS_ID, NOTIFY_FLAG, BLOB) VALUES(?,?,?,?)", -1,
                           &insert, nullptr) != SQLITE_OK)
        return -1;
    uint8_t payload[64];
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int32_t id = 1; id <= kRows; ++id) {
        Payload(id, payload);
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_int(insert, 2, 0x0601 + id % 7);
        sqlite3_bind_int(insert, 3, 0);
        sqlite3_bind_blob(insert, 4, payload, sizeof payload, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            fprintf(stderr, "insert: %s\n", sqlite3_errmsg(db));
            return -1;
        }
        sqlite3_reset(insert);
    }
    QueryPerformanceCounter(&end);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return Seconds(start, end);
}

} // namespace

// The store's layouts of the membership table and of a list's table keyed by record number.
bool CreateRecordTables(hDBIDb database) {
    DbiFieldDesc memberships[2] = {{"OBJECT_ID", 1, DBI_FIELD_INT32, 0, 0},
                                   {"CONTAINER_OID", 2, DBI_FIELD_INT32, 0, 0}};
    DbiIndexDesc byPair = {"OBJECT_CONT", 1, 1, 1, 0, 0, 2, {1, 2}};
    DbiTableDesc membershipTable = {"ObjCnt", "PARADOX", 2, memberships, 1, &byPair};
    DbiIndexDesc byObject = {"OBJECT_ID", 2, 0, 0, 0, 0, 1, {1}};
    DbiFieldDesc members[2] = {{"ObjectID", 1, DBI_FIELD_INT32, 0, 0}, {"RecNum", 2, DBI_FIELD_INT32, 0, 0}};
    DbiIndexDesc memberIndexes[2] = {{"ObjID", 1, 1, 1, 0, 0, 1, {1}}, {"RecNum", 2, 0, 0, 0, 0, 1, {2}}};
    DbiTableDesc memberTable = {"17", "PARADOX", 2, members, 2, memberIndexes};
    return Check(DbiCreateTable(database, 1, &membershipTable), "DbiCreateTable") &&
           Check(DbiAddIndex(database, nullptr, "ObjCnt", "PARADOX", &byObject), "DbiAddIndex") &&
           Check(DbiCreateTable(database, 1, &memberTable), "DbiCreateTable");
}

// Puts a record's membership of list 17 and its member row in the buffers.
void FillMemberRows(hDBICur memberships, uint8_t* membership, hDBICur members, uint8_t* member, int32_t id) {
    const int32_t list = 17;
    DbiInitRecord(memberships, membership);
    DbiPutField(memberships, 1, membership, &id);
    DbiPutField(memberships, 2, membership, &list);
    DbiInitRecord(members, member);
    DbiPutField(members, 1, member, &id);
    DbiPutField(members, 2, member, &id);
}

// Seconds for kRows records of three rows each inside one transaction, one call a row or, as
// the store appends them, kBatchRows rows of each table a call; or a negative value.
double AppendRecordRows(const std::string& folder, bool inBatches) {
    hDBIDb database = nullptr;
    hDBICur objects = nullptr, memberships = nullptr, members = nullptr;
    if (!OpenObjectTable(folder, &database, &objects) || !CreateRecordTables(database)) return -1;
    for (auto open : {std::make_pair("ObjCnt", &memberships), std::make_pair("17", &members)})
        if (!Check(DbiOpenTable(database, open.first, "PARADOX", nullptr, DBI_OPEN_READ_WRITE,
                                DBI_SHARE_EXCLUSIVE, DBI_TRANSLATE_FIELD, open.second),
                   "DbiOpenTable"))
            return -1;
    std::vector<uint8_t> object(512), membership(512), member(512);
    Batch objectBatch(kBatchRows, 512), membershipBatch(kBatchRows, 512), memberBatch(kBatchRows, 512);
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    if (!Check(DbiBeginTran(database), "DbiBeginTran")) return -1;
    for (int32_t id = 1; id <= kRows && !inBatches; ++id) {
        bool appended = AppendObject(objects, object.data(), id);
        FillMemberRows(memberships, membership.data(), members, member.data(), id);
        if (!appended || !Check(DbiAppendRecord(memberships, membership.data()), "DbiAppendRecord") ||
            !Check(DbiAppendRecord(members, member.data()), "DbiAppendRecord"))
            return -1;
    }
    for (int32_t first = 1; first <= kRows && inBatches; first += kBatchRows) {
        uint32_t count = static_cast<uint32_t>(std::min(kBatchRows, kRows + 1 - first));
        for (uint32_t i = 0; i < count; ++i)
            FillMemberRows(memberships, membershipBatch[i], members, memberBatch[i],
                           first + static_cast<int32_t>(i));
        if (!AppendObjects(objects, objectBatch, first, count) ||
            !Check(DbiAppendRecords(memberships, count, membershipBatch.records.data()),
                   "DbiAppendRecords") ||
            !Check(DbiAppendRecords(members, count, memberBatch.records.data()), "DbiAppendRecords"))
            return -1;
    }
    if (!Check(DbiEndTran(database, DBI_END_COMMIT), "DbiEndTran")) return -1;
    QueryPerformanceCounter(&end);
    DbiCloseDatabase(&database);
    DbiExit();
    return Seconds(start, end);
}

// Seconds for one of the in-transaction runs in a fresh folder on the memory file system.
template <typename Run>
double InMemoryFolder(const char* stem, Run run) {
    std::string folder = FreshFolder(stem, true);
    double seconds = run(folder);
    RemoveFolder(folder);
    return seconds;
}

int main() {
    std::string folder = FreshFolder("dbebench");
    double engine = AppendThroughEngine(folder, Appends::Durable);
    double direct = engine < 0 ? -1 : AppendThroughSqlite(folder);
    RemoveFolder(folder);
    double batch = direct < 0 ? -1 : InMemoryFolder("dbebatch", [](const std::string& at) {
        return AppendThroughEngine(at, Appends::InTransaction);
    });
    double batches = batch < 0 ? -1 : InMemoryFolder("dbebatches", [](const std::string& at) {
        return AppendThroughEngine(at, Appends::BatchesInTransaction);
    });
    double records = batches < 0 ? -1 : InMemoryFolder("dberecords", [](const std::string& at) {
        return AppendRecordRows(at, false);
    });
    double recordBatches = records < 0 ? -1 : InMemoryFolder("dberecbatches", [](const std::string& at) {
        return AppendRecordRows(at, true);
    });
    if (engine <= 0 || direct <= 0 || batch <= 0 || batches <= 0 || records <= 0 || recordBatches <= 0)
        return 1;
    printf("rows appended, one durable transaction each: %d\n", kRows);
    printf("engine calls   (DbiAppendRecord): %10.0f rows/s  (%.2f s)\n", kRows / engine, engine);
    printf("SQLite directly (INSERT)        : %10.0f rows/s  (%.2f s)\n", kRows / direct, direct);
    printf("engine rate / SQLite rate       : %10.3f\n", direct / engine);
    printf("rows appended inside one engine transaction, committed at the end: %d\n", kRows);
    printf("engine calls in a transaction   : %10.0f rows/s  (%.2f s)\n", kRows / batch, batch);
    printf("engine batch calls (%d rows)   : %10.0f rows/s  (%.2f s)\n", kBatchRows, kRows / batches,
           batches);
    printf("in-transaction / durable rate   : %10.1f (batches: %.1f)\n", engine / batch, engine / batches);
    printf("records of a list (object row, membership, member row) inside one transaction: %d\n", kRows);
    printf("engine calls, one a row         : %10.0f records/s  (%.2f s)\n", kRows / records, records);
    printf("engine batch calls, %d rows    : %10.0f records/s  (%.2f s)\n", kBatchRows, kRows / recordBatches,
           recordBatches);
    return 0;
}
