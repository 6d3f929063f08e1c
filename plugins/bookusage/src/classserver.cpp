// bookusage.dll as a class server: the one class VFBUsageDlg (0x4A00) and GetClassServerInfo
// (flags 42: demand loaded; versions 512; no enumerations).
#include "objserver/classserver.h"
#include "usagedlgobject.h"

VMetaClass* gFBUsageDlgMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 42;

SvrSingleClassServer gServer(kServerFlags,
                             {ClassId::VFBUsageDlg, 0, ClassId::VObject, 0, "VFBUsageDlg", 0, 0,
                              CreateFBUsageDlg, nullptr, 0},
                             &gFBUsageDlgMetaClass);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
