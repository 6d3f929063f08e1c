// The tab strip of the field book window.
#include <windows.h>
#include <commctrl.h>

#include "tabcontrol.h"

// Wraps the common controls' tab messages as typed calls, holding no tab state of its own, so each
// call asks the window and needs it created. Tabs are addressed by zero-based position, and each
// carries a caller's value that the strip stores without owning.
STabControl::STabControl(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, "", x, y, w, h, module) {
    // The tab window class must be registered before a window of it can be created.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
}

int STabControl::GetCount() const {
    return int(SendMessage(TCM_GETITEMCOUNT));
}

int STabControl::GetSelected() const {
    return int(SendMessage(TCM_GETCURSEL));
}

// The control sends no selection-change notification for this message, so the caller must switch
// pages itself.
int STabControl::SetSelected(int index) const {
    return int(SendMessage(TCM_SETCURSEL, WPARAM(index)));
}

int STabControl::Append(const std::string& text, LPARAM data) const {
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(text.c_str());
    item.lParam = data;
    return int(SendMessage(TCM_INSERTITEMA, WPARAM(GetCount()), reinterpret_cast<LPARAM>(&item)));
}

// Later tabs move down by one index; what the item value points to is not freed.
bool STabControl::Remove(int index) const {
    return SendMessage(TCM_DELETEITEM, WPARAM(index)) != 0;
}

bool STabControl::SetText(int index, const std::string& text) const {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text.c_str());
    return SendMessage(TCM_SETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item)) != 0;
}

// Text beyond 255 characters is cut to fit the buffer.
std::string STabControl::GetText(int index) const {
    char text[256] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!SendMessage(TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return "";
    return text;
}

LPARAM STabControl::GetData(int index) const {
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    // A failed read and a stored zero look the same to the caller.
    if (!SendMessage(TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return 0;
    return item.lParam;
}

bool STabControl::GetItemRect(int index, RECT& rect) const {
    return SendMessage(TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect)) != 0;
}
