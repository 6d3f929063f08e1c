// The field book window: its pages in tabs, their announcement and the column layout.
#include "fbwindow.h"

#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "dbstore/dbstore.h"
#include "fbtab.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"

namespace {

// Keeps one page per field book and holds the tab strip, the visible page and the listeners of the
// change hook in step. The tab strip's item data is the only index of the pages: OpenPage stores
// each FBTab pointer there and GetPage reads it back. Methods that select a tab themselves follow
// it with Announce and ShowCurrentPage, while a user's choice arrives through TcnSelChange. Pages
// other than the selected one stay hidden and get their size when they are shown. The column
// layout is saved from and loaded into the current page only.
const char kLayoutSection[] = "FieldBookEdit";
// Limits the text on both sides: SaveLayout cuts to this length and LoadLayout reads into a buffer
// one character larger for the terminator.
constexpr int kLayoutTextMax = 1000;

// The field book's name; "" when it has none.
std::string FieldBookName(VObject* book) {
    VString* name = nullptr;
    if (!book ||
        !SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &name) || !name)
        return "";
    // The text is copied before the string is released, since the pointer belongs to the string
    // object.
    std::string text = name->GetText();
    name->Release();
    return text;
}

} // namespace

const TResponse FBWindow::Responses[] = {
    On<WM_SIZE, &FBWindow::EvSize>(),
    OnNotify<&FBWindow::TcnSelChange>(kTabStripId, TCN_SELCHANGE),
    OnNotify<&FBWindow::TcnKeyDown>(kTabStripId, TCN_KEYDOWN),
    On<WM_RBUTTONDOWN, &FBWindow::EvRButtonDown>(),
    OnMessage<&FBWindow::EvKillFocus>(WM_KILLFOCUS),
};

bool FBWindow::Find(TEventInfo& event) {
    // Messages not listed in the table go on to the base window.
    return event.Search(this, Responses) || TWindow::Find(event);
}

FBWindow::FBWindow(TWindow* parent, VTransformSequence* sequence, int32_t fieldBookListId, VProject* project,
                   VDB* database, VBookeditWin* view, TModule* module)
    : TWindow(parent, "", module), sequence_(sequence), fieldBookListId_(fieldBookListId), project_(project),
      database_(database), view_(view) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    // Stays all zero without a parent window handle, so the window then starts with no size.
    RECT client = {};
    if (parent && parent->GetHandle()) ::GetClientRect(parent->GetHandle(), &client);
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = client.right;
    Attr.H = client.bottom;
    // Must come before SetBoolTexts, which takes its formatter from units_ and does nothing
    // without it.
    if (project_) SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FPAll, &units_);
    SetBoolTexts();
    tabs_ = new STabControl(this, kTabStripId, 0, 0, 100, kTabStripHeight, module);
    TModule* own = GetModule();
    // Picture 0 has a resource id of its own; from 1 on the index is also the resource id, so the
    // bitmaps must be numbered to match.
    pictures_[0] = own->LoadBitmap(MAKEINTRESOURCEA(IDB_PICTURE_BLANK));
    for (int i = 1; i < kPictureCount; ++i)
        pictures_[i] = own->LoadBitmap(MAKEINTRESOURCEA(i));
}

FBWindow::~FBWindow() {
    // The pages are child window objects; the tab strip's item data only refers to them.
    for (HBITMAP picture : pictures_)
        if (picture) DeleteObject(picture);
}

// The editor shows BOOL values as "Y" and "N" and reads "Yes" and "No" too.
void FBWindow::SetBoolTexts() {
    // Without units or without a BOOL formatter the texts stay as they are.
    VFmtParse* member = units_ ? units_->GetFormatter(vtBool) : nullptr;
    if (!member) return;
    const struct {
        uint16_t index;
        const char* text;
    } texts[2] = {{FmtProp::BoolTrueName, "Y+Yes"}, {FmtProp::BoolFalseName, "N+No"}};
    for (const auto& t : texts) {
        VString* text = SvrCreateStringA(t.text, 0, -1);
        if (!text) continue;
        SvrSetPropValue(member, ClassId::VFPBool, t.index, &text);
        // Gives up the reference made by SvrCreateStringA above, whether or not the property took
        // the text.
        text->Release();
    }
}

HBITMAP FBWindow::GetPicture(int index) const {
    // The bitmap still belongs to the window, whose destructor deletes it, so callers must not. An
    // index out of range gives null.
    return index >= 0 && index < kPictureCount ? pictures_[index] : nullptr;
}

void FBWindow::SetupWindow() {
    // The base class has to set up first, because the pages and tabs below need existing windows.
    TWindow::SetupWindow();
    VObject* object = database_ ? database_->GetContainer(fieldBookListId_, 0) : nullptr;
    if (object) {
        auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(object));
        // Copying the ids first lets the list go back before books are loaded and pages created.
        std::vector<int32_t> ids;
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
            ids.push_back(id);
        database_->ReleaseContainer(object);
        for (int32_t id : ids) {
            VObject* book = database_->GetObject(id, 0);
            if (!book) continue; // a book that cannot be had gets no page
            std::string name = FieldBookName(book);
            database_->ReleaseObject(book);
            OpenPage(id, name.c_str());
        }
    }
    // All pages were opened hidden, so the first one has to be selected and shown here.
    if (GetPageCount() > 0) {
        tabs_->SetSelected(0);
        Announce(0);
        ShowCurrentPage();
    }
}

// A page is kept only if both its window and its tab come into being; on either failure it is
// deleted here. It is hidden before it gets its tab, so ShowCurrentPage decides what is seen.
void FBWindow::OpenPage(int32_t fieldBookId, const char* name) {
    auto* page = new FBTab(this, project_, sequence_, database_, fieldBookId, GetModule());
    if (!page->Create()) {
        delete page;
        return;
    }
    ShowWindow(page->GetHandle(), SW_HIDE);
    if (tabs_->Append(name, reinterpret_cast<LPARAM>(page)) < 0) delete page;
}

FBTab* FBWindow::GetPage(int index) const {
    // Covers the -1 of a strip without a selection, so GetCurrentPage then returns null.
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return reinterpret_cast<FBTab*>(tabs_->GetData(index));
}

FBTab* FBWindow::GetCurrentPage() const {
    return GetPage(GetCurrentIndex());
}

void FBWindow::Announce(uintptr_t notice) {
    // The number itself travels in the pointer argument; listeners must not follow it as an
    // address.
    SvrCallHookChain(hmFieldBookChanged, reinterpret_cast<void*>(notice));
}

// Brings the visible page in line with the selected tab. Calling it again without a change of
// selection only places the same page anew.
void FBWindow::ShowCurrentPage() {
    int count = GetPageCount();
    if (count == 0) return;
    // No tab may be selected, for instance after the selected one was removed. The last tab then
    // takes over, and listeners are told because the current book changed.
    if (GetCurrentIndex() < 0) {
        tabs_->SetSelected(count - 1);
        Announce(0);
    }
    int selected = GetCurrentIndex();
    RECT client = {};
    ::GetClientRect(GetHandle(), &client);
    // The other pages are hidden before the selected one is placed, so two pages never share the
    // area below the strip.
    for (int i = 0; i < count; ++i) {
        FBTab* page = GetPage(i);
        if (!page || i == selected) continue;
        ShowWindow(page->GetHandle(), SW_HIDE);
    }
    if (FBTab* page = GetPage(selected)) {
        ::SetWindowPos(page->GetHandle(), nullptr, 0, kTabStripHeight, client.right,
                       client.bottom > kTabStripHeight ? client.bottom - kTabStripHeight : 0,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void FBWindow::FocusPageTree() {
    if (FBTab* page = GetCurrentPage()) ::SetFocus(page->GetHandle());
}

// An index below 0 is treated like one past the last tab: nothing changes.
int FBWindow::SetCurrentPage(int index) {
    int count = GetPageCount();
    // The count comes back in either case, so a caller sees from an index not below it that
    // nothing changed.
    if (index < 0 || index >= count) return count;
    tabs_->SetSelected(index);
    Announce(0);
    ShowCurrentPage();
    FocusPageTree();
    return count;
}

int FBWindow::AddFieldBookPage(const char* name) {
    VObject* object = database_ ? database_->GetContainer(fieldBookListId_, 0) : nullptr;
    if (object) {
        auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(object));
        std::vector<int32_t> ids;
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
            ids.push_back(id);
        database_->ReleaseContainer(object);
        for (int32_t id : ids) {
            VObject* book = database_->GetObject(id, 0);
            if (!book) continue;
            std::string bookName = FieldBookName(book);
            database_->ReleaseObject(book);
            // Names are compared without regard to case and the first match wins. The tab gets the
            // name as stored in the book, not as passed in.
            if (name && lstrcmpiA(bookName.c_str(), name) == 0) {
                OpenPage(id, bookName.c_str());
                break;
            }
        }
    }
    int count = GetPageCount();
    // Runs even if no book matched: the last tab is then selected and announced all the same.
    if (count > 0) {
        tabs_->SetSelected(count - 1);
        Announce(0);
        ShowCurrentPage();
    }
    return count;
}

int FBWindow::RemovePage(int index) {
    int count = GetPageCount();
    if (index < 0 || index >= count) return count;
    FBTab* page = GetPage(index);
    // The tab goes first, so that no item data refers to a page already deleted. ShowCurrentPage
    // then finds a page to show among the rest.
    tabs_->Remove(index);
    delete page;
    ShowCurrentPage();
    return GetPageCount();
}

int FBWindow::SetPageTitle(int index, const char* text) {
    int count = GetPageCount();
    if (index < 0 || index >= count) return count;
    // A null text gives an empty title. The result is 1 or 0 for success here, but the page count
    // for an index out of range.
    return tabs_->SetText(index, text ? text : "") ? 1 : 0;
}

// Looks the page up by its pointer; a page without a tab changes nothing. The caller's notice goes
// to the hook unchanged, so listeners can tell a synchronised selection from an ordinary one.
void FBWindow::SelectPage(FBTab* page, uintptr_t notice) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) == page) {
            tabs_->SetSelected(i);
            Announce(notice);
            ShowCurrentPage();
            FocusPageTree();
            return;
        }
}

void FBWindow::EvSize(UINT, const TSize& size) {
    // Without a current page the strip is not resized either. Hidden pages are left alone, since
    // ShowCurrentPage sizes them from the client area when their turn comes.
    if (!GetCurrentPage()) return;
    ::SetWindowPos(tabs_->GetHandle(), nullptr, 0, 0, size.cx, kTabStripHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(GetCurrentPage()->GetHandle(), nullptr, 0, kTabStripHeight, size.cx,
                   size.cy > kTabStripHeight ? size.cy - kTabStripHeight : 0, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT FBWindow::TcnSelChange(NMHDR&) {
    // The strip has already moved its selection when this notice arrives, so the current index is
    // the new one.
    ShowCurrentPage();
    Announce(0);
    return 0;
}

LRESULT FBWindow::TcnKeyDown(NMHDR& header) {
    // The Tab key leads from the strip into the tree of the current page.
    if (reinterpret_cast<NMTCKEYDOWN&>(header).wVKey == VK_TAB) FocusPageTree();
    return 0;
}

void FBWindow::EvRButtonDown(UINT keys, const TPoint& point) {
    if (HWND parent = ::GetParent(GetHandle()))
        ::SendMessageA(parent, WM_RBUTTONDOWN, keys, MAKELPARAM(point.x, point.y));
}

LRESULT FBWindow::EvKillFocus(WPARAM wParam, LPARAM lParam) {
    // The parent hears of the lost focus first; the window's default handling still follows.
    if (HWND parent = ::GetParent(GetHandle())) ::SendMessageA(parent, WM_KILLFOCUS, wParam, lParam);
    return DefaultProcessing();
}

// "75,100,25,100,100,100,-1": every column's width but the last, then -1.
int FBWindow::SaveLayout(const char* profileFile, const char* key) {
    FBTab* page = GetCurrentPage();
    if (!page) return 0;
    std::vector<TreeKitColumn> columns = page->GetColumns();
    std::string text;
    // Written as i + 1 < size because size() - 1 would wrap around to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        text += std::to_string(columns[i].width) + ",";
    if (!columns.empty()) text += "-1";
    if (text.size() > size_t(kLayoutTextMax)) text.resize(kLayoutTextMax);
    return WritePrivateProfileStringA(kLayoutSection, key, text.c_str(), profileFile) ? 1 : 0;
}

// The widths in column order, each followed by one separator; columns without a number keep
// their width, and an empty text changes nothing.
int FBWindow::LoadLayout(const char* profileFile, const char* key) {
    FBTab* page = GetCurrentPage();
    if (!page) return 0;
    char text[kLayoutTextMax + 1] = {};
    GetPrivateProfileStringA(kLayoutSection, key, "", text, sizeof text, profileFile);
    if (!text[0]) return 0;
    std::vector<TreeKitColumn> columns = page->GetColumns();
    const char* at = text;
    size_t applied = 0;
    while (*at && applied < columns.size()) {
        char* end = nullptr;
        long width = strtol(at, &end, 10);
        // strtol leaves end at the start when it finds no number. For "75,,100" the first column
        // gets 75, then reading stops at the second comma and 1 column is applied.
        if (end == at) break;
        columns[applied].width = int32_t(width);
        columns[applied].title = nullptr;
        ++applied;
        // Steps over one separator of any kind, but stays on the terminator so that the loop ends
        // inside the buffer.
        at = *end ? end + 1 : end;
    }
    for (size_t i = applied; i < columns.size(); ++i)
        columns[i].title = nullptr;
    if (applied == 0) return 0;
    page->SetColumns(columns);
    // The new widths are in place by now, so the tree can lay itself out by them.
    page->SendMessage(TKM_RELAYOUT);
    return int(applied);
}
