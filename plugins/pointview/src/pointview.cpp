// CPointview: the reduced point view object (class 0x4700). It keeps the creation record's
// four pointers (owning none), makes RPWindow under an alias of the host's window, answers the
// host's commands through the window, listens to every hook message while it lives and prints
// the list through the printer it is given, with a heading of the field books used.
#include "pointview/pointview.h"

#include <string.h>

#include <memory>
#include <string>

#include "apptools/printer.h"
#include "classes.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"
#include "rpwindow.h"
#include "winlib/module.h"

using pointview::PointSources;
using pointview::RPWindow;

namespace {

// Typographic points, not listed points; PrintHeading turns the size into device units for the
// printer at hand.
constexpr int kHeadingPoints = 10;
const char kHeadingText[] = "Field Book(s) Used: ";

// One object plays three parts: the view the host commands, the hook that hears messages and the
// owner RPWindow calls back. window_ is null until CreateWindow succeeds, so the commands that
// need the list check it first.
class CPointview final : public VPointview, public VServerHook, public pointview::RPWindowOwner {
public:
    // A view made this way has null record pointers and no hook; hooked_ stays false, so the
    // destructor has nothing to take out.
    CPointview() = default;
    explicit CPointview(const VPointview::Ctor& record) : record_(record), hooked_(true) {
        // The cast picks the VServerHook base of this object. The destructor passes the same
        // pointer and the same hmAll, so the removal names exactly what was added.
        SvrAddHook(static_cast<VServerHook*>(this), hmAll);
    }
    ~CPointview() {
        // The hook goes first, so no message reaches OnMessage while the window is being taken
        // down.
        if (hooked_) SvrRemoveHook(static_cast<VServerHook*>(this), hmAll);
        // The alias of the host's window owns the list window.
        window_ = nullptr;
        // window_ is already null here, so a call that comes in while the list window is destroyed
        // finds no window instead of a half-destroyed one.
        parent_.reset();
    }

    // Takes over only the four borrowed pointers; the window, the printer, the title and the hook
    // state stay this object's own. When SameClassAs gives null, nothing changes and the answer is
    // false.
    bool Copy(VObject* source) override {
        CPointview* other = SameClassAs<CPointview>(source, ClassId::VPointview);
        if (!other) return false;
        record_.Formatter = other->record_.Formatter;
        record_.Project = other->record_.Project;
        record_.Store = other->record_.Store;
        record_.Progress = other->record_.Progress;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gPointviewMeta; }

    // Keeps the printer before the checks because the pages come back later: the tree printing
    // asks RPWindow::NextPage, which calls PrintPage here, and RPWindow::PageHeader, which calls
    // EndPrint. Both use printer_.
    bool BeginPrint(VPrinter* printer, RECT* area) override {
        printer_ = printer;
        HDC dc = printer ? printer->GetDC() : nullptr;
        if (!window_ || !dc || !area) return false;
        return window_->Print(dc, *area, SSftTree::PrintAllRows | SSftTree::PrintSplitColumns);
    }
    bool CanClose() override { return true; }
    const char* GetTitle() override {
        // Loaded once and kept in the member, so the pointer handed out stays good as long as the
        // view lives.
        if (title_.empty()) title_ = GetCurrentModule().LoadString(IDS_VIEWTITLE);
        return title_.c_str();
    }
    bool PrintPage(RECT* area) override;
    void EndPrint(char subPageLetter) override {
        if (printer_) printer_->EndPrint(subPageLetter);
    }
    HWND CreateWindow(HWND parent) override;
    int Reserved9() override { return 1; }

    void IncludeSelected() override {
        if (window_) window_->SetOutputOfSelected(false);
    }
    void ExcludeSelected() override {
        if (window_) window_->SetOutputOfSelected(true);
    }
    void Reload() override {
        if (window_) window_->LoadRows();
    }
    void RemoveExcluded() override {
        if (window_) window_->RemoveExcluded();
    }
    // Without a window both flags answer 1, the same as RPWindow::SelectionFlag gives for an empty
    // selection.
    int IsSelectionExcluded() override { return window_ ? window_->SelectionFlag(true) : 1; }
    int IsSelectionIncluded() override { return window_ ? window_->SelectionFlag(false) : 1; }
    int GetRowCount() override { return window_ ? window_->GetRowCount() : 0; }
    void PassRightButtonUp() override {
        if (window_) window_->SendRButtonUp();
    }
    void LoadLayout(const char* profileFile, const char* section) override {
        if (window_) window_->LoadLayout(profileFile, section);
    }
    void SaveLayout(const char* profileFile, const char* section) override {
        if (window_) window_->SaveColumnWidths(profileFile, section);
    }
    VObject* Impl() override { return this; }
    void OnMessage(uint32_t message, void* data) override;

    void PointPicked() override;

private:
    std::string FieldBooksUsed() const;
    void PrintHeading(HDC dc, RECT* area) const;

    // All null in a default-made view until Copy fills it; CreateWindow makes no window while the
    // project or the store is null.
    VPointview::Ctor record_ = {};
    bool hooked_ = false;
    std::unique_ptr<TWindow> parent_; // alias of the host's window; owns window_
    RPWindow* window_ = nullptr;
    VPrinter* printer_ = nullptr; // kept by BeginPrint for the pages
    std::string title_;
};

// Asked a second time, it answers the handle of the window that already exists and ignores the new
// parent. The formatter and the progress object are not required here, only the project, the store
// and the parent.
HWND CPointview::CreateWindow(HWND parent) {
    if (window_ || !record_.Project || !record_.Store || !parent)
        return window_ ? window_->GetHandle() : nullptr;
    parent_.reset(new TWindow(parent, &GetCurrentModule()));
    PointSources sources;
    sources.formatter = record_.Formatter;
    sources.project = record_.Project;
    sources.store = record_.Store;
    window_ = new RPWindow(parent_.get(), sources, record_.Progress, this);
    if (!window_->Create()) {
        // Resetting the alias deletes the RPWindow with it, so window_ is only cleared; deleting
        // it too would free it twice.
        parent_.reset();
        window_ = nullptr;
        return nullptr;
    }
    return window_->GetHandle();
}

// The hook is live from construction on, so messages can come before CreateWindow has made a list;
// they are dropped, as are the kinds not named here.
void CPointview::OnMessage(uint32_t message, void* data) {
    if (!window_) return;
    switch (message) {
    case hmReducedChanged:
    case hmUnitSettingsChanged:
        // The cells hold finished texts, so a change of units needs the same full reload as a
        // changed list, and new titles as well.
        window_->Refresh();
        break;
    case hmSyncPointView:
        if (auto* sync = static_cast<PointSyncMessage*>(data))
            window_->SelectAnnounced(sync->PointId, sync->FieldBookName);
        break;
    default:
        break;
    }
}

// Reached from RPWindow::CellPicked. The caret row is turned into a field book name and record
// number and sent down the hook chain; a row whose point is gone sends nothing.
void CPointview::PointPicked() {
    std::string fieldBook;
    uint32_t recordNumber = 0;
    if (!window_ || !window_->CaretAnnouncement(&fieldBook, &recordNumber)) return;
    // The message borrows the characters of the local string, so they are good only until
    // SvrCallHookChain returns.
    FieldBookSyncMessage sync = {fieldBook.c_str(), recordNumber};
    SvrCallHookChain(hmSyncFieldBook, &sync);
}

bool CPointview::PrintPage(RECT* area) {
    if (!printer_ || !area || !printer_->NextPage(area)) return false;
    // Drawn only once NextPage has given the page. PrintHeading moves area->top down, and the
    // caller's rectangle carries that back, so the rows start below the heading.
    PrintHeading(printer_->GetDC(), area);
    return true;
}

// "Field Book(s) Used: " and the selected books, each followed by ", ", less the last two
// characters: with no book selected the colon and the blank go.
std::string CPointview::FieldBooksUsed() const {
    std::string text = kHeadingText;
    VDB* store = record_.Store;
    VObject* list =
        store && record_.Project ? store->GetContainer(record_.Project->GetFBListId(), 0) : nullptr;
    if (list) {
        auto* books = static_cast<VDBContainerBase*>(list);
        for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId()) {
            VObject* book = store->GetObject(id, 0);
            if (!book) continue; // a member the store cannot give adds nothing
            auto* rtti = static_cast<VRtti*>(book);
            BOOL selected = FALSE;
            VString* name = nullptr;
            // The tests run in order, so the name is read only for a selected book.
            if (SvrGetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::Selected, &selected) && selected &&
                SvrGetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::Name, &name) && name) {
                text += name->GetText() ? name->GetText() : "";
                text += ", ";
            }
            // Stands outside the condition, so a string that was handed over is released whichever
            // way the test went.
            if (name) name->Release();
            store->ReleaseObject(book);
        }
        store->ReleaseContainer(list);
    }
    // The heading alone has 20 characters, so the cut cannot go below zero. Books A and B make 20
    // + 3 + 3 = 26 characters, cut to 24, which ends in "A, B"; no book leaves 18.
    text.resize(text.size() - 2);
    return text;
}

// Draws the heading at the top left of the area, takes its space off the area and leaves the
// device context with the font and alignment it came with.
void CPointview::PrintHeading(HDC dc, RECT* area) const {
    if (!dc) return;
    LOGFONTA font = {};
    // A negative height asks for the character height without internal leading. At 600 dots per
    // inch this is -(600 * 10) / 72 = -83, the fraction dropped.
    font.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * kHeadingPoints) / 72;
    font.lfWeight = FW_NORMAL;
    std::string face = GetCurrentModule().LoadString(IDS_HEADINGFACE);
    // Cuts a longer face name to LF_FACESIZE - 1 characters and always ends it with a null.
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT heading = CreateFontIndirectA(&font);
    HGDIOBJ previous = SelectObject(dc, heading);
    UINT previousAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    std::string text = FieldBooksUsed();
    TextOutA(dc, area->left, area->top, text.c_str(), int(text.size()));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // Two line heights: the heading's own and a blank one. A height of 90 with a leading of 4
    // moves the top down by 188.
    area->top += 2 * (metrics.tmHeight + metrics.tmExternalLeading);
    SetTextAlign(dc, previousAlign);
    // The old font goes back in first, because a font still selected into a device context must
    // not be deleted.
    SelectObject(dc, previous);
    DeleteObject(heading);
}

} // namespace

// Only a call with a record that is not for stream reading gives a hooked view with its sources;
// otherwise the view starts empty.
VObject* CreatePointview(uint32_t defaultFlag, void* record) {
    CPointview* view = !ForStreamReading(defaultFlag) && record
                           ? new CPointview(*static_cast<VPointview::Ctor*>(record))
                           : new CPointview;
    return view->Impl();
}
