// TPreviewWin: the drawn preview of a record's layout, a modal popup window: the element
// names in one box, then one box per element (a field's alias, a group's name, a separator's
// character), with a "&Close" button.
#pragma once

#include <string>
#include <vector>

#include "previewgeometry.h"
#include "winlib/window.h"

class TPreviewWin : public TWindow {
public:
    TPreviewWin(TWindow* parent, const std::string& title, const std::string& names,
                const std::string& aliases, const std::vector<std::string>& elementTexts);
    ~TPreviewWin() override;

    bool Find(TEventInfo& event) override;
    // Shows the window and runs until it is closed; answers 2.
    int Execute();
    const PreviewGeometry& Geometry() const { return geometry_; }

protected:
    void SetupWindow() override;
    void EvClose() override;

private:
    void EvPaint();
    void CmClose();
    void Measure();
    void DrawCaption(HDC dc, const PreviewText& caption);
    void DrawBox(HDC dc, const PreviewText& box);

    std::string names_, aliases_;
    std::vector<std::string> elementTexts_;
    PreviewGeometry geometry_;
    HFONT font_ = nullptr;
    bool done_ = false;
    static const TResponse Responses[];
};
