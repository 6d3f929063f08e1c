// SWait: a status text in the main window's status bar and the wait cursor over its client
// window for the span of a long operation. Waits nest as local objects: the innermost text is
// shown, and when a wait ends the one around it shows its text again; the end of the outermost
// clears the text and brings the arrow back. Nothing happens unless the application object is
// an SApplication.
#pragma once

#include <string>

class VString;

// A notice in the main window's status bar that stays until the next text replaces it (the
// end of an operation that shows nothing else); nothing unless the application object is an
// SApplication.
void ShowStatusNotice(const char* text);

class SWait {
public:
    explicit SWait(const char* text);
    explicit SWait(VString* text);
    ~SWait();
    SWait(const SWait&) = delete;
    SWait& operator=(const SWait&) = delete;

    // Replaces the text when one is given, and shows it.
    void SetText(const char* text = nullptr);
    // Removes the text and the wait cursor, before a message box for instance; the wait
    // still ends with its destructor.
    void Hide();

    const std::string& GetText() const { return text_; }
    static SWait* Innermost() { return innermost_; }
    static bool CursorShown() { return cursorShown_; }

private:
    void Push();
    void Show();

    std::string text_;
    SWait* previous_ = nullptr;
    static SWait* innermost_;
    static bool cursorShown_;
};
