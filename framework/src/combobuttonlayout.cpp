// The combo button's drawing geometry.
#include "combobuttonlayout.h"

namespace {

// Works out where the parts of a combo button go without drawing anything. The caller measures the
// caption with its ampersands resolved and passes the size in; the layout then shrinks the client
// area step by step, from frame to edges to face, and places the caption and arrow in what is
// left.
TRect Shrunk(const TRect& rect, int by) {
    return TRect(rect.left + by, rect.top + by, rect.right - by, rect.bottom - by);
}

} // namespace

std::string SComboCaptionMeasureText(const std::string& caption) {
    std::string measured;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            measured += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            // A doubled ampersand counts as one and a single one as nothing: "&Save && Exit" is
            // measured as "Save & Exit".
            measured += '&';
            ++i;
        }
    }
    return measured;
}

SComboButtonLayout SComboButtonLayOut(const TRect& client, UINT state, bool isDefault,
                                      const TSize& captionSize) {
    SComboButtonLayout layout;
    const bool pushed = (state & BST_PUSHED) != 0;
    const int s = client.Height() / 3;
    const int g = SComboButtonLayout::kGap;
    layout.arrowSize = s;

    TRect rect = client;
    if (isDefault) {
        layout.frame = true;
        layout.frameRect = rect;
        rect = Shrunk(rect, 1);
    }
    const TRect framed = rect; // the arrow is centred vertically in this one

    if (pushed) {
        layout.outerEdge = {rect, COLOR_BTNSHADOW, COLOR_BTNSHADOW};
        layout.innerEdge = {Shrunk(rect, 1), COLOR_BTNFACE, COLOR_BTNFACE};
    } else {
        layout.outerEdge = {rect, COLOR_BTNFACE, COLOR_WINDOWFRAME};
        layout.innerEdge = {Shrunk(rect, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    }
    rect = Shrunk(rect, 2);
    layout.face = rect;

    // The caption and the arrow make one block, centred in the face and moved with the press.
    const int shift = pushed ? 1 : 0;
    const int blockWidth = captionSize.cx + s + g;
    const int left = rect.left + (rect.Width() - blockWidth) / 2 + shift;
    // With a plain client 24 high the face runs from 2 to 22, so a caption 13 high starts at 2 + 7
    // / 2 = 5, or at 6 when pushed.
    const int top = rect.top + (rect.Height() - captionSize.cy) / 2 + shift;
    layout.caption = TRect(TPoint(left, top), captionSize);

    layout.focused = (state & BST_FOCUS) != 0;
    layout.focus = Shrunk(layout.face, 1);

    const int x = layout.caption.right + g;
    const int y = framed.top + (framed.Height() - s) / 2 + shift;
    layout.arrow[0] = TPoint(x, y);
    layout.arrow[1] = TPoint(x + s, y);
    // The tip lies below the middle of the top side, so the arrow points down. A height of 24
    // gives an arrow size of 8, from y 8 to 16.
    layout.arrow[2] = TPoint((2 * x + s) / 2, y + s);
    return layout;
}
