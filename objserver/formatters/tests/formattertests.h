// Helpers of the formatter tests: formatting and parsing in one call, angles in degrees,
// streams, and the regional settings that the tests pin in the Wine prefix while they run.
// Owned objects, property access, the memory stream and the recording hook are objtestkit's.
#pragma once

#include "support.h"
#include "baselib/angles.h"

#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

#include <gtest/gtest.h>

#include <math.h>

#include <memory>
#include <string>
#include <vector>

namespace fmttest {

using objtest::BytesOf;
using objtest::MemoryStream;

using objtest::Create;
using objtest::Owned;
using objtest::RecordingHook;

// The text of a value; "<failed>" when Format answers false.
std::string FormatReal(VFmtParse* formatter, uint32_t typeId, double value, uint32_t max = 256);
template <class T>
std::string FormatValue(VFmtParse* formatter, uint32_t typeId, T value, uint32_t max = 256) {
    char out[256] = "untouched";
    if (!formatter->Format(typeId, &value, out, max)) return "<failed>";
    return out;
}
bool ParseReal(VFmtParse* formatter, uint32_t typeId, const char* text, double* value);

// Property values through objtestkit's Prop<T>; a refused write ends the test.
template <typename T>
void SetProperty(VRtti* object, uint32_t classId, uint16_t index, T value) {
    ASSERT_TRUE(objtest::Prop<T>::Set(object, classId, index, value)) << classId << " " << index;
}
template <typename T>
T Property(VRtti* object, uint32_t classId, uint16_t index) {
    return objtest::Prop<T>::Get(object, classId, index);
}

// Angles in degrees for the test tables.
using baselib::kPi;
constexpr double kRad = baselib::kRadiansPerDegree;
inline double Dms(double d, double m, double s) {
    return d + m / 60 + s / 3600;
}
// The difference of two angles brought into [-pi, pi).
inline double AngleDifference(double a, double b) {
    double d = fmod(a - b, 2 * kPi);
    if (d >= kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    return d;
}

// Writes an object with a persistent stream and answers the bytes.
std::string Persisted(VPersistent* object);
// Reads an object of the class from the bytes; none on a stream error.
VPersistent* ReadBack(const std::string& bytes, uint32_t classId, uint32_t* error = nullptr);

// The regional settings every test starts from: United States English ("." decimals, ","
// thousands in groups of 3, 2 decimals, "M/d/yy", 12-hour time with "am" and "pm").
void PinRegionalSettings();
// Puts back what the Wine prefix held before PinRegionalSettings.
void RestoreRegionalSettings();
// Sets a value of the "intl" section (and of the locale, for the separators and grouping)
// until the end of the scope, then returns to the pinned value.
class ScopedRegionalValue {
public:
    ScopedRegionalValue(const char* key, const char* value);
    ~ScopedRegionalValue();

private:
    std::string key_;
};

// A profile file of the test's own in the temporary folder, removed at the end.
class ProfileFile {
public:
    explicit ProfileFile(const char* name);
    ~ProfileFile();
    const char* Path() const { return path_.c_str(); }
    std::string Value(const char* section, const char* key) const;

private:
    std::string path_;
};

} // namespace fmttest
