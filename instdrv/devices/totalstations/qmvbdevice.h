// QmvBDevice: the QMVB9/QMVK total station, a QMV upload device.
#pragma once

#include "qmvuploaddevice.h"

class QmvBDevice : public QmvUploadDevice {
public:
    QmvBDevice();
};
QmvBDevice& TheQmvBDevice();
