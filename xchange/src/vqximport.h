// The reading of one data-collector file into a field book's raw data: the importer object
// (cimpvqx.h) runs one VQXFileImport per file and keeps what lasts from one file to the next
// in an ImporterMemory.
//
// A file is one block of changes (hook messages 8 and 9: one engine transaction). Each line
// becomes one record, created through the database and filled by its class's ParseLine,
// numbered after the highest record number of the raw data. A line that cannot be read (no
// header line first, no record code, a code without a record class, a field that does not
// hold what its kind reads, a damaged line) is refused with a question (unreadablelines.h).
// A file that fails (a transformation that does not fit the project, a cancel, a store
// failure, a refused line that the user does not leave out) is backed out: its records are
// taken out of the list and deleted from the store and the project's transformation binding
// is put back as it was, so the project is left as before. A file that the store cannot keep
// (a record that cannot be stored, a block that cannot be committed: a full disk) is backed
// out in the same way, after a message with the store's reason.
#pragma once

#include "importrecords.h"
#include "linechecks.h"
#include "unreadablelines.h"

#include "dbstore/dbstore.h"
#include "recschema/vqxinfo.h"

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

class VFieldBook;
class VProgress;
class VProject;

namespace xchange {

// What an importer keeps for every file of one import command.
struct ImporterMemory {
    std::string transformFolder;  // the folder of transformation files; empty: none handed
    std::string baseReceiverLine; // the last rover instrument line, marked as base receiver
    bool hasBaseReceiverLine = false;
    std::string transformPath; // folder, "\" and file name of the last transformation line
    uint32_t grid = 0;         // the "Is Grid" value last given to the project
};

// What one file is read into; all of it stays the caller's.
struct ImportTarget {
    const char* path;
    VDB* database;
    VDBContainerBase* rawData;
    VProject* project;
    VFieldBook* fieldBook;
    VProgress* progress; // may be none
    HWND owner;          // messages go over it
};

class VQXFileImport {
public:
    VQXFileImport(const ImportTarget& target, ImporterMemory& memory);
    ~VQXFileImport();
    VQXFileImport(const VQXFileImport&) = delete;
    VQXFileImport& operator=(const VQXFileImport&) = delete;

    // 1 when the file was read to its end and kept; 0 when it did not open, had no first line
    // or was backed out (after its messages).
    uint32_t Run();

private:
    enum class Step { Go, Fail };

    bool BookHoldsTransform();
    void ShowDamagedLine();
    void ReadHeader(const std::string& line);
    // Why the line cannot be read; empty when it can (or is blank).
    std::string LineFault(const std::string& line);
    Step ImportLine(const std::string& line);
    Step ImportNote(const std::string& line);
    Step ImportGPSInstrument(const std::string& line);
    Step ImportGPSStation(const std::string& line);
    Step ImportTransform(const std::string& line);
    Step AddCorrectionNotes();
    Step CheckTransform(const std::string& line);
    Step CheckEndOfFile();
    // Stores one line record, with what its class takes from the project and the file.
    Step Store(uint32_t classId, const std::string& line, bool counted);
    uint32_t BackOut(bool tell = true);
    // The file's block was not committed: its records are gone with it; the binding goes back.
    uint32_t NotKept();
    // False when the store could not commit the file's block.
    bool Finish();

    ImportTarget target_;
    ImporterMemory& memory_;
    ImportLines* lines_ = nullptr;
    VVQXInfo* layout_ = nullptr;
    ImportRecords* records_ = nullptr;
    ImportBlock block_;
    LineChecks checks_;
    UnreadableLines unreadable_;
    TransformBinding saved_;
    bool calculateStation_ = false;
    bool bookHadTransform_ = false;
    bool transformSeen_ = false;
    bool baseReceiver_ = false;
    bool scaleSeen_ = false;
};

} // namespace xchange
