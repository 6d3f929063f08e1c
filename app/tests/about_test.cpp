// The program's about box, from its command on the main frame and on its own with an empty
// title, driven from a script thread while it runs modally.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "aboutdialog.h"
#include "objserver/vstring.h"
#include "resource.h"
#include "testapp.h"
#include "testkit.h"

namespace {

const DWORD kWaitMilliseconds = 10000;

struct AboutSeen {
    bool found = false;
    std::string product, version, build, legal, rights, done;
    int pictures = 0;
};

BOOL CALLBACK CountPicture(HWND child, LPARAM count) {
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP &&
        SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Waits for the box of that caption, reads it, keeps a picture of it when asked and closes it.
AboutSeen ReadAndClose(const char* caption, const char* screenshot) {
    AboutSeen seen;
    HWND box = testkit::WaitForTopWindow(caption, kWaitMilliseconds);
    if (!box) return seen;
    // Once the box's thread takes this, the box is set up and waits for input.
    SendMessageA(box, WM_NULL, 0, 0);
    seen.found = true;
    auto text = [box](int id) { return testkit::WindowText(GetDlgItem(box, id)); };
    seen.product = text(22004);
    seen.version = text(22001);
    seen.build = text(22006);
    seen.legal = text(22002);
    seen.rights = text(22010);
    seen.done = text(IDOK);
    EnumChildWindows(box, CountPicture, reinterpret_cast<LPARAM>(&seen.pictures));
    if (screenshot) {
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        SendMessageA(box, WM_NULL, 0, 0);
        testkit::SaveScreenshot(nullptr, screenshot);
    }
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
    return seen;
}

void ExpectProgramTexts(const AboutSeen& seen) {
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.product, "Tessarun");
    EXPECT_EQ(seen.version, "1.0.0");
    EXPECT_EQ(seen.build, "1");
    EXPECT_EQ(seen.legal, "Copyright \251 Olvaris");
    EXPECT_EQ(seen.rights, "All rights reserved.");
    EXPECT_EQ(seen.done, "&Done");
    EXPECT_EQ(seen.pictures, 2);
}

TEST(About, TheCommandShowsTheProgramsVersionResourceAndTitle) {
    AboutSeen seen;
    std::thread driver([&] { seen = ReadAndClose("About Tessarun", "tessarun_about"); });
    SendMessageA(App().GetMainWindow()->GetHandle(), WM_COMMAND, CM_ABOUT, 0);
    driver.join();
    ExpectProgramTexts(seen);
}

TEST(About, AnEmptyTitleTakesTheResourcesProductName) {
    VString* empty = SvrCreateStringW("", 0, -1);
    AboutDlg2 dialog(App().GetMainWindow(), &App(), empty);
    empty->Release();
    AboutSeen seen;
    std::thread driver([&] { seen = ReadAndClose("About Tessarun", nullptr); });
    EXPECT_EQ(dialog.Execute(), IDOK);
    driver.join();
    ExpectProgramTexts(seen);
}

} // namespace
