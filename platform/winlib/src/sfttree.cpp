// The tree control object: the kit's window procedure behind the response tables, the
// notification router on the parent window, and the typed helpers over the kit's messages.
#include "winlib/sfttree.h"

#include <algorithm>

namespace {

// On a tree window: its TSftTree. Every module's copy of the library uses the same names, so
// a router installed by one module serves the trees of another.
const char kTreeObjectProperty[] = "Tessarun.SftTreeObject";
// On a parent window: the procedure that the router replaced.
const char kRouterProperty[] = "Tessarun.SftTreeRouter";

LRESULT CALLBACK NotificationRouter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(window, kRouterProperty));
    if (message == WM_COMMAND && lParam) {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (GetParent(control) == window)
            if (auto* tree = static_cast<TSftTree*>(GetPropA(control, kTreeObjectProperty)))
                if (tree->NotifyAtChild(HIWORD(wParam))) return 0;
    }
    LRESULT result = previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                              : DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Put the replaced procedure back unless somebody has changed it since.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == NotificationRouter &&
            previous)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, kRouterProperty);
    }
    return result;
}

} // namespace

TSftTree::TSftTree(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {}

TSftTree::TSftTree(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

TSftTree::~TSftTree() {
    Unmark();
}

void TSftTree::SetupWindow() {
    TControl::SetupWindow();
    SetPropA(GetHandle(), kTreeObjectProperty, this);
    RouteParentNotifications();
}

void TSftTree::CleanupWindow() {
    Unmark();
    TControl::CleanupWindow();
}

void TSftTree::Unmark() {
    HWND window = GetHandle();
    if (window && GetPropA(window, kTreeObjectProperty) == this) RemovePropA(window, kTreeObjectProperty);
}

void TSftTree::RouteParentNotifications() {
    HWND parent = ::GetParent(GetHandle());
    if (!parent || GetPropA(parent, kRouterProperty)) return;
    LONG_PTR previous = GetWindowLongPtrA(parent, GWLP_WNDPROC);
    if (!previous || reinterpret_cast<WNDPROC>(previous) == NotificationRouter) return;
    SetPropA(parent, kRouterProperty, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotificationRouter));
}

bool TSftTree::NotifyAtChild(UINT code) {
    TEventInfo event(TEventKind::ChildNotify, SelfNotify, code);
    if (!Find(event)) return false;
    Dispatch(event, code, 0);
    return true;
}

LRESULT TSftTree::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(SftTree_WndProc, GetHandle(), message, wParam, lParam);
}

namespace {

// A text the kit answers for a row (or a heading): its length first, then the whole text.
std::string ReadKitText(const TSftTree& tree, UINT message, WPARAM row) {
    LRESULT length = tree.SendMessage(message, row, 0);
    if (length <= 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    length = tree.SendMessage(message, row, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(length > 0 ? std::min(size_t(length), text.size() - 1) : 0);
    return text;
}

} // namespace

bool TSftTree::SetTextColumn(int column) const {
    return SendMessage(TKM_SETTEXTCOLUMN, WPARAM(column)) >= 0;
}

std::string TSftTree::GetText(int row) const {
    return ReadKitText(*this, TKM_GETTEXT, WPARAM(row));
}

std::string TSftTree::GetCellText(int row, int column) const {
    return SetTextColumn(column) ? GetText(row) : std::string();
}

std::string TSftTree::GetHeading(int column) const {
    return SetTextColumn(column) ? ReadKitText(*this, TKM_GETHEADING, 0) : std::string();
}

bool TSftTree::GetCellRect(int row, int column, RECT& rect) const {
    rect = RECT{column, 0, 0, 0};
    return SendMessage(TKM_GETCELLRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect)) != 0;
}

bool TSftTree::GetCellInfo(int row, int column, TreeKitCellInfo& info) const {
    info = TreeKitCellInfo{};
    info.row = row;
    info.column = column;
    return SendMessage(TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

std::vector<TreeKitColumn> TSftTree::GetColumns() const {
    std::vector<TreeKitColumn> columns(size_t(std::max(0, GetColumnCount())));
    if (columns.empty()) return columns;
    LRESULT count = SendMessage(TKM_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(columns.data()));
    columns.resize(size_t(std::max<LRESULT>(0, std::min<LRESULT>(count, LRESULT(columns.size())))));
    return columns;
}

int TSftTree::SetColumns(const std::vector<TreeKitColumn>& columns) const {
    if (columns.empty()) return 0;
    return int(SendMessage(TKM_SETCOLUMNS, WPARAM(columns.size()), reinterpret_cast<LPARAM>(columns.data())));
}
