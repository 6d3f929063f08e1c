// Changes of several rows or tables as engine transactions, and blocks of changes (hook
// messages 8 and 9) as one transaction around them.
//
// A change outside a block that fails is rolled back whole; inside a block it joins the
// block's transaction after its own undo steps (a failure of one operation does not throw the
// block's other work away). The tables then hold what was committed. An object created inside
// a rolled-back transaction has no row any more: it is taken out of both tables (deleted, or
// withdrawn while it is handed out), so that nothing writes it again and its id, free again,
// can be handed out anew. An object that lasts and was written inside the transaction may
// still be handed out or cached with its edits: it is marked changed again (taken out of the
// second cache into the open-object table without users, as a failed release leaves it), so
// that the next release or flush writes it.
#include "cdb.h"

#include "dbobject.h"

#include "baselib/checks.h"

#include <vector>

bool CDB::BeginChange() {
    if (!database_) {
        Fail(DBI_ERR_NO_FOLDER);
        return false;
    }
    if (!Check(DbiBeginTran(database_))) return false;
    ++transactionDepth_;
    return true;
}

bool CDB::EndChange(bool done) {
    // Every block is a begin of the transaction: the count of begins is never below it.
    XEB_ALWAYS(blockDepth_ <= transactionDepth_);
    if (transactionDepth_ == 0) return done;
    bool outermost = transactionDepth_ == 1;
    // The rows that waited are appended before the commit; a batch that failed, now or
    // earlier, leaves nothing to commit, and its failure is the change's.
    DBIResult batchFailure = DBI_OK;
    if (outermost && done && (!Settle() || settleFailure_ != DBI_OK)) {
        done = false;
        batchFailure = settleFailure_;
    }
    DBIResult result = DbiEndTran(database_, !done && outermost ? DBI_END_ROLLBACK : DBI_END_COMMIT);
    --transactionDepth_;
    if (!outermost) return done && Check(result);
    bool committed = done && result == DBI_OK;
    if (!committed) {
        if (result != DBI_OK) Fail(result);
        if (result == DBI_OK && batchFailure != DBI_OK) Fail(batchFailure);
        AfterRollBack();
    }
    writtenInTransaction_.clear();
    createdInTransaction_.clear();
    outsideEveryContainer_.Clear();
    settleFailure_ = DBI_OK;
    transactionFailure_ = givenUpBy_ = DBI_OK;
    return committed;
}

void CDB::AfterRollBack() {
    std::vector<int32_t> created, written;
    created.swap(createdInTransaction_);
    written.swap(writtenInTransaction_);
    DropPending();
    outsideEveryContainer_.Clear();
    nextFreshId_ = kNullObjectId; // "Main" and "OID" are as before the transaction
    for (int32_t id : created)
        ForgetCreated(id);
    for (int32_t id : written) {
        if (MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr) {
            entry->changed = 1;
        } else if (VObject* object = TakeReleased(id)) {
            if (Enter(object, true)) {
                openObjects_->Find(id, false)->users = 0;
            } else {
                KeepReleased(id, object);
            }
        }
    }
    // Container tables made inside the transaction are gone with it: their cursors go too.
    std::vector<Table*> gone;
    if (tables_) {
        tables_->ForEach([&](Table* table) {
            DbiCursorProps props = {};
            if (DbiGetCursorProps(table->Cursor(), &props) == DBI_ERR_TABLE_DELETED) gone.push_back(table);
        });
    }
    for (Table* table : gone) {
        tables_->Remove(table);
        delete table;
    }
}

void CDB::ForgetCreated(int32_t id) {
    MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr;
    if (!entry) {
        DropReleased(id);
        return;
    }
    Withdrawn withdrawn = {entry->object, entry->users};
    openObjects_->Remove(id);
    if (withdrawn.users <= 0) {
        SvrDeleteObject(withdrawn.object);
        return;
    }
    // Should the list not take it, the object stays its users' as at Close.
    Entry([&] { withdrawnObjects_.push_back(withdrawn); });
}

bool CDB::ReleaseWithdrawn(VObject* object, int32_t id) {
    for (auto at = withdrawnObjects_.begin(); at != withdrawnObjects_.end(); ++at) {
        int32_t withdrawnId = kNullObjectId;
        bool match = object ? at->object == object
                            : ReadDBIdentity(at->object, &withdrawnId, nullptr) && withdrawnId == id;
        if (!match) continue;
        if (--at->users > 0) return true;
        VObject* last = at->object;
        withdrawnObjects_.erase(at);
        SvrDeleteObject(last);
        return true;
    }
    return false;
}

void CDB::BeginBlock() {
    if (IsOpen() && BeginChange()) ++blockDepth_;
}

void CDB::EndBlock() {
    if (blockDepth_ == 0) return;
    --blockDepth_;
    EndChange(true);
}

bool CDB::EndOpenBlocks() {
    bool committed = true;
    while (blockDepth_ > 0) {
        --blockDepth_;
        committed = EndChange(true) && committed;
    }
    return committed;
}

bool CDB::WriteIfChanged(int32_t id) {
    MemTabItem* entry = openObjects_ ? openObjects_->Find(id, false) : nullptr;
    return !entry || !entry->changed || WriteObject(entry->object);
}
