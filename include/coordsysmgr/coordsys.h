// The coordinate system manager's interfaces for other libraries (coordsysmgr.dll, a class
// server of the object server): the coordinate-system object (class 0x2010), which reads and
// writes the current transformation sequence of a profile section and runs the manager, the
// Helmert transformation dialog object (class 0x2013), which edits a calculated Helmert plane
// (geoxform's VXFormHelm, class 0x2014), and the point selector interface through which its
// caller hands it common points.
//
// A caller creates the dialog object with SvrCreateObject(ClassId::VHelmTranDlg, &ctor),
// runs Execute (modal; the transformation is changed only by OK) and deletes the object with
// SvrDeleteObject. The object owns nothing of its creation record; every pointer in it must
// outlive Execute. Operations stand in the slot order callers rely on.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/objects.h"

class VXFormHelm;

// RunManager's flags.
constexpr uint16_t kManagerShowCurrent = 0x0001; // the "Current System:" line
constexpr uint16_t kManagerRestricted = 0x0002;  // no plane transformations, no plane projection

#pragma pack(push, 1)
// The data of hook message 768 (hmTransformChanged), sent after every run of the manager that
// ended with a result: the sequence that was current when the manager opened and the one that
// is current now (none: "WGS84"). The previous sequence may have been destroyed by then: a
// receiver compares it with pointers it holds and never uses it otherwise.
struct TransformChangedMessage {
    VObject* previous;
    VObject* current;
};
#pragma pack(pop)
static_assert(offsetof(TransformChangedMessage, previous) == 0 &&
                  offsetof(TransformChangedMessage, current) == 4 && sizeof(TransformChangedMessage) == 8,
              "TransformChangedMessage layout");

// Class 0x2010 on VObject, created without a creation record. A sequence is a transformation
// sequence object (class 0x1007); none stands for "WGS84".
class VCoordSys : public VObject {
public:
    // The current sequence named in the profile section, owned by the caller from then on;
    // none when the section names none or it cannot be read.
    virtual VObject* LoadCurrent(const char* profileFile, const char* section) = 0;
    // Writes "Directory", "FileName" and "SeqName" of the sequence to the section.
    virtual void SaveCurrent(const char* profileFile, const char* section, VObject* sequence) = 0;
    // Shows the sequence read-only over the owner (modal).
    virtual void ViewSystem(HWND owner, VFmtParseAll* units, VObject* sequence) = 0;
    // Runs the manager over the owner (modal); it may replace the caller's current sequence
    // through the address, destroying the one it replaces. Flags: bit 0 shows the current
    // sequence, bit 1 restricts the node types. True when the manager closed with a result.
    virtual bool RunManager(HWND owner, VFmtParseAll* units, VObject** current, const char* profileFile,
                            const char* section, uint16_t flags) = 0;
    virtual VCoordSys* Impl() = 0;
};

// One common point: the source and the destination north, east and elevation (metres). A
// selector's caller sets all six to the null REAL before the call.
struct PointPair {
    double sourceNorth;
    double sourceEast;
    double sourceElev;
    double destNorth;
    double destEast;
    double destElev;
};
static_assert(offsetof(PointPair, sourceNorth) == 0 && offsetof(PointPair, sourceEast) == 8 &&
                  offsetof(PointPair, sourceElev) == 16 && offsetof(PointPair, destNorth) == 24 &&
                  offsetof(PointPair, destEast) == 32 && offsetof(PointPair, destElev) == 40 &&
                  sizeof(PointPair) == 48,
              "PointPair layout");

constexpr int kMaxPointPairs = 8;

// The point selector: shows its own dialog over the owner and fills up to 8 pairs. The count
// holds the number of pairs filled when the user confirmed, and is left as the caller set it
// otherwise.
class VSelectPoints {
public:
    virtual void Select(HWND owner, PointPair pairs[kMaxPointPairs], uint16_t* count) = 0;
};

// Class 0x2013 on VObject.
class VHelmTranDlg : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        VObject::Ctor header;       // 0
        HWND owner;                 // the dialog's owner window
        VFmtParseAll* formatters;   // parses and formats every value shown
        VXFormHelm* transformation; // receives the parameters on OK
        VSelectPoints* selector;    // null: no Select Points button
    };
#pragma pack(pop)
    // Runs the dialog modally; the transformation holds the parameters when OK ended it.
    virtual void Execute() = 0;
    virtual VHelmTranDlg* Impl() = 0;
};
static_assert(offsetof(VHelmTranDlg::Ctor, owner) == 4 && offsetof(VHelmTranDlg::Ctor, formatters) == 8 &&
                  offsetof(VHelmTranDlg::Ctor, transformation) == 12 &&
                  offsetof(VHelmTranDlg::Ctor, selector) == 16 && sizeof(VHelmTranDlg::Ctor) == 20,
              "VHelmTranDlg::Ctor layout");
