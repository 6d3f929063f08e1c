// One user action of the editor as one block of changes; see useraction.h.
#include "useraction.h"

#include "dbstore/dbstore.h"
#include "objserver/objserver.h"

UserActionBlock::UserActionBlock(VDB* database) : database_(database) {
    SvrSendBeginBlockMessage(this);
}

UserActionBlock::~UserActionBlock() {
    // Inside the block, the writes join its transaction.
    if (database_) database_->FlushDirty();
    SvrSendEndBlockMessage(this);
}
