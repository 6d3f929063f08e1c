// Helpers of the class tests: the library registered through the object server, objects made
// and freed by class id, property access by value, and a memory byte stream.
#pragma once

#include "geoxform/xform.h"
#include "baselib/angles.h"
#include "objserver/objserver.h"

#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace gxtest {

// Registers geoxform.dll of the program folder with the object server (once per process).
void RegisterLibrary();

struct ObjectDeleter {
    void operator()(VObject* object) const { SvrDeleteObject(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

// An object of the class made with a creation record {0} or without one.
enum class Made { kRecord, kNoRecord };
VObject* MakeObject(uint32_t classId, Made how = Made::kRecord);

template <typename T>
Owned<T> Make(uint32_t classId, Made how = Made::kRecord) {
    return Owned<T>(static_cast<T*>(static_cast<VRtti*>(MakeObject(classId, how))));
}

double GetReal(VRtti* object, uint32_t classId, uint16_t index);
bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value);
uint32_t GetU32(VRtti* object, uint32_t classId, uint16_t index);
bool SetU32(VRtti* object, uint32_t classId, uint16_t index, uint32_t value);
std::string GetText(VRtti* object, uint32_t classId, uint16_t index);
bool SetText(VRtti* object, uint32_t classId, uint16_t index, const char* text);

bool IsNull(double value);
uint64_t Bits(double value);
extern const double kNull;

// Writes object through a persistent object stream and reads it back as a new object.
VPersistent* ThroughObjectStream(VPersistent* object, uint32_t requiredClassId);

// A node's payload as bytes.
std::string PayloadOf(VXFormBase* node);
// The bytes of values, little-endian.
template <typename T>
std::string BytesOf(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A byte stream over a string: reads from the front, writes at the end.
class MemoryStream final : public VStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t Read(void* buffer, uint32_t length) override;
    bool Write(const void* buffer, uint32_t length) override;
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    size_t position_ = 0;
};

// The ellipsoid table's entries as the tests use them.
XfEllipsoidPair TableEllipsoid(int index);

constexpr double kDeg = baselib::kRadiansPerDegree;
using baselib::kPi;

} // namespace gxtest
