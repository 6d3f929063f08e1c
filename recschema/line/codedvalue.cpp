// Reading and writing coded fields of the record line.
#include "line/codedvalue.h"

namespace RecordLine {

uint32_t CodeForValue(double value) {
    // The null, and any other value the line writes as blank (another NaN, an infinity).
    if (WritesAsNull(value)) return cvNoValue;
    if (value == 0.0) return cvZero;
    if (value == 100.0) return cvPlus100;
    if (value == -100.0) return cvMinus100;
    return cvNumber;
}

CodedValue ParseCodedValue(LineField field) {
    // Leading blanks and the line end only: the blank after a code digit must stay.
    const char* text = field.text;
    uint32_t length = field.length;
    while (length > 0 && *text == ' ') {
        ++text;
        --length;
    }
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        --length;
    LineField rest{text, length};
    if (IsBlankField(rest)) return CodedValue{NullReal(), cvNoValue};

    if (length >= 2 && text[1] == ' ') {
        CodedValue coded{ReadNumber(LineField{text + 2, length - 2}), static_cast<uint32_t>(text[0] - '0')};
        switch (coded.code) {
        case cvZero:
            coded.value = 0.0;
            break;
        case cvPlus100:
            coded.value = 100.0;
            break;
        case cvMinus100:
            coded.value = -100.0;
            break;
        case cvNoValue:
            coded.value = NullReal();
            break;
        default:
            break;
        }
        return coded;
    }
    double value = ReadNumber(rest);
    return CodedValue{value, CodeForValue(value)};
}

void WriteCodedValue(LineWriter& writer, uint32_t width, double value, uint32_t code, bool longLayout) {
    if (WritesAsNull(value)) {
        writer.Blanks(width);
        return;
    }
    if (!longLayout) {
        writer.Number(value, width);
        return;
    }
    if (code > cvNumber4 || width < 2) {
        writer.Blanks(width);
        return;
    }
    writer.Printf("%u ", static_cast<unsigned>(code));
    writer.Number(value, width - 2);
}

} // namespace RecordLine
