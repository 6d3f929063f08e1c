// A real tree control under Xvfb for the kit's tests: a hidden top-level host window owns one control
// (id 101) and records every notification the control sends it, with the row of the record
// that TKM_GETNOTIFYRECORD gives at that moment.
#pragma once

#include "treekit/treekit.h"

#include "hostwindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct Notice {
    int code;
    int row;
    int copy;
    int dropAllowed;
    bool operator==(const Notice& other) const {
        return code == other.code && row == other.row && copy == other.copy &&
               dropAllowed == other.dropAllowed;
    }
};
std::ostream& operator<<(std::ostream& out, const Notice& notice);

// Code and row only; copy and dropAllowed 0.
Notice N(int code, int row);

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the control again with these extra style bits.
    void Recreate(DWORD style);

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int Add(const char* text, int level = 0) const;
    std::string Text(int row) const;
    int Count() const;
    // The text area of a cell, in the control's client coordinates.
    RECT CellRect(int row, int column) const;
    POINT CellPoint(int row, int column) const;
    void Click(UINT message, POINT point, UINT keys = 0) const;
    void Key(UINT key) const;

    // Notifications since the last call.
    std::vector<Notice> TakeNotices();

    std::unique_ptr<testkit::HostWindow> hostWindow_;
    HWND host_ = nullptr; // the host window's handle
    HWND tree_ = nullptr;
    DWORD style_ = 0;
};

// A bitmap of the size, filled with the colour, whose top-left pixel is white (the kit draws
// that colour transparent).
HBITMAP SolidBitmap(int width, int height, COLORREF colour);

// Rows asked of the parent to refuse on TKN_DRAGOVER; every other row is allowed.
extern int refusedDropRow;
// The host destroys the tree's child windows (an owner's editor) when the tree asks it to
// commit them, as an owner whose editor's text was taken does; else they stay.
extern bool closeEditorsOnCommit;
