// TransformDlg: "Helmert Transformation" (dialog 801), the parameters of a calculated Helmert
// plane (class 0x2014): the parameter table (grid 907, properties 0-6), the origin fields (918
// north, 917 east: properties 7 and 8), and two tables of up to 8 common points (915 source, 916
// destination) from which the "Calculate" menu fits the horizontal similarity, the vertical
// plane or both (calibrate.h). "Select Points" fetches the points from the caller's selector;
// without one the button is gone and the caption is the transformation class's description.
//
// OK reads all seven parameters and both origin fields first and writes the nine properties
// only when every one parses; otherwise the typed texts stay, message 852 names the cell, and
// that cell becomes active. The fits change only the table. While the dialog lives the
// formatters show angles with 6 decimals and scale factors with 12; the destructor restores
// the precisions they had.
#pragma once

#include <stdint.h>

#include <string>

#include "calibrate.h"
#include "coordsysmgr/coordsys.h"
#include "framework/combobutton.h"
#include "framework/dialog.h"
#include "geoxform/xform.h"
#include "transformgrids.h"
#include "resource_ids.h"

class TransformDlg : public SDialog {
public:
    TransformDlg(TWindow* parent, VXFormHelm* transformation, VSelectPoints* selector,
                 VFmtParseAll* formatters);
    ~TransformDlg() override;
    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    // Which kinds of fit the typed points allow (the command enablers' rule).
    struct PointCheck {
        bool horizontal = false;
        bool vertical = false;
    };

    void FillParameters();
    void FillOrigin();
    void SetupPointHeaders();

    // The table's rows counted from 1 on both sides; false after the message that ends the
    // command.
    bool ReadHorizontalPoints();
    bool ReadVerticalPoints();
    bool ReadOrigin(double* north, double* east);
    bool ReadDistance(HSpread& grid, SS_COORD col, SS_COORD row, double* value);
    bool RowUsed(SS_COORD row) const;
    PointCheck CheckPoints();

    void Calibrate(bool horizontal, bool vertical);
    void ShowHorizontal(const HorizontalParameters& p);
    void ShowVertical(const VerticalParameters& p);
    void ShowFitFailure(bool horizontal, int32_t result);
    std::string WrongCellText(int number);
    void WrongCell(HSpread& grid, SS_COORD col, SS_COORD row);
    void Warn(const std::string& text);

    void CmBoth() { Calibrate(true, true); }
    void CmHorizontal() { Calibrate(true, false); }
    void CmVertical() { Calibrate(false, true); }
    void CeHorizontal(TCommandEnabler& enabler);
    void CeVertical(TCommandEnabler& enabler);
    void EvInitMenuPopup(HMENU popup, UINT position, bool isSystem);
    void CmSelectPoints();
    void EvOriginKillFocus(int id);
    void EvNorthKillFocus() { EvOriginKillFocus(IDC_ORIGINNORTH); }
    void EvEastKillFocus() { EvOriginKillFocus(IDC_ORIGINEAST); }
    void EvNorthSetFocus();

    VXFormHelm* transformation_;
    VSelectPoints* selector_;
    VFmtParseAll* formatters_;
    ParamSpread* params_;
    SrcDestSpread* source_;
    SrcDestSpread* dest_;
    SComboButton* calibrate_;
    // The columns of north and east in both point tables (1 and 2, by the north-first setting).
    SS_COORD northCol_ = 1;
    SS_COORD eastCol_ = 2;
    int pointCount_ = 0;
    // The precisions the formatters had when the dialog was built.
    uint8_t distancePrecision_;
    uint8_t anglePrecision_;
    uint8_t scalePrecision_;
    HorizontalPoints horizontal_ = {};
    VerticalPoints vertical_ = {};
    bool horizontalChecked_ = false;
    static const TResponse Responses[];
};
