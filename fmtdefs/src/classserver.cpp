// fmtdefs.dll as a class server: the one class VFMTDEFSDLG (0x4508) and GetClassServerInfo
// (flags 30; no enumerations).
#include "definitionsobject.h"
#include "objserver/classdescription.h"
#include "objserver/classserver.h"

VMetaClass* gDefinitionsMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 30;

ClassDescriptor gDefinitionsClass =
    DescribeClass(ClassId::VFMTDEFSDLG, ClassId::VObject, "VFMTDEFSDLG", 0, CreateDefinitionsObject);

ClassRegNode gClassNodes[] = {
    {nullptr, &gDefinitionsMetaClass, &gDefinitionsClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
