// SComboButton: a push button that draws a small downward arrow right of its caption and,
// when pressed, drops its popup menu down below itself. The menu's commands go to the
// button's parent (the dialog that owns it), which handles them like any other command.
//
// While the menu is open the button shows pushed; the system's menu loop runs inside
// ShowMenu, and the chosen command has reached the parent before the button shows released
// again. The button draws itself (the same whether enabled or not); the standard button
// procedure still keeps its state, focus and keyboard handling.
#pragma once

#include <windows.h>

#include "framework/popupmenu.h"
#include "winlib/controls.h"

class SComboButton : public TButton {
public:
    // A new button at (x, y) of the parent's client area, with the popup of the menu resource.
    SComboButton(TWindow* parent, int id, const char* caption, int x, int y, int w, int h, bool isDefault,
                 TResId menuId, TModule* module = nullptr);
    // The button of the parent dialog's template with that id, with the popup of the menu
    // resource.
    SComboButton(TWindow* parent, int resourceId, TResId menuId, TModule* module = nullptr);
    // The template's button with an empty popup, which the owner fills through GetMenu.
    SComboButton(TWindow* parent, int resourceId, TModule* module = nullptr);

    bool Find(TEventInfo& event) override;
    SPopupMenu& GetMenu() { return menu_; }

    // Unless the button already shows pushed (its menu is open): shows it pushed, tracks the
    // popup under its lower-left corner with the parent as owner, and shows it released once
    // the menu has closed.
    void ShowMenu();

protected:
    // Draws the whole button into the device context.
    virtual void DrawButton(HDC dc);

private:
    void Redraw();
    void EvClicked();
    void EvLButtonDown(UINT keys, const TPoint& point);
    void EvPaint();
    LRESULT EvSetState(WPARAM, LPARAM);
    LRESULT EvStateShown(WPARAM, LPARAM);

    SPopupMenu menu_;
    static const TResponse Responses[];
};
