// The combo button's drawing geometry, from the rectangle, the state and the measured caption,
// without a pixel drawn. The figures follow from the drawing rules: for a 75 x 23 button the
// arrow is 23 / 3 = 7 pixels; the caption "&Field" is measured as "Field", here with injected
// metrics of 6 x 13 pixels a character, so 30 x 13; the block of caption, gap and arrow is
// 30 + 7 + 7 = 44 pixels wide.
#include "combobuttonlayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
std::ostream& operator<<(std::ostream& out, const TPoint& p) {
    return out << "(" << p.x << "," << p.y << ")";
}

namespace {

// Text metrics injected for the table: every character 6 pixels wide, the line 13 high.
TSize InjectedExtent(const std::string& text) {
    return TSize(int(text.size()) * 6, 13);
}

TEST(ComboButtonLayout, TheCaptionIsMeasuredWithoutItsMnemonicMarks) {
    struct Case {
        const char* caption;
        const char* measured;
    } cases[] = {
        {"&Field", "Field"},
        {"Define &Fields", "Define Fields"},
        {"Save && Close", "Save & Close"},
        {"&&&Go", "&Go"},
        {"Ends&", "Ends"},
        {"", ""},
        {"No marks", "No marks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SComboCaptionMeasureText(c.caption), c.measured) << c.caption;
}

struct LayoutCase {
    const char* what;
    TRect client;
    UINT state;
    bool isDefault;
    const char* caption;
    // expected
    bool frame;
    TRect outer, inner, face, caption_, focus;
    bool focused;
    int outerFirst, outerSecond, innerFirst, innerSecond;
    TPoint a0, a1, a2;
};

const LayoutCase kLayouts[] = {
    {"released", TRect(0, 0, 75, 23), 0, false, "&Field", false, TRect(0, 0, 75, 23), TRect(1, 1, 74, 22),
     TRect(2, 2, 73, 21), TRect(15, 5, 45, 18), TRect(3, 3, 72, 20), false, COLOR_BTNFACE, COLOR_WINDOWFRAME,
     COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, TPoint(52, 8), TPoint(59, 8), TPoint(55, 15)},
    {"pushed: caption and arrow one pixel right and down", TRect(0, 0, 75, 23), BST_PUSHED, false, "&Field",
     false, TRect(0, 0, 75, 23), TRect(1, 1, 74, 22), TRect(2, 2, 73, 21), TRect(16, 6, 46, 19),
     TRect(3, 3, 72, 20), false, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE,
     TPoint(53, 9), TPoint(60, 9), TPoint(56, 16)},
    {"focused", TRect(0, 0, 75, 23), BST_FOCUS, false, "&Field", false, TRect(0, 0, 75, 23),
     TRect(1, 1, 74, 22), TRect(2, 2, 73, 21), TRect(15, 5, 45, 18), TRect(3, 3, 72, 20), true, COLOR_BTNFACE,
     COLOR_WINDOWFRAME, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, TPoint(52, 8), TPoint(59, 8), TPoint(55, 15)},
    // The frame takes a pixel on every side: the face is 69 x 17, the arrow centred in 73 x 21.
    {"default, focused", TRect(0, 0, 75, 23), BST_FOCUS, true, "&Field", true, TRect(1, 1, 74, 22),
     TRect(2, 2, 73, 21), TRect(3, 3, 72, 20), TRect(15, 5, 45, 18), TRect(4, 4, 71, 19), true, COLOR_BTNFACE,
     COLOR_WINDOWFRAME, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, TPoint(52, 8), TPoint(59, 8), TPoint(55, 15)},
    {"default, pushed", TRect(0, 0, 75, 23), BST_PUSHED | BST_FOCUS, true, "&Field", true,
     TRect(1, 1, 74, 22), TRect(2, 2, 73, 21), TRect(3, 3, 72, 20), TRect(16, 6, 46, 19), TRect(4, 4, 71, 19),
     true, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE, TPoint(53, 9), TPoint(60, 9),
     TPoint(56, 16)},
    // A caption of 13 characters, 78 pixels, is wider than the face: the block of 92 gives
    // (71 - 92) / 2 = -10 (toward zero), so it starts at 2 - 10 = -8; the arrow still follows
    // the caption by the gap.
    {"caption wider than the button", TRect(0, 0, 75, 23), 0, false, "Define Fields", false,
     TRect(0, 0, 75, 23), TRect(1, 1, 74, 22), TRect(2, 2, 73, 21), TRect(-8, 5, 70, 18), TRect(3, 3, 72, 20),
     false, COLOR_BTNFACE, COLOR_WINDOWFRAME, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, TPoint(77, 8),
     TPoint(84, 8), TPoint(80, 15)},
    // Away from the origin and taller: s = 40 / 3 = 13, block 30 + 13 + 7 = 50 in a face of
    // 96 x 36; the odd halves round down: (96 - 50) / 2 = 23, (36 - 13) / 2 = 11, (40 - 13) / 2 = 13.
    {"offset rectangle", TRect(10, 20, 110, 60), 0, false, "&Field", false, TRect(10, 20, 110, 60),
     TRect(11, 21, 109, 59), TRect(12, 22, 108, 58), TRect(35, 33, 65, 46), TRect(13, 23, 107, 57), false,
     COLOR_BTNFACE, COLOR_WINDOWFRAME, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, TPoint(72, 33), TPoint(85, 33),
     TPoint(78, 46)},
};

class ComboButtonGeometry : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ComboButtonGeometry, FollowsTheDrawingSteps) {
    const LayoutCase& c = GetParam();
    SComboButtonLayout layout = SComboButtonLayOut(c.client, c.state, c.isDefault,
                                                   InjectedExtent(SComboCaptionMeasureText(c.caption)));
    EXPECT_EQ(layout.arrowSize, c.client.Height() / 3);
    EXPECT_EQ(layout.frame, c.frame);
    if (c.frame) {
        EXPECT_EQ(layout.frameRect, c.client);
    }
    EXPECT_EQ(layout.outerEdge.rect, c.outer);
    EXPECT_EQ(layout.innerEdge.rect, c.inner);
    EXPECT_EQ(layout.outerEdge.firstColour, c.outerFirst);
    EXPECT_EQ(layout.outerEdge.secondColour, c.outerSecond);
    EXPECT_EQ(layout.innerEdge.firstColour, c.innerFirst);
    EXPECT_EQ(layout.innerEdge.secondColour, c.innerSecond);
    EXPECT_EQ(layout.face, c.face);
    EXPECT_EQ(layout.caption, c.caption_);
    EXPECT_EQ(layout.focused, c.focused);
    EXPECT_EQ(layout.focus, c.focus);
    EXPECT_EQ(layout.arrow[0], c.a0);
    EXPECT_EQ(layout.arrow[1], c.a1);
    EXPECT_EQ(layout.arrow[2], c.a2);
    // The arrow's left end is the gap after the caption's drawn right end.
    EXPECT_EQ(layout.arrow[0].x, layout.caption.right + SComboButtonLayout::kGap);
}

INSTANTIATE_TEST_SUITE_P(Steps, ComboButtonGeometry, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

} // namespace
