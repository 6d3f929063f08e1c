// The ids of stored objects, for the tests that build project folders through the store.
#pragma once

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"

#include <stdint.h>

namespace objtest {

// The stored object's id; kNullObjectId for no object or one without an id.
inline int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (!object || !SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id))
        return kNullObjectId;
    return id;
}

// Makes a container of the class (from the record, when given) and lets it go: its id, or
// kNullObjectId when it could not be made.
inline int32_t NewListId(VDB* db, uint32_t classId, void* record = nullptr) {
    VObject* list = db->CreateContainer(classId, record);
    if (!list) return kNullObjectId;
    int32_t id = IdOf(list);
    db->ReleaseObject(list);
    return id;
}

} // namespace objtest
