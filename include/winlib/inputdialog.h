// TInputDialog: the library's dialog that asks for one line of text: a caption, a prompt above
// an edit field that starts with the caller's text, OK and Cancel. It needs no resource of the
// module: its template is made in memory.
#pragma once

#include <windows.h>

#include <stddef.h>

#include <string>

#include "winlib/dialog.h"

class TInputDialog : public TDialog {
public:
    // The buffer holds the initial text and, after OK, the text typed; its size counts the
    // NUL, so at most bufferSize - 1 characters can be typed. The prompt is shown as it stands
    // (an "&" in it is a character, not a mnemonic mark).
    TInputDialog(TWindow* parent, const char* title, const char* prompt, char* buffer, size_t bufferSize,
                 TModule* module = nullptr);

    // Runs the dialog modally over its parent: IDOK with the typed text in the buffer, IDCANCEL
    // with the buffer untouched; -1 when the dialog cannot be made.
    int Execute();
    const char* GetBuffer() const { return buffer_; }

    // Control ids of the dialog.
    static const int kPromptId = 4091;
    static const int kTextId = 4092;

protected:
    void SetupWindow() override;
    // Ends the modal run (a modeless one is destroyed).
    void EndModal(int result) override;

private:
    std::string prompt_;
    char* buffer_;
    bool modal_ = false;
};
