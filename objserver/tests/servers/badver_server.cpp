// ostest_badver.dll: a test class server that reports an interface version above 512, so the
// object server must refuse it and free the library.
#include "testclasses.h"

namespace {
ClassDescriptor gClass = {
    testids::kBadVersionServerClass, 0, 0x0100, 0, "VTestTooNew", 0, 0, nullptr, nullptr, 0};
ClassRegNode gClassNodes[] = {{nullptr, nullptr, &gClass}};
SvrClassServerTable gServer(0, gClassNodes);
} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    gServer.Fill(info);
    info->Version = kSvrVersion + 1;
    return info;
}
