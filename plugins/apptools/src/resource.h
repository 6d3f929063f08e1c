// Resource ids of the utility library (apptools.rc and its sources).
#pragma once

// Strings.
#define IDS_PRINTFONTFACE 10031 // face of the page header and footer fonts
#define IDS_PRINTFAILED 10032   // the warning when a document cannot be printed
#define IDS_SETUPFAILED 10033   // the warning when the print setup cannot be run

// The print progress dialog.
#define IDD_PRINTPROGRESS 23000
#define IDC_PRINTPAGE 23001
#define IDC_PRINTREPORT 23002
#define IDC_PRINTVIEW 23003

// The about box, the class list and the licence text.
#define IDD_ABOUT 22000
#define IDC_ABOUTVERSION 22001
#define IDC_ABOUTLEGAL 22002
#define IDC_ABOUTPRODUCT 22004
#define IDC_ABOUTCOMPANY 22005
#define IDC_ABOUTBUILD 22006
#define IDC_ABOUTICON 22007
#define IDC_ABOUTLICENSE 22008
#define IDC_ABOUTOBJECTINFO 22009
#define IDD_CLASSES 22100
#define IDC_CLASSLIST 22101
#define IDD_LICENSE 22200
#define IDR_LICENSETEXT 22201
#define IDC_LICENSETEXT 22201
