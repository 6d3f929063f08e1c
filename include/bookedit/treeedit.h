// STreeEdit: the editable tree grid of the field book editor. Every row is bound to an object
// (its ItemDescr, kept as the row's item data) and every cell to one property of that object
// or of an object reached from it. The grid shows each cell as text, keeps the texts current
// when properties change anywhere in the system (object-server hooks 5, 1280, 768, 1536), keeps
// a current cell that the mouse and the keyboard move, and edits the current cell in place
// with an edit box (control id 20001) or a drop-down list (20002). The value work of a cell is
// done by its cell mechanic (bookedit/src/cellmechanic.h); a changed value is written through
// an undoable action when the grid has an undo list.
//
// Ownership: a binding attached to a row belongs to the grid from then on and is freed with
// ::operator delete (allocate it with new ItemDescr or new FBItemDescr). The cells a binding
// points to stay the caller's. Window thread only.
//
// A typed value that cannot be read or that the property refuses keeps the editor open over
// its own cell, and a box over the grid's top-level window says why once the message that
// committed it is done; Escape in the editor gives the old value back.
//
// Strings of the module given to the constructor: 10030 (editing font face), 20000-20012
// (component labels and the action descriptions "Cut", "Paste", "Edit"), 20013-20016 (the
// refusals of typed values); a string the module lacks is replaced by its usual English text.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "bookedit/celldescr.h"
#include "framework/sfttree.h"

class CellMechanic;
class VAssociation;
class VDB;
class VFmtParse;
class VLinkList;
class VObject;
class VRtti;
class VServerHook;
class VUndoList;
class TreeEditEditor;

// Control ids of the in-place editors.
constexpr int kTreeEditEditId = 20001;
constexpr int kTreeEditComboId = 20002;
// Longest text a cell shows or an editor hands back, in characters.
constexpr int kCellTextMax = 80;
// Private messages of the grid's window: an editor's Escape (the edit is dropped), and the
// box of a refused value shown after the message that refused it.
constexpr UINT kTreeEditCancelMessage = WM_APP + 0x101;
constexpr UINT kTreeEditRefusalMessage = WM_APP + 0x102;

class STreeEdit : public SSftTree {
public:
    STreeEdit(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    STreeEdit(TWindow* parent, int resourceId, TModule* module = nullptr);
    ~STreeEdit() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    bool Create() override;

    // Deletes every row's binding and every row.
    virtual void ClearRows();
    virtual void Collapse(int row);
    // Opens the in-place editor on the current cell when the cell may be edited.
    virtual void BeginEdit();
    virtual void Expand(int row);
    // Expands the row and every row of its branch; answers -1.
    virtual int ExpandAllBelow(int row);
    virtual void ExpandEveryRow();
    // Clamps to the table, commits an open editor (false when it stays open), then makes the
    // cell current and highlights it.
    virtual bool SetCurrentCell(int row, int column);
    virtual void SelectionChanged();
    // A typed value was refused: true keeps the editor open, false closes it.
    virtual bool ValidationFailed(VRtti* target, uint32_t classId, uint16_t index, uint32_t element,
                                  const void* value);
    // A selection set is a list of row bindings (ItemDescr pointers) that grids showing the
    // same objects share: a grid that changes its selection puts its selected rows' bindings in
    // the set and sends hook message 1536 with it; the other grids select the matching rows.
    virtual void OnSelectNotice(VLinkList* selection);
    // Deselects every row and makes the first row matching a binding of the set current.
    virtual void SelectFirstMatch(VLinkList* selection);
    // Selects every row that matches a binding of the set.
    virtual void SelectAllMatches(VLinkList* selection);
    virtual VDB* GetDatabase();
    virtual VFmtParse* GetUnitSettings() = 0;
    virtual VObject* GetTransformation();
    virtual VUndoList* GetUndoList();
    virtual VLinkList* GetSelectionSet();
    // A drag that moved nothing ended (cancelled, released outside, or dropped where no value
    // may go).
    virtual void DragCancelled();
    // A current cell exists and no composite edit is pending (CanCut: and its value may be
    // cleared); CanPaste: the current cell may be edited and the clipboard holds a value that
    // it takes. The clipboard is closed again before each of these returns.
    virtual bool CanCopy();
    virtual bool CanCut();
    virtual bool CanPaste();
    // The current cell's value to the clipboard, cut (copied, then emptied with "Cut") or
    // replaced by the clipboard's value ("Paste"); 1 when it was done, 0 otherwise.
    virtual int Copy();
    virtual int Cut();
    virtual int Paste();
    // Whether a dragged value may be dropped on the row.
    virtual bool CanDrop(int row);
    // Takes the row's cells out of the cell index and frees the binding.
    virtual void DeleteRowBinding(int row);
    virtual bool MatchRowBinding(int row, uint32_t kind, uint32_t id);
    // Rows whose values the grid's owner keeps as they are: their cells are neither edited in
    // place nor pasted, dropped on, cut or replaced. None by default.
    virtual bool IsRowReadOnly(ItemDescr* binding);

    // Makes the binding the row's item data; when the row had none, every cell whose target
    // resolves is entered in the cell index.
    void AttachRowBinding(int row, ItemDescr* binding);
    ItemDescr* GetRowBinding(int row) const;
    // Deletes the bindings of the row's branch and the branch itself.
    void DeleteBranch(int row);
    void RefreshCell(int row, int column, CellMechanic& mechanic);
    void RefreshRow(int row, bool highlight);
    void RefreshAll();
    int FindMemoryRow(const void* object) const;
    int FindDatabaseRow(int32_t objectId) const;
    void FitColumns();
    void AutoSizeColumns();

    int GetCurrentRow() const { return currentRow_; }
    int GetCurrentColumn() const { return currentColumn_; }
    // The open in-place editor's window, 0 when none.
    HWND GetEditorWindow() const;
    HFONT GetEditingFont() const { return editingFont_; }
    // The number of cells entered in the cell index under the key.
    int CountIndexed(const CellKey& key) const;
    // The module's text for a string id, or the stand-in.
    std::string ModuleString(unsigned id, const char* standIn) const;

    // Composite groups: the cells that show components of one value of one object (one cell
    // key). While an edit of the group is pending its cells show the typed texts.
    bool IsPending() const { return pending_; }
    bool HasCurrentKey() const { return hasKey_; }
    // The background of the group's cells other than the current one: yellow, cyan while an
    // edit is pending.
    static constexpr COLORREF kGroupColour = RGB(255, 255, 0);
    static constexpr COLORREF kPendingColour = RGB(0, 255, 255);

    // Used by the cell mechanics.
    // Writes the component's text (after each cell's label prefix) into every cell of the
    // current group that shows that component.
    void ShowGroupComponent(uint8_t component, const char* text);
    // Drops a pending group edit: the group's texts come from the object again.
    void CancelGroup();
    void ClearPending();
    // Writes the group from its cells' texts when they changed it; true when no edit is
    // pending afterwards.
    bool CommitGroup();
    void CloseEditor();
    void CommitEditor();
    void PostReselect();
    // A typed value was refused and the editor stays open: the reason is shown in a box over
    // the grid's top-level window once the current message is done (one box however often
    // the value is committed meanwhile), then the editor has the focus again.
    void RefuseValue(const std::string& reason);

    // A mechanic for the cell of the row shown in the column; none when the row has no binding
    // or no cell there.
    std::unique_ptr<CellMechanic> MakeMechanic(int row, int column);

protected:
    void CleanupWindow() override;

    void EvTimer(UINT id);
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvChar(UINT key, UINT repeat, UINT flags);
    LRESULT EvGetDlgCode(WPARAM wParam, LPARAM lParam);
    void NotifyPress(UINT code);
    void NotifyEditCell(UINT code);
    void NotifyOpenCell(UINT code);
    void NotifyCommitEditor();
    void NotifyCloseEditor();
    void NotifyDragStart();
    void NotifyDragOver();
    void NotifyDrop();
    void NotifyDragEnd();
    LRESULT EvCancelEdit(WPARAM, LPARAM);
    LRESULT EvShowRefusal(WPARAM, LPARAM);

private:
    class Hook;
    friend class Hook;

    void Initialise(bool fromDialog);
    void OnPropSet(void* data);
    void WidenForText(int row, int column);
    void IndexRowCells(ItemDescr* binding);
    void UnindexRowCells(ItemDescr* binding);
    int LastColumnOf(int row) const;
    int PreviousShownRow(int row) const;
    int NextShownRow(int row) const;
    void MoveByCode(UINT code);
    void SetCellColours(int row, int column, COLORREF background, COLORREF text);
    // The kit's caret, current cell and selection on the row and column.
    void SelectInKit(int row, int column);
    bool RowMatchesSet(int row, VLinkList* selection);
    bool EnsureCurrentRow();
    void OpenEditor(CellMechanic& mechanic, const RECT& cell, int prefixWidth);
    // The cells of the current group in the tree: row, column and cell description.
    struct GroupCell {
        int row;
        int column;
        ItemDescr* binding;
        const CellDescr* cell;
    };
    std::vector<GroupCell> GroupCells() const;
    void PaintGroup(bool highlighted);
    bool InGroup(int row, int column) const;
    void ResetDrag();

    VAssociation* cellIndex_ = nullptr;
    Hook* hooks_[4] = {};
    int currentRow_ = -1; // -1: no current cell
    int currentColumn_ = 0;
    std::unique_ptr<CellMechanic> currentMechanic_;
    std::unique_ptr<TreeEditEditor> editor_;
    HFONT editingFont_ = nullptr;
    bool noticeFlag_ = true; // false while this grid sends its own selection notice
    // The current composite group: its key, and whether an edit of it is pending (set when an
    // editor opens on one of its cells, cleared when the group is written or re-read).
    bool hasKey_ = false;
    CellKey currentKey_ = {};
    bool pending_ = false;
    // The cell a drag started from; its value is emptied only when a drop elsewhere pasted it.
    bool dragging_ = false;
    bool dragMoves_ = false;
    ItemDescr* dragBinding_ = nullptr;
    int dragColumn_ = 0;
    // The reason of the last refused value, shown by the posted refusal message.
    std::string refusal_;
    bool refusalPosted_ = false;
    static const TResponse Responses[];
};
