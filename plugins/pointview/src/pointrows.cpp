// The reduced point view's rows, read from the store through the object server.
#include "pointrows.h"

#include <string.h>

#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/valuetypes.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/redcoord.h"
#include "resource.h"

namespace pointview {

namespace {

// The formatters write at most this many characters and the terminating zero.
constexpr uint32_t kFormatBuffer = 80;

// Answers an empty string when the property cannot be read, is null or has no text. The value read
// is the caller's to release, so the text is copied first.
std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!SvrGetPropValue(object, classId, index, &value) || !value) return "";
    std::string text = value->GetText() ? value->GetText() : "";
    value->Release();
    return text;
}

// A property that cannot be read counts as false.
bool BoolOf(VRtti* object, uint32_t classId, uint16_t index) {
    BOOL value = FALSE;
    return SvrGetPropValue(object, classId, index, &value) && value;
}

// A stored object handed out for the life of the holder.
class Fetched {
public:
    // A null store or the null id gives an empty holder, so callers can pass an id they failed to
    // read and test the holder afterwards.
    Fetched(VDB* store, int32_t id)
        : store_(store), object_(store && id != kNullObjectId ? store->GetObject(id, 0) : nullptr) {}
    ~Fetched() {
        if (object_) store_->ReleaseObject(object_);
    }
    // A copy would give the same object back to the store twice.
    Fetched(const Fetched&) = delete;
    Fetched& operator=(const Fetched&) = delete;
    VRtti* get() const { return static_cast<VRtti*>(object_); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    VDB* store_;
    VObject* object_;
};

// True for a project that has XFM set and IsGrid not set. The null test comes before the pointer
// is used.
bool IsGeographic(VProject* project) {
    auto* rtti = static_cast<VRtti*>(static_cast<VObject*>(project));
    return project && BoolOf(rtti, ClassId::VProject, ProjectProp::XFM) &&
           !BoolOf(rtti, ClassId::VProject, ProjectProp::IsGrid);
}

// Without a formatter the answer is false, so east comes first.
bool IsNorthFirst(VFmtParseAll* formatter) {
    return formatter && BoolOf(formatter, ClassId::VFmtParseAll, FmtProp::NorthFirst);
}

} // namespace

RowFont FontOf(bool excluded, bool duplicate) {
    if (excluded) return duplicate ? RowFont::BoldStruckOut : RowFont::StruckOut;
    return duplicate ? RowFont::Bold : RowFont::Normal;
}

// Picks the titles by the same two tests as FormatCoordinates, IsGeographic and IsNorthFirst. A
// change to one must be made in the other, or titles and values no longer match.
void CoordinateTitles(VProject* project, VFmtParseAll* formatter, unsigned ids[3]) {
    if (IsGeographic(project)) {
        ids[0] = IDS_TITLELATITUDE;
        ids[1] = IDS_TITLELONGITUDE;
        ids[2] = IDS_TITLEHEIGHT;
        return;
    }
    bool northFirst = IsNorthFirst(formatter);
    ids[0] = northFirst ? IDS_TITLENORTH : IDS_TITLEEAST;
    ids[1] = northFirst ? IDS_TITLEEAST : IDS_TITLENORTH;
    ids[2] = IDS_TITLEELEVATION;
}

void ReducedPointRows::Load(const std::function<void(uint16_t)>& progress) {
    rows_.clear();
    VLinkList* list = sources_.project ? sources_.project->GetReducedPointList() : nullptr;
    if (!list) return;
    uint32_t elements = list->GetCount();
    uint32_t done = 0;
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        uint32_t objectId = 0;
        // The list's element is the point's object id, stored as four bytes.
        memcpy(&objectId, XebNodeElement(node), sizeof objectId);
        PointRow row;
        if (MakeRow(int32_t(objectId), &row)) {
            // Finds the topmost row with this id, or -1 for an id not seen yet.
            int first = FindPointId(row.cells[0]);
            if (first >= 0) {
                // Below the first row of its id, so that a group stays together.
                row.duplicate = true;
                rows_[first].duplicate = true;
                // Later points go directly below the first: ids A, B, A, A give A1, A3, A2, B. The
                // first row's index does not move, since the insertion is below it.
                rows_.insert(rows_.begin() + first + 1, row);
            } else {
                rows_.push_back(row);
            }
        }
        // Elements that gave no row count too, so that progress ends at 100; three elements report
        // 33, 66 and 100.
        ++done;
        if (progress) progress(uint16_t(double(done) * 100.0 / double(elements)));
    }
}

// Fails only when the point itself cannot be fetched. Without its field book the row is still
// made, and the last cell then begins with an empty name, as in " (12)".
bool ReducedPointRows::MakeRow(int32_t objectId, PointRow* row) const {
    Fetched point(sources_.store, objectId);
    if (!point) return false;
    int32_t bookId = kNullObjectId;
    SvrGetPropValue(point.get(), ClassId::VRedCoord, RedCoordProp::FieldBookOid, &bookId);
    Fetched book(sources_.store, bookId);

    row->objectId = objectId;
    row->cells[0] = TextOf(point.get(), ClassId::VRedCoord, RedCoordProp::PointId);
    FormatCoordinates(point.get(), row);
    row->cells[4] = TextOf(point.get(), ClassId::VRedCoord, RedCoordProp::FeatureCode);
    // Kept by itself besides being part of cell 5, because FindAnnounced compares it.
    row->fieldBook = book ? TextOf(book.get(), ClassId::VFieldBook, FieldBookProp::Name) : "";
    row->cells[5] =
        row->fieldBook + " (" + TextOf(point.get(), ClassId::VRedCoord, RedCoordProp::RecordedId) + ")";
    row->excluded = BoolOf(point.get(), ClassId::VRedCoord, RedCoordProp::ExcludeOutput);
    return true;
}

void ReducedPointRows::FormatCoordinates(VRtti* point, PointRow* row) const {
    // Stays zero if the property cannot be read, and is then shown as zero.
    double values[3] = {};
    if (IsGeographic(sources_.project)) {
        SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::LLH, values);
        row->cells[1] = Formatted(vtLat, values[0], false);
        row->cells[2] = Formatted(vtLon, values[1], false);
        row->cells[3] = Formatted(vtElev, values[2], true);
        return;
    }
    // North, east, elevation.
    SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::XYZ, values);
    bool northFirst = IsNorthFirst(sources_.formatter);
    // With north 100 and east 200 the cells read 100, 200 when north comes first and 200, 100
    // otherwise.
    row->cells[1] = Formatted(vtDist, values[northFirst ? 0 : 1], true);
    row->cells[2] = Formatted(vtDist, values[northFirst ? 1 : 0], true);
    row->cells[3] = Formatted(vtElev, values[2], true);
}

// Distances and elevations are shown with the distance precision: the real-number member
// takes it for the call and gets its own back afterwards.
std::string ReducedPointRows::Formatted(uint32_t typeId, double value, bool withDistancePrecision) const {
    VFmtParseAll* formatter = sources_.formatter;
    if (!formatter) return "";
    // The formatter is shared through sources_, so a changed precision must not outlast the call.
    // With 3 for reals and 2 for distances, the value is written with 2 and the 3 is put back,
    // even when Format fails.
    uint8_t realPrecision = formatter->GetPrecision(vtReal);
    if (withDistancePrecision) formatter->SetPrecision(vtReal, formatter->GetPrecision(vtDist));
    char text[kFormatBuffer] = {};
    if (!formatter->Format(typeId, &value, text, sizeof text)) text[0] = '\0';
    if (withDistancePrecision) formatter->SetPrecision(vtReal, realPrecision);
    return text;
}

// Searches from first downwards; a negative start means the top, and one past the end finds
// nothing, so callers can pass row + 1 unchecked.
int ReducedPointRows::FindPointId(const std::string& pointId, int first) const {
    for (int row = first < 0 ? 0 : first; row < Count(); ++row)
        if (rows_[row].cells[0] == pointId) return row;
    return -1;
}

// Needs a valid row. With one id in rows 1 and 2, row 2 finds row 1 at once, while row 1 first
// finds itself and must search on from 2.
bool ReducedPointRows::HasOtherRow(int row) const {
    int hit = FindPointId(rows_[row].cells[0]);
    if (hit == row) hit = FindPointId(rows_[row].cells[0], row + 1);
    return hit >= 0;
}

void ReducedPointRows::SetOutput(const std::vector<int>& rows, bool exclude) {
    // The two properties are written as opposites, so that a point is either excluded or included.
    BOOL excludeValue = exclude ? TRUE : FALSE;
    BOOL includeValue = exclude ? FALSE : TRUE;
    for (int row : rows) {
        if (row < 0 || row >= Count()) continue;
        {
            Fetched point(sources_.store, rows_[row].objectId);
            if (point) {
                SvrSetPropValue(point.get(), ClassId::VRedCoord, RedCoordProp::ExcludeOutput, &excludeValue);
                SvrSetPropValue(point.get(), ClassId::VRedCoord, RedCoordProp::IncludeOutput, &includeValue);
            }
        }
        rows_[row].excluded = exclude;
        // Worked out anew, because RemoveExcluded may have erased the other rows of this id since
        // Load.
        rows_[row].duplicate = HasOtherRow(row);
    }
}

int ReducedPointRows::RemoveExcluded() {
    int removed = 0;
    for (int row = 0; row < Count();) {
        // Asks the store, not the row's own flag. A point that cannot be fetched answers -1 and
        // keeps its row.
        if (OutputFlag(row, true) == 1) {
            rows_.erase(rows_.begin() + row);
            ++removed;
        } else {
            // Only a kept row moves the index on; after an erase the next row already stands at
            // this one.
            ++row;
        }
    }
    return removed;
}

int ReducedPointRows::FindAnnounced(const char* pointId, const char* fieldBook) const {
    if (!pointId || !fieldBook) return -1;
    // Several field books may hold the same point id, so the search goes on below each hit until
    // the book matches too.
    for (int row = FindPointId(pointId); row >= 0; row = FindPointId(pointId, row + 1))
        if (rows_[row].fieldBook == fieldBook) return row;
    return -1;
}

// When the answer is false, neither output has been written.
bool ReducedPointRows::Announcement(int row, std::string* fieldBook, uint32_t* recordNumber) const {
    if (row < 0 || row >= Count()) return false;
    Fetched point(sources_.store, rows_[row].objectId);
    if (!point) return false;
    *recordNumber = 0;
    SvrGetPropValue(point.get(), ClassId::VRecBase, RecBaseProp::RecordNumber, recordNumber);
    *fieldBook = TextOf(point.get(), ClassId::VRedCoord, RedCoordProp::Name);
    return true;
}

// Answers 1 or 0 as the store holds the property now, and -1 for a row out of range or a point
// that cannot be fetched, so callers must compare with 1 and not just test for nonzero.
int ReducedPointRows::OutputFlag(int row, bool exclude) const {
    if (row < 0 || row >= Count()) return -1;
    Fetched point(sources_.store, rows_[row].objectId);
    if (!point) return -1;
    return BoolOf(point.get(), ClassId::VRedCoord,
                  exclude ? RedCoordProp::ExcludeOutput : RedCoordProp::IncludeOutput)
               ? 1
               : 0;
}

} // namespace pointview
