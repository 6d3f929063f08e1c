// Gadget windows, the control bar and the status bar.
#include "winlib/gadgetwindow.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The size grip of a status bar: three diagonal strokes in the corner.
class TSizeGripGadget : public TGadget {
public:
    // Height 0 leaves the row height to the other gadgets, and LayoutSession then stretches the
    // grip to the full row.
    TSize GetDesiredSize() override { return TSize(GetSystemMetrics(SM_CXVSCROLL), 0); }
    void Paint(TDC& dc) override {
        TRect rect = GetBounds();
        DrawFrameControl(dc, &rect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
};

} // namespace

const TResponse TGadgetWindow::Responses[] = {
    On<WM_PAINT, &TGadgetWindow::EvPaint>(),
    On<WM_SIZE, &TGadgetWindow::EvSize>(),
    On<WM_LBUTTONDOWN, &TGadgetWindow::EvLButtonDown>(),
    On<WM_LBUTTONUP, &TGadgetWindow::EvLButtonUp>(),
};

TGadgetWindow::TGadgetWindow(TWindow* parent, TFont* font, TModule* module)
    : TWindow(parent, nullptr, module), font_(font ? font : new TGadgetWindowFont) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
}

// Insert passes ownership to this window, so gadgets still in the list die with it.
TGadgetWindow::~TGadgetWindow() {
    for (TGadget* gadget : gadgets_)
        delete gadget;
}

bool TGadgetWindow::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

void TGadgetWindow::GetWindowClass(WNDCLASSA& windowClass) {
    TWindow::GetWindowClass(windowClass);
    // A system colour index plus one stands for a brush here, so the class needs no brush of its
    // own to free.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

// Before the window exists the gadget is only listed; SetupWindow then lays out the whole row
// once.
void TGadgetWindow::Insert(TGadget* gadget) {
    if (!gadget) return;
    gadget->window_ = this;
    gadgets_.push_back(gadget);
    if (GetHandle()) LayoutSession();
}

// Places the gadget right behind the given one, or at the end if that one is null or not in the
// list.
void TGadgetWindow::Insert(TGadget* gadget, TGadget* after) {
    if (!gadget) return;
    auto found = std::find(gadgets_.begin(), gadgets_.end(), after);
    gadget->window_ = this;
    gadgets_.insert(found == gadgets_.end() ? found : found + 1, gadget);
    if (GetHandle()) LayoutSession();
}

// Returns the gadget to the caller, who owns it from then on, or null if it is not in this window.
TGadget* TGadgetWindow::Remove(TGadget* gadget) {
    auto found = std::find(gadgets_.begin(), gadgets_.end(), gadget);
    if (found == gadgets_.end()) return nullptr;
    gadgets_.erase(found);
    // A gadget removed while the mouse button is held must not receive the release later.
    if (captured_ == gadget) captured_ = nullptr;
    gadget->window_ = nullptr;
    if (GetHandle()) LayoutSession();
    return gadget;
}

TGadget* TGadgetWindow::GadgetWithId(int id) const {
    for (TGadget* gadget : gadgets_)
        if (gadget->GetId() == id) return gadget;
    return nullptr;
}

// All gadgets share one height: the font height plus 6, or more if a gadget wants it. A 16 pixel
// font gives at least 22. The window must exist, as the font is measured on its device context.
int TGadgetWindow::RowHeight() {
    TClientDC dc(GetHandle());
    HGDIOBJ old = dc.SelectObject(*font_);
    int height = dc.GetTextMetrics().tmHeight;
    dc.SelectObject(old);
    int tallest = height + 6;
    for (TGadget* gadget : gadgets_)
        tallest = std::max(tallest, int(gadget->GetDesiredSize().cy));
    return tallest;
}

TSize TGadgetWindow::GetDesiredSize() {
    int width = 2 * margin_;
    for (TGadget* gadget : gadgets_)
        width += gadget->GetDesiredSize().cx;
    return TSize(width, RowHeight() + 2 * margin_);
}

// Places the gadgets from left to right and gives the spare width to the stretched one. In a
// client 300 wide with a margin of 2, gadgets of 100, 40 and 16 use 160. If the first is stretched
// it becomes 240 wide, and the last ends at 298.
void TGadgetWindow::LayoutSession() {
    if (!GetHandle()) return;
    TRect client = GetClientRect();
    int height = RowHeight();
    int top = margin_;
    int used = 2 * margin_;
    for (TGadget* gadget : gadgets_)
        used += gadget->GetDesiredSize().cx;
    // In a window that is too narrow nothing shrinks; the last gadgets run past the edge.
    int extra = std::max(0, int(client.Width()) - used);
    int x = margin_;
    for (TGadget* gadget : gadgets_) {
        int width = gadget->GetDesiredSize().cx + (gadget == StretchedGadget() ? extra : 0);
        gadget->SetBounds(TRect(x, top, x + width, top + height));
        x += width;
    }
    Invalidate();
}

void TGadgetWindow::SetupWindow() {
    TWindow::SetupWindow();
    LayoutSession();
}

TGadget* TGadgetWindow::GadgetAt(const TPoint& point) const {
    for (TGadget* gadget : gadgets_)
        if (gadget->GetBounds().Contains(point)) return gadget;
    return nullptr;
}

void TGadgetWindow::EvPaint() {
    TPaintDC dc(GetHandle());
    for (TGadget* gadget : gadgets_) {
        RECT overlap;
        TRect bounds = gadget->GetBounds();
        TRect area = dc.PaintRect();
        // Gadgets outside the invalid area are skipped, so changing one button does not redraw the
        // whole bar.
        if (IntersectRect(&overlap, &bounds, &area)) gadget->Paint(dc);
    }
}

void TGadgetWindow::EvSize(UINT, const TSize&) {
    LayoutSession();
}

void TGadgetWindow::EvLButtonDown(UINT, const TPoint& point) {
    captured_ = GadgetAt(point);
    if (!captured_) return;
    // With the mouse captured, the release arrives here even outside the window, so the pressed
    // gadget can always be let up.
    SetCapture(GetHandle());
    captured_->LButtonDown(point);
}

void TGadgetWindow::EvLButtonUp(UINT, const TPoint& point) {
    TGadget* gadget = captured_;
    // Cleared before the gadget is told, because its LButtonUp may send a command that changes
    // this window's gadgets.
    captured_ = nullptr;
    if (GetCapture() == GetHandle()) ReleaseCapture();
    if (gadget) gadget->LButtonUp(point);
}

bool TGadgetWindow::IdleAction(long idleCount) {
    if (idleCount == 0) {
        // Works on a copy, since an enable handler may insert or remove gadgets, which would
        // invalidate iterators of the member list. Only the first idle call of a series asks.
        std::vector<TGadget*> gadgets = gadgets_;
        for (TGadget* gadget : gadgets)
            gadget->CommandEnable();
    }
    return TWindow::IdleAction(idleCount);
}

// Gadget commands carry no control handle and go on to the parent, whose frame routes them like
// menu commands. Messages from real child controls are handled in the usual way.
LRESULT TGadgetWindow::EvCommand(UINT id, HWND control, UINT notifyCode) {
    if (!control && Parent() && Parent()->GetHandle())
        return Parent()->SendMessage(WM_COMMAND, MAKEWPARAM(id, notifyCode), 0);
    return TWindow::EvCommand(id, control, notifyCode);
}

TControlBar::TControlBar(TWindow* parent, TFont* font, TModule* module)
    : TGadgetWindow(parent, font, module) {
    Attr.Id = IDW_CONTROLBAR;
}

TControlBar::~TControlBar() {
    // Windows destroys an owned popup together with its owner, so the tooltip may already be gone.
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

void TControlBar::SetupWindow() {
    TGadgetWindow::SetupWindow();
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetHandle(),
                               nullptr, GetModule()->GetInstance(), nullptr);
}

// Fails if no gadget has the id or if SetupWindow has not yet created the tooltip window.
bool TControlBar::AddTool(int id, const char* text) {
    TGadget* gadget = GadgetWithId(id);
    if (!gadget || !tooltip_) return false;
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // Lets the tooltip control watch the bar's mouse messages itself, so nothing has to be relayed
    // to it.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = GetHandle();
    tool.uId = UINT_PTR(id);
    // A gadget is not a window, so the tool is a rectangle within the bar. It is copied at this
    // moment, and the bar must therefore be laid out first.
    const TRect& bounds = gadget->GetBounds();
    tool.rect = RECT{bounds.left, bounds.top, bounds.right, bounds.bottom};
    tool.lpszText = const_cast<char*>(text ? text : "");
    return ::SendMessageA(tooltip_, TTM_ADDTOOLA, 0, LPARAM(&tool)) != 0;
}

// The text pane goes in first, followed by the requested indicators and the grip. The base class
// owns them all through its list; pane_, capsLock_ and overtype_ merely point into it.
TStatusBar::TStatusBar(TWindow* parent, TGadget::TBorderStyle border, unsigned modeIndicators, TFont* font,
                       TModule* module)
    : TGadgetWindow(parent, font, module), pane_(new TTextGadget(0, border, TTextGadget::Left, 0)) {
    Attr.Id = IDW_STATUSBAR;
    Insert(pane_);
    if (modeIndicators & CapsLock) Insert(capsLock_ = new TTextGadget(0, border, TTextGadget::Center, 4));
    if (modeIndicators & Overtype) Insert(overtype_ = new TTextGadget(0, border, TTextGadget::Center, 4));
    if (modeIndicators & SizeGrip) Insert(new TSizeGripGadget);
    modeIndicators_ = modeIndicators & (CapsLock | Overtype | SizeGrip);
    // Everything but the text pane counts, including the grip: CapsLock with SizeGrip gives 3
    // gadgets and a count of 2.
    numModeIndicators_ = int(Gadgets().size()) - 1;
}

// While a hint is showing, the text is only stored; it appears when the hint is withdrawn.
void TStatusBar::SetText(const char* text) {
    text_ = text ? text : "";
    if (!hinting_) pane_->SetText(text_.c_str());
}

// Null ends the hint and brings back the stored text. An empty string is still a hint and blanks
// the pane.
void TStatusBar::SetHintText(const char* hint) {
    hinting_ = hint != nullptr;
    pane_->SetText(hint ? hint : text_.c_str());
    // Paints at once, without waiting for the message queue to run empty.
    if (GetHandle()) UpdateWindow(GetHandle());
}

std::string TStatusBar::GetPaneText() const {
    return pane_->GetText();
}

void TStatusBar::SetModeIndicator(TModeIndicator indicator, bool on) {
    // Remembered even when the bar has no such pane, so GetModeIndicator still reports it.
    if (indicator == Overtype) overtypeOn_ = on;
    if (!(modeIndicators_ & indicator)) return;
    if (indicator == Overtype && overtype_) overtype_->SetText(on ? "OVR" : "");
    if (indicator == CapsLock && capsLock_) capsLock_->SetText(on ? "CAP" : "");
}

bool TStatusBar::GetModeIndicator(TModeIndicator indicator) const {
    if (indicator == Overtype) return overtypeOn_;
    if (indicator == CapsLock) return capsLock_ && capsLock_->GetText() == "CAP";
    return false;
}

bool TStatusBar::IdleAction(long idleCount) {
    if (idleCount == 0 && capsLock_ && (modeIndicators_ & CapsLock))
        SetModeIndicator(CapsLock, (GetKeyState(VK_CAPITAL) & 1) != 0);
    return TGadgetWindow::IdleAction(idleCount);
}
