// The layout preview's geometry; see previewgeometry.h.
#include "previewgeometry.h"

#include <algorithm>

namespace {

// Turns texts into positioned boxes and derives the window's width from them. Measured adds the
// margin to a text's extent, and ComputePreview places the captions and boxes, then takes the
// widest of three needs. The font measures come in as functions, so nothing here touches a window
// or a device context.
constexpr int kMeasureMargin = 5;
constexpr int kLeft = 20;
constexpr int kBoxGap = 5;
constexpr int kWidthMargin = 40;

PreviewText Measured(const std::string& text, int x, int y, const PreviewMeasure& extent) {
    int width = 0, height = 0;
    extent(text, width, height);
    return PreviewText{text, x, y, width + kMeasureMargin, height + kMeasureMargin};
}

} // namespace

PreviewGeometry ComputePreview(const std::string& title, const std::string& names, const std::string& aliases,
                               const std::vector<std::string>& elementTexts, const PreviewMeasure& extent,
                               const PreviewFrame& frame) {
    PreviewGeometry geometry;
    const int aliasWidth = Measured(aliases, 0, 0, extent).width;
    const int titleWidth = Measured(title, 0, 0, extent).width;
    geometry.layoutCaption = Measured("Record Layout ", kLeft, 50, extent);
    geometry.namesBox = Measured(names, kLeft, 75, extent);
    geometry.descriptionCaption = Measured("Record Description ", kLeft, 100, extent);
    int x = kLeft;
    for (const std::string& text : elementTexts) {
        geometry.elementBoxes.push_back(Measured(text, x, 125, extent));
        // Boxes run left to right: extents 30 and 12 give a box at 20 of width 35, then one at 60
        // of width 17, whose frame ends at 79.
        x += geometry.elementBoxes.back().width + kBoxGap;
    }
    // A box's frame reaches 2 pixels beyond its measured width.
    int contentRight = geometry.namesBox.x + geometry.namesBox.width + 2;
    for (const PreviewText& box : geometry.elementBoxes)
        contentRight = std::max(contentRight, box.x + box.width + 2);
    int captionWidth = 0, captionHeight = 0;
    if (frame.captionExtent) frame.captionExtent(title, captionWidth, captionHeight);
    // With a content right edge of 79 and a frame of 6, the third width is 79 + 20 + 6 = 105.
    geometry.windowWidth = std::max({std::max(aliasWidth, titleWidth) + kWidthMargin,
                                     captionWidth + frame.captionExtra + frame.frameWidth,
                                     contentRight + kLeft + frame.frameWidth});
    return geometry;
}
