// SProfile: typed values in one profile (INI) file, through the Windows private-profile
// functions. Every module reads and writes its settings through it.
//
// Text forms: integers in decimal (unsigned ones in a given radix), reals as "%1.20Lg" of
// the value as a long double, flags "yes"/"no" (read also "on"/"off", "1"/"0",
// "true"/"false", in any case), colours "R=%d,G=%d,B=%d", points "X=%d,Y=%d", sizes
// "W=%d,H=%d", rectangles "L=%d,T=%d,W=%d,H=%d", fonts as eleven comma-separated fields, and
// arrays as comma-separated elements. A reader answers true when the key held a value of
// its kind and changes its output only then; a missing key and an empty value are no value.
#pragma once

#include <windows.h>

#include <string>

class SProfile {
public:
    SProfile() = default;
    explicit SProfile(const char* file) : file_(file ? file : "") {}

    const std::string& GetFileName() const { return file_; }
    void SetFileName(const char* file) { file_ = file ? file : ""; }

    // The plain Windows call: the number of characters put into the buffer.
    int GetString(const char* section, const char* key, const char* defaultText, char* buffer,
                  int size) const;
    // At most length - 1 characters; true when the key exists (its text may be empty).
    bool ReadStringBuf(const char* section, const char* key, char* buffer, int length) const;
    // The value (at most 299 characters) or the empty string.
    std::string ReadString(const char* section, const char* key) const;

    bool ReadLong(const char* section, const char* key, long& value) const;
    bool ReadShort(const char* section, const char* key, short& value) const;
    bool ReadULong(const char* section, const char* key, unsigned long& value, int radix = 10) const;
    bool ReadUShort(const char* section, const char* key, unsigned short& value, int radix = 10) const;
    bool ReadLongDouble(const char* section, const char* key, long double& value) const;
    bool ReadDouble(const char* section, const char* key, double& value) const;
    bool ReadBool(const char* section, const char* key, bool& value) const;
    // names: a list ended by a null pointer; index receives the position of the value in it.
    bool ReadChoice(const char* section, const char* key, const char* const* names, int& index,
                    bool ignoreCase) const;
    bool ReadColor(const char* section, const char* key, COLORREF& color) const;
    bool ReadPoint(const char* section, const char* key, POINT& point) const;
    bool ReadPoint(const char* section, const char* key, SIZE& size) const;
    bool ReadRect(const char* section, const char* key, RECT& rect) const;
    bool ReadFont(const char* section, const char* key, LOGFONTA& font) const;
    // Elements left empty ("10,,30") keep their values; count receives the elements visited.
    bool ReadIntArray(const char* section, const char* key, int* values, int maximum, int& count) const;
    bool ReadBoolArray(const char* section, const char* key, bool* flags, int maximum, int& count) const;

    // Each answers whether Windows wrote the value.
    bool WriteString(const char* section, const char* key, const char* text);
    bool WriteLong(const char* section, const char* key, long value);
    bool WriteULong(const char* section, const char* key, unsigned long value, int radix = 10);
    bool WriteLongDouble(const char* section, const char* key, long double value);
    bool WriteDouble(const char* section, const char* key, double value);
    bool WriteBool(const char* section, const char* key, bool value);
    bool WriteChoice(const char* section, const char* key, const char* const* names, int index);
    bool WriteColor(const char* section, const char* key, COLORREF color);
    bool WritePoint(const char* section, const char* key, const POINT& point);
    bool WriteSize(const char* section, const char* key, const SIZE& size);
    bool WriteRect(const char* section, const char* key, const RECT& rect);
    bool WriteFont(const char* section, const char* key, const LOGFONTA& font);
    bool WriteIntArray(const char* section, const char* key, const int* values, int count);
    bool WriteBoolArray(const char* section, const char* key, const bool* flags, int count);
    bool DeleteSection(const char* section);

private:
    // The key's text when it holds one (not missing, not empty); typed values may be long.
    bool ReadValue(const char* section, const char* key, std::string& text) const;
    bool ReadNumbers(const char* section, const char* key, int* numbers, int count) const;

    std::string file_;
};
