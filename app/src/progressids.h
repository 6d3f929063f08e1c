// Resource ids of the progress object (progress.rc).
#pragma once

#define IDS_ESCTOCANCEL 20008   // " (ESC to cancel)", appended to a cancellable operation's text
#define IDS_CONFIRMCANCEL 20009 // the question Esc asks
#define IDC_PROGRESSGAUGE 20000 // the gauge in the status bar
