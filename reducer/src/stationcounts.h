// A station count list: the ids of the station records met in the first raw-data pass, each
// with the number of times it occurs. The locate methods take a table short-cut for a station
// only when it occurs at most once. Look-ups go through an index by id, so a book of many
// stations costs linear time.
#pragma once

#include "tables.h"

#include "objserver/vstring.h"

#include <vector>

class StationCountList {
public:
    StationCountList() = default;
    StationCountList(const StationCountList&) = delete;
    StationCountList& operator=(const StationCountList&) = delete;
    ~StationCountList() { Clear(); }

    // Counts one more occurrence of the id (an exact, case-sensitive comparison of the texts);
    // an empty id counts nothing. False when the list cannot grow.
    bool Add(VString* id);
    // The occurrences of the id; 0 for one never added.
    int32_t Count(VString* id) const;
    int32_t Count(const PointKey& key) const;
    size_t Size() const { return items_.size(); }
    void Clear();

private:
    struct Item {
        VString* id; // one reference of the list's own
        int32_t count;
    };
    std::vector<Item> items_;
    PointIdIndex byId_; // the item of each id
};
