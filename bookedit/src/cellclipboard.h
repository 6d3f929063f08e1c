// The clipboard as the cell mechanics use it: opened on the tree window for one operation and
// closed again on every way out (a clipboard left open is locked for every other program).
// Texts travel as CF_TEXT with their terminating zero; a value travels as 24 bytes in the
// registered format "Olvaris Type " followed by its value type's internal name. Clipboard
// memory is allocated moveable and shareable.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

// The registered format of a value type ("Olvaris Type DATETIME", "Olvaris Type LLH", ...).
UINT ValueClipboardFormat(uint32_t valueType);

class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~ClipboardSession() {
        if (open_) CloseClipboard();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool IsOpen() const { return open_; }
    bool Empty() { return open_ && EmptyClipboard() != FALSE; }
    bool PutText(const std::string& text);
    // The value's 24 bytes under the value type's registered format.
    bool PutValue(uint32_t valueType, const void* value);
    bool HasText() const { return open_ && IsClipboardFormatAvailable(CF_TEXT); }
    bool GetText(std::string& text) const;
    // False when the format is absent or holds fewer than 24 bytes.
    bool GetValue(uint32_t valueType, void* value) const;

private:
    bool Put(UINT format, const void* bytes, size_t size);
    bool open_;
};
