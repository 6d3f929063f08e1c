// The utility library as a class server: GetClassServerInfo (flags 36: demand loaded; versions
// 512; no enumerations) and the one table of its five classes. The table runs in the reverse
// of the class list's order, which is VView, VUndoList, VPrinter, VFileLink, VAboutDlg. Only
// VView is public, and it has no factory.
#include "classes.h"

VMetaClass* gFileLinkMeta = nullptr;
VMetaClass* gUndoListMeta = nullptr;
VMetaClass* gPrinterMeta = nullptr;
VMetaClass* gAboutDlgMeta = nullptr;

namespace {

constexpr uint32_t kServerFlags = 36;

ClassDescriptor gViewClass = {ClassId::VView, 0,       ClassId::VObject, 0, "VView", 0,
                              cfPublic,       nullptr, nullptr,          0};
ClassDescriptor gFileLinkClass = {
    ClassId::VFileLink, 0, ClassId::VPersistent, 0, "VFileLink", 0, 0, CreateFileLink, nullptr, 0};
ClassDescriptor gUndoListClass = {
    ClassId::VUndoList, 0, ClassId::VObject, 0, "VUndoList", 0, 0, CreateUndoList, nullptr, 0};
ClassDescriptor gPrinterClass = {ClassId::VPrinter, 0, ClassId::VObject, 0, "VPrinter", 0, 0, CreatePrinter,
                                 nullptr,           0};
ClassDescriptor gAboutDlgClass = {
    ClassId::VAboutDlg, 0, ClassId::VObject, 0, "VAboutDlg", 0, 0, CreateAboutDlg, nullptr, 0};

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
