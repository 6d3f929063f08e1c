// The field book that the field book editor's current page shows, with its raw-data list, held
// from the store for one import or export and given back when it goes (the raw-data list, the
// book, then the field book list).
#pragma once

#include <stdint.h>

class VDB;
class VDBContainerBase;
class VFieldBook;
class VObject;
class VProject;

class CurrentPageBook {
public:
    // The page's position in the field book list: below 1 the first book; a position past the
    // list's end finds no book.
    CurrentPageBook(VDB* store, VProject* project, int page);
    ~CurrentPageBook();
    CurrentPageBook(const CurrentPageBook&) = delete;
    CurrentPageBook& operator=(const CurrentPageBook&) = delete;

    // The book and its raw-data list were both found.
    bool Found() const { return book_ && rawData_; }
    VFieldBook* Book() const;
    VDBContainerBase* RawData() const;

private:
    VDB* store_;
    VObject* books_ = nullptr;
    VObject* book_ = nullptr;
    VObject* rawData_ = nullptr;
};
