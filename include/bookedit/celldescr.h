// The records that bind a tree-grid row to an object and describe the cells the row shows.
//
// A row's item data in the tree control is an ItemDescr (FBItemDescr for field book rows); a
// record editor describes a record's lines and details with LineDescr and CellDescr; a cell
// reaches the object that owns its property through its CellPathStep path. The records are
// packed and hold 32-bit pointers (the system is built for i686 only): their byte layout is
// shared by every module of the editor.
#pragma once

#include <stddef.h>
#include <stdint.h>

class VString;

#pragma pack(push, 1)

// One step of a cell's path through object-valued properties.
struct CellPathStep {
    uint32_t ClassId; // the class level that declares the property
    uint16_t Index;
    uint32_t Element;
};

// One cell of a line or detail.
struct CellDescr {
    uint32_t ClassId = 0; // the class level that declares the property
    uint16_t Index = 0;
    uint8_t Column = 0; // the grid column that shows the value
    // The cell shows "Label: value" ("Label[n]: value" for an array) and may be edited in
    // place and pasted into, unless the property is read-only.
    uint32_t ValueFlag = 1;
    // The value may be cleared or cut and is offered for entry; cleared on read-only pages.
    uint32_t EditableFlag = 1;
    uint8_t Component = 0; // 0, 1, 2: latitude, longitude, height (X, Y, Z) of an LLH or XYZ
    uint32_t Element = 0;  // element of an array property
    uint32_t ChoiceCount = 0;
    VString** Choices = nullptr; // fixed choices of the drop-down list
    uint32_t PathDepth = 0;
    CellPathStep* Path = nullptr;
};

// A row's binding: the row's object and the cells it shows.
struct ItemDescr {
    uint32_t Kind;     // 1: a database object given by its object id; 0: an object in memory
    uint32_t ObjectId; // the object id, or the object's address
    CellDescr* Cells;
    uint8_t CellCount;
};

// A line or detail of a record (a detail has exactly one cell).
struct LineDescr {
    uint8_t CellCount;
    CellDescr* Cells;
};

// The binding of a field book row.
struct FBItemDescr {
    uint32_t RecordFlag; // 1: the row shows a record
    int32_t RecordId;
    CellDescr* Cells; // null for the "Detail" header row
    uint8_t CellCount;
    uint32_t EditorClass; // class id of the editor class that made the row
    uint32_t ReadOnly;    // non-zero when the rows were put in read-only
};

// One entry of a record type's cells as the Insert Record dialog reads them.
struct CellRef {
    uint32_t ClassId;
    uint16_t Index;
    uint8_t Component;
    uint32_t EditableFlag;
};

// The key of the tree grid's cell index: every cell that shows some element or component of
// one property of one object has the same key.
struct CellKey {
    uint32_t DatabaseFlag; // 1: ObjectId is a database object id; 0: an address
    uint32_t ObjectId;
    uint32_t ClassId;
    uint16_t Index;
};

// The value the cell index keeps for a cell: its row's binding and its place in the row.
struct CellIndexEntry {
    ItemDescr* Binding;
    uint8_t CellNumber;
};

#pragma pack(pop)

static_assert(offsetof(CellPathStep, ClassId) == 0 && offsetof(CellPathStep, Index) == 4 &&
                  offsetof(CellPathStep, Element) == 6 && sizeof(CellPathStep) == 10,
              "CellPathStep layout");
static_assert(offsetof(CellDescr, ClassId) == 0 && offsetof(CellDescr, Index) == 4 &&
                  offsetof(CellDescr, Column) == 6 && offsetof(CellDescr, ValueFlag) == 7 &&
                  offsetof(CellDescr, EditableFlag) == 11 && offsetof(CellDescr, Component) == 15 &&
                  offsetof(CellDescr, Element) == 16 && offsetof(CellDescr, ChoiceCount) == 20 &&
                  offsetof(CellDescr, Choices) == 24 && offsetof(CellDescr, PathDepth) == 28 &&
                  offsetof(CellDescr, Path) == 32 && sizeof(CellDescr) == 36,
              "CellDescr layout");
static_assert(offsetof(ItemDescr, Kind) == 0 && offsetof(ItemDescr, ObjectId) == 4 &&
                  offsetof(ItemDescr, Cells) == 8 && offsetof(ItemDescr, CellCount) == 12 &&
                  sizeof(ItemDescr) == 13,
              "ItemDescr layout");
static_assert(offsetof(LineDescr, CellCount) == 0 && offsetof(LineDescr, Cells) == 1 &&
                  sizeof(LineDescr) == 5,
              "LineDescr layout");
static_assert(offsetof(FBItemDescr, RecordFlag) == 0 && offsetof(FBItemDescr, RecordId) == 4 &&
                  offsetof(FBItemDescr, Cells) == 8 && offsetof(FBItemDescr, CellCount) == 12 &&
                  offsetof(FBItemDescr, EditorClass) == 13 && offsetof(FBItemDescr, ReadOnly) == 17 &&
                  sizeof(FBItemDescr) == 21,
              "FBItemDescr layout");
static_assert(offsetof(CellRef, ClassId) == 0 && offsetof(CellRef, Index) == 4 &&
                  offsetof(CellRef, Component) == 6 && offsetof(CellRef, EditableFlag) == 7 &&
                  sizeof(CellRef) == 11,
              "CellRef layout");
static_assert(offsetof(CellKey, DatabaseFlag) == 0 && offsetof(CellKey, ObjectId) == 4 &&
                  offsetof(CellKey, ClassId) == 8 && offsetof(CellKey, Index) == 12 && sizeof(CellKey) == 14,
              "CellKey layout");
static_assert(offsetof(CellIndexEntry, Binding) == 0 && offsetof(CellIndexEntry, CellNumber) == 4 &&
                  sizeof(CellIndexEntry) == 5,
              "CellIndexEntry layout");
