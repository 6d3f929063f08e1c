// Settings of a document read from one section of a profile file over the values it holds:
// each reader changes its member only when the key holds a value of the member's kind, so a
// missing key, an empty value or a value that does not read leaves the member as it was.
#pragma once

#include "framework/profile.h"
#include "objserver/objserver.h"

#include <stddef.h>

class ProfileSection {
public:
    ProfileSection(const SProfile& profile, const char* section) : profile_(profile), section_(section) {}

    // A yes/no value ("yes"/"no", "on"/"off", "1"/"0", "true"/"false") into a 4-byte flag.
    void Flag(const char* key, int32_t* member) const;
    // One of names (ended by a null pointer), compared without regard to case, into its
    // position in the list.
    void Choice(const char* key, const char* const* names, uint32_t* member) const;
    // The key's text, cut to maximum characters, as a new string; a key that is present with
    // an empty value gives an empty string.
    void Text(const char* key, size_t maximum, VString** member) const;
    // A finite real number, divided by divisor (the profile's unit in the member's unit).
    void Real(const char* key, double* member, double divisor = 1.0) const;
    // A whole number from -32768 to 32767; any other number leaves the member.
    void Short(const char* key, int16_t* member) const;

private:
    const SProfile& profile_;
    const char* section_;
};

// The text of a profile file name held as a string; empty for none.
inline const char* ProfileFileOf(VString* name) {
    return name ? name->GetText() : "";
}
