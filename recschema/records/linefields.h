// The field list of a record line: one description of a level's fields that both the line
// reader and the line writer run, so the columns read and the fields written cannot disagree.
//
// A level lists its fields in line order, each with its member, its kind and its width rule:
//
//   void Line(RecordLine::LineFields& fields) {
//       fields.PointId(workingId, pointId, kIdWidth);
//       fields.Number(height, {NumberKind::Distance, kNumberWidth, 3, Fit::Whole});
//       fields.LeftText(description, Columns(16));
//   }
//
// The reader takes each field at its fixed column: the first field of a line at column 0, each
// next one after the full width of the one before, whatever its text. The writer appends each
// field after what the one before wrote, so an id or a text written whole that is longer than
// its field moves the later columns (line/linewriter.h). Reading never fails (short lines give
// empty fields); writing changes neither the record nor the layout context.
//
// Numbers are kept in internal units (metres, radians, mmHg, degrees Celsius) and carried in
// the line in the unit the layout names for their kind (line/lineunits.h); a blank field is
// the REAL null. A field holding a number beyond the range of a double reads as 0, and the
// writer puts any value that is no finite number in the line's unit as the field's null
// (WritesAsNull), so the line never holds "inf" or "nan".
#pragma once

#include "base/recordfields.h"
#include "records/numberfields.h"
#include "recschema/linecheck.h"

#include <stdint.h>

namespace RecordLine {

// A width that depends on the layout: one for the short layout, one for the long.
struct Width {
    uint32_t shortLayout;
    uint32_t longLayout;
    uint32_t In(const LineUnits& units) const { return units.IsLong() ? longLayout : shortLayout; }
};
constexpr Width Columns(uint32_t width) {
    return Width{width, width};
}
// Point ids: 4 or 16 columns; numbers: 10 or 16.
constexpr Width kIdWidth{4, 16};
constexpr Width kNumberWidth{10, 16};

// The unit a number is carried in: none (a plain number, such as a scale factor), the layout's
// unit of its quantity, or decimal degrees whatever the file's angle unit (latitudes and
// longitudes).
enum class NumberKind { Plain, Distance, Angle, Degrees, Pressure, Temperature };

// How a number field is written (read the same way: the decimal number in the field):
//   Fit::Cut     "%-W.Dlf", cut to the width (the leftmost characters kept)
//   Fit::Whole   "%.Dlf" left-aligned and blank-padded; a longer number is written whole and
//                moves the later columns
//   Fit::Room    at most D decimals, as many as the width holds (records/numberfields.h)
struct NumberForm {
    NumberKind kind;
    Width width;
    int decimals;
    Fit fit;
};

// The most common forms: four decimals cut to the layout's number width.
constexpr NumberForm kDistance{NumberKind::Distance, kNumberWidth, 4, Fit::Cut};
constexpr NumberForm kAngle{NumberKind::Angle, kNumberWidth, 4, Fit::Cut};

class LineFields {
public:
    bool IsReading() const { return reading_; }
    const LineUnits& Units() const { return units_; }
    // The layout context to store settings into while a line is read; null when the caller gave
    // none and always null while writing.
    VVQXInfo* ContextRead() const { return reading_ ? context_ : nullptr; }

    // Columns 0-1: the record type as a number of at least two digits.
    virtual void RecordType(int32_t& type) = 0;
    // A record type the line carries in place of the record's own: written as given, never
    // read (the record keeps its own).
    virtual void LineRecordType(int32_t written) = 0;
    // A text kept as it stands in its columns (the derivation code), right-aligned.
    virtual void RawText(VString*& text, Width width) = 0;
    // A text the line carries in place of the record's own: written as given (right-aligned),
    // passed over when read (the record keeps its own).
    virtual void LineText(const char* written, Width width) = 0;
    // Texts read trimmed; written right- or left-aligned and blank-padded (whole when longer),
    // or left-aligned and cut to the width.
    virtual void RightText(VString*& text, Width width) = 0;
    virtual void LeftText(VString*& text, Width width) = 0;
    virtual void LeftTextCut(VString*& text, Width width) = 0;
    // A point id read into the working id and, as a string of its own, the id as recorded;
    // written right-aligned from the id as recorded.
    virtual void PointId(VString*& working, VString*& recorded, Width width) = 0;
    virtual void Number(double& value, const NumberForm& form) = 0;
    // One-based digit of a zero-based enumeration value ("0" or a blank: the null value).
    virtual void EnumDigit(int32_t& value) = 0;
    virtual void EnumDigit(uint32_t& value) = 0;
    // A one-column integer ("%1d"; a value of two digits takes two columns).
    virtual void Digit(int32_t& value) = 0;
    // One-based hexadecimal digit of a zero-based value ("%X" of value + 1), read in either
    // case; a blank or any other character is the null value.
    virtual void HexDigit(uint32_t& value) = 0;
    // An integer zero-padded to digits columns ("%04d").
    virtual void ZeroPadded(int32_t& value, int digits) = 0;
    // One-character codes of an enumeration (codes[value] for 0 to count - 1); a character
    // that is none of them reads as otherwise, a value without one is written as a blank.
    virtual void CodeCharacter(int32_t& value, const char* codes, int32_t count, int32_t otherwise) = 0;
    // The same codes, where a blank (or a missing column), which a value without a code writes,
    // reads as the null value, so a null enumeration comes back null.
    virtual void CodeCharacterOrNull(int32_t& value, const char* codes, int32_t count, int32_t otherwise) = 0;
    // A grade, slope or super-elevation with its hidden code (records/codedmember.h): read as
    // the coded field reads it; written with the code the value now has, in the long layout
    // as code digit, blank and number, in the short one as the number alone.
    virtual void Coded(double& value, uint32_t& code, double& codedFor, Width width) = 0;
    // Blanks up to the given line length when written; nothing to read.
    virtual void PadTo(uint32_t length) = 0;

    // A northing and an easting in the layout's coordinate order (easting first when it is
    // not 0).
    void NorthEast(double& northing, double& easting, const NumberForm& form) {
        Number(units_.NorthFirst() ? northing : easting, form);
        Number(units_.NorthFirst() ? easting : northing, form);
    }

protected:
    LineFields(bool reading, const LineUnits& units, VVQXInfo* context)
        : reading_(reading), units_(units), context_(context) {}
    ~LineFields() = default;

private:
    bool reading_;
    LineUnits units_;
    VVQXInfo* context_;
};

// Runs a field list over a line: every field into its member.
class LineFieldReader final : public LineFields {
public:
    LineFieldReader(const LineReader& line, const LineUnits& units, VVQXInfo* context)
        : LineFields(true, units, context), line_(line) {}

    void RecordType(int32_t& type) override;
    void LineRecordType(int32_t written) override;
    void RawText(VString*& text, Width width) override;
    void LineText(const char* written, Width width) override;
    void RightText(VString*& text, Width width) override;
    void LeftText(VString*& text, Width width) override;
    void LeftTextCut(VString*& text, Width width) override;
    void PointId(VString*& working, VString*& recorded, Width width) override;
    void Number(double& value, const NumberForm& form) override;
    void EnumDigit(int32_t& value) override;
    void EnumDigit(uint32_t& value) override;
    void Digit(int32_t& value) override;
    void HexDigit(uint32_t& value) override;
    void ZeroPadded(int32_t& value, int digits) override;
    void CodeCharacter(int32_t& value, const char* codes, int32_t count, int32_t otherwise) override;
    void CodeCharacterOrNull(int32_t& value, const char* codes, int32_t count, int32_t otherwise) override;
    void Coded(double& value, uint32_t& code, double& codedFor, Width width) override;
    void PadTo(uint32_t) override {}

private:
    // The next field of the width; the one after it starts width columns on.
    LineField Next(uint32_t width);

    const LineReader& line_;
    uint32_t column_ = 0;
};

// Runs a field list over a line without storing anything: tells whether every field holds
// what its kind reads (include/recschema/linecheck.h). Texts, point ids, derivation codes
// and code characters read anything; the first field that does not read cleanly is kept.
class LineFieldChecker final : public LineFields {
public:
    LineFieldChecker(const LineReader& line, const LineUnits& units)
        : LineFields(true, units, nullptr), line_(line) {}

    // kind rlfNone when every field read cleanly.
    const RecLineFault& Fault() const { return fault_; }

    void RecordType(int32_t&) override { Check(2, IsIntegerField, rlfInteger); }
    void LineRecordType(int32_t) override { Next(2); }
    void RawText(VString*&, Width width) override { Next(width.In(Units())); }
    void LineText(const char*, Width width) override { Next(width.In(Units())); }
    void RightText(VString*&, Width width) override { Next(width.In(Units())); }
    void LeftText(VString*&, Width width) override { Next(width.In(Units())); }
    void LeftTextCut(VString*&, Width width) override { Next(width.In(Units())); }
    void PointId(VString*&, VString*&, Width width) override { Next(width.In(Units())); }
    void Number(double&, const NumberForm& form) override {
        Check(form.width.In(Units()), IsNumberField, rlfNumber);
    }
    void EnumDigit(int32_t&) override { Check(1, IsDigitField, rlfDigit); }
    void EnumDigit(uint32_t&) override { Check(1, IsDigitField, rlfDigit); }
    void Digit(int32_t&) override { Check(1, IsDigitField, rlfDigit); }
    void HexDigit(uint32_t&) override { Check(1, IsHexDigitField, rlfHexDigit); }
    void ZeroPadded(int32_t&, int digits) override {
        Check(static_cast<uint32_t>(digits), IsIntegerField, rlfInteger);
    }
    void CodeCharacter(int32_t&, const char*, int32_t, int32_t) override { Next(1); }
    void CodeCharacterOrNull(int32_t&, const char*, int32_t, int32_t) override { Next(1); }
    void Coded(double&, uint32_t&, double&, Width width) override {
        Check(width.In(Units()), IsCodedField, rlfCoded);
    }
    void PadTo(uint32_t) override {}

private:
    static bool IsHexDigitField(LineField field);
    static bool IsCodedField(LineField field);
    LineField Next(uint32_t width);
    void Check(uint32_t width, bool (*reads)(LineField), RecLineFaultKind kind);

    const LineReader& line_;
    uint32_t column_ = 0;
    RecLineFault fault_ = {0, 0, rlfNone};
};

// Runs a field list into a line: every member as its field.
class LineFieldWriter final : public LineFields {
public:
    LineFieldWriter(LineWriter& line, const LineUnits& units)
        : LineFields(false, units, nullptr), line_(line) {}

    void RecordType(int32_t& type) override;
    void LineRecordType(int32_t written) override;
    void RawText(VString*& text, Width width) override;
    void LineText(const char* written, Width width) override;
    void RightText(VString*& text, Width width) override;
    void LeftText(VString*& text, Width width) override;
    void LeftTextCut(VString*& text, Width width) override;
    void PointId(VString*& working, VString*& recorded, Width width) override;
    void Number(double& value, const NumberForm& form) override;
    void EnumDigit(int32_t& value) override;
    void EnumDigit(uint32_t& value) override;
    void Digit(int32_t& value) override;
    void HexDigit(uint32_t& value) override;
    void ZeroPadded(int32_t& value, int digits) override;
    void CodeCharacter(int32_t& value, const char* codes, int32_t count, int32_t otherwise) override;
    void CodeCharacterOrNull(int32_t& value, const char* codes, int32_t count, int32_t otherwise) override;
    void Coded(double& value, uint32_t& code, double& codedFor, Width width) override;
    void PadTo(uint32_t length) override { line_.PadTo(length); }

private:
    LineWriter& line_;
};

} // namespace RecordLine
