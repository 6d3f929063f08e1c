// TPrinter: the printer settings of an application: the Windows default printer (the
// "device" value of the "windows" section of WIN.INI), the print setup dialog and device
// contexts for the chosen printer.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/commondialog.h"

class TApplication;

class TPrinter {
public:
    explicit TPrinter(TApplication* application = nullptr);
    virtual ~TPrinter() = default;

    // Takes the current default printer; without one the error is PDERR_NODEFAULTPRN.
    void GetDefaultPrinter();
    // 0 while a printer is known.
    DWORD GetError() const { return error_; }
    std::string GetDevice() const { return data_.GetDeviceName(); }
    std::string GetDriver() const { return data_.GetDriverName(); }
    std::string GetPort() const { return data_.GetOutputName(); }
    TPrintDialog::TData& GetSetup() { return data_; }

    // The print setup dialog over the parent; true when the user chose OK.
    bool Setup(TWindow* parent);
    // A device context of the chosen printer with its settings; the caller deletes it.
    HDC CreateDC();

    struct TDeviceNames {
        std::string device, driver, port;
        bool operator==(const TDeviceNames& other) const {
            return device == other.device && driver == other.driver && port == other.port;
        }
    };
    // WIN.INI's default printer, split at its first two commas; false when it names none.
    static bool ReadDefaultDevice(TDeviceNames& names);
    TDeviceNames GetDeviceNames() const { return {GetDevice(), GetDriver(), GetPort()}; }

private:
    TApplication* application_;
    TPrintDialog::TData data_;
    DWORD error_ = 0;
};
