// The clipboard session of the cell mechanics and the registered value formats.
#include "cellclipboard.h"

#include <string.h>

#include "objserver/valuetypes.h"

namespace {

// Moves texts and fixed-size values between cells and the clipboard within one open session. Both
// kinds are written through Put, which hands a global memory block to the system, while the
// getters copy the data out into the caller's storage. Every transfer fails when the clipboard
// could not be opened.
constexpr size_t kValueBytes = 24;

} // namespace

UINT ValueClipboardFormat(uint32_t valueType) {
    const char* name = TyGetNameI(valueType);
    std::string format = std::string("Olvaris Type ") + (name ? name : "");
    // Registering the same name again yields the same number, so writer and reader agree without
    // storing it.
    return RegisterClipboardFormatA(format.c_str());
}

bool ClipboardSession::Put(UINT format, const void* bytes, size_t size) {
    if (!open_ || format == 0) return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!memory) return false;
    void* block = GlobalLock(memory);
    if (!block) {
        GlobalFree(memory);
        return false;
    }
    memcpy(block, bytes, size);
    GlobalUnlock(memory);
    // Ownership passes only on success; after a refusal the block is still ours to free.
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true; // the clipboard owns the memory now
}

bool ClipboardSession::PutText(const std::string& text) {
    return Put(CF_TEXT, text.c_str(), text.size() + 1);
}

bool ClipboardSession::PutValue(uint32_t valueType, const void* value) {
    return Put(ValueClipboardFormat(valueType), value, kValueBytes);
}

bool ClipboardSession::GetText(std::string& text) const {
    text.clear();
    if (!HasText()) return false;
    HANDLE memory = GetClipboardData(CF_TEXT);
    if (!memory) return false;
    const char* block = static_cast<const char*>(GlobalLock(memory));
    if (!block) return false;
    size_t size = GlobalSize(memory);
    // The block may be larger than the text and may come from another program without a
    // terminating zero, so its size bounds the search.
    text.assign(block, strnlen(block, size));
    GlobalUnlock(memory);
    return true;
}

bool ClipboardSession::GetValue(uint32_t valueType, void* value) const {
    UINT format = ValueClipboardFormat(valueType);
    if (!open_ || format == 0 || !IsClipboardFormatAvailable(format)) return false;
    HANDLE memory = GetClipboardData(format);
    if (!memory || GlobalSize(memory) < kValueBytes) return false;
    const void* block = GlobalLock(memory);
    if (!block) return false;
    memcpy(value, block, kValueBytes);
    GlobalUnlock(memory);
    return true;
}
