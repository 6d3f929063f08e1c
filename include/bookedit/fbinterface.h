// VFBInterface (class 0x4B00): the record editor interface of the field book editor. One
// editor class per record type (0x4B01 to 0x4B3A, all derived from 0x4B00) knows which rows
// and cells a record of that type shows on a field book page, where such a record may be
// inserted, how its deletion behaves and how it reacts to a change of its properties.
//
// An editor object is short-lived: created with SvrCreateObject(editor class, &Ctor) for one
// record of one page, asked, and freed by its creator with SvrDeleteObject. Rows put into the
// page (InsertRows) stay there with their bindings and cells, which then belong to the page.
// Window thread only.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "bookedit/celldescr.h"
#include "objserver/objects.h"

class FBTab;
class VDB;
class VString;

namespace ClassIdBookedit {
constexpr uint32_t VFBInterface = 0x4B00;
constexpr uint32_t VFBStation = 0x4B01;
constexpr uint32_t VFBTarget = 0x4B02;
constexpr uint32_t VFBCollimation = 0x4B03;
constexpr uint32_t VFBAtmosphere = 0x4B04;
constexpr uint32_t VFBScale = 0x4B05;
constexpr uint32_t VFBBackBearing = 0x4B06;
constexpr uint32_t VFBPosition = 0x4B07;
constexpr uint32_t VFBObservation = 0x4B08;
constexpr uint32_t VFBJob = 0x4B09;
constexpr uint32_t VFBReducedMeas = 0x4B0A;
constexpr uint32_t VFBSetObservations = 0x4B0B;
constexpr uint32_t VFBNote = 0x4B0C;
constexpr uint32_t VFBGPS = 0x4B0D;
constexpr uint32_t VFBGPSInst = 0x4B0E;
constexpr uint32_t VFBGPSStation = 0x4B0F;
constexpr uint32_t VFBGPSObs = 0x4B10;
constexpr uint32_t VFBGPSPosition = 0x4B11;
constexpr uint32_t VFBGPSProj = 0x4B12;
constexpr uint32_t VFBGPSVertAdj = 0x4B13;
constexpr uint32_t VFBGPSHorizAdj = 0x4B14;
constexpr uint32_t VFBGPSAntenna = 0x4B15;
constexpr uint32_t VFBRoadStation = 0x4B16;
constexpr uint32_t VFBInstrument = 0x4B2E;
constexpr uint32_t VFBGPSRedMeas = 0x4B33;
constexpr uint32_t VFBHeader = 0x4B34;
constexpr uint32_t VFBObservationMC = 0x4B35;
constexpr uint32_t VFBGPSRObs = 0x4B36;
constexpr uint32_t VFBTransform = 0x4B37;
constexpr uint32_t VFBLLHStation = 0x4B3A;
// Levelling.
constexpr uint32_t VFBLevelInst = 0x4B1A;
constexpr uint32_t VFBLevelElev = 0x4B1B;
constexpr uint32_t VFBLevelStn = 0x4B1C;
constexpr uint32_t VFBLevelObs1 = 0x4B1D;
constexpr uint32_t VFBLevelObs3 = 0x4B1E;
constexpr uint32_t VFBLevelOffset = 0x4B1F;
// Road design.
constexpr uint32_t VFBRoadPosition = 0x4B17;
constexpr uint32_t VFBRoadCheck = 0x4B18;
constexpr uint32_t VFBRoadName = 0x4B19;
constexpr uint32_t VFBHorizAlign = 0x4B20;
constexpr uint32_t VFBHorizPoint = 0x4B21;
constexpr uint32_t VFBHorizStrt = 0x4B22;
constexpr uint32_t VFBHorizArc = 0x4B23;
constexpr uint32_t VFBHorizSpiral = 0x4B2F;
constexpr uint32_t VFBVertAlign = 0x4B24;
constexpr uint32_t VFBCircVC = 0x4B30;
constexpr uint32_t VFBParabVC = 0x4B31;
constexpr uint32_t VFBVertPoint = 0x4B32;
constexpr uint32_t VFBCrossSect = 0x4B25;
// Road templates and super-elevation.
constexpr uint32_t VFBTemplate = 0x4B26;
constexpr uint32_t VFBTemplOffset = 0x4B27;
constexpr uint32_t VFBTemplGrade = 0x4B28;
constexpr uint32_t VFBTemplSlope = 0x4B29;
constexpr uint32_t VFBTemplElement = 0x4B2C;
constexpr uint32_t VFBTemplSSlope = 0x4B2D;
constexpr uint32_t VFBAppSuperElev = 0x4B2A;
constexpr uint32_t VFBDefSuperElev = 0x4B2B;
// Latitude and longitude.
constexpr uint32_t VFBWGS84LLH = 0x4B38;
constexpr uint32_t VFBLocalLLH = 0x4B39;
} // namespace ClassIdBookedit

// Flags of InsertRows.
namespace InsertFlags {
constexpr uint32_t CheckRule = 1; // ask IsInsertValid first
constexpr uint32_t ReadOnly = 2;  // no cell editable, bindings marked read-only
constexpr uint32_t Select = 4;    // the summary row becomes the current row
constexpr uint32_t Reserved = 8;  // passed by the insert callers, not looked at
} // namespace InsertFlags

// Answers of GetInsertPlacement.
namespace InsertPlacement {
constexpr uint32_t NotOffered = 0;
constexpr uint32_t AfterCurrent = 1;
constexpr uint32_t AfterLast = 2;
constexpr uint32_t AfterCurrentToo = 3; // no caller tells it from AfterCurrent
} // namespace InsertPlacement

// Delete modes (GetDeleteMode after ConfirmDelete).
namespace DeleteMode {
constexpr uint32_t None = 0;
constexpr uint32_t KeepDependants = 1;
constexpr uint32_t WithDependants = 2;
} // namespace DeleteMode

// Slot order is part of the interface: 0-2 are VObject's.
class VFBInterface : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header; // 0
        int32_t RecordId;
        FBTab* Page;
        VDB* Database;
        int32_t Level;       // -1: derived from the rows at the insert position
        int32_t RowPosition; // -1: after the last row
    };
#pragma pack(pop)

    virtual uint32_t GetInsertPlacement() = 0;
    virtual uint32_t GetDeleteMode() = 0;
    virtual bool CanDelete() = 0;
    // The insert rule at the creation record's row position.
    virtual bool IsInsertValid() = 0;
    // Asked before a deletion; false cancels it. May set the delete mode.
    virtual bool ConfirmDelete() = 0;
    virtual bool InsertRows(uint32_t flags) = 0;
    // Removes the record's rows from the row position on; false when the record's rows stay.
    virtual bool RemoveRows() = 0;
    virtual bool HasPointId() = 0;
    virtual bool IsPointIdProperty(uint32_t classId, uint16_t index) = 0;
    // The record's reduced point id into the string (made when null); untouched without one.
    virtual void GetPointId(VString** out) = 0;
    virtual uint32_t GetRecordClassId() = 0;
    virtual uint32_t GetCellCount() = 0;
    // One entry per cell, lines first; the caller gives room for GetCellCount entries.
    virtual void GetCells(CellRef* out) = 0;
    // A property of a record on the page was set; false makes the page undo the last edit.
    virtual bool OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void* values) = 0;
    virtual uint32_t GetReserved1() = 0;
    virtual uint32_t GetReserved2() = 0;
    // The text of the insert error message into the string (made private first).
    virtual void GetInsertErrorText(VString** out) = 0;
};

// The JOB editor adds two operations before Impl.
class VFBJob : public VFBInterface {
public:
    virtual uint32_t GetJobIdEditable() = 0;
    virtual void SetJobIdEditable(uint32_t value) = 0;
};

// VFBHeader (class 0x4B34, base VRtti): the "Fbk Settings" rows at the top of a page and the
// field book's reduction settings written into them.
class VFBHeader : public VRtti {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header; // 0
        FBTab* Page;
        VDB* Database;
    };
#pragma pack(pop)

    virtual bool IsPageEmpty() = 0;
    // On an empty page makes the four header rows and fills them; false when the page has rows.
    virtual bool AddHeaderRows() = 0;
    virtual bool FillHeaderRows() = 0;
};

static_assert(offsetof(VFBInterface::Ctor, RecordId) == 4 && offsetof(VFBInterface::Ctor, Page) == 8 &&
                  offsetof(VFBInterface::Ctor, Database) == 12 && offsetof(VFBInterface::Ctor, Level) == 16 &&
                  offsetof(VFBInterface::Ctor, RowPosition) == 20 && sizeof(VFBInterface::Ctor) == 24,
              "VFBInterface::Ctor layout");
static_assert(offsetof(VFBHeader::Ctor, Page) == 4 && offsetof(VFBHeader::Ctor, Database) == 8 &&
                  sizeof(VFBHeader::Ctor) == 12,
              "VFBHeader::Ctor layout");
