// Resource ids of the property sheet's test program.
#pragma once

#define IDD_SHEET 100
#define IDD_PLAIN_SHEET 101
#define IDD_PAGE_GENERAL 200
#define IDD_PAGE_UNITS 300
#define IDD_PAGE_NAMES 400

#define IDC_STATION 201
#define IDC_VERBOSE 202
#define IDC_METRES 301
#define IDC_FEET 302
#define IDC_NAME_LABEL 401
#define IDC_NAME 402
#define IDC_APPLY 110
#define IDB_TAB_IMAGES 500
