// The text form of transformation files: reading its lines into events and building its lines.
//
// A file is a sequence of lines; ';' starts a comment that runs to the end of the line, and
// blanks before a line's text and after it are dropped:
//   [File] | [Zone File] | [Datum File]   the file header: the first line, once per file
//   Name=text, Count=number               before the first sequence: description, declared count
//   [Sequence]                            starts a sequence
//   key=value                             a property of the sequence (or StartIn=LLH|XYZ)
//   [interface name]                      starts a node of that class, such as [VTransverseMercator]
//   key=value                             a property of the current node
// A key is the text before the first '=' and its value the text after it, both taken exactly;
// section names, class names and keys compare without regard to case. Lines end in CR LF or
// LF. The reader knows the layout; what a sequence, a node or a property is belongs to the
// events it calls.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace xfm {

// What the reader found, in file order. An answer of false refuses the line, which ends the
// reading.
class TextEvents {
public:
    // The file header line with its kind (0, 0x8001 datum or 0x8002 zone).
    virtual void FileKind(uint16_t kind) = 0;
    virtual void Description(const char* text) = 0;
    virtual void AddDeclaredCount(int32_t count) = 0;
    // A [Sequence] line: the sequence read so far (if any) is complete; a new one starts.
    virtual bool BeginSequence() = 0;
    // A node line inside a sequence, with the class name between the brackets.
    virtual bool BeginNode(const char* className) = 0;
    virtual bool SequenceKey(const char* key, const char* value) = 0;
    virtual bool NodeKey(const char* key, const char* value) = 0;
};

enum class TextEnd {
    kEndOfText,  // every line was taken
    kHeaderOnly, // a header-only read reached the first [Sequence]
    kRefused,    // a line was refused; the line's number is reported
};

// The longest line a file may hold; a longer one is refused rather than cut.
constexpr size_t kMaxLineLength = 4096;

// Reads the lines of text (size bytes; a zero byte ends the text of its line).
TextEnd ReadText(const char* text, size_t size, bool headerOnly, TextEvents* events, uint32_t* refusedLine);

// The lines of a text file, as the writer builds them.
class TextBuilder {
public:
    // The header by the low two bits of kind (2 zone, 1 datum, otherwise plain), then the
    // description line.
    void Header(uint16_t kind, const char* description);
    void BeginSequence();
    void Property(const char* indent, const char* key, const char* value);
    void BeginNode(const char* className);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// True when text can stand as a value on a line and read back: no line break and no ';' (it
// would start a comment). Blanks at the end of a value are dropped by the reader.
bool FitsOnALine(const char* text);

// Writes text to a temporary file beside path, checking every write, then replaces path by it
// (line feeds are written as CR LF). false when path is longer than 260 characters, exists but
// may not be both read and written, the temporary file cannot be made or written (it is then
// deleted) or the replacement fails (the temporary file is then kept); path stays as it was.
bool SaveTextFile(const char* path, const std::string& text);

} // namespace xfm
