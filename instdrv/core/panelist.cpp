// The transfer pane's list of the current folder (placeholders, filter, the five columns,
// icons, the sort order) and its Look-in box of the folders from the root down.
//
// Item data and Look-in entry data are the objects themselves, borrowed: the current level's
// child list keeps them alive until the next filling.
#include "transferpane.h"

#include "../resource.h"
#include "librarystrings.h"
#include "nodefaces.h"
#include "widetext.h"

namespace {

// The longest text, in characters, put into a name, type or time cell or a Look-in entry, where
// the indent counts too.
const size_t kLabelMax = 256;
// The deepest level whose subfolders AddLookInBranch still lists, with the root as 0.
const size_t kLookInLevels = 10;

// The getter is passed as a member pointer so that names and paths share one routine. A null
// string counts as empty; on failure text is left as it was.
bool ReadText(HRESULT (STDMETHODCALLTYPE ISystemInfo::*query)(BSTR*), ISystemInfo* object,
              std::wstring& text) {
    BSTR value = nullptr;
    if (FAILED((object->*query)(&value))) return false;
    text = value ? value : L"";
    SysFreeString(value);
    return true;
}

// Only a to z change, so letters outside ASCII match in a filter only when their case is the same.
wchar_t UpperAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

// "?" takes exactly one character and "*" any number, none included. With "*.txt" and "a.txt.txt"
// the first ".txt" uses up the pattern too early; the star then takes one character more at a time
// until the second ".txt" ends both together.
bool MatchesPattern(const wchar_t* pattern, const wchar_t* name) {
    // Iterative wildcard match with one backtrack point for the last "*".
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern && (*pattern == L'?' || UpperAscii(*pattern) == UpperAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // Retry from just after the star, letting it swallow one more character. Only the last
            // star needs remembering, since an earlier one has already matched as little as it
            // could.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest; anything else left in the pattern means the name was
    // too short.
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

// The order of texts: 16-bit units with A-Z taken as a-z; a text that ends first goes first.
int TextOrder(const std::wstring& a, const std::wstring& b) {
    const int sign = WStrCompareNoCase(a.c_str(), b.c_str());
    return -sign; // WStrCompareNoCase answers 1 when a goes first
}

std::string AttributeLetters(DWORD attributes) {
    static const struct {
        DWORD bit;
        char letter;
    } letters[] = {{0x01, 'R'}, {0x02, 'H'}, {0x04, 'S'}, {0x08, 'L'}, {0x10, 'D'}, {0x20, 'A'}};
    std::string text;
    // Letters come in table order whatever the value: 0x21 gives "RA".
    for (const auto& one : letters)
        if (attributes & one.bit) text += one.letter;
    return text;
}

std::string TimeText(const SYSTEMTIME& time) {
    // The buffers start empty, so a date or time that cannot be formatted leaves its half blank
    // instead of showing stray characters.
    char date[128] = "", clock[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, sizeof clock);
    return (std::string(date) + "  " + clock).substr(0, kLabelMax);
}

// The file keys of ListCompare; a value that cannot be read counts as empty, 0 or all zeros.
struct FileKeys {
    DWORD size = 0;
    std::wstring type;
    SYSTEMTIME time = {};
    DWORD attributes = 0;
    std::wstring name;
};

FileKeys KeysOf(IFileInfo* file) {
    FileKeys keys;
    // A failing getter may have written something, so the value is set back to its default and all
    // unreadable files compare alike.
    if (FAILED(file->GetSize(&keys.size))) keys.size = 0;
    BSTR text = nullptr;
    if (SUCCEEDED(file->GetTypeName(&text)) && text) keys.type = text;
    SysFreeString(text);
    if (FAILED(file->GetModified(&keys.time))) keys.time = SYSTEMTIME{};
    if (FAILED(file->GetAttributes(&keys.attributes))) keys.attributes = 0;
    ReadText(&ISystemInfo::GetName, file, keys.name);
    return keys;
}

int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    // Year to millisecond, most significant first, and the first difference decides: 31.12.2020
    // comes before 1.1.2021 on the year alone. The day of the week is left out because it follows
    // from the date.
    const WORD SYSTEMTIME::*fields[] = {&SYSTEMTIME::wYear,        &SYSTEMTIME::wMonth,  &SYSTEMTIME::wDay,
                                        &SYSTEMTIME::wHour,        &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond,
                                        &SYSTEMTIME::wMilliseconds};
    for (auto field : fields)
        if (a.*field != b.*field) return a.*field < b.*field ? -1 : 1;
    return 0;
}

int CompareNumbersLargerFirst(DWORD a, DWORD b) {
    return a == b ? 0 : (a > b ? -1 : 1);
}

// The raw order of two objects: a file before a folder; folders without CAP_MAKEDIR first,
// then by path reversed; files by the column.
int RawOrder(ISystemInfo* a, ISystemInfo* b, int column) {
    const bool folderA = IsDirectoryNode(a), folderB = IsDirectoryNode(b);
    if (folderA != folderB) return folderA ? 1 : -1;
    DWORD capsA = 0, capsB = 0;
    if (FAILED(a->GetCapabilities(&capsA))) capsA = 0;
    if (FAILED(b->GetCapabilities(&capsB))) capsB = 0;
    if (folderA) {
        const bool makeA = (capsA & CAP_MAKEDIR) != 0, makeB = (capsB & CAP_MAKEDIR) != 0;
        if (makeA != makeB) return makeA ? 1 : -1;
        std::wstring pathA, pathB;
        ReadText(&ISystemInfo::GetPath, a, pathA);
        ReadText(&ISystemInfo::GetPath, b, pathB);
        return -TextOrder(pathA, pathB);
    }
    IFileInfo* fileA = FaceOf<IFileInfo>(a, IID_IFileInfo);
    IFileInfo* fileB = FaceOf<IFileInfo>(b, IID_IFileInfo);
    int order = 0;
    // Objects without the file interface on both sides count as equal. The keys are read from the
    // objects anew at each comparison.
    if (fileA && fileB) {
        const FileKeys keysA = KeysOf(fileA), keysB = KeysOf(fileB);
        switch (column) {
        case 1:
            order = CompareNumbersLargerFirst(keysA.size, keysB.size);
            break;
        case 2:
            order = -TextOrder(keysA.type, keysB.type);
            break;
        case 3:
            order = CompareTimes(keysA.time, keysB.time);
            break;
        case 4:
            order = CompareNumbersLargerFirst(keysA.attributes, keysB.attributes);
            break;
        // Column 0, the name, and any number without a case of its own end here.
        default:
            order = -TextOrder(keysA.name, keysB.name);
            break;
        }
    }
    if (fileA) fileA->Release();
    if (fileB) fileB->Release();
    return order;
}

} // namespace

bool MatchesPatternList(const std::wstring& patterns, const std::wstring& name) {
    size_t at = 0;
    // The "<=" lets an empty last piece be tried too. "*.txt;*.ini" is cut at position 5 and goes
    // on at 6; one matching piece is enough.
    while (at <= patterns.size()) {
        const size_t end = patterns.find(L';', at);
        const std::wstring one =
            patterns.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (MatchesPattern(one.c_str(), name.c_str())) return true;
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return false;
}

int ListCompare::Compare(LPARAM item1, LPARAM item2, LPARAM) const {
    ISystemInfo* a = reinterpret_cast<ISystemInfo*>(item1);
    ISystemInfo* b = reinterpret_cast<ISystemInfo*>(item2);
    // Rows without an object, such as placeholders, compare as equal to everything.
    if (!a || !b) return 0;
    const int raw = RawOrder(a, b, column);
    // For files "a" and "b" in column 0 the raw order is 1, so "b" goes first; with direction set
    // it becomes -1 and "a" does.
    return direction ? -raw : raw;
}

bool ImportExporterInsert::PassesFilter(ISystemInfo* object) const {
    // Folders pass whatever the filter is, so the user can still move through them.
    if (!hasFilter_ || IsDirectoryNode(object)) return true;
    std::wstring name;
    if (!ReadText(&ISystemInfo::GetName, object, name)) return false;
    // A name without a dot gets one at the end for the test only, so "*.*" also takes "README",
    // and "*." picks the names without an extension.
    if (name.find(L'.') == std::wstring::npos) name += L'.';
    return MatchesPatternList(filter_, name);
}

HRESULT ImportExporterInsert::SetupColumns() {
    RECT area = {};
    ::GetWindowRect(GetHandle(), &area);
    const int width = area.right - area.left;
    // The order here fixes the column numbers that AddItem writes to and RawOrder sorts by. The
    // widths add up to more than the pane: at 400 pixels they are 200, 100, 100, 133 and 100,
    // together 633.
    const struct {
        UINT header;
        int width;
        int format;
    } columns[] = {{IDS_COLUMN_NAME, width / 2, LVCFMT_LEFT},
                   {IDS_COLUMN_SIZE, width / 4, LVCFMT_RIGHT},
                   {IDS_COLUMN_TYPE, width / 4, LVCFMT_LEFT},
                   {IDS_COLUMN_MODIFIED, width / 3, LVCFMT_LEFT},
                   {IDS_COLUMN_ATTRIBUTES, width / 4, LVCFMT_LEFT}};
    int index = 0;
    for (const auto& column : columns)
        list_.InsertColumn(index++, LibraryString(column.header).c_str(), column.width, column.format);
    return S_OK;
}

bool ImportExporterInsert::ClearList() {
    EnablerForImportExporterInsert guard(owner_);
    if (!list_.GetHandle()) return false;
    // SetImageList hands back the list that was attached, and the pane destroys it itself. Both
    // members are then cleared, since AddItem tests them before adding icons.
    for (int which : {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE}) {
        HIMAGELIST images = list_.SetImageList(nullptr, which);
        if (images) ImageList_Destroy(images);
    }
    smallImages_ = largeImages_ = nullptr;
    return list_.DeleteAllItems();
}

HRESULT ImportExporterInsert::AddItem(ISystemInfo* object, int* index) {
    EnablerForImportExporterInsert guard(owner_);
    if (!object) return E_INVALIDARG;
    BSTR name = nullptr;
    const HRESULT named = object->GetName(&name);
    if (FAILED(named)) return named;
    const std::string label = NarrowText(name).substr(0, kLabelMax);
    SysFreeString(name);
    int image = -1;
    HICON icon = nullptr;
    if (SUCCEEDED(object->GetIcon(&icon)) && icon && smallImages_ && largeImages_) {
        // Each icon goes into both image lists in the same order, so the one index kept in image
        // fits the small and the large view.
        image = ImageList_AddIcon(smallImages_, icon);
        ImageList_AddIcon(largeImages_, icon);
    }
    // Rows are appended unsorted and FillList sorts once at the end. The row index returned by the
    // insertion is used for all the cells below.
    const int at = list_.InsertItem(list_.GetItemCount(), label.c_str(), LPARAM(object), image);
    DWORD attributes = 0;
    if (SUCCEEDED(object->GetAttributes(&attributes)))
        list_.SetItemText(at, 4, AttributeLetters(attributes).c_str());
    // Size, type and time exist only for files, so folders leave those cells empty. A value that
    // cannot be read leaves its cell empty without failing the row.
    if (IFileInfo* file = FaceOf<IFileInfo>(object, IID_IFileInfo)) {
        DWORD size = 0;
        if (SUCCEEDED(file->GetSize(&size))) list_.SetItemText(at, 1, std::to_string(long(size)).c_str());
        BSTR type = nullptr;
        if (SUCCEEDED(file->GetTypeName(&type)))
            list_.SetItemText(at, 2, NarrowText(type).substr(0, kLabelMax).c_str());
        SysFreeString(type);
        SYSTEMTIME time = {};
        if (SUCCEEDED(file->GetModified(&time))) list_.SetItemText(at, 3, TimeText(time).c_str());
        file->Release();
    }
    if (index) *index = at;
    return S_OK;
}

// Rebuilds the whole list from the current level. The image lists must be created and attached
// after ClearList, which destroys the attached ones, and before AddItem needs them. The two
// placeholder cases return early, so they neither change the path text nor call the owner.
HRESULT ImportExporterInsert::FillList() {
    EnablerForImportExporterInsert guard(owner_);
    ClearList();
    const DWORD capabilities = CurrentCapabilities();
    smallImages_ = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 15, 15);
    largeImages_ = ImageList_Create(32, 32, ILC_COLOR4 | ILC_MASK, 15, 15);
    list_.SetImageList(smallImages_, LVSIL_SMALL);
    list_.SetImageList(largeImages_, LVSIL_NORMAL);
    if (!connected_) {
        list_.InsertItem(0, LibraryString(IDS_NOT_CONNECTED).c_str(), 0);
        return S_OK;
    }
    if (capabilities & CAP_NOLISTING) {
        list_.InsertItem(0, LibraryString(IDS_NO_DIRECTORY).c_str(), 0);
        return S_OK;
    }
    HRESULT result = S_OK;
    std::string pathText;
    ISystemInfo* level = CurrentLevel();
    if (level) {
        std::wstring path;
        pathText = ReadText(&ISystemInfo::GetPath, level, path) ? NarrowText(path.c_str()).substr(0, 260)
                                                                : LibraryString(IDS_BAD_NAME);
        if (IDeviceInfo* device = DeviceFace(level)) {
            // The device is connected before its children are listed. On failure connected_ is
            // cleared, which sends the nested FillList below straight to the "not connected" row,
            // so the call nests only once; the caller gets E_FAIL, not the code from Connect.
            result = device->Connect();
            if (FAILED(result)) {
                connected_ = false;
                device->Disconnect();
            }
            device->Release();
        }
        if (!connected_) {
            FillList();
            return E_FAIL;
        }
        if (IDirectoryInfo* folder = DirectoryFace(level)) {
            folder->BeginEnum();
            ISystemInfo* child = nullptr;
            while (folder->Next(&child) == S_OK) {
                if (PassesFilter(child)) AddItem(child, nullptr);
                child->Release();
            }
            folder->EndEnum();
            folder->Release();
        }
    }
    ::SetDlgItemTextA(GetHandle(), IDC_PANE_PATH, pathText.c_str());
    // Sorting waits until every row and its object are in place, because the comparison asks the
    // objects themselves.
    list_.SortItems(compare_);
    if (owner_) owner_->SelectDeviceType(level);
    return result;
}

HRESULT ImportExporterInsert::ClearLookIn() {
    EnablerForImportExporterInsert guard(owner_);
    ::SendDlgItemMessageA(GetHandle(), IDC_PANE_LOOKIN, CB_RESETCONTENT, 0, 0);
    return S_OK;
}

HRESULT ImportExporterInsert::FillLookIn() {
    EnablerForImportExporterInsert guard(owner_);
    ClearLookIn();
    if (levels_.empty()) return S_OK;
    AddLookInBranch(levels_[0], 0);
    HWND box = ::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN);
    const int count = int(::SendMessageA(box, CB_GETCOUNT, 0, 0));
    int selected = -1;
    for (int i = 0; i < count && selected < 0; ++i) {
        IUnknown* entry = reinterpret_cast<IUnknown*>(::SendMessageA(box, CB_GETITEMDATA, WPARAM(i), 0));
        // Objects are compared by identity because one object may be reached through different
        // interface pointers. Without a match selected stays -1, which makes CB_SETCURSEL clear
        // the selection.
        if (entry && IdentityOf(entry) == IdentityOf(CurrentLevel())) selected = i;
    }
    ::SendMessageA(box, CB_SETCURSEL, WPARAM(selected), 0);
    return S_OK;
}

// Lists a folder and then its subfolders, going deeper only into the one on the current path. With
// the stack at root and B, and folders A, B and C under the root, the box shows root, A, B, B's
// own folders, C, indented by 0, 4, 4, 8 and 4 spaces.
HRESULT ImportExporterInsert::AddLookInBranch(ISystemInfo* folder, size_t level) {
    EnablerForImportExporterInsert guard(owner_);
    if (level > kLookInLevels) return S_OK;
    AddLookInEntry(folder, level);
    ISystemInfo* onPath = nullptr;
    if (connected_ && level + 1 < levels_.size() && levels_[level] == folder) onPath = levels_[level + 1];
    IDirectoryInfo* directory = DirectoryFace(folder);
    if (!directory) return S_OK;
    directory->BeginEnum();
    ISystemInfo* child = nullptr;
    while (directory->Next(&child) == S_OK) {
        if (IsDirectoryNode(child)) {
            // The recursion gets the pointer from the stack, not the enumerated child, because the
            // next call compares its folder with levels_[level] by plain pointer. With child the
            // path could end there.
            if (onPath && IdentityOf(child) == IdentityOf(onPath))
                AddLookInBranch(onPath, level + 1);
            else
                AddLookInEntry(child, level + 1);
        }
        child->Release();
    }
    directory->EndEnum();
    directory->Release();
    return S_OK;
}

HRESULT ImportExporterInsert::AddLookInEntry(ISystemInfo* object, size_t level) {
    EnablerForImportExporterInsert guard(owner_);
    if (!IsDirectoryNode(object)) return S_OK;
    std::wstring name;
    if (!ReadText(&ISystemInfo::GetName, object, name)) return E_FAIL;
    // The indent counts towards the limit: level 3 takes 12 spaces and leaves 244 characters for
    // the name.
    const size_t indent = 4 * level;
    const std::string text = std::string(indent, ' ') +
                             NarrowText(name.c_str()).substr(0, indent < kLabelMax ? kLabelMax - indent : 0);
    HWND box = ::GetDlgItem(GetHandle(), IDC_PANE_LOOKIN);
    const int at = int(::SendMessageA(box, CB_ADDSTRING, 0, LPARAM(text.c_str())));
    // A negative answer from CB_ADDSTRING is an error and not a row, so no object is attached
    // then. FillLookIn later finds the current folder through this data.
    if (at >= 0) ::SendMessageA(box, CB_SETITEMDATA, WPARAM(at), LPARAM(object));
    return S_OK;
}
