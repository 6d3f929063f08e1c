// Object creation shared by SvrCreateObject, a metaclass's CreateObject and the persistent
// stream's reading of objects.
#pragma once

#include "objserver/objects.h"

namespace objsvr {

class MetaClass;

// Counts a use of the class's server (loading a demand-loaded one) and calls the factory; a
// creation that yields no object gives the use back, so the server can still be unloaded.
VObject* CreateInstance(MetaClass* meta, uint32_t defaultFlag, void* creationRecord);
// CreateInstance with the default flag 0, announcing the new object (hook 3).
VObject* CreateAnnounced(MetaClass* meta, void* creationRecord);

// An object whose first `slots` virtual operations can be reached.
bool ReadableObject(const void* object, uint32_t slots);

} // namespace objsvr
