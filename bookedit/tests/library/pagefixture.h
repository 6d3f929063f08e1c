// A field book page of the editor view over a real project folder, for the tests of the record
// editors and the page: the page object behind the shown tree, record editors made through the
// object server, and the rows read back from the tree control kit.
#pragma once

#include "bookedit/fbinterface.h"
#include "fbtab.h"
#include "projectfixture.h"

#include <utility>
#include <vector>

class PageTest : public ProjectTest {
protected:
    // A project with the books, the view's window and its first page.
    void OpenPage(const std::vector<std::string>& books = {"Harbour"});
    // The view's window over the project made or opened, and its first page.
    void ShowPage();
    VFBInterface* NewEditor(uint32_t editorClass, int32_t recordId, int32_t level = -1, int32_t row = -1);
    bool Insert(uint32_t editorClass, int32_t recordId, uint32_t flags = 0, int32_t level = -1,
                int32_t row = -1);
    // The first row of the record; -1 when the page shows none.
    int RowOf(int32_t recordId);
    int Rows();
    int Level(int row);
    std::string Cell(int row, int column);
    FBItemDescr* Binding(int row);
    // The first book's records in record-number order (at most most of them).
    std::vector<int32_t> Members(size_t most = 100);
    // The records shown, in page order, and the level of each one's first row.
    std::vector<std::pair<int32_t, int>> Shown();
    void SetNorthFirst(bool northFirst);
    // A record with its user point id (the station, position and observation target id).
    int32_t Station(const char* id);
    int32_t Observation(const char* target, const char* source = "");

    // The record's first row made current and selected, as a click on it does.
    void SelectRecord(int32_t record);
    // The view's undo text ("" when there is nothing to undo).
    std::string UndoText();
    // Fits the columns, paints and keeps the host's picture under the name.
    void Screenshot(const char* name);
    // Every item of the list box is narrower than the box's text area: none is shown cut.
    static void ExpectItemsWhole(HWND list);

    FBTab* page = nullptr;
    HWND tree = nullptr;
};
