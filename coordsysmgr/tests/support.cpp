// Helpers of the coordinate system manager's window tests.
#include "support.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "objserver/metaclass.h"
#include "objserver/vstring.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace cstest {

// Gets the window tests running and lets one script drive several dialogs. Two DLLs are registered
// with the object server once per process. A step made by For hooks the dialog it runs in, so that
// idles of boxes opened there reach the script's owner too. The rest builds transformation
// sequences and files, records deleted objects through a server hook, and reads windows back. The
// hook state lives in window properties, so it belongs to each window and not to a test.
void RegisterLibraries() {
    static bool registered = false;
    if (registered) return;
    // Set before the work is done, so a first attempt that fails is not repeated by later tests.
    registered = true;
    // The process id in the name keeps test programs running side by side from overwriting each
    // other's list.
    const std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\coordsysmgr_" + std::to_string(GetCurrentProcessId()) + ".lst";
    const std::string bin = TESSARUN_BIN_DIR;
    testkit::WriteFileBytes(list, bin + "\\geoxform.dll\r\n" + bin + "\\coordsysmgr.dll\r\n");
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

FormatterSet::FormatterSet()
    : set_(static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr))) {
    if (set_ != nullptr) set_->ResetDefaults();
}

namespace {

const char kPreviousProc[] = "cstest.previous";
const char kIdleOwner[] = "cstest.owner";

// Forwards WM_ENTERIDLE to the stored owner and then hands the message, like any other, to the
// procedure it replaced.
LRESULT CALLBACK PassingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProc));
    if (message == WM_ENTERIDLE) {
        if (HWND owner = static_cast<HWND>(GetPropA(window, kIdleOwner)))
            SendMessageA(owner, message, wParam, lParam);
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message of a window, so the hook is undone here. The local copy
        // of previous still serves the final call after its property is gone.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, kPreviousProc);
        RemovePropA(window, kIdleOwner);
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

} // namespace

void PassIdlesTo(HWND dialog, HWND owner) {
    // The property also marks a hooked dialog. Hooking twice would store PassingProc as its own
    // predecessor, and it would then call itself without end.
    if (!IsWindow(dialog) || GetPropA(dialog, kPreviousProc) != nullptr) return;
    SetPropA(dialog, kIdleOwner, owner);
    // Stored before the procedure is swapped, because PassingProc reads it with its first message.
    SetPropA(dialog, kPreviousProc, reinterpret_cast<HANDLE>(GetWindowLongPtrA(dialog, GWLP_WNDPROC)));
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassingProc));
}

Step For(testkit::DialogScriptOwner& owner, const std::string& caption, Step action) {
    // Shared, because copies of a std::function must go on with one count.
    auto idles = std::make_shared<int>(0);
    return [&owner, caption, action, idles](HWND dialog) {
        PassIdlesTo(dialog, owner.GetHandle());
        if (testkit::WindowText(dialog) != caption) {
            if (++*idles < 5000) {
                // Steps the script back, so this same step runs again at the next idle. The first
                // 4999 mismatches wait like this; the 5000th fails and lets the script go on.
                --owner.next;
                return;
            }
            ADD_FAILURE() << "no dialog \"" << caption << "\" came; at \"" << testkit::WindowText(dialog)
                          << "\"";
            testkit::PostCommand(dialog, IDCANCEL);
            return;
        }
        action(dialog);
    };
}

VTransformSequence* MakeSystem(const SystemDef& system) {
    auto* sequence = Make<VTransformSequence>(ClassId::VTransformSequence);
    if (sequence == nullptr) return nullptr;
    VString* name = SvrCreateStringW(system.name.c_str(), 0, -1);
    SvrSetPropValue(sequence, ClassId::VTransformSequence, SequenceProp::Name, &name);
    name->Release();
    for (uint32_t classId : system.nodes) {
        auto* node = Make<VXFormBase>(classId);
        // A refused node is still ours to delete. A class that cannot be made is left out, so the
        // sequence may be shorter than system.nodes.
        if (node != nullptr && !sequence->AppendNode(node)) SvrDeleteObject(node);
    }
    return sequence;
}

bool WriteTransformationFile(const std::string& folder, const std::string& fileName,
                             const std::vector<SystemDef>& systems) {
    VXFormStream::Ctor ctor = {{0}, folder.c_str()};
    auto* stream =
        static_cast<VXFormStream*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VXFormStream, &ctor)));
    if (stream == nullptr) return false;
    for (const SystemDef& system : systems)
        stream->AddSequence(MakeSystem(system));
    const bool saved = stream->Save(fileName.c_str(), false);
    SvrDeleteObject(stream);
    return saved;
}

// Notes address and class id while the object can still name its class. Afterwards the address
// serves for comparison only and must not be followed.
class DeletedClasses::Hook : public VServerHook {
public:
    void OnMessage(uint32_t message, void* data) override {
        if (message != hmObjectDeleting || data == nullptr) return;
        VMetaClass* meta = static_cast<VObject*>(data)->GetMetaClass();
        seen.push_back({data, meta ? meta->GetId() : 0});
    }
    std::vector<std::pair<const void*, uint32_t>> seen;
};

DeletedClasses::DeletedClasses() : hook_(new Hook) {
    SvrAddHook(hook_, hmObjectDeleting);
}

DeletedClasses::~DeletedClasses() {
    // Unhooked before the delete, so the server holds no pointer to a freed hook.
    SvrRemoveHook(hook_, hmObjectDeleting);
    delete hook_;
}

size_t DeletedClasses::Count(uint32_t classId) const {
    size_t count = 0;
    for (const auto& entry : hook_->seen)
        count += entry.second == classId;
    return count;
}

bool DeletedClasses::Deleted(const void* object) const {
    for (const auto& entry : hook_->seen)
        if (entry.first == object) return true;
    return false;
}

bool Screenshot(HWND window, const std::string& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return testkit::SaveScreenshot(window, name);
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The length leaves out the terminator: "abc" gives 3 and needs 4 characters. Going
        // through c_str() below drops the extra one again.
        std::string text(size_t(SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(&text[0]));
        items.push_back(text.c_str());
    }
    return items;
}

} // namespace cstest
