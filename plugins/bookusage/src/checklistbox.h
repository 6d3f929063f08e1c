// SCheckListBox: a tree-grid control used as a check list. One column of text; every row
// carries one of three pictures in front of its text (unchecked, checked, and in a
// three-state list a third state), which stand for its check state. The user toggles the
// focused row with a click on it or on its picture, or with the space bar.
#pragma once

#include <windows.h>

#include "framework/sfttree.h"

class SCheckListBox : public SSftTree {
public:
    enum State { Unchecked = 0, Checked = 1, ThirdState = 2 };

    SCheckListBox(TWindow* parent, int id, int x, int y, int w, int h, bool threeState,
                  TModule* module = nullptr);
    SCheckListBox(TWindow* parent, int resourceId, bool threeState, TModule* module = nullptr);
    ~SCheckListBox() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

    // Appends an unchecked row; answers its index, negative when no row was added.
    int AddRow(const char* text);
    // 0 unchecked, 1 checked, 2 third state (see SetCheck for what a list can hold).
    int GetCheck(int row) const;
    // Only for a row that exists: 0 unchecked, 1 checked, 2 the third state in a three-state
    // list (unchecked in a two-state one), any other value unchecked.
    void SetCheck(int row, int state);
    // The focused row: two-state 0 <-> 1, three-state 0 -> 1 -> 2 -> 0; nothing without one.
    void ToggleFocused();

private:
    // From the module's resources (10308 to 10310), by default this library's.
    void LoadPictures(TModule* module);
    HBITMAP PictureOf(int state) const;
    void EvToggle();
    LRESULT EvKeyDown(WPARAM key, LPARAM flags);

    bool threeState_;
    HBITMAP pictures_[3] = {nullptr, nullptr, nullptr};
    static const TResponse Responses[];
};
