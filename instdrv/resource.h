// Resource ids of the instrument library (instdrv.dll): its string table and dialogs.
#pragma once

// Strings of the serial link base.
#define IDS_UNKNOWN_ERROR 2599
#define IDS_ERROR_OPENING_PORT 3002
#define IDS_TRANSFER_ABORTED 3009
#define IDS_ERROR_RECEIVING_BUFFER 3075
#define IDS_ERROR_GETTING_RESPONSE 3080
#define IDS_COMMS_DATA_ERROR 3081
