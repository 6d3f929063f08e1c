// The output file of an export: a text file (each line ended by a carriage return and a
// line feed) that is complete or not there at all. The lines go into a temporary file in the
// output's folder, which takes the output's name only at Commit, once every byte is written:
// a failed or cancelled export (a full disk, a stop, a cancel) removes the temporary file and
// leaves a file already at the output path, an earlier export, as it was.
#pragma once

#include <stdint.h>

#include <string>

class VTextFile;

namespace xchange {

class ExportFile {
public:
    // Creates the temporary file beside path; IsOpen tells whether it could.
    explicit ExportFile(const std::string& path);
    // Without Commit, closes and deletes the temporary file.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // False once any write has failed.
    bool WriteLine(const std::string& line);
    // Writes the text as it stands, each line feed as a carriage return and a line feed.
    bool WriteText(const std::string& text);
    // Closes the file and gives it the output's name, replacing a file of that name; false
    // (and nothing at the output path changed) when a byte could not be written or the name
    // not taken.
    bool Commit();

private:
    bool Write(const char* bytes, uint32_t count, bool lineEnd);

    std::string path_;
    std::string temporary_;
    VTextFile* file_ = nullptr;
    bool failed_ = false;
};

// A test seam for a disk that fills up: from now on an export file takes at most that many
// bytes (its line ends counted) and then fails its writes as a full disk does; -1 for no
// limit.
void SetExportSpace(int64_t bytes);

} // namespace xchange
