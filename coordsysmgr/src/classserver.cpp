// The coordinate system manager as a class server: the coordinate-system object, VCoordSys
// (0x2010), and the Helmert transformation dialog object, VHelmTranDlg (0x2013), both on
// VObject with no properties; no enumerations; flags 3 (loaded on demand).
#include "coordsysobject.h"
#include "helmtrandlg.h"

#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"

namespace {

constexpr uint32_t kServerFlags = 3;

ClassDescriptor gCoordSysClass = {
    CoordSysClassId::CoordSys, 0, ClassId::VObject, 0, "VCoordSys", 0, 0, CreateCoordSys, nullptr, 0};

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
    {nullptr, &gCoordSysMeta, &gCoordSysClass},
    {nullptr, &gHelmTranDlgMeta, &gHelmTranDlgClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
