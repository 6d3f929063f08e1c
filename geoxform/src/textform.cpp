// The text form of transformation files.
#include "textform.h"

#include "valuetext.h"

#include "geoxform/kernel/xffile.h"

#include <windows.h>

#include <string.h>

namespace xfm {

namespace {

// Splits the text of a file into cleaned lines and turns them into events, and in the other
// direction builds such lines and saves them. ReadText cuts the text and counts the lines,
// CleanLine strips each one, and a Reader, whose flags remember the position in the file, hands it
// to a TextEvents call or refuses it. TextBuilder only appends to its string, so its methods must
// be called in file order. SaveTextFile then writes the finished text through WriteTextTemp.
constexpr size_t kClassNameMax = 79;

struct Header {
    const char* line;
    uint16_t kind;
};
const Header kHeaders[] = {
    {"[File]", XF_FILE_KIND_PLAIN},
    {"[Zone File]", XF_FILE_KIND_ZONE},
    {"[Datum File]", XF_FILE_KIND_DATUM},
};

// The line's text: cut at the first ';', without leading spaces and without trailing spaces,
// carriage returns and line feeds.
std::string CleanLine(const char* begin, size_t length) {
    std::string line(begin, strnlen(begin, length));
    // The cut comes before the line is split into key and value, so a ';' inside a value ends it
    // as well: Name=a;b gives the value a.
    const size_t comment = line.find(';');
    if (comment != std::string::npos) line.erase(comment);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = line.find_last_not_of(" \r\n");
    return line.substr(first, last - first + 1);
}

// The reading of one file: which part of the file the lines belong to.
class Reader {
public:
    Reader(bool headerOnly, TextEvents* events) : headerOnly_(headerOnly), events_(events) {}

    // false refuses the line; *stop ends a header-only reading.
    bool Line(const std::string& line, bool* stop) {
        if (line[0] == '[') return Section(line, stop);
        const size_t equals = line.find('=');
        if (!headerSeen_ || equals == std::string::npos || equals == 0) return false;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        // inSequence_ stays true inside a node, so the node must be tested first; otherwise its
        // keys would go to the sequence.
        if (inNode_) return events_->NodeKey(key.c_str(), value.c_str());
        if (inSequence_) return events_->SequenceKey(key.c_str(), value.c_str());
        if (_stricmp(key.c_str(), "Name") == 0) {
            events_->Description(value.c_str());
            return true;
        }
        if (_stricmp(key.c_str(), "Count") == 0) {
            events_->AddDeclaredCount(LeadingNumber(value.c_str()));
            return true;
        }
        return false;
    }

private:
    bool Section(const std::string& line, bool* stop) {
        for (const Header& header : kHeaders) {
            if (_stricmp(line.c_str(), header.line) != 0) continue;
            if (headerSeen_) return false;
            headerSeen_ = true;
            events_->FileKind(header.kind);
            return true;
        }
        if (!headerSeen_) return false;
        if (_stricmp(line.c_str(), "[Sequence]") == 0) {
            // A header-only reading stops before BeginSequence is called, so the events see
            // nothing of any sequence.
            if (headerOnly_) {
                *stop = true;
                return true;
            }
            inNode_ = false;
            inSequence_ = events_->BeginSequence();
            return inSequence_;
        }
        const size_t close = line.find(']');
        // Text after the ']' is ignored, and without a ']' the rest of the line is the name: [Ab]
        // x has close 3 and gives the two characters Ab.
        std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (name.size() > kClassNameMax) name.resize(kClassNameMax);
        if (!inSequence_ || !events_->BeginNode(name.c_str())) return false;
        inNode_ = true;
        return true;
    }

    const bool headerOnly_;
    TextEvents* const events_;
    bool headerSeen_ = false;
    bool inSequence_ = false;
    bool inNode_ = false;
};

void Append(std::string* text, const char* part) {
    text->append(part ? part : "");
}

} // namespace

TextEnd ReadText(const char* text, size_t size, bool headerOnly, TextEvents* events, uint32_t* refusedLine) {
    Reader reader(headerOnly, events);
    uint32_t number = 0;
    for (size_t at = 0; at < size;) {
        const char* end = static_cast<const char*>(memchr(text + at, '\n', size - at));
        const size_t length = (end ? static_cast<size_t>(end - text) : size) - at;
        ++number;
        bool stop = false;
        // The limit applies to the raw line, with its comment and carriage return but without the
        // line feed.
        bool taken = length <= kMaxLineLength;
        if (taken) {
            const std::string line = CleanLine(text + at, length);
            taken = line.empty() || reader.Line(line, &stop);
        }
        if (!taken) {
            if (refusedLine) *refusedLine = number;
            return TextEnd::kRefused;
        }
        if (stop) return TextEnd::kHeaderOnly;
        // Steps over the line feed. For two lines of two characters with one line feed between
        // them (size 5), at goes 0, 3, 6; the last step passes size, which ends the loop.
        at += length + 1;
    }
    return TextEnd::kEndOfText;
}

void TextBuilder::Header(uint16_t kind, const char* description) {
    const char* line = (kind & 3) == 2 ? "[Zone File]" : (kind & 3) == 1 ? "[Datum File]" : "[File]";
    Append(&text_, line);
    Append(&text_, "\nName=");
    Append(&text_, description);
    Append(&text_, "\n");
}

// The leading line feed makes an empty line, which ReadText counts but does not pass to the
// Reader.
void TextBuilder::BeginSequence() {
    Append(&text_, "\n[Sequence]\n");
}

// The indent must be spaces if the line is to read back, since CleanLine strips no leading tabs.
// The value is not checked here; FitsOnALine is the test for it.
void TextBuilder::Property(const char* indent, const char* key, const char* value) {
    Append(&text_, indent);
    Append(&text_, key);
    Append(&text_, "=");
    Append(&text_, value);
    Append(&text_, "\n");
}

void TextBuilder::BeginNode(const char* className) {
    Append(&text_, "  [");
    Append(&text_, className);
    Append(&text_, "]\n");
}

bool FitsOnALine(const char* text) {
    return !text || strpbrk(text, "\r\n;") == nullptr;
}

namespace {

bool WriteTextTemp(const char* tempPath, void* user) {
    const std::string& text = *static_cast<const std::string*>(user);
    // CREATE_NEW fails when the file already exists, so an existing file is not overwritten.
    HANDLE handle =
        CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    DWORD written = 0;
    const bool complete =
        WriteFile(handle, crlf.data(), static_cast<DWORD>(crlf.size()), &written, nullptr) &&
        written == crlf.size() && FlushFileBuffers(handle);
    // CloseHandle stands first so that the handle is closed even after a failed write.
    return CloseHandle(handle) && complete;
}

} // namespace

bool SaveTextFile(const char* path, const std::string& text) {
    return XfFileSaveThroughTemp(path, const_cast<std::string*>(&text), WriteTextTemp);
}

} // namespace xfm
