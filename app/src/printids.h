// Resource ids of the printing dialogs (print.rc): the choice of views to print and the notice
// shown while they print.
#pragma once

#define IDD_SELECTPRINT 5500
#define IDD_PRINTING 5501
#define IDC_PRINTINGFILE 5250
#define IDC_PRINTSETUP 5253
#define IDC_PRINTVIEWS 5254
#define IDS_PRINTING 5151
#define IDS_PRINTSETUPDONE 5152
