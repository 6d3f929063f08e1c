// GDI wrappers: device contexts that release themselves, and fonts and bitmaps that the
// objects own. Only what the library's own windows and their callers draw with.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/geometry.h"
#include "winlib/module.h"

// Ties GDI handles to the lifetime of C++ objects. Fonts and bitmaps are made or taken over by a
// constructor and deleted by the destructor, so a handle got from a wrapper is valid only while
// that wrapper lives. Drawing goes through TDC, which forwards to the handle it holds; the
// contexts derived from it differ in how they obtain that handle and give it back. Copying is
// disabled because two owners would free one handle twice.
class TFont {
public:
    explicit TFont(const LOGFONTA& font) : handle_(CreateFontIndirectA(&font)) {}
    virtual ~TFont() {
        if (handle_) DeleteObject(handle_);
    }
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    HFONT GetHandle() const { return handle_; }
    operator HFONT() const { return handle_; }
    LOGFONTA GetObject() const;

private:
    HFONT handle_;
};

// The font of gadget windows: the system's status font at the given size in points.
class TGadgetWindowFont : public TFont {
public:
    explicit TGadgetWindowFont(int pointSize = 8, bool bold = false, bool italic = false);
};

class TBitmap {
public:
    TBitmap(const TModule& module, TResId id) : handle_(module.LoadBitmap(id)) {}
    // Takes ownership: the destructor deletes this bitmap, so the caller must not.
    explicit TBitmap(HBITMAP handle) : handle_(handle) {}
    ~TBitmap() {
        if (handle_) DeleteObject(handle_);
    }
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    HBITMAP GetHandle() const { return handle_; }
    TSize Size() const;

private:
    HBITMAP handle_;
};

// A device context that does not own its handle.
class TDC {
public:
    explicit TDC(HDC handle) : handle_(handle) {}
    virtual ~TDC() = default;
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    HDC GetHandle() const { return handle_; }
    operator HDC() const { return handle_; }

    // Returns the object selected before. Nothing here restores it, so the caller selects it back
    // before the new object is deleted.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(handle_, object); }
    void TextOut(int x, int y, const std::string& text) {
        ::TextOutA(handle_, x, y, text.c_str(), int(text.size()));
    }
    int DrawText(const std::string& text, TRect& rect, UINT format) {
        // With DT_CALCRECT in the format, nothing is drawn and rect is changed to the text's size.
        return ::DrawTextA(handle_, text.c_str(), int(text.size()), &rect, format);
    }
    TSize GetTextExtent(const std::string& text) const;
    void FillRect(const TRect& rect, HBRUSH brush) { ::FillRect(handle_, &rect, brush); }
    void SetTextColor(COLORREF color) { ::SetTextColor(handle_, color); }
    void SetBkMode(int mode) { ::SetBkMode(handle_, mode); }
    TEXTMETRICA GetTextMetrics() const;
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(handle_, index); }

protected:
    HDC handle_;
};

class TClientDC : public TDC {
public:
    explicit TClientDC(HWND window) : TDC(GetDC(window)), window_(window) {}
    ~TClientDC() override { ReleaseDC(window_, handle_); }

private:
    HWND window_;
};

class TPaintDC : public TDC {
public:
    // BeginPaint fills paint_, which is constructed only after the base, so the base starts with
    // null and the body sets the handle.
    explicit TPaintDC(HWND window) : TDC(nullptr), window_(window) { handle_ = BeginPaint(window, &paint_); }
    ~TPaintDC() override { EndPaint(window_, &paint_); }
    TRect PaintRect() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_;
};

class TMemoryDC : public TDC {
public:
    // Null gives a context compatible with the screen. Its initial bitmap is one monochrome pixel,
    // so select a bitmap before drawing.
    explicit TMemoryDC(HDC compatible = nullptr) : TDC(CreateCompatibleDC(compatible)) {}
    ~TMemoryDC() override { DeleteDC(handle_); }
};
