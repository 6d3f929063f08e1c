// Where the layout preview puts its texts: the window's width, the two captions and the
// boxes (the element names in one, then one box per element), computed from the texts and a
// measure of a text in the window's font. Pixels, client coordinates.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct PreviewText {
    std::string text; // drawn without its last character
    int x, y;
    int width, height; // measured: the text's extent plus 5 in each direction
};

struct PreviewGeometry {
    // The widest of: the alias text or the title in the window's font, plus 40; the title in
    // the caption's font with the frame and the caption's buttons; the boxes with the left
    // margin on their right too, and the frame. So no text is cut.
    int windowWidth = 0;
    PreviewText layoutCaption;
    PreviewText namesBox;
    PreviewText descriptionCaption;
    std::vector<PreviewText> elementBoxes;
};

// extent: the text's width and height in the window's font.
using PreviewMeasure = std::function<void(const std::string& text, int& width, int& height)>;

// What the window adds around its client area and its caption text, in pixels.
struct PreviewFrame {
    PreviewMeasure captionExtent; // a text's extent in the caption's font
    int frameWidth = 0;           // both borders
    int captionExtra = 0;         // the caption's buttons and margins beside its text
};

// names: each element's name and a comma; aliases: each alias and a comma, then two blanks
// per element; elementTexts: each element's box text (with its trailing blank).
PreviewGeometry ComputePreview(const std::string& title, const std::string& names, const std::string& aliases,
                               const std::vector<std::string>& elementTexts, const PreviewMeasure& extent,
                               const PreviewFrame& frame);
