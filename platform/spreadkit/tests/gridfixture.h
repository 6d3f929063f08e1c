// A real grid under Xvfb for the kit's tests: a hidden top-level host window owns one grid
// (id 201) and records the WM_COMMAND notifications and the owner messages the grid sends it.
#pragma once

#include "spreadkit/spreadkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Data(SS_COORD col, SS_COORD row) const;
    std::string Value(SS_COORD col, SS_COORD row) const;
    // Types a column (row SS_ALL) or a cell as a combo cell with these tab-separated items.
    void MakeCombo(SS_COORD col, SS_COORD row, const char* items) const;

    HWND host_ = nullptr;
    HWND grid_ = nullptr;
};
