// The QMVB9/QMVK send dialog; see qmvbsend.h. The total station's link is not here yet, so
// the dialog cannot run and every send ends as cancelled.
#include "qmvbsend.h"

int RunQmvbSendDialog(HWND, DevicePortSettings&, int) {
    return IDCANCEL;
}
