// Resource ids of the window class library's test program.
#pragma once

#define IDD_TRANSFER 100
#define IDC_NAME 101
#define IDC_FLAG 102
#define IDC_LIST 103
#define IDC_COMBO 104
#define IDC_APPLY 105
#define IDM_TEST 200
#define CM_FIRST 201
#define CM_SECOND 202
#define CM_THIRD 203
