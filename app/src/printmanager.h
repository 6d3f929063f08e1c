// Printing of the open views: PrintManager joins the Print and Print Setup commands to the
// printer object that the application made at start-up (none when its class is not there);
// SelectPrintDlg ("Print", 5500) lists the view windows whose views may be printed, sorted by
// their titles, with the active one chosen. The printer object stays the application's.
#pragma once

#include <vector>

#include "framework/dialog.h"

class VPrinter;
class VView;
class PrintManager;

class SelectPrintDlg : public SDialog {
public:
    SelectPrintDlg(TWindow* parent, PrintManager& manager, int resourceId);
    bool Find(TEventInfo& event) override;
    // After IDOK: the views of the chosen items, in the list's order.
    const std::vector<VView*>& GetChosenViews() const { return chosen_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void CmSetup();

    PrintManager& manager_;
    std::vector<VView*> chosen_;
    static const TResponse Responses[];
};

class PrintManager {
public:
    // The main window owns the dialogs; the printer may be none.
    PrintManager(TWindow* mainWindow, VPrinter* printer);

    // False without a printer object, when the choice was cancelled or when the printer object
    // reports that it did not print everything; true after printing.
    bool Print();
    // The printer object's setup owned by the window, or by the main window when none is given;
    // nothing without a printer object.
    void Setup(TWindow* window);
    TWindow* MainWindow() const { return main_; }

private:
    TWindow* main_;
    VPrinter* printer_;
};
