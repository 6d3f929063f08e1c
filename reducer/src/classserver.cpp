// The reducer library as a class server: one class, VReducer (0x4600) on VObject, not
// public, with no properties and no enumerations; flags 34 (loaded on demand).
#include "creducer.h"

#include "strings.h"

#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"

#include <new>

namespace {

constexpr uint32_t kServerFlags = 34;

ClassDescriptor gReducerClass = DescribeClass(ClassId::VReducer, ClassId::VObject, "VReducer",
                                              ReducerString::kDescription, CreateReducer);

ClassRegNode gClassNodes[] = {
    {nullptr, &gReducerMetaClass, &gReducerClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

VObject* CreateReducer(uint32_t defaultFlag, void* creationRecord) {
    CReducer* reducer = new (std::nothrow) CReducer;
    // The constructor lays the state out with Init's values in every form.
    return reducer;
}

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
