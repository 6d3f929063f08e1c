// The Helmert Transformation dialog declared in transformdlg.h.
#include "transformdlg.h"

#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/nullreal.h"
#include "objserver/valuetypes.h"
#include "resource_ids.h"
#include "winlib/enabler.h"
#include "winlib/module.h"

#include <stdio.h>

// Edits the seven parameters and the origin of a Helmert transformation, or computes the
// parameters from point pairs in two grids. The grids' text is the working state: a calculation
// parses the point rows into horizontal_ and vertical_, runs the fits and writes the results back
// as text in the parameter grid. The transformation itself is read during set-up and written only
// by CmOk, which parses that text again. Column positions for north and east come from
// SetupPointHeaders, and reading and filling the point grids both depend on them.
const TResponse TransformDlg::Responses[] = {
    OnCommand<&TransformDlg::CmBoth>(CM_CALIBRATE_BOTH),
    OnCommand<&TransformDlg::CmHorizontal>(CM_CALIBRATE_HORIZONTAL),
    OnCommand<&TransformDlg::CmVertical>(CM_CALIBRATE_VERTICAL),
    OnCommandEnable<&TransformDlg::CeVertical>(CM_CALIBRATE_BOTH),
    OnCommandEnable<&TransformDlg::CeHorizontal>(CM_CALIBRATE_HORIZONTAL),
    OnCommandEnable<&TransformDlg::CeVertical>(CM_CALIBRATE_VERTICAL),
    OnCommand<&TransformDlg::CmSelectPoints>(IDC_SELECTPOINTS),
    OnChildNotify<&TransformDlg::EvNorthKillFocus>(IDC_ORIGINNORTH, EN_KILLFOCUS),
    OnChildNotify<&TransformDlg::EvEastKillFocus>(IDC_ORIGINEAST, EN_KILLFOCUS),
    OnChildNotify<&TransformDlg::EvNorthSetFocus>(IDC_ORIGINNORTH, EN_SETFOCUS),
    On<WM_INITMENUPOPUP, &TransformDlg::EvInitMenuPopup>(),
};

TransformDlg::TransformDlg(TWindow* parent, VXFormHelm* transformation, VSelectPoints* selector,
                           VFmtParseAll* formatters)
    : SDialog(parent, IDD_TRANSFORM, false, &GetCurrentModule()), transformation_(transformation),
      selector_(selector), formatters_(formatters) {
    TModule* module = &GetCurrentModule();
    params_ = new ParamSpread(this, IDC_PARAMGRID, formatters, module);
    source_ = new SrcDestSpread(this, IDC_SOURCEGRID, formatters, module);
    dest_ = new SrcDestSpread(this, IDC_DESTGRID, formatters, module);
    calibrate_ = new SComboButton(this, IDC_CALIBRATE, IDM_CALIBRATE, module);
    // The formatters belong to the caller and are shared, so the old precisions must be saved
    // before the two calls below change them.
    distancePrecision_ = formatters_->GetPrecision(vtDist);
    anglePrecision_ = formatters_->GetPrecision(vtAngle);
    scalePrecision_ = formatters_->GetPrecision(vtScaleF);
    formatters_->SetPrecision(vtAngle, 6);
    formatters_->SetPrecision(vtScaleF, 12);
}

// Restoring in the destructor covers each way the dialog can end, Cancel included. The formatters
// must therefore outlive the dialog.
TransformDlg::~TransformDlg() {
    formatters_->SetPrecision(vtDist, distancePrecision_);
    formatters_->SetPrecision(vtAngle, anglePrecision_);
    formatters_->SetPrecision(vtScaleF, scalePrecision_);
}

bool TransformDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// ---- set-up ----

void TransformDlg::SetupWindow() {
    SDialog::SetupWindow();
    // Without a selector the button has nothing to call, so it is removed. In that case the
    // caption also becomes the transformation's class description, if it has one.
    if (selector_ == nullptr) {
        ::DestroyWindow(GetDlgItem(IDC_SELECTPOINTS));
        VMetaClass* meta = transformation_->GetMetaClass();
        if (meta != nullptr && meta->GetDescription() != nullptr) SetCaption(meta->GetDescription());
    }
    SetupPointHeaders();
    params_->SetupGrid();
    source_->SetupGrid();
    dest_->SetupGrid();
    SetupPointHeaders(); // the grids' set-up leaves the first two headers to the dialog
    FillParameters();
    FillOrigin();
    params_->SetFocus();
}

void TransformDlg::SetupPointHeaders() {
    BOOL northFirst = TRUE;
    // northFirst is preset to TRUE, so north comes first if the read leaves it untouched. With
    // NorthFirst false, north is column 2 and east column 1; elevation is column 3 in either case.
    SvrGetPropValue(formatters_, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst);
    northCol_ = northFirst ? 1 : 2;
    eastCol_ = northFirst ? 2 : 1;
    for (SrcDestSpread* grid : {source_, dest_}) {
        if (grid->GetHandle() == nullptr) continue;
        grid->SetText(northCol_, SS_HEADER, GetModule()->LoadString(IDS_POINT_NORTH));
        grid->SetText(eastCol_, SS_HEADER, GetModule()->LoadString(IDS_POINT_EAST));
    }
}

// Grid row r shows property r - 1, so row 4, the scale, is property 3. ShowHorizontal,
// ShowVertical and CmOk rely on the same row order, and a change to it must be made in all of
// them.
void TransformDlg::FillParameters() {
    for (int row = 1; row <= ParamSpread::kRows; ++row) {
        double value = 0.0;
        SvrGetPropValue(transformation_, ClassId::VXFormHelm, static_cast<uint16_t>(row - 1), &value);
        params_->SetText(1, row, params_->Format(row, value));
    }
}

void TransformDlg::FillOrigin() {
    const struct {
        int id;
        uint16_t property;
    } fields[] = {{IDC_ORIGINNORTH, HelmPlaneProp::OrigNorth}, {IDC_ORIGINEAST, HelmPlaneProp::OrigEast}};
    for (const auto& field : fields) {
        double value = 0.0;
        SvrGetPropValue(transformation_, ClassId::VXFormHelm, field.property, &value);
        SetDlgItemTextA(GetHandle(), field.id, FormatValue(formatters_, vtDist, value).c_str());
    }
}

// ---- messages ----

void TransformDlg::Warn(const std::string& text) {
    SWarningBox(GetHandle(), text.c_str());
}

std::string TransformDlg::WrongCellText(int number) {
    char text[160];
    // The resource text must hold one integer placeholder for number. The result is cut to 159
    // characters.
    snprintf(text, sizeof text, GetModule()->LoadString(IDS_WRONG_CELL).c_str(), number);
    return text;
}

// The cell is made active after the box has closed and the grid has the focus again: a grid
// that gains the focus makes its first cell active.
void TransformDlg::WrongCell(HSpread& grid, SS_COORD col, SS_COORD row) {
    Warn(WrongCellText(static_cast<int>(row)));
    // Column 0 means that no single cell is to blame: the message still names the row, but no cell
    // is activated.
    if (col > 0) {
        grid.SetFocus();
        SSSetActiveCell(grid.GetHandle(), col, row);
    }
}

// Builds one sentence from the fit's name, the failure text and the cause. A result code other
// than the three tested is shown without a cause.
void TransformDlg::ShowFitFailure(bool horizontal, int32_t result) {
    std::string text = GetModule()->LoadString(horizontal ? IDS_HORIZONTAL : IDS_VERTICAL_PARAMETER);
    text += GetModule()->LoadString(IDS_FAILED_TO_CONVERGE);
    if (result == kCalibrationNoPoints)
        text += GetModule()->LoadString(IDS_NO_VALID_POINTS);
    else if (result == kCalibrationTooManyPasses)
        text += GetModule()->LoadString(IDS_TOO_MANY_ITERATIONS);
    else if (result == kCalibrationSingular)
        text += GetModule()->LoadString(IDS_MATRIX_SINGULAR);
    Warn(text);
}

// ---- reading the points ----

bool TransformDlg::RowUsed(SS_COORD row) const {
    bool source = false, dest = false;
    for (SS_COORD col = 1; col <= 3; ++col) {
        source = source || !source_->Text(col, row).empty();
        dest = dest || !dest_->Text(col, row).empty();
    }
    return source && dest;
}

bool TransformDlg::ReadDistance(HSpread& grid, SS_COORD col, SS_COORD row, double* value) {
    if (ParseValue(formatters_, vtDist, grid.Text(col, row), value)) return true;
    WrongCell(grid, col, row);
    return false;
}

bool TransformDlg::ReadHorizontalPoints() {
    const SS_COORD sourceRows = source_->RowsWithData(), destRows = dest_->RowsWithData();
    if (sourceRows == 0) {
        Warn(GetModule()->LoadString(IDS_NO_SOURCE_DATA));
        return false;
    }
    if (destRows == 0) {
        Warn(GetModule()->LoadString(IDS_NO_DEST_DATA));
        return false;
    }
    const SS_COORD rows = sourceRows > destRows ? sourceRows : destRows;
    // Both records are cleared first, so nothing from an earlier calculation survives in them.
    horizontal_ = {};
    vertical_ = {};
    for (SS_COORD row = 1; row <= rows && horizontal_.nPts < kCalibrationMaxPoints; ++row) {
        if (!RowUsed(row)) continue;
        // Points are packed without gaps: if rows 1 and 3 are used and row 2 is not, they become
        // points 0 and 1. Used rows beyond kCalibrationMaxPoints are ignored.
        const int i = horizontal_.nPts;
        if (!ReadDistance(*source_, eastCol_, row, &horizontal_.sourceEast[i]) ||
            !ReadDistance(*source_, northCol_, row, &horizontal_.sourceNorth[i]) ||
            !ReadDistance(*dest_, eastCol_, row, &horizontal_.destEast[i]) ||
            !ReadDistance(*dest_, northCol_, row, &horizontal_.destNorth[i]))
            return false;
        // The vertical fit takes its plan positions from the source side, so they are copied here.
        // Only the elevations remain for ReadVerticalPoints.
        vertical_.sourceEast[i] = horizontal_.sourceEast[i];
        vertical_.sourceNorth[i] = horizontal_.sourceNorth[i];
        ++horizontal_.nPts;
    }
    vertical_.nPts = static_cast<uint8_t>(horizontal_.nPts);
    // Reached when both grids hold data but no row has both sides, for instance source values in
    // row 1 and destination values in row 2.
    if (horizontal_.nPts == 0) {
        WrongCell(*source_, 0, 1);
        return false;
    }
    return true;
}

// Must follow a successful ReadHorizontalPoints, which sets vertical_.nPts. Rows are walked with
// the same RowUsed test and in the same order, so that elevation i belongs to the plan position
// already stored at i.
bool TransformDlg::ReadVerticalPoints() {
    const SS_COORD sourceRows = source_->RowsWithData(), destRows = dest_->RowsWithData();
    const SS_COORD rows = sourceRows > destRows ? sourceRows : destRows;
    int i = 0;
    for (SS_COORD row = 1; row <= rows && i < vertical_.nPts; ++row) {
        if (!RowUsed(row)) continue;
        if (!ReadDistance(*source_, 3, row, &vertical_.sourceElev[i]) ||
            !ReadDistance(*dest_, 3, row, &vertical_.destElev[i]))
            return false;
        ++i;
    }
    return true;
}

// An empty field is 0; a text that does not parse is refused with 852.
bool TransformDlg::ReadOrigin(double* north, double* east) {
    const struct {
        int id;
        double* value;
    } fields[] = {{IDC_ORIGINNORTH, north}, {IDC_ORIGINEAST, east}};
    for (const auto& field : fields) {
        const std::string text = GetItemText(field.id);
        *field.value = 0.0;
        if (!text.empty() && !ParseValue(formatters_, vtDist, text, field.value)) {
            ::SetFocus(GetDlgItem(field.id));
            Warn(WrongCellText(field.id)); // a field is named by its control id
            return false;
        }
    }
    return true;
}

// ---- the fits ----

void TransformDlg::ShowHorizontal(const HorizontalParameters& p) {
    const double values[4] = {p.tN, p.tE, p.theta, p.k};
    for (int row = 1; row <= 4; ++row)
        params_->SetText(1, row, params_->Format(row, values[row - 1]));
}

void TransformDlg::ShowVertical(const VerticalParameters& p) {
    const double values[3] = {p.SN, p.SE, p.C};
    for (int row = 5; row <= 7; ++row)
        params_->SetText(1, row, params_->Format(row, values[row - 5]));
}

// Reads all input first, then fits, then shows. A failure at any step returns before the parameter
// grid is touched, so even a good horizontal fit is not shown when the vertical one fails.
void TransformDlg::Calibrate(bool horizontal, bool vertical) {
    if (!ReadHorizontalPoints()) return;
    if (vertical) {
        if (!ReadVerticalPoints()) return;
        // Two points cannot fix the three unknowns SN, SE and C. Only a count of exactly two is
        // stopped here; other counts go to the fit, which reports failure through its result.
        if (vertical_.nPts == 2) {
            Warn(GetModule()->LoadString(IDS_TWO_POINTS));
            return;
        }
    }
    HorizontalParameters hp = {};
    VerticalParameters vp = {};
    if (!ReadOrigin(&hp.N0, &hp.E0)) return;
    // Both fits turn about the same origin, so it is copied before either runs.
    vp.N0 = hp.N0;
    vp.E0 = hp.E0;
    // The leading :: is needed because inside this class the plain name means the member function.
    const ::Calibrate constants;
    if (horizontal) {
        const int32_t result = CalibrateHorizontalAboutOrigin(constants, horizontal_, hp);
        if (result != kCalibrationDone) {
            ShowFitFailure(true, result);
            return;
        }
    }
    if (vertical) {
        const int32_t result = CalibrateVerticalAboutOrigin(constants, vertical_, vp);
        if (result != kCalibrationDone) {
            ShowFitFailure(false, result);
            return;
        }
    }
    // A fit not asked for shows the neutral values: no shift, rotation or slope, scale 1.
    if (!horizontal) hp = {1.0, 0.0, 0.0, 0.0, hp.E0, hp.N0};
    // The origin is carried over; rows 5 to 7 become zero, replacing what the grid showed before.
    if (!vertical) vp = {0.0, 0.0, 0.0, vp.E0, vp.N0};
    ShowHorizontal(hp);
    ShowVertical(vp);
}

// Decides which calculations the present grid text allows, over all used rows. One bad north or
// east cell rules out both kinds, while a bad elevation rules out only the vertical: a row
// complete except for its destination elevation gives horizontal true, vertical false. It also
// edits the grids, clearing cells that read as no value, although it is called from menu and
// enabler code.
TransformDlg::PointCheck TransformDlg::CheckPoints() {
    PointCheck check;
    bool anyRow = false, horizontalOk = true, verticalOk = true;
    for (SS_COORD row = 1; row <= SrcDestSpread::kRows; ++row) {
        if (!RowUsed(row)) continue;
        anyRow = true;
        for (SrcDestSpread* grid : {source_, dest_}) {
            for (SS_COORD col = 1; col <= 3; ++col) {
                const std::string text = grid->Text(col, row);
                double value = 0.0;
                const bool parses = !text.empty() && formatters_->Parse(vtDist, text.c_str(), &value);
                if (parses && TyIsNull(vtDist, &value)) {
                    grid->SetText(col, row, ""); // a text that reads as no value is cleared
                }
                // The null test is repeated because a text can parse and still mean no value; such
                // a cell counts as bad, just like an empty one.
                const bool good = parses && !TyIsNull(vtDist, &value);
                if (col == 3)
                    verticalOk = verticalOk && good;
                else
                    horizontalOk = horizontalOk && good;
            }
        }
    }
    // Without a used row both flags would still be true from their starting values, so anyRow is
    // needed to keep the commands disabled on empty grids.
    check.horizontal = anyRow && horizontalOk;
    check.vertical = check.horizontal && verticalOk;
    horizontalChecked_ = check.horizontal;
    return check;
}

// The Calculate menu's items follow the same rule as the commands' enablers.
void TransformDlg::EvInitMenuPopup(HMENU popup, UINT, bool isSystem) {
    // Default handling comes first, so the states set below are applied last.
    DefaultProcessing();
    if (isSystem) return;
    const PointCheck check = CheckPoints();
    const struct {
        UINT id;
        bool enabled;
    } items[] = {{CM_CALIBRATE_BOTH, check.vertical},
                 {CM_CALIBRATE_HORIZONTAL, check.horizontal},
                 {CM_CALIBRATE_VERTICAL, check.vertical}};
    // MF_BYCOMMAND looks items up by id, so a popup that lacks these commands is left unchanged.
    for (const auto& item : items)
        EnableMenuItem(popup, item.id, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
}

void TransformDlg::CeHorizontal(TCommandEnabler& enabler) {
    enabler.Enable(CheckPoints().horizontal);
}

// Also serves the command for both fits: the vertical flag already includes the horizontal one.
void TransformDlg::CeVertical(TCommandEnabler& enabler) {
    enabler.Enable(CheckPoints().vertical);
}

// ---- Select Points ----

void TransformDlg::CmSelectPoints() {
    if (selector_ == nullptr) return;
    PointPair pairs[kMaxPointPairs];
    const double null = objsvr::NullReal();
    // Every field starts as the null real, so one the selector does not fill reads as no value and
    // not as a coordinate of 0.
    for (PointPair& pair : pairs)
        pair = {null, null, null, null, null, null};
    uint16_t count = 0;
    selector_->Select(GetHandle(), pairs, &count);
    // A count of 0 or one beyond the array returns before the grids are cleared, so the points
    // already there are kept.
    if (count < 1 || count > kMaxPointPairs) return;
    // All rows are cleared, not just those about to be filled; otherwise 3 new points over 5 old
    // ones would leave rows 4 and 5 in the next fit.
    for (SrcDestSpread* grid : {source_, dest_})
        SSClearDataRange(grid->GetHandle(), 1, 1, 3, SrcDestSpread::kRows);
    for (int i = 0; i < count; ++i) {
        const PointPair& p = pairs[i];
        const double sourceValues[3] = {p.sourceNorth, p.sourceEast, p.sourceElev};
        const double destValues[3] = {p.destNorth, p.destEast, p.destElev};
        // The selector's fixed order of north, east, elevation is mapped to the columns on
        // display. Pair 0 goes to row 1, because row 0 is the header.
        const SS_COORD cols[3] = {northCol_, eastCol_, 3};
        for (int k = 0; k < 3; ++k) {
            source_->SetText(cols[k], i + 1, FormatValue(formatters_, vtDist, sourceValues[k]));
            dest_->SetText(cols[k], i + 1, FormatValue(formatters_, vtDist, destValues[k]));
        }
    }
    pointCount_ = count;
}

// ---- origin fields ----

void TransformDlg::EvOriginKillFocus(int id) {
    std::string text = GetItemText(id);
    if (text.empty()) text = "0.0";
    double value = 0.0;
    if (ParseValue(formatters_, vtDist, text, &value))
        SetDlgItemTextA(GetHandle(), id, FormatValue(formatters_, vtDist, value).c_str());
}

void TransformDlg::EvNorthSetFocus() {
    // The range 0 to -1 selects the whole text, so typing replaces it.
    SendDlgItemMessageA(GetHandle(), IDC_ORIGINNORTH, EM_SETSEL, 0, -1);
}

// ---- OK ----

void TransformDlg::CmOk() {
    // Rows in the order they are read: distances, the two slopes, rotation, scale, constant.
    const int order[ParamSpread::kRows] = {1, 2, 5, 6, 3, 4, 7};
    double values[HelmPlaneProp::Count] = {};
    // The reading order decides which error is reported first: with rows 3 and 5 both wrong, row 5
    // is named. Storage still goes by row - 1, so the order does not affect where a value lands.
    for (int row : order) {
        std::string text = params_->Text(1, row);
        // An empty scale means a factor of 1, no change of size; the other rows default to zero.
        if (text.empty()) text = row == 4 ? "1.0" : "0";
        if (!ParseValue(formatters_, ParamSpread::RowType(row), text, &values[row - 1])) {
            WrongCell(*params_, 1, row);
            return;
        }
    }
    // Nothing has been written to the transformation up to this point, so a refused cell or origin
    // leaves it as it was and the dialog open.
    if (!ReadOrigin(&values[HelmPlaneProp::OrigNorth], &values[HelmPlaneProp::OrigEast])) return;
    for (uint16_t index = 0; index < HelmPlaneProp::Count; ++index)
        SvrSetPropValue(transformation_, ClassId::VXFormHelm, index, &values[index]);
    SDialog::CmOk();
}
