// apptest_views.dll: a test class server with one view class derived from VView (0x0700), as
// the field book editor's and the point view's libraries derive theirs. It registers only when
// the utility library was registered before it.
#include "apptest_views.h"

#include "objserver/objserver.h"

namespace {

VMetaClass* gTestViewMeta = nullptr;

class CTestView final : public VTestView {
public:
    bool Copy(VObject* source) override { return source && source->GetMetaClass() == gTestViewMeta; }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gTestViewMeta; }
    bool BeginPrint(VPrinter*, RECT*) override { return false; }
    bool CanClose() override { return true; }
    const char* GetTitle() override { return apptest::kTestViewTitle; }
    bool PrintPage(RECT*) override { return false; }
    void EndPrint(char) override {}
    HWND CreateWindow(HWND) override { return nullptr; }
    int Reserved9() override { return 1; }
    VObject* Impl() override { return this; }
};

VObject* CreateTestView(uint32_t, void*) {
    return (new CTestView)->Impl();
}

ClassDescriptor gTestViewClass = {
    apptest::kTestViewClass, 0, ClassId::VView, 0, "VTestView", 0, 0, CreateTestView, nullptr, 0};
ClassRegNode gClassNodes[] = {{nullptr, &gTestViewMeta, &gTestViewClass}};
SvrClassServerTable gServer(0, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
