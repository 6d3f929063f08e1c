// What record classes share to keep their members: string references, stream values, and
// the line fields read into or written from them.
//
// String members are VString references owned by the record (null when there is none);
// numbers are REAL values in internal units (the REAL null when missing).
#pragma once

#include "line/codedvalue.h"
#include "line/linereader.h"
#include "line/lineunits.h"
#include "line/linewriter.h"
#include "objserver/objserver.h"
#include "recschema/vqxinfo.h"

namespace RecordLine {

// The layout and units a line is read and written with; a missing context reads as a new
// one (short layout, northing first, metres, degrees).
LineUnits UnitsOf(VVQXInfo* layout);

// The text of a string member for writing; null for no string, so the field is blanks.
inline const char* TextOf(VString* text) {
    return text ? text->GetText() : nullptr;
}

// Releases the member's string and leaves it null.
void ReleaseString(VString** member);
// Makes the member share source's string (one more reference), releasing its old one.
void ShareString(VString** member, VString* source);
// Stores a new string of the field's characters (an empty field gives an empty string).
void StoreString(VString** member, LineField field);
// Stores the field trimmed of leading blanks and of trailing blanks and line ends.
inline void StoreText(VString** member, LineField field) {
    StoreString(member, Trimmed(field));
}

// One member of a record's stored form: written or read as the stream's direction says.
// Numbers go as their bytes (4 for integers, enumerations and booleans, 8 for REAL values);
// a string read replaces the member's old reference.
void PersistBytes(VPersistStream* stream, void* value, uint32_t size);
inline void PersistValue(VPersistStream* stream, int32_t* value) {
    PersistBytes(stream, value, 4);
}
inline void PersistValue(VPersistStream* stream, uint32_t* value) {
    PersistBytes(stream, value, 4);
}
inline void PersistValue(VPersistStream* stream, double* value) {
    PersistBytes(stream, value, 8);
}
void PersistString(VPersistStream* stream, VString** member);

} // namespace RecordLine
