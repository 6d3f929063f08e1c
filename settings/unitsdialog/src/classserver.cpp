// unitsdialog.dll as a class server: the one class VusUnitsDlg (0x4000) and
// GetClassServerInfo (flags 8: demand loaded; no enumerations).
#include "objserver/classserver.h"
#include "unitsdlgobject.h"

VMetaClass* gUnitsDlgMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 8;

SvrSingleClassServer gServer(kServerFlags,
                             {ClassId::VusUnitsDlg, 0, ClassId::VObject, 0, "VusUnitsDlg", 0, 0,
                              CreateUnitsDlg, nullptr, 0},
                             &gUnitsDlgMetaClass);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
