// The reduced point view as a class server: GetClassServerInfo (flags 35: demand loaded;
// versions 512; no enumerations) and its one class, VPointview on the utility library's
// public view base, which must be registered first.
#include "classes.h"
#include "objserver/classdescription.h"

VMetaClass* gPointviewMeta = nullptr;

namespace {

constexpr uint32_t kServerFlags = 35;

SvrSingleClassServer gServer(kServerFlags,
                             DescribeClass(ClassId::VPointview, ClassId::VView, "VPointview", 0,
                                           CreatePointview),
                             &gPointviewMeta);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
