// Resource ids of the field book editor library.
#pragma once

#define IDD_FBSETTINGS 200
#define IDC_CURVATURE 201
#define IDC_REFRACTION_014 202
#define IDC_REFRACTION_020 203
#define IDC_COLLIMATION 204
#define IDC_COLLIMATION_H 205
#define IDC_COLLIMATION_V 206
#define IDC_SEALEVEL 207
#define IDC_USEASDEFAULT 208
#define IDC_APPLYTO 209
#define IDC_APPLY_CURRENT 210
#define IDC_APPLY_ALL 211

// Bitmaps of the picture table: 10 (blank) and 1 to 9.
#define IDB_PICTURE_BLANK 10

#define IDS_COL_REDUCED_POINT_ID 1019
#define IDS_COL_RECORD_TYPE 1020
#define IDS_COL_FEATURE_CODE 1021
#define IDS_COL_DC 1113

// The Search (400) and Replace (500) dialogs.
#define IDD_SEARCH 400
#define IDC_S_SEARCH 401
#define IDC_S_OPTIONS 402
#define IDC_S_MATCHCASE 403
#define IDC_S_WHOLEWORD 404
#define IDC_S_DIRECTION 405
#define IDC_S_FORWARD 406
#define IDC_S_BACKWARD 407
#define IDC_S_RECORDS 408
#define IDC_S_FIELDS 409
#define IDC_S_TEXT 410
#define IDC_S_FEATURECODE 411
#define IDC_S_DERIVATIONCODE 412
#define IDC_S_SEARCHNEXT 413
#define IDC_S_POINTID 414
#define IDD_REPLACE 500
#define IDC_R_SEARCH 501
#define IDC_R_REPLACEWITH 502
#define IDC_R_OPTIONS 503
#define IDC_R_DIRECTION 504
#define IDC_R_MATCHCASE 505
#define IDC_R_WHOLEWORD 506
#define IDC_R_FORWARD 507
#define IDC_R_BACKWARD 508
#define IDC_R_RECORDS 509
#define IDC_R_FIELDS 510
#define IDC_R_TEXT 511
#define IDC_R_FEATURECODE 512
#define IDC_R_DERIVATIONCODE 513
#define IDC_R_SEARCHNEXT 514
#define IDC_R_REPLACEALL 515
#define IDC_R_REPLACEONE 516
#define IDC_R_POINTID 517

#define IDS_ALL_RECORDS 1002
// A delete that the page refuses, and the locked transformation record.
#define IDS_DELETE_REFUSED 1120
#define IDS_TRANSFORM_LOCKED 1121
// Replace that rewrote nothing.
#define IDS_NOTHING_REPLACED 1122
#define IDS_SEARCH_NOT_FOUND 1015
#define IDS_NO_MORE_OCCURRENCES 1040
#define IDS_SEARCH_EMPTY 1043

// The Insert Record dialog (300).
#define IDD_INSERTRECORD 300
#define IDC_I_TYPEBOX 301
#define IDC_I_DATABOX 302
#define IDC_I_TYPES 303
#define IDC_I_INSERT 304
#define IDC_I_DATA 416
