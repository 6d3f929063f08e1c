// export_data: the writing of a field book's raw data as a text file in a user-defined
// format, by the export side of its definition (ProcessTDF loads it). The converter
// (cexptdf.h) finds the definition, loads it into one engine per export and runs it.
//
// Each pass of the definition writes first the constant line of every "User Defined" record
// of the pass (no record is read for it), then one line per raw record whose class a record
// of the pass is linked to, through the first such link: its values read from the record's
// properties with the project's formatters switched to plain numbers (ExportFormatting),
// completed by cross links, null rules and equations, and laid out by the field definitions
// (FieldLayout). A record line writes the entries of its own link only.
//
// The output file is whole or not there: a stop (a record that cannot be had, a required
// field without data, a group without members), a failed write or a cancel removes it.
#pragma once

#include "equationcalc.h"
#include "exporttarget.h"
#include "processtdf.h"

#include <stdint.h>

#include <string>

class VFmtParseAll;
class VObject;

namespace xchange {

class ExportFile;

class export_data : public ProcessTDF {
public:
    explicit export_data(const ExportTarget& target);
    ~export_data() override;

    // 1 when every pass was written and the file kept; 0 when the output did not open, the
    // export stopped or the user cancelled (after its messages; no file is left).
    uint32_t Run();

private:
    enum class Step { Go, Stop };

    Step WriteUserDefined(uint32_t pass);
    Step ExportPass(uint32_t pass);
    Step ExportRecord(VObject* record, uint32_t classId, uint32_t pass);
    size_t FirstLinkOf(uint32_t classId, uint32_t pass) const;
    void GatherValues(size_t link, VObject* record);
    std::string PropertyText(VObject* record, uint32_t classId, uint16_t index, uint32_t valueType);
    void RememberValue(const RecordLink& link, const FieldEntry& entry);
    std::string CrossValue(const FieldEntry& entry) const;
    bool ApplyNullRules();
    void EvaluateEquations(const RecordLink& link);
    Step WriteLine(size_t link);

    ExportTarget target_;
    Equation_Calc* evaluator_ = nullptr;
    VFmtParseAll* units_ = nullptr;
    ExportFile* output_ = nullptr;
    std::string line_;
    uint32_t lineCount_ = 0;
    // The link being written and its run of field entries.
    size_t firstEntry_ = 0, entryCount_ = 0;
};

} // namespace xchange
