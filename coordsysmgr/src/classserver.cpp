// The coordinate system manager as a class server: the Helmert transformation dialog object,
// VHelmTranDlg (0x2013) on VObject, with no properties and no enumerations; flags 3 (loaded on
// demand).
#include "helmtrandlg.h"

#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"

namespace {

constexpr uint32_t kServerFlags = 3;

ClassDescriptor gHelmTranDlgClass = {CoordSysClassId::HelmTranDlg,
                                     0,
                                     ClassId::VObject,
                                     0,
                                     "VHelmTranDlg",
                                     0,
                                     0,
                                     CreateHelmTranDlg,
                                     nullptr,
                                     0};

ClassRegNode gClassNodes[] = {
    {nullptr, &gHelmTranDlgMeta, &gHelmTranDlgClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
