// Settings of a document read from one profile section.
#include "documents/profilesection.h"

#include <math.h>
#include <string.h>

#include <vector>

// Reads single profile settings into a document's members. Each reader fills a local variable
// first and touches the member after the profile reports success, so a failed read cannot leave a
// setting half changed.
void ProfileSection::Flag(const char* key, int32_t* member) const {
    bool value = false;
    if (profile_.ReadBool(section_, key, value)) *member = value ? 1 : 0;
}

void ProfileSection::Choice(const char* key, const char* const* names, uint32_t* member) const {
    int index = 0;
    if (profile_.ReadChoice(section_, key, names, index, true)) *member = static_cast<uint32_t>(index);
}

void ProfileSection::Text(const char* key, size_t maximum, VString** member) const {
    // The extra byte holds the terminator: a maximum of 1 gives a buffer of 2, room for one
    // character.
    std::vector<char> text(maximum + 1, '\0');
    if (!profile_.ReadStringBuf(section_, key, text.data(), static_cast<int>(text.size()))) return;
    VString* string = SvrCreateStringW(text.data(), 0, static_cast<int32_t>(strlen(text.data())));
    if (!string) return;
    // Released once its replacement exists, so a string that cannot be created leaves the old one
    // in place.
    if (*member) (*member)->Release();
    *member = string;
}

void ProfileSection::Real(const char* key, double* member, double divisor) const {
    double value = 0;
    if (profile_.ReadDouble(section_, key, value) && isfinite(value)) *member = value / divisor;
}

void ProfileSection::Short(const char* key, int16_t* member) const {
    short value = 0;
    if (profile_.ReadShort(section_, key, value)) *member = value;
}
