// Renumbering a field book: the reduced point ids of its records are rewritten from the user
// ids by the mode the field book's settings choose (reset, start from, add). User ids are
// never changed.
//
// The map of one run keeps, per distinct user id, the record that first named it, the whole
// user id and the new id. Blank user ids enter it under a placeholder of their own (character
// 2 and a number of one counter of the library), so two blank ids never share a new id and a
// blank id is never found again.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

class VDB;
class VRtti;

struct RenumberEntry {
    int32_t recordId;
    std::string oldId;
    std::string newId;
};

class RenumberBase {
public:
    explicit RenumberBase(VDB* database) : database_(database) {}
    virtual ~RenumberBase() = default;

    // Empties the map, then the mode's pass, then the sources; the records in list order.
    bool Run(const std::vector<int32_t>& recordIds);
    // The first entry whose old id equals the id ignoring letter case; none.
    const RenumberEntry* FindEntry(const std::string& id) const;
    const std::vector<RenumberEntry>& Entries() const { return map_; }

protected:
    virtual void Process(const std::vector<int32_t>& recordIds) = 0;
    virtual void ApplySources(const std::vector<int32_t>& recordIds);
    void AddEntry(int32_t recordId, const std::string& oldId, const std::string& newId);
    // Calls visit with every record that has point ids, each released afterwards; records that
    // cannot be fetched are skipped.
    template <typename Visit>
    void ForEachRecord(const std::vector<int32_t>& recordIds, Visit visit);

    VDB* database_;
    std::vector<RenumberEntry> map_;
};

// Reduced id := user id, sources included.
class RenumberReset final : public RenumberBase {
public:
    using RenumberBase::RenumberBase;

protected:
    void Process(const std::vector<int32_t>& recordIds) override;
    void ApplySources(const std::vector<int32_t>&) override {}
};

// Every user id advanced by the add text (a numeric run gets its number added, an
// alphanumeric id gets the text appended).
class RenumberAdd final : public RenumberBase {
public:
    RenumberAdd(VDB* database, const std::string& addText) : RenumberBase(database), add_(addText) {}

protected:
    void Process(const std::vector<int32_t>& recordIds) override;

private:
    std::string add_;
};

// Every distinct user id gets the next id of the sequence that begins at the start text.
class RenumberStartFrom final : public RenumberBase {
public:
    RenumberStartFrom(VDB* database, const std::string& startText)
        : RenumberBase(database), start_(startText) {}

protected:
    void Process(const std::vector<int32_t>& recordIds) override;

private:
    std::string start_;
};

// Renumbers the field book's raw-data list in record-number order by the field book's
// "Renumber FieldBook" (0 reset, 1 start from "Start Renumber From", 2 add "Add To
// Existing"; any other value renumbers nothing). False when the field book or its list
// cannot be had. The caller keeps its own notices quiet around it.
bool RenumberBook(VDB* database, int32_t fieldBookId);
