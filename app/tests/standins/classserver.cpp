// The stand-ins' class server: resident (flags 0), each class on the base its real class has,
// which the classes before it in the tests' list register.
#include "objserver/classids.h"
#include "standinclasses.h"
#include "standins.h"

namespace {

ClassDescriptor gEditorClass = {ClassIdBookedit::VBookeditWin,
                                0,
                                ClassId::VView,
                                0,
                                "VBookeditWin",
                                0,
                                0,
                                CreateEditorStandIn,
                                nullptr,
                                0};

ClassDescriptor gReducerClass = {
    ClassId::VReducer, 0, ClassId::VObject, 0, "VReducer", 0, 0, CreateReducerStandIn, nullptr, 0};

ClassDescriptor gSettingsClass = {ClassId::VFBSettingsDlg,
                                  0,
                                  ClassId::VObject,
                                  0,
                                  "VFBSettingsDlg",
                                  0,
                                  0,
                                  CreateSettingsStandIn,
                                  nullptr,
                                  0};
ClassDescriptor gUsageClass = {
    ClassId::VFBUsageDlg, 0, ClassId::VObject, 0, "VFBUsageDlg", 0, 0, CreateUsageStandIn, nullptr, 0};

ClassDescriptor gUnitsClass = {0x4000, 0, ClassId::VObject,   0,       "VusUnitsDlg",
                               0,      0, CreateUnitsStandIn, nullptr, 0};
ClassDescriptor gDefinitionsClass = {0x4508, 0, ClassId::VObject,         0,       "VFMTDEFSDLG",
                                     0,      0, CreateDefinitionsStandIn, nullptr, 0};
ClassDescriptor gCoordSysClass = {
    ClassId::VCoordSys, 0, ClassId::VObject, 0, "VCoordSys", 0, 0, CreateCoordSysStandIn, nullptr, 0};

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

extern "C" void ResetStandIns() {
    ResetEditorStandIn();
    ResetReducerStandIn();
    ResetDialogStandIns();
    ResetPluginStandIns();
}
