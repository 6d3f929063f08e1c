// String ids of the GPS receivers' card status window (gpsreceivers.rc); its other lines are
// the card readers' status texts (resource.h).
#pragma once

#define IDS_RECEIVER_CARD_TYPE 2504
