// Resource ids of the transfer window, its panes and the PC folders' questions (part of
// resource.h).
#pragma once

// The PC folders' questions and the save dialog's filter.
#define IDS_ALL_FILES_FILTER 4100
#define IDS_OVERWRITE_FOLDER 5007
#define IDS_CANNOT_CREATE 5012
#define IDS_CONFIRM_REPLACE 5014
