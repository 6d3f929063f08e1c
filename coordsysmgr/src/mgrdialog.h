// MgrDialog: "Coordinate System Manager" (dialog 101), the transformation files ("*.XFM") of
// one folder with the coordinate systems each holds (tree 102; "WGS84", no transformation at
// all, first unless only user-defined files are shown). It makes files and systems, opens a
// system in the editor, deletes systems, changes the folder and picks the current system,
// which replaces the caller's current sequence in place (the old one is destroyed).
//
// Every listed file has a stream of its own while the dialog runs. A file with the read-only
// attribute is standard, and so is one the stream could not read whole (locked, damaged or of
// a newer form): its systems can be picked but not changed, and it is never written. Close
// and a pick write the files this run changed and no other; Escape writes none (New File and
// Edit have written theirs at once). However the dialog ends, its streams are destroyed.
//
// Profile keys of the caller's section, written when the dialog object goes: "Directory" (the
// folder; the module's folder and "\XFM" when unset, created), "ShowUserOnly",
// "ShowCopyMessage".
#pragma once

#include <set>
#include <string>

#include "baselib/directory.h"
#include "framework/combobutton.h"
#include "framework/dialog.h"
#include "framework/profile.h"
#include "framework/sfttree.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"

class MgrDialog : public SDialog {
public:
    static constexpr int kSystemNameLimit = 40;

    // current: the caller's current sequence (may be null: then nothing is replaced).
    MgrDialog(TWindow* parent, VFmtParseAll* units, VTransformSequence** current, const char* profileFile,
              const char* section, bool showCurrent, bool restricted);
    ~MgrDialog() override;

    bool Find(TEventInfo& event) override;
    const std::string& GetFolder() const { return folder_; }
    // The folder the manager uses when the section names none: the module's folder and "\XFM".
    static std::string DefaultFolder();
    // The name New File proposes: "User%d.xfm" with the smallest n from 1 that no listed file
    // has (compared without regard to case).
    std::string ProposedFileName() const;

protected:
    void SetupWindow() override;
    bool CanClose() override;
    void EndModal(int result) override;
    void CleanupWindow() override;

private:
    class Tree;
    class Listing;

    void ShowCurrentLine();
    void ShowFolderLine();
    void FillTree();
    void Refill();
    void AddListedFile(VDirectory* folder, const char* name);

    int Selected() const;
    VXFormStream* SelectedFile(int* fileItem = nullptr) const;
    VTransformSequence* SelectedSystem() const;
    bool MayChange(VXFormStream* stream) const;
    void MarkChanged(VXFormStream* stream) { changed_.insert(stream); }
    void SaveStream(VXFormStream* stream);
    void SaveChanged();

    void CmNewFile();
    void CmNewSystem();
    void CmEdit();
    void CmDelete();
    void CmPick();
    void CmSetPath();
    void EvUserOnlyClicked();
    void EvActivate();
    void CeNewSystem(TCommandEnabler& enabler);
    void CeChangeSystem(TCommandEnabler& enabler);
    void CePick(TCommandEnabler& enabler);
    void EvInitMenuPopup(HMENU popup, UINT position, bool isSystem);
    void ShowContextMenu(int x, int y);
    void RenewSystemItem(int item, VTransformSequence* system);

    VFmtParseAll* units_;
    VTransformSequence** current_;
    SProfile profile_;
    std::string section_;
    bool showCurrent_;
    bool restricted_;
    std::string folder_;
    bool showUserOnly_ = false;
    bool showCopyMessage_ = true;
    // Streams changed since they were last written, and those that may never be written.
    std::set<VXFormStream*> changed_;
    std::set<VXFormStream*> unreadable_;
    Tree* tree_;
    SComboButton* new_;
    static const TResponse Responses[];
};
