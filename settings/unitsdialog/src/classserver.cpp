// unitsdialog.dll as a class server: the one class VusUnitsDlg (0x4000) and
// GetClassServerInfo (flags 8: demand loaded; no enumerations).
#include "objserver/classserver.h"
#include "objserver/classdescription.h"
#include "unitsdlgobject.h"

VMetaClass* gUnitsDlgMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 8;

SvrSingleClassServer gServer(kServerFlags,
                             DescribeClass(ClassId::VusUnitsDlg, ClassId::VObject, "VusUnitsDlg", 0,
                                           CreateUnitsDlg),
                             &gUnitsDlgMetaClass);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
