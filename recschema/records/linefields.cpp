// The reader and the writer of record line field lists.
#include "records/linefields.h"

#include "conventional/fieldforms.h"
#include "records/codedmember.h"

namespace RecordLine {

namespace {

// Degrees shares the angle conversion and differs only in the units that UnitsFor supplies. The
// default would also take Plain as a distance, so callers must test for Plain first, as both
// Number methods do.
LineQuantity QuantityOf(NumberKind kind) {
    switch (kind) {
    case NumberKind::Angle:
    case NumberKind::Degrees:
        return LineQuantity::Angle;
    case NumberKind::Pressure:
        return LineQuantity::Pressure;
    case NumberKind::Temperature:
        return LineQuantity::Temperature;
    default:
        return LineQuantity::Distance;
    }
}

// The units a number of the kind is carried in.
LineUnits UnitsFor(NumberKind kind, const LineUnits& units) {
    return kind == NumberKind::Degrees ? InDegrees(units) : units;
}

} // namespace

// Advances by the full width even when the line ends early and the field comes back shorter, which
// keeps later fields at their columns. In the long layout a record type takes columns 0-1, a point
// id 2-17, and the next field starts at 18. Fields that are not stored must still call this.
LineField LineFieldReader::Next(uint32_t width) {
    LineField field = line_.Field(column_, width);
    column_ += width;
    return field;
}

void LineFieldReader::RecordType(int32_t& type) {
    type = ReadInteger(Next(2));
}

void LineFieldReader::LineRecordType(int32_t) {
    Next(2);
}

void LineFieldReader::RawText(VString*& text, Width width) {
    StoreString(&text, Next(width.In(Units())));
}

void LineFieldReader::LineText(const char*, Width width) {
    Next(width.In(Units()));
}

void LineFieldReader::RightText(VString*& text, Width width) {
    StoreText(&text, Next(width.In(Units())));
}

void LineFieldReader::LeftText(VString*& text, Width width) {
    StoreText(&text, Next(width.In(Units())));
}

void LineFieldReader::LeftTextCut(VString*& text, Width width) {
    StoreText(&text, Next(width.In(Units())));
}

// Both strings come from the same columns. The writer uses only the recorded one, so a later
// change to the working id does not reach the line.
void LineFieldReader::PointId(VString*& working, VString*& recorded, Width width) {
    StorePointIdTwice(&working, &recorded, Next(width.In(Units())));
}

// A plain number bypasses FromLine, since it has no unit to convert from.
void LineFieldReader::Number(double& value, const NumberForm& form) {
    double number = ReadNumber(Next(form.width.In(Units())));
    value = form.kind == NumberKind::Plain
                ? number
                : FromLine(QuantityOf(form.kind), number, UnitsFor(form.kind, Units()));
}

void LineFieldReader::EnumDigit(int32_t& value) {
    value = ReadEnumDigit(Next(1));
}

void LineFieldReader::EnumDigit(uint32_t& value) {
    // A null of -1 becomes 0xFFFFFFFF here, which the writer's value + 1 wraps back to "0".
    value = static_cast<uint32_t>(ReadEnumDigit(Next(1)));
}

void LineFieldReader::Digit(int32_t& value) {
    value = ReadInteger(Next(1));
}

void LineFieldReader::HexDigit(uint32_t& value) {
    LineField field = Next(1);
    // Stays -1 when the column is missing or holds no hexadecimal digit.
    int32_t digit = -1;
    if (field.length > 0) {
        char c = field.text[0];
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    }
    // 'A' gives 10 and is stored as 9. Both '0' and "no digit" end as -1, stored as 0xFFFFFFFF,
    // the null value.
    value = static_cast<uint32_t>(digit < 0 ? -1 : digit - 1);
}

void LineFieldReader::ZeroPadded(int32_t& value, int digits) {
    value = ReadInteger(Next(static_cast<uint32_t>(digits)));
}

void LineFieldReader::CodeCharacter(int32_t& value, const char* codes, int32_t count, int32_t otherwise) {
    value = ReadCodeCharacter(Next(1), codes, count, otherwise);
}

void LineFieldReader::CodeCharacterOrNull(int32_t& value, const char* codes, int32_t count,
                                          int32_t otherwise) {
    LineField field = Next(1);
    // The length is tested first so that a missing column's text is not read. The blank must be
    // caught before the lookup, which would turn it into the otherwise value.
    value = field.length == 0 || field.text[0] == ' ' ? static_cast<int32_t>(kNullEnumValue)
                                                      : ReadCodeCharacter(field, codes, count, otherwise);
}

void LineFieldReader::Coded(double& value, uint32_t& code, double& codedFor, Width width) {
    RecordClass::ReadCoded(Next(width.In(Units())), value, code, codedFor);
}

// Has to step exactly as LineFieldReader::Next does, or faults would be reported for columns the
// reader does not use.
LineField LineFieldChecker::Next(uint32_t width) {
    LineField field = line_.Field(column_, width);
    column_ += width;
    return field;
}

// Keeps the first fault only: after one is found, later fields still advance the column but are no
// longer tested. The start column is saved before Next moves it, and the length reported is that
// of the field found, which can be less than the width on a short line.
void LineFieldChecker::Check(uint32_t width, bool (*reads)(LineField), RecLineFaultKind kind) {
    uint32_t column = column_;
    LineField field = Next(width);
    if (fault_.kind != rlfNone || reads(field)) return;
    fault_ = RecLineFault{column, field.length, kind};
}

// A missing or blank column passes because HexDigit reads it as null rather than as an error.
bool LineFieldChecker::IsHexDigitField(LineField field) {
    if (field.length == 0) return true;
    char c = field.text[0];
    return c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A plain number, or a code digit, a blank and a number (or blanks), as ParseCodedValue
// reads them.
bool LineFieldChecker::IsCodedField(LineField field) {
    // After trimming, "1 0" splits into code '1' and number "0", "6 12" fails because codes end at
    // 5, and "12.5" has no blank in second place, so it is tested whole as a number.
    LineField trimmed = Trimmed(field);
    if (trimmed.length >= 2 && trimmed.text[1] == ' ')
        return trimmed.text[0] >= '0' && trimmed.text[0] <= '5' &&
               IsNumberField(LineField{trimmed.text + 2, trimmed.length - 2});
    return IsNumberField(trimmed);
}

// Two digits are a minimum, so a type of 100 or more takes three columns and moves the later
// fields, even when over-long texts are being cut.
void LineFieldWriter::RecordType(int32_t& type) {
    line_.RecordType(type);
}

void LineFieldWriter::LineRecordType(int32_t written) {
    line_.RecordType(written);
}

void LineFieldWriter::RawText(VString*& text, Width width) {
    line_.RightAligned(TextOf(text), width.In(Units()));
}

void LineFieldWriter::LineText(const char* written, Width width) {
    line_.RightAligned(written, width.In(Units()));
}

void LineFieldWriter::RightText(VString*& text, Width width) {
    line_.RightAligned(TextOf(text), width.In(Units()));
}

void LineFieldWriter::LeftText(VString*& text, Width width) {
    line_.LeftAligned(TextOf(text), width.In(Units()));
}

void LineFieldWriter::LeftTextCut(VString*& text, Width width) {
    WriteLeftCut(line_, TextOf(text), width.In(Units()));
}

void LineFieldWriter::PointId(VString*&, VString*& recorded, Width width) {
    line_.RightAligned(TextOf(recorded), width.In(Units()));
}

void LineFieldWriter::Number(double& value, const NumberForm& form) {
    // The converted number goes into a local, so the member stays in internal units after writing.
    double number = form.kind == NumberKind::Plain
                        ? value
                        : ToLine(QuantityOf(form.kind), value, UnitsFor(form.kind, Units()));
    WriteNumber(line_, number, form.width.In(Units()), form.decimals, form.fit);
}

void LineFieldWriter::EnumDigit(int32_t& value) {
    line_.EnumDigit(static_cast<uint32_t>(value));
}

void LineFieldWriter::EnumDigit(uint32_t& value) {
    line_.EnumDigit(value);
}

void LineFieldWriter::Digit(int32_t& value) {
    WriteDigit(line_, value);
}

void LineFieldWriter::HexDigit(uint32_t& value) {
    // The unsigned addition wraps the null value 0xFFFFFFFF to "0", while 9 gives "A" and 14 gives
    // "F". A value of 15 gives "10", which takes two columns and moves the later ones.
    line_.Printf("%X", static_cast<unsigned>(value + 1));
}

void LineFieldWriter::ZeroPadded(int32_t& value, int digits) {
    WriteZeroPadded(line_, value, digits);
}

void LineFieldWriter::CodeCharacter(int32_t& value, const char* codes, int32_t count, int32_t) {
    WriteCodeCharacter(line_, value, codes, count);
}

// Same output as CodeCharacter; the two differ only in how a blank is read back.
void LineFieldWriter::CodeCharacterOrNull(int32_t& value, const char* codes, int32_t count, int32_t) {
    WriteCodeCharacter(line_, value, codes, count);
}

// The code is worked out afresh and not stored back, so code and codedFor stay as they were. If
// 2.5 was read with code 3 and the value has since been set to -100, its bits no longer match
// codedFor and code 2 is written.
void LineFieldWriter::Coded(double& value, uint32_t& code, double& codedFor, Width width) {
    WriteCodedValue(line_, width.In(Units()), value, RecordClass::CurrentCode(value, code, codedFor),
                    Units().IsLong());
}

} // namespace RecordLine
