// Reading back texts, frames, lines and bitmaps from an enhanced metafile.
#include "metafilepages.h"

#include <string.h>

#include <map>

namespace testkit {
namespace metafile {

namespace {

// Walks a metafile's records once, in drawing order, and rebuilds what each page shows. ReadPages
// passes every record through Enumerate to a single Reader, which opens a page at each mark
// written by MarkPage and adds later drawing to the newest page. Pen and position are followed
// even before the first mark, because a line record holds only its end point and takes its start
// and colour from that state.
const char kPageMark[] = "test page";

POINT Point(const POINTL& point) {
    return POINT{point.x, point.y};
}

struct Reader {
    std::vector<Page> pages;
    std::map<DWORD, COLORREF> pens;
    COLORREF pen = RGB(0, 0, 0);
    std::vector<COLORREF> savedPens;
    POINT position = {0, 0};

    Page* Current() { return pages.empty() ? nullptr : &pages.back(); }

    void Record(const ENHMETARECORD* record) {
        switch (record->iType) {
        case EMR_GDICOMMENT: {
            auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
            // The terminating zero is part of the mark: "test page" has 9 characters, so only a
            // comment of 10 equal bytes opens a page.
            if (comment->cbData == sizeof kPageMark &&
                memcmp(comment->Data, kPageMark, sizeof kPageMark) == 0)
                pages.emplace_back();
            break;
        }
        case EMR_CREATEPEN: {
            auto* create = reinterpret_cast<const EMRCREATEPEN*>(record);
            // A handle index can be used again after its object is deleted, so a later pen under
            // the same index replaces the colour.
            pens[create->ihPen] = create->lopn.lopnColor;
            break;
        }
        case EMR_SELECTOBJECT: {
            // Fonts and brushes are selected by the same record; a handle that is neither of these
            // stock pens nor in pens leaves the colour as it was.
            DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (object == (ENHMETA_STOCK_OBJECT | BLACK_PEN))
                pen = RGB(0, 0, 0);
            else if (object == (ENHMETA_STOCK_OBJECT | WHITE_PEN))
                pen = RGB(255, 255, 255);
            else if (pens.count(object))
                pen = pens[object];
            break;
        }
        case EMR_SAVEDC:
            savedPens.push_back(pen);
            break;
        case EMR_RESTOREDC:
            // Each restore takes back one saved colour: red saved, blue selected, then a restore
            // gives red again. With nothing saved the pen stays.
            if (!savedPens.empty()) {
                pen = savedPens.back();
                savedPens.pop_back();
            }
            break;
        case EMR_MOVETOEX:
            position = Point(reinterpret_cast<const EMRMOVETOEX*>(record)->ptl);
            break;
        case EMR_LINETO: {
            POINT to = Point(reinterpret_cast<const EMRLINETO*>(record)->ptl);
            if (Page* page = Current()) page->lines.push_back({position.x, position.y, to.x, to.y, pen});
            // Moves on even when no page is open. A move to (0,0) and lines to (10,0) and (10,5)
            // give a second line that starts at (10,0).
            position = to;
            break;
        }
        case EMR_RECTANGLE:
            if (Page* page = Current()) {
                const RECTL& box = reinterpret_cast<const EMRRECTANGLE*>(record)->rclBox;
                page->frames.push_back(RECT{box.left, box.top, box.right, box.bottom});
            }
            break;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            RecordText(reinterpret_cast<const EMREXTTEXTOUTW*>(record), record->iType == EMR_EXTTEXTOUTW);
            break;
        case EMR_STRETCHDIBITS: {
            // The record holds a position and a size, the page an edge rectangle: xDest 10 with
            // cxDest 100 gives right 110.
            auto* stretch = reinterpret_cast<const EMRSTRETCHDIBITS*>(record);
            if (Page* page = Current())
                page->bitmaps.push_back(
                    {RECT{stretch->xDest, stretch->yDest, stretch->xDest + stretch->cxDest,
                          stretch->yDest + stretch->cyDest}});
            break;
        }
        }
    }

    // Handles both text records through one layout, which they share; wide only tells how the
    // characters are stored.
    void RecordText(const EMREXTTEXTOUTW* record, bool wide) {
        Page* page = Current();
        if (!page) return;
        const EMRTEXT& emrText = record->emrtext;
        // offString counts bytes from the start of the record, hence the byte pointer, while
        // nChars counts characters, of two bytes each when wide. Each wide character is narrowed
        // to its low byte, so 0x0041 becomes "A".
        const BYTE* base = reinterpret_cast<const BYTE*>(record);
        std::string text;
        for (DWORD i = 0; i < emrText.nChars; ++i) {
            if (wide)
                text += char(reinterpret_cast<const WCHAR*>(base + emrText.offString)[i]);
            else
                text += reinterpret_cast<const char*>(base + emrText.offString)[i];
        }
        const RECTL& clip = emrText.rcl;
        page->texts.push_back({int(emrText.ptlReference.x), int(emrText.ptlReference.y), text,
                               RECT{clip.left, clip.top, clip.right, clip.bottom}});
    }
};

int CALLBACK Enumerate(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    reinterpret_cast<Reader*>(data)->Record(record);
    // Zero would end the enumeration at this record.
    return 1;
}

} // namespace

// The match is exact, and the pointer leads into texts, so it holds only while that vector is
// unchanged.
const Text* Page::FindText(const std::string& wanted) const {
    for (const Text& text : texts)
        if (text.text == wanted) return &text;
    return nullptr;
}

void MarkPage(HDC metafile) {
    GdiComment(metafile, sizeof kPageMark, reinterpret_cast<const BYTE*>(kPageMark));
}

std::vector<Page> ReadPages(HENHMETAFILE handle) {
    Reader reader;
    // No device context is needed, since the callback reads the records and plays none.
    EnumEnhMetaFile(nullptr, handle, Enumerate, &reader, nullptr);
    return reader.pages;
}

} // namespace metafile
} // namespace testkit
