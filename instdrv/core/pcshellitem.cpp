// The shell-item part of the PC objects: the library-wide owner window and live count, the
// names of an item (display and parsing names from the shell's string results) and its icon.
#include "pcobjects.h"

#include <shellapi.h>

namespace {

HWND owner = nullptr;
// Counted by BaseObject's constructor and destructor. Neither this nor the owner window is guarded
// against use from several threads.
long live = 0;

// The 8-bit text of a shell string result is widened up to this many characters.
const size_t kShellTextMax = 260;

std::wstring WidenBounded(const char* text) {
    // The bound stops the scan at 260 characters if the text has no terminator, which is the size
    // of the cStr array in STRRET.
    return WideText(std::string(text, strnlen(text, kShellTextMax)));
}

// A shell string result as text; the wide form's memory goes back to the shell allocator.
std::wstring StrRetText(STRRET& result, LPCITEMIDLIST itemId) {
    switch (result.uType) {
    case STRRET_WSTR: {
        // Copied before the Free below, since pOleStr belongs to the shell allocator and is
        // invalid afterwards.
        std::wstring text = result.pOleStr ? result.pOleStr : L"";
        IMalloc* allocator = nullptr;
        if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
            allocator->Free(result.pOleStr);
            allocator->Release();
        } else {
            return std::wstring();
        }
        return text;
    }
    case STRRET_OFFSET:
        // The offset counts bytes from the start of the identifier, so itemId must be the very one
        // given to GetDisplayNameOf.
        return WidenBounded(reinterpret_cast<const char*>(itemId) + result.uOffset);
    case STRRET_CSTR:
        return WidenBounded(result.cStr);
    }
    return std::wstring();
}

std::wstring DisplayName(IShellFolder* folder, LPCITEMIDLIST itemId, SHGDNF form) {
    // A desktop object has neither folder nor identifier until Init runs; its names are empty
    // until then.
    if (!folder || !itemId) return std::wstring();
    STRRET result = {};
    if (FAILED(folder->GetDisplayNameOf(itemId, form, &result))) return std::wstring();
    return StrRetText(result, itemId);
}

// Declared ahead because IconInto uses them before their definitions at the end, which lie in the
// same unnamed namespace.
HICON ShellSmallIcon(IShellFolder* parent, LPCITEMIDLIST itemId);
HICON ExtractedIcon(IShellFolder* parent, LPCITEMIDLIST itemId);

} // namespace

HWND PcOwnerWindow() {
    return owner;
}

long LivePcObjects() {
    return live;
}

void SetPcOwnerWindow(HWND window) {
    owner = window;
}

std::wstring LastPathPart(const std::wstring& name) {
    // "C:\a\b" gives "b" and "b" stays "b", while "C:\" gives an empty text, which ShellRename and
    // MakeDirectory refuse.
    const size_t at = name.rfind(L'\\');
    return at == std::wstring::npos ? name : name.substr(at + 1);
}

std::wstring ShellItemPath(IShellFolder* folder, LPCITEMIDLIST itemId) {
    std::wstring path = DisplayName(folder, itemId, SHGDN_FORPARSING);
    return path.empty() ? DisplayName(folder, itemId, SHGDN_NORMAL) : path;
}

HRESULT ShellRename(const std::wstring& path, const std::wstring& newPart, bool checkAborted) {
    std::string from, to;
    // For "C:\docs\old.txt" and "new.txt" the last backslash is at 7; the first 8 characters,
    // "C:\docs\", plus the new name make the target "C:\docs\new.txt".
    const size_t slash = path.rfind(L'\\');
    if (newPart.empty() || slash == std::wstring::npos) return E_FAIL;
    if (!NarrowTextExactly(path.c_str(), from) ||
        !NarrowTextExactly((path.substr(0, slash + 1) + newPart).c_str(), to) || from.size() > kPcPathMax ||
        to.size() > kPcPathMax)
        return E_FAIL;
    // SHFileOperation reads pFrom and pTo as lists ended by two nulls; this adds one and c_str
    // supplies the other. The length tests above come first, so the added null isn't counted.
    from.push_back('\0');
    to.push_back('\0');
    SHFILEOPSTRUCTA operation = {};
    operation.hwnd = PcOwnerWindow();
    operation.wFunc = FO_RENAME;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    operation.fFlags = FOF_ALLOWUNDO;
    if (SHFileOperationA(&operation) != 0) return E_FAIL;
    // The shell can return 0 although the user stopped the operation; only fAnyOperationsAborted
    // shows it. Files ask for this check, folders don't.
    return checkAborted && operation.fAnyOperationsAborted ? E_FAIL : S_OK;
}

LPITEMIDLIST AbsoluteItemId(IShellFolder* parent, LPCITEMIDLIST itemId) {
    IPersistFolder2* persist = nullptr;
    LPITEMIDLIST folderId = nullptr;
    if (parent &&
        SUCCEEDED(parent->QueryInterface(IID_IPersistFolder2, reinterpret_cast<void**>(&persist)))) {
        persist->GetCurFolder(&folderId);
        persist->Release();
    }
    // A folder that can't give its own identifier leaves the item's as it is, which is right for
    // items directly on the desktop. Both ways out return a new list, so the caller frees the
    // result the same way.
    if (!folderId) return ILClone(itemId);
    LPITEMIDLIST whole = ILCombine(folderId, itemId);
    ILFree(folderId);
    return whole;
}

BaseObject::BaseObject(IShellFolder* parent, LPCITEMIDLIST itemId)
    : itemId_(itemId ? ILClone(itemId) : nullptr), parent_(parent) {
    // With this reference and the cloned identifier, the object outlives the caller's folder
    // pointer and the enumeration that produced the item.
    if (parent_) parent_->AddRef();
    ++live;
}

BaseObject::~BaseObject() {
    if (icon_) DestroyIcon(icon_);
    if (parent_) parent_->Release();
    if (itemId_) ILFree(itemId_);
    // The window is forgotten with the last object, so a desktop object made later has to run Init
    // to set it again.
    if (--live == 0) owner = nullptr;
}

std::wstring BaseObject::NameText() const {
    return DisplayName(parent_, itemId_, SHGDN_NORMAL);
}

std::wstring BaseObject::PathText() const {
    return ShellItemPath(parent_, itemId_);
}

HRESULT BaseObject::NameInto(BSTR* name) const {
    if (!name) return E_INVALIDARG;
    *name = SysAllocString(NameText().c_str());
    return S_OK;
}

HRESULT BaseObject::PathInto(BSTR* path) const {
    if (!path) return E_INVALIDARG;
    *path = SysAllocString(PathText().c_str());
    return S_OK;
}

HRESULT BaseObject::Reparse(const std::wstring& newName) {
    LPITEMIDLIST parsed = nullptr;
    // ParseDisplayName takes a writable buffer, so it gets a copy rather than the caller's
    // constant text.
    std::wstring text = newName;
    HRESULT result =
        parent_ ? parent_->ParseDisplayName(PcOwnerWindow(), nullptr, &text[0], nullptr, &parsed, nullptr)
                : E_FAIL;
    if (FAILED(result) || !parsed) return FAILED(result) ? result : E_FAIL;
    // The old identifier is freed only after a successful parse, so a failure leaves the object
    // unchanged. The stored icon goes too, because a new extension can mean a different icon;
    // IconInto fetches it again when asked.
    ILFree(itemId_);
    itemId_ = parsed;
    if (icon_) DestroyIcon(icon_);
    icon_ = nullptr;
    return S_OK;
}

// The icon is the object's: the caller shows it and does not destroy it.
HRESULT BaseObject::IconInto(HICON* icon) {
    if (!icon) return E_INVALIDARG;
    // Tries the system image list first, then the folder's extractor, and keeps the first icon
    // found for later calls. The stock icon below is never stored in icon_: the destructor would
    // destroy a shared system icon, and the next call should try the shell again.
    if (!icon_) icon_ = ShellSmallIcon(parent_, itemId_);
    if (!icon_) icon_ = ExtractedIcon(parent_, itemId_);
    *icon = icon_ ? icon_ : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
    return S_OK;
}

namespace {

// The small icon of the system image list, when the folder gives the item an icon index.
HICON ShellSmallIcon(IShellFolder* parent, LPCITEMIDLIST itemId) {
    IShellIcon* shellIcon = nullptr;
    if (!parent || FAILED(parent->QueryInterface(IID_IShellIcon, reinterpret_cast<void**>(&shellIcon))))
        return nullptr;
    int index = 0;
    // S_FALSE means the folder has no index for the item, and SUCCEEDED would let it through. The
    // index itself isn't used; it only tells whether the query below is worth making.
    const bool indexed = shellIcon->GetIconOf(itemId, GIL_FORSHELL, &index) == S_OK;
    shellIcon->Release();
    if (!indexed) return nullptr;
    LPITEMIDLIST whole = AbsoluteItemId(parent, itemId);
    // Zeroed so that a failed query returns null and IconInto moves on to the extractor. An icon
    // found here belongs to the caller.
    SHFILEINFOA info = {};
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(whole), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_ICON | SHGFI_SMALLICON);
    ILFree(whole);
    return info.hIcon;
}

// The folder's icon extractor for the item: it extracts a location that is not a file name
// itself; a file name goes to ExtractIcon (1 there means the file holds none).
HICON ExtractedIcon(IShellFolder* parent, LPCITEMIDLIST itemId) {
    if (!parent) return nullptr;
    IExtractIconA* extractor = nullptr;
    LPCITEMIDLIST items[1] = {itemId};
    if (FAILED(parent->GetUIObjectOf(PcOwnerWindow(), 1, items, IID_IExtractIconA, nullptr,
                                     reinterpret_cast<void**>(&extractor))) ||
        !extractor)
        return nullptr;
    char location[MAX_PATH] = "";
    int index = 0;
    UINT flags = 0;
    HICON small = nullptr;
    if (SUCCEEDED(extractor->GetIconLocation(GIL_FORSHELL, location, sizeof location, &index, &flags))) {
        if (flags & GIL_NOTFILENAME) {
            HICON large = nullptr;
            // The low word asks for a large icon of 32 pixels and the high word for a small one of
            // 16. The large one isn't wanted and is destroyed at once.
            const HRESULT extracted =
                extractor->Extract(location, UINT(index), &large, &small, MAKELONG(32, 16));
            if (large) DestroyIcon(large);
            // S_FALSE from Extract tells the caller to extract the icon itself, so the flag is
            // cleared to let the file branch below run. Any other result without a small icon
            // keeps the flag and returns null.
            if (extracted == S_FALSE) flags &= ~GIL_NOTFILENAME;
        }
        if (!small && !(flags & GIL_NOTFILENAME)) {
            HICON file = ExtractIconA(GetModuleHandleA(nullptr), location, UINT(index));
            if (file == reinterpret_cast<HICON>(1)) file = nullptr;
            small = file;
        }
    }
    extractor->Release();
    return small;
}

} // namespace
