// ViewDialog: one coordinate system (a transformation sequence) as its list of steps (tree
// 202) and the parameters of the selected step (tree 203, label and value). Step 0 is the
// start system "WGS84", a datum object of the dialog's own; step i is node i - 1.
//
// Editable ("Coordinate System Editor"), it renames the system (edit 204, stored by Close,
// which refuses an empty name), adds nodes by type from the Add button's menu (at most six,
// the items enabled by the kind of coordinates the sequence ends in), edits a step's node in
// the node dialog (step 0 only read-only) and deletes the last step after asking. Node
// changes go into the sequence at once, so Escape keeps them and drops only a typed name.
// Read-only ("View Coordinate System"), Add, Edit and Delete are hidden and the name cannot
// be typed. Restricted, the plane projection and the plane transformations are not offered,
// and a datum only as the first node.
#pragma once

#include <stdint.h>

#include "framework/combobutton.h"
#include "framework/dialog.h"
#include "framework/sfttree.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"

class ViewDialog : public SDialog {
public:
    static constexpr int kNameLimit = 40;
    static constexpr int kMaxNodes = 6;

    // The sequence must not be null; it stays the caller's.
    ViewDialog(TWindow* parent, VFmtParseAll* units, VTransformSequence* sequence, bool editable,
               bool restricted);
    ~ViewDialog() override;

    bool Find(TEventInfo& event) override;
    // Whether the Add menu's item may be used now.
    bool MayAdd(unsigned command) const;

protected:
    void SetupWindow() override;
    bool CanClose() override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;

private:
    void ListSteps();
    void ShowParameters(int step);
    int SelectedStep() const;
    VXFormBase* StepNode(int step) const;
    void SelectStep(int step);

    void Add(uint32_t classId);
    void CmEdit();
    void CmDelete();
    void CeEdit(TCommandEnabler& enabler);
    void CeDelete(TCommandEnabler& enabler);
    void EvStepSelected();
    void EvInitMenuPopup(HMENU popup, UINT position, bool isSystem);
    void Warn(unsigned stringId);

    VFmtParseAll* units_;
    VTransformSequence* sequence_;
    bool editable_;
    bool restricted_;
    VXFormBase* start_; // the start system "WGS84", owned
    SSftTree* steps_;
    SSftTree* parameters_;
    SComboButton* add_;
    static const TResponse Responses[];
};
