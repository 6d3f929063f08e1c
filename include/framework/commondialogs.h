// The framework's common dialogs: the library's common dialogs with help (the help button,
// F1 and the explorer dialogs' help notification show the topic help id + 10000 from the
// module's help file) and centred on their parent (explorer-style file dialogs keep the
// place the system gives them).
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

#include "baselib/linklist.h"
#include "framework/help.h"
#include "framework/winhelpers.h"
#include "winlib/commondialog.h"

class SCommonDialogBase : public SHelp {
public:
    // help id 0: no help topic.
    explicit SCommonDialogBase(DWORD helpId);
    DWORD GetHelpContext() const { return commonHelpContext_; }
    // The registered message "commdlg_help" that the system's help buttons send.
    UINT GetHelpMessage() const { return helpMessage_; }

protected:
    // True when the message asks for help; the topic is shown then.
    bool HandleHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD commonHelpContext_;
    UINT helpMessage_;
};

template <class Dialog>
class SCommonDialog : public SCommonDialogBase, public Dialog {
public:
    template <class... Arguments>
    explicit SCommonDialog(DWORD helpId, Arguments&&... arguments)
        : SCommonDialogBase(helpId), Dialog(std::forward<Arguments>(arguments)...) {}

protected:
    INT_PTR DialogFunction(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (HandleHelp(this->GetHandle(), message, wParam, lParam)) return TRUE;
        return Dialog::DialogFunction(message, wParam, lParam);
    }
    void SetupWindow() override {
        Dialog::SetupWindow();
        if constexpr (std::is_base_of_v<TOpenSaveDialog, Dialog>) {
            if (this->GetData().Flags & OFN_EXPLORER) return;
        }
        CenterWindow(this->GetHandle(), this->Parent() ? this->Parent()->GetHandle() : nullptr);
    }
};

class SFileOpenDialog : public SCommonDialog<TFileOpenDialog> {
public:
    SFileOpenDialog(TWindow* parent, TOpenSaveDialog::TData& data, TResId templateId = TResId(),
                    const char* title = nullptr, TModule* module = nullptr, DWORD helpId = 0)
        : SCommonDialog(helpId, parent, data, templateId, title, module) {}

    // The chosen files as full paths: a new list of pointers to texts on the shared heap,
    // owned by the caller (free each text, then destroy the list). Empty when nothing was
    // chosen; none when memory ran out.
    VLinkList* GetFileList();
};

class SFileSaveDialog : public SCommonDialog<TFileSaveDialog> {
public:
    SFileSaveDialog(TWindow* parent, TOpenSaveDialog::TData& data, TResId templateId = TResId(),
                    const char* title = nullptr, TModule* module = nullptr, DWORD helpId = 0)
        : SCommonDialog(helpId, parent, data, templateId, title, module) {}
};

class SFindDialog : public SCommonDialog<TFindDialog> {
public:
    SFindDialog(TWindow* parent, TFindReplaceDialog::TData& data, TResId templateId = TResId(),
                const char* title = nullptr, TModule* module = nullptr, DWORD helpId = 0)
        : SCommonDialog(helpId, parent, data, templateId, title, module) {}
};

class SReplaceDialog : public SCommonDialog<TReplaceDialog> {
public:
    SReplaceDialog(TWindow* parent, TFindReplaceDialog::TData& data, TResId templateId = TResId(),
                   const char* title = nullptr, TModule* module = nullptr, DWORD helpId = 0)
        : SCommonDialog(helpId, parent, data, templateId, title, module) {}
};

class SChooseFontDialog : public SCommonDialog<TChooseFontDialog> {
public:
    SChooseFontDialog(TWindow* parent, TChooseFontDialog::TData& data, TResId templateId = TResId(),
                      const char* title = nullptr, TModule* module = nullptr, DWORD helpId = 0)
        : SCommonDialog(helpId, parent, data, templateId, title, module) {}
};

// The print dialog takes its print template (the setup form uses the system's own).
class SPrintDialog : public SCommonDialog<TPrintDialog> {
public:
    SPrintDialog(TWindow* parent, TPrintDialog::TData& data, TResId templateId = TResId(),
                 const char* title = nullptr, TModule* module = nullptr, DWORD helpId = 0)
        : SCommonDialog(helpId, parent, data, templateId, TResId(), title, module) {}
};
