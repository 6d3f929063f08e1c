// CFBInterface: the record editor base. It keeps the editor's record, page and insert
// position, builds the lines and details of its record on demand (BuildItems of each concrete
// class), puts them into the page as rows, takes them out again, and answers the insert-rule
// questions from the rows at the insert position.
//
// The base is a template over the interface it implements, so that an editor whose interface
// adds operations (VFBJob) still has them before Impl and BuildItems in its virtual table:
// CFBInterface is CFBInterfaceT<VFBInterface>; the JOB editor builds on CFBInterfaceT<VFBJob>.
//
// Ownership: the line and detail arrays and the detail header text are the editor's. The cell
// arrays go to the rows when the rows are put in; the page frees each with its row. An editor
// whose rows were never put in frees its cells itself.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "bookedit/fbinterface.h"

class FBTab;
class VDB;
class VMetaClass;

// Editor library strings the editors use.
constexpr unsigned kStringInsertNotValid = 1008;
constexpr unsigned kStringDetail = 1011;

template <class Interface>
class CFBInterfaceT : public Interface {
public:
    using Ctor = VFBInterface::Ctor;

    // Without a record: record id 0, no page or database, level and row position -1.
    CFBInterfaceT(uint32_t editorClassId, const Ctor* record);

    bool Copy(VObject* source) override;
    VMetaClass* GetMetaClass() override;
    uint32_t GetInsertPlacement() override { return 0; }
    uint32_t GetDeleteMode() override { return deleteMode_; }
    bool CanDelete() override { return false; }
    bool IsInsertValid() override { return false; }
    bool ConfirmDelete() override { return false; }
    bool InsertRows(uint32_t flags) override;
    bool RemoveRows() override;
    bool HasPointId() override { return false; }
    bool IsPointIdProperty(uint32_t, uint16_t) override { return false; }
    void GetPointId(VString**) override {}
    uint32_t GetRecordClassId() override { return recordClass_; }
    uint32_t GetCellCount() override;
    void GetCells(CellRef* out) override;
    bool OnPropertySet(int32_t, uint32_t, uint16_t, const void*) override { return true; }
    uint32_t GetReserved1() override { return 0; }
    uint32_t GetReserved2() override { return 0; }
    void GetInsertErrorText(VString** out) override;
    virtual VObject* Impl() { return this; }
    virtual void BuildItems() {}

    // Line helpers of the concrete classes.
    void AddFirstLine(int32_t icon, uint32_t classId, uint16_t index, uint32_t valueFlag,
                      uint32_t editableFlag, uint8_t component);
    // Line count, detail count and icon; every line gets a cell array of its count (cells at
    // their defaults). A negative detail count makes a header row and no detail rows.
    void AllocateLines(int32_t icon, std::initializer_list<uint8_t> cellCounts, int32_t detailCount = 0);
    void AddLineCell(uint32_t line, uint32_t cell, uint32_t classId, uint16_t index, uint32_t valueFlag,
                     uint32_t editableFlag, uint8_t column, uint8_t component);
    void AddDetail(uint32_t detail, uint32_t classId, uint16_t index, uint32_t valueFlag,
                   uint32_t editableFlag, uint8_t component);

    // Insert-rule helpers over the row at the row position (the last row when it is -1).
    bool PrecedingRowIs(uint32_t editorClassId);
    bool AnyEarlierRowIs(uint32_t editorClassId);
    bool NextRecordIs(uint32_t editorClassId);
    uint32_t GetRowEditorClass();

    // Writes the station's new point id into the source ids of the records after it up to
    // the next station, then renumbers the field book. False without the field book or its
    // list.
    bool PropagateStationPointId(int32_t recordId, const void* values);
    // A station's delete question (Yes keeps the records under it, No takes them along,
    // Cancel keeps everything): sets the delete mode and answers whether the delete goes on.
    bool AskKeepDependants(unsigned questionId);

protected:
    ~CFBInterfaceT();
    void EnsureBuilt();
    bool PutRows(uint32_t flags);
    int32_t DeriveLevel();
    void PullUpFollowingRows(int32_t position);
    void FreeCells();
    uint32_t DetailRows() const { return detailCount_ > 0 ? uint32_t(detailCount_) : 0; }

    uint32_t built_ = 0;
    uint32_t recordClass_ = 0;
    int32_t recordId_ = 0;
    VDB* database_ = nullptr;
    FBTab* page_ = nullptr;
    int32_t level_ = -1;
    int32_t rowPosition_ = -1;
    uint32_t cellCounter_ = 0;
    uint32_t lineCount_ = 0;
    int32_t detailCount_ = 0; // -1: a header row without details
    int32_t iconIndex_ = -1;
    VString* detailHeader_ = nullptr;
    uint32_t insertErrorMessage_ = kStringInsertNotValid;
    uint32_t deleteMode_ = DeleteMode::None;
    LineDescr* lines_ = nullptr;
    LineDescr* details_ = nullptr;

    uint32_t editorClass_;
    bool ownsCells_ = true; // false once the rows (or a copy's source) have them
};

using CFBInterface = CFBInterfaceT<VFBInterface>;

extern template class CFBInterfaceT<VFBInterface>;
extern template class CFBInterfaceT<VFBJob>;

// The editor library's text for a string id ("" when it has none).
std::string EditorString(unsigned id);
// The editor class that shows records of the type; 0 for a type without one.
uint32_t EditorClassForRecordType(int32_t recordType);
// The record ids of the field book's raw-data list in record-number order; empty without the
// field book or its list.
std::vector<int32_t> RecordIdsInNumberOrder(VDB* database, int32_t fieldBookId);
// Whether a row of the page was made by a station editor (STN, GSTN, RSTN).
bool IsStationEditor(uint32_t editorClassId);
