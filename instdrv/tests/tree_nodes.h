// Nodes of small trees for the transfer pane and window tests: a directory that may be a
// device (its children added by the test, its device answers set by fields), and a file with
// fixed answers whose CopyTo writes known bytes.
#pragma once

#include "fake_nodes.h"
#include "testkit.h"
#include "widetext.h"

#include <string>
#include <vector>

namespace instdrv_test {

// A directory of the tree, a device when asked: its children are added by the test.
class TreeNode : public DirectoryBase<IDeviceInfo, TreeNode> {
public:
    TreeNode(const std::wstring& name, bool device, DWORD capabilities = CAP_MAKEDIR | CAP_COPYTO)
        : name_(name), device_(device), capabilities_(capabilities) {}

    // One class serves as both folder and device, so the device interface has to be refused here
    // when device_ is false; otherwise callers that probe for it would treat a plain folder as a
    // device. Other ids go to the base. The out pointer is nulled first, so the refusal leaves no
    // stale value behind.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_IDeviceInfo) && !device_) return E_NOINTERFACE;
        return DirectoryBase::QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* c) override {
        *c = capabilities_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        *name = NewBstr(name_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPath(BSTR* path) override {
        *path = NewBstr(L"path:" + name_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIcon(HICON*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* a) override {
        *a = FILE_ATTRIBUTE_DIRECTORY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR) override { return E_NOTIMPL; }
    // A name that FindChild already knows is refused with E_FAIL and the tree stays as it was. A
    // new folder is no device, whatever this node is, and may be renamed as well as hold folders
    // and copies.
    HRESULT STDMETHODCALLTYPE MakeDirectory(LPCOLESTR name, IDirectoryInfo** made) override {
        ISystemInfo* existing = nullptr;
        if (SUCCEEDED(FindChild(name, &existing))) {
            // The lookup was wanted just for its answer, so the reference it handed out is given
            // back before the refusal.
            existing->Release();
            return E_FAIL;
        }
        TreeNode* folder = Add(new TreeNode(name, false, CAP_RENAME | CAP_MAKEDIR | CAP_COPYTO));
        // The caller may pass null when it doesn't want the folder. Otherwise it gets a reference
        // of its own, apart from the one the child list holds, and must release it.
        if (made) {
            *made = folder;
            folder->AddRef();
        }
        return S_OK;
    }
    // The count goes up before the answer is chosen, so refused copies are counted too. A failing
    // copyAnswer is returned and nothing is added; with a succeeding one the result is that of
    // AddChild.
    HRESULT STDMETHODCALLTYPE CopyHere(ISystemInfo* source) override {
        ++copies;
        return FAILED(copyAnswer) ? copyAnswer : AddChild(source);
    }
    // Each call leaves one entry, so a test can tell one delete of three children, {3}, from three
    // deletes of one, {1, 1, 1}. The results of the single removals are not looked at.
    HRESULT STDMETHODCALLTYPE DeleteChildren(ISystemInfo** children, DWORD count) override {
        deletedCounts.push_back(count);
        for (DWORD i = 0; i < count; ++i)
            RemoveChild(children[i]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Touch() override {
        ++touches;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFileTypes(BSTR* list) override {
        // An empty fileTypes stands for a directory without a list of types; the out pointer is
        // then left untouched.
        if (fileTypes.empty()) return E_NOTIMPL;
        *list = NewBstr(fileTypes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPortCapabilities(DWORD* word) override {
        *word = portCapabilities;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPortSettings(DWORD* word) override {
        *word = settingsWord;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPortSettings(DWORD word) override {
        // The port structure is a scratch argument that ends with the call. What lasts between
        // calls is settingsWord, which GetPortSettings answers from.
        LlcPortSettings port = {};
        return ApplyPortSettingsWord(word, settingsWord, port);
    }
    HRESULT STDMETHODCALLTYPE GetPortNumber(DWORD* number) override {
        *number = portNumber;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPortNumber(DWORD number) override {
        portNumber = number;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE WriteProtect() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE WriteEnable() override { return E_FAIL; }
    // Attempts are counted whether or not they succeed, so a test that sets a failing
    // connectAnswer can still check that the connection was tried.
    HRESULT STDMETHODCALLTYPE Connect() override {
        ++connects;
        return connectAnswer;
    }
    HRESULT STDMETHODCALLTYPE Disconnect() override {
        ++disconnects;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowStatus() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE Defragment() override { return E_NOTIMPL; }
    virtual ~TreeNode() = default;

    // A child node, kept by this node's list.
    TreeNode* Add(TreeNode* child) {
        // The returned pointer carries no extra reference. It is there so that a test can keep
        // using the new node, for example to add children to it in turn.
        AddChild(child);
        return child;
    }

    DWORD portCapabilities = PSW_BAUD_9600 | PSW_BAUD_4800 | PSW_PARITY_NONE | PSW_PARITY_EVEN |
                             PSW_STOP_ONE | PSW_STOP_TWO | PSW_DATA_EIGHT | PSW_DATA_SEVEN;
    DWORD settingsWord = PSW_DEFAULT;
    DWORD portNumber = 1;
    HRESULT connectAnswer = S_OK;
    HRESULT copyAnswer = S_OK;
    std::wstring fileTypes;
    int copies = 0;
    int touches = 0;
    std::vector<DWORD> deletedCounts;
    int connects = 0;
    int disconnects = 0;

private:
    std::wstring name_;
    bool device_;
    DWORD capabilities_;
};

// A file of the tree with fixed answers.
class TreeFile : public FakeFile {
public:
    TreeFile(const std::wstring& name, DWORD attributes, DWORD size, DWORD capabilities = 0, WORD day = 1)
        : FakeFile(name, nullptr), name_(name), attributes_(attributes), size_(size),
          capabilities_(capabilities) {
        modified_.wYear = 2026;
        modified_.wMonth = 5;
        modified_.wDay = day;
        // Day 1 gives 6, a Saturday, while 1 May 2026 is a Friday (5). Code that trusts the
        // weekday field instead of the date shows itself this way.
        modified_.wDayOfWeek = WORD(7 - day % 7); // weekdays that disagree with the days
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override {
        *name = NewBstr(name_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* c) override {
        *c = capabilities_;
        return S_OK;
    }
    // The new name goes to name_, which GetName answers from; the name that FakeFile was built
    // with is not touched.
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR name) override {
        name_ = name;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME* time) override {
        *time = modified_;
        return S_OK;
    }
    // The target is written whole in one go from the bytes member, and a failed write comes back
    // as E_FAIL.
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override {
        return testkit::WriteFileBytes(NarrowText(pcPath), bytes) ? S_OK : E_FAIL;
    }
    // These 11 bytes have no tie to size_: a file may report any size and still write just these,
    // unless the test sets both.
    std::string bytes = "known bytes";
    HRESULT STDMETHODCALLTYPE GetAttributes(DWORD* a) override {
        *a = attributes_;
        return S_OK;
    }
    // The parameter hides the member of the same name here, so the answer is the fixed size_ and
    // not the length of what CopyTo writes.
    HRESULT STDMETHODCALLTYPE GetSize(DWORD* bytes) override {
        *bytes = size_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeName(BSTR* type) override {
        *type = NewBstr(L"RAW");
        return S_OK;
    }

private:
    std::wstring name_;
    DWORD attributes_;
    DWORD size_;
    DWORD capabilities_;
    SYSTEMTIME modified_ = {};
};

} // namespace instdrv_test
