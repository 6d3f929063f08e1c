// Resource ids of the program's about box (about.rc).
#pragma once

#define IDD_ABOUT2 22000
#define IDC_ABOUT2VERSION 22001
#define IDC_ABOUT2LEGAL 22002
#define IDC_ABOUT2PRODUCT 22004
#define IDC_ABOUT2BUILD 22006
#define IDC_ABOUT2RIGHTS 22010
#define IDB_ABOUTTARGET 4003
#define IDB_ABOUTSTAFF 4005
