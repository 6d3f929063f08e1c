// A class level whose values are one row of number fields of the layout's width (16 long, 10
// short), each in its unit kind, 4 decimals, cut to the width, a blank field null: the lines
// of the horizontal and vertical alignment records and of TEMP-OFS. The row starts at column
// 4 + FirstField * width, so a level may continue the row of the level below it (the radius
// of a circular vertical curve after its station and elevation).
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

template <class Base, uint32_t LevelId, uint32_t FirstField, RecordLine::LineQuantity... Quantities>
class NumberRowLevel : public RecordClass::Level<Base, NumberRowData<sizeof...(Quantities)>, LevelId> {
protected:
    using RowBase = RecordClass::Level<Base, NumberRowData<sizeof...(Quantities)>, LevelId>;
    static constexpr RecordLine::LineQuantity kQuantities[] = {Quantities...};
    static constexpr uint32_t kFirstColumn = 4;

    void ReadLine(const RecordLine::LineReader& line, const RecordLine::LineUnits& units,
                  VVQXInfo* layout) override {
        RowBase::ReadLine(line, units, layout);
        uint32_t width = units.NumberWidth();
        uint32_t column = kFirstColumn + FirstField * width;
        for (size_t i = 0; i < sizeof...(Quantities); ++i, column += width)
            this->own_.values[i] = FromLine(kQuantities[i], ReadNumber(line.Field(column, width)), units);
    }
    void WriteLine(RecordLine::LineWriter& line, const RecordLine::LineUnits& units,
                   VVQXInfo* layout) override {
        RowBase::WriteLine(line, units, layout);
        for (size_t i = 0; i < sizeof...(Quantities); ++i)
            line.Number(ToLine(kQuantities[i], this->own_.values[i], units), units.NumberWidth());
    }
};

} // namespace RoadFields
