// booksettings.dll as a class server: the one class VFBSettingsDlg (0x4800) and
// GetClassServerInfo (flags 41: demand loaded; versions 512; no enumerations).
#include "objserver/classserver.h"
#include "objserver/classdescription.h"
#include "settingsobject.h"

VMetaClass* gFBSettingsDlgMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 41;

SvrSingleClassServer gServer(kServerFlags,
                             DescribeClass(ClassId::VFBSettingsDlg, ClassId::VObject, "VFBSettingsDlg", 0,
                                           CreateFBSettingsDlg),
                             &gFBSettingsDlgMetaClass);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
