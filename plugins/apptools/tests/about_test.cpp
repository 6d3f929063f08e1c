// The about box object on test libraries with version resources of their own, driven from a
// script thread while the box runs modally: its caption and texts, the class list over it, and
// the licence text, which holds exactly the library's resource bytes.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "apptools/aboutdlg.h"
#include "objserver/objserver.h"
#include "testkit.h"

namespace {

// Runs the about box and its child dialogs for real and reads back what their controls show.
// Execute blocks the test thread while the box is up, so a second thread finds each dialog by its
// caption, copies texts out of it and posts the clicks that close it. Results travel through
// locals captured by reference, which the test thread checks after joining the driver. One group
// of tests compares the box with the version resources of small test libraries, one follows the
// reference count of the product name through a copy, and one opens the class list and the licence
// text over the box.
const DWORD kWaitMilliseconds = 10000;

bool WaitGone(HWND window) {
    return testkit::WaitUntilGone(window, kWaitMilliseconds);
}

// The dialog of that caption once its thread has finished setting it up and waits for input.
HWND WaitForDialog(const char* caption) {
    HWND dialog = testkit::WaitForTopWindow(caption, kWaitMilliseconds);
    // WM_NULL does nothing itself, but a send to another thread returns only when that thread
    // handles messages, which is after the dialog's setup.
    if (dialog) SendMessageA(dialog, WM_NULL, 0, 0);
    return dialog;
}

void Click(HWND dialog, int id) {
    // Posted, not sent: a click that opens another modal dialog would hold a sent message until
    // that dialog closed, and the script could not go on to drive it.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

std::string Text(HWND dialog, int id) {
    return testkit::WindowText(GetDlgItem(dialog, id));
}

// Has the dialog's thread paint it whole before a screenshot.
void Settle(HWND dialog) {
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    SendMessageA(dialog, WM_NULL, 0, 0);
}

std::string TestModulePath(const char* kind) {
    // The kind "release" gives about_release.dll in the test directory.
    return std::string(TESSARUN_TEST_DIR) + "\\about_" + kind + ".dll";
}

// What the about box showed.
struct AboutSeen {
    // Tells a box that never appeared from one whose fields are empty.
    bool found = false;
    std::string product, version, build, legal, company;
    bool hasIcon = false;
    std::vector<std::string> buttons;
};

AboutSeen ReadAbout(HWND box) {
    AboutSeen seen;
    seen.found = box != nullptr;
    if (!box) return seen;
    seen.product = Text(box, 22004);
    seen.version = Text(box, 22001);
    seen.build = Text(box, 22006);
    seen.legal = Text(box, 22002);
    seen.company = Text(box, 22005);
    // STM_GETICON answers the icon handle of the static control, or 0 when it has none.
    seen.hasIcon = SendMessageA(GetDlgItem(box, 22007), STM_GETICON, 0, 0) != 0;
    // Id 1 is IDOK, the close button; the order here is the order of the expected button texts.
    for (int id : {1, 22008, 22009})
        seen.buttons.push_back(Text(box, id));
    return seen;
}

// Runs the about box object of the library for the product name, while the script runs on a
// thread of its own; the script ends by closing the box.
void RunAbout(HINSTANCE module, const char* productName, const std::function<void()>& script) {
    HWND owner = CreateWindowExA(0, "STATIC", "About owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 600,
                                 400, nullptr, nullptr, nullptr, nullptr);
    // A null product name passes no string at all, while "" passes an empty string object; the
    // cases below cover both.
    VString* name = productName ? SvrCreateStringW(productName, 0, -1) : nullptr;
    VAboutDlg::Ctor record = {{0}, owner, module, 1, name};
    auto* about = static_cast<VAboutDlg*>(SvrCreateObject(ClassId::VAboutDlg, &record));
    // Gives up the reference made here; the about object holds one of its own.
    if (name) name->Release();
    ASSERT_NE(about, nullptr);
    // Started before Execute, which does not return until the script has closed the box. The
    // script's first step waits for the box, so it does not matter which thread gets ahead.
    std::thread driver(script);
    about->Execute();
    // The script writes to the caller's locals, so it must have ended before the caller reads
    // them.
    driver.join();
    SvrDeleteObject(about);
    DestroyWindow(owner);
}

struct AboutCase {
    const char* name;
    const char* module;
    const char* productName;
    const char* caption;
    const char* product;
    const char* version;
};

class AboutBox : public testing::TestWithParam<AboutCase> {};

TEST_P(AboutBox, ShowsTheModulesVersionResource) {
    const AboutCase& c = GetParam();
    HMODULE module = LoadLibraryA(TestModulePath(c.module).c_str());
    ASSERT_NE(module, nullptr);
    AboutSeen seen;
    RunAbout(module, c.productName, [&] {
        // Finding the box by its caption is also the check of that caption.
        HWND box = WaitForDialog(c.caption);
        seen = ReadAbout(box);
        if (box) Click(box, IDOK);
    });
    // The box is gone by now, and the texts in seen are copies that do not depend on the module.
    FreeLibrary(module);
    ASSERT_TRUE(seen.found) << c.caption;
    EXPECT_EQ(seen.product, c.product);
    EXPECT_EQ(seen.version, c.version);
    EXPECT_EQ(seen.build, "417");
    EXPECT_EQ(seen.legal, "Copyright 2026 Olvaris");
    EXPECT_EQ(seen.company, "Olvaris");
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"&Close", "&License", "&Object Info"}));
}

// With a null or empty product name the caption and product line use the resource's "Field Test
// Kit"; a given name such as "Survey Office" replaces it in both. A missing product version gives
// an empty line, not a failure.
INSTANTIATE_TEST_SUITE_P(
    About, AboutBox,
    testing::Values(AboutCase{"ReleaseShowsOnlyTheVersion", "release", nullptr, "About Field Test Kit",
                              "Field Test Kit", "2.3.0"},
                    AboutCase{"AnEmptyNameFallsBackToTheProductName", "beta", "", "About Field Test Kit",
                              "Field Test Kit", "2.3.0 Beta 2"},
                    AboutCase{"NoProductVersionLeavesTheLineEmpty", "unversioned", "Survey Office",
                              "About Survey Office", "Survey Office", ""}),
    [](const testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

// The count of the name runs 1 for the test, 2 with the source, 3 with the copy, 2 once the source
// is deleted and 1 once the copy is. The source goes before the copy is shown, so the caption,
// version and icon must come from what the copy holds itself.
TEST(About, ACopyTakesTheOwnerModuleIconAndSharesTheProductName) {
    HMODULE module = LoadLibraryA(TestModulePath("release").c_str());
    ASSERT_NE(module, nullptr);
    VString* name = SvrCreateStringW("Survey Office", 0, -1);
    VAboutDlg::Ctor record = {{0}, nullptr, module, 1, name};
    auto* source = static_cast<VAboutDlg*>(SvrCreateObject(ClassId::VAboutDlg, &record));
    auto* copy = static_cast<VAboutDlg*>(SvrCreateObject(ClassId::VAboutDlg, nullptr));
    EXPECT_EQ(name->GetRefCount(), 2) << "the object keeps a reference of its own";
    ASSERT_TRUE(copy->Copy(source));
    EXPECT_EQ(name->GetRefCount(), 3) << "shared by the copy";
    SvrDeleteObject(source);
    EXPECT_EQ(name->GetRefCount(), 2);
    AboutSeen seen;
    std::thread driver([&] {
        HWND box = WaitForDialog("About Survey Office");
        seen = ReadAbout(box);
        if (box) Click(box, IDOK);
    });
    copy->Execute();
    driver.join();
    SvrDeleteObject(copy);
    EXPECT_EQ(name->GetRefCount(), 1);
    name->Release();
    FreeLibrary(module);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.version, "2.3.0");
    EXPECT_TRUE(seen.hasIcon);
}

// The lines the class list should hold: one per metaclass of the object server's walk.
std::vector<std::string> ExpectedClassLines() {
    std::vector<std::string> lines;
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        char line[160];
        // Hexadecimal without leading zeros, as in "VView (0x700) - Version 0".
        snprintf(line, sizeof line, "%s (0x%lx) - Version %d", meta->GetName(), (unsigned long)meta->GetId(),
                 int(meta->GetVersion()));
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    // An LB_ERR answer is -1, which makes the loop below run no times.
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char line[256] = "";
        SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(line));
        lines.push_back(line);
    }
    return lines;
}

TEST(About, TheClassListAndTheLicenceOpenOverTheBox) {
    HMODULE module = LoadLibraryA(TestModulePath("release").c_str());
    ASSERT_NE(module, nullptr);
    std::vector<std::string> classLines;
    std::string licence;
    // Stays -1 if the licence dialog never opens, so it cannot pass for an empty text.
    int licenceLength = -1;
    bool classesOverBox = false, licenceOverBox = false;
    RunAbout(module, nullptr, [&] {
        HWND box = WaitForDialog("About Field Test Kit");
        if (!box) return;
        Settle(box);
        testkit::SaveScreenshot(nullptr, "apptools_about");
        Click(box, 22009);
        if (HWND classes = WaitForDialog("Object Information")) {
            // Checks that the list is modal over the box: the box owns it and takes no input while
            // it is up.
            classesOverBox = GetWindow(classes, GW_OWNER) == box && !IsWindowEnabled(box);
            // Read before the click below, since the list box goes with its dialog.
            classLines = ListLines(GetDlgItem(classes, 22101));
            Settle(classes);
            testkit::SaveScreenshot(nullptr, "apptools_classes");
            Click(classes, IDOK);
            // The box is clicked next, so the dialog over it has to be gone first.
            WaitGone(classes);
        }
        Click(box, 22008);
        if (HWND licenceBox = WaitForDialog("License Agreement")) {
            licenceOverBox = GetWindow(licenceBox, GW_OWNER) == box;
            HWND edit = GetDlgItem(licenceBox, 22201);
            licenceLength = int(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
            licence = testkit::WindowText(edit);
            Settle(licenceBox);
            testkit::SaveScreenshot(nullptr, "apptools_license");
            Click(licenceBox, IDOK);
            WaitGone(licenceBox);
        }
        Click(box, IDOK);
    });
    FreeLibrary(module);

    std::vector<std::string> expected = ExpectedClassLines();
    EXPECT_TRUE(classesOverBox);
    // The equal count together with the search for each expected line catches both missing and
    // surplus lines, whatever their order.
    EXPECT_EQ(classLines.size(), expected.size());
    for (const std::string& line : expected)
        EXPECT_NE(std::find(classLines.begin(), classLines.end(), line), classLines.end()) << line;
    // A line written out by hand, so that the format does not rest on ExpectedClassLines alone.
    EXPECT_NE(std::find(classLines.begin(), classLines.end(), "VView (0x700) - Version 0"), classLines.end());
    // Compares each line with the one before it, ignoring case, so the list must be sorted; equal
    // neighbours pass.
    for (size_t i = 1; i < classLines.size(); ++i)
        EXPECT_LE(lstrcmpiA(classLines[i - 1].c_str(), classLines[i].c_str()), 0) << classLines[i];

    // Finds the library already loaded in this process and adds no reference, so there is nothing
    // to free.
    HMODULE apptools = GetModuleHandleA("apptools.dll");
    ASSERT_NE(apptools, nullptr);
    HRSRC resource = FindResourceA(apptools, MAKEINTRESOURCEA(22201), RT_RCDATA);
    ASSERT_NE(resource, nullptr);
    // The bytes have no terminator, so their length can come only from the resource size.
    DWORD size = SizeofResource(apptools, resource);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(apptools, resource)));
    EXPECT_TRUE(licenceOverBox);
    EXPECT_EQ(licenceLength, int(size));
    EXPECT_EQ(licence, std::string(bytes, size));
    EXPECT_EQ(memchr(bytes, 0, size), nullptr) << "the resource holds no terminator";
    // The line breaks must come through the edit control as CR LF pairs.
    EXPECT_NE(licence.find("\r\n"), std::string::npos);
}

} // namespace
