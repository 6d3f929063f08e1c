// The definitions dialogs' message boxes; see messages.h.
#include "messages.h"

#include <vector>

#include "resource_ids.h"
#include "winlib/module.h"

namespace fmtdefs {

// Loads texts from the module's string table and shows them in message boxes owned by a dialog.
// RefusedDefinition builds on the other functions: it chooses a reason, loads both texts with
// LoadText and passes the finished sentence to DialogWarning.
std::string LoadText(unsigned id) {
    return GetCurrentModule().LoadString(id);
}

void DialogWarning(HWND dialog, const std::string& text) {
    char title[256] = {};
    GetWindowTextA(dialog, title, sizeof title);
    MessageBoxA(dialog, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

void ErrorBox(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), LoadText(IDS_ERROR).c_str(), MB_OK | MB_ICONSTOP);
}

void RefusedDefinition(HWND dialog, const std::string& path, tdf::OpenFailure failure) {
    // A failure that is neither Damaged nor OtherVersion is reported as unreadable.
    unsigned reason = failure == tdf::OpenFailure::Damaged        ? IDS_REASON_DAMAGED
                      : failure == tdf::OpenFailure::OtherVersion ? IDS_REASON_OTHER_VERSION
                                                                  : IDS_REASON_UNREADABLE;
    std::string format = LoadText(IDS_CANNOT_OPEN_DEFINITION);
    std::string because = LoadText(reason);
    // Room for the format, both inserted texts and the terminating null; snprintf cuts off what
    // would go beyond it.
    std::vector<char> text(format.size() + path.size() + because.size() + 1);
    snprintf(text.data(), text.size(), format.c_str(), path.c_str(), because.c_str());
    DialogWarning(dialog, text.data());
}

} // namespace fmtdefs
