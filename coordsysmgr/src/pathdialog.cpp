// The folder dialog declared in pathdialog.h.
#include "pathdialog.h"

#include "baselib/asciicase.h"
#include "resource_ids.h"
#include "winlib/module.h"

#include <string.h>

namespace {

// The template's caption: without a title the system would name the dialog "Open".
constexpr char kCaption[] = "Set Path";

constexpr DWORD kHookFlag = 0x00000020;      // OFN_ENABLEHOOK
constexpr DWORD kExplorerFlag = 0x00080000;  // OFN_EXPLORER
constexpr DWORD kLongNamesFlag = 0x00200000; // OFN_LONGNAMES

// Changes the caller's data in place and hands the same object back, so that the flags are already
// right when the constructor passes it to the base class.
TOpenSaveDialog::TData& OlderStyle(TOpenSaveDialog::TData& data) {
    data.Flags = (data.Flags | kHookFlag) & ~(kExplorerFlag | kLongNamesFlag);
    return data;
}

} // namespace

PathDialog::PathDialog(TWindow* parent, TOpenSaveDialog::TData& data, char* folder)
    : SFileOpenDialog(parent, OlderStyle(data), TResId(IDD_PATH), kCaption, &GetCurrentModule()),
      folder_(folder) {}

// The folder is read before the base class sees OK, since its handling may change or close the
// dialog. On Cancel the buffer keeps what the caller put there.
INT_PTR PathDialog::DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && folder_ != nullptr)
        GetDlgItemTextA(GetHandle(), IDC_PATH_FOLDER, folder_, int(kFolderSize));
    return SFileOpenDialog::DialogFunction(message, wParam, lParam);
}

std::string ChooseFolder(TWindow* parent, const std::string& current, const char* presetName) {
    // The current folder is given as the initial directory, and the data object later receives the
    // chosen path.
    TOpenSaveDialog::TData data(PathDialog::kCallerFlags, nullptr, current.c_str());
    strncpy(data.FileName.data(), presetName, data.FileName.size() - 1);
    char shown[PathDialog::kFolderSize] = "";
    PathDialog dialog(parent, data, shown);
    if (dialog.Execute() != IDOK) return std::string();
    // An unset folder differs from any folder shown.
    if (!current.empty() && baselib::AsciiLowered(shown) == baselib::AsciiLowered(current))
        return std::string();
    // Splits the path at its last backslash: "C:\Geo\x" has it at position 6, the one character
    // after it is compared with the preset name without regard to case, and "C:\Geo" is returned.
    // The preset name must therefore be a single character. A path without a backslash, or with
    // nothing after it, counts as no choice.
    const std::string chosen = data.FileName.data();
    const size_t slash = chosen.rfind('\\');
    if (slash == std::string::npos || slash + 1 >= chosen.size() ||
        !baselib::AsciiEqualNoCase(chosen.substr(slash + 1, 1), presetName))
        return std::string();
    return chosen.substr(0, slash);
}
