// NodeDialog: "New/Edit Sequence Node" (dialog 501), the parameters of one transformation node
// as a form of up to eleven rows built from the node's class: row k shows property k of the
// flat numbering over all the class's levels (row 0 is the Name), a label with ":" and an
// edit, or for an enumeration that may be changed a combo box laid over the edit.
//
// Every change is written to the node at once: when a row's edit loses the focus or its combo
// box confirms a selection, that row is stored and all rows are shown again (dependent values
// change with it). A value that does not parse, or that the node refuses, is reported with
// its label and the old value comes back. Close stores every row and closes only when all
// were stored; Escape keeps what was already written.
//
// Calculate (502) is offered for a calculated datum and a calculated Helmert plane only: the
// plane opens the Helmert transformation dialog without a point list; the datum opens the
// Calculate Parameters dialog with the node's own place in the sequence (the step less one,
// step 0 being the start system), so that its source points come through the nodes before it.
#pragma once

#include <stdint.h>

#include "framework/dialog.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"

class NodeDialog : public SDialog {
public:
    static constexpr int kRows = 11;
    static constexpr int kEditLimit = 40;      // characters typed into a row
    static constexpr size_t kValueText = 100;  // formatted values, terminator included
    static constexpr size_t kStringLimit = 99; // characters of a string value stored

    // sequence: the sequence that holds the node (null while the node is new); step: the
    // node's step in the editor.
    NodeDialog(TWindow* parent, VXFormBase* node, VFmtParseAll* units, VTransformSequence* sequence,
               uint16_t step, bool isNew, bool editable);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    bool CanClose() override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;

private:
    int RowCount() const;
    bool ShowsCombo(int row) const;
    void FillRows(bool layout);
    void FillRow(int row, bool layout);
    void LayOutCombo(int row);
    void FitBottom(int lastRow);
    bool StoreRow(int row);
    void RowChanged(int row);
    void CmCalculate();

    VXFormBase* node_;
    VFmtParseAll* units_;
    VTransformSequence* sequence_;
    uint16_t step_;
    bool isNew_;
    bool editable_;
    bool ready_ = false;
    static const TResponse Responses[];
};

// Runs the dialog on the node: an empty Name is set to the class description before and after.
int RunNodeDialog(TWindow* owner, VXFormBase* node, VFmtParseAll* units, VTransformSequence* sequence,
                  uint16_t step, bool isNew, bool editable);
