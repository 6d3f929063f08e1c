// Resource ids of the program: commands (each also the id of its menu hint string), menus,
// accelerators, bitmaps, the icon and the strings the program loads by number.
#pragma once

// Commands of the File menu.
#define CM_NEWPROJECT 101
#define CM_OPENPROJECT 102
#define CM_REOPENPROJECT 104 // the recently-used list's place-holder
#define CM_CLOSEPROJECT 105
#define CM_RENAMEMOVEPROJECT 106
#define CM_SNAPSHOTCOPY 107
#define CM_ABANDONCHANGES 108
#define CM_UPDATEBACKUP 109
#define CM_SENDRECEIVE 110
#define CM_IMPORT 113
#define CM_EXPORT 114
#define CM_PRINT 115
#define CM_PRINTSETUP 116

// Commands of the Edit menu, handled by the field book editor's window.
#define CM_EDITUNDO 201
#define CM_EDITCUT 202
#define CM_EDITCOPY 203
#define CM_EDITPASTE 204
#define CM_INSERTRECORD 205
#define CM_DELETERECORD 207
#define CM_SEARCH 208
#define CM_REPLACE 209
#define CM_EXPANDLEVEL 211
#define CM_EXPANDBRANCH 212
#define CM_EXPANDALL 213
#define CM_COLLAPSEBRANCH 221
#define CM_COLLAPSEALL 222

// The View menu.
#define CM_FIELDBOOKEDITOR 301
#define CM_REDUCEDCOORDINATES 303

// The Field Book menu; 450 to 474 are the field books it lists.
#define CM_NEWFIELDBOOK 401
#define CM_REDUCE 407
#define CM_RENAMEFIELDBOOK 408
#define CM_REMOVEFIELDBOOK 409
#define CM_FIELDBOOKSETTINGS 410
#define CM_USECURRENTFIELDBOOK 413
#define CM_USEALLFIELDBOOKS 414
#define CM_FIELDBOOKCOMBINATION 415
#define CM_FIRSTFIELDBOOK 450
#define CM_LASTFIELDBOOK 474

// The Point menu; 501 and 502 are handled by the reduced coordinates window.
#define CM_INCLUDEPOINTS 501
#define CM_EXCLUDEPOINTS 502
#define CM_SHOWEXCLUDED 503

// The Options menu.
#define CM_UNITSETTINGS 601
#define CM_PREFERENCES 602
#define CM_CONVERSIONDEFINITIONS 603
#define CM_COORDINATESYSTEMS 604

// The Help menu.
#define CM_HELPCONTENTS 901
#define CM_HELPSEARCH 902
#define CM_ABOUT 903
#define CM_HELPONHELP 51695

// The window class library's own commands (Exit and the Window menu) and the first item of
// the MDI window list.
#define CM_LIBRARYEXIT 24310
#define CM_LIBRARYCASCADE 24361
#define CM_LIBRARYTILE 24362
#define CM_LIBRARYTILEHORIZ 24363
#define CM_LIBRARYARRANGEICONS 24364
#define CM_LIBRARYCLOSEALL 24365
#define CM_WINDOWLIST 32001

// Menus and accelerators.
#define IDM_MAIN 1
#define IDM_CLIENTPOPUP 2
#define IDA_MAIN 1

// The program icon, the tool bar glyphs and the splash picture.
#define IDI_PROGRAM 5
#define IDB_NEWPROJECT 2100
#define IDB_OPENPROJECT 2101
#define IDB_PRINT 2102
#define IDB_SEND 2103
#define IDB_RECEIVE 2104
#define IDB_IMPORT 2105
#define IDB_EXPORT 2106
#define IDB_CUT 2107
#define IDB_COPY 2108
#define IDB_PASTE 2109
#define IDB_UNDO 2110
#define IDB_FIELDBOOKEDITOR 2111
#define IDB_REDUCEDCOORDINATES 2112
#define IDB_REDUCE 2113
#define IDB_FIELDBOOKSETTINGS 2114
#define IDB_HELP 2115
#define IDB_SPLASH 4001

// Strings.
#define IDS_TITLE 3
#define IDS_PROJECTFILTER 6
#define IDS_SERVERLIST 12
#define IDS_SPLASHFONT 10030
#define IDS_APPLYPRISMCONST 2040
#define IDS_PRISMCONSTANT 2041
#define IDS_APPLYPPMCORR 2042
#define IDS_PPMCORRECTION 2043
#define IDS_APPLYTRANSFORM 2044
#define IDS_ATMOSCORRECTION 2045
#define IDS_SEALEVELCORRECTION 2046
#define IDS_CURVREFRACTION 2047
#define IDS_APPLYSCALEFACT 2048
#define IDS_SCALEFACTOR 2049
#define IDS_INCLUDEELEV 2050
#define IDS_PLANECURVCORRECTION 2051
#define IDS_STARTFROM 2052
#define IDS_ADDTOEXISTING 2053
