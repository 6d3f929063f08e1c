// Texts of the record schema library's own string table, for the values the schema's classes
// take from it (default preference texts, key names).
#pragma once

#include "objserver/objserver.h"
#include "server/strings.h"

#include <string>

// The text of a string id; empty when the table has none.
std::string SchemaText(uint16_t id);
// The same text as a new string (one reference, the caller's); none when it cannot be made.
VString* NewSchemaString(uint16_t id);

// String ids the documents use.
namespace SchemaString {
enum : uint16_t {
    RecNumKey = RS_RECNUM, // "RecNum": the record-number key of the field-book and raw-data lists
    ContinuationChar = RS_DEFAULT_CONTINUATION_CHAR, // "-": the default feature-code continuation character
    DefaultPointCode = RS_DEFAULT_POINT_CODE, // "point": the default code for empty and unrecognised codes
};
} // namespace SchemaString
