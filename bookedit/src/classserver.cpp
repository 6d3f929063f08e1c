// The field book editor library as a class server: GetClassServerInfo (flags 11: demand
// loaded) and the one explicit table of its classes, in the order they are introduced.
#include "bookeditwin.h"
#include "conventional.h"
#include "editorfamilies.h"
#include "fbheader.h"
#include "gpseditors.h"
#include "objserver/classdescription.h"
#include "objserver/objserver.h"

namespace {

constexpr uint32_t kServerFlags = 11;

VObject* CreateBookeditWin(uint32_t defaultFlag, void* creationRecord) {
    const VBookeditWin::Ctor* record =
        defaultFlag ? nullptr : static_cast<const VBookeditWin::Ctor*>(creationRecord);
    return (new CBookeditWin(record))->Impl();
}

ClassDescriptor gBookeditWinClass =
    DescribeClass(ClassId::VBookeditWin, ClassId::VView, "VBookeditWin", 0, CreateBookeditWin);

ClassRegNode gClassNodes[] = {{nullptr, &gBookeditWinMeta, &gBookeditWinClass}};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

// The record editors follow the view class; linked once per load of the library.
bool LinkEditors() {
    LinkConventionalEditors(gServer.Lists());
    LinkGpsEditors(gServer.Lists());
    LinkHeaderEditor(gServer.Lists());
    LinkLevellingEditors(gServer.Lists());
    LinkRoadDesignEditors(gServer.Lists());
    LinkRoadTemplateEditors(gServer.Lists());
    LinkTransformEditors(gServer.Lists());
    return true;
}

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    static bool linked = LinkEditors();
    (void)linked;
    return gServer.Fill(info);
}
