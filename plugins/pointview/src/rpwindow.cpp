// The reduced point view's list window: columns, row texts and styles, selection, the
// announced point, and the tree printing's pages handed to the owner view.
#include "rpwindow.h"

#include "apptools/progress.h"
#include "objserver/vstring.h"
#include "resource.h"
#include "winlib/module.h"

namespace pointview {

namespace {

// Used twice: by DefineColumns at set-up and by LoadLayout when the profile has no widths to give.
constexpr int kDefaultWidths[kColumnCount] = {120, 90, 90, 90, 90, -1}; // -1: the rest
constexpr int kCellAlignments[kColumnCount] = {TKA_LEFT, TKA_RIGHT, TKA_RIGHT, TKA_RIGHT, TKA_LEFT, TKA_LEFT};
// The titles of columns 1 to 3 are only a start; the Refresh that follows in SetupWindow sets them
// as the project says.
constexpr unsigned kTitleIds[kColumnCount] = {IDS_TITLEPOINTID,   IDS_TITLENORTH,       IDS_TITLEEAST,
                                              IDS_TITLEELEVATION, IDS_TITLEFEATURECODE, IDS_TITLEFIELDBOOK};

// Starts from the stock font's own description, so face and height match the normal rows and only
// the strike-out and the weight differ.
std::unique_ptr<TFont> VariantOfStockFont(bool strikeOut, bool bold) {
    LOGFONTA font = {};
    GetObjectA(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    font.lfStrikeOut = strikeOut ? TRUE : FALSE;
    if (bold) font.lfWeight = 800;
    return std::unique_ptr<TFont>(new TFont(font));
}

} // namespace

// A click and a double click run the same handler.
const TResponse RPWindow::Responses[] = {
    OnTreeNotify<&RPWindow::CellPicked>(TKN_LCLICK_CELL),
    OnTreeNotify<&RPWindow::CellPicked>(TKN_LDBLCLK_CELL),
};

// This class's table is searched first and the base gets what is not in it; without that second
// step the tree's own responses would be lost.
bool RPWindow::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SSftTree::Find(event);
}

RPWindow::RPWindow(TWindow* parent, const PointSources& sources, VProgress* progress, RPWindowOwner* owner)
    : SSftTree(parent, IDC_POINTLIST, 0, 0, 0, 0, &GetCurrentModule()), sources_(sources),
      progress_(progress), owner_(owner), rows_(sources) {
    // Set here because the style in Attr is read when the window is created.
    Attr.Style |= TKS_MULTISELECT;
}

// The handle is checked because the window may never have been created, or may be gone already.
RPWindow::~RPWindow() {
    // The kit only borrows the row fonts: take every row's back before they go.
    if (GetHandle() && IsWindow(GetHandle())) SendMessage(TKM_DELETEALL);
}

// The order matters: the fonts must exist before StyleRow hands them to rows, and the columns
// before RetitleCoordinateColumns reads them back. loading_ falls last, so only this first load
// can report progress.
void RPWindow::SetupWindow() {
    SSftTree::SetupWindow();
    MakeFonts();
    DefineColumns();
    Refresh();
    loading_ = false;
}

void RPWindow::MakeFonts() {
    struckOut_ = VariantOfStockFont(true, false);
    boldStruckOut_ = VariantOfStockFont(true, true);
    bold_ = VariantOfStockFont(false, true);
}

// The handle still belongs to this window's TFont, or to the system for the stock font, so a
// caller must not delete it. A variant is null until MakeFonts has run.
HFONT RPWindow::RowFontHandle(RowFont font) const {
    switch (font) {
    case RowFont::StruckOut:
        return struckOut_ ? struckOut_->GetHandle() : nullptr;
    case RowFont::BoldStruckOut:
        return boldStruckOut_ ? boldStruckOut_->GetHandle() : nullptr;
    case RowFont::Bold:
        return bold_ ? bold_->GetHandle() : nullptr;
    case RowFont::Normal:
        break;
    }
    return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

void RPWindow::DefineColumns() {
    // The columns only point at these strings, so the array has to outlive the message below.
    std::string titles[kColumnCount];
    TreeKitColumn columns[kColumnCount] = {};
    for (int column = 0; column < kColumnCount; ++column) {
        titles[column] = GetModule()->LoadString(kTitleIds[column]);
        columns[column].width = kDefaultWidths[column];
        columns[column].cellAlignment = kCellAlignments[column];
        columns[column].headingAlignment = TKA_CENTRE;
        columns[column].title = titles[column].c_str();
    }
    SendMessage(TKM_DEFINECOLUMNS, kColumnCount, reinterpret_cast<LPARAM>(columns));
}

void RPWindow::RetitleCoordinateColumns() {
    unsigned ids[3];
    CoordinateTitles(sources_.project, sources_.formatter, ids);
    // Starting from the present columns keeps their widths and alignments, including widths the
    // user has changed.
    std::vector<TreeKitColumn> columns = GetColumns();
    // Columns 1 to 3 are written below, so fewer than four would run past the end.
    if (columns.size() < 4) return;
    std::string titles[3];
    for (int i = 0; i < 3; ++i) {
        titles[i] = GetModule()->LoadString(ids[i]);
        columns[1 + i].title = titles[i].c_str();
    }
    for (int column = 0; column < int(columns.size()); ++column)
        if (column < 1 || column > 3) columns[column].title = nullptr; // keeps its heading
    SetColumns(columns);
}

void RPWindow::Refresh() {
    RetitleCoordinateColumns();
    LoadRows();
}

void RPWindow::LoadRows() {
    // Stays empty on later loads, and ReducedPointRows::Load then reports nothing.
    std::function<void(uint16_t)> report;
    if (loading_ && progress_) {
        std::string text = GetModule()->LoadString(IDS_LOADING);
        report = [this, text](uint16_t percent) {
            // The progress object takes the reference; its answer does not stop the load.
            progress_->Progress(SvrCreateStringW(text.c_str(), 0, -1), percent);
        };
    }
    rows_.Load(report);
    ShowRows();
}

// Rebuilds the tree so that a row's number there is its index in rows_.Rows(). StyleRow,
// SelectedRows and the caret look-ups all rely on this, so the rows must not be sorted or removed
// in the tree alone.
void RPWindow::ShowRows() {
    SendMessage(TKM_DELETEALL);
    const std::vector<PointRow>& rows = rows_.Rows();
    for (int row = 0; row < int(rows.size()); ++row) {
        // The point id comes with the new row; the other five texts follow one column at a time.
        SendMessage(TKM_ADDROW, 0, reinterpret_cast<LPARAM>(rows[row].cells[0].c_str()));
        for (int column = 1; column < kColumnCount; ++column) {
            SetTextColumn(column);
            SendMessage(TKM_SETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(rows[row].cells[column].c_str()));
        }
        // Back to column 0, so the next TKM_ADDROW puts its point id in the first column.
        SetTextColumn(0);
        SendMessage(TKM_SETROWDATA, WPARAM(row), LPARAM(rows[row].objectId));
        StyleRow(row);
    }
}

// The font shows both flags at once: an excluded point that shares its id gets the bold struck-out
// one. Column -1 applies it to the whole row, and the colours stay at their defaults.
void RPWindow::StyleRow(int row) {
    const PointRow& point = rows_.Rows()[row];
    TreeKitCellInfo info = {row,
                            -1,
                            TREEKIT_DEFAULT_COLOR,
                            TREEKIT_DEFAULT_COLOR,
                            nullptr,
                            RowFontHandle(FontOf(point.excluded, point.duplicate))};
    SendMessage(TKM_SETCELLINFO, 0, reinterpret_cast<LPARAM>(&info));
}

std::vector<int> RPWindow::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < GetRowCount(); ++row)
        if (IsSelected(row)) rows.push_back(row);
    return rows;
}

// Only the selected rows are styled again. ShowRows would also do it, but its TKM_DELETEALL would
// lose the selection.
void RPWindow::SetOutputOfSelected(bool exclude) {
    std::vector<int> rows = SelectedRows();
    rows_.SetOutput(rows, exclude);
    for (int row : rows)
        StyleRow(row);
    Invalidate(false);
}

void RPWindow::RemoveExcluded() {
    // With nothing taken out the tree is left alone, and so is the selection.
    if (rows_.RemoveExcluded() > 0) ShowRows();
}

// With no row selected the answer is 1 for both flags, so "excluded" and "included" can be true
// together.
int RPWindow::SelectionFlag(bool exclude) {
    std::vector<int> rows = SelectedRows();
    if (rows.empty()) return 1;
    if (rows.size() > 1) return 0;
    int flag = rows_.OutputFlag(int(SendMessage(TKM_GETCARET)), exclude);
    // OutputFlag answers -1 when the row or its point is gone; that becomes 0 here.
    return flag == 1 ? 1 : 0;
}

void RPWindow::SelectAnnounced(const char* pointId, const char* fieldBook) {
    int row = rows_.FindAnnounced(pointId, fieldBook);
    if (row < 0) return;
    // Row -1 clears the whole selection first; as several rows can be selected at once, the old
    // ones would otherwise stay.
    SelectRow(-1, false);
    // The caret moves along with the selection because SelectionFlag and CaretAnnouncement ask the
    // caret row.
    SendMessage(TKM_SETCARET, WPARAM(row));
    SendMessage(TKM_SHOWROW, WPARAM(row));
    SelectRow(row, true);
    ::SetFocus(GetHandle());
}

bool RPWindow::CaretAnnouncement(std::string* fieldBook, uint32_t* recordNumber) const {
    return rows_.Announcement(int(SendMessage(TKM_GETCARET)), fieldBook, recordNumber);
}

void RPWindow::CellPicked() {
    if (owner_) owner_->PointPicked();
}

// Falls back to the default widths when the profile gives none. The null titles keep the present
// headings, so the coordinate titles set by Refresh survive.
void RPWindow::LoadLayout(const char* profileFile, const char* section) {
    if (LoadColumnWidths(profileFile, section)) return;
    std::vector<TreeKitColumn> columns = GetColumns();
    for (int column = 0; column < int(columns.size()) && column < kColumnCount; ++column) {
        columns[column].width = kDefaultWidths[column];
        columns[column].title = nullptr;
    }
    SetColumns(columns);
}

// The view fills the rectangle with the next page's area, less its heading; false, also given
// without an owner, means there is no page to print on.
bool RPWindow::NextPage(RECT& rect) {
    return owner_ && owner_->PrintPage(&rect);
}

// The suffix reaches the view as EndPrint's sub-page letter, and the view passes it to its
// printer.
void RPWindow::PageHeader(char suffix) {
    if (owner_) owner_->EndPrint(suffix);
}

LRESULT RPWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base handles the message first, so the repaint asked for below sees the new size.
    LRESULT result = SSftTree::WindowProc(message, wParam, lParam);
    // A resized list repaints whole: the last column fills the width.
    if (message == WM_SIZE) Invalidate(true);
    return result;
}

} // namespace pointview
