// The Calculate Parameters dialog declared in calcdialog.h.
#include "calcdialog.h"

#include "baselib/geodesy.h"
#include "framework/messagebox.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"
#include "resource_ids.h"
#include "winlib/module.h"

#include <string.h>

#include <initializer_list>

namespace {

// WGS84, the source side's ellipsoid without a sequence.
const XfEllipsoidPair kWgs84 = {6378137.0, 298.257223563};

// The second member of the pair goes in as the library's f but holds the inverse flattening, as
// 298.257223563 for WGS84 shows.
XYZ EarthCentred(const double llh[3], const XfEllipsoidPair& ellipsoid) {
    const LLH position = {llh[0], llh[1], llh[2]};
    XYZ xyz = {};
    XebLLHtoXYZ(&position, &xyz, &ellipsoid.a, &ellipsoid.f);
    return xyz;
}

} // namespace

// ---- the grid ----

const TResponse CalcDialog::EntryGrid::Responses[] = {
    OnSpreadNotify<&CalcDialog::EntryGrid::TabNext>(SSN_TABNEXT),
    OnSpreadNotify<&CalcDialog::EntryGrid::TabPrevious>(SSN_TABPREVIOUS),
};

CalcDialog::EntryGrid::EntryGrid(CalcDialog* dialog) : SSpread(dialog, IDC_CALCGRID), dialog_(dialog) {}

// The grid's own Tab responses are searched first; other events fall through to the base class.
bool CalcDialog::EntryGrid::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SSpread::Find(event);
}

void CalcDialog::EntryGrid::TabNext() {
    ::SetFocus(dialog_->GetDlgItem(IDOK));
}

void CalcDialog::EntryGrid::TabPrevious() {
    ::SetFocus(dialog_->GetDlgItem(IDHELP));
}

// ---- the dialog ----

CalcDialog::CalcDialog(TWindow* parent, VFmtParseAll* formatters, VTransformSequence* sequence,
                       VCalculatedDatum* datum, uint16_t nodeIndex)
    : SDialog(parent, IDD_CALCULATE, false, &GetCurrentModule()), grid_(new EntryGrid(this)),
      formatters_(formatters), sequence_(sequence), datum_(datum), nodeIndex_(nodeIndex) {}

bool CalcDialog::Find(TEventInfo& event) {
    return SDialog::Find(event);
}

// With three nodes, indices 0 to 2 answer true and index 3, a node still being added, answers
// false.
bool CalcDialog::DestinationRunsBack() const {
    return sequence_ != nullptr && nodeIndex_ < sequence_->NodeCount();
}

// The headers, the cell parser and the conversion all ask this one question, so they agree on what
// columns 4 to 6 hold. A true answer implies DestinationRunsBack.
bool CalcDialog::DestinationIsPlane() const {
    if (!DestinationRunsBack()) return false;
    uint32_t output = xkGeodetic;
    SvrGetPropValue(sequence_, ClassId::VTransformSequence, SequenceProp::OutputSystem, &output);
    return output != xkGeodetic;
}

// Call this only after DestinationIsPlane has answered true. That guarantees a sequence with at
// least one node, without which the pointer would be null or the count minus one would wrap.
bool CalcDialog::OutputIsNorthFirst() const {
    VXFormBase* last = sequence_->GetNode(static_cast<uint16_t>(sequence_->NodeCount() - 1));
    return last != nullptr && last->GetMetaClass()->IsKindOf(ClassId::VXFormHelm);
}

// The base class goes first because the later steps send messages to the grid's window. SetUpGrid
// fixes the number of columns before headers and widths are given to them.
void CalcDialog::SetupWindow() {
    SDialog::SetupWindow();
    SetUpGrid();
    SetHeaders();
    SetColumnWidths();
    SSSetActiveCell(*grid_, 1, 1);
    grid_->SetFocus();
}

void CalcDialog::SetUpGrid() {
    const HWND grid = *grid_;
    // The grid borrows the dialog's own font, so the handle must not be deleted here.
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    SSSetFont(grid, SS_ALL, SS_HEADER, font, FALSE);
    SSSetFont(grid, SS_HEADER, SS_ALL, font, FALSE);
    SSSetFont(grid, SS_ALL, SS_ALL, font, FALSE);
    SSSetMaxCols(grid, kColumns);
    // A grid in virtual mode takes its row limit through a different call.
    if (SSGetBool(grid, SS_BOOL_VIRTUALMODE))
        SSVSetMax(grid, kRows);
    else
        SSSetMaxRows(grid, kRows);
    for (short option : {5, 6, 10})
        SSSetBool(grid, option, FALSE);
    SSSetBool(grid, 18, FALSE);
    for (short option : {15, 21, 24, 23, 13, 22, 1, 18})
        SSSetBool(grid, option, TRUE);
    SSSetEditEnterAction(grid, SS_ENTERACTION_NEXT);
    SSSetCursor(grid, SS_CURSORTYPE_DEFAULT, LoadCursorA(nullptr, IDC_ARROW));
}

void CalcDialog::SetHeaders() {
    const unsigned geodetic[kColumns] = {IDS_HEAD_LATITUDE,  IDS_HEAD_LONGITUDE, IDS_HEAD_HEIGHT,
                                         IDS_HEAD_LOCAL_LAT, IDS_HEAD_LOCAL_LON, IDS_HEAD_LOCAL_HT};
    const unsigned plane[3] = {IDS_HEAD_NORTH, IDS_HEAD_EAST, IDS_HEAD_ELEVATION};
    const bool isPlane = DestinationIsPlane();
    for (int col = 1; col <= kColumns; ++col) {
        // Columns 1 to 3 are geodetic in both cases. For column 5 the index is plane[1], east, or
        // geodetic[4], the local longitude.
        const unsigned id = (isPlane && col > 3) ? plane[col - 4] : geodetic[col - 1];
        SSSetData(*grid_, col, SS_HEADER, GetModule()->LoadString(id).c_str());
    }
}

void CalcDialog::SetColumnWidths() {
    const HWND grid = *grid_;
    // The row header's width is set in the control's own units and read back in pixels, so that
    // the rest of the client area can be shared out in pixels.
    SSSetColWidth(grid, 0, 3.0);
    int headerWidth = 0;
    SSGetColWidthInPixels(grid, 0, &headerWidth);
    RECT client = {};
    ::GetClientRect(grid, &client);
    const int width = client.right - headerWidth;
    for (int col = 1; col <= 5; ++col)
        SSSetColWidthInPixels(grid, col, width / 6);
    // The last column takes the remainder of the integer division. With 605 pixels, five columns
    // get 100 each and the sixth 105, which leaves no gap at the right edge.
    SSSetColWidthInPixels(grid, 6, client.right - headerWidth - 5 * (width / 6));
}

// Counts rows from the top until the first column is empty or the 20 rows are used up. A row below
// such a gap takes no part in the calculation.
int CalcDialog::CountPoints() const {
    int count = 0;
    while (count < kRows && SSGetDataLen(*grid_, 1, count + 1) > 0)
        ++count;
    return count;
}

// Stops at the first cell that fails. On false, values holds only the columns before badColumn; on
// true, badColumn is left as it was.
bool CalcDialog::ReadRow(int row, double values[kColumns], int* badColumn) const {
    const bool isPlane = DestinationIsPlane();
    // The unit type of each column must follow the same order as the headers, or a north value
    // would be parsed as a latitude.
    const uint32_t types[kColumns] = {
        vtLat, vtLon, vtElev, isPlane ? vtNorth : vtLat, isPlane ? vtEast : vtLon, vtElev};
    for (int col = 1; col <= kColumns; ++col) {
        const std::string text = grid_->GetCellText(col, row);
        double value = 0.0;
        // The length is tested before parsing, so the parser gets at most 40 characters. Text that
        // parses to the null value is refused as well, since a null must not enter the solution.
        if (text.size() > static_cast<size_t>(kMaxCellText) ||
            !formatters_->Parse(types[col - 1], text.c_str(), &value) || TyIsNull(types[col - 1], &value)) {
            *badColumn = col;
            return false;
        }
        values[col - 1] = value;
    }
    return true;
}

CommonPoint CalcDialog::ToCommonPoint(const double values[kColumns]) const {
    CommonPoint point = NewCommonPoint();

    // Both triples start from the typed numbers. Only llh goes on to EarthCentred, on whatever
    // ellipsoid is in force after the forward run.
    double llh[3] = {values[0], values[1], values[2]};
    double grid[3] = {values[0], values[1], values[2]};
    XfEllipsoidPair ellipsoid = kWgs84;
    if (sequence_ != nullptr) sequence_->ForwardFirst(nodeIndex_, llh, grid, &ellipsoid);
    const XYZ source = EarthCentred(llh, ellipsoid);
    point.source[0] = source.x;
    point.source[1] = source.y;
    point.source[2] = source.z;

    double destLlh[3] = {values[3], values[4], values[5]};
    double destGrid[3] = {values[3], values[4], values[5]};
    // The user types north before east. A typed north of 5000 and east of 300 become the triple
    // (300, 5000, height), unless the last node already expects north first.
    if (DestinationIsPlane() && !OutputIsNorthFirst()) {
        destGrid[0] = values[4]; // the library's grid triple is (easting, northing, height)
        destGrid[1] = values[3];
    }
    // The variable still holds the source side's ellipsoid, so the datum's own must be fetched
    // before the backward run. Without that run, the typed coordinates are converted on the
    // datum's ellipsoid directly.
    datum_->GetEllipsoidParams(&ellipsoid);
    if (DestinationRunsBack()) sequence_->InverseAfter(nodeIndex_, destLlh, destGrid, &ellipsoid);
    const XYZ dest = EarthCentred(destLlh, ellipsoid);
    point.dest[0] = dest.x;
    point.dest[1] = dest.y;
    point.dest[2] = dest.z;
    return point;
}

void CalcDialog::Warn(unsigned stringId) {
    SWarningBox(GetHandle(), GetModule()->LoadString(stringId).c_str());
}

// Reads and solves everything before the first property is written, so each return of false comes
// before any change to the datum.
bool CalcDialog::CanClose() {
    const int count = CountPoints();
    // Each point gives three equations for the seven unknowns: two points give only six, three
    // give nine.
    if (count < 3) {
        Warn(IDS_THREE_POINTS);
        return false;
    }
    std::vector<CommonPoint> points;
    for (int row = 1; row <= count; ++row) {
        double values[kColumns];
        int badColumn = 0;
        if (!ReadRow(row, values, &badColumn)) {
            // The failing cell is made active before the warning, so that the user returns to the
            // entry to be corrected.
            SSSetActiveCell(*grid_, badColumn, row);
            grid_->SetFocus();
            Warn(IDS_INVALID_ENTRY);
            return false;
        }
        points.push_back(ToCommonPoint(values));
    }
    SevenParamsResult result = {};
    if (SolveSevenParameters(points.data(), count, &result) != kSevenParamsDone) {
        Warn(IDS_POINTS_UNDETERMINED);
        return false;
    }
    // The order here must match the consecutive property numbers that start at ShiftX: index 3
    // writes the first rotation and index 6 the scale.
    const double values[7] = {result.shift[0],    result.shift[1],    result.shift[2], result.rotation[0],
                              result.rotation[1], result.rotation[2], result.scale};
    for (uint16_t i = 0; i < 7; ++i)
        SvrSetPropValue(datum_, ClassId::VCalculatedDatum, static_cast<uint16_t>(UserDatumProp::ShiftX + i),
                        &values[i]);
    return true;
}
