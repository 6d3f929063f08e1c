// Building a fixed-width record line into the caller's buffer, field by field, without ever
// writing past the buffer.
//
// The writer keeps the length the line would have; what does not fit the buffer is dropped
// and the text in the buffer is always NUL-terminated. FormatRecordLine runs a line's field
// writes once with over-long ids and texts written whole (they move the later columns to the
// right); when that line would not fit the buffer, it runs them again with every over-long
// field cut to its width, so the later columns keep their places and their values; a buffer
// shorter than even that line gets as much of it as fits.
//
// The field forms of the record lines, as printf would write them:
//   "%02d" record type             RecordType
//   "%2s", "%16s", "%04s" (blanks)  RightAligned (point ids, the derivation code)
//   "%-16s", "%-60s"                LeftAligned (feature codes, descriptions, notes)
//   "%-16.4lf", rounded to fewer    Number (null: blanks)
//   decimals when wider
// Every number field writes a value that is no finite number (the REAL null, any other NaN,
// an infinity, a finite value that overflowed in the line's unit) as the field's null, so a
// line never holds "inf" or "nan" (WritesAsNull).
//   "%1d" of value + 1              EnumDigit
//   other integer forms             Printf
#pragma once

#include <math.h>
#include <stdint.h>

namespace RecordLine {

// The rule of every number field: a value in the line's unit that is not a finite number is
// written as the field's null.
inline bool WritesAsNull(double lineValue) {
    return !isfinite(lineValue);
}

class LineWriter {
public:
    // cutOverlong: write over-long ids and texts cut to their widths instead of whole.
    LineWriter(char* out, uint32_t size, bool cutOverlong);

    // The length of the line written so far, including what did not fit the buffer.
    uint32_t Length() const { return length_; }
    // True when the whole line and its terminating NUL fit the buffer.
    bool Fits() const { return length_ < size_; }

    void Append(const char* text, uint32_t count);
    void Append(const char* text);
    void Blanks(uint32_t count);
    // Blanks up to the given line length; nothing when the line is already that long.
    void PadTo(uint32_t length);
    // Bounded printf-style output of one field (integer forms such as "%05d").
    void Printf(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

    // The record type: a decimal number of at least two digits, zero-padded.
    void RecordType(int32_t type);
    // Right-aligned and blank-padded to width; a null text gives blanks.
    void RightAligned(const char* text, uint32_t width);
    // Left-aligned and blank-padded to width; a null text gives blanks.
    void LeftAligned(const char* text, uint32_t width);
    // A number in the line's unit: blanks when WritesAsNull, otherwise four decimals (as many
    // as the width holds, rounded), left-aligned and blank-padded; integer digits wider than
    // the field are cut to the width (the leftmost characters kept).
    void Number(double value, uint32_t width);
    // One-based digit of a zero-based enumeration value; the null value 0xFFFFFFFF gives "0".
    void EnumDigit(uint32_t value);

private:
    void Aligned(const char* text, uint32_t width, bool right);

    char* out_;
    uint32_t size_;
    uint32_t length_ = 0;
    bool cutOverlong_;
};

// Writes a whole line into out (size bytes, NUL included) as described above. build is
// called with a LineWriter once or twice and must write the same fields each time.
template <class Build>
uint32_t FormatRecordLine(char* out, uint32_t size, Build&& build) {
    if (!out || size == 0) return 0;
    LineWriter whole(out, size, false);
    build(whole);
    if (whole.Fits()) return whole.Length();
    LineWriter cut(out, size, true);
    build(cut);
    return cut.Length();
}

} // namespace RecordLine
