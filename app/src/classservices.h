// What the program calls on objects of class servers that publish no interface header of
// their own: the coordinate-system object's first operations and the field book usage dialog. Slot order and
// record layouts are those of the class servers. The printer object's interface is apptools' own header.
#pragma once

#include "apptools/printer.h"
#include <stddef.h>
#include <windows.h>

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

// The field book usage dialog (class 0x4A00): the user ticks the field books in use; the
// dialog writes their "Selected" itself.
class VFBUsageDlg : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header; // 0
        HWND Owner;
        VProject* Project;
        VDB* Database;
    };
#pragma pack(pop)
    // 1 when the user chose OK, 2 for Cancel.
    virtual int Execute() = 0;
    virtual VObject* Impl() = 0;
};
static_assert(offsetof(VFBUsageDlg::Ctor, Owner) == 4 && offsetof(VFBUsageDlg::Ctor, Project) == 8 &&
                  offsetof(VFBUsageDlg::Ctor, Database) == 12 && sizeof(VFBUsageDlg::Ctor) == 16,
              "VFBUsageDlg creation record");
