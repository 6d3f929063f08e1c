// A class level whose values are one row of number fields of the layout's width (16 long, 10
// short), each in its unit kind, 4 decimals, cut to the width, a blank field null: the lines
// of the horizontal and vertical alignment records and of TEMP-OFS. A level's row follows the
// fields of the level below it, so a level may continue the row of the level below (the
// radius of a circular vertical curve after its station and elevation).
#pragma once

#include "records/recordlevel.h"

#include <stddef.h>

namespace RoadFields {

template <size_t N>
struct NumberRowData : RecordClass::PlainMembers {
    double values[N]; // internal units

    template <class Visit>
    void Members(Visit&& visit) {
        for (double& value : values)
            visit(value);
    }
};

// The offset of value i in the level's data block, for the property descriptors.
template <size_t N>
constexpr uint16_t RowOffset(size_t i) {
    return static_cast<uint16_t>(offsetof(NumberRowData<N>, values) + i * sizeof(double));
}

template <class Base, uint32_t LevelId, RecordLine::NumberKind... Kinds>
class NumberRowLevel : public RecordClass::Level<Base, NumberRowData<sizeof...(Kinds)>, LevelId> {
protected:
    using RowBase = RecordClass::Level<Base, NumberRowData<sizeof...(Kinds)>, LevelId>;
    static constexpr RecordLine::NumberKind kKinds[] = {Kinds...};

    void Line(RecordLine::LineFields& fields) override {
        RowBase::Line(fields);
        for (size_t i = 0; i < sizeof...(Kinds); ++i)
            fields.Number(this->own_.values[i],
                          {kKinds[i], RecordLine::kNumberWidth, 4, RecordLine::Fit::Cut});
    }
};

} // namespace RoadFields
