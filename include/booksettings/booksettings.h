// VFBSettingsDlg (class 0x4800, booksettings.dll): the "Field Book Settings" dialog, in which
// the user sets how one field book is reduced (horizontal angles, prism constant, PPM, the
// book's plane Helmert transformation, the corrections, scale factor, elevations and
// renumbering). OK writes the values into the field book's properties through the object
// server and sends hook hmFBSettingsChanged (1026) with the field book; with "Save as
// Default" checked it also writes them to the three "FBSettings::" sections of the profile
// file, which "Saved Defaults" reads back. Cancel writes nothing.
//
// Ownership: the owner window, the formatters, the field book list and the field book stay
// the caller's; the object takes its own reference of the profile file name. Create it with
// SvrCreateObject and free it with SvrDeleteObject.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "objserver/objserver.h"

class VFmtParseAll;
class VFieldBook;

// Slot order (continuing VObject's slots 0 to 2) is part of the interface.
class VFBSettingsDlg : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header;            // 0
        HWND Owner;                 // the dialog's owner, the main window
        VString* ProfileFile;       // the profile of the saved defaults (the object takes a reference)
        VFmtParseAll* UnitSettings; // the user's units
        VObject* FieldBookList;     // the project's field book list container
        VFieldBook* FieldBook;      // the book whose settings are edited
        uint32_t Reserved;          // not read (the main program passes 1)
    };
#pragma pack(pop)

    // Runs the dialog modally over the owner window and answers its result (1 OK, 2 Cancel),
    // which the main program does not use; 0 when there is no field book to edit.
    virtual int Execute() = 0;
    virtual VObject* Impl() = 0;
};

static_assert(offsetof(VFBSettingsDlg::Ctor, Owner) == 4 &&
                  offsetof(VFBSettingsDlg::Ctor, ProfileFile) == 8 &&
                  offsetof(VFBSettingsDlg::Ctor, UnitSettings) == 12 &&
                  offsetof(VFBSettingsDlg::Ctor, FieldBookList) == 16 &&
                  offsetof(VFBSettingsDlg::Ctor, FieldBook) == 20 &&
                  offsetof(VFBSettingsDlg::Ctor, Reserved) == 24 && sizeof(VFBSettingsDlg::Ctor) == 28,
              "VFBSettingsDlg::Ctor layout");
