// VFBUsageDlg (class 0x4A00, bookusage.dll): the "Field Book Combination" dialog, a check list
// of the open project's field books in which the user ticks those that take part in the
// project's reduced coordinates and views. OK writes every row's tick into its book's
// "Selected" property through the object server (so the property hook hears each write);
// Cancel writes nothing.
//
// Ownership: the owner window, the project and the store of the creation record stay the
// caller's; the object must not outlive them. Create it with SvrCreateObject and free it with
// SvrDeleteObject.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "objserver/objserver.h"

class VProject;
class VDB;

// Slot order (continuing VObject's slots 0 to 2) is part of the interface.
class VFBUsageDlg : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header; // 0
        HWND Owner;      // the dialog's owner
        VProject* Project;
        VDB* Database;
    };
#pragma pack(pop)

    // Runs the dialog modally: 1 when the user chose OK, 2 for Cancel. Without a project or a
    // store the dialog does not open and the answer is 2.
    virtual int Execute() = 0;
    virtual VObject* Impl() = 0;
};

static_assert(offsetof(VFBUsageDlg::Ctor, Owner) == 4 && offsetof(VFBUsageDlg::Ctor, Project) == 8 &&
                  offsetof(VFBUsageDlg::Ctor, Database) == 12 && sizeof(VFBUsageDlg::Ctor) == 16,
              "VFBUsageDlg::Ctor layout");
