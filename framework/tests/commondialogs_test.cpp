// The framework's common dialogs: the file dialog's list of chosen files, help contexts, and
// a real file dialog whose help button reaches the help engine through the hook.
#include "framework/commondialogs.h"

#include "baselib/sharedheap.h"
#include "winlib/application.h"

#include "fwtest.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The list's texts, freed with the list as its owner must.
std::vector<std::string> TakeList(VLinkList* list) {
    std::vector<std::string> paths;
    // Each text is copied into the vector before _free releases it. The nodes themselves stay
    // until Destroy, so reading node->next after the free is valid, and Destroy has to come after
    // the loop.
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        char* text = XebNodePointer<char>(node);
        paths.push_back(text);
        _free(text);
    }
    list->Destroy();
    return paths;
}

// One row: the raw buffer and dialog flags that go in, and the full paths expected out. The buffer
// is a std::string because the explorer forms hold embedded nulls, which a plain C string would
// cut short; those rows therefore give their length, such as 20 for "D:\JOBS", "A.TXT" and "B.TXT"
// with a null after each.
struct SelectionCase {
    const char* name;
    std::string buffer; // what the dialog left in its file-name buffer
    DWORD flags;
    std::vector<std::string> paths;
};

TEST(FileDialogSelection, BufferBecomesAListOfFullPaths) {
    const SelectionCase cases[] = {
        {"old-style multiple",
         "C:\\DATA JOB1.TXT JOB2.TXT",
         OFN_ALLOWMULTISELECT,
         {"C:\\DATA\\JOB1.TXT", "C:\\DATA\\JOB2.TXT"}},
        {"old-style single", "C:\\JOB1.TXT", 0, {"C:\\JOB1.TXT"}},
        {"single in a folder", "D:\\SURVEY\\2024\\SITE.TPQ", OFN_EXPLORER, {"D:\\SURVEY\\2024\\SITE.TPQ"}},
        {"explorer multiple",
         std::string("D:\\JOBS\0A.TXT\0B.TXT\0", 20),
         OFN_EXPLORER | OFN_ALLOWMULTISELECT,
         {"D:\\JOBS\\A.TXT", "D:\\JOBS\\B.TXT"}},
        {"explorer multiple in a root",
         std::string("C:\\\0A.TXT\0B.TXT\0", 16),
         OFN_EXPLORER | OFN_ALLOWMULTISELECT,
         {"C:\\A.TXT", "C:\\B.TXT"}},
        {"empty", "", 0, {}},
    };
    for (const SelectionCase& c : cases) {
        TOpenSaveDialog::TData data(c.flags, nullptr, nullptr, nullptr, 64);
        // The dialog is never run: the buffer is filled by hand and GetFileList parses it. The
        // copy has no bounds check and adds no terminator, so FileName must hold the longest row,
        // 25 bytes, and be zero beyond it.
        memcpy(data.FileName.data(), c.buffer.data(), c.buffer.size());
        SFileOpenDialog dialog(nullptr, data);
        VLinkList* list = dialog.GetFileList();
        // An empty buffer must still give a list, just one without nodes. The assertion stops the
        // test here because TakeList dereferences the pointer.
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_EQ(TakeList(list), c.paths) << c.name;
    }
}

TEST(CommonDialogHelp, ContextIsTheHelpIdPlusTenThousand) {
    TOpenSaveDialog::TData data;
    EXPECT_EQ(SFileOpenDialog(nullptr, data, TResId(), nullptr, nullptr, 300).GetHelpContext(), 10300u);
    // Without a help id the context is 0, not 10000: the offset is added only to an id that was
    // given.
    EXPECT_EQ(SFileSaveDialog(nullptr, data).GetHelpContext(), 0u);
    TChooseFontDialog::TData font;
    EXPECT_EQ(SChooseFontDialog(nullptr, font, TResId(), nullptr, nullptr, 12).GetHelpContext(), 10012u);
}

TEST(CommonDialogHelp, TheHelpButtonOfARunningFileDialogShowsItsTopic) {
    fwtest::ProgramHelpFile file;
    fwtest::HelpRecorder recorder;
    TApplication application("Common dialog test");
    auto* main = new TWindow(nullptr, "Main window");
    main->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    main->Attr.X = 40;
    main->Attr.Y = 40;
    main->Attr.W = 800;
    main->Attr.H = 600;
    application.SetMainWindow(main);
    ASSERT_TRUE(main->Create());

    TOpenSaveDialog::TData data(OFN_SHOWHELP | OFN_HIDEREADONLY, "Projects (*.tpq)|*.tpq|All files|*.*|");
    SFileOpenDialog dialog(main, data, TResId(), "Open Survey File", nullptr, 420);
    RECT placed = {}, owner = {};
    bool seen = false;
    // Execute blocks this thread until the dialog closes, so a second thread has to find the box,
    // measure it and press its buttons.
    std::thread driver([&] {
        HWND box = testkit::WaitForTopWindow("Open Survey File", 20000);
        if (!box) return;
        seen = true;
        GetWindowRect(box, &placed);
        GetWindowRect(main->GetHandle(), &owner);
        // SendMessageA returns only once the click has been handled, so the help call is recorded
        // before the cancel is posted. The rectangles are read earlier still, while the box
        // exists.
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(0x040E, BN_CLICKED), 0);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    // The join comes before seen and the rectangles are read, since the driver thread writes them.
    driver.join();
    ASSERT_TRUE(seen);
    EXPECT_EQ(fwtest::HelpRecorder::Calls(),
              (std::vector<fwtest::HelpCall>{{file.Path(), HELP_CONTEXT, 10420}}));
    // Centred on its parent.
    EXPECT_LE(abs((placed.left + placed.right) - (owner.left + owner.right)), 1);
    // The sum of two opposite edges is twice the centre, so no halves are lost: edges 40 and 840
    // give 880 for a centre of 440. A difference of 1 is half a pixel, the rounding of an odd
    // size.
    EXPECT_LE(abs((placed.top + placed.bottom) - (owner.top + owner.bottom)), 1);
}

} // namespace
