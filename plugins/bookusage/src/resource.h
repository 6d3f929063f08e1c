// Resource ids of the field book usage dialog.
#pragma once

#define IDD_FBUSAGE 1000
#define IDC_USAGEGROUP 101
#define IDC_USAGELIST 102

// The check list's row pictures: unchecked, checked, third state.
#define IDB_UNCHECKED 10308
#define IDB_CHECKED 10309
#define IDB_THIRDSTATE 10310
