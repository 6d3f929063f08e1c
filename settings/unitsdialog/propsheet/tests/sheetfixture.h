// The property sheet tests' fixture. Property sheets run modally for real under Wine: an owner
// window drives each step from the WM_ENTERIDLE that the modal loop sends it whenever the loop
// runs out of messages, posting mouse, keyboard and command messages to the sheet's windows and
// reading their state back. Its pages count themselves and record what the sheet asks of them;
// the sheet records its page changes.
#pragma once

#include "unitsdialog/propertysheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "propsheet_tests_ids.h"

namespace sheettest {

// A page that counts the live page objects and records what the sheet asks of it.
class CountedPage : public SPropertyPage {
public:
    CountedPage(TWindow* owner, int resourceId) : SPropertyPage(owner, resourceId) { ++Alive(); }
    ~CountedPage() override { --Alive(); }
    static int& Alive() {
        static int alive = 0;
        return alive;
    }

    bool CanDeactivate() override { return !refuseDeactivate; }
    bool ValidatePage() override {
        ++validated;
        return !refuseValidate;
    }
    bool ApplyPage() override {
        ++applied;
        return SPropertyPage::ApplyPage();
    }
    void PageActivated() override { ++activated; }

    bool refuseDeactivate = false;
    bool refuseValidate = false;
    int validated = 0;
    int applied = 0;
    int activated = 0;
};

class TestSheet : public SPropertyDialog {
public:
    TestSheet(TWindow* parent, uint32_t style, int resourceId = IDD_SHEET)
        : SPropertyDialog(parent, resourceId, style) {}
    void PageChanged(int index) override { changes.push_back(index); }
    CountedPage* Add(const char* label, int resourceId, bool enabled = true) {
        auto* page = new CountedPage(this, resourceId);
        AddPage(label, page, enabled);
        return page;
    }
    std::vector<int> changes;
};

// The sheet's parent: runs one step of its script each time the modal loop is idle.
class Owner : public TWindow {
public:
    Owner() : TWindow(nullptr, "Sheet owner") {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = 60;
        Attr.Y = 40;
        Attr.W = 800;
        Attr.H = 600;
        Create();
    }
    bool Find(TEventInfo& event) override;

    std::vector<std::function<void(HWND sheet)>> steps;
    size_t next = 0;

private:
    void EvEnterIdle(UINT source, HWND sheet) {
        if (source != MSGF_DIALOGBOX) return;
        if (next < steps.size()) steps[next++](sheet);
        if (IsWindow(sheet)) ::PostMessageA(sheet, WM_NULL, 0, 0);
    }
    static const TResponse Responses[];
};

HWND Strip(HWND sheet);
TPoint CentreOf(const TRect& rect);
void Click(HWND window, const TPoint& point);

// Keys held down as the thread's keyboard state shows them while the object lives.
class HeldKeys {
public:
    explicit HeldKeys(std::vector<int> keys);
    ~HeldKeys();

private:
    BYTE saved_[256];
};

void PostKey(HWND window, UINT key);
void PostAltLetter(HWND window, char letter);
// Paints what is pending first: a step may run before the loop has painted anything.
void Shoot(HWND window, const char* name);
bool Visible(SPropertyPage* page);

class SheetTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(0, CountedPage::Alive()) << "no page outlives its sheet"; }
    Owner owner_;
};

} // namespace sheettest
