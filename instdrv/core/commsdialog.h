// CommsDialog: the device picker of the older C interface. Its tree shows the driver
// registry in three levels: driver libraries (0), their devices that the pick's kind mask
// accepts (1) and the devices' named configurations (2). Choosing an item fills a working
// copy of the pick and shows its port text; the user can store the port settings under the
// chosen item (a renamed configuration item makes a new configuration), take the item's name
// as the device name, delete a named configuration, run the device's utilities, and confirm,
// which copies the working pick over the caller's and stores it. Stored settings and deleted
// configurations stay when the dialog is cancelled; the caller's pick does not change then.
#pragma once

#include "drivermanager.h"
#include "framework/dialog.h"
#include "instdrv/hlc.h"

class TSftTree;
class TStatic;

class CommsDialog : public SDialog {
public:
    // Keeps the registry and the caller's pick; the working pick starts as a copy.
    CommsDialog(TWindow* parent, DriverManager* registry, HlcPick* pick);
    ~CommsDialog() override;

    bool Find(TEventInfo& event) override;
    const HlcPick& working() const { return working_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void SelectionChanged();
    void ToggleExpansion();
    void CmStore();
    void CmTakeName();
    void CmDelete();
    void CmUtilities();
    void CeChosen(TCommandEnabler& enabler);
    void CeConfiguration(TCommandEnabler& enabler);
    void CeUtilities(TCommandEnabler& enabler);

    int Caret() const;
    std::string RowText(int row) const;
    // The row of "driver::device[::configuration]", walking the three levels; -1 for none.
    int FindRow(const char* driver, const char* device, const char* configuration) const;
    void Choose(int row);
    void ShowPortText();

    DriverManager* registry_;
    HlcPick* pick_;
    HlcPick working_;
    TSftTree* tree_;
    TStatic* portText_;
    HBITMAP itemBitmaps_[3];
    int level_ = 0;               // of the chosen item
    CDVDevice* device_ = nullptr; // chosen, or null
    static const TResponse Responses[];
};
