// String ids of the tree-grid control (SSftTree). The strings live in the string table of each
// module that shows tree grids: its resource script includes "framework/sfttree.rc".
#pragma once

// Asked before columns wider than the page are printed over several sub-pages (Yes/No).
#define IDS_SFTTREE_TOO_WIDE 10029
// Face name of the tree's screen font.
#define IDS_SFTTREE_FONT 10030
// Face name of the printed headings and of the metrics that printing measures with.
#define IDS_SFTTREE_PRINT_FONT 10031
// Shown when a page cannot hold the column headings and one row, and nothing is printed.
#define IDS_SFTTREE_PAGE_TOO_SHORT 10032
