// The line layout context: its 33 values in their slots, and Copy.
#include "support.h"

#include <gtest/gtest.h>

namespace {

// The values in slot order: value k is read by slot 3 + 2k and written by slot 4 + 2k.
const char* const kValueNames[] = {
    "AngleDirection",
    "AngleUnit",
    "AtmosCorrection",
    "BadMarker",
    "CoordOrder",
    "CRCorrection",
    "DistanceUnit",
    "AntennaType",
    "AntennaMeasMethod",
    "BPSPeriod",
    "GPSModel",
    "StoreOBS",
    "ReceiverMode",
    "IncludeElevation",
    "InitCoordSetup",
    "LevelType",
    "Method",
    "MountingType",
    "ObsOrder",
    "PivotPosition",
    "PointIDType",
    "PressureUnit",
    "ProjMethod",
    "Quality",
    "RefractionConst",
    "ReturnSight",
    "VQXType",
    "SeaLevelCorrection",
    "SuperElevation",
    "TemperatureUnit",
    "VertAdjustType",
    "VertAngleReference",
    "Widening",
};

using Getter = int32_t(__attribute__((thiscall)) *)(VVQXInfo*);
using Setter = void(__attribute__((thiscall)) *)(VVQXInfo*, int32_t);
using Impl = VObject*(__attribute__((thiscall)) *)(VVQXInfo*);

// The operation in a slot of the object's table, as a caller of another module reaches it.
template <class F>
F Slot(VVQXInfo* info, int slot) {
    return reinterpret_cast<F>((*reinterpret_cast<void***>(info))[slot]);
}

TEST(VQXInfo, ValuesStandInTheirSlots) {
    rstest::Owned<VVQXInfo> info = rstest::Create<VVQXInfo>(ClassId::VVQXInfo);
    ASSERT_NE(info, nullptr);
    for (int k = 0; k < 33; ++k) {
        EXPECT_EQ(Slot<Getter>(info.get(), 3 + 2 * k)(info.get()), 0) << kValueNames[k]; // a new context
        Slot<Setter>(info.get(), 4 + 2 * k)(info.get(), 100 + k);
    }
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(Slot<Getter>(info.get(), 3 + 2 * k)(info.get()), 100 + k) << kValueNames[k];
    // Spot checks through the named accessors of the header.
    EXPECT_EQ(info->GetAngleDirection(), 100);
    EXPECT_EQ(info->GetAngleUnit(), 101);
    EXPECT_EQ(info->GetCoordOrder(), 104);
    EXPECT_EQ(info->GetDistanceUnit(), 106);
    EXPECT_EQ(info->GetPressureUnit(), 121);
    EXPECT_EQ(info->GetVQXType(), 126);
    EXPECT_EQ(info->GetTemperatureUnit(), 129);
    EXPECT_EQ(info->GetWidening(), 132);
    EXPECT_EQ(Slot<Impl>(info.get(), 69)(info.get()), info.get());
}

TEST(VQXInfo, CopyTakesAllValuesFromAnotherContextOnly) {
    rstest::Owned<VVQXInfo> source = rstest::Create<VVQXInfo>(ClassId::VVQXInfo);
    rstest::Owned<VVQXInfo> target = rstest::Create<VVQXInfo>(ClassId::VVQXInfo);
    rstest::Owned<VObject> root = rstest::Create<VObject>(ClassId::VVantorSchema);
    ASSERT_TRUE(source && target && root);
    for (int k = 0; k < 33; ++k)
        Slot<Setter>(source.get(), 4 + 2 * k)(source.get(), -7 * k - 1);
    target->SetMethod(55);
    EXPECT_FALSE(target->Copy(root.get()));
    EXPECT_EQ(target->GetMethod(), 55);
    EXPECT_TRUE(target->Copy(source.get()));
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(Slot<Getter>(target.get(), 3 + 2 * k)(target.get()), -7 * k - 1) << kValueNames[k];
}

} // namespace
