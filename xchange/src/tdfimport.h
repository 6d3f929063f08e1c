// import_data: the reading of a data file in a user-defined text format into a field book's
// raw data, by the import side of its definition (ProcessTDF loads it). The converter
// (cimptdf.h) finds the definition, loads it into one engine per file and runs it.
//
// The data file is read character by character, once per pass of the definition. A record
// is recognised by its identifier (narrowed one character at a time over the links of the
// pass; an unrecognised start is skipped a character at a time), then its elements are read
// in layout order or, with variable field order, found by their tags. Each recognised record
// of a known record class becomes one record object, numbered after the job record that
// opens the import.
//
// An import is one block of changes. The project is marked and the job record added only
// once the definition has loaded and the data file has opened; every stop after that (a bad
// separator, a store failure, a cancel, a pass whose file does not open) backs the import
// out: its records are taken out of the list and the store, and the project's transformation
// values are put back. A store failure names the store's reason (a full disk, say), also when
// the block cannot be committed at the end, which leaves nothing of the import in the project.
#pragma once

#include "equationcalc.h"
#include "importrecords.h"
#include "processtdf.h"
#include "vqximport.h"

#include <stdio.h>
#include <stdint.h>

#include <string>
#include <vector>

class VFmtParseAll;

namespace xchange {

// The point ids that one import command remembers from file to file: the last conventional
// station's and the last GPS station's, the source points of the observations after them.
struct StationMemory {
    std::string station, gpsStation;
};

class import_data : public ProcessTDF {
public:
    import_data(const ImportTarget& target, StationMemory& memory);
    ~import_data() override;

    // 1 when the file was read through every pass and kept; 0 when the project refused it,
    // the file did not open or the import stopped (after its messages; backed out).
    uint32_t Run();

private:
    enum class Step { Go, Stop };

    bool CheckProject();
    bool OpenInput();
    void CloseInput();
    int Get();
    void Unget(int c);
    char ReadChar();
    void Skip(size_t count);
    Step RunPass(uint32_t pass);
    Step AddJobRecord();
    bool ReadRecord(Step& step);
    bool IdentifyRecord();
    bool ReadElements(Step& step);
    Step ReadElement(size_t& cursor);
    bool IdentifyField(size_t& cursor);
    Step ReadGroupSeparator(const std::string& group);
    void ReadFieldValue(FieldEntry& entry);
    bool EndsAtGroupMember(const std::string& group, char c);
    void GiveCrossValue(FieldEntry& entry);
    void FillMissing();
    Step BuildRecord();
    void SetValue(VObject* record, uint32_t classId, uint16_t index, uint32_t valueType,
                  const std::string& text);
    void KeepStations(VObject* record, int32_t recordType);
    Step Put(VObject* record, int32_t id);
    Step Count();
    Step Stop(unsigned message, const std::string& detail = std::string());
    // A stop with the message and the store's reason (none: the one of its last failure).
    Step StoreStop(unsigned message, std::string reason = std::string());
    uint32_t BackOut();
    // False when the store could not commit the import's block.
    bool Finish();

    ImportTarget target_;
    StationMemory& memory_;
    Equation_Calc* evaluator_ = nullptr;
    VFmtParseAll* units_ = nullptr;
    FILE* input_ = nullptr;
    uint32_t lineFeeds_ = 0; // line feeds read so far: the line being read is one more
    uint32_t nextNumber_ = 1;
    uint32_t imported_ = 0;
    bool calculateStation_ = false;
    ImportBlock block_;
    TransformBinding saved_;
    std::vector<int32_t> created_; // every record this import has put into the store

    // The record being read: its link and that link's run of field entries.
    size_t link_ = 0;
    size_t firstEntry_ = 0, entryCount_ = 0;
    uint32_t pass_ = 0;
    bool endOfRecord_ = false, endOfFile_ = false;
    bool contentRead_ = false; // the record has a byte that is not its terminator
};

} // namespace xchange
