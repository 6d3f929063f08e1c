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

// Glyph buttons: one under the library's class with an object, one on a plain button, one
// under the library's class without an object; the bitmaps they show.
#define IDD_GLYPHS 300
#define IDC_GLYPHCLASS 301
#define IDC_GLYPHPLAIN 302
#define IDC_GLYPHBARE 303
#define IDB_ARROW 310
#define IDB_ARROWDISABLED 311
