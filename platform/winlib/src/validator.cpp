// Character sets in filter notation and the filter validator.
#include "winlib/validator.h"

#include "winlib/application.h"
#include "winlib/window.h"

// Turns a notation such as "0-9a-f" into a set of characters, against which the filter validator
// checks text byte by byte. Valid reports through Error only when IsValid fails. The text is read
// as unsigned bytes, so characters above 127 count as 128 to 255 and not as negative values.
TCharSet::TCharSet(const char* notation) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(notation ? notation : "");
    bool havePrevious = false;
    unsigned char previous = 0;
    while (*p) {
        // A backslash makes the next character literal, so "\\-" adds a hyphen; at the end it
        // stands for itself.
        if (*p == '\\' && p[1]) {
            previous = p[1];
            Add(previous);
            p += 2;
        } else if (*p == '-' && havePrevious && p[1]) {
            // The hyphen forms a range only between two characters; first or last it is an
            // ordinary one.
            AddRange(previous, p[1]);
            previous = p[1];
            p += 2;
        } else {
            previous = *p;
            Add(previous);
            ++p;
        }
        havePrevious = true;
    }
}

void TCharSet::AddRange(unsigned char first, unsigned char last) {
    // The counter is wider than a character: an unsigned char would wrap after 255 and never pass
    // last. A reversed range adds nothing.
    for (unsigned c = first; c <= last; ++c)
        Add(static_cast<unsigned char>(c));
}

bool TValidator::Valid(const char* text, TWindow* owner) {
    if (IsValid(text)) return true;
    Error(owner);
    return false;
}

TFilterValidator::TFilterValidator(const char* notation) : set_(notation) {}

bool TFilterValidator::IsValidInput(const char* text) {
    return IsValid(text);
}

bool TFilterValidator::IsValid(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        if (!set_.Has(*p)) return false;
    return true;
}

void TFilterValidator::Error(TWindow* owner) {
    HWND window = owner ? GetAncestor(owner->GetHandle(), GA_ROOT) : nullptr;
    TApplication* application = GetApplicationObject();
    MessageBoxA(window, "Invalid character in input", application ? application->GetName() : "",
                MB_OK | MB_ICONEXCLAMATION);
}
