// The field book editor's MDI child: the Edit menu's commands passed to the editor view,
// their enablers, the editor's context menu and the reloads of its pages.
#include "editwindow.h"

#include <string>

#include "bookedit/bookedit.h"
#include "progress.h"
#include "resource.h"
#include "winlib/application.h"
#include "winlib/enabler.h"

// Hands the Edit menu's commands to the editor view and sets the items' state from the view's
// answers. Find searches this table before the base class's. A right-button press over records
// opens a popup owned by the main window, so its choices come back through the same command
// routing. The reduction hook is registered at the end of construction and removed at the start of
// destruction, so it is active only while the members it can reach are valid.
const TResponse EditWin::Responses[] = {
    OnCommand<&EditWin::CmUndo>(CM_EDITUNDO),
    OnCommandEnable<&EditWin::CeUndo>(CM_EDITUNDO),
    OnCommand<&EditWin::CmCut>(CM_EDITCUT),
    OnCommandEnable<&EditWin::CeCut>(CM_EDITCUT),
    OnCommand<&EditWin::CmCopy>(CM_EDITCOPY),
    OnCommandEnable<&EditWin::CeCopy>(CM_EDITCOPY),
    OnCommand<&EditWin::CmPaste>(CM_EDITPASTE),
    OnCommandEnable<&EditWin::CePaste>(CM_EDITPASTE),
    OnCommand<&EditWin::CmInsertRecord>(CM_INSERTRECORD),
    OnCommandEnable<&EditWin::CeInsertRecord>(CM_INSERTRECORD),
    OnCommand<&EditWin::CmDeleteRecord>(CM_DELETERECORD),
    OnCommandEnable<&EditWin::CeDeleteRecord>(CM_DELETERECORD),
    OnCommand<&EditWin::CmSearch>(CM_SEARCH),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_SEARCH),
    OnCommand<&EditWin::CmReplace>(CM_REPLACE),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_REPLACE),
    OnCommand<&EditWin::CmExpandLevel>(CM_EXPANDLEVEL),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_EXPANDLEVEL),
    OnCommand<&EditWin::CmExpandBranch>(CM_EXPANDBRANCH),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_EXPANDBRANCH),
    OnCommand<&EditWin::CmExpandAll>(CM_EXPANDALL),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_EXPANDALL),
    OnCommand<&EditWin::CmCollapseBranch>(CM_COLLAPSEBRANCH),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_COLLAPSEBRANCH),
    OnCommand<&EditWin::CmCollapseAll>(CM_COLLAPSEALL),
    OnCommandEnable<&EditWin::CeHasRecords>(CM_COLLAPSEALL),
};

EditWin::EditWin(TMDIClient& parent, VBookeditWin* view, VDB* store, VProject* project, const char* title)
    : SViewMDIChild(parent, view, title), hook_(new CReduceHook(*this)), editor_(view), store_(store),
      project_(project) {
    // Registered in the body, after the initializers, so a hook message finds the editor, store
    // and project pointers already set.
    SvrAddHook(hook_.get(), hmAll);
}

EditWin::~EditWin() {
    // Unregistered with the same mask as it was added with, and before the reset, so the server is
    // not left with a pointer to a deleted hook. Both happen before the base destructor takes the
    // view.
    SvrRemoveHook(hook_.get(), hmAll);
    hook_.reset();
}

bool EditWin::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SViewMDIChild::Find(event);
}

void EditWin::ReloadAllPagesWithProgress() {
    // The gauge is a local object, so it lasts for the reload and goes when the method returns.
    SProgress progress(false, true);
    if (editor_) editor_->ReloadAllPages(progress.GetProgress());
}

void EditWin::ReloadCurrentPageWithProgress() {
    SProgress progress(false, true);
    if (editor_) editor_->ReloadCurrentPage(progress.GetProgress());
}

bool EditWin::HasCurrentPage() const {
    // Also vouches for the view itself: the enablers that call this first can use editor_ after it
    // without a null test of their own.
    return editor_ && editor_->GetCurrentPage() != -1;
}

HWND EditWin::MainWindowHandle() const {
    TApplication* application = GetApplication();
    // Falls back on this child's own handle when there is no application or no main window yet.
    return application && application->GetMainWindow() ? application->GetMainWindow()->GetHandle()
                                                       : GetHandle();
}

void EditWin::CmUndo() {
    // The command handlers test the view themselves and do not count on the enablers having run;
    // without a view they do nothing.
    if (editor_) editor_->Undo();
}
void EditWin::CmCut() {
    if (editor_) editor_->Cut();
}
void EditWin::CmCopy() {
    if (editor_) editor_->CopyCell();
}
void EditWin::CmPaste() {
    if (editor_) editor_->Paste();
}
void EditWin::CmInsertRecord() {
    if (editor_) editor_->InsertRecord(MainWindowHandle());
}
void EditWin::CmDeleteRecord() {
    if (editor_) editor_->DeleteRecord();
}
void EditWin::CmSearch() {
    if (editor_) editor_->Search(MainWindowHandle());
}
void EditWin::CmReplace() {
    if (editor_) editor_->Replace(MainWindowHandle());
}
void EditWin::CmExpandLevel() {
    if (editor_) editor_->ExpandLevel();
}
void EditWin::CmExpandBranch() {
    if (editor_) editor_->ExpandBranch();
}
void EditWin::CmExpandAll() {
    if (editor_) editor_->ExpandAll();
}
void EditWin::CmCollapseBranch() {
    if (editor_) editor_->CollapseBranch();
}
void EditWin::CmCollapseAll() {
    if (editor_) editor_->CollapseAll();
}

// The item names the action that Undo would take back: "&Undo " and the view's text.
void EditWin::CeUndo(TCommandEnabler& enabler) {
    std::string text = "&Undo ";
    char undo[kUndoTextSize] = {};
    bool available = editor_ && editor_->GetUndoText(undo);
    if (available) {
        // The view reports no length, so the last byte is forced to zero and the append below
        // cannot run past the buffer.
        undo[kUndoTextSize - 1] = '\0';
        text += undo;
    }
    // Set even when nothing can be undone, so that the name of an earlier action does not stay in
    // the menu.
    enabler.SetText(text.c_str());
    enabler.Enable(available);
}

void EditWin::CeCut(TCommandEnabler& enabler) {
    enabler.Enable(HasCurrentPage() && editor_->CanCut());
}
void EditWin::CeCopy(TCommandEnabler& enabler) {
    enabler.Enable(HasCurrentPage() && editor_->CanCopy());
}
void EditWin::CePaste(TCommandEnabler& enabler) {
    enabler.Enable(HasCurrentPage() && editor_->CanPaste());
}
void EditWin::CeInsertRecord(TCommandEnabler& enabler) {
    enabler.Enable(HasCurrentPage());
}
void EditWin::CeDeleteRecord(TCommandEnabler& enabler) {
    // Asks the view alone, without the page test that the neighbouring enablers make.
    enabler.Enable(editor_ && editor_->CanDelete());
}
void EditWin::CeHasRecords(TCommandEnabler& enabler) {
    // Serves searching, replacing and all the expand and collapse commands.
    enabler.Enable(editor_ && editor_->HasRecords());
}

LRESULT EditWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONDOWN && editor_ && editor_->HasRecords()) {
        // The casts to short keep the sign: a low word of 0xFFFB becomes -5, not 65531.
        POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        ShowContextMenu(point);
        // The press is used up here; without records it goes on to the base class instead.
        return 0;
    }
    return SViewMDIChild::WindowProc(message, wParam, lParam);
}

void EditWin::ShowContextMenu(POINT viewPoint) {
    BringWindowToTop(GetHandle());
    // The view is used without a test, as WindowProc has already made sure of it; another caller
    // would have to do the same.
    editor_->ShowContextMenu();
    HMENU menu = GetModule()->LoadMenu(IDM_EDITORPOPUP);
    if (!menu) return;
    POINT screen = viewPoint;
    TWindow* client = GetClientWindow();
    // The point is relative to the client view, so the view's window does the conversion: (10, 20)
    // in a view whose corner is at (300, 200) gives (310, 220).
    ClientToScreen(client ? client->GetHandle() : GetHandle(), &screen);
    // The main window owns the popup, so that the enablers run along the command chain.
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                   MainWindowHandle(), nullptr);
    // The loaded menu belongs to no window, so nothing else would free it; its submenu goes with
    // it. TrackPopupMenu returns only after the popup has closed.
    DestroyMenu(menu);
}
