// The PC folders: the listing cache over the shell folder's enumeration, the class of each
// child from its shell attributes, the desktop, and the file-system folder's attributes,
// rename, new folders and deletion through the shell.
#include "pcobjects.h"

#include <shellapi.h>

#include <vector>

namespace {

// Null makes PcNow use the C library's time. A replacement clock can move the listing cache past
// its lifetime without waiting.
PcClock clockSeam = nullptr;

// A listing stays valid this many seconds.
const time_t kListingLifetime = 30;

// Windows file names ignore case, so an item whose path comes back in different letter case still
// matches its listed object.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return WStrCompareNoCase(a.c_str(), b.c_str()) == 0;
}

// The path text of any listed child (the object's own GetPath).
std::wstring PathOf(ISystemInfo* child) {
    // Starting from null covers a failed GetPath: SysFreeString accepts null and the result is
    // then an empty string.
    BSTR path = nullptr;
    std::wstring text;
    if (SUCCEEDED(child->GetPath(&path)) && path) text = path;
    SysFreeString(path);
    return text;
}

// Matches "C:\" (three characters) but neither "C:" nor "C:\docs".
bool IsDriveRoot(const std::wstring& path) {
    return path.size() == 3 && path[1] == L':' && path[2] == L'\\';
}

} // namespace

void SetPcClock(PcClock clock) {
    clockSeam = clock;
}

time_t PcNow() {
    return clockSeam ? clockSeam() : time(nullptr);
}

BaseDirectoryObject::BaseDirectoryObject(IShellFolder* parent, LPCITEMIDLIST itemId)
    : BaseObject(parent, itemId) {}

BaseDirectoryObject::~BaseDirectoryObject() {
    // This reference is separate from the one BaseObject holds on parent_, even when both point to
    // the same folder.
    if (own_) own_->Release();
}

// Must run again whenever itemId_ changes, since own_ is bound from it. An item identifier with cb
// 0 is the empty list, which names the parent itself, so it skips the bind and takes the fallback.
// The fallback takes its own reference because the destructor releases own_ and parent_
// separately.
void BaseDirectoryObject::BindOwnFolder() {
    if (own_) own_->Release();
    own_ = nullptr;
    if (parent_ && itemId_ && itemId_->mkid.cb != 0)
        parent_->BindToObject(itemId_, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&own_));
    if (!own_) {
        own_ = parent_;
        if (own_) own_->AddRef();
    }
}

HRESULT BaseDirectoryObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown is reachable through both bases, so one of them has to be chosen; COM identity
    // requires the same pointer for every IUnknown request.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDirectoryInfo))
        *object = static_cast<IDirectoryInfo*>(this);
    else if (IsEqualIID(iid, IID_ISystemInfo))
        *object = static_cast<BaseObject*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT BaseDirectoryObject::Touch() {
    // The test in BeginEnum is "now >= nextRead_", so setting the current time already makes the
    // next call read.
    nextRead_ = PcNow();
    return S_OK;
}

HRESULT BaseDirectoryObject::BeginEnum() {
    // nextRead_ starts at 0, so the first call reads the folder. After a read at second 100 it is
    // 130: a call at 129 uses the stored list, one at 130 reads again.
    if (PcNow() >= nextRead_) {
        const HRESULT read = ReadFolder();
        if (FAILED(read)) return read;
    }
    children_.BeginEnum();
    return S_OK;
}

// The whole folder from the shell, folders, files and hidden items; the objects of items
// still present are kept. A shell that refuses leaves the old list as it was.
HRESULT BaseDirectoryObject::ReadFolder() {
    if (!own_) return E_FAIL;
    IEnumIDList* items = nullptr;
    const HRESULT opened = own_->EnumObjects(
        PcOwnerWindow(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items);
    // EnumObjects may succeed and still give no enumerator. That becomes E_FAIL, as passing the
    // success code on would make BeginEnum treat the old list as freshly read.
    if (FAILED(opened) || !items) return FAILED(opened) ? opened : E_FAIL;
    std::vector<ISystemInfo*> delivered;
    LPITEMIDLIST item = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &item, &fetched) == S_OK && item) {
        ISystemInfo* child = nullptr;
        // An item whose object can't be made is left out and the rest of the listing goes on. The
        // object clones the identifier, so the shell's copy can be freed right after.
        if (SUCCEEDED(CreateChild(item, &child))) delivered.push_back(child);
        CoTaskMemFree(item);
        item = nullptr;
    }
    items->Release();
    // Replaced only after the loop, because CreateChild searches the old list to find the objects
    // to keep.
    children_.Replace(delivered);
    nextRead_ = PcNow() + kListingLifetime;
    return S_OK;
}

// Looks for the path among the listed children first, then builds an object by class. ReadFolder
// calls this for each item, so a re-read compares paths pairwise: 100 new items against 100 listed
// ones can take 10,000 comparisons, each asking a child for its path.
HRESULT BaseDirectoryObject::CreateChild(LPCITEMIDLIST itemId, ISystemInfo** child) {
    if (!child) return E_INVALIDARG;
    *child = nullptr;
    if (!itemId || !own_) return E_FAIL;
    const std::wstring path = ShellItemPath(own_, itemId);
    // Walks children_ directly; the folder's own BeginEnum could start ReadFolder, which calls
    // this method again.
    children_.BeginEnum();
    ISystemInfo* listed = nullptr;
    while (SUCCEEDED(children_.Next(&listed))) {
        // Leaving here keeps the reference from Next, which is released after the QueryInterface
        // below.
        if (SamePath(PathOf(listed), path)) break;
        listed->Release();
        listed = nullptr;
    }
    children_.EndEnum();
    if (listed) {
        const HRESULT same = listed->QueryInterface(IID_ISystemInfo, reinterpret_cast<void**>(child));
        listed->Release();
        return same;
    }
    // On input the mask says which attributes are wanted; all bits set asks for everything. If the
    // call fails, 0 leads to the last branch, a SystemFileObject.
    SFGAOF attributes = 0xFFFFFFFF;
    LPCITEMIDLIST items[1] = {itemId};
    if (FAILED(own_->GetAttributesOf(1, items, &attributes))) attributes = 0;
    const bool fileSystem = (attributes & SFGAO_FILESYSTEM) != 0;
    const bool folder = (attributes & SFGAO_FOLDER) != 0;
    IUnknown* made = nullptr;
    if (fileSystem && folder)
        made = static_cast<IDirectoryInfo*>(new DirectoryObject(own_, itemId));
    else if (fileSystem)
        made = static_cast<IFileInfo*>(new FileObject(own_, itemId));
    else if (folder) {
        SystemDirectoryObject* system = new SystemDirectoryObject(own_, itemId);
        // The SystemDirectoryObject constructor doesn't bind, as the desktop also uses it with no
        // parent, so the bind is done here. DirectoryObject binds in its own constructor.
        system->BindOwnFolder();
        made = static_cast<IDirectoryInfo*>(system);
    } else
        made = static_cast<IFileInfo*>(new SystemFileObject(own_, itemId));
    // A temporary reference holds the new object during QueryInterface. Release then leaves just
    // the caller's reference, or destroys the object if the interface was refused.
    made->AddRef();
    const HRESULT faced = made->QueryInterface(IID_ISystemInfo, reinterpret_cast<void**>(child));
    made->Release();
    return faced;
}

HRESULT SystemDirectoryObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = 0;
    return S_OK;
}

DesktopDirectoryObject::DesktopDirectoryObject() : SystemDirectoryObject(nullptr, nullptr) {}

HRESULT DesktopDirectoryObject::Init(HWND owner) {
    IShellFolder* desktop = nullptr;
    const HRESULT got = SHGetDesktopFolder(&desktop);
    if (FAILED(got) || !desktop) return FAILED(got) ? got : E_FAIL;
    // Set only once the desktop folder is in hand, so a failed call leaves the previous owner
    // window in place.
    SetPcOwnerWindow(owner);
    if (parent_) parent_->Release();
    if (own_) own_->Release();
    parent_ = desktop;
    own_ = desktop;
    // parent_ and own_ are the same folder but are released separately, so the one reference from
    // SHGetDesktopFolder needs a second.
    own_->AddRef();
    if (itemId_) ILFree(itemId_);
    // Two bytes hold just the terminating cb of 0, the empty identifier list, which stands for the
    // desktop itself relative to its own folder.
    itemId_ = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(sizeof(USHORT)));
    if (!itemId_) return E_OUTOFMEMORY;
    itemId_->mkid.cb = 0;
    nextRead_ = 0;
    return S_OK;
}

HRESULT DirectoryObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = CAP_RENAME | CAP_MAKEDIR | CAP_DELETE | CAP_REFRESH | CAP_COPYFROM | CAP_COPYTO;
    return S_OK;
}

HRESULT DirectoryObject::GetAttributes(DWORD* attributes) {
    if (!attributes) return E_INVALIDARG;
    const std::wstring path = PathText();
    if (IsDriveRoot(path)) return E_FAIL;
    const DWORD read = GetFileAttributesW(path.c_str());
    if (read == INVALID_FILE_ATTRIBUTES) return E_FAIL;
    *attributes = read;
    return S_OK;
}

HRESULT DirectoryObject::Rename(LPCOLESTR newName) {
    if (!newName) return E_INVALIDARG;
    // Drops any folder part: "x\new" becomes "new", so the item stays in its folder.
    const std::wstring part = LastPathPart(newName);
    const HRESULT renamed = ShellRename(PathText(), part, false);
    if (FAILED(renamed)) return renamed;
    const HRESULT parsed = Reparse(part);
    if (FAILED(parsed)) return parsed;
    // own_ was bound through the old identifier, so it is bound again after Reparse, and the
    // listing is marked due because the children's paths have changed.
    BindOwnFolder();
    MarkDue();
    return S_OK;
}

HRESULT DirectoryObject::MakeDirectory(LPCOLESTR name, IDirectoryInfo** made) {
    if (!name) return E_INVALIDARG;
    if (made) *made = nullptr;
    const std::wstring part = LastPathPart(name);
    std::string path;
    // The path goes to the 8-bit CreateDirectoryA, so a name that NarrowTextExactly refuses fails
    // here before anything is created.
    if (part.empty() || !NarrowTextExactly((PathText() + L"\\" + part).c_str(), path) ||
        path.size() > kPcNewFolderPathMax)
        return E_FAIL;
    // Makes the listing due, so that a new folder missing from the stored list can turn up in a
    // fresh read.
    Touch();
    if (!CreateDirectoryA(path.c_str(), nullptr)) return E_FAIL;
    // A caller that passes no made pointer skips the lookup; for the others a failed lookup
    // returns an error although the folder now exists.
    if (!made) return S_OK;
    ISystemInfo* child = nullptr;
    const HRESULT found = FindChild(part.c_str(), &child);
    if (FAILED(found)) return found;
    const HRESULT faced = child->QueryInterface(IID_IDirectoryInfo, reinterpret_cast<void**>(made));
    child->Release();
    return faced;
}

// Works in two passes: it collects the path of every non-null child, then drops those children
// from the list and hands the paths to the shell. A path that can't be used ends the call in the
// first pass, before anything is removed or deleted.
HRESULT DirectoryObject::DeleteChildren(ISystemInfo** children, DWORD count) {
    if (!children) return E_INVALIDARG;
    std::string list;
    for (DWORD i = 0; i < count; ++i) {
        if (!children[i]) continue;
        std::string path;
        if (!NarrowTextExactly(PathOf(children[i]).c_str(), path) || path.empty() || path.size() > kPcPathMax)
            return E_FAIL;
        list += path;
        list.push_back('\0');
    }
    // SHFileOperation takes a list of null-terminated paths closed by one more null. "C:\a" and
    // "C:\b" give 5 + 5 + 1 = 11 characters; no children give 1, which the size test below skips.
    list.push_back('\0');
    for (DWORD i = 0; i < count; ++i)
        if (children[i]) RemoveChild(children[i]);
    if (list.size() > 1) {
        SHFILEOPSTRUCTA operation = {};
        operation.hwnd = PcOwnerWindow();
        operation.wFunc = FO_DELETE;
        operation.pFrom = list.c_str();
        operation.fFlags = FOF_ALLOWUNDO;
        SHFileOperationA(&operation);
    }
    // The shell may leave items in place, for example when the user declines, so the next
    // BeginEnum asks it what is really there.
    Touch();
    return S_OK;
}
