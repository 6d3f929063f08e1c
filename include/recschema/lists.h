// The project's member lists, schema containers whose tables keep key columns:
//   VFBList      (class 0x4318) the project's field books, key "RecNum" on the field book's
//                record number (0x4317, 0);
//   VPointList   (class 0x4315) reduced points (VRedCoord, class 0x4319), keys "PointID"
//                (0x4319, 0; 16 characters), "FBName" (0x4319, 5; 16 characters) and "RecNum"
//                (0x4312, 0), one index each;
//   VRawDataList (class 0x4314) a field book's records, key "RecNum" on the record base's
//                record number (0x4312, 0).
// The project holds the ids of its field-book list and point list, each field book those of
// its raw-data list and point list. A walk follows the active index (SetIndex by key name).
#pragma once

#include "recschema/schemacontainer.h"

// Slot order is part of the interface: 0-120 are VSchemaContainer's.
class VFBList : public VSchemaContainer {
public:
    // FindByKey (slot 15) takes the text of a record number in decimal and answers the id of
    // the first field book with that number, 0 when there is none.
    virtual VObject* Impl() = 0;
};

class VPointList : public VSchemaContainer {
public:
    virtual VObject* Impl() = 0;
};

// Slots 26 and 27 of the raw-data list insert a record in record-number order: the records
// from the target number on move up by one and the new record (a stored record, member of the
// list or not yet) takes the target number. Each answers the result of putting the new record.
class VRawDataList : public VSchemaContainer {
public:
    bool InsertBefore(int32_t newRecordId, int32_t referenceRecordId) {
        return Reserved26(static_cast<uint32_t>(newRecordId), static_cast<uint32_t>(referenceRecordId));
    }
    bool InsertAfter(int32_t newRecordId, int32_t referenceRecordId) {
        return Reserved27(static_cast<uint32_t>(newRecordId), static_cast<uint32_t>(referenceRecordId));
    }
    virtual VObject* Impl() = 0;
};

// The key names of the lists' indexes.
constexpr const char kRecNumKey[] = "RecNum"; // string 9088 of the schema library
constexpr const char kPointIdKey[] = "PointID";
constexpr const char kFBNameKey[] = "FBName";
