// The field book editor's view: the window's owner and the door of the editor's commands.
#include "bookeditwin.h"

#include <string.h>

#include "apptools/printer.h"
#include "fbtab.h"
#include "fbwindow.h"
#include "settingsdialog.h"
#include "winlib/module.h"
#include "winlib/window.h"

// Holds one field book window and passes the editor's commands on to it, most of them to whichever
// page is current at the time of the call. Until CreateWindow has built the window, and whenever
// there is no current page, commands answer with a neutral value, which is 0, -1, false or null
// depending on the command. Reloading all pages, the update bracket and the check for unreduced
// changes go through every page instead. Printing runs in a circle: BeginPrint stores the printer
// and starts the page, which calls back into PrintPage and EndPrint.
VMetaClass* gBookeditWinMeta = nullptr;

CBookeditWin::CBookeditWin(const Ctor* record) {
    if (record) values_ = *record;
    // Cleared after the copy, so a Header value in the caller's record is not kept.
    values_.Header = 0;
}

// Takes over the source's window, printer and values; the source keeps referring to them but
// no longer deletes the window.
bool CBookeditWin::Copy(VObject* source) {
    // The metaclass comparison is what makes the casts below valid; null and objects of other
    // classes are refused.
    if (!source || source->GetMetaClass() != gBookeditWinMeta) return false;
    auto* other = static_cast<CBookeditWin*>(static_cast<VBookeditWin*>(source));
    // Copying onto itself has to stop here, since the transfer below would clear the only
    // ownership flag and the window would never be deleted.
    if (other == this) return true;
    parent_ = other->parent_;
    window_ = other->window_;
    ownsWindow_ = other->ownsWindow_;
    other->ownsWindow_ = false;
    printer_ = other->printer_;
    values_ = other->values_;
    return true;
}

void CBookeditWin::Destroy() {
    // The window goes before the wrapper it was constructed on. A copy that gave its window away
    // skips both and frees only itself.
    if (ownsWindow_) {
        delete window_;
        delete parent_; // an alias of the MDI child: the child window stays
    }
    // The object must come from new, and no member may be touched after this call.
    delete this;
}

FBTab* CBookeditWin::Page() const {
    return window_ ? window_->GetCurrentPage() : nullptr;
}

// The current page prints its rows into the printer's device context, asking this view for
// each page (PrintPage) and ending each (EndPrint).
bool CBookeditWin::BeginPrint(VPrinter* printer, RECT* area) {
    // Stored before the page starts, because PrintPage and EndPrint reach the printer only through
    // this member.
    printer_ = printer;
    FBTab* page = Page();
    if (!page || !printer) return false;
    // The page works on a local rectangle, zeroed when the caller passes none; a given area
    // receives the result even when printing fails.
    RECT rect = area ? *area : RECT{};
    bool printed = page->PrintRows(printer->GetDC(), rect);
    if (area) *area = rect;
    return printed;
}

const char* CBookeditWin::GetTitle() {
    FBTab* page = Page();
    return page ? page->GetTitle() : nullptr;
}

bool CBookeditWin::PrintPage(RECT* area) {
    return printer_ ? printer_->NextPage(area) != 0 : false;
}

void CBookeditWin::EndPrint(char subPageLetter) {
    if (printer_) printer_->EndPrint(subPageLetter);
}

HWND CBookeditWin::CreateWindow(HWND parent) {
    // A repeated call hands back the existing window and ignores the new parent.
    if (window_) return window_->GetHandle();
    parent_ = new TWindow(parent, &GetCurrentModule());
    window_ = new FBWindow(parent_, values_.Sequence, values_.FieldBookListId, values_.Project,
                           values_.Database, this, &GetCurrentModule());
    // Set before Create, so Destroy frees both objects even when the window could not be created.
    ownsWindow_ = true;
    if (!window_->Create()) return nullptr;
    return window_->GetHandle();
}

int CBookeditWin::ReloadCurrentPage(VProgress* progress) {
    FBTab* page = Page();
    if (!page) return 0;
    page->ReloadPage(progress);
    return 1;
}

// Each page reloads suspended and keeps the suspension it had: a reload between the main
// program's BeginUpdate and EndUpdate leaves the pages deaf until EndUpdate.
int CBookeditWin::ReloadAllPages(VProgress* progress) {
    if (!window_) return 0;
    for (int i = 0; i < window_->GetPageCount(); ++i) {
        FBTab* page = window_->GetPage(i);
        // Declared inside the loop so that one page's suspension is settled before the next page
        // reloads.
        FBTab::SuspendScope suspended(*page);
        page->ReloadPage(progress);
    }
    return window_->GetPageCount();
}

int CBookeditWin::GetCurrentPage() {
    // The index counts only while there is a current page; otherwise the answer is -1, which
    // cannot be mistaken for the first page.
    return window_ && Page() ? window_->GetCurrentIndex() : -1;
}

int CBookeditWin::SetCurrentPage(int index) {
    return window_ ? window_->SetCurrentPage(index) : 0;
}

int CBookeditWin::GetPageCount() {
    return window_ ? window_->GetPageCount() : 0;
}

int CBookeditWin::AddFieldBookPage(const char* name) {
    return window_ ? window_->AddFieldBookPage(name) : 0;
}

int CBookeditWin::RemovePage(int index) {
    return window_ ? window_->RemovePage(index) : 0;
}

int CBookeditWin::SetPageTitle(int index, const char* text) {
    return window_ ? window_->SetPageTitle(index, text) : 0;
}

void CBookeditWin::ShowSettingsDialog(HWND owner) {
    RunSettingsDialog(owner);
}

int CBookeditWin::InsertRecord(HWND owner) {
    FBTab* page = Page();
    // The page gets its own unit settings passed back, so a record is inserted in the units of the
    // page that shows it.
    return page ? page->InsertRecord(owner, page->GetUnitSettings()) : 0;
}
int CBookeditWin::DeleteRecord() {
    FBTab* page = Page();
    return page ? page->DeleteRecord() : 0;
}
// Three outcomes share the result: -1 without a page, 0 when the page does not allow cutting now,
// otherwise the page's own answer. CopyCell and Paste follow the same scheme.
int CBookeditWin::Cut() {
    FBTab* page = Page();
    if (!page) return -1;
    return page->CanCut() ? page->Cut() : 0;
}
int CBookeditWin::CopyCell() {
    FBTab* page = Page();
    if (!page) return -1;
    return page->CanCopy() ? page->Copy() : 0;
}
int CBookeditWin::Paste() {
    FBTab* page = Page();
    if (!page) return -1;
    return page->CanPaste() ? page->Paste() : 0;
}
int CBookeditWin::Search(HWND owner) {
    FBTab* page = Page();
    return page ? page->Search(owner) : 0;
}
int CBookeditWin::Replace(HWND owner) {
    FBTab* page = Page();
    return page ? page->Replace(owner) : 0;
}
int CBookeditWin::CanCut() {
    FBTab* page = Page();
    return page && page->CanCut() ? 1 : 0;
}
int CBookeditWin::CanCopy() {
    FBTab* page = Page();
    return page && page->CanCopy() ? 1 : 0;
}
int CBookeditWin::CanPaste() {
    FBTab* page = Page();
    return page && page->CanPaste() ? 1 : 0;
}
int CBookeditWin::CanDelete() {
    FBTab* page = Page();
    return page && page->CanDelete() ? 1 : 0;
}

// The tree commands report a missing page as -1, unlike InsertRecord, DeleteRecord or Undo, which
// report it as 0.
int CBookeditWin::ExpandLevel() {
    FBTab* page = Page();
    return page ? page->ExpandLevel() : -1;
}
int CBookeditWin::ExpandBranch() {
    FBTab* page = Page();
    return page ? page->ExpandBranch() : -1;
}
int CBookeditWin::ExpandAll() {
    FBTab* page = Page();
    return page ? page->ExpandAll() : -1;
}
int CBookeditWin::CollapseBranch() {
    FBTab* page = Page();
    return page ? page->CollapseBranch() : -1;
}
int CBookeditWin::CollapseAll() {
    FBTab* page = Page();
    return page ? page->CollapseAll() : -1;
}

bool CBookeditWin::HasRecords() {
    FBTab* page = Page();
    return page && page->GetRowCount() > 0;
}

int CBookeditWin::Undo() {
    FBTab* page = Page();
    return page ? page->Undo() : 0;
}

bool CBookeditWin::GetUndoText(char* out) {
    FBTab* page = Page();
    if (!page) {
        // Without a page the caller still gets a terminated, empty text.
        if (out) out[0] = '\0';
        return false;
    }
    // The buffer's size is not passed in, so out must have room for kUndoTextSize characters.
    return page->GetUndoText(out, kUndoTextSize);
}

int CBookeditWin::ShowContextMenu() {
    FBTab* page = Page();
    if (!page) return -1;
    // The menu is reached through a right button release sent to the page; the 1 says only that it
    // was sent.
    page->SendRButtonUp();
    return 1;
}

// Asks every page, not just the current one, and stops at the first that has such changes.
bool CBookeditWin::HasUnreducedChanges() {
    if (!window_) return false;
    for (int i = 0; i < window_->GetPageCount(); ++i)
        if (window_->GetPage(i)->HasUnreducedChanges()) return true;
    return false;
}

// Reaches all pages and returns their number, so 0 means no window or no pages. EndUpdate walks
// the pages the same way.
int CBookeditWin::BeginUpdate() {
    if (!window_) return 0;
    for (int i = 0; i < window_->GetPageCount(); ++i)
        window_->GetPage(i)->BeginUpdate();
    return window_->GetPageCount();
}

int CBookeditWin::EndUpdate() {
    if (!window_) return 0;
    for (int i = 0; i < window_->GetPageCount(); ++i)
        window_->GetPage(i)->EndUpdate();
    return window_->GetPageCount();
}

int CBookeditWin::LoadLayout(const char* profileFile, const char* key) {
    return window_ ? window_->LoadLayout(profileFile, key) : 0;
}

int CBookeditWin::SaveLayout(const char* profileFile, const char* key) {
    return window_ ? window_->SaveLayout(profileFile, key) : 0;
}
