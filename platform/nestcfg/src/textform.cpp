// Parsing and formatting of the file's own and plain lines.
#include "textform.h"

#include "document.h"
#include "names.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

namespace nestcfg {

namespace {

// Reads a document file's text into a tree of sections and entries, and writes such a tree back as
// text. ParseDocumentText cuts the text into lines and feeds them in order to one Reader, which
// sorts them into own and plain lines by their first bytes and stops at the first line it refuses.
// Finish has to follow the last line, since only there does a text that ended inside its two
// opening lines show. FormatDocumentText first settles which entries may stay plain, then writes
// the version lines, the own sections and the plain ones. The encoding and decoding functions form
// pairs, so a change to one needs its counterpart changed too.
const char kVersionSection[] = "Version_I";
const char kVersionEntry[] = "version";
const char kVersionValue[] = "1";
// The column of "=" on an own entry line: names are padded with blanks to this width.
constexpr size_t kNameWidth = 21;
// Longer length prefixes are not ours (and would overflow).
constexpr size_t kMaxLengthDigits = 9;

// Used by the writer to pad and by the reader to recognise lost padding, so both must agree.
// "version" has 7 bytes and gets 14 blanks; a name of 21 bytes or more gets none, and the test
// keeps the unsigned subtraction from wrapping.
size_t NamePadding(size_t nameLength) {
    return nameLength < kNameWidth ? kNameWidth - nameLength : 0;
}

bool IsHeaderText(const std::string& text) {
    return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

// The size test keeps a lone double quote from counting as both the opening and the closing one.
bool IsQuoted(const std::string& value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// ---- values ----

bool NeedsOwnQuotes(const std::string& value) {
    // An empty value has no first or last byte to look at, and is written bare.
    if (value.empty()) return false;
    // A backslash alone is no reason to quote: C:\JOBS is written as it is, because DecodeOwnValue
    // resolves escapes only inside quotes. A leading double quote does need the quotes, or reading
    // would take it for the start of a quoted text.
    return IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"' ||
           value.find_first_of("\r\n") != std::string::npos;
}

// Double quotes inside the value are not escaped. The value "a" with its own quotes is written as
// ""a"", and reading drops just the first and the last byte, so the inner pair comes back.
std::string EncodeOwnValue(const std::string& value) {
    if (!NeedsOwnQuotes(value)) return value;
    std::string encoded = "\"";
    for (char c : value) {
        if (c == '\\')
            encoded += "\\\\";
        else if (c == '\r')
            encoded += "\\r";
        else if (c == '\n')
            encoded += "\\n";
        else
            encoded += c;
    }
    return encoded + "\"";
}

// Text without a leading double quote is taken literally, backslashes included. After a false
// answer the value may hold the part decoded so far and must not be used.
bool DecodeOwnValue(const std::string& text, std::string* value) {
    if (text.empty() || text.front() != '"') {
        *value = text;
        return true;
    }
    if (!IsQuoted(text)) return false;
    value->clear();
    // Runs from behind the opening quote to just before the closing one.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            *value += text[i];
            continue;
        }
        // A backslash directly before the closing quote has nothing to escape; without this test
        // the closing quote would be taken as the escaped character.
        if (i + 2 >= text.size()) return false;
        char escaped = text[++i];
        if (escaped == '\\')
            *value += '\\';
        else if (escaped == 'r')
            *value += '\r';
        else if (escaped == 'n')
            *value += '\n';
        else
            return false;
    }
    return true;
}

// A value that is itself quoted gets a second pair, because reading takes one pair off. A value
// with only a leading quote, such as "x, can go bare: DecodePlainValue removes quotes only as a
// pair.
std::string EncodePlainValue(const std::string& value) {
    bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    return quote ? "\"" + value + "\"" : value;
}

// Blanks are trimmed before the quotes are looked at, so those outside the quotes are dropped and
// those inside them survive.
std::string DecodePlainValue(const std::string& text) {
    std::string value = TrimBlanks(text);
    return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

// ---- reading ----

// The offending text as a refusal quotes it: at most 60 bytes, bytes outside printable ASCII
// as \xNN.
std::string Quoted(const std::string& text) {
    const size_t kShown = 60;
    std::string shown = "\"";
    // The limit counts bytes of the text, not of the output, where one byte can take four
    // characters as \xNN.
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Where char is signed, a byte such as 0x8F would otherwise be negative and print with
        // more than two hex digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            shown += char(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown + (text.size() > kShown ? "\"..." : "\"");
}

// Takes the lines one at a time and fills the root as it goes. Own and plain lines each have a
// current section of their own, so a plain header does not redirect the own entries after it.
// Plain lines are accepted in whatever state the own lines are, and do not advance it.
class Reader {
public:
    explicit Reader(Section& root) : root_(root) {}

    ParseResult Line(const std::string& line, bool terminated);
    ParseResult Finish() {
        // A text with no own line at all, an empty one included, is complete without version
        // lines. A single own line makes both of them necessary: a text holding just
        // "11,[Version_I]" is refused here.
        if (sawOwnLines_ && state_ != OwnState::Body) return Refuse("the file ends before its version entry");
        return ParseResult::Ok;
    }
    // What is wrong, once a line was refused.
    const std::string& Problem() const { return problem_; }

private:
    // The states are passed in this order and never left backwards; sections and entries are
    // accepted from own lines only in Body.
    enum class OwnState { VersionHeader, VersionEntry, Body };

    ParseResult OwnLine(const std::string& line, size_t digits, bool terminated);
    ParseResult OwnHeader(const std::string& inner);
    ParseResult OwnEntry(const std::string& name, const std::string& rawValue);
    ParseResult PlainLine(const std::string& line);
    bool EnterSection(const std::string& path, Section** current);
    ParseResult PutEntry(Section* section, const std::string& name, const std::string& value, bool plain);
    // Hands the result back so that a caller can refuse and return in one statement.
    ParseResult Refuse(const std::string& problem, ParseResult result = ParseResult::Damaged) {
        problem_ = problem;
        return result;
    }
    ParseResult EnterOrRefuse(const std::string& path, Section** current) {
        return EnterSection(path, current) ? ParseResult::Ok
                                           : Refuse("the section path " + Quoted(path) + " is not valid");
    }

    Section& root_;
    OwnState state_ = OwnState::VersionHeader;
    bool sawOwnLines_ = false;
    // Both section pointers stay null until a header of their kind was read, which is how PutEntry
    // notices an entry that stands before one.
    Section* ownSection_ = nullptr;
    Section* plainSection_ = nullptr;
    std::string problem_;
};

// Answers 0 for a line that is not an own one. "10=x" is plain because no comma follows the
// digits, and so is a line with a blank before its digits.
size_t LengthDigits(const std::string& line) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    return (digits > 0 && digits < line.size() && line[digits] == ',') ? digits : 0;
}

ParseResult Reader::Line(const std::string& line, bool terminated) {
    size_t digits = LengthDigits(line);
    return digits ? OwnLine(line, digits, terminated) : PlainLine(line);
}

// An unterminated last line must match its length exactly: that is where a cut file ends.
ParseResult Reader::OwnLine(const std::string& line, size_t digits, bool terminated) {
    sawOwnLines_ = true;
    // Checked before the conversion: nine digits reach 999999999 at most, which fits the 32 bits
    // of an unsigned long on Windows.
    if (digits > kMaxLengthDigits)
        return Refuse("the length " + Quoted(line.substr(0, digits)) + " has more than " +
                      std::to_string(kMaxLengthDigits) + " digits");
    size_t length = strtoul(line.substr(0, digits).c_str(), nullptr, 10);
    std::string text = line.substr(digits + 1);
    size_t equals = text.find('=');
    std::string lengthMismatch = "the length " + std::to_string(length) + " does not match the " +
                                 std::to_string(text.size()) + " bytes of " + Quoted(text);
    // Tested ahead of the "=", so a bracketed text counts as a header even when an "=" stands
    // inside it. Its length has to match exactly, as only entry lines have padding to lose.
    if (IsHeaderText(text)) {
        if (text.size() != length) return Refuse(lengthMismatch);
        return OwnHeader(text.substr(1, text.size() - 2));
    }
    if (equals == std::string::npos) return Refuse("no \"=\" in the entry " + Quoted(text));
    std::string name = TrimBlanks(text.substr(0, equals));
    bool exact = text.size() == length;
    // "30,File Type=Raw Data" shows how this works: the text has 18 bytes, 12 fewer than stated,
    // and a name of 9 bytes is padded by just 12 blanks. Comparing the untrimmed part before "="
    // with the name makes sure that the blanks are gone entirely, not in part.
    bool rewritten = terminated && text.size() < length && length - text.size() == NamePadding(name.size()) &&
                     text.substr(0, equals) == name;
    if (!exact && !rewritten) return Refuse(lengthMismatch);
    return OwnEntry(name, text.substr(equals + 1));
}

ParseResult Reader::OwnHeader(const std::string& inner) {
    switch (state_) {
    case OwnState::VersionHeader:
        if (!SameName(inner, kVersionSection))
            return Refuse("the header [" + std::string(kVersionSection) + "] must come first, not " +
                          Quoted("[" + inner + "]"));
        state_ = OwnState::VersionEntry;
        return ParseResult::Ok;
    case OwnState::VersionEntry:
        return Refuse("the header " + Quoted("[" + inner + "]") + " stands where the version entry belongs");
    case OwnState::Body:
        break;
    }
    // Once the version is read, a further [Version_I] is handled like any other section path.
    return EnterOrRefuse(inner, &ownSection_);
}

ParseResult Reader::OwnEntry(const std::string& name, const std::string& rawValue) {
    switch (state_) {
    case OwnState::VersionHeader:
        return Refuse("the entry " + Quoted(name) + " stands before the header [" + kVersionSection + "]");
    case OwnState::VersionEntry:
        if (!SameName(name, kVersionEntry))
            return Refuse("the entry " + Quoted(name) + " stands where the version entry belongs");
        // The raw text is compared without decoding, so even a 1 in quotes is an unknown version.
        // The version is not stored in the root; FormatDocumentText writes it from the constants.
        if (rawValue != kVersionValue)
            return Refuse("version " + Quoted(rawValue) + " is not known (this library reads version " +
                              kVersionValue + ")",
                          ParseResult::UnknownVersion);
        state_ = OwnState::Body;
        return ParseResult::Ok;
    case OwnState::Body:
        break;
    }
    std::string value;
    if (!DecodeOwnValue(rawValue, &value))
        return Refuse("the value " + Quoted(rawValue) + " of " + Quoted(name) +
                      " is not a complete quoted text (escapes: \\\\, \\r, \\n)");
    return PutEntry(ownSection_, name, value, false);
}

// The profile functions' reading: blanks around the line, the name and the value do not
// count, ";" begins a comment, and a header ends at its first "]".
ParseResult Reader::PlainLine(const std::string& line) {
    std::string text = TrimBlanks(line);
    if (text.empty() || text.front() == ';') return ParseResult::Ok;
    if (text.front() == '[') {
        // Whatever follows the first "]" on the line is ignored.
        size_t close = text.find(']');
        if (close == std::string::npos) return Refuse("the header " + Quoted(text) + " has no \"]\"");
        return EnterOrRefuse(text.substr(1, close - 1), &plainSection_);
    }
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return Refuse("the line " + Quoted(text) + " is neither a header, an entry nor a comment");
    std::string name = TrimBlanks(text.substr(0, equals));
    return PutEntry(plainSection_, name, DecodePlainValue(text.substr(equals + 1)), true);
}

// The path is split before anything is assigned, so a refused path leaves the current section as
// it was.
bool Reader::EnterSection(const std::string& path, Section** current) {
    std::vector<std::string> names;
    if (!SplitSectionPath(path, &names)) return false;
    bool created = false;
    *current = root_.MakePath(names, &created);
    return true;
}

ParseResult Reader::PutEntry(Section* section, const std::string& name, const std::string& value,
                             bool plain) {
    if (!section) return Refuse("the entry " + Quoted(name) + " stands before any section header");
    if (!IsValidEntryName(name)) return Refuse("the entry name " + Quoted(name) + " is not valid");
    bool changed = false;
    // The form is set again for each line read, not just for the first of a name; that is how the
    // last line comes to decide it.
    section->SetEntry(name, value, &changed)->SetPlain(plain);
    return ParseResult::Ok;
}

// ---- writing ----

void AppendOwnLine(std::string& out, const std::string& text) {
    // The length covers the text alone, without digits, comma or line end, just as Reader::OwnLine
    // measures it: "[Version_I]" becomes "11,[Version_I]".
    out += std::to_string(text.size());
    out += ',';
    out += text;
    out += "\r\n";
}

// Expects a value that is already encoded. For the version entry it gives 7 bytes of name, 14
// blanks and "=1", 23 bytes in all.
std::string OwnEntryText(const std::string& name, const std::string& encodedValue) {
    return name + std::string(NamePadding(name.size()), ' ') + "=" + encodedValue;
}

// On a plain line a line break would split the value, a path A]B would be read back as A, and a
// name beginning with ";" would be skipped as a comment.
bool CanStayPlain(const Entry& entry, const std::string& path) {
    return entry.Value().find_first_of("\r\n") == std::string::npos && path.find(']') == std::string::npos &&
           entry.Name().front() != ';';
}

// Changes the document itself and not just the output. It has to run before both writers: they
// pick entries by this flag, so an entry is written by exactly one of them.
void SettlePlainEntries(Section& section) {
    std::string path = section.Path();
    for (const auto& entry : section.Entries())
        if (entry->IsPlain() && !CanStayPlain(*entry, path)) entry->SetPlain(false);
    for (const auto& child : section.Children())
        SettlePlainEntries(*child);
}

// A header is written even for a section without own entries, so empty sections and the order of
// sections survive. The root itself has no header; only what lies below it is written.
void AppendOwnSections(std::string& out, const Section& section) {
    for (const auto& child : section.Children()) {
        AppendOwnLine(out, "[" + child->Path() + "]");
        for (const auto& entry : child->Entries())
            if (!entry->IsPlain())
                AppendOwnLine(out, OwnEntryText(entry->Name(), EncodeOwnValue(entry->Value())));
        AppendOwnSections(out, *child);
    }
}

void AppendPlainSections(std::string& out, const Section& section) {
    for (const auto& child : section.Children()) {
        bool headerWritten = false;
        for (const auto& entry : child->Entries()) {
            if (!entry->IsPlain()) continue;
            // The header waits for the first plain entry, since the own part has already named the
            // section.
            if (!headerWritten) out += "[" + child->Path() + "]\r\n";
            headerWritten = true;
            out += entry->Name() + "=" + EncodePlainValue(entry->Value()) + "\r\n";
        }
        AppendPlainSections(out, *child);
    }
}

} // namespace

ParseResult ParseDocumentText(const std::string& text, Section& root, ParseProblem* problem) {
    // Done before the first line is read, so the root is still empty after this refusal.
    size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        if (problem) {
            problem->line = 1 + size_t(std::count(text.begin(), text.begin() + nul, '\n'));
            problem->what = "a NUL byte: this is not a text file";
        }
        return ParseResult::Damaged;
    }
    Reader reader(root);
    size_t start = 0, lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        bool terminated = end != std::string::npos;
        std::string line = text.substr(start, terminated ? end - start : std::string::npos);
        // Only one carriage return is dropped, so lines ending in a bare line feed are read too,
        // and a text cut between CR and LF still matches its length.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNumber;
        ParseResult result = reader.Line(line, terminated);
        if (result != ParseResult::Ok) {
            if (problem) *problem = {lineNumber, reader.Problem()};
            return result;
        }
        start = terminated ? end + 1 : text.size();
    }
    ParseResult result = reader.Finish();
    // The problem is placed on the last line read, as nothing follows it that could be blamed.
    if (result != ParseResult::Ok && problem) *problem = {lineNumber, reader.Problem()};
    return result;
}

std::string DescribeRefusal(const std::string& path, const ParseProblem& problem) {
    return path + ", line " + std::to_string(problem.line) + ": " + problem.what;
}

std::string FormatDocumentText(Section& root) {
    SettlePlainEntries(root);
    std::string out;
    AppendOwnLine(out, std::string("[") + kVersionSection + "]");
    AppendOwnLine(out, OwnEntryText(kVersionEntry, kVersionValue));
    AppendOwnSections(out, root);
    AppendPlainSections(out, root);
    return out;
}

} // namespace nestcfg
