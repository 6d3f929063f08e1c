// AddRecDialog: the Insert Record dialog (resource 300) of a field book page. The user picks a
// record type (one entry per record editor class that offers its type), types the values of
// a pending record into the data pane (SDialogTree, one row per editable cell) and presses
// Insert: the type's insert rule is checked, the field book and job header records are written
// when the book has none, and the record goes in after the current row through an undoable
// insert action of the page. The next record of the type is proposed with the next point id.
//
// The pending record lives in the database from the type's selection on and becomes part of
// the field book only by an insertion; the dialog deletes one that was never inserted. The
// data pane writes it without undo actions: a record not yet in the field book has nothing to
// undo.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>
#include <string>

#include "bookedit/treeedit.h"
#include "framework/dialog.h"
#include "pointid.h"

class FBTab;
class VDB;
class VFBInterface;
class VFmtParse;
class VServerHook;
class VUndoList;

// The data pane: a two-column tree grid (label, value) over the pending record's cells.
class SDialogTree final : public STreeEdit {
public:
    SDialogTree(TWindow* dialog, int resourceId, TModule* module, VDB* database, VFmtParse* units);
    VDB* GetDatabase() override { return database_; }
    VFmtParse* GetUnitSettings() override { return units_; }
    void SetupWindow() override;
    bool Find(TEventInfo& event) override;

    // One row bound to the cell of the record; the label in column 0.
    int AddCellRow(int32_t recordId, const CellRef& cell, const std::string& label);
    // The label column as wide as its widest label, a third of the pane at least.
    void FitLabels();
    // The value text of the row without its label prefix.
    std::string ValueText(int row);
    // The value column is the pane's only current cell, however the row was reached.
    bool SetCurrentCell(int row, int column) override;

private:
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvTimer(UINT id);
    void NotifyEdit(UINT code);
    void MoveFocusOut(int id);
    // Tab and Shift+Tab, from the pane or from its editor: the value in the editor is taken,
    // then the next (previous) row, or out of the pane at its last (first) row.
    void StepRow(bool back);

    VDB* database_;
    VFmtParse* units_;
    static const TResponse Responses[];
};

class AddRecDialog final : public SDialog {
public:
    AddRecDialog(TWindow* owner, FBTab* page, VDB* database, int32_t rawDataListId, VUndoList* undo,
                 VFmtParse* units, TModule* module);
    ~AddRecDialog() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    bool CanClose() override;

    // What the tests look at.
    int32_t GetPendingRecord() const { return pending_; }
    bool IsChanged() const { return changed_; }
    const std::string& GetNextPointId() const { return nextPointId_; }
    SDialogTree* GetPane() const { return pane_; }

    // The record-type list's selection changed.
    void TypeSelected();
    // The Insert button.
    void CmInsert();
    // The insert rules of the editor class at the page's current row, with their messages.
    bool CheckInsert(uint32_t editorClass);
    void InsertPendingRecord(uint32_t editorClass);

private:
    class PropSetHook;
    friend class PropSetHook;

    VFBInterface* NewEditor(uint32_t editorClass, int32_t recordId, int32_t level, int32_t row);
    uint32_t SelectedEditorClass() const;
    void FillTypes();
    void MakePendingRecord(uint32_t editorClass);
    void ShowPendingCells(VFBInterface* editor);
    void DeletePendingRecord();
    void WritePendingPosition();
    bool CheckTransformFile(VFBInterface* editor);
    void WriteJobHeader(int32_t beforeRecord, int& row);
    void WriteTransformRecord(int32_t beforeRecord, int& row);
    // Puts a header record of the class into the raw-data list (before the record, or at the
    // end) and its rows into the page at the row (after the last row for -1).
    void PutHeaderRecord(int32_t recordId, uint32_t editorClass, int32_t level, uint32_t flags,
                         int32_t beforeRecord, int& row);
    void TrackPointId(int32_t recordId);
    // The tracker's next id ("" when it holds none).
    std::string NextProposal();
    void Warn(const std::string& text);
    void EvTypeChange();

    FBTab* page_;
    VDB* database_;
    int32_t rawDataListId_;
    VUndoList* undo_;
    VFmtParse* units_;
    SDialogTree* pane_;
    int32_t pending_ = 0;
    bool changed_ = false;
    int previousSelection_ = -1;
    std::string nextPointId_;
    PropSetHook* hook_ = nullptr;
    std::unique_ptr<PointIDTracker> tracker_;
    static const TResponse Responses[];
};
