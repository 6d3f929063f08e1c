// The record property access layer on real records: the common record view of each
// observation class, nulls for empty values, and writes that reach the object server's hooks.
#include "projectfolder.h"

#include "recordaccess.h"

#include "objserver/classids.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpspoints.h"
#include "recschema/recobservation.h"
#include "recschema/recreducedmeas.h"
#include "recschema/recstation.h"

#include <gtest/gtest.h>

namespace {

using rdtest::Owned;

// Ties a class's own number for its view to the common number. The level and index say where that
// class keeps its view property.
struct ViewCase {
    const char* what;
    uint32_t classId;
    uint32_t viewLevel;
    uint16_t viewIndex;
    uint32_t view;
    uint32_t common;
};

// A view number means nothing without its class: 1 reads as 3 on a reduced measurement, 6 on a
// reduced GPS one and 5 on a GPS observation. POS is 3 for each class that offers it.
const ViewCase kViews[] = {
    {"OBS", ClassId::VRecObservation, ClassId::VRecObservation, RecObservationProp::RecordView, 2, 2},
    {"RED as RED", ClassId::VRecReducedMeas, ClassId::VRecReducedMeas, RecReducedMeasProp::RecordView, 0, 2},
    {"RED as POS", ClassId::VRecReducedMeas, ClassId::VRecReducedMeas, RecReducedMeasProp::RecordView, 1, 3},
    {"GRED as GPOS", ClassId::VRecGPSRedMeas, ClassId::VRecGPSRedMeas, RecGPSRedMeasProp::RecordView, 1, 6},
    {"GRED as POS", ClassId::VRecGPSRedMeas, ClassId::VRecGPSRedMeas, RecGPSRedMeasProp::RecordView, 2, 3},
    {"GOBS as GOBS", ClassId::VRecGPSObs, ClassId::VRecGPSObs, RecGPSObsProp::RecordView, 0, 4},
    {"GOBS as GRED", ClassId::VRecGPSObs, ClassId::VRecGPSObs, RecGPSObsProp::RecordView, 1, 5},
    {"GOBS as GPOS", ClassId::VRecGPSObs, ClassId::VRecGPSObs, RecGPSObsProp::RecordView, 2, 6},
    {"GOBS as POS", ClassId::VRecGPSObs, ClassId::VRecGPSObs, RecGPSObsProp::RecordView, 3, 3},
};

TEST(RecordAccess, EachObservationClassViewReadsAsTheCommonView) {
    for (const ViewCase& c : kViews) {
        Owned<VObject> record(SvrCreateObject(c.classId, nullptr));
        ASSERT_TRUE(record) << c.what;
        VRtti* rtti = static_cast<VRtti*>(record.get());
        ASSERT_TRUE(SvrSetPropValue(rtti, c.viewLevel, c.viewIndex, &c.view)) << c.what;
        EXPECT_EQ(reducer::CommonRecordView(rtti), c.common) << c.what;
    }
    // No view is set on this one: the measured-and-corrected class reads as 1 as created.
    Owned<VObject> measured(SvrCreateObject(ClassId::VRecObservationMC, nullptr));
    ASSERT_TRUE(measured);
    EXPECT_EQ(reducer::CommonRecordView(static_cast<VRtti*>(measured.get())), 1u);
}

TEST(RecordAccess, EmptyValuesReadAsNullsAndTrimmedIds) {
    Owned<VObject> reduced(SvrCreateObject(ClassId::VRecReducedMeas, nullptr));
    ASSERT_TRUE(reduced);
    VRtti* rtti = static_cast<VRtti*>(reduced.get());
    EXPECT_TRUE(
        reducer::IsNull(reducer::ReadReal(rtti, ClassId::VRecReducedMeas, RecReducedMeasProp::Azimuth)));
    // An empty string comes back as a null pointer and not as an empty VString, so callers must
    // test for it before use.
    EXPECT_EQ(reducer::ReadString(rtti, ClassId::VRecReducedMeas, RecReducedMeasProp::FeatureCode), nullptr);
    // A property the level does not have: a null, and 0 for 32-bit values.
    EXPECT_TRUE(reducer::IsNull(reducer::ReadReal(rtti, ClassId::VRecReducedMeas, 99)));
    // Unlike a real, a 32-bit value has no null here, so a missing property cannot be told from a
    // stored 0.
    EXPECT_EQ(reducer::ReadU32(rtti, ClassId::VRecReducedMeas, 99), 0u);
    VString* id = rdtest::NewString("  P 7  ");
    // Only the outer spaces go; the one inside the id is part of it.
    EXPECT_EQ(reducer::TrimmedText(id), "P 7");
    id->Release();
    EXPECT_EQ(reducer::TrimmedText(nullptr), "");
}

// Records property-set messages for as long as it lives. It registers its own address with the
// server, so it must stay in place until the destructor removes it.
class HookRecorder final : public VServerHook {
public:
    HookRecorder() { SvrAddHook(this, hmPropSet); }
    ~HookRecorder() { SvrRemoveHook(this, hmPropSet); }
    void OnMessage(uint32_t message, void* data) override {
        // The cast holds because the hook is registered for hmPropSet alone. Adding another
        // message kind means checking message first.
        const PropSetMessage* set = static_cast<const PropSetMessage*>(data);
        seen.push_back({message, set->ClassId, set->Index});
    }
    struct Seen {
        uint32_t message, classId;
        uint16_t index;
    };
    std::vector<Seen> seen;
};

TEST(RecordAccess, WritingACalculatedStationSendsThePropertySetHook) {
    Owned<VObject> station(SvrCreateObject(ClassId::VRecStation, nullptr));
    ASSERT_TRUE(station);
    VRtti* rtti = static_cast<VRtti*>(station.get());
    // Declared after the station, so creating the record is not recorded, and the hook is removed
    // before the station is released.
    HookRecorder hook;
    ASSERT_TRUE(reducer::WriteReal(rtti, ClassId::VRecStation, RecStationProp::CalcNorthing, 5012.345));
    // Exactly one message for one write; it also guards the element access below.
    ASSERT_EQ(hook.seen.size(), 1u);
    EXPECT_EQ(hook.seen[0].message, static_cast<uint32_t>(hmPropSet));
    // Literal numbers and not the named constants, so that a change to the class id or the
    // property index itself fails here.
    EXPECT_EQ(hook.seen[0].classId, 0x4306u);
    EXPECT_EQ(hook.seen[0].index, 3);
    EXPECT_EQ(reducer::ReadReal(rtti, ClassId::VRecStation, RecStationProp::CalcNorthing), 5012.345);
}

} // namespace
