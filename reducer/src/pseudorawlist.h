// PseudoRawList: the raw records of one field book held for a reduction run, in record-number
// order, each record object taken from the store with one reference and given back when the
// list goes. The passes walk it from the last record to the first: First makes the last
// record current, Next steps towards the first.
#pragma once

#include "objserver/objects.h"

#include <stdint.h>

#include <vector>

class VDB;

class PseudoRawList {
public:
    // Reads the members of the raw-data list with that id through its "RecNum" index.
    PseudoRawList(int32_t rawDataListId, VDB* database);
    ~PseudoRawList();
    PseudoRawList(const PseudoRawList&) = delete;
    PseudoRawList& operator=(const PseudoRawList&) = delete;

    // Each answers the object id of the record made current, the SINT32 null when none.
    int32_t First();
    int32_t Next();
    // n counted from the first record, 1-based.
    int32_t GoTo(int32_t n);
    // Next without its answer: a walk that reads its records from the list steps on without
    // asking the store for an id it does not use.
    void StepToEarlier() {
        current_ = current_ < 0 ? static_cast<int32_t>(records_.size()) - 1 : current_ - 1;
    }
    VObject* Current() const;
    // The record at place n counted from the first record, 1-based; none out of range. The
    // current record stays.
    VObject* RecordAt(int32_t n) const {
        return n >= 1 && n <= Count() ? records_[static_cast<size_t>(n - 1)] : nullptr;
    }
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // Whether every member of the raw-data list could be taken from the store.
    bool Complete() const { return complete_; }
    // The 1-based place of the current record; 0 when none is current.
    int32_t CurrentPlace() const { return current_ + 1; }

private:
    friend class RawPosition;
    int32_t IdOfCurrent() const;

    VDB* database_;
    std::vector<VObject*> records_; // first record first
    int32_t current_ = -1;          // index into records_, -1 for none
    bool complete_ = true;
};

// A backward search from the current record: Earlier steps to the next earlier record (the
// nearest first) and answers it, none past the first record; the list is put back at the
// record it stood on when the search ends, on every path.
class RawPosition {
public:
    explicit RawPosition(PseudoRawList& list) : list_(list), place_(list.current_) {}
    ~RawPosition() { list_.current_ = place_; }
    RawPosition(const RawPosition&) = delete;
    RawPosition& operator=(const RawPosition&) = delete;

    VRtti* Earlier() { return next_ < 0 ? nullptr : static_cast<VRtti*>(list_.records_[next_--]); }

private:
    PseudoRawList& list_;
    int32_t place_;
    int32_t next_ = place_ - 1;
};
