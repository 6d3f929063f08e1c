// The stand-ins' class server: resident (flags 0), each class on the base its real class has,
// which the classes before it in the tests' list register.
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "standinclasses.h"
#include "standins.h"

namespace {

// Describes seven classes to the object server and hands them over through one table. Each
// descriptor names a class, its base and its factory, and a node ties it to the metaclass pointer
// of that class. The editor builds on VView, the other six on VObject.
ClassDescriptor gEditorClass =
    DescribeClass(ClassId::VBookeditWin, ClassId::VView, "VBookeditWin", 0, CreateEditorStandIn);
ClassDescriptor gReducerClass =
    DescribeClass(ClassId::VReducer, ClassId::VObject, "VReducer", 0, CreateReducerStandIn);
ClassDescriptor gSettingsClass =
    DescribeClass(ClassId::VFBSettingsDlg, ClassId::VObject, "VFBSettingsDlg", 0, CreateSettingsStandIn);
ClassDescriptor gUsageClass =
    DescribeClass(ClassId::VFBUsageDlg, ClassId::VObject, "VFBUsageDlg", 0, CreateUsageStandIn);
ClassDescriptor gUnitsClass =
    DescribeClass(ClassId::VusUnitsDlg, ClassId::VObject, "VusUnitsDlg", 0, CreateUnitsStandIn);
ClassDescriptor gDefinitionsClass =
    DescribeClass(ClassId::VFMTDEFSDLG, ClassId::VObject, "VFMTDEFSDLG", 0, CreateDefinitionsStandIn);
ClassDescriptor gCoordSysClass =
    DescribeClass(ClassId::VCoordSys, ClassId::VObject, "VCoordSys", 0, CreateCoordSysStandIn);

// The nodes and the table hold addresses of the objects above, so all of these are globals that
// live as long as the module.
ClassRegNode gClassNodes[] = {
    {nullptr, &gEditorStandInMeta, &gEditorClass},
    {nullptr, &gReducerStandInMeta, &gReducerClass},
    {nullptr, &gSettingsStandInMeta, &gSettingsClass},
    {nullptr, &gUsageStandInMeta, &gUsageClass},
    {nullptr, &gUnitsStandInMeta, &gUnitsClass},
    {nullptr, &gDefinitionsStandInMeta, &gDefinitionsClass},
    {nullptr, &gCoordSysStandInMeta, &gCoordSysClass},
};
SvrClassServerTable gServer(0, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}

// Recorded state outlives a single test because the module stays loaded, so a test calls this to
// start afresh. C linkage keeps the exported name undecorated.
extern "C" void ResetStandIns() {
    ResetEditorStandIn();
    ResetReducerStandIn();
    ResetDialogStandIns();
    ResetPluginStandIns();
}
