// Printer settings: the default printer, the setup dialog and printer device contexts.
#include "winlib/printer.h"

// Keeps one set of print dialog data for the object's lifetime: the constructor fills it from the
// default printer, Setup lets the user change it, and CreateDC opens a device context from it. A
// missing default printer is recorded in error_.
TPrinter::TPrinter(TApplication* application) : application_(application) {
    GetDefaultPrinter();
}

bool TPrinter::ReadDefaultDevice(TDeviceNames& names) {
    // "name,driver,port" of WIN.INI's "windows" section.
    char device[256] = "";
    GetProfileStringA("windows", "device", "", device, sizeof device);
    std::string value = device;
    size_t first = value.find(',');
    size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    if (value.empty() || second == std::string::npos) return false;
    // For "Office,winspool,Ne00:" the commas are at 6 and 15, which gives "Office", the 8
    // characters "winspool", and "Ne00:". Fewer than two commas were refused above.
    names = {value.substr(0, first), value.substr(first + 1, second - first - 1), value.substr(second + 1)};
    return true;
}

void TPrinter::GetDefaultPrinter() {
    TDeviceNames names;
    if (!ReadDefaultDevice(names)) {
        error_ = PDERR_NODEFAULTPRN;
        return;
    }
    data_.SetDevNames(names.device.c_str(), names.driver.c_str(), names.port.c_str());
    error_ = data_.DevNames ? 0 : CDERR_MEMALLOCFAILURE;
}

bool TPrinter::Setup(TWindow* parent) {
    data_.Flags |= PD_PRINTSETUP;
    TPrintDialog dialog(parent, data_);
    bool chosen = dialog.Execute() == IDOK;
    // A cancelled dialog leaves an earlier error in place.
    if (chosen) error_ = 0;
    return chosen;
}

HDC TPrinter::CreateDC() {
    std::string device = GetDevice(), driver = GetDriver(), port = GetPort();
    if (device.empty()) return nullptr;
    DEVMODEA* mode = data_.LockDevMode();
    HDC dc = ::CreateDCA(driver.c_str(), device.c_str(), port.c_str(), mode);
    // The mode pointer is valid only while locked, so the unlock waits until the context is made.
    data_.UnlockDevMode();
    return dc;
}
