// AboutDlg2: the program's about box (dialog 22000). Its texts come from the version resource
// of the module it is given and from the application's title: the product name (the title,
// or the resource's "ProductName" for an empty title), the version with "AlphaBeta" after it,
// the build, the legal line and the rights.
#pragma once

#include "framework/dialog.h"

class VString;

class AboutDlg2 : public SDialog {
public:
    // Keeps a reference of its own to the title (none: the resource's product name).
    AboutDlg2(TWindow* parent, TModule* module, VString* title);
    ~AboutDlg2() override;

protected:
    void SetupWindow() override;

private:
    TModule* module_;
    VString* title_;
};
