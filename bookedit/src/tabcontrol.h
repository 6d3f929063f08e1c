// STabControl: a tab strip over the common controls' tab control, each tab with a text and
// an item value (the field book window keeps its page objects there).
#pragma once

#include <windows.h>

#include <string>

#include <commctrl.h>

#include "winlib/controls.h"

class STabControl : public TControl {
public:
    STabControl(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);

    int GetCount() const;
    int GetSelected() const;
    // Selects the tab; answers the previously selected one (-1 none or failure).
    int SetSelected(int index) const;
    // Appends a tab; its index, -1 on failure.
    int Append(const std::string& text, LPARAM data) const;
    bool Remove(int index) const;
    bool SetText(int index, const std::string& text) const;
    std::string GetText(int index) const;
    LPARAM GetData(int index) const;
    bool GetItemRect(int index, RECT& rect) const;

protected:
    const char* GetClassName() override { return WC_TABCONTROLA; }
};
