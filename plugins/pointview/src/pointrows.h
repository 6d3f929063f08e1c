// The rows of the reduced point view, built from a project's reduced point list without a
// window: each row's six texts, its object id, its output flag and its grouping, the column
// titles, the look-up of an announced point and the record a picked row announces. RPWindow
// shows these rows in its tree; tests drive them directly.
//
// Grouping invariant: rows with equal point ids stand next to each other, because a point
// whose id is already listed is inserted directly below the first row with that id; every row
// of such a group is marked duplicate (shown bold).
//
// A reduced point or field book that the store cannot give (a stale id in the list, a deleted
// field book) leaves its row out, or its part of a row empty; a row never carries a null id.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

class VDB;
class VFmtParseAll;
class VProject;
class VRtti;

namespace pointview {

constexpr int kColumnCount = 6;

struct PointRow {
    std::string cells[kColumnCount]; // point id, three coordinates, feature code, "book (raw id)"
    std::string fieldBook;           // the name the row's column 5 begins with
    int32_t objectId = 0;            // of the reduced coordinate (never the null id)
    bool excluded = false;           // "Exclude Output" when the row was last styled
    bool duplicate = false;          // another row carries the same point id
};

// The four row fonts, by "Exclude Output" and a shared point id.
enum class RowFont { Normal, StruckOut, BoldStruckOut, Bold };
RowFont FontOf(bool excluded, bool duplicate);

// The string ids of the titles of columns 1 to 3: geographic when the project has a
// transformation and is not a grid, else North and East in the order "NorthFirst" gives.
void CoordinateTitles(VProject* project, VFmtParseAll* formatter, unsigned ids[3]);

// What the rows are made from; the pointers stay their owners'.
struct PointSources {
    VFmtParseAll* formatter = nullptr;
    VProject* project = nullptr;
    VDB* store = nullptr;
};

class ReducedPointRows {
public:
    explicit ReducedPointRows(const PointSources& sources) : sources_(sources) {}

    // Loads the rows from the project's reduced point list, head to tail. progress, when
    // given, hears the percentage of list elements done after each one.
    void Load(const std::function<void(uint16_t percent)>& progress = nullptr);
    const std::vector<PointRow>& Rows() const { return rows_; }
    int Count() const { return int(rows_.size()); }

    // The first row from first on whose point id equals the text; -1 when none.
    int FindPointId(const std::string& pointId, int first = 0) const;
    // Sets the output flags of the rows' points (exclude: "Exclude Output" 1 and "Include
    // Output" 0; include: the reverse) and regroups and restyles those rows.
    void SetOutput(const std::vector<int>& rows, bool exclude);
    // Takes out the rows whose points have "Exclude Output" set; answers how many went.
    int RemoveExcluded();
    // The row of the announced point: the first row with that point id whose field book is
    // the one named (exact text); -1 when no row has both.
    int FindAnnounced(const char* pointId, const char* fieldBook) const;
    // The record a picked row stands for: its point's field book name and record number;
    // false when the row or its point is gone.
    bool Announcement(int row, std::string* fieldBook, uint32_t* recordNumber) const;
    // "Exclude Output" (or "Include Output") of the row's point: 1 or 0, -1 when the row or
    // its point is gone.
    int OutputFlag(int row, bool exclude) const;

private:
    bool MakeRow(int32_t objectId, PointRow* row) const;
    void FormatCoordinates(VRtti* point, PointRow* row) const;
    std::string Formatted(uint32_t typeId, double value, bool withDistancePrecision) const;
    bool HasOtherRow(int row) const;

    PointSources sources_;
    std::vector<PointRow> rows_;
};

} // namespace pointview
