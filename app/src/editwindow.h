// EditWin: the field book editor's MDI child. It hosts the editor view (class 0x2011) as its
// client, passes the Edit menu's commands to the view and enables them from the view's
// answers, shows the editor's context menu on a right-button press over records, and keeps a
// reduction hook registered for every hook message while it lives.
#pragma once

#include <memory>

#include "objserver/objects.h"
#include "viewwindows.h"

class EditWin;
class VantorApp;
class VBookeditWin;
class VDB;
class VProject;

// Starts the editor window's reduction work from hook messages.
class CReduceHook : public VServerHook {
public:
    explicit CReduceHook(EditWin& owner) : owner_(owner) {}
    void OnMessage(uint32_t message, void* data) override;

private:
    EditWin& owner_;
};

class EditWin : public SViewMDIChild {
public:
    // The child owns the view; the store and the project stay the caller's.
    EditWin(TMDIClient& parent, VBookeditWin* view, VDB* store, VProject* project, const char* title);
    // The hook goes first, then the view with the base.
    ~EditWin() override;
    bool Find(TEventInfo& event) override;

    VBookeditWin* GetEditor() const { return editor_; }
    // The view's pages read again under a gauge that cannot be cancelled.
    void ReloadAllPagesWithProgress();
    void ReloadCurrentPageWithProgress();
    // Reduces the field books in use and puts the reduced point list in order (command 407,
    // the editor's reduce request and imports that reduce at once).
    void ReduceFieldBooks();
    // The field book commands: the editor's pages and the project's field book list change in
    // step. AddFieldBook builds a book in the store (named "Field Book n", the smallest free n,
    // without a name), lists it and gives it a page; false when nothing was added.
    bool AddFieldBook(const char* name);
    void CmNewFieldBook();
    void CmRenameFieldBook();
    void CmRemoveFieldBook();
    void CmFieldBookSettings();

protected:
    void CmUndo();
    void CmCut();
    void CmCopy();
    void CmPaste();
    void CmInsertRecord();
    void CmDeleteRecord();
    void CmSearch();
    void CmReplace();
    void CmExpandLevel();
    void CmExpandBranch();
    void CmExpandAll();
    void CmCollapseBranch();
    void CmCollapseAll();
    void CeUndo(TCommandEnabler& enabler);
    void CeCut(TCommandEnabler& enabler);
    void CeCopy(TCommandEnabler& enabler);
    void CePaste(TCommandEnabler& enabler);
    void CeInsertRecord(TCommandEnabler& enabler);
    void CeDeleteRecord(TCommandEnabler& enabler);
    void CeHasRecords(TCommandEnabler& enabler);
    // The view's window passes its right-button presses on (in its own client coordinates).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    VantorApp* Application() const;
    void DeleteFieldBook(int32_t bookId);
    bool HasCurrentPage() const;
    HWND MainWindowHandle() const;
    void ShowContextMenu(POINT viewPoint);

    std::unique_ptr<CReduceHook> hook_; // registered for every message while it lives
    VBookeditWin* editor_;              // the base's view
    VDB* store_;
    VProject* project_;
    static const TResponse Responses[];
};
