// What the program calls on objects of class servers that publish no interface header of
// their own: the creation record and first operation of the printer object and the coordinate-system object's
// first operations. Slot order and record layouts are those of the class servers.
#pragma once

#include "objserver/objects.h"

class VPrinter : public VObject {
public:
    // The document's name, printed at the head of every page; the printer keeps a copy.
    virtual void SetDocName(const char* name) = 0;

#pragma pack(push, 1)
    struct Ctor {
        VObject::Ctor Base;
        const char* FooterName; // the name printed in the page footers; may be null
    };
#pragma pack(pop)
};
static_assert(offsetof(VPrinter::Ctor, FooterName) == 4 && sizeof(VPrinter::Ctor) == 8,
              "VPrinter::Ctor layout");

// The coordinate-system object (created without a creation record).
class VCoordSys : public VObject {
public:
    // The current transformation sequence named in the profile section, owned by the caller;
    // none when the section names none or it cannot be read.
    virtual VObject* LoadCurrent(const char* profileFile, const char* section) = 0;
};
