// The sheet "Unit Settings": a property sheet over a working copy of the caller's formatter
// set, with the pages that the kinds in use call for, a Restore menu (saved or factory
// defaults) and the "Save As Default" check box.
#pragma once

#include "framework/combobutton.h"
#include "objserver/fmtparse.h"
#include "unitpages.h"
#include "unitsdialog/propertysheet.h"

class UnitSettingDlg : public SPropertyDialog {
public:
    UnitSettingDlg(TWindow* owner, VString* profileFile, VString* section, VFmtParseAll* callerSet);
    ~UnitSettingDlg() override;

    // False when the working set could not be created: the sheet must not be run.
    bool HasWorkingSet() const { return working_ != nullptr; }

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    // The page area ends 6 pixels above the "Save As Default" box, whether it is shown or not.
    void GetPageRect(TRect& rect) override;
    // OK stores the pages, copies the working set into the caller's, saves it when asked and
    // announces it; any other result discards the work.
    void CloseDialog(int result) override;

private:
    enum Page { General, Angle, LatLong, Orientation, Roading, PageCount };

    UnitsPage* PageAt(int page) const;
    void LoadShownPages();
    void StoreShownPages();
    void CmSavedDefaults();
    void CeSavedDefaults(TCommandEnabler& enabler);
    void CmFactoryDefaults();
    void EvInitMenuPopup(HMENU popup, UINT index, bool systemMenu);

    VString* profileFile_;
    VString* section_;
    VFmtParseAll* callerSet_;
    RoadingUnitsDlg* roading_ = nullptr;
    OrientationDlg* orientation_ = nullptr;
    AngleUnitsDlg* angle_ = nullptr;
    LatLongDlg* latLong_ = nullptr;
    GeneralUnitsDlg* general_ = nullptr;
    VFmtParseAll* working_ = nullptr;
    SComboButton* restore_ = nullptr; // "&Restore", dropping down menu 200
    bool shown_[PageCount] = {};
    bool defaultsAvailable_ = false;
    static const TResponse Responses[];
};
