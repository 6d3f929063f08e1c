#include "pseudorawlist.h"

#include "recordaccess.h"

#include "dbstore/dbstore.h"
#include "recschema/lists.h"

PseudoRawList::PseudoRawList(int32_t rawDataListId, VDB* database) : database_(database) {
    VObject* container = database_->GetContainer(rawDataListId, 0);
    if (!container) {
        complete_ = false;
        return;
    }
    VDBContainerBase* list = static_cast<VDBContainerBase*>(container);
    // The store's own order is by object id, which reused ids make differ from the book's.
    list->SetIndex(kRecNumKey);
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
        VObject* record = database_->GetObject(id, 0);
        if (!record) {
            complete_ = false;
            continue;
        }
        try {
            records_.push_back(record);
        } catch (...) {
            database_->ReleaseObject(record);
            complete_ = false;
            break;
        }
    }
    // Only the container goes back: ReleaseContainer would also give back a user of every
    // member handed out, the records this list holds.
    database_->ReleaseObject(container);
}

PseudoRawList::~PseudoRawList() {
    for (VObject* record : records_)
        database_->ReleaseObject(record);
}

int32_t PseudoRawList::IdOfCurrent() const {
    return current_ < 0 ? kNullObjectId : reducer::ObjectIdOf(records_[current_]);
}

int32_t PseudoRawList::First() {
    current_ = static_cast<int32_t>(records_.size()) - 1;
    return IdOfCurrent();
}

int32_t PseudoRawList::Next() {
    StepToEarlier();
    return IdOfCurrent();
}

int32_t PseudoRawList::GoTo(int32_t n) {
    current_ = (n >= 1 && n <= static_cast<int32_t>(records_.size())) ? n - 1 : -1;
    return IdOfCurrent();
}

VObject* PseudoRawList::Current() const {
    return current_ < 0 ? nullptr : records_[current_];
}
