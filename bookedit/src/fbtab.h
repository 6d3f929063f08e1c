// FBTab: one page of the field book window, a tree grid over the records of one field book.
// It keeps its own undo list, answers the grid's questions with the project's unit settings,
// the database and the transformation, and listens to the notices that concern its field
// book (point synchronisation 1538, property set 5, field book settings 1026, unit settings
// 1280, reduction finished 1024, formatter settings 11).
//
// Suspension: while suspended (BeginUpdate to EndUpdate, and inside the page's own bulk work
// through SuspendScope) the page ignores property-set notices.
#pragma once

#include <windows.h>

#include "bookedit/treeedit.h"

class VDB;
class VFBInterface;
struct FieldBookSyncMessage;
struct PropSetMessage;
class VProgress;
class VProject;
class VServerHook;
class VString;
class VTransformSequence;
class VUndoList;
class FBWindow;
struct CellDescr;
struct SearchOptions;
struct ReplaceOutcome;

// The page's control id and its place below the tab strip.
constexpr int kPageControlId = 120;
constexpr int kPageTop = 30;

class FBTab : public STreeEdit {
public:
    FBTab(TWindow* parent, VProject* project, VTransformSequence* sequence, VDB* database,
          int32_t fieldBookId, TModule* module);
    ~FBTab() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

    VDB* GetDatabase() override { return database_; }
    VFmtParse* GetUnitSettings() override;
    VObject* GetTransformation() override;
    VUndoList* GetUndoList() override { return undo_; }

    int32_t GetFieldBookId() const { return fieldBookId_; }
    // The project the page's field book belongs to (none outside a project).
    VProject* GetProject() const { return project_; }
    // The field book's name ("" when unnamed); the text stays valid until the next call.
    const char* GetTitle();
    // Empties the page and shows the field book's records again, in record-number order,
    // reporting one step per record shown to the progress object (may be null).
    void ReloadPage(VProgress* progress);
    // Prints every row into the device context, page after page from the print feeder.
    bool PrintRows(HDC dc, RECT& area);
    bool NextPage(RECT& rect) override;
    void PageHeader(char suffix) override;
    // Deletes the selected row's record with the records nested under it (or the station alone,
    // as its editor's question decides) through an undoable action; 1 when something went.
    int DeleteRecord();
    bool CanDelete();
    // Runs the Insert Record dialog over the owner with the unit settings; afterwards asks for
    // a reduction when the field book is selected, changed and reduced automatically.
    int InsertRecord(HWND owner, VFmtParse* units);
    void MarkChangedSinceReduction() { changedSinceReduction_ = true; }
    int Undo();
    bool GetUndoText(char* out, size_t size);
    void BeginUpdate() { suspended_ = true; }
    void EndUpdate() { suspended_ = false; }
    bool IsSuspended() const { return suspended_; }
    bool HasUnreducedChanges();
    // Renumbers the field book's reduced point ids with the page suspended; the suspension
    // found is restored, so a renumber inside BeginUpdate keeps the page deaf until EndUpdate.
    bool RenumberFieldBook();
    bool HasChangedSinceReduction() const { return changedSinceReduction_; }
    HFONT GetBoldFont() const { return boldFont_; }
    // The window's picture table entry (0 the reference bitmap of every row).
    HBITMAP GetPicture(int index) const;

    // Row helpers of the record editors: a row's binding as a field book binding, and its
    // parts (0 for a row without one, and for the header rows, which show no record).
    FBItemDescr* GetFBBinding(int row) const { return reinterpret_cast<FBItemDescr*>(GetRowBinding(row)); }
    uint32_t RowEditorClass(int row) const;
    int32_t RowRecordId(int row) const;
    bool RowIsRecord(int row) const;
    int32_t RowLevel(int row);
    int ColumnCount();
    void SetCellText(int row, int column, const char* text);
    // Sets the cell's font through its cell information, so colours and bitmaps stay.
    void SetCellFont(int row, int column, HFONT font);
    // Frees the row's cells too when an editor made the row.
    void DeleteRowBinding(int row) override;
    // The rows put in read-only (the field book and job headers), and the transformation
    // record's rows while the project is locked (it has more than one field book): the page
    // neither deletes nor changes them.
    bool IsRowReadOnly(ItemDescr* binding) override;
    bool IsTransformLocked(int row) const;
    // The project's "Locked": it has more than one field book.
    bool ProjectLocked() const;

    // Search and replace over the rows (the Search and Replace dialogs' messages): true when
    // a matching cell was found and made current.
    bool SearchNext(const SearchOptions& options);
    // The current cell's text rewritten when it matches (counted in the outcome), then the
    // search.
    bool ReplaceCurrent(const SearchOptions& options, ReplaceOutcome& outcome);
    bool ReplaceAll(const SearchOptions& options, ReplaceOutcome& outcome);
    // Run the Search or the Replace dialog over the owner for this page; 0 without a field book.
    int Search(HWND owner);
    int Replace(HWND owner);

    int ExpandLevel();
    int ExpandBranch();
    int ExpandAll();
    int CollapseBranch();
    int CollapseAll();

    // Sets the suspension for its lifetime and puts back the state it found.
    class SuspendScope {
    public:
        explicit SuspendScope(FBTab& page) : page_(page), was_(page.suspended_) { page.suspended_ = true; }
        ~SuspendScope() { page_.suspended_ = was_; }

    private:
        FBTab& page_;
        bool was_;
    };

private:
    class Hook;
    friend class Hook;
    void OnHook(uint32_t message, void* data);
    bool FieldBookSelected();
    bool AutomaticReduction();
    void RequestReduction();
    void LoadRecords(VProgress* progress);
    void OnPropertySet(const PropSetMessage& message);
    void OnSettingsChanged(void* book);
    void OnSyncFieldBook(const FieldBookSyncMessage* message);
    void FillHeaderRows();
    int FirstRowOfRecordNumber(uint32_t recordNumber);
    // The editor of the record shown at the row (its first row's editor); none for a row
    // without an editor class. The caller frees it with SvrDeleteObject.
    VFBInterface* EditorOfRow(int row);
    void AnnouncePoint(int row);
    void NotifyDoubleClick(UINT code);
    void EvSize(UINT type, const TSize& size);
    int FirstRowOfRecordAt(int row) const;
    void DeleteWithoutUndo(int first, int last);
    // Says over the page why the row's record was not deleted; answers 0, the command's
    // answer for nothing done.
    int RefuseDelete(int row);
    int ExpandSelected(LPARAM mode);
    int ExpandEvery(LPARAM mode);
    void DefineColumns();
    LRESULT EvSearchMessage(UINT message, LPARAM dialog);
    LRESULT EvSearchNext(WPARAM, LPARAM dialog);
    LRESULT EvReplace(WPARAM, LPARAM dialog);
    LRESULT EvReplaceAll(WPARAM, LPARAM dialog);
    bool IsSearchedCell(const CellDescr& cell, const SearchOptions& options) const;
    bool RowIsSearched(int row, const SearchOptions& options);
    int SearchRow(int row, const SearchOptions& options);
    void ShowFoundCell(int row, int column);

    VProject* project_;
    VTransformSequence* sequence_;
    VDB* database_;
    int32_t fieldBookId_;
    VUndoList* undo_ = nullptr;
    VString* title_ = nullptr;
    bool changedSinceReduction_ = false; // set by every load and deletion, cleared by hook 1024
    bool suspended_ = false;
    HFONT boldFont_ = nullptr;
    FBWindow* window_ = nullptr; // the picture table's owner
    Hook* hooks_[6] = {};
    static const TResponse Responses[];
};
