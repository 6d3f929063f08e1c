// Helpers of the class tests: the library registered through the object server and objects
// made by class id; owned objects, property access and the memory stream are objtestkit's.
#pragma once

#include "geoxform/xform.h"
#include "baselib/angles.h"
#include "objserver/objserver.h"
#include "objtestkit.h"

#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace gxtest {

// Registers geoxform.dll of the program folder with the object server (once per process).
void RegisterLibrary();

using objtest::ObjectDeleter;
using objtest::Owned;

// An object of the class made with a creation record {0} or without one.
enum class Made { kRecord, kNoRecord };
VObject* MakeObject(uint32_t classId, Made how = Made::kRecord);

template <typename T>
Owned<T> Make(uint32_t classId, Made how = Made::kRecord) {
    return Owned<T>(static_cast<T*>(static_cast<VRtti*>(MakeObject(classId, how))));
}

// Property values by type: REAL and its kinds, 32-bit integers and enumerations, strings.
using RealProp = objtest::Prop<double>;
using U32Prop = objtest::Prop<uint32_t>;
using TextProp = objtest::Prop<std::string>;

uint64_t Bits(double value);
const double kNull = objsvr::NullReal();

// Writes object through a persistent object stream and reads it back as a new object.
VPersistent* ThroughObjectStream(VPersistent* object, uint32_t requiredClassId);

// A node's payload as bytes.
std::string PayloadOf(VXFormBase* node);

using objtest::BytesOf;
using objtest::MemoryStream;

// The ellipsoid table's entries as the tests use them.
XfEllipsoidPair TableEllipsoid(int index);

constexpr double kDeg = baselib::kRadiansPerDegree;
using baselib::kPi;

} // namespace gxtest
