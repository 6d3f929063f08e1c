// The reading of one memory-card image file into a field book's raw data: the card reader
// turns each card record into data-collector lines, and the lines of the kinds a field book
// keeps become records, numbered after the highest record number. A field book without a
// job record first gets a job header (a job named after the book, its three correction
// notes and a scale record). A file is one block of changes. A card record that cannot be
// read or written into lines (a missing field, a value wider than its column) and a damaged
// line are refused with a question (unreadablelines.h); a refused line that the user does
// not leave out, a read error, a cancel or a store that cannot keep the records (a full disk)
// backs the file out whole, with the project's transformation values put back as they were;
// a store failure is named with the store's reason.
#pragma once

#include "cardreader.h"
#include "importrecords.h"
#include "unreadablelines.h"
#include "vqximport.h"

namespace xchange {

class CardFileImport {
public:
    explicit CardFileImport(const ImportTarget& target)
        : target_(target), block_(target.database, this), unreadable_(target.owner, target.path) {}
    ~CardFileImport();
    CardFileImport(const CardFileImport&) = delete;
    CardFileImport& operator=(const CardFileImport&) = delete;

    // 1 when the file was read to its end; 0 when it did not open, had no first line, the
    // project is bound to a transformation, or the file was backed out.
    uint32_t Run();

private:
    bool CheckProject();
    void SetLayout(int32_t mode);
    bool BookHoldsJob();
    bool AddJobHeader();
    // The record class that keeps a line of the card reader; 0 for a line that is not kept
    // (a distance-unit note sets the unit first).
    uint32_t KeptClass(const std::string& line);
    bool ImportRecord(const std::string& cardLine);
    void ShowReadError();
    uint32_t BackOut();
    // The file's block was not committed: its records are gone with it; the binding goes back.
    uint32_t NotKept();
    // False when the store could not commit the file's block.
    bool Finish();

    ImportTarget target_;
    ImportLines* lines_ = nullptr;
    VVQXInfo* layout_ = nullptr;
    ImportRecords* records_ = nullptr;
    MemCard* reader_ = nullptr;
    ImportBlock block_;
    UnreadableLines unreadable_;
    TransformBinding saved_;
};

} // namespace xchange
