// The project file dialogs and the check of the chosen name.
#include "projectdialogs.h"

#include <commdlg.h>
#include <string.h>

#include "baselib/asciicase.h"
#include "baselib/file.h"
#include "framework/messagebox.h"
#include "messagetext.h"
#include "resource.h"

namespace {

// Writes the resolved form of the dialog's chosen path back into its file-name buffer, when
// it fits; answers the path as the check sees it.
std::string ResolveInPlace(OPENFILENAMEA* ofn) {
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return std::string();
    std::string chosen(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    std::string resolved = ResolveChosenPath(chosen);
    if (resolved.size() < ofn->nMaxFile) {
        memcpy(ofn->lpstrFile, resolved.c_str(), resolved.size() + 1);
        return resolved;
    }
    return chosen;
}

// The hook's answer to the OK notice: non-zero keeps the dialog open. The old-style dialog
// takes the hook's own result, the explorer-style one the dialog's message result.
INT_PTR AnswerFileNameOk(HWND dialog, INT_PTR answer) {
    if (IsWindow(dialog)) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
    return answer;
}

} // namespace

std::string ResolveChosenPath(const std::string& path) {
    if (path.empty()) return path;
    if (path.find(":\\") != std::string::npos || path.find(":.") != std::string::npos) return path;
    // A network path is absolute already; resolving would make a device path of it.
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'))
        return path;
    char resolved[MAX_PATH + 8];
    if (!XebGetResolvedPath(path.c_str(), resolved, sizeof resolved)) return path;
    return resolved;
}

bool IsPlainEntryName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || strchr("\\/:*?\"<>|", c)) return false;
    return name.back() != '.' && name.back() != ' ';
}

bool SplitChosenPath(const std::string& path, std::string* folder, std::string* name) {
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0) return false;
    std::string part = path.substr(slash + 1);
    if (!IsPlainEntryName(part)) return false;
    *folder = path.substr(0, slash);
    if (folder->size() == 2 && (*folder)[1] == ':') *folder += '\\';
    *name = part;
    return true;
}

bool IsLegalProjectFileName(const std::string& path, const std::string& defaultExtension) {
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find('.');
    if (dot == std::string::npos || name.find('.', dot + 1) != std::string::npos) return false;
    return baselib::AsciiLowered(name.substr(dot + 1)) == baselib::AsciiLowered(defaultExtension);
}

FileOpenDlg::FileOpenDlg(TWindow* parent, TOpenSaveDialog::TData& data, const char* title, DWORD helpId)
    : SFileOpenDialog(parent, data, TResId(), title, nullptr, helpId),
      fileNameOkMessage_(RegisterWindowMessageA(FILEOKSTRINGA)) {}

INT_PTR FileOpenDlg::DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == fileNameOkMessage_) {
        ResolveInPlace(reinterpret_cast<OPENFILENAMEA*>(lParam));
        return AnswerFileNameOk(GetHandle(), 0);
    }
    return SFileOpenDialog::DialogFunction(message, wParam, lParam);
}

FileSaveDlg::FileSaveDlg(TWindow* parent, TOpenSaveDialog::TData& data, const char* title, DWORD helpId)
    : SFileSaveDialog(parent, data, TResId(), title, nullptr, helpId),
      fileNameOkMessage_(RegisterWindowMessageA(FILEOKSTRINGA)) {}

INT_PTR FileSaveDlg::DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == fileNameOkMessage_) {
        std::string path = ResolveInPlace(reinterpret_cast<OPENFILENAMEA*>(lParam));
        const std::string& extension = GetData().DefaultExt;
        if (IsLegalProjectFileName(path, extension)) return AnswerFileNameOk(GetHandle(), 0);
        // Over the file dialog, which stays open for another name.
        SWarningBox(GetHandle(),
                    MessageText(IDS_ILLEGALPROJECTNAME, {path, baselib::AsciiLowered(extension)}).c_str());
        MessageBeep(UINT(-1));
        return AnswerFileNameOk(GetHandle(), 1);
    }
    return SFileSaveDialog::DialogFunction(message, wParam, lParam);
}
