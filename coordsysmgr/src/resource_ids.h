// The resource ids of the coordinate system manager: dialogs, their controls and the strings.
#pragma once

// "Calculate Parameters": the common points of a calculated datum.
#define IDD_CALCULATE 600
#define IDC_CALCGRID 601

#define IDS_HEAD_LATITUDE 233
#define IDS_HEAD_LONGITUDE 234
#define IDS_HEAD_HEIGHT 235
#define IDS_HEAD_LOCAL_LAT 236
#define IDS_HEAD_LOCAL_LON 237
#define IDS_HEAD_LOCAL_HT 238
#define IDS_HEAD_NORTH 239
#define IDS_HEAD_EAST 240
#define IDS_HEAD_ELEVATION 241
#define IDS_THREE_POINTS 262
#define IDS_INVALID_ENTRY 263
#define IDS_POINTS_UNDETERMINED 264

// "Helmert Transformation": a calculated Helmert plane's parameters, typed or calibrated.
#define IDD_TRANSFORM 801
#define IDC_CALIBRATE 900
#define IDC_SELECTPOINTS 911
#define IDC_PARAMGRID 907
#define IDC_SOURCEGRID 915
#define IDC_DESTGRID 916
#define IDC_ORIGINEAST 917
#define IDC_ORIGINNORTH 918
#define IDM_CALIBRATE 940
#define CM_CALIBRATE_BOTH 928
#define CM_CALIBRATE_HORIZONTAL 929
#define CM_CALIBRATE_VERTICAL 930

#define IDS_POINT_NORTH 839
#define IDS_POINT_EAST 840
#define IDS_POINT_ELEVATION 841
#define IDS_NO_SOURCE_DATA 850
#define IDS_NO_DEST_DATA 851
#define IDS_WRONG_CELL 852
#define IDS_TWO_POINTS 867
#define IDS_FAILED_TO_CONVERGE 868
#define IDS_VERTICAL_PARAMETER 869
#define IDS_HORIZONTAL 870
#define IDS_NO_VALID_POINTS 871
#define IDS_MATRIX_SINGULAR 872
#define IDS_TOO_MANY_ITERATIONS 873
#define IDS_GRID_FONT_FACE 10030
