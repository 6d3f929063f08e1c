// The instrument library's old process-wide transfer cancel flag. Nothing in the library sets
// it any more: every transfer is cancelled through the cancel token of its link session
// (linksession.h). Only the ZMODEM engine still reads it beside its session's token, until
// it takes the token alone.
#pragma once

#include <stdint.h>

extern int32_t TransferCancelFlag;
