// Record buffers: putting and getting field values in their field's form, and the values of
// a buffer as SQLite values (layout in schema.h).
#pragma once

#include "schema.h"
#include "value.h"

#include <stdint.h>

#include <vector>

namespace dbengine {

int64_t RecordRowid(const uint8_t* record);
void SetRecordRowid(uint8_t* record, int64_t rowid);
// The BLOB number held in a BLOB field's slot (0: none).
uint32_t RecordBlobNumber(const uint8_t* record, const Field& field);
void SetRecordBlobNumber(uint8_t* record, const Field& field, uint32_t number);

// DbiPutField and DbiGetField on one field (not a BLOB field).
DBIResult PutFieldValue(uint8_t* record, const Field& field, const void* value);
void GetFieldValue(const uint8_t* record, const Field& field, void* value, bool* blank);

// The field's value in a buffer as SQLite stores it: integers, booleans as 0/1, floats (a NaN
// as its 8 bytes, since SQLite would turn it into a blank), texts.
Value RecordValue(const uint8_t* record, const Field& field);
// Binds the field's value in the buffer (as RecordValue gives it) to a statement's parameter,
// without copying: the buffer must outlive the statement's next step.
int BindRecordValue(sqlite3_stmt* statement, int parameter, const uint8_t* record, const Field& field);
// Stores a value read from the database into the buffer; a value of another kind than the
// field's (not written by this engine) reads as blank.
void StoreRecordValue(uint8_t* record, const Field& field, const Value& value);

// Clears the buffer: no row, every field blank.
void ClearRecord(uint8_t* record, const TableSchema& schema);

} // namespace dbengine
