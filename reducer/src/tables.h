// The five working tables of a reduction run: backsights (BKB), levelled elevations, target
// heights, and the points located so far, in plane coordinates (Point table) and as
// earth-centred XYZ (LLH table). They live for one run.
//
// A table keeps its entries in insertion order; a find answers the first entry whose point id
// equals the text (byte-wise, case-sensitive; an entry without an id equals only ""), through
// an index by id beside the entries, so that a run over many points costs linear time. Every
// string held by an entry is one reference of the entry's own.
#pragma once

#include "objserver/vstring.h"

#include <stdint.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

struct BKBEntry {
    uint32_t recordNumber;
    double backsightAzimuth; // radians
    double backsightReading; // radians
};

struct LevelEntry {
    VString* pointId;
    double elevation; // metres
};

struct TargetEntry {
    uint32_t recordNumber;
    double targetHeight; // metres; 0 where the record has none
};

// An entry of the Point table (position: northing, easting, elevation in metres) or of the
// LLH table (position: earth-centred X, Y, Z in metres on the run-time library's default
// ellipsoid).
struct PointEntry {
    VString* recordedPointId; // the id as the record holds it
    uint32_t recordNumber;
    double height;    // instrument, antenna or collection height; 0 where there is none
    VString* pointId; // the search key
    double position[3];
    VString* featureCode;
    int32_t pointClass; // 0-7: how good the coordinates are
    int32_t gpsFlag;    // 1: still to pass the GPS conversion
};

// A point id as the Point and LLH tables look it up: its text and the text's hash, made once
// for the several look-ups a record makes of its target.
struct PointKey {
    std::string text;
    size_t hash;
};

// The key of an id (none is the key of "").
PointKey KeyOf(VString* pointId);
PointKey KeyOf(const char* pointId);

// The first entry of each point id: open addressing over a power-of-two array of small slots,
// each an id's hash, its entry and where its text is kept, so that a look-up of a table of many
// points reads one slot in most cases and reads an id's text only where the hashes agree. The array doubles
// before it is half full; a removal moves the slots after it back, so a look-up never meets a gap.
class PointIdIndex {
public:
    // The entry of the id; -1 when it has none.
    int32_t Find(const PointKey& key) const;
    // The entry of the id, made the given one when the id had none (second: it was made); the
    // place stays valid until the next change of the index. Throws std::bad_alloc when the
    // index cannot grow.
    std::pair<int32_t*, bool> TryEmplace(const PointKey& key, int32_t entry);
    void Erase(const PointKey& key);
    // Room for that many ids; throws std::bad_alloc.
    void Reserve(size_t keys);
    void Clear();

private:
    struct Slot {
        size_t hash = 0;
        int32_t entry = -1; // -1: empty
        uint32_t text = 0;  // the id's place in texts_
    };
    size_t Mask() const { return slots_.size() - 1; }
    // The slot of the id, or the empty slot where it would go.
    size_t SlotOf(const PointKey& key) const;
    void Rehash(size_t capacity);

    std::vector<Slot> slots_;
    // The ids' texts in the order they were added; a removed one stays until Clear.
    std::vector<std::string> texts_;
    size_t count_ = 0;
};

// The values that make or overwrite a point entry; strings stay the caller's.
struct PointValues {
    VString* recordedPointId;
    uint32_t recordNumber;
    double height;
    VString* pointId;
    double position[3];
    VString* featureCode;
    int32_t pointClass;
    int32_t gpsFlag;
};

// The values of an entry, to overwrite it with some of them changed (strings stay the entry's).
inline PointValues ValuesOf(const PointEntry& entry) {
    return {entry.recordedPointId,
            entry.recordNumber,
            entry.height,
            entry.pointId,
            {entry.position[0], entry.position[1], entry.position[2]},
            entry.featureCode,
            entry.pointClass,
            entry.gpsFlag};
}

// A table of records numbered in the field book (BKB, Target): entries by value, in the order
// they were added. FirstBelow answers what a scan from the front answers, the first entry
// whose record number is below the given one, in logarithmic time: the passes add entries
// walking the book backwards, so the table is made of runs of falling record numbers (one
// run a pass), and each run is searched by halves.
template <class Entry>
class RecordTable {
public:
    bool Add(const Entry& entry) {
        try {
            if (entries_.empty() || entry.recordNumber > entries_.back().recordNumber)
                runs_.push_back(entries_.size());
            entries_.push_back(entry);
        } catch (...) {
            return false;
        }
        return true;
    }
    size_t Count() const { return entries_.size(); }
    const Entry& At(size_t i) const { return entries_[i]; }
    // The first entry whose record number is below recordNumber; none when there is none.
    const Entry* FirstBelow(uint32_t recordNumber) const {
        for (size_t r = 0; r < runs_.size(); ++r)
            if (const Entry* below = FirstBelowInRun(r, recordNumber)) return below;
        return nullptr;
    }
    // Of the entries whose record number is below recordNumber, the one with the highest number
    // (the first of them when several have it); none when there is none.
    const Entry* NearestBelow(uint32_t recordNumber) const {
        const Entry* nearest = nullptr;
        for (size_t r = 0; r < runs_.size(); ++r) {
            const Entry* below = FirstBelowInRun(r, recordNumber);
            if (below && (!nearest || below->recordNumber > nearest->recordNumber)) nearest = below;
        }
        return nearest;
    }
    // The first entry with exactly that record number; none when there is none.
    const Entry* Find(uint32_t recordNumber) const {
        for (size_t r = 0; r < runs_.size(); ++r) {
            size_t low = runs_[r], end = r + 1 < runs_.size() ? runs_[r + 1] : entries_.size(), high = end;
            // The first entry of the run at or below the number.
            while (low < high) {
                size_t middle = low + (high - low) / 2;
                if (entries_[middle].recordNumber <= recordNumber)
                    high = middle;
                else
                    low = middle + 1;
            }
            if (low < end && entries_[low].recordNumber == recordNumber) return &entries_[low];
        }
        return nullptr;
    }
    void Clear() {
        entries_.clear();
        entries_.shrink_to_fit();
        runs_.clear();
    }

private:
    // Within a run the numbers fall: the first one below, found by halves.
    const Entry* FirstBelowInRun(size_t r, uint32_t recordNumber) const {
        size_t low = runs_[r], end = r + 1 < runs_.size() ? runs_[r + 1] : entries_.size(), high = end;
        while (low < high) {
            size_t middle = low + (high - low) / 2;
            if (entries_[middle].recordNumber < recordNumber)
                high = middle;
            else
                low = middle + 1;
        }
        return low < end ? &entries_[low] : nullptr;
    }

    std::vector<Entry> entries_;
    std::vector<size_t> runs_; // the index where each run of falling record numbers starts
};

// The Level table: elevations by point id.
class LevelTable {
public:
    LevelTable() = default;
    LevelTable(const LevelTable&) = delete;
    LevelTable& operator=(const LevelTable&) = delete;
    ~LevelTable() { Clear(); }

    bool Add(VString* pointId, double elevation);
    int32_t Find(VString* pointId) const;
    size_t Count() const { return entries_.size(); }
    const LevelEntry& At(size_t i) const { return entries_[i]; }
    void Clear();

private:
    std::vector<LevelEntry> entries_;
    std::unordered_map<std::string, int32_t> first_;
};

// The Point table or the LLH table.
class PointTable {
public:
    PointTable() = default;
    PointTable(const PointTable&) = delete;
    PointTable& operator=(const PointTable&) = delete;
    ~PointTable() { Clear(); }

    bool Add(const PointValues& values);
    // The index of the first entry with that id, counted from 0; -1 when there is none.
    int32_t Find(VString* pointId) const;
    int32_t Find(const char* pointId) const;
    int32_t Find(const PointKey& key) const;
    // Overwrites every field of the entry; false for an index out of range.
    bool Update(int32_t index, const PointValues& values);
    // Update of the first entry with the values' id, or Add when there is none, found with one
    // look-up; *added says which was asked. False when the entry could not be made or written.
    bool Enter(const PointValues& values, bool* added);
    // The same with the key of the values' id made already.
    bool Enter(const PointKey& key, const PointValues& values, bool* added);
    // Room in the index for that many ids, so that a run that adds them does not rebuild it as
    // it goes; a reservation that cannot be had is left out (the index grows as it must).
    void Reserve(size_t entries);
    size_t Count() const { return entries_.size(); }
    const PointEntry& At(size_t i) const { return entries_[i]; }
    // Whether the table was ever added to in this run.
    bool HasArray() const { return hasArray_; }
    void Clear();

private:
    static void Fill(PointEntry& entry, const PointValues& values);
    static void ReleaseStrings(PointEntry& entry);

    // A deque: an entry stays where it is while the table grows (callers hold entries across
    // an addition), without an allocation of its own.
    std::deque<PointEntry> entries_;
    PointIdIndex first_;
    bool hasArray_ = false;
};

// Room in the vector for one element more, so that the push_back after it cannot fail. It
// grows by doubling: a reservation of exactly one more would copy every element at every
// addition, and a run of n points would cost n squared. Throws std::bad_alloc as reserve does.
template <class Element>
void ReserveOneMore(std::vector<Element>& elements) {
    if (elements.size() == elements.capacity()) elements.reserve(elements.empty() ? 16 : 2 * elements.size());
}

// The text of a string reference; "" for none.
std::string TextOf(VString* string);
