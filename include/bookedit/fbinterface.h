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
#include "objserver/classids.h"
#include "objserver/objects.h"

class FBTab;
class VDB;
class VString;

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
