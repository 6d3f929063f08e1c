// Resource ids of the import dialogs (import.rc): "Import" with its conversion list and
// "Multiple File Ordering" with its move buttons and their pictures.
#pragma once

#define IDD_IMPORT 240
#define IDC_IMPORTCONVERSION 253
#define IDD_FILEORDERING 3300
#define IDC_MOVEDOWN 3301
#define IDC_MOVEUP 3302
#define IDC_ORDEREDFILES 3303
#define IDB_MOVEUP 2140
#define IDB_MOVEDOWN 2141
#define IDB_MOVEUPDISABLED 2142
#define IDB_MOVEDOWNDISABLED 2143

#define IDH_IMPORTFILES 242
#define IDS_IMPORTFILESTITLE 7
#define IDS_ALLFILESFILTER 2023
