// What the documents ask of the database store about themselves and their members: the
// database an object belongs to, its object id, and 32-bit values of members fetched by id and
// given back at once.
#pragma once

#include "dbstore/dbstore.h"

// The database of a stored object or container (its property (0x4401, 1) "VDB"), or none.
VDB* DatabaseOf(VRtti* object);
// The object id of a stored object (its property (0x4401, 0) "Object ID"), or kNullObjectId.
int32_t ObjectIdOf(VRtti* object);

// Reads a 32-bit property of the member with that id; false when the member cannot be fetched
// or the property not read.
bool ReadMemberValue(VDB* database, int32_t id, uint32_t classId, uint16_t index, uint32_t* value);
// Writes it through the object server, so the store marks the member changed and writes it
// when it is given back.
bool WriteMemberValue(VDB* database, int32_t id, uint32_t classId, uint16_t index, uint32_t value);
