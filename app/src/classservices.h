// What the program calls on objects of class servers that publish no interface header of
// their own: the coordinate-system object's first operations. Slot order and record layouts
// are those of the class servers. The printer object's interface is apptools' own header, the
// field book usage dialog's bookusage's.
#pragma once

#include "apptools/printer.h"
#include <stddef.h>
#include <windows.h>

#include "bookusage/bookusage.h"
#include "objserver/objects.h"

class VDB;
class VProject;

// The coordinate-system object (created without a creation record).
class VCoordSys : public VObject {
public:
    // The current transformation sequence named in the profile section, owned by the caller;
    // none when the section names none or it cannot be read.
    virtual VObject* LoadCurrent(const char* profileFile, const char* section) = 0;
};
