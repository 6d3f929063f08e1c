// The selected-file list, called as a client of the older C interface calls it: through the
// undecorated stdcall exports of the loaded instrument library.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

class SelectedFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = LoadLibraryA((std::string(TESSARUN_BIN_DIR) + "\\instdrv.dll").c_str());
        ASSERT_NE(library_, nullptr);
        add_ = reinterpret_cast<AddFn>(GetProcAddress(library_, "hlc_AddFileToList"));
        reset_ = reinterpret_cast<ResetFn>(GetProcAddress(library_, "hlc_ResetSelectedFiles"));
        get_ = reinterpret_cast<GetFn>(GetProcAddress(library_, "hlc_GetSelectedFile"));
        clear_ = reinterpret_cast<ClearFn>(GetProcAddress(library_, "hlc_ClearSelectedFiles"));
    }

    void SetUp() override {
        // An export that was not found leaves its pointer null, and the fatal assertion keeps the
        // test body from calling through it.
        ASSERT_TRUE(add_ && reset_ && get_ && clear_);
        clear_();
    }
    void TearDown() override {
        // TearDown still runs after a fatal failure in SetUp, so the pointer may be null here.
        if (clear_) clear_();
    }

    // The next path with the transfer dialogs' maximum length, or "<none>".
    static std::string Next(int maxLength = 260) {
        // The length handed to the export leaves out the terminating zero, so the buffer is one
        // larger: 261 bytes for 260.
        std::vector<char> buffer(size_t(maxLength) + 1, '#');
        return get_(buffer.data(), maxLength) ? std::string(buffer.data()) : "<none>";
    }

    using AddFn = void(WINAPI*)(LPCSTR);
    using ResetFn = BOOL(WINAPI*)();
    using GetFn = BOOL(WINAPI*)(LPSTR, int);
    using ClearFn = void(WINAPI*)();
    static HMODULE library_;
    static AddFn add_;
    static ResetFn reset_;
    static GetFn get_;
    static ClearFn clear_;
};

HMODULE SelectedFiles::library_ = nullptr;
SelectedFiles::AddFn SelectedFiles::add_ = nullptr;
SelectedFiles::ResetFn SelectedFiles::reset_ = nullptr;
SelectedFiles::GetFn SelectedFiles::get_ = nullptr;
SelectedFiles::ClearFn SelectedFiles::clear_ = nullptr;

TEST_F(SelectedFiles, TwoPathsReadBackInOrderThenFalseAndResetStartsAgain) {
    add_("C:\\JOBS\\SITE1.GSI");
    add_("C:\\JOBS\\SITE2.GSI");
    EXPECT_EQ(Next(), "C:\\JOBS\\SITE1.GSI");
    EXPECT_EQ(Next(), "C:\\JOBS\\SITE2.GSI");
    EXPECT_EQ(Next(), "<none>");
    EXPECT_TRUE(reset_());
    EXPECT_EQ(Next(), "C:\\JOBS\\SITE1.GSI");
    EXPECT_EQ(Next(), "C:\\JOBS\\SITE2.GSI");
    EXPECT_EQ(Next(), "<none>");
}

TEST_F(SelectedFiles, AnAddAfterTheCursorPassedTheEndIsReadOnlyAfterReset) {
    add_("A.GSI");
    EXPECT_EQ(Next(), "A.GSI");
    add_("B.GSI");
    // Reading A moved the cursor past the end, and adding B does not bring it back.
    EXPECT_EQ(Next(), "<none>");
    EXPECT_TRUE(reset_());
    EXPECT_EQ(Next(), "A.GSI");
    // An add while the cursor is on a node leaves the cursor there.
    add_("C.GSI");
    EXPECT_EQ(Next(), "B.GSI");
    EXPECT_EQ(Next(), "C.GSI");
    EXPECT_EQ(Next(), "<none>");
}

TEST_F(SelectedFiles, ResetOfAnEmptyListAnswersFalseAndClearEmptiesIt) {
    EXPECT_FALSE(reset_());
    EXPECT_EQ(Next(), "<none>");
    add_("A.GSI");
    add_("B.GSI");
    clear_();
    EXPECT_FALSE(reset_());
    EXPECT_EQ(Next(), "<none>");
    // The first add to an empty list puts the cursor on it.
    add_("C.GSI");
    EXPECT_EQ(Next(), "C.GSI");
}

TEST_F(SelectedFiles, APathLongerThanTheBufferLeavesTheCursorForARetry) {
    add_("C:\\DATA\\12345.RAW"); // 17 characters
    char buffer[20];
    memset(buffer, '#', sizeof buffer);
    // Sixteen is one short for the 17 characters. The refused calls write nothing and do not use
    // up the path, so the later call with 17 still gets it, filling indexes 0 to 16 and putting
    // the zero at 17.
    EXPECT_FALSE(get_(buffer, 16));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_FALSE(get_(nullptr, 260));
    EXPECT_FALSE(get_(buffer, -1));
    EXPECT_TRUE(get_(buffer, 17));
    EXPECT_STREQ(buffer, "C:\\DATA\\12345.RAW");
    EXPECT_EQ(buffer[18], '#'); // nothing written past the terminating zero
    EXPECT_EQ(Next(), "<none>");
}

TEST_F(SelectedFiles, APathLongerThan259CharactersIsRefusedAndTheListLeftAsItWas) {
    // 3 + 252 + 4 = 259 characters, the longest path accepted. One more "X" makes 260, which is
    // dropped without a trace, as is a null path.
    const std::string longest = "C:\\" + std::string(252, 'P') + ".GSI";
    ASSERT_EQ(longest.size(), 259u);
    add_("FIRST.GSI");
    add_((longest + "X").c_str());
    add_(nullptr);
    add_(longest.c_str());
    EXPECT_EQ(Next(), "FIRST.GSI");
    EXPECT_EQ(Next(), longest);
    EXPECT_EQ(Next(), "<none>");
}

} // namespace
