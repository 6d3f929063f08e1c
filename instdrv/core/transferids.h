// Resource ids of the transfer window, its panes and the PC folders' questions (part of
// resource.h).
#pragma once

// The PC folders' questions and the save dialog's filter.
#define IDS_ALL_FILES_FILTER 4100
#define IDS_OVERWRITE_FOLDER 5007
#define IDS_CANNOT_CREATE 5012
#define IDS_CONFIRM_REPLACE 5014

// The transfer pane: dialog 4700, its tool bar's commands and glyphs, context menu 5025, the
// "Loading Directory" window and the pane's strings.
#define IDD_TRANSFER_PANE 4700
#define IDC_PANE_TOOLBAR_PLACE 4701
#define IDC_PANE_LOOKIN 4702
#define IDC_PANE_LIST 4703
#define IDC_PANE_PATH 4705
#define IDC_PANE_PATH_LABEL 4715
#define IDC_PANE_LOOKIN_LABEL 4716
#define CM_PANE_PARENT 4706
#define CM_PANE_MAKEDIR 4707
#define CM_PANE_VIEW_LIST 4708
#define CM_PANE_VIEW_DETAILS 4709
#define CM_PANE_VIEW_LARGE 4710
#define CM_PANE_VIEW_SMALL 4711
#define CM_PANE_DELETE 4712
#define CM_PANE_RENAME 4720
#define IDM_PANE_CONTEXT 5025
#define IDD_LOADING_DIRECTORY 186
#define IDC_LOADING_LABEL 187
#define IDS_COLUMN_NAME 3095
#define IDS_COLUMN_SIZE 3096
#define IDS_COLUMN_TYPE 3097
#define IDS_COLUMN_MODIFIED 3098
#define IDS_COLUMN_ATTRIBUTES 3099
#define IDS_UNKNOWN_DEVICE 5008
#define IDS_CANNOT_FIND 5009
#define IDS_NO_DIRECTORY 5010
#define IDS_NEW_FOLDER 5011
#define IDS_NOT_CONNECTED 5013
#define IDS_DEVICE_PATH_LABEL 5021
#define IDS_DEVICE_LOOKIN_LABEL 5022
#define IDS_BAD_NAME 5026
#define IDS_FAILED_TO_FIND 5028
#define IDS_IS_A_FILE 5029
