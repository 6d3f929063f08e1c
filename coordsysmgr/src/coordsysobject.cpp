// The coordinate-system object declared in coordsysobject.h.
#include "coordsysobject.h"

#include "filelisting.h"
#include "framework/profile.h"
#include "geoxform/xform.h"
#include "mgrdialog.h"
#include "objecttext.h"
#include "objserver/metaclass.h"
#include "treepictures.h"
#include "viewdialog.h"
#include "winlib/module.h"

#include <memory>
#include <new>
#include <string>

// The class server's registration node holds the address of this pointer. Until it is filled,
// GetMetaClass answers null, which Copy treats as a refusal.
VMetaClass* gCoordSysMeta = nullptr;

namespace {

const char kDirectoryKey[] = "Directory";
const char kFileNameKey[] = "FileName";
const char kSeqNameKey[] = "SeqName";

// Gives null for an object of another kind. The cast goes through VRtti step by step, so it must
// come after the kind test.
VTransformSequence* AsSequence(VObject* object) {
    return IsKind(object, ClassId::VTransformSequence)
               ? static_cast<VTransformSequence*>(static_cast<VRtti*>(object))
               : nullptr;
}

} // namespace

// Pairs with the release in Destroy. An object deleted in another way would leave the tree
// pictures unreleased.
CCoordSys::CCoordSys() {
    LoadTreePictures(GetCurrentModule().GetInstance());
}

CCoordSys::~CCoordSys() = default;

// Accepts only an object whose class is exactly VCoordSys, not a derived one. The restricted flag
// is the only state there is to copy.
bool CCoordSys::Copy(VObject* source) {
    if (source == nullptr || source == this || source->GetMetaClass() == nullptr ||
        source->GetMetaClass()->GetId() != ClassId::VCoordSys)
        return false;
    restricted_ = static_cast<CCoordSys*>(static_cast<VCoordSys*>(source))->restricted_;
    return true;
}

// Nothing may touch the object after this call.
void CCoordSys::Destroy() {
    ReleaseTreePictures();
    delete this;
}

VMetaClass* CCoordSys::GetMetaClass() {
    return gCoordSysMeta;
}

VObject* CCoordSys::LoadCurrent(const char* profileFile, const char* section) {
    SProfile profile;
    profile.SetFileName(profileFile);
    const std::string directory = profile.ReadString(section, kDirectoryKey);
    const std::string fileName = profile.ReadString(section, kFileNameKey);
    const std::string name = profile.ReadString(section, kSeqNameKey);
    // The file and the sequence name are both required; an empty directory is passed on as it is.
    if (fileName.empty() || name.empty()) return nullptr;
    VXFormStream* stream = NewStream(directory.c_str());
    if (stream == nullptr) return nullptr;
    stream->Open(fileName.c_str(), true, false);
    const uint16_t index = stream->FindSequence(name.c_str());
    VTransformSequence* sequence = index == kNoSequence ? nullptr : stream->GetSequence(index);
    // The caller owns the sequence alone: it leaves the stream, which goes.
    if (sequence != nullptr) stream->RemoveSequence(index);
    // Reached whether or not the name was found, so the stream goes in both cases.
    SvrDeleteObject(stream);
    return sequence;
}

// Writes the three keys that LoadCurrent reads. Without a transform sequence the name is saved as
// WGS84.
void CCoordSys::SaveCurrent(const char* profileFile, const char* section, VObject* sequence) {
    SProfile profile;
    profile.SetFileName(profileFile);
    VTransformSequence* system = AsSequence(sequence);
    const std::string directory =
        TextProperty(system, ClassId::VTransformSequence, SequenceProp::OriginDirectory);
    const std::string fileName = TextProperty(system, ClassId::VTransformSequence, SequenceProp::OriginFile);
    const std::string name =
        system ? TextProperty(system, ClassId::VTransformSequence, SequenceProp::Name) : std::string("WGS84");
    profile.WriteString(section, kDirectoryKey, directory.c_str());
    profile.WriteString(section, kFileNameKey, fileName.c_str());
    profile.WriteString(section, kSeqNameKey, name.c_str());
}

void CCoordSys::ViewSystem(HWND owner, VFmtParseAll* units, VObject* sequence) {
    VTransformSequence* system = AsSequence(sequence);
    if (system == nullptr) return;
    // Declared before the dialog so that the parent wrapper outlives it; without an owner the
    // dialog gets a null parent.
    std::unique_ptr<TWindow> window(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    ViewDialog dialog(window.get(), units, system, false, restricted_);
    dialog.Execute();
}

bool CCoordSys::RunManager(HWND owner, VFmtParseAll* units, VObject** current, const char* profileFile,
                           const char* section, uint16_t flags) {
    // Remembers the old pointer for the change message; it is not dereferenced here.
    VObject* previous = current ? *current : nullptr;
    // The flag stays in force after the manager closes, so later ViewSystem calls follow it.
    restricted_ = (flags & kManagerRestricted) != 0;
    // An object of another kind counts as no sequence. The caller's pointer then stays unchanged
    // unless the dialog supplies a sequence.
    VTransformSequence* const given = current ? AsSequence(*current) : nullptr;
    VTransformSequence* sequence = given;
    std::unique_ptr<TWindow> window(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    int result;
    {
        MgrDialog dialog(window.get(), units, current ? &sequence : nullptr, profileFile, section,
                         (flags & kManagerShowCurrent) != 0, restricted_);
        result = dialog.Execute();
    }
    // The dialog replaced the caller's sequence when the user picked another (and destroyed the
    // one given, which is not touched again).
    if (current != nullptr && sequence != given) *current = sequence;
    // A cancelled dialog sends no message, although the caller's pointer has by then been updated
    // if the sequence changed.
    if (result <= 0) return false;
    // When the caller passed no current pointer, both members are null and the message says only
    // that the dialog was accepted.
    TransformChangedMessage message = {previous, current ? *current : nullptr};
    SvrCallHookChain(hmTransformChanged, &message);
    return true;
}

// Gives null instead of throwing when memory for the object runs out. Neither argument is used.
VObject* CreateCoordSys(uint32_t, void*) {
    return new (std::nothrow) CCoordSys();
}
