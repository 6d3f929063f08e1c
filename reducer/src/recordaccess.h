// How the reducer reads and writes records, field books and the project: typed accessors over
// the object server's property calls, addressed by the class level that declares a property
// and its index there. Reads preset the destination to its type's null, so a refused read
// leaves a null (0 for 32-bit values); strings come back as a new reference (none when empty)
// that the caller releases.
#pragma once

#include "objserver/nullreal.h"
#include "objserver/objects.h"
#include "objserver/vstring.h"

#include <stdint.h>

#include <initializer_list>
#include <string>

namespace reducer {

// The object server's REAL null, tested by its bit patterns (objserver/nullreal.h) without a
// call into the object server: the passes test most values they take.
inline double NullReal() {
    return objsvr::NullReal();
}
inline bool IsNull(double value) {
    return objsvr::IsNullReal(value);
}
// A null read as 0, as the passes take most missing values.
inline double RealOrZero(double value) {
    return IsNull(value) ? 0 : value;
}
bool AnyNull(std::initializer_list<double> values);

double ReadReal(VRtti* object, uint32_t classId, uint16_t index);
uint32_t ReadU32(VRtti* object, uint32_t classId, uint16_t index);
int16_t ReadS16(VRtti* object, uint32_t classId, uint16_t index);
VString* ReadString(VRtti* object, uint32_t classId, uint16_t index);
bool WriteReal(VRtti* object, uint32_t classId, uint16_t index, double value);

// The record's "Record View" in the common view of every observation class (0 raw
// observation, 1 measured and corrected, 2 reduced, 3 position, 4 vector observation, 5 vector
// reduced, 6 vector position); a record of another class answers its own value or 0.
uint32_t CommonRecordView(VRtti* record);
// The same in two steps, for a reader that reads a record's properties at once: where the
// "Record View" of a record class is (false for a class whose view is not read), and the
// common view of the value read there (0 read for a class that has none).
bool RecordViewProperty(uint32_t classId, uint32_t* level, uint16_t* index);
uint32_t CommonView(uint32_t classId, uint32_t recordView);

// The class id of an object's own class; 0 for none.
uint32_t ClassOf(VObject* object);
// The object id of a stored object (VDBObject "Object ID"); the SINT32 null for none.
int32_t ObjectIdOf(VObject* object);

// Whether the record's "Derivation Code" is the code ("KI" keyed in, "IN" from the instrument).
bool HasDerivationCode(VRtti* record, const char* code);
// Whether a "Derivation Code" already read (none when empty) is the code.
bool IsDerivationCode(VString* derivation, const char* code);

// The object server's comparison of two texts; no string equals only "".
bool SameText(VString* a, VString* b);

// A point id as it goes into a message or a new record: without leading and trailing blanks.
std::string TrimmedText(VString* string);
// A new string holding the text; none when it cannot be made.
VString* NewString(const std::string& text);

} // namespace reducer
