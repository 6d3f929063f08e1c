// The resource ids of the coordinate system manager: dialogs, their controls and the strings.
#pragma once

// The tree pictures are bitmap resources 1 to 9 (treepictures.h).

// Controls that several dialogs share: the current system line, the folder line, the
// user-only check box and Set Path.
#define IDC_CURRENT_SYSTEM 303
#define IDC_FOLDER 110
#define IDC_SET_PATH 304
#define IDC_SHOW_USER_ONLY 305
#define IDS_CURRENT_SYSTEM 221

// "Coordinate System Manager": the files of a folder and their coordinate systems.
#define IDD_MANAGER 101
#define IDC_MANAGER_TREE 102
#define CM_PICK_SYSTEM 109
#define IDM_MANAGER_NEW 1
#define IDM_MANAGER_TREE 2
#define CM_NEW_FILE 151
#define CM_NEW_SYSTEM 152
#define IDS_DELETE_SYSTEM 246
#define IDS_NEW_FILE 255

// "Copy Coordinate System From": a coordinate system of the files of a folder.
#define IDD_SELECT 301
#define IDC_SELECT_TREE 302
#define IDS_NONE 253

// "New Coordinate System": its name and the system it copies.
#define IDD_SEQUENCE 451
#define IDC_SEQ_NAME 452
#define IDC_SEQ_COPYFROM 453
#define IDC_SEQ_DESTINATION 454
#define IDC_SEQ_SOURCE 455
#define IDS_DESTINATION 243
#define IDS_SOURCE 244
#define IDS_REPLACE_SYSTEM 257

// "Standard Coordinate System Selected...": a note that can be turned off.
#define IDD_MESSAGE 700
#define IDC_MESSAGE_TEXT 701
#define IDC_MESSAGE_CHECK 702
#define IDS_STANDARD_SYSTEM 242

// "Set Path": a folder, on the common file-open dialog's older template.
#define IDD_PATH 720
#define IDC_PATH_FOLDER 1088

// "Coordinate System Editor" / "View Coordinate System": the steps of one coordinate system
// and the parameters of the selected step. The Add, Edit and Delete buttons share their ids
// with the manager's New, Edit and Delete.
#define IDD_VIEW 201
#define IDC_VIEW_STEPS 202
#define IDC_VIEW_PARAMS 203
#define IDC_VIEW_NAME 204
#define IDC_ADD 207
#define IDC_EDIT 208
#define IDC_DELETE 209
#define IDM_NEWNODE 3
#define IDS_EDITOR_CAPTION 228
#define IDS_VIEW_CAPTION 229
#define IDS_INVALID_SYSTEM_NAME 230
#define IDS_DELETE_NODE 245
#define IDS_CATEGORY_DATUM 248
#define IDS_CATEGORY_PROJECTION 249
#define IDS_CATEGORY_PLANE 250
#define IDS_CATEGORY 251
#define IDS_TYPE 252
#define IDS_SIX_NODES 259

// "New Transformation File": the name of a new file and the file it copies.
#define IDD_FILE 401
#define IDC_FILE_NAME 402
#define IDC_FILE_COPYFROM 403
#define IDS_INVALID_FILE_NAME 224
#define IDS_FILE_EXISTS 254

// "New/Edit Sequence Node": eleven rows of a label, an edit and a combo box at the edit's
// place, and the Calculate button.
#define IDD_NODE 501
#define IDC_NODE_CALCULATE 502
#define IDC_NODE_LABEL0 503
#define IDC_NODE_EDIT0 514
#define IDC_NODE_COMBO0 525
#define IDS_NEW_NODE 231
#define IDS_EDIT_NODE 232
#define IDS_BAD_VALUE 258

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
