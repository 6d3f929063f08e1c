// The transfer pane's level stack: rooting it at a path, its levels and path, the filter,
// copying in from the other pane and the five moves, each of which puts the previous stack
// back when the new level cannot be opened. A move to a 51st level and a path longer than
// the pane takes are refused, never cut.
#include "transferpane.h"

#include "../resource.h"
#include "librarystrings.h"
#include "nodefaces.h"
#include "widetext.h"

namespace {

// The display name; false when it cannot be read.
bool ReadName(ISystemInfo* object, std::wstring& name, HRESULT* failure = nullptr) {
    // The text is freed here once it is copied, so callers never hold a BSTR. On failure name
    // keeps whatever it had before; GetPath relies on that and writes an empty component for a
    // level it cannot read.
    BSTR text = nullptr;
    const HRESULT read = object->GetName(&text);
    if (failure) *failure = read;
    if (FAILED(read)) return false;
    name = text ? text : L"";
    SysFreeString(text);
    return true;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return WStrCompareNoCase(a.c_str(), b.c_str()) == 0;
}

// Starts at 1 to step over the leading backslash: "\PC\Docs" gives "PC" and then, from position 4,
// "Docs". A lone "\" gives one empty component, a doubled backslash gives an empty one in between,
// and an empty path gives none.
std::vector<std::wstring> SplitComponents(const std::wstring& panePath) {
    std::vector<std::wstring> components;
    size_t at = 1;
    while (at <= panePath.size()) {
        const size_t end = panePath.find(L'\\', at);
        components.push_back(panePath.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return components;
}

// The first child whose display name passes the test, with a reference; null for none.
template <class Test>
ISystemInfo* FirstChildWhere(IDirectoryInfo* folder, Test test) {
    // A child that fails the test, or whose name cannot be read, is released and the pointer
    // cleared before the next call. The matching child leaves the loop by break with its reference
    // intact, so the caller must release it.
    folder->BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(folder->Next(&child))) {
        std::wstring name;
        if (ReadName(child, name) && test(name)) break;
        child->Release();
        child = nullptr;
    }
    folder->EndEnum();
    return child;
}

} // namespace

// Turns a path without a leading backslash into the "\root\..." form that SetRoot walks. Outside
// the PC pane the root name is simply put in front. In the PC pane the drive letter has to be
// replaced by the display name of that drive under "My Computer", because levels are matched by
// display name.
HRESULT ImportExporterInsert::ToPanePath(const std::wstring& path, IDirectoryInfo* root,
                                         std::wstring& panePath) {
    std::wstring rootName;
    HRESULT failure = S_OK;
    if (!ReadName(root, rootName, &failure)) return failure;
    if (kind_ != kPcPane) {
        panePath = L"\\" + rootName + L"\\" + path;
        return S_OK;
    }
    ISystemInfo* computer =
        FirstChildWhere(root, [](const std::wstring& name) { return name == L"My Computer"; });
    if (!computer) return E_FAIL;
    IDirectoryInfo* drives = nullptr;
    const HRESULT faced = computer->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(&drives));
    computer->Release();
    if (FAILED(faced)) return faced;
    wchar_t letter = path.empty() ? L'\0' : path[0];
    if (letter >= L'a' && letter <= L'z') letter = wchar_t(letter - L'a' + L'A');
    // The drive is recognised by an opening bracket and its letter, both sides in upper case:
    // "c:\Temp" looks for "(C", which a drive shown as "Disk (C:)" contains.
    const std::wstring mark = std::wstring(L"(") + letter;
    std::wstring driveName;
    ISystemInfo* drive = FirstChildWhere(drives, [&](const std::wstring& name) {
        std::wstring upper = name;
        for (wchar_t& c : upper)
            if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
        return upper.find(mark) != std::wstring::npos;
    });
    drives->Release();
    if (drive) {
        ReadName(drive, driveName);
        drive->Release();
    }
    // The first two characters, letter and colon, give way to the drive's name, so "c:\Temp" ends
    // as "...\My Computer\Disk (C:)\Temp". When no drive matched, the name is empty and S_OK is
    // still returned, which leaves the missing component to SetRoot's walk.
    panePath = L"\\" + rootName + L"\\My Computer\\" + driveName + (path.size() > 2 ? path.substr(2) : L"");
    return S_OK;
}

void ImportExporterInsert::ShowPathBox(UINT textId, const std::wstring& path, const std::wstring& component) {
    // The first "%s" takes the path, the second the component; nothing else is a format.
    const std::string values[2] = {NarrowText(path.c_str()).substr(0, 519),
                                   NarrowText(component.c_str()).substr(0, 99)};
    const std::string format = LibraryString(textId);
    std::string text;
    size_t used = 0;
    // Inserted values are not scanned again, so a "%s" inside a path stays as text. The extra step
    // of at skips the "s" of a placeholder just replaced.
    for (size_t at = 0; at < format.size(); ++at) {
        if (used < 2 && format.compare(at, 2, "%s") == 0) {
            text += values[used++];
            ++at;
        } else {
            text += format[at];
        }
    }
    char caption[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, caption, sizeof caption);
    const char* base = strrchr(caption, '\\');
    ::MessageBoxA(GetHandle(), text.c_str(), base ? base + 1 : caption, MB_OK);
}

// Every check on the root and the path comes before ReleaseLevels, so a refused call leaves the
// old stack untouched. After that point the walk keeps as many levels as it could reach and
// returns S_OK, even when a component was not found or was a file and a box was shown.
HRESULT ImportExporterInsert::SetRoot(IDirectoryInfo* root, const wchar_t* path) {
    SaveDeviceSettings();
    if (!root) return E_FAIL;
    std::wstring given = path ? path : L"";
    if (given.size() > kMaxRootPath) return E_FAIL;
    std::wstring rootName;
    HRESULT failure = S_OK;
    if (!ReadName(root, rootName, &failure)) return failure;
    if (given.empty()) given = L"\\" + rootName;
    // Trailing backslashes would otherwise split into an empty last component: "\PC\Docs\" would
    // ask for a nameless child of "Docs".
    while (!given.empty() && given.back() == L'\\')
        given.pop_back();
    std::wstring panePath = given;
    if (given.empty() || given[0] != L'\\') {
        const HRESULT turned = ToPanePath(given, root, panePath);
        if (FAILED(turned)) return turned;
    }
    const std::vector<std::wstring> components = SplitComponents(panePath);
    // The first component must name the root itself, compared without case; the walk below
    // therefore starts at component 1.
    if (components.empty() || !SameName(components[0], rootName)) return E_FAIL;
    ReleaseLevels(levels_);
    ISystemInfo* rootLevel = nullptr;
    root->QueryInterface(IID_ISystemInfo, reinterpret_cast<void**>(&rootLevel));
    levels_.push_back(rootLevel);
    for (size_t i = 1; i < components.size() && levels_.size() < kMaxLevels; ++i) {
        IDirectoryInfo* folder = DirectoryFace(levels_.back());
        if (!folder) break;
        ISystemInfo* child =
            FirstChildWhere(folder, [&](const std::wstring& name) { return SameName(name, components[i]); });
        folder->Release();
        if (!child) {
            ShowPathBox(IDS_FAILED_TO_FIND, given, components[i]);
            break;
        }
        // The folder interface is asked for only as a test and released at once. The child's own
        // reference, which came from FirstChildWhere, passes to the stack, so it gets no AddRef
        // here.
        IDirectoryInfo* childFolder = DirectoryFace(child);
        if (!childFolder) {
            child->Release();
            ShowPathBox(IDS_IS_A_FILE, given, components[i]);
            break;
        }
        childFolder->Release();
        levels_.push_back(child);
    }
    if (selector_) selector_->OnSelect(levels_.back(), kind_);
    LoadDeviceSettings();
    return S_OK;
}

// Index 0 is the root. The caller gets its own reference and must release it; an index past the
// end gives E_FAIL and a null pointer.
HRESULT ImportExporterInsert::GetLevel(ISystemInfo** level, size_t index) {
    if (!level) return E_INVALIDARG;
    *level = nullptr;
    if (index >= levels_.size()) return E_FAIL;
    *level = levels_[index];
    (*level)->AddRef();
    return S_OK;
}

HRESULT ImportExporterInsert::GetPath(BSTR* path) {
    EnablerForImportExporterInsert guard(owner_);
    if (!path) return E_INVALIDARG;
    *path = nullptr;
    if (levels_.empty()) return E_FAIL;
    std::wstring text;
    for (ISystemInfo* level : levels_) {
        std::wstring name;
        ReadName(level, name);
        text += L"\\" + name;
    }
    // An overlong path is refused before anything is allocated. On success the caller owns the
    // string and frees it with SysFreeString.
    if (text.size() > kMaxPanePath) return E_FAIL;
    *path = SysAllocString(text.c_str());
    return S_OK;
}

HRESULT ImportExporterInsert::SetFilter(const wchar_t* filter) {
    EnablerForImportExporterInsert guard(owner_);
    // Null means no filter at all, while an empty string still counts as one; filter_ alone could
    // not tell the two apart. Without a window the filter is only stored, for the next filling to
    // apply.
    hasFilter_ = filter != nullptr;
    filter_ = filter ? filter : L"";
    if (!GetHandle()) return S_OK;
    HRESULT result = FillList();
    if (SUCCEEDED(result)) result = FillLookIn();
    ::InvalidateRect(list_.GetHandle(), nullptr, TRUE);
    return result;
}

// Called on the receiving pane: the objects selected in the source's list are copied into this
// pane's current folder. One failure does not stop the others, and the first failure is what the
// caller gets.
HRESULT ImportExporterInsert::CopyFrom(ImportExporterInsert& source) {
    EnablerForImportExporterInsert guard(owner_);
    if (!(CurrentCapabilities() & CAP_COPYTO)) return E_FAIL;
    IDirectoryInfo* target = DirectoryFace(CurrentLevel());
    if (!target) return E_FAIL;
    HRESULT first = S_OK;
    const std::vector<int> selected = source.List().GetSelIndexes(256);
    for (int index : selected) {
        ISystemInfo* object = reinterpret_cast<ISystemInfo*>(source.List().GetItemData(index));
        // Placeholder rows such as the "not connected" text carry 0 as item data and stand for no
        // object.
        if (!object) continue;
        const HRESULT copied = target->CopyHere(object);
        if (FAILED(copied) && SUCCEEDED(first)) first = copied;
    }
    HRESULT result = S_OK;
    // The refill also runs after failed copies, since others may have arrived. It replaces this
    // pane's list rows, and a failed copy outranks a failed refill in the result.
    if (!selected.empty()) {
        target->Touch();
        const HRESULT filled = FillList();
        const HRESULT lookIn = FillLookIn();
        ::InvalidateRect(list_.GetHandle(), nullptr, TRUE);
        result = FAILED(lookIn) ? lookIn : filled;
    }
    target->Release();
    return FAILED(first) ? first : result;
}

HRESULT ImportExporterInsert::EnterChild(ISystemInfo* child) {
    if (!child) return E_INVALIDARG;
    // The depth is checked before the current level is closed, so a refused move changes nothing.
    if (levels_.size() >= kMaxLevels) return E_FAIL;
    SaveDeviceSettings();
    CloseLevel();
    connected_ = false;
    // The stack holds its own reference to each level, apart from the caller's. The child must be
    // on the stack first because OpenLevel takes no argument and works from the pane's state.
    child->AddRef();
    levels_.push_back(child);
    const HRESULT opened = OpenLevel();
    if (FAILED(opened)) {
        levels_.pop_back();
        child->Release();
        return opened;
    }
    LoadDeviceSettings();
    return S_OK;
}

// Takes over the references in saved: the failed stack is released, the old pointers move back,
// and saved is emptied so that nobody releases them twice. The answer is S_OK whatever the
// reopening gives; callers return the failure that brought them here.
HRESULT ImportExporterInsert::ReopenAfterFailure(std::vector<ISystemInfo*>& saved) {
    CloseLevel();
    ReleaseLevels(levels_);
    levels_ = saved;
    saved.clear();
    OpenLevel();
    Refresh();
    return S_OK;
}

HRESULT ImportExporterInsert::SelectDevice(ISystemInfo* device) {
    if (!device) return E_INVALIDARG;
    SaveDeviceSettings();
    // Level 1 is the device's place, right under the root. When it is already this device nothing
    // moves, even if the pane stands deeper inside it.
    if (levels_.size() >= 2 && IdentityOf(levels_[1]) == IdentityOf(device)) return S_OK;
    const HRESULT disconnected = Disconnect();
    if (FAILED(disconnected)) return disconnected;
    if (levels_.empty()) return E_FAIL;
    std::vector<ISystemInfo*> saved = levels_;
    ISystemInfo* root = levels_[0];
    // For a while both saved and the new stack contain the root, so it needs a second reference.
    // Whichever stack is dropped afterwards releases just its own.
    root->AddRef();
    device->AddRef();
    levels_ = {root, device};
    const HRESULT opened = OpenLevel();
    if (FAILED(opened)) {
        ReopenAfterFailure(saved);
        return opened;
    }
    ReleaseLevels(saved);
    LoadDeviceSettings();
    return S_OK;
}

HRESULT ImportExporterInsert::ReplaceCurrent(ISystemInfo* object) {
    if (!object || levels_.empty()) return E_FAIL;
    SaveDeviceSettings();
    CloseLevel();
    object->AddRef();
    // The replaced object keeps its reference until the new one has opened, so it can go straight
    // back into its place on failure. The depth of the stack does not change.
    ISystemInfo* replaced = levels_.back();
    levels_.back() = object;
    const HRESULT opened = OpenLevel();
    if (FAILED(opened)) {
        object->Release();
        levels_.back() = replaced;
        return opened;
    }
    replaced->Release();
    LoadDeviceSettings();
    return S_OK;
}

HRESULT ImportExporterInsert::SetLevels(ISystemInfo* const* chain, size_t count) {
    if (!chain) return E_INVALIDARG;
    // A count of 0 means the chain ends with a null pointer. Counting stops at kMaxLevels, so a
    // chain without an end mark is read no further than that.
    if (count == 0)
        while (count < kMaxLevels && chain[count])
            ++count;
    if (count == 0 || count > kMaxLevels) return E_FAIL;
    SaveDeviceSettings();
    // Same depth and same last object are taken as the same place. As count is at least 1 here,
    // equal sizes also mean that levels_ has a last element.
    if (count == levels_.size() && IdentityOf(levels_.back()) == IdentityOf(chain[count - 1])) return S_OK;
    std::vector<ISystemInfo*> saved = levels_;
    CloseLevel();
    levels_.assign(chain, chain + count);
    // The chain is only borrowed, and saved still holds the old references, so levels found in
    // both stacks are counted once for each.
    for (ISystemInfo* level : levels_)
        level->AddRef();
    const HRESULT opened = OpenLevel();
    if (FAILED(opened)) {
        ReopenAfterFailure(saved);
        return opened;
    }
    ReleaseLevels(saved);
    LoadDeviceSettings();
    return S_OK;
}

HRESULT ImportExporterInsert::GoUp() {
    // The root has no parent to go to, so a stack of one level is refused.
    if (levels_.size() < 2) return E_FAIL;
    SaveDeviceSettings();
    CloseLevel();
    // The popped level keeps its reference until the parent has opened; on failure it is pushed
    // back without an AddRef.
    ISystemInfo* popped = levels_.back();
    levels_.pop_back();
    const HRESULT opened = OpenLevel();
    if (FAILED(opened)) {
        levels_.push_back(popped);
        return opened;
    }
    popped->Release();
    LoadDeviceSettings();
    return S_OK;
}
