// Resource ids of the instrument library (instdrv.dll): its string table and dialogs.
#pragma once

// Strings of the serial link base.
#define IDS_UNKNOWN_ERROR 2599
#define IDS_ERROR_OPENING_PORT 3002
#define IDS_TRANSFER_ABORTED 3009
#define IDS_ERROR_RECEIVING_BUFFER 3075
#define IDS_ERROR_GETTING_RESPONSE 3080
#define IDS_COMMS_DATA_ERROR 3081

// The port settings dialog "Communications Device Settings".
#define IDD_COMMSCFG 4200
#define IDC_COMMSCFG_NAME 4201
#define IDC_COMMSCFG_PORT 4202
#define IDC_COMMSCFG_BAUD 4203
#define IDC_COMMSCFG_PARITY 4204
#define IDC_COMMSCFG_PARITY_NONE 4205
#define IDC_COMMSCFG_PARITY_EVEN 4206
#define IDC_COMMSCFG_PARITY_ODD 4207
#define IDC_COMMSCFG_DATABITS 4208
#define IDC_COMMSCFG_DATA_7 4209
#define IDC_COMMSCFG_DATA_8 4210
#define IDC_COMMSCFG_STOPBITS 4211
#define IDC_COMMSCFG_STOP_1 4212
#define IDC_COMMSCFG_STOP_2 4213
#define IDC_COMMSCFG_HELP 9

// The device picker of the older C interface and its boxes. The control ids and the three
// item bitmaps' ids are the ones its clients know.
#define IDD_DEVICEPICKER 4300
#define IDC_PICKER_TREE 101
#define IDC_PICKER_STORE 102
#define IDC_PICKER_TAKENAME 103
#define IDC_PICKER_DELETE 104
#define IDC_PICKER_UTILITIES 112
#define IDC_PICKER_PORTTEXT 155
#define IDB_PICKER_COLLAPSED 1
#define IDB_PICKER_EXPANDED 2
#define IDB_PICKER_LEAF 3
#define IDS_PICKER_DELETE_QUESTION 4301
#define IDS_PICKER_CAPTION 4302
#define IDS_HLC_NO_RECEIVE 4303
#define IDS_HLC_NO_UTILITIES 4304
