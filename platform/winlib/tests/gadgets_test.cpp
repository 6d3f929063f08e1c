// Status bar gadgets in a real window: a gadget inserted after another, a control gadget
// whose gauge window follows the gadget's place, and the mode indicators the bar keeps up.
#include "winlib/controlgadget.h"
#include "winlib/gadgetlist.h"
#include "winlib/gadgetwindow.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts a status bar into a real window and checks how its gadgets are ordered, placed and handed
// over. BarHost makes the bar with one ordinary gadget and two mode indicators, so each test
// starts from three gadgets. Inserting a gadget gives it to the bar and lays it out at once, while
// Remove returns it to the caller, who must delete it or insert it again.
class BarHost : public TWindow {
public:
    BarHost() : TWindow(nullptr, "Gadget host") {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.W = 500;
        Attr.H = 160;
        bar = new TStatusBar(this, TGadget::Recessed, TStatusBar::CapsLock | TStatusBar::Overtype);
        Create();
        // Comes after Create, which makes the bar's window along with the host's.
        bar->MoveWindow(TRect(0, 80, 480, 110));
    }
    TStatusBar* bar;
};

TEST(Gadgets, AGadgetGoesRightAfterTheOneNamed) {
    BarHost host;
    std::vector<TGadget*> gadgets = host.bar->Gadgets();
    ASSERT_EQ(gadgets.size(), 3u);
    auto* marker = new TTextGadget(7);
    host.bar->Insert(marker, gadgets[0]);
    EXPECT_EQ(host.bar->Gadgets(), (std::vector<TGadget*>{gadgets[0], marker, gadgets[1], gadgets[2]}));
    auto* last = new TTextGadget(8);
    host.bar->Insert(last, nullptr);
    EXPECT_EQ(host.bar->Gadgets().back(), last) << "after none: at the end";
    // Neighbours touch: the new gadget's left edge is the right edge of the one before it.
    EXPECT_EQ(marker->GetBounds().left, gadgets[0]->GetBounds().right) << "laid out in order";
}

TEST(Gadgets, AControlGadgetKeepsItsGaugeAtItsPlace) {
    BarHost host;
    // Made without a parent; its window exists only once the gadget is in the bar. Range and value
    // are set before that, so the 30 read back below shows they were carried over to the new
    // control.
    auto* gauge = new TGauge(nullptr, 20000, 0, 0, 100, 18);
    gauge->SetRange(0, 100);
    gauge->SetValue(30);
    auto* gadget = new TControlGadget(gauge, TSize(100, 18));
    host.bar->Insert(gadget, host.bar->Gadgets()[0]);
    HWND window = GetDlgItem(host.bar->GetHandle(), 20000);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), host.bar->GetHandle());
    EXPECT_EQ(SendMessageA(window, PBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(gadget->GetDesiredSize().cx, 100);
    EXPECT_EQ(gadget->GetBounds().Width(), 100) << "not shrunk to the control";
    RECT placed;
    GetWindowRect(window, &placed);
    // GetWindowRect gives screen coordinates and gadget bounds are relative to the bar. The count
    // of 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, host.bar->GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, gadget->GetBounds().left);
    EXPECT_EQ(placed.right, gadget->GetBounds().right);
    // Moving the pane's width moves the gauge along.
    host.bar->MoveWindow(TRect(0, 80, 300, 110));
    GetWindowRect(window, &placed);
    MapWindowPoints(nullptr, host.bar->GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, gadget->GetBounds().left);
    // Remove hands the gadget back, so deleting it falls to the test.
    delete host.bar->Remove(gadget);
    EXPECT_FALSE(IsWindow(window)) << "the gauge went with its gadget";
}

TEST(Gadgets, TheModeIndicatorsAreKeptOnlyWhileTheirSetHoldsThem) {
    BarHost host;
    EXPECT_EQ(host.bar->GetNumModeIndicators(), 2);
    EXPECT_EQ(host.bar->GetModeIndicators(), unsigned(TStatusBar::CapsLock | TStatusBar::Overtype));
    TGadgetList away;
    // A copy of the pointers in their first order, compared with the bar at the end; the gadgets
    // are only moved, never deleted, in between.
    std::vector<TGadget*> gadgets = host.bar->Gadgets();
    // Both the count and the set go to 0 before the indicators leave, so the Overtype change below
    // does not touch a gadget outside the bar and its text stays empty.
    host.bar->SetNumModeIndicators(0);
    host.bar->SetModeIndicators(0);
    away.Append(host.bar->Remove(gadgets[1]));
    away.Append(host.bar->Remove(gadgets[2]));
    host.bar->SetModeIndicator(TStatusBar::Overtype, true);
    EXPECT_EQ(static_cast<TTextGadget*>(gadgets[2])->GetText(), "") << "not kept while out";
    // TakeAll empties the list and gives the gadgets in the order they were appended. Each goes in
    // at the end of the bar, which restores the first order.
    for (TGadget* gadget : away.TakeAll())
        host.bar->Insert(gadget);
    EXPECT_TRUE(away.Gadgets().empty());
    // Turned on again only when both indicators are back at the end of the bar; from then on
    // Overtype writes "OVR" into the last one.
    host.bar->SetNumModeIndicators(2);
    host.bar->SetModeIndicators(TStatusBar::CapsLock | TStatusBar::Overtype);
    EXPECT_EQ(host.bar->Gadgets(), gadgets);
    host.bar->SetModeIndicator(TStatusBar::Overtype, true);
    EXPECT_EQ(static_cast<TTextGadget*>(gadgets[2])->GetText(), "OVR");
}

} // namespace
