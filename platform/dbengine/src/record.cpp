// Field values in record buffers.
#include "record.h"

#include <math.h>
#include <string.h>

namespace dbengine {

namespace {

// Moves field values between record buffers, the caller's memory, Value objects and SQLite
// parameters. The rowid opens the buffer; each field has a flag byte at its offset, 0 for blank,
// with the value right after it. Since that packing gives no alignment, numbers are copied with
// memcpy and not read through a cast pointer. RecordValue and BindRecordValue turn a field into
// its stored form, and StoreRecordValue turns that form back.
template <typename T>
T Load(const uint8_t* at) {
    T value;
    memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void Save(uint8_t* at, T value) {
    memcpy(at, &value, sizeof value);
}

bool IsSet(const uint8_t* record, const Field& field) {
    return record[field.offset] != 0;
}
const uint8_t* ValueAt(const uint8_t* record, const Field& field) {
    return record + field.offset + 1;
}
uint8_t* ValueAt(uint8_t* record, const Field& field) {
    return record + field.offset + 1;
}

} // namespace

int64_t RecordRowid(const uint8_t* record) {
    return Load<int64_t>(record);
}
void SetRecordRowid(uint8_t* record, int64_t rowid) {
    Save(record, rowid);
}

uint32_t RecordBlobNumber(const uint8_t* record, const Field& field) {
    return Load<uint32_t>(ValueAt(record, field));
}

// Writes only the number; the field's flag byte, which decides whether it counts as blank, is left
// as it was.
void SetRecordBlobNumber(uint8_t* record, const Field& field, uint32_t number) {
    Save(ValueAt(record, field), number);
}

// A null value makes the field blank. A text that is too long is refused before the buffer is
// touched, so the old value stays.
DBIResult PutFieldValue(uint8_t* record, const Field& field, const void* value) {
    if (field.type == DBI_FIELD_BLOB) return DBI_ERR_WRONG_FIELD_TYPE;
    uint8_t* at = ValueAt(record, field);
    if (!value) {
        record[field.offset] = 0;
        memset(at, 0, FieldValueSize(field));
        return DBI_OK;
    }
    switch (field.type) {
    case DBI_FIELD_INT16:
    case DBI_FIELD_UINT16:
        memcpy(at, value, 2);
        break;
    case DBI_FIELD_BOOL:
        // Any nonzero input becomes 1, so -1 and 1 are stored alike and compare as equal keys.
        Save<int16_t>(at, Load<int16_t>(static_cast<const uint8_t*>(value)) != 0 ? 1 : 0);
        break;
    case DBI_FIELD_INT32:
        memcpy(at, value, 4);
        break;
    case DBI_FIELD_FLOAT:
        memcpy(at, value, 8);
        break;
    default: {
        const char* text = static_cast<const char*>(value);
        // Looks at one byte more than fits: for a size of 10, a text of 10 characters passes,
        // while a longer one gives 11 and is refused without reading further.
        size_t length = strnlen(text, field.size + 1u);
        if (length > field.size) return DBI_ERR_VALUE_TOO_LONG;
        // Clears the whole slot first, which supplies the closing NUL and removes the tail of a
        // longer earlier text.
        memset(at, 0, field.size + 1u);
        memcpy(at, text, length);
        break;
    }
    }
    record[field.offset] = 1;
    return DBI_OK;
}

// With a null value only the blank flag is answered, and for a blank field value is not written.
// For a text the caller needs room for the field's size plus the NUL.
void GetFieldValue(const uint8_t* record, const Field& field, void* value, bool* blank) {
    *blank = !IsSet(record, field);
    if (*blank || !value) return;
    const uint8_t* at = ValueAt(record, field);
    if (field.type == DBI_FIELD_TEXT) {
        size_t length = strnlen(reinterpret_cast<const char*>(at), field.size);
        memcpy(value, at, length);
        static_cast<char*>(value)[length] = 0;
    } else {
        memcpy(value, at, FieldValueSize(field));
    }
}

Value RecordValue(const uint8_t* record, const Field& field) {
    if (!IsSet(record, field) || field.type == DBI_FIELD_BLOB) return Value::Blank();
    const uint8_t* at = ValueAt(record, field);
    switch (field.type) {
    case DBI_FIELD_INT16:
    case DBI_FIELD_BOOL:
        return Value::OfInteger(Load<int16_t>(at));
    case DBI_FIELD_UINT16:
        return Value::OfInteger(Load<uint16_t>(at));
    case DBI_FIELD_INT32:
        return Value::OfInteger(Load<int32_t>(at));
    case DBI_FIELD_FLOAT: {
        double real = Load<double>(at);
        return isnan(real) ? Value::OfBytes(at, 8) : Value::OfReal(real);
    }
    default:
        return Value::OfText(reinterpret_cast<const char*>(at),
                             strnlen(reinterpret_cast<const char*>(at), field.size));
    }
}

// Must choose the same form as RecordValue, which supplies the keys for searches; if the two
// differed, a stored row would not be found by its own key.
int BindRecordValue(sqlite3_stmt* statement, int parameter, const uint8_t* record, const Field& field) {
    if (!IsSet(record, field) || field.type == DBI_FIELD_BLOB) return sqlite3_bind_null(statement, parameter);
    const uint8_t* at = ValueAt(record, field);
    switch (field.type) {
    case DBI_FIELD_INT16:
    case DBI_FIELD_BOOL:
        return sqlite3_bind_int(statement, parameter, Load<int16_t>(at));
    case DBI_FIELD_UINT16:
        return sqlite3_bind_int(statement, parameter, Load<uint16_t>(at));
    case DBI_FIELD_INT32:
        return sqlite3_bind_int(statement, parameter, Load<int32_t>(at));
    case DBI_FIELD_FLOAT: {
        double real = Load<double>(at);
        // Binds the bytes in the buffer, not the local variable real, because SQLITE_STATIC needs
        // memory that lives on after this function returns.
        return isnan(real) ? sqlite3_bind_blob(statement, parameter, at, 8, SQLITE_STATIC)
                           : sqlite3_bind_double(statement, parameter, real);
    }
    default: {
        const char* text = reinterpret_cast<const char*>(at);
        return sqlite3_bind_text(statement, parameter, text, static_cast<int>(strnlen(text, field.size)),
                                 SQLITE_STATIC);
    }
    }
}

// Blanks the field first and sets the flag last, so each early return for a value of the wrong
// kind leaves a proper blank.
void StoreRecordValue(uint8_t* record, const Field& field, const Value& value) {
    if (field.type == DBI_FIELD_BLOB) return;
    uint8_t* at = ValueAt(record, field);
    memset(at, 0, FieldValueSize(field));
    record[field.offset] = 0;
    switch (field.type) {
    case DBI_FIELD_INT16:
    case DBI_FIELD_BOOL:
        if (value.kind != Value::Kind::Integer) return;
        Save<int16_t>(at, static_cast<int16_t>(value.integer));
        break;
    case DBI_FIELD_UINT16:
        if (value.kind != Value::Kind::Integer) return;
        Save<uint16_t>(at, static_cast<uint16_t>(value.integer));
        break;
    case DBI_FIELD_INT32:
        if (value.kind != Value::Kind::Integer) return;
        Save<int32_t>(at, static_cast<int32_t>(value.integer));
        break;
    case DBI_FIELD_FLOAT:
        // An integer 3 is taken as 3.0, and 8 raw bytes are the form in which RecordValue hands
        // over a NaN.
        if (value.kind == Value::Kind::Real)
            Save<double>(at, value.real);
        else if (value.kind == Value::Kind::Integer)
            Save<double>(at, static_cast<double>(value.integer));
        else if (value.kind == Value::Kind::Bytes && value.bytes.size() == 8)
            memcpy(at, value.bytes.data(), 8);
        else
            return;
        break;
    default:
        if (value.kind != Value::Kind::Text) return;
        // A text longer than the field is cut to its size; the last byte of the slot keeps the
        // zero from the memset as terminator.
        memcpy(at, value.bytes.data(), value.bytes.size() < field.size ? value.bytes.size() : field.size);
        break;
    }
    record[field.offset] = 1;
}

void ClearRecord(uint8_t* record, const TableSchema& schema) {
    memset(record, 0, schema.recordSize);
}

} // namespace dbengine
