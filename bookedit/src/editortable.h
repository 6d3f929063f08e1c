// The table form of the record editors: one row per editor class gives its record class,
// insert message, delete mode, placement, insert rule, extra behaviour and point ids, and a
// build function its lines and cells; CFBTableEditorT answers the record editor interface from
// its row. The conventional and the GPS editors are rows of tables of this form, registered
// with one factory per row.
#pragma once

#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "pointid.h"

namespace editortable {

namespace Ed = ClassId;

enum class Rule { Always, Never, StationAbove, StationDirectlyAbove, StationNext, GpsStationAbove };

// Behaviour beyond the table's answers.
enum : uint32_t {
    kRenumberAfterInsert = 1, // after rows put in with the rule checked
    kCopyTargetId = 2,        // the user target id becomes the reduced one before the rows
    kAppendAtEnd = 4,         // always after the last row
    kKeepRows = 8,            // the rows cannot be removed
};

struct PropRef {
    uint32_t classId;
    uint16_t index;
};

struct EditorDef {
    uint32_t editorClass;
    uint32_t recordClass;
    const char* name;
    uint32_t errorMessage;
    uint32_t deleteMode;
    uint32_t placement;
    bool canDelete;
    bool confirmDelete;
    Rule rule;
    uint32_t behaviour;
    PropRef pointIds[2]; // class 0: none
    PropRef shownId;     // the reduced id GetPointId reads; class 0: none
    void (*build)(CFBInterface& editor, bool northFirst);
};

constexpr uint32_t V = 1, E = 1, N = 0; // value flag, editable flag, neither
constexpr uint32_t kDC = ClassId::VRecBase;
constexpr uint16_t kDCIndex = 2; // the derivation code

// Northing and easting of a point record's second line in the page's coordinate order.
inline void CoordinateLine(CFBInterface& e, uint32_t line, bool northFirst) {
    e.AddLineCell(line, 0, ClassId::VNEEBase, 1 /* Northing */, V, E, northFirst ? 3 : 4, 0);
    e.AddLineCell(line, 1, ClassId::VNEEBase, 2 /* Easting */, V, E, northFirst ? 4 : 3, 0);
    e.AddLineCell(line, 2, ClassId::VNEEBase, 3 /* Elevation */, V, E, 5, 0);
}

// One editor, answering from its table row.
template <class I>
class CFBConventionalT : public CFBInterfaceT<I> {
    using Base = CFBInterfaceT<I>;

public:
    CFBConventionalT(const EditorDef& def, const VFBInterface::Ctor* record)
        : Base(def.editorClass, record), def_(def) {
        this->recordClass_ = def.recordClass;
        this->insertErrorMessage_ = def.errorMessage;
        this->deleteMode_ = def.deleteMode;
    }
    uint32_t GetInsertPlacement() override { return def_.placement; }
    bool CanDelete() override { return def_.canDelete; }
    bool ConfirmDelete() override { return def_.confirmDelete; }
    bool IsInsertValid() override {
        switch (def_.rule) {
        case Rule::Always:
            return true;
        case Rule::Never:
            return false;
        case Rule::StationAbove:
            return this->AnyEarlierRowIs(Ed::VFBStation);
        case Rule::StationDirectlyAbove:
            return this->PrecedingRowIs(Ed::VFBStation);
        case Rule::StationNext:
            return this->NextRecordIs(Ed::VFBStation);
        case Rule::GpsStationAbove:
            return this->AnyEarlierRowIs(Ed::VFBGPSStation);
        }
        return false;
    }
    bool InsertRows(uint32_t flags) override {
        if (def_.behaviour & kAppendAtEnd) this->rowPosition_ = -1;
        if (def_.behaviour & kCopyTargetId) CopyTargetId();
        if (!Base::InsertRows(flags)) return false;
        if ((def_.behaviour & kRenumberAfterInsert) && (flags & InsertFlags::CheckRule) && this->page_)
            this->page_->RenumberFieldBook();
        return true;
    }
    bool RemoveRows() override { return (def_.behaviour & kKeepRows) ? false : Base::RemoveRows(); }
    bool HasPointId() override { return def_.pointIds[0].classId != 0; }
    bool IsPointIdProperty(uint32_t classId, uint16_t index) override {
        for (const PropRef& id : def_.pointIds)
            if (id.classId && id.classId == classId && id.index == index) return true;
        return false;
    }
    void GetPointId(VString** out) override {
        if (!out || !def_.shownId.classId || !this->database_) return;
        VObject* record = this->database_->GetObject(this->recordId_, 0);
        if (!record) return;
        std::string id = ReadText(static_cast<VRtti*>(record), def_.shownId.classId, def_.shownId.index);
        this->database_->ReleaseObject(record);
        if (SvrForkString(out) && *out) (*out)->Assign(id.c_str());
    }
    void BuildItems() override {
        if constexpr (std::is_same<I, VFBInterface>::value) {
            if (def_.build) def_.build(*this, NorthFirst());
        }
    }

protected:
    bool NorthFirst() {
        VFmtParse* units = this->page_ ? this->page_->GetUnitSettings() : nullptr;
        BOOL northFirst = FALSE;
        return units && SvrGetPropValue(units, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst) &&
               northFirst;
    }
    void CopyTargetId() {
        VObject* record = this->database_ ? this->database_->GetObject(this->recordId_, 0) : nullptr;
        if (!record) return;
        VRtti* rtti = static_cast<VRtti*>(record);
        WriteText(rtti, def_.recordClass, 1, ReadText(rtti, def_.recordClass, 8));
        this->database_->ReleaseObject(record);
    }

    const EditorDef& def_;
};

using CFBConventional = CFBConventionalT<VFBInterface>;

// An editor that answers from its table row alone.
class CFBTableEditor final : public CFBConventional {
public:
    using CFBConventional::CFBConventional;
    void Destroy() override { delete this; }
};

// One factory per table row: Make builds the editor object of the row.
template <const auto& Table, VObject* (*Make)(const EditorDef&, const VFBInterface::Ctor*), size_t Index>
VObject* CreateFromRow(uint32_t defaultFlag, void* creationRecord) {
    auto* record = defaultFlag ? nullptr : static_cast<const VFBInterface::Ctor*>(creationRecord);
    return Make(Table[Index], record);
}

template <const auto& Table, VObject* (*Make)(const EditorDef&, const VFBInterface::Ctor*), size_t... Indexes>
constexpr std::array<SvrFactory, sizeof...(Indexes)> RowFactories(std::index_sequence<Indexes...>) {
    return {&CreateFromRow<Table, Make, Indexes>...};
}

// The class descriptors and registration nodes of a table's editors (base 0x4B00).
template <size_t Count>
struct EditorClasses {
    ClassDescriptor classes[Count];
    ClassRegNode nodes[Count];

    void Describe(const EditorDef (&table)[Count], const std::array<SvrFactory, Count>& factories) {
        for (size_t i = 0; i < Count; ++i) {
            classes[i] =
                DescribeClass(table[i].editorClass, ClassId::VFBInterface, table[i].name, 0, factories[i]);
            nodes[i] = {nullptr, nullptr, &classes[i]};
        }
    }
};

} // namespace editortable
