// The transfer cancel flag; see transfercancel.h.
#include "instdrv/transfercancel.h"

int32_t TransferCancelFlag = 0;
