// The name records TEMP and ROAD: a name in columns 4-19 and, in the long layout only, the
// point id type in column 20 ("%1d" as it stands, read as the column's integer), which the
// line layout context then keeps for the rest of the file; the short layout leaves the point
// id type as it was. Stored form after the record base: the name (string), the point id type
// (4 bytes). A new record's point ids are 14 characters long (point id type 1, "Length 14").
#pragma once

#include "records/recordlevel.h"

namespace RoadFields {

// The level's members in stored order; properties 0 (the name) and 1 (the point id type).
struct NameRecordData : RecordClass::PlainMembers {
    VString* name;
    uint32_t pointIdType; // PointID_Type index

    template <class Visit>
    void Members(Visit&& visit) {
        visit(name);
        visit(pointIdType);
    }
    void Line(RecordLine::LineFields& fields) {
        fields.LeftText(name, RecordLine::Columns(16));
        if (!fields.Units().IsLong()) return;
        int32_t type = static_cast<int32_t>(pointIdType);
        fields.Digit(type);
        pointIdType = static_cast<uint32_t>(type);
        if (VVQXInfo* context = fields.ContextRead()) context->SetPointIDType(type);
    }
};

const uint32_t kPointIdLength14 = 1;

template <class I, uint32_t ClassIdV, int32_t RecordTypeV>
class NameRecord final
    : public RecordClass::Record<NameRecord<I, ClassIdV, RecordTypeV>,
                                 RecordClass::Level<RecordClass::RecBaseLevel<I>, NameRecordData, ClassIdV>> {
public:
    static constexpr uint32_t kClassId = ClassIdV;
    static constexpr int32_t kRecordType = RecordTypeV;
    static constexpr bool kLive = false;

    explicit NameRecord(bool forLoading) : NameRecord::Record(forLoading) {
        if (!forLoading) this->own_.pointIdType = kPointIdLength14;
    }
};

} // namespace RoadFields
