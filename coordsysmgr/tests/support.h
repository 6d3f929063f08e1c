// Helpers of the coordinate system manager's window tests: the transformation library and
// coordsysmgr.dll registered once through a list file, and a formatter set of the test's own.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogscript.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"
#include "objserver/objects.h"

namespace cstest {

// geoxform.dll and coordsysmgr.dll of the program folder (once per process).
void RegisterLibraries();

template <typename T>
T* Make(uint32_t classId) {
    VObject::Ctor ctor = {0};
    return static_cast<T*>(static_cast<VRtti*>(SvrCreateObject(classId, &ctor)));
}

// Factory formatter settings, deleted with the object.
class FormatterSet {
public:
    FormatterSet();
    ~FormatterSet() { SvrDeleteObject(set_); }
    FormatterSet(const FormatterSet&) = delete;
    FormatterSet& operator=(const FormatterSet&) = delete;
    VFmtParseAll* get() const { return set_; }
    VFmtParseAll* operator->() const { return set_; }

private:
    VFmtParseAll* set_;
};

using Step = std::function<void(HWND dialog)>;

// A step for the dialog with that caption: the idles of other dialogs and boxes pass it by
// (they come to the owner too, see PassIdlesTo), and after many of them it fails and cancels
// the dialog at hand, so that no test waits for a dialog that never comes.
Step For(testkit::DialogScriptOwner& owner, const std::string& caption, Step action);

// Makes the dialog hand on to the owner the idle messages that the dialogs and message boxes
// it opens send it, so that one script drives nested dialogs. Undone when the dialog goes.
void PassIdlesTo(HWND dialog, HWND owner);

// A coordinate system of a test file: its name and the classes of its nodes (made with their
// default parameters).
struct SystemDef {
    std::string name;
    std::vector<uint32_t> nodes;
};
// A new sequence of those nodes, the caller's.
VTransformSequence* MakeSystem(const SystemDef& system);
// Writes a binary transformation file of the systems into the folder; false when it fails.
bool WriteTransformationFile(const std::string& folder, const std::string& fileName,
                             const std::vector<SystemDef>& systems);

// The class id of every object deleted while it lives, taken as each one goes.
class DeletedClasses {
public:
    DeletedClasses();
    ~DeletedClasses();
    DeletedClasses(const DeletedClasses&) = delete;
    DeletedClasses& operator=(const DeletedClasses&) = delete;
    size_t Count(uint32_t classId) const;
    // Whether the object was among them (compared by address only).
    bool Deleted(const void* object) const;

private:
    class Hook;
    Hook* hook_;
};

// Paints the window and its controls at once, then keeps its screenshot (a dialog's first idle
// comes before its first paint).
bool Screenshot(HWND window, const std::string& name);

// The texts of a combo box's list.
std::vector<std::string> ComboItems(HWND combo);

} // namespace cstest
