// CPrinter: the printer object (class 0x0703). It prints the views of its list as one
// document: setup, the document and its pages through its device, the body rectangle of each
// page for the views, the page header and footer, and the progress dialog.
//
// Invariants: pageOpen_ only while a document is running (between a successful StartDoc and
// its end); failed_ from the first refused document or page call of a Print to the end of that
// Print, and then no page call reaches the device again; the view list is empty whenever Print
// is not running.
#include "apptools/printer.h"

#include <stdio.h>

#include <string.h>

#include <algorithm>
#include <memory>
#include <string>

#include "baselib/linklist.h"
#include "classes.h"
#include "framework/messagebox.h"
#include "printdevice.h"
#include "printprogress.h"
#include "resource.h"
#include "winlib/module.h"
#include "winlib/printer.h"

namespace {

const int kHeaderPoints = 12;
const int kFooterPoints = 8;
const char kFooterRightText[] = "OLVARIS";

enum class SetupResult { Confirmed, Cancelled, Failed };

class CPrinter final : public VPrinter {
public:
    explicit CPrinter(const char* footerName)
        : hasFooterName_(footerName != nullptr), footerName_(footerName ? footerName : ""),
          views_(XebCreateLinkList(sizeof(VView*), 16)), settings_(new TPrinter), systemDevice_(settings_) {}
    ~CPrinter() {
        DeleteDeviceContext();
        if (views_) views_->Destroy();
        delete settings_;
    }

    bool Copy(VObject* source) override {
        CPrinter* from = SameClassAs<CPrinter>(source, ClassId::VPrinter);
        if (!from) return false;
        body_ = from->body_;
        pageOpen_ = from->pageOpen_;
        pageNumber_ = from->pageNumber_;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gPrinterMeta; }

    void SetDocName(const char* name) override {
        hasDocName_ = name != nullptr;
        docName_ = name ? name : "";
    }
    int NextPage(RECT* body) override;
    HDC GetDC() override { return dc_; }
    int AddView(VView* view) override {
        if (views_) views_->AddTail(&view);
        return 1;
    }
    int Print(HWND owner) override;
    // A setup that cannot be run (no printer is installed) says so; a cancelled one is silent.
    int Setup(HWND owner) override {
        SetupResult setup = RunSetup(owner);
        if (setup == SetupResult::Failed) Warn(owner, IDS_SETUPFAILED);
        return setup == SetupResult::Confirmed ? 1 : 0;
    }
    void Reset() override {
        delete settings_;
        settings_ = new TPrinter;
    }
    void EndPrint(char subPageLetter) override {
        if (!dc_ || failed_) return;
        DrawHeader();
        if (pageOpen_) DrawFooter(subPageLetter);
    }
    VObject* Impl() override { return this; }
    virtual void DrawHeader();
    virtual void DrawFooter(char subPageLetter);

    // The test seam: another device in place of the real printer (none: the real one again).
    void SetDevice(VPrintDevice* device) {
        DeleteDeviceContext();
        device_ = device;
    }

private:
    VPrintDevice& Device() { return device_ ? *device_ : systemDevice_; }
    SetupResult RunSetup(HWND owner);
    void DeleteDeviceContext() {
        if (dc_) Device().DeleteDC(dc_);
        dc_ = nullptr;
    }
    // A font of the face of string 10031 at the size in points on the printer.
    HFONT MakeFont(int points);
    int LineHeight(HFONT font);
    bool HasTitle() const { return viewTitle_ && *viewTitle_; }
    bool HasDocName() const { return hasDocName_ && !docName_.empty(); }
    void PrintViews();
    // Stops the document after a refused call: every later page call is left out.
    void Abort() {
        if (!failed_) Device().AbortDoc(dc_);
        failed_ = true;
        pageOpen_ = false;
    }
    void Warn(HWND owner, unsigned textId = IDS_PRINTFAILED);

    bool hasFooterName_;
    std::string footerName_;
    bool hasDocName_ = false;
    std::string docName_;
    const char* viewTitle_ = nullptr; // owned by the view
    VLinkList* views_;                // of VView*, in the order added; the views are the host's
    TPrinter* settings_;              // the printer settings (current default printer, dialog data)
    CSystemPrintDevice systemDevice_;
    VPrintDevice* device_ = nullptr; // the seam's device, or none for the real printer
    HDC dc_ = nullptr;               // from the last confirmed setup
    RECT body_ = {0, 0, 0, 0};       // the current page's body, device pixels
    bool pageOpen_ = false;
    int pageNumber_ = 0; // of the last page that started a new page number
    bool failed_ = false;
    std::unique_ptr<CPrintProgressDlg> progress_;
};

SetupResult CPrinter::RunSetup(HWND owner) {
    PrepareSetupData(*settings_, DMORIENT_LANDSCAPE);
    HDC dc = nullptr;
    int answer = Device().RunSetup(owner, settings_->GetSetup().Flags, DMORIENT_LANDSCAPE, &dc);
    if (answer != 1 || !dc) return answer == 0 ? SetupResult::Cancelled : SetupResult::Failed;
    DeleteDeviceContext();
    dc_ = dc;
    return SetupResult::Confirmed;
}

HFONT CPrinter::MakeFont(int points) {
    char face[LF_FACESIZE] = "";
    LoadStringA(GetCurrentModule().GetInstance(), IDS_PRINTFONTFACE, face, sizeof face);
    int height = -(GetDeviceCaps(dc_, LOGPIXELSY) * points) / 72;
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

int CPrinter::LineHeight(HFONT font) {
    HGDIOBJ old = SelectObject(dc_, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc_, &metrics);
    SelectObject(dc_, old);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int CPrinter::NextPage(RECT* body) {
    if (!dc_ || failed_) return 0;
    if (pageOpen_) {
        pageOpen_ = false;
        if (Device().EndPage(dc_) <= 0) {
            Abort();
            return 0;
        }
    }
    if (Device().StartPage(dc_) <= 0) {
        Abort();
        return 0;
    }
    pageOpen_ = true;
    body_ = {0, 0, GetDeviceCaps(dc_, HORZRES), GetDeviceCaps(dc_, VERTRES)};
    HFONT header = MakeFont(kHeaderPoints);
    body_.top += LineHeight(header) * ((HasDocName() ? 1 : 0) + (HasTitle() ? 1 : 0) + 2);
    DeleteObject(header);
    HFONT footer = MakeFont(kFooterPoints);
    body_.bottom -= 2 * LineHeight(footer);
    DeleteObject(footer);
    if (body) *body = body_;
    return 1;
}

void CPrinter::DrawHeader() {
    HFONT font = MakeFont(kHeaderPoints);
    HGDIOBJ old = SelectObject(dc_, font);
    int height = LineHeight(font);
    UINT oldAlign = SetTextAlign(dc_, TA_CENTER | TA_TOP);
    int x = GetDeviceCaps(dc_, HORZRES) / 2, y = 0;
    if (HasDocName()) {
        TextOutA(dc_, x, y, docName_.c_str(), int(docName_.size()));
        y += height;
    }
    if (HasTitle()) {
        TextOutA(dc_, x, y, viewTitle_, int(strlen(viewTitle_)));
        y += height;
    }
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char date[32];
    snprintf(date, sizeof date, "%d/%d/%d", now.wMonth, now.wDay, now.wYear);
    TextOutA(dc_, x, y, date, int(strlen(date)));
    SetTextAlign(dc_, oldAlign);
    SelectObject(dc_, old);
    DeleteObject(font);
}

void CPrinter::DrawFooter(char subPageLetter) {
    char page[32];
    if (!subPageLetter) {
        ++pageNumber_;
        if (progress_) progress_->SetPage(pageNumber_);
        snprintf(page, sizeof page, "Page %d", pageNumber_);
    } else {
        snprintf(page, sizeof page, "Page %d%c", pageNumber_, subPageLetter);
    }
    HFONT font = MakeFont(kFooterPoints);
    HGDIOBJ old = SelectObject(dc_, font);
    UINT oldAlign = GetTextAlign(dc_);
    int right = GetDeviceCaps(dc_, HORZRES), bottom = GetDeviceCaps(dc_, VERTRES);
    if (hasFooterName_) {
        SetTextAlign(dc_, TA_LEFT | TA_BOTTOM);
        TextOutA(dc_, 0, bottom, footerName_.c_str(), int(footerName_.size()));
    }
    SetTextAlign(dc_, TA_CENTER | TA_BOTTOM);
    TextOutA(dc_, right / 2, bottom, page, int(strlen(page)));
    SetTextAlign(dc_, TA_RIGHT | TA_BOTTOM);
    TextOutA(dc_, right, bottom, kFooterRightText, int(sizeof kFooterRightText - 1));
    SetTextAlign(dc_, oldAlign);
    SelectObject(dc_, old);
    DeleteObject(font);
}

void CPrinter::PrintViews() {
    pageOpen_ = false;
    pageNumber_ = 0;
    for (XebListNode* node = views_->GetHead(); node && !failed_; node = node->next) {
        VView* view = XebNodePointer<VView>(node);
        if (!view) continue;
        viewTitle_ = view->GetTitle();
        progress_->SetView(viewTitle_);
        RECT area = body_;
        if (view->BeginPrint(this, &area) && !failed_) body_.top = std::min(area.bottom, body_.bottom);
    }
    if (!failed_ && pageOpen_) {
        pageOpen_ = false;
        if (Device().EndPage(dc_) <= 0) Abort();
    }
    if (!failed_ && Device().EndDoc(dc_) <= 0) failed_ = true;
}

int CPrinter::Print(HWND owner) {
    if (!views_ || views_->GetCount() == 0) return 1;
    SetupResult setup = RunSetup(owner);
    if (setup != SetupResult::Confirmed) {
        views_->RemoveAll();
        if (setup == SetupResult::Failed) Warn(owner);
        return 0;
    }
    failed_ = false;
    progress_.reset(new CPrintProgressDlg(owner, docName_.c_str()));
    if (Device().StartDoc(dc_, docName_.c_str()) <= 0)
        failed_ = true;
    else
        PrintViews();
    progress_.reset();
    views_->RemoveAll();
    pageOpen_ = false;
    bool printed = !failed_;
    failed_ = false;
    if (!printed) Warn(owner);
    return printed ? 1 : 0;
}

void CPrinter::Warn(HWND owner, unsigned textId) {
    std::string text = GetCurrentModule().LoadString(textId);
    SWarningBox(owner, text.c_str());
}

} // namespace

VObject* CreatePrinter(uint32_t defaultFlag, void* record) {
    auto* ctor = static_cast<VPrinter::Ctor*>(record);
    const char* footerName = !ForStreamReading(defaultFlag) && ctor ? ctor->FooterName : nullptr;
    return (new CPrinter(footerName))->Impl();
}

extern "C" int __stdcall SetPrinterDevice(VObject* printer, VPrintDevice* device) {
    if (!printer || !gPrinterMeta || printer->GetMetaClass() != gPrinterMeta) return 0;
    static_cast<CPrinter*>(printer)->SetDevice(device);
    return 1;
}
