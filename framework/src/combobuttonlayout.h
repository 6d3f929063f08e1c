// Where the combo button draws what: one function of the client rectangle, the button state,
// the default-button style and the measured caption, so that the drawing's geometry is
// known without looking at pixels. All measures are pixels, in integer arithmetic with
// halves rounded toward zero; rectangles exclude their right and bottom edges.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/geometry.h"

// One bevel edge: its left and top sides in the first colour, its right and bottom sides in
// the second; colours are system colour indexes (COLOR_...).
struct SComboBevelEdge {
    TRect rect;
    int firstColour;
    int secondColour;
};

struct SComboButtonLayout {
    static const int kGap = 7; // between the caption's right end and the arrow

    int arrowSize = 0;         // s: the client height / 3
    bool frame = false;        // a default button's one-pixel frame around the client area
    TRect frameRect;           // COLOR_WINDOWFRAME, when framed
    SComboBevelEdge outerEdge; // inside the frame, or the client area without one
    SComboBevelEdge innerEdge; // one pixel inside the outer edge
    TRect face;                // filled with COLOR_BTNFACE, one pixel inside the inner edge
    TRect caption;             // the caption's measured extent where it is drawn
    TRect focus;               // the dotted focus rectangle, when the button has the focus
    bool focused = false;
    TPoint arrow[3]; // the downward triangle: top-left, top-right, bottom point
};

// The caption as it is measured: every single "&" left out, a doubled "&&" kept as one "&".
std::string SComboCaptionMeasureText(const std::string& caption);

// The layout of a button with that client rectangle. state is the button state
// (BM_GETSTATE: BST_PUSHED draws it pushed, BST_FOCUS with the focus rectangle);
// captionSize is the extent of SComboCaptionMeasureText(caption) in the button's font.
SComboButtonLayout SComboButtonLayOut(const TRect& client, UINT state, bool isDefault,
                                      const TSize& captionSize);
