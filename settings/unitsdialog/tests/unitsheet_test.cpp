// The unit settings sheet under Wine: the tabs the kinds in use call for, the page area, the
// "Save As Default" box and the Restore commands, and what OK and Cancel leave behind.
#include "support.h"

#include "formatterprops.h"
#include "resource_ids.h"
#include "testkit.h"
#include "unitsdialog/propertysheet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace udtest;
using namespace unitprops;

// The distance unit belongs to the formatter of one kind, so the kind has to be named.
uint32_t DistanceUnit(VFmtParseAll* set, uint32_t kind) {
    return GetEnum(set->GetFormatter(kind), ClassId::VFPDistance, FmtProp::UnitUnit);
}

// Unlike the distance unit, the coordinate order is a property of the set itself.
bool NorthFirst(VFmtParseAll* set) {
    return GetBool(set, ClassId::VFmtParseAll, FmtProp::NorthFirst);
}

// The Restore menu's popup as the sheet sees it when it opens: the enabled state of an item.
bool RestoreItemEnabled(HWND sheet, UINT id) {
    // This is a fresh copy of the menu, not one the sheet holds. The sheet sets the item states on
    // whichever popup WM_INITMENUPOPUP hands it, so sending that message is enough and no menu has
    // to open on the screen.
    HMENU menu = LoadMenuA(GetModuleHandleA("unitsdialog.dll"), MAKEINTRESOURCEA(IDM_RESTORE));
    HMENU popup = GetSubMenu(menu, 0);
    SendMessageA(sheet, WM_INITMENUPOPUP, WPARAM(popup), 0);
    // GetMenuState answers -1 for an item that does not exist; all bits are then set, so a missing
    // item counts as disabled.
    bool enabled = !(GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    // Destroying the menu destroys its popup as well, so the state has to be read before this.
    DestroyMenu(menu);
    return enabled;
}

TEST(UnitSheet, ASetUsingOnlyLatitudeAndLongitudeShowsGeneralThenLatitudeLongitude) {
    FormatterSet set;
    set.UseOnly({vtLat, vtLon});
    UnitHookRecorder hooks;
    std::vector<HWND> pages;
    HWND general = nullptr, latLong = nullptr;
    // The flags start as false and the test expects true, so a step that never ran cannot pass.
    bool orderShown = false, distanceHidden = false, heightsHidden = false;
    std::string caption;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "", {[&](HWND s) {
                                    caption = testkit::WindowText(s);
                                    pages = PageWindows(s);
                                    general = PageWith(s, IDC_ORDER_NE);
                                    latLong = PageWith(s, IDC_LATLONG_DMS);
                                    // IsWindowVisible also needs every parent to be visible, so
                                    // this holds only while General is the page on show.
                                    orderShown = IsWindowVisible(GetDlgItem(general, IDC_ORDER_NE)) != 0;
                                    distanceHidden = !IsWindowVisible(GetDlgItem(general, IDC_METERS));
                                    heightsHidden = !IsWindowVisible(GetDlgItem(general, IDC_HEIGHT_FEET));
                                    // Posted so that the step returns first and the sheet closes
                                    // from its own loop, not from inside the idle notice.
                                    PostMessageA(s, WM_COMMAND, IDOK, 0);
                                }}));
    EXPECT_EQ("Unit Settings", caption);
    // An assertion, because the next two lines index the list.
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ(general, pages[0]);
    EXPECT_EQ(latLong, pages[1]);
    EXPECT_TRUE(orderShown);
    EXPECT_TRUE(distanceHidden);
    EXPECT_TRUE(heightsHidden);
    ASSERT_EQ(1u, hooks.calls.size());
    // The hook carries the caller's own set, the pointer that was handed to RunUnitSettings.
    EXPECT_EQ(set.get(), hooks.calls[0]);
}

TEST(UnitSheet, ASetUsingNoneOfTheKindsHasNoTabsAndOKStillCopiesAndAnnounces) {
    FormatterSet set;
    set.UseOnly({vtReal, vtDate});
    // Yards differ from the factory unit, meters, so a set that was reset on the way would show.
    SetEnum(set->GetFormatter(vtDist), ClassId::VFPDistance, FmtProp::UnitUnit, duYards);
    UnitHookRecorder hooks;
    bool noStrip = false;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "", {[&](HWND s) {
                                    noStrip = GetDlgItem(s, TPropertyTab::ControlId) == nullptr;
                                    PostMessageA(s, WM_COMMAND, IDOK, 0);
                                }}));
    EXPECT_TRUE(noStrip);
    ASSERT_EQ(1u, hooks.calls.size());
    EXPECT_EQ(set.get(), hooks.calls[0]);
    EXPECT_EQ(uint32_t(duYards), DistanceUnit(set.get(), vtDist)) << "the copy of an unchanged set";
    // The kinds in use have to survive OK along with the values: vtDate stays on and vtDist stays
    // off.
    EXPECT_TRUE(set->IsKindEnabled(vtDate));
    EXPECT_FALSE(set->IsKindEnabled(vtDist));
}

// Saving needs both a profile and a section. Either one empty hides the box and disables the saved
// defaults, while the factory defaults stay enabled in all three cases.
TEST(UnitSheet, AnEmptyProfileOrSectionHidesSaveAsDefaultAndDisablesSavedDefaults) {
    testkit::TempFolder folder("uds");
    const struct {
        std::string profile;
        std::string section;
        bool available;
    } cases[] = {{"", "UnitSettings", false},
                 {folder.File("units.ini"), "", false},
                 {folder.File("units.ini"), "UnitSettings", true}};
    for (const auto& c : cases) {
        FormatterSet set;
        // The first two start as the opposite of what the case expects, so they pass only if the
        // step has set them.
        bool boxShown = !c.available, savedEnabled = !c.available, factoryEnabled = false;
        TRect strip, box, ok;
        ASSERT_TRUE(RunUnitSettings(set.get(), c.profile, c.section, {[&](HWND s) {
                                        boxShown = IsWindowVisible(GetDlgItem(s, IDC_SAVE_AS_DEFAULT)) != 0;
                                        savedEnabled = RestoreItemEnabled(s, CM_SAVED_DEFAULTS);
                                        factoryEnabled = RestoreItemEnabled(s, CM_FACTORY_DEFAULTS);
                                        GetWindowRect(GetDlgItem(s, TPropertyTab::ControlId), &strip);
                                        // A hidden window still has its rectangle, so the layout
                                        // can be checked in the cases where the box is not shown.
                                        GetWindowRect(GetDlgItem(s, IDC_SAVE_AS_DEFAULT), &box);
                                        GetWindowRect(GetDlgItem(s, IDOK), &ok);
                                        PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
                                    }}));
        EXPECT_EQ(c.available, boxShown) << c.profile << "/" << c.section;
        EXPECT_EQ(c.available, savedEnabled) << c.profile << "/" << c.section;
        EXPECT_TRUE(factoryEnabled);
        EXPECT_EQ(box.top - 6, strip.bottom) << "the pages end 6 pixels above the box, shown or not";
        EXPECT_EQ(ok.left - 8, strip.right) << "and 8 pixels left of OK";
    }
}

TEST(UnitSheet, CancelAfterFactoryDefaultsLeavesTheCallersSetAndSendsNoHook) {
    FormatterSet set;
    // Both properties are moved away from their factory values. That makes the reset visible on
    // the page and, after Cancel, shows that the caller's set kept feet and its own order.
    SetEnum(set->GetFormatter(vtDist), ClassId::VFPDistance, FmtProp::UnitUnit, duFeet);
    SetBool(set.get(), ClassId::VFmtParseAll, FmtProp::NorthFirst, false);
    UnitHookRecorder hooks;
    bool feetBefore = false, metersAfterFactory = false, neAfterFactory = false;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "", {[&](HWND s) {
                                    feetBefore = Checked(PageWith(s, IDC_METERS), IDC_INTL_FEET);
                                    // Sent, not posted, so the pages have been reloaded when the
                                    // next line reads them.
                                    SendMessageA(s, WM_COMMAND, CM_FACTORY_DEFAULTS, 0);
                                    metersAfterFactory = Checked(PageWith(s, IDC_METERS), IDC_METERS);
                                    neAfterFactory = Checked(PageWith(s, IDC_METERS), IDC_ORDER_NE);
                                    PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
                                }}));
    EXPECT_TRUE(feetBefore);
    EXPECT_TRUE(metersAfterFactory);
    EXPECT_TRUE(neAfterFactory);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(uint32_t(duFeet), DistanceUnit(set.get(), vtDist));
    EXPECT_FALSE(NorthFirst(set.get()));
}

TEST(UnitSheet, OKWithSaveAsDefaultWritesTheProfileBeforeTheHook) {
    testkit::TempFolder folder("uds");
    std::string profile = folder.File("units.ini");
    FormatterSet set;
    UnitHookRecorder hooks;
    std::string northFirstAtHook;
    std::vector<std::string> memberSections;
    // Reads the profile from inside the hook, because a look at the file after the run could not
    // tell whether it was written before or after the hook.
    hooks.during = [&] {
        char value[8] = "";
        GetPrivateProfileStringA("UnitSettings", "NorthFirst", "", value, sizeof value, profile.c_str());
        northFirstAtHook = value;
        char names[8192] = "";
        GetPrivateProfileSectionNamesA(names, sizeof names, profile.c_str());
        // The names lie one after another, each ending in a null, with an empty name closing the
        // list. The step of strlen + 1 lands on the next name, and the 14 characters compared are
        // the length of "UnitSettings::".
        for (const char* name = names; *name; name += strlen(name) + 1)
            if (strncmp(name, "UnitSettings::", 14) == 0) memberSections.push_back(name);
    };
    ASSERT_TRUE(RunUnitSettings(set.get(), profile, "UnitSettings", {[&](HWND s) {
                                    HWND general = PageWith(s, IDC_ORDER_NE);
                                    Click(general, IDC_ORDER_EN);
                                    // The box belongs to the sheet itself, not to a page, so the
                                    // click goes through the sheet's window.
                                    Click(s, IDC_SAVE_AS_DEFAULT);
                                    PostMessageA(s, WM_COMMAND, IDOK, 0);
                                }}));
    ASSERT_EQ(1u, hooks.calls.size());
    // The profile stores the switch as a letter; "N" is the false that choosing the other order
    // has just produced.
    EXPECT_EQ("N", northFirstAtHook) << "written before the hook, with the new order";
    EXPECT_FALSE(memberSections.empty());
    EXPECT_FALSE(NorthFirst(set.get()));
}

TEST(UnitSheet, SavedDefaultsReloadTheShownPages) {
    testkit::TempFolder folder("uds");
    std::string profile = folder.File("units.ini");
    {
        // A separate set writes US feet to the profile and is gone before the sheet runs, so the
        // file is the only way that unit can reach the sheet.
        FormatterSet saved;
        SetEnum(saved->GetFormatter(vtDist), ClassId::VFPDistance, FmtProp::UnitUnit, duUSFeet);
        saved->WriteSettings(profile.c_str(), "UnitSettings");
    }
    FormatterSet set;
    bool metersBefore = false, usFeetAfter = false;
    ASSERT_TRUE(RunUnitSettings(set.get(), profile, "UnitSettings", {[&](HWND s) {
                                    // Still meters here although the profile says US feet: opening
                                    // the sheet does not load the saved values, only the command
                                    // below does.
                                    metersBefore = Checked(PageWith(s, IDC_METERS), IDC_METERS);
                                    SendMessageA(s, WM_COMMAND, CM_SAVED_DEFAULTS, 0);
                                    usFeetAfter = Checked(PageWith(s, IDC_METERS), IDC_US_FEET);
                                    PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
                                }}));
    EXPECT_TRUE(metersBefore);
    EXPECT_TRUE(usFeetAfter);
    EXPECT_EQ(uint32_t(duMeters), DistanceUnit(set.get(), vtDist)) << "Cancel discarded the reload";
}

// The script has 12 steps: one that notes the page order, two for each of the five tabs, and one
// that cancels.
TEST(UnitSheet, EveryPageShownByItsTab) {
    FormatterSet set;
    const struct {
        char letter;
        int control;
        const char* shot;
    } tabs[] = {{'A', IDC_ANGLE_DEGREES, "unitsdialog-angle"},
                {'L', IDC_LATLONG_DMS, "unitsdialog-latlong"},
                {'O', IDC_AZIMUTH_NORTH, "unitsdialog-orientation"},
                {'R', IDC_STATION_1000, "unitsdialog-roading"},
                {'G', IDC_ORDER_NE, "unitsdialog-general"}}; // the first page, shown again last
    std::vector<int> pageOrder;
    std::vector<bool> visible;
    std::vector<Step> steps;
    steps.push_back([&](HWND s) {
        for (const auto& tab : tabs) {
            std::vector<HWND> pages = PageWindows(s);
            HWND page = PageWith(s, tab.control);
            // The position of the page among the strip's children. A page that is not found gives
            // the size of the list, which matches no expected position.
            pageOrder.push_back(int(std::find(pages.begin(), pages.end(), page) - pages.begin()));
        }
    });
    for (const auto& tab : tabs) {
        // The step runs long after this loop has ended, so it keeps a pointer to its own entry of
        // tabs, which lives until the test returns.
        steps.push_back([&visible, entry = &tab](HWND s) {
            SelectTab(s, entry->letter);
            visible.push_back(IsWindowVisible(PageWith(s, entry->control)) != 0);
        });
        // The screen shows a page once the loop has waited for input after painting it.
        steps.push_back([entry = &tab](HWND s) { Shoot(s, entry->shot); });
    }
    steps.push_back([](HWND s) { PostMessageA(s, WM_COMMAND, IDCANCEL, 0); });
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "", steps));
    // The positions follow the table, not the strip: Angle comes first in the table and is page 1,
    // and General comes last and is page 0.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 0}), pageOrder)
        << "General, Angle, Latitude/Longitude, Orientation, Roading";
    EXPECT_EQ(std::vector<bool>(5, true), visible);
}

} // namespace

namespace {

using namespace udtest;

// Chooses the item with that mnemonic from the first popup menu this process shows.
class MenuChooser {
public:
    explicit MenuChooser(char mnemonic) {
        // An open menu keeps the sheet's thread in the menu's own loop, so the choice has to come
        // from a second thread. It starts in the constructor's body, when chosen_ is already
        // initialized.
        thread_ = std::thread([this, mnemonic] {
            HWND menu = nullptr;
            // If no menu shows within 10 seconds the thread ends and chosen_ stays false, so the
            // test fails instead of hanging here.
            if (!testkit::WaitUntil([&] { return (menu = VisibleMenu()) != nullptr; }, 10000)) return;
            PostMessageA(menu, WM_CHAR, WPARAM(mnemonic), 1);
            chosen_ = true;
        });
    }
    // The thread uses this object, and destroying a std::thread that is still joinable ends the
    // process, so the destructor waits for it.
    ~MenuChooser() { Join(); }
    bool Chosen() {
        // Waits for the thread to finish, so the answer is final and not a glimpse of a search
        // still going on.
        Join();
        return chosen_;
    }

private:
    void Join() {
        // After the first join the thread is no longer joinable, so the destructor may call this
        // again after Chosen.
        if (thread_.joinable()) thread_.join();
    }
    static BOOL CALLBACK TakeMenu(HWND window, LPARAM data) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // "#32768" is the window class Windows gives its menus. The process check passes over
        // menus other programs have open. TRUE goes on to the next window, and FALSE below stops
        // at the first match.
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
            testkit::ClassName(window) != "#32768")
            return TRUE;
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }
    static HWND VisibleMenu() {
        HWND found = nullptr;
        EnumWindows(TakeMenu, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    std::thread thread_;
    std::atomic<bool> chosen_{false};
};

TEST(UnitSheet, TheRestoreButtonDropsItsMenuAndFactoryDefaultsReloadThePages) {
    FormatterSet set;
    SetEnum(set->GetFormatter(vtDist), ClassId::VFPDistance, FmtProp::UnitUnit, duFeet);
    bool feetBefore = false, metersAfter = false;
    std::unique_ptr<MenuChooser> chooser;
    ASSERT_TRUE(RunUnitSettings(set.get(), "", "",
                                {[&](HWND s) {
                                     feetBefore = Checked(PageWith(s, IDC_METERS), IDC_INTL_FEET);
                                     // The chooser is started before the press, so it is already
                                     // looking when the menu appears.
                                     chooser.reset(new MenuChooser('f'));
                                     // Posted, because a sent press would hold this step inside
                                     // the menu's loop. The press is queued ahead of the WM_NULL
                                     // that Owner posts afterwards, so the sheet handles it before
                                     // the idle moment that runs the second step.
                                     PostMessageA(GetDlgItem(s, IDC_RESTORE), WM_LBUTTONDOWN, MK_LBUTTON,
                                                  MAKELPARAM(4, 4));
                                 },
                                 [&](HWND s) {
                                     metersAfter = Checked(PageWith(s, IDC_METERS), IDC_METERS);
                                     PostMessageA(s, WM_COMMAND, IDCANCEL, 0);
                                 }}));
    // The pointer is empty if the first step never ran; Chosen waits for the thread before it
    // answers.
    ASSERT_TRUE(chooser && chooser->Chosen());
    EXPECT_TRUE(feetBefore);
    EXPECT_TRUE(metersAfter) << "\"&Factory Defaults\" reset the working set and reloaded the page";
    // Cancel dropped the reset working values, so the caller's set still has feet.
    EXPECT_EQ(uint32_t(duFeet), GetEnum(set->GetFormatter(vtDist), ClassId::VFPDistance, FmtProp::UnitUnit));
}

} // namespace
