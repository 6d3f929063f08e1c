// The framework's tree-grid control: default font, right-button handling, selection, column
// widths in the profile, and printing (treeprintjob.cpp).
#include "framework/sfttree.h"

#include <algorithm>
#include <vector>

#include "columnwidths.h"
#include "framework/profile.h"
#include "framework/sfttree_strings.h"
#include "moduletext.h"
#include "treeprintjob.h"

namespace {

const char kColumnSizeKey[] = "ColumnSize";
// The profile text holds at most this many characters.
const int kColumnSizeLength = 511;

} // namespace

const TResponse SSftTree::Responses[] = {
    On<WM_RBUTTONDOWN, &SSftTree::EvRButtonDown>(),
};

bool SSftTree::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TSftTree::Find(event);
}

SSftTree::SSftTree(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TSftTree(parent, id, x, y, w, h, module) {
    MakeDefaultFont();
}

SSftTree::SSftTree(TWindow* parent, int resourceId, TModule* module) : TSftTree(parent, resourceId, module) {
    MakeDefaultFont();
}

SSftTree::~SSftTree() {
    // The kit only borrows the font: take it back before it goes.
    if (GetHandle() && IsWindow(GetHandle())) {
        SetItemFont(nullptr, false);
        SetHeadingFont(nullptr, false);
    }
}

void SSftTree::MakeDefaultFont() {
    LOGFONTA font = {};
    TClientDC screen(nullptr);
    font.lfHeight = -MulDiv(9, screen.GetDeviceCaps(LOGPIXELSY), 72);
    font.lfWidth = -MulDiv(4, screen.GetDeviceCaps(LOGPIXELSX), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::string face = ModuleText(*GetModule(), IDS_SFTTREE_FONT, "MS Sans Serif");
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    defaultFont_.reset(new TFont(font));
}

void SSftTree::SetupWindow() {
    TSftTree::SetupWindow();
    SetStyle(GetStyle() | TKS_GRIDLINES);
    HFONT font = GetDefaultFont();
    SetItemFont(font, true);
    SetHeadingFont(font, true);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void SSftTree::EvRButtonDown(UINT keys, const TPoint& point) {
    LPARAM position = MAKELPARAM(point.x, point.y);
    int row = RowFromPoint(point);
    bool keepSelection = (GetStyle() & TKS_MULTISELECT) && row >= 0 && IsSelected(row);
    if (!keepSelection) DefWindowProc(WM_RBUTTONDOWN, keys & ~WPARAM(MK_SHIFT | MK_CONTROL), position);
    if (HWND parent = ::GetParent(GetHandle())) ::SendMessageA(parent, WM_RBUTTONDOWN, keys, position);
}

void SSftTree::SendRButtonUp() {
    SendMessage(WM_RBUTTONUP);
}

int SSftTree::SetSelection(const int* rows, int count, bool select) {
    if (count < 0) return SelectRow(-1, select) ? GetRowCount() : 0;
    if (!rows) return 0;
    int done = 0;
    for (int i = 0; i < count; ++i)
        if (SelectRow(rows[i], select)) ++done;
    return done;
}

bool SSftTree::LoadColumnWidths(const char* profileFile, const char* section) {
    if (!profileFile || !section) return false;
    char text[kColumnSizeLength + 1] = "";
    if (!SProfile(profileFile).ReadStringBuf(section, kColumnSizeKey, text, sizeof text) || !text[0])
        return false;
    std::vector<TreeKitColumn> columns = GetColumns();
    std::vector<int> widths = ParseColumnWidths(text, int(columns.size()));
    for (size_t column = 0; column < columns.size(); ++column) {
        columns[column].width = widths[column];
        columns[column].title = nullptr; // keeps the heading
    }
    SetColumns(columns);
    return true;
}

bool SSftTree::SaveColumnWidths(const char* profileFile, const char* section) {
    if (!profileFile || !section) return false;
    std::vector<int> widths;
    for (const TreeKitColumn& column : GetColumns())
        widths.push_back(column.width);
    return SProfile(profileFile).WriteString(section, kColumnSizeKey, FormatColumnWidths(widths).c_str());
}

bool SSftTree::Print(HDC dc, RECT& rect, unsigned flags) {
    TreePrintJob job(*this, dc, flags);
    return job.Run(rect);
}

bool SSftTree::NextPage(RECT&) {
    return false;
}

void SSftTree::PageHeader(char) {}
