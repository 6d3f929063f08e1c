// The coordinate system manager as a class server: the coordinate-system object, VCoordSys
// (0x2010), and the Helmert transformation dialog object, VHelmTranDlg (0x2013), both on
// VObject with no properties; no enumerations; flags 3 (loaded on demand).
#include "coordsysobject.h"
#include "helmtrandlg.h"

#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"

namespace {

constexpr uint32_t kServerFlags = 3;

ClassDescriptor gCoordSysClass =
    DescribeClass(ClassId::VCoordSys, ClassId::VObject, "VCoordSys", 0, CreateCoordSys);

ClassDescriptor gHelmTranDlgClass =
    DescribeClass(ClassId::VHelmTranDlg, ClassId::VObject, "VHelmTranDlg", 0, CreateHelmTranDlg);

ClassRegNode gClassNodes[] = {
    {nullptr, &gCoordSysMeta, &gCoordSysClass},
    {nullptr, &gHelmTranDlgMeta, &gHelmTranDlgClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
