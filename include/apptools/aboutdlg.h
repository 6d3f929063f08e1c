// VAboutDlg (class 0x0704, apptools.dll): the about box of any module. Product name, version,
// build, legal notice and company come from that module's version resource, the icon from its
// resources; from the box the user opens the list of every class registered with the object
// server and the licence text.
#pragma once

#include <windows.h>

#include "objserver/objects.h"

// Slot order is part of the interface: 0-2 are VObject's.
class VAboutDlg : public VObject {
public:
#pragma pack(push, 1)
    // The object keeps a reference of its own to the product name; the caller releases its own.
    struct Ctor {
        VObject::Ctor Base;
        HWND Owner;
        HINSTANCE Module;     // whose version resource and icon are shown
        uint32_t IconId;      // used as a 16-bit resource id
        VString* ProductName; // none or empty: the version resource's "ProductName"
    };
#pragma pack(pop)

    // Runs the about box modally over the owner.
    virtual void Execute() = 0;
    virtual VObject* Impl() = 0;
};

static_assert(offsetof(VAboutDlg::Ctor, Owner) == 4 && offsetof(VAboutDlg::Ctor, Module) == 8 &&
                  offsetof(VAboutDlg::Ctor, IconId) == 12 && offsetof(VAboutDlg::Ctor, ProductName) == 16 &&
                  sizeof(VAboutDlg::Ctor) == 20,
              "VAboutDlg::Ctor layout");
