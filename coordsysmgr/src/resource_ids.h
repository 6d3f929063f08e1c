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
