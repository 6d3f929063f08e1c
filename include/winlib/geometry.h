// Points, sizes and rectangles of the window class library: the Win32 structures with the
// few operations window code needs. Coordinates are device units (pixels) unless a caller
// says otherwise; a rectangle's right and bottom edges are exclusive, as in Win32.
#pragma once

#include <windows.h>

class TPoint : public POINT {
public:
    TPoint() : POINT{0, 0} {}
    TPoint(int x, int y) : POINT{x, y} {}
    TPoint(const POINT& point) : POINT(point) {}
    bool operator==(const TPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const TPoint& other) const { return !(*this == other); }
};

class TSize : public SIZE {
public:
    TSize() : SIZE{0, 0} {}
    TSize(int width, int height) : SIZE{width, height} {}
    TSize(const SIZE& size) : SIZE(size) {}
    bool operator==(const TSize& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const TSize& other) const { return !(*this == other); }
};

class TRect : public RECT {
public:
    TRect() : RECT{0, 0, 0, 0} {}
    TRect(int left, int top, int right, int bottom) : RECT{left, top, right, bottom} {}
    TRect(const RECT& rect) : RECT(rect) {}
    TRect(const TPoint& origin, const TSize& extent)
        : RECT{origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    TPoint TopLeft() const { return TPoint(left, top); }
    TSize Size() const { return TSize(Width(), Height()); }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(const TPoint& point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    bool operator==(const TRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const TRect& other) const { return !(*this == other); }
};
