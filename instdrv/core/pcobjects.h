// The PC side of the transfer window: objects over the Windows shell's namespace from the
// desktop down. Every PC object holds its own copy of the shell item identifier (relative to
// the parent folder) and a reference to the parent shell folder; a folder also holds its own
// shell folder, its child list and enumerations and the time of its next re-read. A folder's
// listing stays valid for 30 seconds; Touch, MakeDirectory, CopyHere and DeleteChildren make
// the next BeginEnum read it again.
//
// Identity: IUnknown and the object's own interface (IFileInfo or IDirectoryInfo) answer the
// object itself, ISystemInfo its BaseObject face. The operations of both faces are the
// object's own (one overrider for both bases).
//
// Library-wide: the owner window of every shell operation, enumeration and message box
// (set by DesktopDirectoryObject::Init) and the number of live PC objects; the owner is
// forgotten with the last object. User-interface thread only.
#pragma once

#include "directorybase.h"
#include "widetext.h"

#include <shlobj.h>
#include <time.h>

#include <string>

// Seams for the tests: the clock of the listing cache (seconds of the C library's time) and
// the shell's type name of an item. Null restores the real ones.
using PcClock = time_t (*)();
void SetPcClock(PcClock clock);
using PcShellTypeName = std::wstring (*)(const std::wstring& path);
void SetPcShellTypeName(PcShellTypeName typeName);

HWND PcOwnerWindow();
void SetPcOwnerWindow(HWND window);
long LivePcObjects();
time_t PcNow();
// The item's identifier from the desktop (the parent folder's own joined to it); ILFree it.
LPITEMIDLIST AbsoluteItemId(IShellFolder* parent, LPCITEMIDLIST itemId);
// The parsing name of an item of the folder (its display name when it has none).
std::wstring ShellItemPath(IShellFolder* folder, LPCITEMIDLIST itemId);
// The shell's rename with undo of the item at path to the same folder under newPart (8-bit
// paths of at most kPcPathMax characters); E_FAIL when refused (or aborted, when asked).
HRESULT ShellRename(const std::wstring& path, const std::wstring& newPart, bool checkAborted);
// The longest path that rename, copy-in and delete make, and that of a new folder.
const size_t kPcPathMax = 259;
const size_t kPcNewFolderPathMax = 262;

// The shell-item part of every PC object and its ISystemInfo face. It implements nothing.
class BaseObject : public ISystemInfo {
public:
    LPITEMIDLIST ItemId() const { return itemId_; }
    IShellFolder* ParentFolder() const { return parent_; }
    // The parent folder's parsing name of the item (its display name when it has none).
    std::wstring PathText() const;
    std::wstring NameText() const;

protected:
    BaseObject(IShellFolder* parent, LPCITEMIDLIST itemId); // copies the identifier
    ~BaseObject();
    HRESULT NameInto(BSTR* name) const;
    HRESULT PathInto(BSTR* path) const;
    HRESULT IconInto(HICON* icon);
    // Replaces the identifier by the parse of the new name in the parent folder.
    HRESULT Reparse(const std::wstring& newName);

    LONG references_ = 0;
    LPITEMIDLIST itemId_ = nullptr;
    IShellFolder* parent_ = nullptr;
    HICON icon_ = nullptr;
};

class BaseFileObject : public IFileInfo, public BaseObject {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override { return NameInto(name); }
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override { return PathInto(path); }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override { return IconInto(icon); }
    virtual ~BaseFileObject() = default;

protected:
    BaseFileObject(IShellFolder* parent, LPCITEMIDLIST itemId) : BaseObject(parent, itemId) {}
};

// A shell item that is not a file of the file system.
class SystemFileObject : public BaseFileObject {
public:
    SystemFileObject(IShellFolder* parent, LPCITEMIDLIST itemId) : BaseFileObject(parent, itemId) {}
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSize(DWORD* bytes) override;
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR* typeName) override;
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME* time) override;
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR) override { return E_NOTIMPL; }
};

// A file of the file system.
class FileObject : public BaseFileObject {
public:
    FileObject(IShellFolder* parent, LPCITEMIDLIST itemId) : BaseFileObject(parent, itemId) {}
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* attributes) override;
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override;
    // The size of the directory entry, 0xFFFFFFFF above 32 bits; E_FAIL when unreadable.
    HRESULT STDMETHODCALLTYPE GetSize(DWORD* bytes) override;
    // The shell's type name, else the text after the last "." of the name; E_FAIL for none.
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR* typeName) override;
    // The last-write time as stored (not local time); E_FAIL when unreadable.
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME* time) override;
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;
};

// The common part of the PC folders.
class BaseDirectoryObject : public DirectoryBase<IDirectoryInfo, BaseDirectoryObject>, public BaseObject {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return DirectoryBase::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return DirectoryBase::Release(); }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override { return NameInto(name); }
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override { return PathInto(path); }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override { return IconInto(icon); }
    // Re-reads the folder when due; a shell that refuses to list it opens no enumeration.
    HRESULT STDMETHODCALLTYPE BeginEnum() override;
    HRESULT STDMETHODCALLTYPE Touch() override;
    virtual ~BaseDirectoryObject();

    // The child for an item of this folder: a listed child of the same path, else a new
    // object of the class the item's shell attributes give. Its BaseObject face, one reference.
    HRESULT CreateChild(LPCITEMIDLIST itemId, ISystemInfo** child);
    IShellFolder* OwnFolder() const { return own_; }
    void MarkDue() { nextRead_ = 0; }

protected:
    BaseDirectoryObject(IShellFolder* parent, LPCITEMIDLIST itemId);
    // Binds the folder's own shell folder for its item (the parent folder when that fails).
    void BindOwnFolder();
    HRESULT ReadFolder();

    IShellFolder* own_ = nullptr;
    time_t nextRead_ = 0;
};

// A shell folder that is not a folder of the file system.
class SystemDirectoryObject : public BaseDirectoryObject {
public:
    SystemDirectoryObject(IShellFolder* parent, LPCITEMIDLIST itemId) : BaseDirectoryObject(parent, itemId) {}
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR, IDirectoryInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD) override {
        return children ? E_NOTIMPL : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE DeleteAll() override { return E_NOTIMPL; }
};

// The desktop, root of the PC pane.
class DesktopDirectoryObject : public SystemDirectoryObject {
public:
    DesktopDirectoryObject();
    // Once, right after the object is made: the shell's desktop folder becomes its parent and
    // own folder, and the owner window that of the whole PC side.
    HRESULT Init(HWND owner);
};

// A folder of the file system.
class DirectoryObject : public BaseDirectoryObject {
public:
    DirectoryObject(IShellFolder* parent, LPCITEMIDLIST itemId) : BaseDirectoryObject(parent, itemId) {
        BindOwnFolder();
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    // E_FAIL for a drive root ("X:\").
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* attributes) override;
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override;
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR name, IDirectoryInfo** made) override;
    // A folder (asked once when it exists, then its children) or a file (the Overwrite
    // question when it exists), under the source's name made safe for the PC.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override;
    // Through the shell with undo (to the recycle bin, with the shell's confirmation).
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override;

    HRESULT CopyDirectoryIn(IDirectoryInfo* source);
    HRESULT CopyFileIn(IFileInfo* source);
    // The save dialog for another target name; false when cancelled.
    bool AskSaveAs(std::string& target);
};

// The text after the last backslash (the whole text when it has none).
std::wstring LastPathPart(const std::wstring& name);
