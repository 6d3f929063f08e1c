// Helpers of the formatter tests: owned formatter objects, formatting and parsing in one
// call, property access, angles in degrees, streams (over the object server tests' memory
// stream), a recording hook, and the regional settings that the tests
// pin in the Wine prefix while they run.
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

using ostest::BytesOf;
using ostest::MemoryStream;

template <class T>
using Owned = std::unique_ptr<T, ostest::ObjectDeleter>;

template <class T>
Owned<T> Create(uint32_t classId, void* record = nullptr) {
    return Owned<T>(static_cast<T*>(SvrCreateObject(classId, record)));
}

// The text of a value; "<failed>" when Format answers false.
std::string FormatReal(VFmtParse* formatter, uint32_t typeId, double value, uint32_t max = 256);
template <class T>
std::string FormatValue(VFmtParse* formatter, uint32_t typeId, T value, uint32_t max = 256) {
    char out[256] = "untouched";
    if (!formatter->Format(typeId, &value, out, max)) return "<failed>";
    return out;
}
bool ParseReal(VFmtParse* formatter, uint32_t typeId, const char* text, double* value);

template <typename T>
void SetProperty(VRtti* object, uint32_t classId, uint16_t index, T value) {
    ASSERT_TRUE(SvrSetPropValue(object, classId, index, &value)) << classId << " " << index;
}
template <typename T>
T Property(VRtti* object, uint32_t classId, uint16_t index) {
    T value{};
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value));
    return value;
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

class RecordingHook final : public VServerHook {
public:
    explicit RecordingHook(uint32_t message) : message_(message) { SvrAddHook(this, message); }
    ~RecordingHook() { SvrRemoveHook(this, message_); }
    void OnMessage(uint32_t message, void* data) override {
        calls.push_back({message, data});
        if (message == hmPropSet) propSets.push_back(*static_cast<const PropSetMessage*>(data));
    }
    struct Call {
        uint32_t message;
        void* data;
    };
    std::vector<Call> calls;
    // The property-set messages, copied while they are sent.
    std::vector<PropSetMessage> propSets;

private:
    uint32_t message_;
};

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
