// What a printing drew, read back from an enhanced metafile: the texts, frames, lines and
// stretched bitmaps of each page. A page starts at each page mark, a GDI comment that the
// test's printing seam writes where the printout begins a page (MarkPage).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testkit {
namespace metafile {

struct Text {
    int x, y; // reference point
    std::string text;
    RECT clip;
};
struct Line {
    int x1, y1, x2, y2;
    COLORREF colour;
};
struct Bitmap {
    RECT destination;
};

struct Page {
    std::vector<Text> texts;
    std::vector<RECT> frames; // Rectangle calls
    std::vector<Line> lines;
    std::vector<Bitmap> bitmaps;
    // The first text drawn that equals the one given, or null.
    const Text* FindText(const std::string& text) const;
    bool HasText(const std::string& text) const { return FindText(text) != nullptr; }
};

// Writes a page mark into the metafile being recorded.
void MarkPage(HDC metafile);

// The pages of a closed metafile; what was drawn before the first mark is left out.
std::vector<Page> ReadPages(HENHMETAFILE metafile);

} // namespace metafile
} // namespace testkit
