// The field book settings library (booksettings.dll): VFBSettingsDlg (class 0x4800, base
// VObject), the "Field Book Settings" dialog over one field book's reduction settings. The
// main program creates it through the object server with a VFBSettingsDlg::Ctor, runs it with
// Execute and deletes it with SvrDeleteObject.
//
// Ownership: the object takes a reference of its own to the profile file name and releases it
// in Destroy; the field book list and the field book stay the caller's. Window thread only.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "objserver/objects.h"

class VFieldBook;
class VFmtParseAll;
class VString;

// Slot order is part of the interface: 0-2 are VObject's.
class VFBSettingsDlg : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header;            // 0
        HWND Owner;                 // the main window
        VString* ProfileFile;       // the program's profile file name
        VFmtParseAll* UnitSettings; // the current unit formatters
        VObject* FieldBookList;     // the project's field book list (the container object)
        VFieldBook* FieldBook;      // the field book whose settings are shown
        uint32_t Reserved;          // 1 from the main program; not read by the dialog
    };
#pragma pack(pop)

    // Shows the dialog modally over the owner; its result is not used.
    virtual int Execute() = 0; // 3
    virtual VObject* Impl() = 0;
};

static_assert(offsetof(VFBSettingsDlg::Ctor, Owner) == 4 &&
                  offsetof(VFBSettingsDlg::Ctor, ProfileFile) == 8 &&
                  offsetof(VFBSettingsDlg::Ctor, UnitSettings) == 12 &&
                  offsetof(VFBSettingsDlg::Ctor, FieldBookList) == 16 &&
                  offsetof(VFBSettingsDlg::Ctor, FieldBook) == 20 &&
                  offsetof(VFBSettingsDlg::Ctor, Reserved) == 24 && sizeof(VFBSettingsDlg::Ctor) == 28,
              "VFBSettingsDlg creation record");
