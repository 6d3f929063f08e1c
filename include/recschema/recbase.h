// VRecBase (class 0x4312): the base interface of every field-book record, and the property
// indexes of its level.
//
// Every record carries a record number, its record type (the two-digit code that begins its
// text line), a derivation code and three flags, and turns its values into one fixed-width
// text line of the data-collector format and back, under the file's line layout context
// (VVQXInfo). Record interfaces derive from VRecBase (or from another record interface) and
// add no operation, so every record answers the same 13 slots.
//
// Values inside a record are in internal units: distances in metres, angles in radians,
// pressures in mmHg, temperatures in degrees Celsius; a missing value is its type's null.
#pragma once

#include "recschema/schemaobject.h"
#include "recschema/vqxinfo.h"

// Local property indexes of the record base level (class 0x4312).
struct RecBaseProp {
    enum : uint16_t {
        RecordNumber,    // "Record Number", UINT32: the record's number in its field book
        RecordType,      // "Record Type", INT: the line's record type code
        DerivationCode,  // "Derivation Code", STRING: where the record came from; upper-cased when set
        EditEnable,      // "Edit Enable", BOOL
        UseForReduction, // "Use For Reduction", BOOL
        LiveRecord,      // "Live Record", BOOL: offered to user-defined text formats
        Count
    };
};

// Slot order is part of the interface: 0-9 the root slots, then these three.
class VRecBase : public VSchemaObject {
public:
    // Reads the record's values from one line (without its line end). Values are stored
    // directly: no property operation, no validation and no property-set message. Never
    // fails: missing or blank fields give empty texts, null numbers and zero integers.
    virtual void ParseLine(const char* line, VVQXInfo* layout) = 0;
    // Writes the record's line, NUL-terminated and without a line end, into out, which holds
    // outSize bytes; nothing is written past it. Ids and texts longer than their fields are
    // written whole (moving the later columns) while the line fits; otherwise they are cut to
    // their fields.
    virtual void FormatLine(char* out, uint32_t outSize, VVQXInfo* layout) = 0;
    virtual VObject* Impl() = 0;
};

// A buffer that holds every record line of the schema, over-long ids and texts aside.
const uint32_t kRecordLineSize = 512;
