// Validators of edit controls: what may be typed into the control and what the whole text
// must be when the dialog closes.
#pragma once

#include <string>

class TWindow;

// A set of 8-bit characters written in the filter notation: a character stands for itself,
// a dash between two characters adds the range from the character before the dash (as
// written) through the character after it, and a backslash makes the next character literal.
class TCharSet {
public:
    TCharSet() = default;
    explicit TCharSet(const char* notation);
    bool Has(unsigned char c) const { return (bits_[c >> 5] >> (c & 31)) & 1u; }
    void Add(unsigned char c) { bits_[c >> 5] |= 1u << (c & 31); }
    void AddRange(unsigned char first, unsigned char last);

private:
    unsigned bits_[8] = {};
};

class TValidator {
public:
    virtual ~TValidator() = default;
    // Whether text being typed may stand as it is.
    virtual bool IsValidInput(const char* text) { return true; }
    // Whether the finished text is acceptable.
    virtual bool IsValid(const char* text) { return true; }
    // Tells the user what is wrong, in a message box over the owner.
    virtual void Error(TWindow* owner) {}
    // IsValid, with Error when it is not.
    bool Valid(const char* text, TWindow* owner);
};

// Accepts only texts made of the characters of a set.
class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const char* notation);
    bool IsValidInput(const char* text) override;
    bool IsValid(const char* text) override;
    void Error(TWindow* owner) override;
    const TCharSet& Set() const { return set_; }

private:
    TCharSet set_;
};
