// VSchemaObject (class 0x4302, base VDBObject 0x4401): the interface every persistent object
// of the record schema derives from (records, field books, views, recently-used strings).
//
// A schema object is stored by the database store through a delegate of its own, a
// VDBObject that carries its identity in the store: its object id and its database are the
// properties (0x4401, 0) "Object ID" and (0x4401, 1) "VDB" of the schema object itself,
// answered from the delegate's data block. The interface adds no operation to the root
// slots 0 to 9; each concrete schema class ends its own table with Impl.
#pragma once

#include "objserver/objserver.h"

class VSchemaObject : public VRtti {};
