// The layout preview's geometry; see previewgeometry.h.
#include "previewgeometry.h"

namespace {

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
                               const std::vector<std::string>& elementTexts, const PreviewMeasure& extent) {
    PreviewGeometry geometry;
    const int aliasWidth = Measured(aliases, 0, 0, extent).width;
    const int titleWidth = Measured(title, 0, 0, extent).width;
    geometry.windowWidth = (aliasWidth > titleWidth ? aliasWidth : titleWidth) + kWidthMargin;
    geometry.layoutCaption = Measured("Record Layout ", kLeft, 50, extent);
    geometry.namesBox = Measured(names, kLeft, 75, extent);
    geometry.descriptionCaption = Measured("Record Description ", kLeft, 100, extent);
    int x = kLeft;
    for (const std::string& text : elementTexts) {
        geometry.elementBoxes.push_back(Measured(text, x, 125, extent));
        x += geometry.elementBoxes.back().width + kBoxGap;
    }
    return geometry;
}
