// The name rule's refusal; see nameinput.h.
#include "nameinput.h"

#include "framework/messagebox.h"
#include "messages.h"
#include "resource_ids.h"
#include "separatorcontents.h"

namespace fmtdefs {

bool CheckHoldableName(HWND dialog, const std::string& name) {
    if (IsHoldableName(name)) return true;
    SWarningBox(dialog, LoadText(IDS_NAME_NOT_HOLDABLE).c_str());
    return false;
}

} // namespace fmtdefs
