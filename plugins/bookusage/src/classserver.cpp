// bookusage.dll as a class server: the one class VFBUsageDlg (0x4A00) and GetClassServerInfo
// (flags 42: demand loaded; versions 512; no enumerations).
#include "objserver/classserver.h"
#include "objserver/classdescription.h"
#include "usagedlgobject.h"

VMetaClass* gFBUsageDlgMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 42;

SvrSingleClassServer gServer(kServerFlags,
                             DescribeClass(ClassId::VFBUsageDlg, ClassId::VObject, "VFBUsageDlg", 0,
                                           CreateFBUsageDlg),
                             &gFBUsageDlgMetaClass);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
