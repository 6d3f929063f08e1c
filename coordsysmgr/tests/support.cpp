// Helpers of the coordinate system manager's window tests.
#include "support.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "testkit.h"

#include <windows.h>

#include <string>

namespace cstest {

void RegisterLibraries() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\coordsysmgr_" + std::to_string(GetCurrentProcessId()) + ".lst";
    const std::string bin = TESSARUN_BIN_DIR;
    testkit::WriteFileBytes(list, bin + "\\geoxform.dll\r\n" + bin + "\\coordsysmgr.dll\r\n");
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

FormatterSet::FormatterSet()
    : set_(static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr))) {
    if (set_ != nullptr) set_->ResetDefaults();
}

} // namespace cstest
