// The stored classes of the database store's tests, as the test program and the test class
// server dbtest_classes.dll share them: ids, property indexes and creation records. They are
// built as the record schema builds its classes: a record owns a VDBObject (0x4401) as its
// database level and a list owns a VDBContainer (0x4402) and a key list.
#pragma once

#include "dbstore/dbstore.h"

#include <string.h>

namespace testids {

// base VDBObject: a point record with keys and a counted value.
constexpr uint32_t kRecord = 0x7D00;
// base VDBContainer: a list of records keyed by the creation record's key set.
constexpr uint32_t kList = 0x7D01;
// base VDBObject: its Persist writes nothing at all.
constexpr uint32_t kBare = 0x7D02;
// never registered
constexpr uint32_t kUnknown = 0x7DFF;

} // namespace testids

// Local property indexes of kRecord.
enum RecordProp : uint16_t {
    rpPointId,  // STRING, kept as a key of 16 characters
    rpFBName,   // STRING
    rpRecNum,   // UINT32
    rpHeight,   // ELEV
    rpTally,    // UINT32, stored as a compact count
    rpNote,     // STRING
    rpUnstable, // UINT32, not stored: while non-zero, every second Persist writes one byte more
    rpFlags,    // SINT16
    kRecordPropCount
};

// Creation record of kRecord.
struct TestRecordCtor {
    VObject::Ctor header;
    uint32_t unstable; // the new record's Unstable
};

// Key sets of kList (stored with the list, so a list read back has the keys it was made with).
enum TestKeySet : uint32_t {
    ksPoints = 0,  // "PointID" (STRING 16), "FBName" (STRING 16), "RecNum" (UINT32): fields 2, 3, 4
    ksDated = 1,   // "Surveyd" of type DATE, which no field keeps
    ksBadName = 2, // "Pt Id": no engine name
    ksNumbers = 3, // "Height" (ELEV), "Flags" (SINT16)
};

// Creation record of kList.
struct TestListCtor {
    VObject::Ctor header;
    uint32_t keySet;
};

// A key on a property of kRecord.
inline KeyDescriptor RecordKey(const char* name, uint16_t field, uint16_t prop, uint32_t type,
                               uint16_t size) {
    KeyDescriptor key = {};
    memcpy(key.Name, name, strnlen(name, sizeof key.Name));
    key.FieldNumber = field;
    key.ClassId = testids::kRecord;
    key.PropIndex = prop;
    key.One = 1;
    key.TypeId = type;
    key.Size = size;
    return key;
}
