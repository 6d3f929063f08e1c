// A real grid under Xvfb for the kit's tests: a hidden top-level host window owns one grid
// (id 201) and records the WM_COMMAND notifications and the owner messages the grid sends it.
#pragma once

#include "spreadkit/spreadkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

constexpr int kGridId = 201;

// One message the grid sent its parent: a WM_COMMAND notification (code) or an owner message
// with its record.
struct Notice {
    UINT message;
    int code;
    int col;
    int row;
    int changed;
    bool operator==(const Notice& other) const {
        return message == other.message && code == other.code && col == other.col && row == other.row &&
               changed == other.changed;
    }
};
std::ostream& operator<<(std::ostream& out, const Notice& notice);
Notice Command(int code);
Notice EditOn(int col, int row);
Notice EditOff(int col, int row, bool changed);
Notice ComboChosen(int col, int row);

// What the host does when the grid sends it something (after recording it).
extern std::function<void(HWND host, UINT message)> onNotice;

class GridTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    std::string Data(SS_COORD col, SS_COORD row) const;
    std::string Value(SS_COORD col, SS_COORD row) const;
    // Types a column (row SS_ALL) or a cell as a combo cell with these tab-separated items.
    void MakeCombo(SS_COORD col, SS_COORD row, const char* items) const;
    void MakeEdit(SS_COORD col, SS_COORD row, long style, int maxLength) const;

    // Where a cell is drawn: the box of its colour after painting it in a colour of its own.
    RECT DrawnCell(SS_COORD col, SS_COORD row) const;
    POINT Centre(SS_COORD col, SS_COORD row) const;
    // The grid painted into a bitmap: the colour of one client pixel, or of all of them.
    COLORREF PaintedPixel(int x, int y) const;
    struct Painting {
        int width = 0, height = 0;
        std::vector<COLORREF> pixels; // rows from the top
        COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    Painting Paint() const;

    void Press(POINT point, UINT keys = 0) const;
    void PressCell(SS_COORD col, SS_COORD row, UINT keys = 0) const { Press(Centre(col, row), keys); }
    // A key to the window that has the focus, with the shift state given.
    void Key(UINT key, bool shift = false) const;
    void Type(const char* text) const;
    static void HoldKeys(std::initializer_list<int> keys);
    SS_CELLCOORD ActiveCell() const;
    HWND Editor() const; // the grid's open editor, null when none

    // Messages since the last call.
    std::vector<Notice> TakeNotices();

    HWND host_ = nullptr;
    HWND grid_ = nullptr;
};
