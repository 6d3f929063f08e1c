// The page's insert command: the Insert Record dialog over this page, and the reduction it
// asks for afterwards.
#include <memory>

#include "dbstore/dbstore.h"
#include "fbtab.h"
#include "insertrecord.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"

int FBTab::InsertRecord(HWND owner, VFmtParse* units) {
    VObject* book = database_ ? database_->GetObject(fieldBookId_, 0) : nullptr;
    if (!book) return 0;
    int32_t listId = static_cast<VFieldBook*>(static_cast<VRtti*>(book))->GetRawDataListId();
    database_->ReleaseObject(book);
    const bool selected = FieldBookSelected();
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    {
        AddRecDialog dialog(parent.get(), this, database_, listId, undo_, units, nullptr);
        dialog.Execute();
    }
    if (selected && changedSinceReduction_ && AutomaticReduction()) RequestReduction();
    return 1;
}
