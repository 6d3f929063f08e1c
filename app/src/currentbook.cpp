// The current page's field book, found by its position in the project's field book list.
#include "currentbook.h"

#include "dbstore/dbstore.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"

// Steps through the project's field book list to the wanted page and takes up to three objects
// from the store: the list, the book and its raw-data list. Each depends on the one before, so a
// failure leaves the later pointers null and the destructor gives back only what was obtained.
CurrentPageBook::CurrentPageBook(VDB* store, VProject* project, int page) : store_(store) {
    if (!store_ || !project) return;
    books_ = store_->GetContainer(project->GetFBListId(), 0);
    if (!books_) return;
    auto* books = static_cast<VDBContainerBase*>(books_);
    int32_t id = books->FirstId();
    // Page 2 steps twice and reaches the third book; page 0 or -1 stays on the first.
    for (int step = 0; step < page && id != kNullObjectId; ++step)
        id = books->NextId();
    if (id == kNullObjectId) return;
    book_ = store_->GetObject(id, 0);
    if (book_) rawData_ = store_->GetContainer(static_cast<VFieldBook*>(book_)->GetRawDataListId(), 0);
}

CurrentPageBook::~CurrentPageBook() {
    if (rawData_) store_->ReleaseContainer(rawData_);
    if (book_) store_->ReleaseObject(book_);
    if (books_) store_->ReleaseContainer(books_);
}

VFieldBook* CurrentPageBook::Book() const {
    return static_cast<VFieldBook*>(book_);
}

VDBContainerBase* CurrentPageBook::RawData() const {
    return static_cast<VDBContainerBase*>(rawData_);
}
