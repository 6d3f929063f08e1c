// How a class server describes a class to the object server: one form for every server.
//
// A class level keeps its property values in a plain data block (a struct). Its properties
// are an array of PropDescriptor rows in index order, each row's offset taken with offsetof
// from that struct, so moving a member moves its row; an offset that does not fit the 16-bit
// field fails to compile. The class descriptor takes its property list and count from a
// PropertyTable made from that array, so no count is typed by hand:
//
//   struct ScaleData { double scale; };
//   constexpr PropDescriptor kScaleRows[] = {
//       {"ScaleFactor", IDS_SCALE_FACTOR, vtScaleF, 0, offsetof(ScaleData, scale), 0},
//   };
//   static_assert(RowsFitBlock(kScaleRows, sizeof(ScaleData)), "scale rows");
//   constexpr PropertyTable<1> kScaleTable(kScaleRows);   // or MakePropertyTable(kScaleRows)
//   ClassDescriptor gScaleClass = DescribeClass(kScaleId, kBaseId, "VScale", IDS_SCALE,
//                                               &CreateScale, kScaleTable);
//
// The descriptors must outlive the registration: keep them in static storage.
#pragma once

#include "objserver/descriptors.h"

#include <stddef.h>

// The offset of member in a level's data block that begins at member first of the same
// struct, for a level whose block is a slice of a larger parameter block. A member placed
// before first gives an offset that does not fit and fails to compile.
#define OFFSET_IN_BLOCK(Type, member, first) (offsetof(Type, member) - offsetof(Type, first))

// The offset of a level's only value (a block of one member), and of a row whose value the
// object reads and writes itself (pfCustomGet, pfCustomSet).
constexpr uint16_t kBlockStart = 0;

// A class's property descriptors as the list of pointers the class descriptor refers to.
template <size_t N>
struct PropertyTable {
    static_assert(N > 0 && N <= 0xFFFF, "a property table holds 1 to 65535 rows");

    const PropDescriptor* list[N];
    constexpr explicit PropertyTable(const PropDescriptor (&properties)[N]) : list() {
        for (size_t i = 0; i < N; ++i)
            list[i] = &properties[i];
    }
    static constexpr uint16_t Count() { return static_cast<uint16_t>(N); }
};

template <size_t N>
constexpr PropertyTable<N> MakePropertyTable(const PropDescriptor (&properties)[N]) {
    return PropertyTable<N>(properties);
}

// True when every row has a name and an offset inside a data block of blockSize bytes; for a
// constexpr row array, in a static_assert beside it. A row read and written by the object's
// own GetProp and SetProp (pfCustomGet, pfCustomSet) may keep offset 0 of an empty block.
template <size_t N>
constexpr bool RowsFitBlock(const PropDescriptor (&properties)[N], size_t blockSize) {
    for (size_t i = 0; i < N; ++i) {
        const PropDescriptor& row = properties[i];
        if (!row.Name || !row.Name[0]) return false;
        bool custom = (row.Flags & (pfCustomGet | pfCustomSet)) == (pfCustomGet | pfCustomSet);
        if (!custom && row.Offset >= blockSize) return false;
    }
    return true;
}

// A class descriptor of version 0 over a base of version 0, its properties from the table.
template <size_t N>
constexpr ClassDescriptor DescribeClass(uint32_t classId, uint32_t baseId, const char* name,
                                        uint16_t descriptionStringId, SvrFactory factory,
                                        const PropertyTable<N>& properties, uint16_t flags = 0) {
    return ClassDescriptor{classId,
                           0,
                           baseId,
                           0,
                           name,
                           descriptionStringId,
                           flags,
                           factory,
                           properties.list,
                           PropertyTable<N>::Count()};
}

// A class level without properties of its own (an interface, or a class that adds only
// behaviour).
constexpr ClassDescriptor DescribeClass(uint32_t classId, uint32_t baseId, const char* name,
                                        uint16_t descriptionStringId, SvrFactory factory,
                                        uint16_t flags = 0) {
    return ClassDescriptor{classId, 0, baseId, 0, name, descriptionStringId, flags, factory, nullptr, 0};
}
