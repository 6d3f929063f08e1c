// Decorated frames: a frame with bars (a control bar above, a status bar below) around its
// client, menu hints in the status bar, and the decorated MDI frame.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "winlib/frame.h"

class TMDIClient;
class TStatusBar;

class TDecoratedFrame : public TFrameWindow {
public:
    enum TLocation { Top, Bottom };

    // trackMenuSelection: the status bar shows the hint of the highlighted menu item.
    TDecoratedFrame(TWindow* parent, const char* title, TWindow* client, bool trackMenuSelection = false,
                    TModule* module = nullptr);
    bool Find(TEventInfo& event) override;

    // The decoration becomes the frame's child; it shows while its visible style is set.
    void Insert(TWindow& decoration, TLocation location);
    TStatusBar* GetStatusBar() const;
    // A command with a decoration's id shows or hides it as its visible style says.
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;

protected:
    void Layout() override;
    void EvMenuSelect(UINT item, UINT flags, HMENU menu);
    // The string id of a highlighted item's hint: the item's id, or for a popup the id of its
    // first item minus one; 0 for a separator.
    static UINT MenuHintId(UINT item, UINT flags, HMENU menu);
    // Shows the string of the id up to its line break (the long hint) in the status bar,
    // when the frame tracks menu selection.
    void ShowMenuHint(UINT id);
    static bool MenuClosed(UINT flags, HMENU menu) { return flags == 0xFFFF && !menu; }

private:
    bool trackMenuSelection_;
    std::vector<std::pair<TWindow*, TLocation>> decorations_;
    static const TResponse Responses[];
};

class TDecoratedMDIFrame : public TDecoratedFrame {
public:
    TDecoratedMDIFrame(const char* title, TResId menuId, TMDIClient& client, bool trackMenuSelection = false,
                       TModule* module = nullptr);

protected:
    TMDIClient* GetMDIClient() const override;
};
