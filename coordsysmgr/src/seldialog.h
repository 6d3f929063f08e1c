// SelDialog: "Copy Coordinate System From" (dialog 301), a coordinate system picked from the
// transformation files of a folder, or "None". The tree (302) lists the files and their
// systems; an earlier choice is selected again when a system has both its name and its file
// name (compared exactly). OK detaches the chosen system from its file and hands it to the
// caller in place of the earlier choice, which it destroys; "None" destroys the earlier
// choice. Set Path changes the dialog's own folder only. Every stream the dialog read is
// destroyed when it ends, however it ends.
#pragma once

#include <string>

#include "framework/dialog.h"
#include "framework/sfttree.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"

class SelDialog : public SDialog {
public:
    // chosen: in, the earlier choice (or none); out after OK, the new one, the caller's.
    // showUserOnly and showCopyMessage: the caller's flags, read and written.
    SelDialog(TWindow* parent, VFmtParseAll* units, VTransformSequence** chosen, const std::string& folder,
              bool* showUserOnly, bool* showCopyMessage, bool showCurrent);

    bool Find(TEventInfo& event) override;
    const std::string& GetFolder() const { return folder_; }

protected:
    void SetupWindow() override;
    bool CanClose() override;
    void EndModal(int result) override;
    void CleanupWindow() override;

private:
    class Listing;

    void FillTree();
    void Refill();
    bool IsNoneSelected() const;
    bool IsSystemSelected() const;
    void CeOk(TCommandEnabler& enabler);
    void EvActivate();
    void CmSetPath();
    void EvUserOnlyClicked();

    VFmtParseAll* units_;
    VTransformSequence** chosen_;
    std::string folder_;
    bool* showUserOnly_;
    bool* showCopyMessage_;
    bool showCurrent_;
    SSftTree* tree_;
    static const TResponse Responses[];
};
