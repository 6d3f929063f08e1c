// A user-defined format made from nothing the way a new user makes it, through the manager's
// dialogs only: a new definition, a record with its identifier, two fixed-length fields made
// from the layout editor's field menu (one first cancelled, which leaves no field behind), the
// export pass of the observation class and its link grid, whose drop-downs take one choice by
// the mouse (a press on the cell's button, a click on the item) and one by keys (F4, arrows,
// Enter). The editor saves it, and the file equals the fixture "newuser.tdf" byte for byte,
// which the text-format export's tests write a field book with.
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "resource_ids.h"
#include "spreadkit/spreadkit.h"
#include "support.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

const char kObservation[] = "OBS - Observation";

std::string Cell(HWND grid, SS_COORD col, SS_COORD row) {
    char text[SPREADKIT_TEXT_MAX + 1] = {};
    SSGetData(grid, col, row, text);
    return text;
}

// Where the grid draws a cell: the box painted in a marker colour given to the cell alone.
RECT DrawnCell(HWND grid, SS_COORD col, SS_COORD row) {
    const COLORREF marker = RGB(1, 254, 3);
    SSSetColor(grid, col, row, marker, marker);
    RECT client = {};
    GetClientRect(grid, &client);
    HDC screen = GetDC(grid);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(grid, WM_PRINTCLIENT, WPARAM(memory), PRF_CLIENT);
    RECT box = {client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (GetPixel(memory, x, y) == marker) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(grid, screen);
    SSSetColor(grid, col, row, SS_COLOR_DEFAULT, SS_COLOR_DEFAULT);
    return box;
}

void PressAt(HWND window, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageA(window, WM_MOUSEMOVE, 0, at);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(window, WM_LBUTTONUP, 0, at);
}

void Key(HWND window, UINT key) {
    SendMessageA(window, WM_KEYDOWN, key, 1);
    if (IsWindow(window)) SendMessageA(window, WM_KEYUP, key, 0xC0000001);
}

// The grid's open drop-down (its only child while a cell is edited) and the list it shows.
HWND DroppedList(HWND grid) {
    HWND combo = GetWindow(grid, GW_CHILD);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!combo || !GetComboBoxInfo(combo, &info) || !SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0))
        return nullptr;
    return info.hwndList;
}

int ItemIndex(HWND grid, SS_COORD row, const std::string& item) {
    return int(SSComboBoxSendMessage(grid, 2, row, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(item.c_str())));
}

// A field made from the layout editor's field menu: named, then given its properties.
std::vector<Step> NewField(const char* name, const char* length, const char* type, bool rightAligned,
                           const char* decimals) {
    return {
        [](HWND record) { Press(record, CM_NEW_FIELD); },
        [=](HWND naming) {
            ASSERT_EQ("New Field", Caption(naming));
            SetText(naming, IDC_NEW_FIELD_NAME, name);
            Press(naming, IDOK);
        },
        [=](HWND properties) {
            ASSERT_EQ("New/Edit Field", Caption(properties));
            EXPECT_TRUE(Checked(properties, IDC_FIELD_FIXED)) << "a new field starts with a fixed length";
            SetText(properties, IDC_FIELD_LENGTH, length);
            ASSERT_NE(CB_ERR, SendDlgItemMessageA(properties, IDC_FIELD_TYPE, CB_SELECTSTRING, WPARAM(-1),
                                                  LPARAM(type)));
            if (rightAligned) Click(properties, IDC_FIELD_ALIGN_RIGHT);
            SetText(properties, IDC_FIELD_DECIMALS, decimals);
            Press(properties, IDOK);
        },
    };
}

TEST(NewUserFormat, IsMadeByMouseAndKeysAndSavedAsTheFixture) {
    testkit::TempFolder folder("fdnuf");
    const std::string observation = std::string("|") + kObservation + "|  ";
    Names fieldsAfterCancel;
    std::string targetCell, slopeCell;
    std::vector<Step> steps = {
        [](HWND manager) { Press(manager, IDC_MANAGER_NEW); },
        [](HWND dialog) {
            EXPECT_TRUE(Checked(dialog, IDC_NEW_RAW_DATA));
            Press(dialog, IDOK);
        },
        [](HWND editor) {
            ASSERT_EQ("Conversion Definition Editor", Caption(editor));
            SetText(editor, IDC_EDITOR_NAME, "Shots");
            SetText(editor, IDC_EDITOR_EXTENSION, "sht");
            EXPECT_FALSE(Enabled(editor, IDC_EDITOR_EXPORT)) << "no record yet";
            Press(editor, IDC_EDITOR_RECORDS);
        },
        [](HWND records) {
            ASSERT_EQ("Define Records", Caption(records));
            Press(records, IDC_RECORDS_NEW);
        },
        [](HWND naming) {
            ASSERT_EQ("New Record", Caption(naming));
            SetText(naming, IDC_NEW_RECORD_NAME, "Shot");
            Press(naming, IDOK);
        },
        [](HWND record) {
            ASSERT_EQ("Edit Record", Caption(record));
            SetText(record, IDC_RECORD_IDENTIFIER, "O");
            EXPECT_FALSE(Enabled(record, IDC_RECORD_ADD_FIELD)) << "no field yet";
            // A field begun and then cancelled in its properties.
            Press(record, CM_NEW_FIELD);
        },
        [](HWND naming) {
            SetText(naming, IDC_NEW_FIELD_NAME, "Mistake");
            Press(naming, IDOK);
        },
        [](HWND properties) {
            ASSERT_EQ("New/Edit Field", Caption(properties));
            Press(properties, IDCANCEL);
        },
        [&](HWND record) {
            ASSERT_EQ("Edit Record", Caption(record));
            fieldsAfterCancel = ListItems(record, IDC_RECORD_FIELDS);
        },
    };
    for (auto& field :
         {NewField("Target", "6", "String", false, ""), NewField("Slope", "10", "Slope Distance", true, "3")})
        steps.insert(steps.end(), field.begin(), field.end());
    std::vector<Step> rest = {
        [](HWND record) {
            ASSERT_EQ("Edit Record", Caption(record));
            EXPECT_EQ((Names{"Slope", "Target"}), ListItems(record, IDC_RECORD_FIELDS));
            ASSERT_TRUE(SelectListItem(record, IDC_RECORD_FIELDS, "Target"));
            Command(record, IDC_RECORD_ADD_FIELD);
            ASSERT_TRUE(SelectListItem(record, IDC_RECORD_FIELDS, "Slope"));
            Command(record, IDC_RECORD_ADD_FIELD);
            Shoot(record, "fmtdefs_newuser_record");
            Press(record, IDOK);
        },
        [](HWND records) {
            EXPECT_EQ((Names{"Shot"}), ListItems(records, IDC_RECORDS_LIST));
            Press(records, IDOK);
        },
        [](HWND editor) {
            ASSERT_TRUE(Enabled(editor, IDC_EDITOR_EXPORT));
            Press(editor, IDC_EDITOR_EXPORT);
        },
        [](HWND passes) {
            ASSERT_EQ("Define Export", Caption(passes));
            SelectTreeRow(passes, IDC_EXPORT_PASSES, 0);
            ASSERT_TRUE(SelectListItem(passes, IDC_EXPORT_CLASSES, kObservation));
            Command(passes, IDC_EXPORT_ADD);
            SelectTreeRow(passes, IDC_EXPORT_PASSES, 1);
            Press(passes, IDC_EXPORT_LINK);
        },
        [&](HWND link) {
            ASSERT_EQ("Define Export Link", Caption(link));
            ASSERT_TRUE(SelectListItem(link, IDC_XLINK_RECORDS, "Shot"));
            Command(link, IDC_XLINK_CHOOSE);
            HWND grid = GetDlgItem(link, IDC_XLINK_GRID);
            ASSERT_EQ(2, SSGetMaxRows(grid));
            EXPECT_EQ("Target", Cell(grid, 1, 1));
            EXPECT_EQ("Slope", Cell(grid, 1, 2));
            // By the mouse, in one go (another program taking the focus would close the list):
            // a click makes the cell active and shows its button, a press on the button drops
            // the list, and a click on an item takes it.
            SetFocus(grid);
            const RECT cell = DrawnCell(grid, 2, 1);
            PressAt(grid, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
            const RECT text = DrawnCell(grid, 2, 1); // stops where the button begins
            PressAt(grid, text.right + (text.bottom - text.top) / 2, (text.top + text.bottom) / 2);
            HWND list = DroppedList(grid);
            ASSERT_NE(nullptr, list) << "the press on the button drops the list";
            Shoot(link, "fmtdefs_newuser_link_dropped");
            const int index = ItemIndex(grid, 1, observation + "Trgt Pt ID");
            ASSERT_GE(index, 1);
            SendMessageA(list, LB_SETTOPINDEX, WPARAM(index), 0);
            RECT item = {};
            ASSERT_NE(LB_ERR, SendMessageA(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&item)));
            PressAt(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
        },
        [&](HWND link) {
            HWND grid = GetDlgItem(link, IDC_XLINK_GRID);
            EXPECT_EQ(nullptr, GetWindow(grid, GW_CHILD)) << "the choice ended the edit";
            targetCell = Cell(grid, 2, 1);
            // By keys: Down to the next row, F4 drops its list, Down to the item, Enter; each
            // key to the window that has the focus while a user types them.
            SetFocus(grid);
            Key(grid, VK_DOWN);
            Key(grid, VK_F4);
            ASSERT_NE(nullptr, DroppedList(grid)) << "F4 drops the list";
            HWND combo = GetWindow(grid, GW_CHILD);
            const int index = ItemIndex(grid, 2, observation + "Slp Dist");
            ASSERT_GE(index, 1);
            for (int i = 0; i < index; ++i)
                Key(combo, VK_DOWN);
            Key(combo, VK_RETURN);
        },
        [&](HWND link) {
            HWND grid = GetDlgItem(link, IDC_XLINK_GRID);
            EXPECT_EQ(nullptr, GetWindow(grid, GW_CHILD)) << "Enter ended the edit";
            slopeCell = Cell(grid, 2, 2);
            // Both columns stay in view: the field names beside the choices made in them.
            for (SS_COORD row : {1, 2}) {
                const RECT name = DrawnCell(grid, 1, row);
                EXPECT_LT(name.left, name.right) << "the name of row " << row << " is shown";
            }
            Shoot(link, "fmtdefs_newuser_link");
            Press(link, IDOK);
        },
        [](HWND passes) {
            ASSERT_EQ("Define Export", Caption(passes));
            Press(passes, IDOK);
        },
        [](HWND editor) {
            ASSERT_EQ("Conversion Definition Editor", Caption(editor));
            Press(editor, IDOK);
        },
        [](HWND manager) { Press(manager, IDOK); },
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    EXPECT_EQ(IDOK, RunManager(folder.Path(), steps));
    EXPECT_TRUE(fieldsAfterCancel.empty()) << "the cancelled field is not listed";
    EXPECT_EQ(observation + "Trgt Pt ID", targetCell);
    EXPECT_EQ(observation + "Slp Dist", slopeCell);
    const std::string made = testkit::ReadFileBytes(folder.File("CONVERT1.TDF"));
    EXPECT_EQ(std::string::npos, made.find("Mistake")) << "no trace of the cancelled field";
    EXPECT_NE(std::string::npos, made.find(EntryLine("Target", observation + "Trgt Pt ID"))) << made;
    EXPECT_NE(std::string::npos, made.find(EntryLine("Slope", observation + "Slp Dist"))) << made;
    EXPECT_EQ(Fixture("newuser.tdf"), made);
}

} // namespace
