// The record classes of the text-format converters and their record types.
#include "recordclasses.h"

#include "objserver/classids.h"

namespace xchange {

namespace {

// Translates record classes to record types and back by searching one table of pairs from the
// front. Both directions read the same pairs, so a pair added once serves both. The header record
// stays outside the table and is handled in the lookup by type alone.
struct ClassType {
    uint32_t classId;
    int32_t recordType;
};

// No class and no type occurs twice, so the lookups undo each other: 0x4324 gives 60, and 60 gives
// 0x4324. A repeated value would hide its later pair, because the first match wins.
constexpr ClassType kClassTypes[] = {
    {0x430D, 1},  {0x4306, 2},  {0x4304, 3},   {0x4310, 4},  {0x4313, 5},  {0x4308, 6},  {0x4311, 7},
    {0x4305, 8},  {0x430A, 9},  {0x430C, 10},  {0x4309, 11}, {0x4307, 12}, {0x430B, 13}, {0x431A, 14},
    {0x4324, 60}, {0x4325, 61}, {0x4326, 62},  {0x4327, 63}, {0x431B, 15}, {0x431C, 16}, {0x431D, 17},
    {0x431E, 18}, {0x432A, 19}, {0x432B, 21},  {0x430F, 24}, {0x4320, 25}, {0x4321, 26}, {0x4322, 27},
    {0x4323, 28}, {0x432E, 29}, {0x432F, 30},  {0x4330, 31}, {0x4332, 32}, {0x4333, 33}, {0x4328, 64},
    {0x4335, 34}, {0x4336, 35}, {0x4337, 36},  {0x4338, 37}, {0x4339, 38}, {0x433A, 39}, {0x433B, 40},
    {0x433C, 41}, {0x433D, 42}, {0x433F, 44},  {0x433E, 45}, {0x4340, 46}, {0x4341, 47}, {0x432C, 50},
    {0x432D, 57}, {0x4342, 66}, {0x4343, 255}, {0x4329, 65},
};

constexpr int32_t kHeaderType = 0;

} // namespace

int32_t RecordTypeOfClass(uint32_t classId) {
    for (const ClassType& known : kClassTypes)
        if (known.classId == classId) return known.recordType;
    return 0;
}

uint32_t ClassOfRecordType(int32_t recordType) {
    if (recordType == kHeaderType) return ClassId::VRecHeader;
    for (const ClassType& known : kClassTypes)
        if (known.recordType == recordType) return known.classId;
    return 0;
}

} // namespace xchange
