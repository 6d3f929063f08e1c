// Helpers of the tree grid's tests: the class servers registered once for the program, a
// grid with the system's unit settings and an undo list of its own, a hidden host window, and
// shorthands that make survey things and bind them to rows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apptools/undolist.h"
#include "bookedit/treeedit.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "servers/gridtest_objects.h"
#include "winlib/window.h"

class TestGrid : public STreeEdit {
public:
    TestGrid(TWindow* parent, int id, int x, int y, int w, int h);
    // The grid of a dialog template's tree control.
    TestGrid(TWindow* parent, int resourceId);
    ~TestGrid() override;
    VFmtParse* GetUnitSettings() override { return units_; }
    VUndoList* GetUndoList() override { return undo_; }
    VDB* GetDatabase() override { return database_; }
    VLinkList* GetSelectionSet() override { return selection_; }
    VObject* GetTransformation() override { return transformation_; }
    bool CanDrop(int row) override { return row != refusedDropRow; }
    void DragCancelled() override { ++dragsCancelled; }
    bool ValidationFailed(VRtti* target, uint32_t classId, uint16_t index, uint32_t element,
                          const void* value) override;
    bool IsRowReadOnly(ItemDescr* binding) override { return binding && binding == keptRow; }

    VFmtParse* units_ = nullptr;
    VUndoList* undo_ = nullptr;
    VDB* database_ = nullptr;
    VLinkList* selection_ = nullptr;
    VObject* transformation_ = nullptr;
    int refusedDropRow = -1;
    ItemDescr* keptRow = nullptr; // the row the grid keeps as it is
    int dragsCancelled = 0;
    int validationFailures = 0;
    bool keepEditorOnFailure = true;
};

class GridHost : public TWindow {
public:
    GridHost();
};

// A grid of three columns ("Point", "Value", "More") in a hidden host.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new survey thing with a distance and a name; deleted at the end of the test.
    VRtti* NewThing(double distance, const char* name);
    // Appends a row at the level showing the cells; the cells live as long as the test.
    int AddRow(int level, VRtti* object, std::vector<CellDescr> cells, const char* label = "");
    // A row bound to a database object by its id.
    int AddDatabaseRow(int level, int32_t id, std::vector<CellDescr> cells, const char* label = "");
    CellDescr Cell(uint16_t index, uint8_t column, uint32_t element = 0) const;
    std::string Text(int row, int column) const;
    void Show();
    double Distance(VRtti* thing) const;
    std::string Name(VRtti* thing) const;
    uint32_t Mount(VRtti* thing) const;
    int32_t Active(VRtti* thing) const;
    void Key(UINT key);
    void Char(char c);
    void Type(const std::string& text);
    // Holds or releases Shift for the thread's next key messages.
    static void HoldShift(bool held);
    // Runs the posted WM_TIMER moves.
    void Pump();

    int BindRow(int level, uint32_t kind, uint32_t objectId, std::vector<CellDescr> cells, const char* label);
    int BindRowIn(TestGrid* target, int level, uint32_t kind, uint32_t objectId, std::vector<CellDescr> cells,
                  const char* label);

    std::unique_ptr<GridHost> host;
    TestGrid* grid = nullptr;
    std::vector<VRtti*> things;
    std::vector<std::unique_ptr<std::vector<CellDescr>>> cellLists;
};
