// Help for the common dialogs and the file dialog's list of chosen files.
#include "framework/commondialogs.h"

#include <string.h>

#include <string>
#include <vector>

#include "baselib/sharedheap.h"
#include "winlib/application.h"
#include "winlib/window.h"

namespace {

const UINT kCommonHelpButton = 0x040E; // pshHelp of the system's dialog templates

} // namespace

SCommonDialogBase::SCommonDialogBase(DWORD helpId)
    : commonHelpContext_(helpId ? helpId + 10000 : 0), helpMessage_(RegisterWindowMessageA("commdlg_help")) {
    SetHelpFile();
}

bool SCommonDialogBase::HandleHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TApplication* application = GetApplicationObject();
    if (!application || !application->GetMainWindow()) return false;
    bool asked = message == WM_HELP ||
                 (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(CDN_HELP)) ||
                 (message == WM_COMMAND && (LOWORD(wParam) == IDHELP || LOWORD(wParam) == kCommonHelpButton));
    if (!asked) return false;
    WinHelp(window, HELP_CONTEXT, commonHelpContext_);
    return true;
}

VLinkList* SFileOpenDialog::GetFileList() {
    VLinkList* list = XebCreateLinkList(4, 16);
    if (!list) return nullptr;
    const std::vector<char>& buffer = GetData().FileName;
    if (buffer.empty() || buffer[0] == '\0') return list;

    // A copy two bytes longer than the buffer, so that the list always ends in two NULs.
    std::vector<char> names(buffer.size() + 2, '\0');
    memcpy(names.data(), buffer.data(), buffer.size());
    if (!(GetData().Flags & OFN_EXPLORER)) {
        // The old dialog separates the folder and the names by blanks.
        size_t length = strnlen(names.data(), buffer.size());
        for (size_t i = 0; i < length; ++i)
            if (names[i] == ' ') names[i] = '\0';
        names[length] = names[length + 1] = '\0';
    }

    std::string folder = names.data();
    std::vector<std::string> files;
    const char* next = names.data() + folder.size() + 1;
    if (*next == '\0') {
        // One name: the folder is what stands before its last '\'.
        size_t slash = folder.find_last_of('\\');
        files.push_back(slash == std::string::npos ? folder : folder.substr(slash + 1));
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    } else {
        for (; *next; next += strlen(next) + 1)
            files.push_back(next);
    }
    // A folder such as a drive root ("C:\") already ends in its separator.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';

    for (const std::string& file : files) {
        std::string path = folder + file;
        char* text = static_cast<char*>(_malloc(uint32_t(path.size() + 1)));
        if (text) memcpy(text, path.c_str(), path.size() + 1);
        if (!text || !list->AddTail(&text)) {
            _free(text);
            for (XebListNode* node = list->GetHead(); node; node = node->next)
                _free(XebNodePointer<char>(node));
            list->Destroy();
            return nullptr;
        }
    }
    return list;
}
