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
