// What the importers share: the lines of an input file read one at a time with damaged lines
// told apart, the project's transformation values kept to be put back, the block of changes
// that one file is and whether the store kept it, and the records of one file numbered after
// the raw data's highest record number, stored, counted for the progress and, on a back-out,
// taken out of the list and the store again; a store failure keeps the store's reason for the
// message that names it.
#pragma once

#include "dbstore/dbstore.h"
#include "recschema/vqxinfo.h"

#include <windows.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

class VProgress;
class VProject;
class VTextFile;

namespace xchange {

class ImportLines {
public:
    enum class Read { Line, End, Damaged, Failed };
    // Opens the file (IsOpen tells whether it did).
    explicit ImportLines(const char* path);
    ~ImportLines();
    ImportLines(const ImportLines&) = delete;
    ImportLines& operator=(const ImportLines&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line without its line feed. Damaged: a NUL character, or more than 255
    // characters (whose tail would otherwise come back as a line of its own; the whole line
    // is passed over). Failed: a read error.
    Read Next(std::string& line);
    // The number of the line read last, from 1.
    uint32_t LineNumber() const { return lineNumber_; }

private:
    VTextFile* file_ = nullptr;
    uint32_t lineNumber_ = 0;
};

// The project values that a file's transformation binds (or unbinds): "XFM", "Is Grid",
// "Has Data", "XFM FileName", "XFM Description", "XFM DatumZone", "Init Coord Setup".
struct TransformBinding {
    uint32_t xfm = 0, isGrid = 0, hasData = 0, initCoordSetup = 0;
    std::string fileName, description, datumZone;
};
TransformBinding ReadBinding(VProject* project);
void WriteBinding(VProject* project, const TransformBinding& binding);

// The block of changes (hook messages 8 and 9) that the import of one file is: one engine
// transaction, committed at its end. Ended at the latest when it goes.
class ImportBlock {
public:
    ImportBlock(VDB* database, void* sender) : database_(database), sender_(sender) {}
    ~ImportBlock() { End(); }
    ImportBlock(const ImportBlock&) = delete;
    ImportBlock& operator=(const ImportBlock&) = delete;

    void Begin();
    // Ends the block when it is open. False when the store could not commit it: nothing of the
    // block is then in the project, and Reason tells why.
    bool End();
    const std::string& Reason() const { return reason_; }

private:
    VDB* database_;
    void* sender_;
    bool open_ = false;
    std::string reason_;
};

// The store's text for its last failure ("The disk is full").
std::string StoreReason(VDB* database);
// The message of an import that the store stopped: line (from 1) of the file could not be
// stored, or, for line 0, the file's records could not be kept when its block ended.
std::string StoreFailureText(uint32_t line, const char* path, const std::string& reason);
// The warnings of a file backed out: what stopped it (none when empty), then that the import
// has been backed out.
void WarnBackedOut(HWND owner, const std::string& failure);

// The highest "Record Number" of the raw data ("RecNum" order); 0 for an empty list.
uint32_t HighestRecordNumber(VDB* database, VDBContainerBase* rawData);
// Takes the records out of the raw data and deletes them from the store, the last first;
// the list of ids is emptied.
void RemoveRecords(VDB* database, VDBContainerBase* rawData, std::vector<int32_t>& ids);

class ImportRecords {
public:
    ImportRecords(VDB* database, VDBContainerBase* rawData, VProgress* progress, VVQXInfo* layout);
    ~ImportRecords();
    ImportRecords(const ImportRecords&) = delete;
    ImportRecords& operator=(const ImportRecords&) = delete;

    // Numbers the file after the highest record number of the raw data ("RecNum" order).
    void StartNumbering();
    // Creates a record of the class through the database, numbers it, lets fill set it (a
    // line record parses its line first), puts it into the raw data and gives it back to the
    // store. A counted record moves the progress on (1 to 100, then 1 again) with the text
    // "VQX record import %u  records". False on a store failure or when the user cancels
    // (Cancelled and StoreFailed tell which; Reason is the store's for a failure).
    bool Store(uint32_t classId, const std::string* line, bool counted,
               const std::function<void(VObject*)>& fill = nullptr);
    bool StoreLine(uint32_t classId, const std::string& line, bool counted) {
        return Store(classId, &line, counted);
    }
    // An uncounted note with that derivation code and text.
    bool StoreNote(const std::string& derivation, const std::string& text);
    bool Cancelled() const { return cancelled_; }
    bool StoreFailed() const { return !reason_.empty(); }
    const std::string& Reason() const { return reason_; }
    // Takes every record stored so far out of the raw data and deletes it from the store.
    void DeleteAll();

private:
    VDB* database_;
    VDBContainerBase* rawData_;
    VProgress* progress_;
    VVQXInfo* layout_;
    std::vector<int32_t> created_;
    uint32_t nextNumber_ = 1;
    uint32_t count_ = 0;
    uint16_t percent_ = 0;
    bool cancelled_ = false;
    std::string reason_;
    // The progress text, kept from one record to the next: the progress takes a reference of
    // its own with every call, and the text is rewritten only while no one else holds it.
    VString* progressText_ = nullptr;
    VString* ProgressText(const char* text);
};

} // namespace xchange
