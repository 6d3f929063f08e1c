// The instrument library's one transfer cancel flag. The transfer dialogs set it to 0 when they
// start and to 1 when the user cancels or they close; a device's Connect and a copy of a file
// clear it; the links test it before every block exchange and fail while it is set. Only the
// user-interface thread touches it (the waits of the serial library dispatch its messages).
#pragma once

#include <stdint.h>

extern int32_t TransferCancelFlag;
