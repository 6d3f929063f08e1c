// The writing of a field book's raw data as a data-collector file, in the short layout of the
// VQX41 collectors or the long layout of the VQX57 collectors (the exporters of cexpvqx.h run
// one RawDataExport per export).
//
// The file states the field book's settings: the first job record takes the book's
// corrections, short-layout correction notes ("CP") are rewritten to the book's values (the
// changed records are stored with them), and notes after the job line give the distance unit
// and the plane curvature correction. Records are written in list order through their own
// FormatLine; the scale line goes before the first record that does not hold it back. A
// record whose line would not read back as written (a text or a number wider than its column
// moves the fields after it) stops the export with a message (readback.h).
#pragma once

#include "exporttarget.h"
#include "readback.h"

#include "recschema/vqxinfo.h"

#include <stdint.h>

#include <string>

class VFmtParseAll;
class VObject;

namespace xchange {

// The field book settings a file states, with their values when no field book was handed.
struct BookSettings {
    bool planeCurvature = false, includeElevation = false, atmosphere = false, seaLevel = false,
         curvatureRefraction = false;
    uint32_t refractionConstant = 0; // 0 constant 1 (0.14), 1 constant 2 (0.20)
    uint32_t horizontalAngle = 0;    // 0 right, 1 left
    double scaleFactor = 1;          // a null factor writes 1
};
BookSettings ReadBookSettings(VFieldBook* fieldBook);

class RawDataExport {
public:
    RawDataExport(const ExportTarget& target, const BookSettings& settings, int32_t lineLayout);
    ~RawDataExport();
    RawDataExport(const RawDataExport&) = delete;
    RawDataExport& operator=(const RawDataExport&) = delete;

    // 1 when every record was written; 0 when the file did not open, a record could not be
    // fetched, a point identifier does not fit the layout, a line would not read back, a
    // write failed or the user cancelled: then nothing is written to the path.
    uint32_t Run();

private:
    enum class Step { Go, Stop };
    Step WriteRecord(VObject* record);
    bool RewriteCorrectionNote(VObject* record);
    void ShowLineFault(VObject* record, int32_t column);
    void StateJobSettings(VObject* record);
    void WriteJobNotes();
    bool IsShort() const;

    ExportTarget target_;
    BookSettings settings_;
    int32_t lineLayout_;
    VFmtParseAll* units_ = nullptr;
    VVQXInfo* layout_ = nullptr;
    ExportProgress progress_;
    class ExportFile* file_ = nullptr;
    ReadBackCheck readBack_;
    std::string scaleLine_;
    bool scaleWritten_ = false;
    bool jobSeen_ = false;
    std::string yes_, no_;
};

} // namespace xchange
