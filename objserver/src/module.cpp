// The object server's library entry: on attach it keeps its module handle, null text and
// folder, registers the three root classes and then itself as the first class server.
#include "module.h"
#include "baselib/modulestring.h"

#include "objserver/classids.h"
#include "objserver/classdescription.h"

#include "classserverrecord.h"
#include "metaclass.h"
#include "ownserver.h"

#include <string.h>

namespace objsvr {

namespace {

HMODULE gModule = nullptr;
char gFolder[MAX_PATH] = "";
char gNullText[20] = "<Null>";

// The roots of every class: public, version 0, no factory, no properties, no class server.
ClassDescriptor gRootDescriptors[] = {
    DescribeClass(ClassId::VObject, 0, "VObject", kStringVObject, nullptr, cfPublic),
    DescribeClass(ClassId::VPersistent, ClassId::VObject, "VPersistent", kStringVPersistent, nullptr,
                  cfPublic),
    DescribeClass(ClassId::VRtti, ClassId::VPersistent, "VRtti", kStringVRtti, nullptr, cfPublic),
};

bool RegisterRootClasses() {
    MetaClass* base = nullptr;
    for (const ClassDescriptor& descriptor : gRootDescriptors) {
        base = MetaClass::Register(descriptor, nullptr, base, gModule);
        if (!base) return false;
    }
    return true;
}

bool RegisterOwnServer() {
    LinkOwnRegistrations();
    ClassServer* own = ClassServer::Create(gModule, &GetClassServerInfo, 0);
    if (!own) return false;
    AppendServer(own);
    own->Register();
    return true;
}

bool InitServer(HMODULE module) {
    gModule = module;
    if (baselib::LoadModuleString(module, kStringNullText, gNullText, sizeof gNullText) == 0)
        strcpy(gNullText, "<Null>");
    DWORD length = GetModuleFileNameA(module, gFolder, sizeof gFolder);
    if (length == 0 || length >= sizeof gFolder) return false;
    char* lastSeparator = strrchr(gFolder, '\\');
    if (lastSeparator)
        lastSeparator[1] = 0;
    else
        gFolder[0] = 0;
    return RegisterRootClasses() && RegisterOwnServer();
}

} // namespace

HMODULE OwnModule() {
    return gModule;
}
const char* OwnFolder() {
    return gFolder;
}
const char* NullText() {
    return gNullText;
}

} // namespace objsvr

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    DisableThreadLibraryCalls(instance);
    return objsvr::InitServer(instance) ? TRUE : FALSE;
}
