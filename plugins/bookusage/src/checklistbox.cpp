// The check list: its pictures, the state rules and the toggles of the user.
#include "checklistbox.h"

#include "framework/winhelpers.h"
#include "resource.h"
#include "winlib/module.h"

// A click on the picture and a click on the cell both lead to EvToggle, which works on the row
// with the caret.
const TResponse SCheckListBox::Responses[] = {
    OnTreeNotify<&SCheckListBox::EvToggle>(TKN_LCLICK_LABELBITMAP),
    OnTreeNotify<&SCheckListBox::EvToggle>(TKN_LCLICK_CELL),
    OnMessage<&SCheckListBox::EvKeyDown>(WM_KEYDOWN),
};

SCheckListBox::SCheckListBox(TWindow* parent, int id, int x, int y, int w, int h, bool threeState,
                             TModule* module)
    : SSftTree(parent, id, x, y, w, h, module), threeState_(threeState) {
    // The pictures must be loaded before SetupWindow and AddRow hand them to the control.
    LoadPictures(module);
}

SCheckListBox::SCheckListBox(TWindow* parent, int resourceId, bool threeState, TModule* module)
    : SSftTree(parent, resourceId, module), threeState_(threeState) {
    LoadPictures(module);
}

// The list owns its bitmaps; a picture that failed to load is null and is skipped.
SCheckListBox::~SCheckListBox() {
    for (HBITMAP& picture : pictures_) {
        if (picture) DeleteObject(picture);
        picture = nullptr;
    }
}

// Looks in this class's own table first, so its handlers win over those of the base.
bool SCheckListBox::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SSftTree::Find(event);
}

void SCheckListBox::LoadPictures(TModule* module) {
    HINSTANCE own = module ? module->GetInstance() : TModule::CurrentInstance();
    // The order matters: the position is the state's value, used both to index pictures_ and to
    // step through the states.
    const int ids[3] = {IDB_UNCHECKED, IDB_CHECKED, IDB_THIRDSTATE};
    for (int state = 0; state < 3; ++state)
        pictures_[state] = LoadSysColorBitmap(own, MAKEINTRESOURCEA(ids[state]));
}

void SCheckListBox::SetupWindow() {
    SSftTree::SetupWindow();
    // One column of text, and room for a picture in front of every row's text.
    TreeKitColumn column = {};
    column.width = -1;
    SendMessage(TKM_DEFINECOLUMNS, 1, reinterpret_cast<LPARAM>(&column));
    SetLabelBitmap(-1, pictures_[Unchecked]);
}

// An unknown state, or the third state on a two-state list, falls back to the unchecked picture.
HBITMAP SCheckListBox::PictureOf(int state) const {
    if (state == Checked) return pictures_[Checked];
    if (state == ThirdState && threeState_) return pictures_[ThirdState];
    return pictures_[Unchecked];
}

// A null text becomes an empty row. A negative result means that no row was added and is passed on
// to the caller.
int SCheckListBox::AddRow(const char* text) {
    int row = int(SendMessage(TKM_ADDROW, 0, reinterpret_cast<LPARAM>(text ? text : "")));
    if (row >= 0) SetLabelBitmap(row, pictures_[Unchecked]);
    return row;
}

// The row's picture is its state; nothing else stores it. A handle that matches neither unchecked
// nor checked reads as the third state, or as checked on a two-state list.
int SCheckListBox::GetCheck(int row) const {
    HBITMAP picture = reinterpret_cast<HBITMAP>(SendMessage(TKM_GETLABELBITMAP, WPARAM(row)));
    if (picture == pictures_[Unchecked]) return Unchecked;
    if (threeState_ && picture != pictures_[Checked]) return ThirdState;
    return Checked;
}

void SCheckListBox::SetCheck(int row, int state) {
    if (row < 0 || row >= GetRowCount()) return;
    SetLabelBitmap(row, PictureOf(state));
}

void SCheckListBox::ToggleFocused() {
    int row = int(SendMessage(TKM_GETCARET));
    if (row < 0 || row >= GetRowCount()) return;
    int state = GetCheck(row);
    // Three states go 0, 1, 2 and back to 0, since (2 + 1) % 3 = 0; two states simply swap.
    int next = threeState_ ? (state + 1) % 3 : (state == Checked ? Unchecked : Checked);
    SetCheck(row, next);
}

void SCheckListBox::EvToggle() {
    ToggleFocused();
}

LRESULT SCheckListBox::EvKeyDown(WPARAM key, LPARAM) {
    // The control handles the key first, so the toggle works on the caret row as it stands
    // afterwards.
    LRESULT result = DefaultProcessing();
    if (key == VK_SPACE) ToggleFocused();
    return result;
}
