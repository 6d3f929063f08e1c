// VVantorSchema (class 0x4300): the schema root. The main program creates it at start-up,
// after the database object, and deletes it at shut-down; while it lives the record schema
// library stays loaded. It holds nothing.
#pragma once

#include "objserver/objserver.h"

class VVantorSchema : public VObject {
public:
    virtual VObject* Impl() = 0;
};
