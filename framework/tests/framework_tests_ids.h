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
// The survey dialog's body as a child window (a pane), at a place of its own.
#define IDD_SURVEYPANE 310
#define IDB_GLYPH16 400
#define IDB_GLYPH24 401

// The main frame's menu, commands, hint strings and tool bar glyphs.
#define IDM_MAIN 500
#define CM_NEWPROJECT 101
#define CM_OPENPROJECT 102
#define CM_REOPENPROJECT 103
#define CM_MRUPLACEHOLDER 104
#define CM_CLOSEPROJECT 105
#define CM_NOHANDLER 110
#define CM_DISABLED 111
#define CM_VIEWCONTROLBAR 120
#define IDB_NEWPROJECT 2100
#define IDB_OPENPROJECT 2101

// Popup menus and combo buttons: a menu whose sub-menu comes after a plain item, one without
// any sub-menu, the field commands and a dialog with two combo buttons.
#define IDM_FIELDCOMMANDS 600
#define IDM_NOSUBMENU 601
#define CM_PLAINITEM 602
#define CM_OTHERITEM 603
#define CM_NEWFIELD 51682
#define CM_EDITFIELD 51683
#define CM_DELETEFIELD 51684
#define CM_RESTOREDEFAULTS 604
#define CM_RESTORESAVED 605
#define IDS_RESTOREDEFAULTS 606
#define IDS_RESTORESAVED 607
#define IDD_COMBOS 610
#define IDC_FIELDCOMBO 265
#define IDC_RESTORECOMBO 611
// Glyph buttons beside the combo buttons, enabled and disabled, and their bitmaps.
#define IDC_ADDGLYPH 612
#define IDC_REMOVEGLYPH 613
#define IDB_ARROW 614
#define IDB_ARROWDISABLED 615
