// Typed profile values: parsing and formatting of each kind over the private-profile calls.
#include "framework/profile.h"
#include "baselib/asciicase.h"

#include <ctype.h>
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace {

// What the Windows call answers for a missing key.
const char kNoValue[] = "%$^&";
// ReadString cuts longer values to 299 characters and the closing NUL.
const int kStringBuffer = 300;
// Limits the text of typed values to 1023 characters, both when ReadValue reads it and when Format
// builds it.
const int kTypedBuffer = 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Stops at the closing NUL at the latest, because NUL is not a blank.
const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

std::string Lower(const std::string& text) {
    return baselib::AsciiLowered(text);
}

// 1 true, 0 false, -1 no flag.
int ParseFlag(const std::string& word) {
    static const char* const falseWords[] = {"no", "off", "0", "false"};
    static const char* const trueWords[] = {"yes", "on", "1", "true"};
    // The whole word has to match: "YES" gives 1, while "yes please" and an empty word give -1.
    std::string lower = Lower(word);
    for (const char* w : falseWords)
        if (lower == w) return 0;
    for (const char* w : trueWords)
        if (lower == w) return 1;
    return -1;
}

// The attribute lets the compiler check the arguments against the format by the GNU rules.
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[kTypedBuffer];
    va_list arguments;
    va_start(arguments, format);
    // Longer output is cut, never written past the buffer, and still ends in a NUL.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// One colour part: blanks, the part's letter, blanks, '=', blanks, then the number.
bool ParseColorPart(std::string part, char letter, int& value) {
    const char* p = SkipBlanks(part.c_str());
    // The letter is optional and may be in either case, so "r = 12" and "12" both give 12. The
    // letter argument itself must be upper case.
    if (toupper(static_cast<unsigned char>(*p)) == letter) {
        p = SkipBlanks(p + 1);
        if (*p == '=') p = SkipBlanks(p + 1);
    }
    value = int(strtol(p, nullptr, 10));
    // One colour part has to fit in a byte: 255 passes and 256 fails. The value has been stored
    // even then, so callers must look at the result first.
    return value >= 0 && value <= 255;
}

// Splits like strtok: skips leading delimiters, takes the token, steps over one delimiter.
bool NextToken(const std::string& text, size_t& position, const char* delimiters, std::string& token) {
    size_t start = text.find_first_not_of(delimiters, position);
    if (start == std::string::npos) return false;
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::string::npos) end = text.size();
    token = text.substr(start, end - start);
    // At the end of the text the position stays there, so the next call finds no token and answers
    // false.
    position = end < text.size() ? end + 1 : end;
    return true;
}

} // namespace

int SProfile::GetString(const char* section, const char* key, const char* defaultText, char* buffer,
                        int size) const {
    return int(GetPrivateProfileStringA(section, key, defaultText, buffer, DWORD(size), file_.c_str()));
}

// An empty value counts as present here, unlike in ReadValue. With a length of 4, nine bytes are
// read into, and a value "abcdef" reaches the caller as "abc".
bool SProfile::ReadStringBuf(const char* section, const char* key, char* buffer, int length) const {
    if (!buffer || length <= 0) return false;
    // Read into room for the missing-key marker too, so a short buffer cannot cut the marker
    // and report a missing key as present.
    std::vector<char> text(size_t(length) + sizeof kNoValue, '\0');
    GetString(section, key, kNoValue, text.data(), int(text.size()));
    if (strcmp(text.data(), kNoValue) == 0) return false;
    memcpy(buffer, text.data(), size_t(length));
    // Ends a value that was cut by the copy; a shorter one brought its own NUL along.
    buffer[length - 1] = '\0';
    return true;
}

// A missing key and an empty value both give an empty string; ReadStringBuf tells them apart.
std::string SProfile::ReadString(const char* section, const char* key) const {
    char text[kStringBuffer];
    GetString(section, key, kNoValue, text, sizeof text);
    return strcmp(text, kNoValue) == 0 ? std::string() : std::string(text);
}

// The common first step of the typed readers. A missing key and an empty value both fail, and text
// is then left as it was, which lets the typed readers leave their own results alone too.
bool SProfile::ReadValue(const char* section, const char* key, std::string& text) const {
    char value[kTypedBuffer];
    GetString(section, key, kNoValue, value, sizeof value);
    if (value[0] == '\0' || strcmp(value, kNoValue) == 0) return false;
    text = value;
    return true;
}

bool SProfile::ReadLong(const char* section, const char* key, long& value) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long number = strtol(text.c_str(), &end, 10);
    // The whole text must be the number: "12" passes, "12x" fails at the leftover "x", and "abc"
    // fails because nothing was converted.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
    value = number;
    return true;
}

bool SProfile::ReadShort(const char* section, const char* key, short& value) const {
    long number = 0;
    // The range is checked on the long, before narrowing: 32767 passes, while 40000 fails and
    // leaves the caller's value alone.
    if (!ReadLong(section, key, number) || number < -32768 || number > 32767) return false;
    value = short(number);
    return true;
}

bool SProfile::ReadULong(const char* section, const char* key, unsigned long& value, int radix) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    // The C conversion would wrap a negative number round to a large unsigned one.
    if (*SkipBlanks(text.c_str()) == '-') return false;
    char* end = nullptr;
    errno = 0;
    // The radix must be the one the value was written with: "ff" needs 16 to give 255, and with 10
    // it fails. With 16 a leading "0x" is accepted as well.
    unsigned long number = strtoul(text.c_str(), &end, radix);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
    value = number;
    return true;
}

bool SProfile::ReadUShort(const char* section, const char* key, unsigned short& value, int radix) const {
    unsigned long number = 0;
    // 65535 is the largest value accepted.
    if (!ReadULong(section, key, number, radix) || number >= 0x10000) return false;
    value = static_cast<unsigned short>(number);
    return true;
}

bool SProfile::ReadLongDouble(const char* section, const char* key, long double& value) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    char* end = nullptr;
    long double number = strtold(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return false;
    value = number;
    return true;
}

bool SProfile::ReadDouble(const char* section, const char* key, double& value) const {
    long double number = 0;
    if (!ReadLongDouble(section, key, number)) return false;
    value = double(number);
    return true;
}

bool SProfile::ReadBool(const char* section, const char* key, bool& value) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    int flag = ParseFlag(text);
    if (flag < 0) return false;
    // Only 0 and 1 get this far; a word that is no flag has already returned without touching
    // value.
    value = flag == 1;
    return true;
}

// The names array must end in a null pointer, which stops the search. The index of the first match
// is stored; without a match index keeps its old value.
bool SProfile::ReadChoice(const char* section, const char* key, const char* const* names, int& index,
                          bool ignoreCase) const {
    std::string text;
    if (!names || !ReadValue(section, key, text)) return false;
    for (int i = 0; names[i]; ++i) {
        bool same = ignoreCase ? _stricmp(names[i], text.c_str()) == 0 : strcmp(names[i], text.c_str()) == 0;
        if (same) {
            index = i;
            return true;
        }
    }
    return false;
}

bool SProfile::ReadColor(const char* section, const char* key, COLORREF& color) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    size_t first = text.find(',');
    size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    // Both commas are required, since the parts are told apart by their order: red, green, blue.
    if (second == std::string::npos) return false;
    int red, green, blue;
    if (!ParseColorPart(text.substr(0, first), 'R', red) ||
        !ParseColorPart(text.substr(first + 1, second - first - 1), 'G', green) ||
        !ParseColorPart(text.substr(second + 1), 'B', blue))
        return false;
    // Red is the lowest byte of a COLORREF: "R=255,G=128,B=0" gives 255 + 128 * 256 = 33023, which
    // is 0x0080FF.
    color = COLORREF(red + green * 256 + blue * 65536);
    return true;
}

// Looks only at the '=' signs and ignores the letters before them, so one parser serves points,
// sizes and rectangles: "X=10,Y=20" gives 10 and 20. On failure some numbers may already be
// stored, which is why the callers pass local arrays.
bool SProfile::ReadNumbers(const char* section, const char* key, int* numbers, int count) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = text.find('=', at);
        // With '=' as the last character, text[at + 1] is the string's closing NUL, which is no
        // digit.
        if (at == std::string::npos || !isdigit(static_cast<unsigned char>(text[at + 1]))) return false;
        // Steps past this '=' so that the next search finds the following one.
        ++at;
        numbers[i] = int(strtol(text.c_str() + at, nullptr, 10));
    }
    return true;
}

bool SProfile::ReadPoint(const char* section, const char* key, POINT& point) const {
    int numbers[2];
    if (!ReadNumbers(section, key, numbers, 2)) return false;
    point.x = numbers[0];
    point.y = numbers[1];
    return true;
}

// Reads what WriteSize writes: "W=30,H=40" parses like a point because the letters are not
// checked.
bool SProfile::ReadPoint(const char* section, const char* key, SIZE& size) const {
    POINT point;
    if (!ReadPoint(section, key, point)) return false;
    size.cx = point.x;
    size.cy = point.y;
    return true;
}

bool SProfile::ReadRect(const char* section, const char* key, RECT& rect) const {
    int numbers[4];
    if (!ReadNumbers(section, key, numbers, 4)) return false;
    rect.left = numbers[0];
    rect.top = numbers[1];
    // The profile holds width and height, not the far edges: "L=10,T=20,W=300,H=200" gives right
    // 310 and bottom 220.
    rect.right = numbers[0] + numbers[2];
    rect.bottom = numbers[1] + numbers[3];
    return true;
}

bool SProfile::ReadFont(const char* section, const char* key, LOGFONTA& font) const {
    std::string text;
    if (!ReadValue(section, key, text)) return false;
    text += '\n';
    std::string fields[11];
    size_t position = 0;
    // A run of delimiters counts as one, so an empty field would shift all later ones. WriteFont
    // therefore puts at least "N" in the style field.
    for (int i = 0; i < 10; ++i)
        if (!NextToken(text, position, " ,\t\n", fields[i])) return false;
    // The face name is split only at the newline, so "MS Sans Serif" stays whole.
    if (!NextToken(text, position, "\n", fields[10])) return false;

    LOGFONTA read = {};
    auto number = [&](int i) { return long(strtol(fields[i].c_str(), nullptr, 10)); };
    read.lfHeight = number(0);
    read.lfWidth = number(1);
    const std::string& style = fields[2];
    // The letters may stand in any order but must be upper case: "BI" is bold italic. A style
    // without 'B', such as "N", gives normal weight.
    read.lfWeight = style.find('B') != std::string::npos ? FW_BOLD : FW_NORMAL;
    read.lfItalic = style.find('I') != std::string::npos;
    read.lfUnderline = style.find('U') != std::string::npos;
    read.lfStrikeOut = style.find('S') != std::string::npos;
    read.lfEscapement = number(3);
    read.lfOrientation = number(4);
    read.lfCharSet = BYTE(number(5));
    read.lfOutPrecision = BYTE(number(6));
    read.lfClipPrecision = BYTE(number(7));
    read.lfQuality = BYTE(number(8));
    read.lfPitchAndFamily = BYTE(number(9));
    // The structure was zeroed above, so leaving out the last character keeps the name
    // NUL-terminated.
    strncpy(read.lfFaceName, fields[10].c_str(), LF_FACESIZE - 1);
    // The font is built aside and handed over at the end, so a missing field leaves the caller's
    // font unchanged.
    font = read;
    return true;
}

// An empty place keeps the caller's value but still counts: "5,,7" sets values[0] to 5 and
// values[2] to 7, leaves values[1] alone and gives a count of 3. Entries beyond maximum are
// ignored.
bool SProfile::ReadIntArray(const char* section, const char* key, int* values, int maximum,
                            int& count) const {
    std::string text;
    if (!values || !ReadValue(section, key, text)) return false;
    const char* p = text.c_str();
    int index = 0;
    while (index < maximum) {
        p = SkipBlanks(p);
        if (*p == ',') {
            ++p;
            ++index;
        } else if (isdigit(static_cast<unsigned char>(*p))) {
            char* end = nullptr;
            values[index++] = int(strtol(p, &end, 10));
            // Anything between the number and the next comma is skipped; without another comma the
            // list ends here.
            p = strchr(end, ',');
            if (!p) break;
            ++p;
        } else {
            // The end of the text or a word that is no number ends the list; what was read before
            // it still counts as success.
            break;
        }
    }
    count = index;
    return true;
}

// Empty places work as in ReadIntArray: "yes,,no" over false, true, true gives true, true, false
// and a count of 3. A word that is no flag fails the whole read instead of ending the list.
bool SProfile::ReadBoolArray(const char* section, const char* key, bool* flags, int maximum,
                             int& count) const {
    std::string text;
    if (!flags || maximum < 0 || !ReadValue(section, key, text)) return false;
    // Read into a copy, so that a word that is no flag leaves the caller's flags alone.
    std::vector<char> read(flags, flags + maximum);
    const char* p = text.c_str();
    int index = 0;
    while (index < maximum) {
        p = SkipBlanks(p);
        if (*p == ',') {
            ++p;
            ++index;
            continue;
        }
        if (*p == '\0') break;
        const char* end = p;
        // A word ends at a blank or comma; whatever follows a blank is skipped up to the next
        // comma.
        while (*end && !IsBlank(*end) && *end != ',')
            ++end;
        int flag = ParseFlag(std::string(p, end));
        if (flag < 0) return false;
        read[size_t(index++)] = flag == 1;
        p = strchr(end, ',');
        if (!p) break;
        ++p;
    }
    // Copies all places back; those the text did not set still hold the caller's own flags.
    for (int i = 0; i < maximum; ++i)
        flags[i] = read[size_t(i)] != 0;
    count = index;
    return true;
}

// A null text makes the Windows call delete the key, so callers that mean an empty value must pass
// "".
bool SProfile::WriteString(const char* section, const char* key, const char* text) {
    return WritePrivateProfileStringA(section, key, text, file_.c_str()) != 0;
}

bool SProfile::WriteLong(const char* section, const char* key, long value) {
    return WriteString(section, key, Format("%ld", value).c_str());
}

bool SProfile::WriteULong(const char* section, const char* key, unsigned long value, int radix) {
    // The digits table has 36 characters, and a radix below 2 would divide by zero or never
    // finish.
    if (radix < 2 || radix > 36) return false;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char text[40];
    char* p = text + sizeof text - 1;
    *p = '\0';
    // Builds the digits from the end of the buffer backwards: 255 with radix 16 gives 'f', then 15
    // gives 'f', so "ff". Testing at the end lets 0 come out as "0". A 32-bit value needs at most
    // 32 digits, which fit.
    do {
        *--p = digits[value % unsigned(radix)];
        value /= unsigned(radix);
    } while (value);
    return WriteString(section, key, p);
}

bool SProfile::WriteLongDouble(const char* section, const char* key, long double value) {
    // Twenty significant digits are more than the 17 a double needs to come back unchanged.
    return WriteString(section, key, Format("%1.20Lg", value).c_str());
}

bool SProfile::WriteDouble(const char* section, const char* key, double value) {
    return WriteLongDouble(section, key, static_cast<long double>(value));
}

bool SProfile::WriteBool(const char* section, const char* key, bool value) {
    return WriteString(section, key, value ? "yes" : "no");
}

bool SProfile::WriteChoice(const char* section, const char* key, const char* const* names, int index) {
    if (!names || index < 0) return false;
    // Walks up to the index so that a list ending earlier is never read past its null pointer.
    // With two names, index 3 fails here and index 2 fails at the check below.
    for (int i = 0; i < index; ++i)
        if (!names[i]) return false;
    return names[index] && WriteString(section, key, names[index]);
}

bool SProfile::WriteColor(const char* section, const char* key, COLORREF color) {
    return WriteString(
        section, key, Format("R=%d,G=%d,B=%d", GetRValue(color), GetGValue(color), GetBValue(color)).c_str());
}

bool SProfile::WritePoint(const char* section, const char* key, const POINT& point) {
    return WriteString(section, key, Format("X=%ld,Y=%ld", point.x, point.y).c_str());
}

bool SProfile::WriteSize(const char* section, const char* key, const SIZE& size) {
    return WriteString(section, key, Format("W=%ld,H=%ld", size.cx, size.cy).c_str());
}

bool SProfile::WriteRect(const char* section, const char* key, const RECT& rect) {
    // Width and height are stored, which ReadRect adds back to the left and top edges.
    return WriteString(
        section, key,
        Format("L=%ld,T=%ld,W=%ld,H=%ld", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
            .c_str());
}

bool SProfile::WriteFont(const char* section, const char* key, const LOGFONTA& font) {
    // Only bold or not is kept: a weight of 600 is written as "N" and comes back as FW_NORMAL.
    std::string style = font.lfWeight >= FW_BOLD ? "B" : "N";
    if (font.lfItalic) style += 'I';
    if (font.lfUnderline) style += 'U';
    if (font.lfStrikeOut) style += 'S';
    // One character longer than lfFaceName and zeroed, so that a name filling its whole field
    // still ends in a NUL.
    char face[LF_FACESIZE + 1] = "";
    strncpy(face, font.lfFaceName, LF_FACESIZE);
    return WriteString(section, key,
                       Format("%ld,%ld,%s,%ld,%ld,%d,%d,%d,%d,%d,%s", font.lfHeight, font.lfWidth,
                              style.c_str(), font.lfEscapement, font.lfOrientation, font.lfCharSet,
                              font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,
                              font.lfPitchAndFamily, face)
                           .c_str());
}

// Null values or a count of 0 write an empty text, for which ReadIntArray answers false, not a
// count of 0.
bool SProfile::WriteIntArray(const char* section, const char* key, const int* values, int count) {
    std::string text;
    for (int i = 0; values && i < count; ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return WriteString(section, key, text.c_str());
}

bool SProfile::WriteBoolArray(const char* section, const char* key, const bool* flags, int count) {
    std::string text;
    // Writes words that ParseFlag knows, so that ReadBoolArray can read the list back.
    for (int i = 0; flags && i < count; ++i)
        text += std::string(i ? "," : "") + (flags[i] ? "yes" : "no");
    return WriteString(section, key, text.c_str());
}

bool SProfile::DeleteSection(const char* section) {
    // A null key makes the Windows call remove the section together with its keys.
    return WritePrivateProfileStringA(section, nullptr, nullptr, file_.c_str()) != 0;
}
