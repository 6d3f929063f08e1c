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
        VObject::Ctor Base;       // 0
        uint32_t OwnerWindow;     // window handle of the dialog's owner
        VString* ProfileFile;     // the profile of the saved defaults (the object takes a reference)
        VFmtParseAll* Formatters; // the user's units
        VObject* FieldBookList;   // the project's field book list container
        VFieldBook* FieldBook;    // the book whose settings are edited
        uint32_t Reserved;        // not read (the main program passes 1)
    };
#pragma pack(pop)

    // Runs the dialog modally over the owner window; its result is not reported.
    virtual void Execute() = 0;
    virtual VFBSettingsDlg* Impl() = 0;
};

static_assert(offsetof(VFBSettingsDlg::Ctor, OwnerWindow) == 4 &&
                  offsetof(VFBSettingsDlg::Ctor, ProfileFile) == 8 &&
                  offsetof(VFBSettingsDlg::Ctor, Formatters) == 12 &&
                  offsetof(VFBSettingsDlg::Ctor, FieldBookList) == 16 &&
                  offsetof(VFBSettingsDlg::Ctor, FieldBook) == 20 && sizeof(VFBSettingsDlg::Ctor) == 28,
              "VFBSettingsDlg::Ctor layout");
