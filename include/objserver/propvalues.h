// Several single values of one object in one call: for a reader that takes a whole record's
// fields at once (the reducer reads every record of a field book this way), so the checks of
// the object and its class are made once a record instead of once a property.
#pragma once

#include "objserver/objsvrdefs.h"

#pragma pack(push, 1)
// One read of SvrGetPropValues, addressed as SvrGetPropValue addresses a property.
struct PropRead {
    uint32_t ClassId; // the level that declares the property
    uint16_t Index;   // its index in that level
    void* Out;        // one value of the property's storage type
};
#pragma pack(pop)

static_assert(offsetof(PropRead, ClassId) == 0 && offsetof(PropRead, Index) == 4 &&
                  offsetof(PropRead, Out) == 6 && sizeof(PropRead) == 10,
              "PropRead layout");

// Reads each entry, in list order, exactly as SvrGetPropValue(object, ClassId, Index, Out)
// would (custom gets included; a STRING comes back as a reference of the caller's own, and a
// reference the slot held is released). An entry that cannot be read (no such level or index, an
// unwritable Out) leaves its Out untouched and the others are still read.
// Answers how many entries were read; 0 when the object or the list cannot be reached.
SVRAPI uint32_t SvrGetPropValues(VRtti* object, const PropRead* reads, uint32_t count);
