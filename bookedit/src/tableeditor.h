// CFBTableEditor: a record editor that answers from one row of a family's table (record class,
// interface name, insert message, placement, insert rule, point ids, the station id it carries
// to the records after it, and the function that builds its lines and cells), and the
// registration of such a family: one class descriptor and one factory per table row.
//
// The levelling, road design, road template and transformation families are tables of this
// kind; an editor that does more (the XFORM and LLH station editors) derives from
// CFBTableEditor and is made by the row's own factory.
#pragma once

#include <array>
#include <iterator>
#include <utility>

#include "fbinterface.h"
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"

struct EditorPropRef {
    uint32_t classId; // 0: none
    uint16_t index;
};

// One cell of an editor's lines. A column of kNorthColumn or kEastColumn becomes 3 or 4 in
// the page's coordinate order.
struct LineCell {
    uint8_t line;
    uint32_t classId;
    uint16_t index;
    uint8_t column;
    uint8_t flags; // kValueFlag, kEditableFlag
};
enum : uint8_t { kValueFlag = 1, kEditableFlag = 2, kNorthColumn = 0x83, kEastColumn = 0x84 };
constexpr uint8_t VE = kValueFlag | kEditableFlag, E = kEditableFlag, N = 0;

// The derivation code cell of a line (column 2, editable, no value flag).
constexpr LineCell DerivationCode(uint8_t line) {
    return {line, ClassId::VRecBase, 2, 2, kEditableFlag};
}

// A table of cells, lines in order and cells in order within a line.
struct CellTable {
    const LineCell* cells;
    size_t count;
};
template <size_t N>
constexpr CellTable Cells(const LineCell (&cells)[N]) {
    return {cells, N};
}

struct EditorRowDef;
using EditorMaker = VObject* (*)(const EditorRowDef& def, const VFBInterface::Ctor* record);

struct EditorRowDef {
    uint32_t editorClass;
    uint32_t recordClass;
    const char* name; // the interface name of the class
    uint32_t errorMessage;
    uint32_t placement;
    bool (*rule)(CFBInterface& editor); // none: every position is valid
    bool appendAtEnd;                   // the rows always go after the last row
    bool hasPointId;
    EditorPropRef pointId;   // the user's point id (IsPointIdProperty)
    EditorPropRef shownId;   // the reduced id GetPointId reads
    EditorPropRef stationId; // a set of it rewrites the source ids after the record
    int32_t icon;
    CellTable cells;
    EditorMaker make; // none: a CFBPlainTableEditor
};

class CFBTableEditor : public CFBInterface {
public:
    CFBTableEditor(const EditorRowDef& def, const VFBInterface::Ctor* record);
    uint32_t GetInsertPlacement() override { return def_.placement; }
    bool CanDelete() override { return true; }
    bool ConfirmDelete() override { return true; }
    bool IsInsertValid() override;
    bool InsertRows(uint32_t flags) override;
    bool HasPointId() override { return def_.hasPointId; }
    bool IsPointIdProperty(uint32_t classId, uint16_t index) override;
    void GetPointId(VString** out) override;
    bool OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void* values) override;
    void BuildItems() override;

protected:
    // Whether the page's unit settings put northings before eastings.
    bool NorthFirst();

    const EditorRowDef& def_;
};

// The editor that a table row alone describes.
class CFBPlainTableEditor final : public CFBTableEditor {
public:
    using CFBTableEditor::CFBTableEditor;
    void Destroy() override { delete this; }
};

template <const auto& Table, size_t Index>
VObject* CreateTableEditor(uint32_t defaultFlag, void* creationRecord) {
    const EditorRowDef& def = Table[Index];
    auto* record = defaultFlag ? nullptr : static_cast<const VFBInterface::Ctor*>(creationRecord);
    if (def.make) return def.make(def, record);
    return (new CFBPlainTableEditor(def, record))->Impl();
}

// The class descriptors and registration nodes of one table, described once and linked into
// the library's lists in table order.
template <const auto& Table>
class EditorFamily {
public:
    static constexpr size_t kCount = std::size(Table);

    void Link(SvrRegistrationLists& lists) {
        if (!described_) Describe(std::make_index_sequence<kCount>());
        SvrLinkClassTable(lists, nodes_);
    }

private:
    template <size_t... Indexes>
    void Describe(std::index_sequence<Indexes...>) {
        const SvrFactory factories[] = {&CreateTableEditor<Table, Indexes>...};
        for (size_t i = 0; i < kCount; ++i) {
            classes_[i] =
                DescribeClass(Table[i].editorClass, ClassId::VFBInterface, Table[i].name, 0, factories[i]);
            nodes_[i] = {nullptr, nullptr, &classes_[i]};
        }
        described_ = true;
    }

    ClassDescriptor classes_[kCount] = {};
    ClassRegNode nodes_[kCount] = {};
    bool described_ = false;
};
