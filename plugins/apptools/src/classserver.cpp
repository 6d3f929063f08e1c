// The utility library as a class server: GetClassServerInfo (flags 36: demand loaded; versions
// 512; no enumerations) and the one table of its five classes. The table runs in the reverse
// of the class list's order, which is VView, VUndoList, VPrinter, VFileLink, VAboutDlg. Only
// VView is public, and it has no factory.
#include "classes.h"
#include "objserver/classdescription.h"

VMetaClass* gFileLinkMeta = nullptr;
VMetaClass* gUndoListMeta = nullptr;
VMetaClass* gPrinterMeta = nullptr;
VMetaClass* gAboutDlgMeta = nullptr;

namespace {

constexpr uint32_t kServerFlags = 36;

ClassDescriptor gViewClass = DescribeClass(ClassId::VView, ClassId::VObject, "VView", 0, nullptr, cfPublic);
ClassDescriptor gFileLinkClass =
    DescribeClass(ClassId::VFileLink, ClassId::VPersistent, "VFileLink", 0, CreateFileLink);
ClassDescriptor gUndoListClass =
    DescribeClass(ClassId::VUndoList, ClassId::VObject, "VUndoList", 0, CreateUndoList);
ClassDescriptor gPrinterClass =
    DescribeClass(ClassId::VPrinter, ClassId::VObject, "VPrinter", 0, CreatePrinter);
ClassDescriptor gAboutDlgClass =
    DescribeClass(ClassId::VAboutDlg, ClassId::VObject, "VAboutDlg", 0, CreateAboutDlg);

ClassRegNode gClassNodes[] = {
    {nullptr, &gAboutDlgMeta, &gAboutDlgClass},
    {nullptr, &gFileLinkMeta, &gFileLinkClass},
    {nullptr, &gPrinterMeta, &gPrinterClass},
    {nullptr, &gUndoListMeta, &gUndoListClass},
    {nullptr, nullptr, &gViewClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
