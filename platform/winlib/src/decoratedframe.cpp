// Decorated frames: bars around the client, their toggling, and menu hints.
#include "winlib/decoratedframe.h"

#include "winlib/gadgetwindow.h"
#include "winlib/mdi.h"

const TResponse TDecoratedFrame::Responses[] = {
    On<WM_MENUSELECT, &TDecoratedFrame::EvMenuSelect>(),
};

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* client, bool trackMenuSelection,
                                 TModule* module)
    : TFrameWindow(parent, title, client, false, module), trackMenuSelection_(trackMenuSelection) {}

bool TDecoratedFrame::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TFrameWindow::Find(event);
}

// May be called before or after the frame's window exists. Before, the bar is just recorded;
// after, it is created and placed at once. The order of insertion sets the stacking in Layout.
void TDecoratedFrame::Insert(TWindow& decoration, TLocation location) {
    decoration.SetParent(this);
    decorations_.emplace_back(&decoration, location);
    if (GetHandle() && !decoration.GetHandle()) decoration.Create();
    if (GetHandle()) Layout();
}

TStatusBar* TDecoratedFrame::GetStatusBar() const {
    for (const auto& decoration : decorations_)
        if (auto* bar = dynamic_cast<TStatusBar*>(decoration.first)) return bar;
    return nullptr;
}

// No control handle means that the command comes from a menu or an accelerator. If its id is that
// of a bar with a window, it ends here; all other commands go on to the base class.
LRESULT TDecoratedFrame::EvCommand(UINT id, HWND control, UINT notifyCode) {
    if (!control) {
        for (const auto& decoration : decorations_) {
            TWindow* bar = decoration.first;
            if (bar->Attr.Id != int(id) || !bar->GetHandle()) continue;
            bar->Show((bar->Attr.Style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
            Layout();
            return 0;
        }
    }
    return TFrameWindow::EvCommand(id, control, notifyCode);
}

// Bars take strips off the area from the outside in, so the one inserted first lies at the outer
// edge. In an area 300 high, a top bar of 28 and a bottom bar of 20 leave the client 252, from 28
// to 280. Bars that are hidden or have no window take no space.
void TDecoratedFrame::Layout() {
    if (!GetHandle()) return;
    TRect area = GetClientRect();
    for (int pass = 0; pass < 2; ++pass) {
        TLocation location = pass == 0 ? Top : Bottom;
        for (const auto& decoration : decorations_) {
            TWindow* bar = decoration.first;
            if (decoration.second != location || !bar->GetHandle() || !(bar->Attr.Style & WS_VISIBLE))
                continue;
            auto* gadgets = dynamic_cast<TGadgetWindow*>(bar);
            // A gadget window is asked for the height its gadgets need; another window keeps the
            // height it has.
            int height = gadgets ? gadgets->GetDesiredSize().cy : bar->GetWindowRect().Height();
            int top = location == Top ? area.top : area.bottom - height;
            ::SetWindowPos(bar->GetHandle(), nullptr, area.left, top, area.Width(), height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            if (location == Top)
                area.top += height;
            else
                area.bottom -= height;
        }
    }
    // Comes last, as the client gets what the bars have left.
    if (GetClientWindow() && GetClientWindow()->GetHandle()) GetClientWindow()->MoveWindow(area);
}

// For a popup the system sends a position in the menu and not an id, so the hint is found through
// the popup's first item: one that starts with 101 uses string 100. Separators give 0, which
// stands for no hint.
UINT TDecoratedFrame::MenuHintId(UINT item, UINT flags, HMENU menu) {
    if (flags & MF_SEPARATOR) return 0;
    if (flags & MF_POPUP) {
        HMENU popup = GetSubMenu(menu, int(item));
        return popup ? GetMenuItemID(popup, 0) - 1 : 0;
    }
    return item;
}

void TDecoratedFrame::ShowMenuHint(UINT id) {
    TStatusBar* bar = GetStatusBar();
    if (!bar || !trackMenuSelection_) return;
    std::string hint = id ? GetModule()->LoadString(id) : std::string();
    // Only the first line of the string goes to the status bar: "Opens a file\nOpen" shows "Opens
    // a file".
    size_t lineBreak = hint.find('\n');
    if (lineBreak != std::string::npos) hint.resize(lineBreak);
    bar->SetHintText(hint.c_str());
}

void TDecoratedFrame::EvMenuSelect(UINT item, UINT flags, HMENU menu) {
    // 0xFFFF without a menu: the menu closed.
    if (MenuClosed(flags, menu)) {
        // The hint is taken away once the menu has closed. Bars without hint tracking are left
        // alone.
        if (TStatusBar* bar = GetStatusBar(); bar && trackMenuSelection_) bar->SetHintText(nullptr);
    } else {
        ShowMenuHint(MenuHintId(item, flags, menu));
    }
    DefaultProcessing();
}

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, TResId menuId, TMDIClient& client,
                                       bool trackMenuSelection, TModule* module)
    : TDecoratedFrame(nullptr, title, &client, trackMenuSelection, module) {
    Attr.Menu = menuId;
}

// The result is null when the client window is of another kind.
TMDIClient* TDecoratedMDIFrame::GetMDIClient() const {
    return dynamic_cast<TMDIClient*>(GetClientWindow());
}
