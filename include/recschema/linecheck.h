// RecCheckLine: whether a data-collector record line holds, in every field of its record
// class, what the field's kind reads, so that an importer can refuse a line that would be
// read as something else (letters in a number column read as 0, a number beyond the range of
// a double read as 0) instead of storing it.
//
// The record schema library (recschema.dll) exports it undecorated; an importer holding a
// record of the schema finds it in that library at run time (GetModuleHandle and
// GetProcAddress), so no module links the class server directly.
#pragma once

#include "objserver/objserver.h"
#include "recschema/vqxinfo.h"

#include <stddef.h>
#include <stdint.h>

// What kind of text the first field that does not read cleanly must hold.
enum RecLineFaultKind : uint32_t {
    rlfNone = 0,
    rlfNumber = 1,   // blanks or one decimal number
    rlfDigit = 2,    // a blank or one digit
    rlfHexDigit = 3, // a blank or one hexadecimal digit
    rlfInteger = 4,  // blanks or a sign and digits
    rlfCoded = 5,    // blanks, a number, or a code digit, a blank and a number
};

#pragma pack(push, 1)
struct RecLineFault {
    uint32_t column; // from 0: the first column of the field
    uint32_t width;  // the field's width (what of it the line holds)
    uint32_t kind;   // RecLineFaultKind
};
#pragma pack(pop)
static_assert(offsetof(RecLineFault, column) == 0, "RecLineFault layout");
static_assert(offsetof(RecLineFault, width) == 4, "RecLineFault layout");
static_assert(offsetof(RecLineFault, kind) == 8, "RecLineFault layout");
static_assert(sizeof(RecLineFault) == 12, "RecLineFault layout");

// 1 when every field of the line reads cleanly under the layout's units and layout (texts and
// point ids read anything; a short line reads as blanks); 0 with *fault filled for the first
// field that does not. A record whose class has no line of its own answers 1. Nothing is
// stored into the layout context; the record may take the values a ParseLine of the line
// would give it.
typedef uint32_t (*RecCheckLineFunction)(VObject* record, const char* line, VVQXInfo* layout,
                                         RecLineFault* fault);
#define REC_CHECK_LINE_EXPORT "RecCheckLine"
#define REC_SCHEMA_LIBRARY "recschema.dll"
