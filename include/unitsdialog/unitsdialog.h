// The unit settings (unitsdialog.dll): a class server with one class, the unit settings
// object VusUnitsDlg (0x4000). Its Execute shows the property sheet "Unit Settings", whose
// pages choose how each kind of value is displayed: orientation, general units (distances,
// heights, coordinate order, temperature, pressure), latitude and longitude, angles and
// roading units.
//
// The sheet edits a private copy of the caller's formatter set (VFmtParseAll, 0x0115). Only OK
// copies the edits back into the caller's set, writes them to the profile as the saved
// defaults when "Save As Default" is checked, and then sends hook hmUnitSettingsChanged
// (1280) with the caller's set; Cancel changes nothing. Execute answers nothing: a caller that
// must tell OK from Cancel watches hook 1280. When the working copy cannot be created the
// sheet does not open.
//
// Ownership: the formatter set and the owner window are borrowed; the object keeps its own
// references of the two strings (either may be null). Create it with SvrCreateObject and free
// it with SvrDeleteObject.
#pragma once

#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

// Slot order (continuing VObject's slots 0 to 2) is part of the interface.
class VusUnitsDlg : public VObject {
public:
    struct Ctor;

    // Runs the sheet modally over the owner window.
    virtual void Execute() = 0;
    virtual VusUnitsDlg* Impl() = 0;
};

#pragma pack(push, 1)
struct VusUnitsDlg::Ctor {
    VObject::Ctor Base;         // 0
    uint32_t OwnerWindow;       // window handle of the sheet's owner
    VString* ProfileFile;       // path of the profile holding the saved defaults (may be null)
    VString* Section;           // its section, "UnitSettings" from the main program (may be null)
    VFmtParseAll* FormatterSet; // the caller's set that the sheet edits
};
#pragma pack(pop)

static_assert(offsetof(VusUnitsDlg::Ctor, OwnerWindow) == 4 &&
                  offsetof(VusUnitsDlg::Ctor, ProfileFile) == 8 &&
                  offsetof(VusUnitsDlg::Ctor, Section) == 12 &&
                  offsetof(VusUnitsDlg::Ctor, FormatterSet) == 16 && sizeof(VusUnitsDlg::Ctor) == 20,
              "unit settings creation record");
