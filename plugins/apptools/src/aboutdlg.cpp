// CAboutDlg: the about box object (class 0x0704): the owner window, the module whose version
// resource and icon the box shows, the icon id and the product name (a reference of its own).
#include "apptools/aboutdlg.h"

#include "aboutbox.h"
#include "classes.h"

namespace {

class CAboutDlg final : public VAboutDlg {
public:
    CAboutDlg() = default;
    explicit CAboutDlg(const Ctor& record)
        : owner_(record.Owner), module_(record.Module), iconId_(record.IconId),
          productName_(record.ProductName ? record.ProductName->AddRef() : nullptr) {}
    ~CAboutDlg() {
        if (productName_) productName_->Release();
    }

    bool Copy(VObject* source) override {
        CAboutDlg* from = SameClassAs<CAboutDlg>(source, ClassId::VAboutDlg);
        if (!from) return false;
        owner_ = from->owner_;
        module_ = from->module_;
        iconId_ = from->iconId_;
        VString* shared = from->productName_ ? from->productName_->AddRef() : nullptr;
        if (productName_) productName_->Release();
        productName_ = shared;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gAboutDlgMeta; }

    void Execute() override {
        RunAboutBox(owner_, module_, uint16_t(iconId_), productName_ ? productName_->GetText() : nullptr);
    }
    VObject* Impl() override { return this; }

private:
    HWND owner_ = nullptr;
    HINSTANCE module_ = nullptr;
    uint32_t iconId_ = 0;
    VString* productName_ = nullptr;
};

} // namespace

VObject* CreateAboutDlg(uint32_t defaultFlag, void* record) {
    auto* ctor = static_cast<VAboutDlg::Ctor*>(record);
    if (ForStreamReading(defaultFlag) || !ctor) return (new CAboutDlg)->Impl();
    return (new CAboutDlg(*ctor))->Impl();
}
