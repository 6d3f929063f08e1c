// The output file of an export: a text file (each line ended by a carriage return and a
// line feed) that is complete or not there at all. Until Commit, a failed or cancelled
// export removes what it wrote, so no partial file is ever taken for a whole one.
#pragma once

#include <string>

class VTextFile;

namespace xchange {

class ExportFile {
public:
    // Opens (creates or empties) the file; IsOpen tells whether it did.
    explicit ExportFile(const std::string& path);
    // Without Commit, closes and deletes the file.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // False once any write has failed.
    bool WriteLine(const std::string& line);
    // Writes the text as it stands, each line feed as a carriage return and a line feed.
    bool WriteText(const std::string& text);
    // Closes the file and keeps it; false when its last bytes could not be written.
    bool Commit();

private:
    std::string path_;
    VTextFile* file_ = nullptr;
    bool failed_ = false;
};

} // namespace xchange
