// The undoable record actions of a field book page: inserting a record with its rows (a
// station also takes the records after it as its own), deleting records with their rows, and
// deleting a station alone while the records under it move up a level. Each action performs
// its change in Do and reverts it in Apply; every record action ends with the database's
// FlushDirty. Deleted records leave the raw-data list but stay in the database for the undo.
//
// A record whose editor refuses to remove its rows (atmosphere and scale records) stays in the
// raw-data list and on the page; the undo brings back only the records that went.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "apptools/undolist.h"
#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "recschema/lists.h"

class FBTab;
class VFBInterface;
class VString;

#pragma pack(push, 1)
// One deleted record: the editor that made its rows, its id and the level of its first row.
struct DeletedRecord {
    uint32_t editorClass;
    int32_t recordId;
    int32_t level;
};
#pragma pack(pop)
static_assert(sizeof(DeletedRecord) == 12, "DeletedRecord layout");

constexpr uint32_t kDeletedRecordGrowth = 16;

// The base of the record actions.
class ActionFB : public VAction {
public:
    ActionFB(VDB* database, int32_t rawDataListId, FBTab* page, unsigned descriptionId);
    void Destroy() override { delete this; }
    const char* GetDescription() override;
    virtual void Do() {}
    virtual ~ActionFB();

protected:
    // Runs a step on the open raw-data list; false when it cannot be had.
    template <typename Step>
    bool WithList(Step step);

    VDB* database_;
    int32_t listId_;
    FBTab* page_;
    VString* description_ = nullptr;
};

template <typename Step>
bool ActionFB::WithList(Step step) {
    VObject* object = database_ ? database_->GetContainer(listId_, 0) : nullptr;
    if (!object) return false;
    step(*static_cast<VRawDataList*>(static_cast<VRtti*>(object)));
    database_->ReleaseContainer(object);
    return true;
}

// Deletes the records of a list (in page order, from the first row index on) with their rows.
class ActionFBDelete : public ActionFB {
public:
    // Takes over the list of DeletedRecord entries.
    ActionFBDelete(VDB* database, int32_t rawDataListId, FBTab* page, int firstRow, VLinkList* records);
    ~ActionFBDelete() override;
    void Do() override;
    void Apply() override;
    // After Do: whether any record went (each editor may refuse to remove its rows).
    virtual bool RemovedAny();

protected:
    // The record id of the row above the first row index; 0 for none.
    int32_t Anchor();
    // Puts the record back after the anchor, or under its stored number without one.
    void PutBack(int32_t recordId, int32_t anchor);

    int firstRow_;
    VLinkList* records_;
    std::vector<std::pair<int32_t, int32_t>> lifted_; // staying records and the levels they rose
};

// The deletion, then, when the transformation record went with it, the latitude/longitude
// records become transformation notes (derivation code "XF", the record's cell texts): every
// WGS84 and local LLH record, every LLH station, and the records of an LLH station's group
// (the records below it up to the next station) met once a conversion is under way. A note
// takes its record's place in the raw-data list and on the page. The undo turns the notes
// back into their records first, then brings the deleted records back.
class ActionXFDelete final : public ActionFBDelete {
public:
    using ActionFBDelete::ActionFBDelete;
    void Do() override;
    void Apply() override;

private:
    struct Conversion {
        int32_t recordId;
        uint32_t editorClass;
        int32_t noteId;
    };
    void ConvertToNotes();
    // The note for the record whose rows run from first to last, put before the anchor (or
    // under its own number without one); answers the note's id, 0 when none could be made.
    int32_t Convert(int first, int last, int32_t anchor);

    std::vector<Conversion> conversions_; // in the order made, bottom up
};

// Deletes the first record of the list alone; the rows of the others move up one level.
class ActionFBDeleteNoDep final : public ActionFBDelete {
public:
    using ActionFBDelete::ActionFBDelete;
    void Do() override;
    void Apply() override;
    bool RemovedAny() override { return removed_; }

private:
    // Moves the rows after the first record's rows that belong to the list's records by the
    // level change.
    void ShiftFollowers(int from, int change);

    bool removed_ = false;
};

// Inserts a new record after the current row's record (after the last record for a type
// placed at the end; first on an empty page) and puts its rows in with the insert rule
// checked and the summary row selected. Construction performs the insertion.
class ActionFBInsert : public ActionFB {
public:
    ActionFBInsert(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor, int32_t recordId);
    void Apply() override;

protected:
    // Puts the record into the list after the anchor (first without one) and its rows in.
    ActionFBInsert(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor, int32_t recordId,
                   int32_t anchor);
    // Deletes the record's rows (its last run of rows) and takes it out of the list.
    void RemoveRecord();

    int32_t recordId_;
};

// The transformation record goes after the leading JOB, NOTE and SCALE records (first when
// the book does not begin with them); its undo also ends the project's use of a
// transformation ("XFM" false).
class ActionFBInsertXFM final : public ActionFBInsert {
public:
    ActionFBInsertXFM(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                      int32_t recordId);
    void Apply() override;
};

// A station also becomes the source of the observation-like records after it up to the next
// station (those not derived "IN"), nests them when they stood at its level, and renumbers.
class ActionFBInsertSTN final : public ActionFBInsert {
public:
    ActionFBInsertSTN(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                      int32_t recordId);
    void Apply() override;

private:
    struct ChangedSource {
        int32_t recordId;
        uint32_t classId;
        uint16_t index;
        std::string oldId; // whole, however long
    };

    bool nest_ = false;
    std::vector<ChangedSource> changed_;
    std::vector<int32_t> nested_; // records whose rows went one level down
};

// The last row of the leading run of JOB, NOTE and SCALE records of the page (rows without an
// editor are passed over); -1 when the page does not begin with such a record.
int LastRowOfHeaderRecords(FBTab& page);
// Deletes the rows of the record (its last run of rows); rows of other records nested under
// them move out first.
void RemoveRecordRows(FBTab& page, int32_t recordId);

// The insert action for the editor's record: the station form for a station, the
// transformation form for the transformation record.
ActionFBInsert* MakeInsertAction(VDB* database, int32_t rawDataListId, FBTab* page, VFBInterface* editor,
                                 int32_t recordId);
