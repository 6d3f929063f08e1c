// Point ids: the numeric and alphanumeric kinds, the table of the record classes' point id
// properties, and the proposal of the next point id.
//
// An id is numeric when it is not empty and every character is a decimal digit or a blank;
// every other id, the empty one too, is alphanumeric. The numeric step adds on the decimal
// digits of the id's trailing digit run, so a run of any length steps exactly; the letter
// step works on ids of any length.
#pragma once

#include <stdint.h>

#include <string>

class VDB;
class VRtti;
class VString;

bool IsNumericPointId(const std::string& id);

// One row of the point id table: a record class and where it keeps its ids. Point rows have
// one id (user and reduced); observation-like rows have a source and a target.
struct PointIdRow {
    uint32_t classId;
    bool observationLike;
    uint16_t userId;     // point rows: the user id; observation-like rows: the user target
    uint16_t reducedId;  // the reduced id, or the reduced target
    uint16_t userSource; // observation-like rows only
    uint16_t reducedSource;
};

// The first row of the table that the record's class is or derives from; none for a record
// without point ids.
const PointIdRow* FindPointIdRow(VRtti* record);

// The text of a string property ("" when unset or unreadable).
std::string ReadText(VRtti* object, uint32_t classId, uint16_t index);
// Writes the text into a string property when it differs from the value there.
bool WriteText(VRtti* object, uint32_t classId, uint16_t index, const std::string& text);

class PointIDMgr {
public:
    virtual ~PointIDMgr() = default;
    // Advances the current id by the increment and answers it.
    virtual const std::string& Next(const std::string& increment) = 0;
    const std::string& Current() const { return current_; }
    void SetCurrent(const std::string& id) { current_ = id; }

protected:
    explicit PointIDMgr(const char* initial) : current_(initial) {}
    std::string current_;
};

// Steps the trailing digit run: 12 -> 13, 0099 -> 0100, 99 -> 100, A10 with increment 5 -> A15.
class PointIDNumMgr final : public PointIDMgr {
public:
    PointIDNumMgr() : PointIDMgr("0") {}
    const std::string& Next(const std::string& increment) override;
};

// Without the append flag steps the letters from the right (A -> B, AZ -> BA, Z -> AA, zz ->
// AAA, 9 -> A9, "" -> A); with it appends the increment (AB -> AB1).
class PointIDAlphaMgr final : public PointIDMgr {
public:
    explicit PointIDAlphaMgr(bool append) : PointIDMgr(""), append_(append) {}
    const std::string& Next(const std::string& increment) override;

private:
    bool append_;
};

class PointIDTracker {
public:
    enum Mode { None = 0, Numeric = 1, Alphanumeric = 2, Both = 3 };

    // Tracks the user ids of the list's records in the list's current index order; "0" when
    // it held none.
    PointIDTracker(VDB* database, int32_t rawDataListId, bool append);
    // Tracks one id.
    PointIDTracker(const std::string& id, bool append);

    // Keeps the greatest numeric and the greatest alphanumeric id apart; answers 1 for a
    // numeric id, 2 otherwise.
    int Track(const std::string& id);
    // The next id of the kind of the first id tracked; "" and false when nothing was tracked.
    bool Next(std::string& out);
    // The same into an object-server string (made when null).
    bool Next(VString** out);

    int GetMode() const { return mode_; }
    void SetIncrement(const std::string& increment) { increment_ = increment; }

private:
    explicit PointIDTracker(bool append);

    int mode_ = None;
    std::string increment_ = "1";
    PointIDAlphaMgr alpha_;
    PointIDNumMgr numeric_;
    PointIDMgr* active_ = nullptr; // fixed by the first id tracked
};
