// ostest_demand<N>.dll: a demand-loaded test class server (built once for each N) with one
// class of the fixed id kDemandFixed + N and one class that asks for a fresh id. Its fixed
// class's factory yields no object when the creation record asks it to.
#include "testclasses.h"

#include <stdio.h>

#ifndef DEMAND_INDEX
#error DEMAND_INDEX names the server
#endif

namespace {

VMetaClass* gFixedMeta = nullptr;
VMetaClass* gFreshMeta = nullptr;
VMetaClass* gDuplicateMeta = nullptr;

class CDemandObject final : public VObject {
public:
    explicit CDemandObject(VMetaClass** meta) : meta_(meta) {}
    bool Copy(VObject* source) override { return source && source->GetMetaClass() == GetMetaClass(); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *meta_; }

private:
    VMetaClass** meta_;
};

VObject* MakeFixed(uint32_t, void* creationRecord) {
    auto* ctor = static_cast<TestDemandCtor*>(creationRecord);
    if (ctor && ctor->fail) return nullptr;
    return new CDemandObject(&gFixedMeta);
}

VObject* MakeFresh(uint32_t, void*) {
    return new CDemandObject(&gFreshMeta);
}

#define TEXT_OF(x) #x
#define NAME(stem, n) stem TEXT_OF(n)

ClassDescriptor gFixed = {testids::kDemandFixed + DEMAND_INDEX,
                          0,
                          0x0100,
                          0,
                          NAME("VDemandFixed", DEMAND_INDEX),
                          0,
                          0,
                          MakeFixed,
                          nullptr,
                          0};
ClassDescriptor gFresh = {0, 0, 0x0100, 0, NAME("VDemandFresh", DEMAND_INDEX), 0, 0, MakeFresh, nullptr, 0};

#if DEMAND_INDEX == 1
// The first demand server also describes the shape class of ostest_props: listed after it,
// this description is skipped, and must stay skipped when the server is loaded again.
ClassDescriptor gDuplicate = {testids::kShape, 0, 0x0100, 0, "VDemandShape", 0, 0, MakeFresh, nullptr, 0};
ClassRegNode gClassNodes[] = {{nullptr, &gFixedMeta, &gFixed},
                              {nullptr, &gFreshMeta, &gFresh},
                              {nullptr, &gDuplicateMeta, &gDuplicate}};
#else
ClassRegNode gClassNodes[] = {{nullptr, &gFixedMeta, &gFixed}, {nullptr, &gFreshMeta, &gFresh}};
#endif

SvrClassServerTable gServer(testids::kDemandFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}

extern "C" void OsTestDemandState(TestDemandState* state) {
    state->freshDescriptorId = gFresh.ClassId;
    state->freshMetaClass = gFreshMeta;
    state->fixedMetaClass = gFixedMeta;
    state->duplicateMetaClass = gDuplicateMeta;
}
