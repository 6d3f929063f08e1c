// Resource ids of the framework's test program.
#pragma once

#define IDD_SURVEY 300
#define IDC_STATION 301
#define IDC_USESCALE 302
#define IDC_SCALE 303
#define IDC_METRES 304
#define IDC_FEET 305
#define IDC_USFEET 306
#define IDC_NOTE 307
#define IDB_GLYPH16 400
#define IDB_GLYPH24 401
