// Resource ids of the tree-grid control's test program.
#pragma once

#define IDD_TREEDIALOG 700
#define IDC_DIALOGTREE 701
