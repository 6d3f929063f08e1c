// The class and enumeration descriptors of the value formatters, which the object server
// registers as its own classes (classes 0x0110 to 0x011F and 0x0121, enumerations 1 to 8 and
// 12).
#pragma once

#include "objserver/classserver.h"
#include "objserver/descriptors.h"

namespace objsvr {
namespace fmt {

// The descriptor of a formatter class: version 0 over a base of version 0, not public.
constexpr ClassDescriptor FormatterClass(uint32_t classId, uint32_t baseId, const char* name, uint16_t description,
                                         SvrFactory factory, const PropDescriptor* const* properties,
                                         uint16_t propertyCount) {
    return ClassDescriptor{classId, 0, baseId, 0, name, description, 0, factory, properties, propertyCount};
}
template <size_t N>
constexpr ClassDescriptor FormatterClass(uint32_t classId, uint32_t baseId, const char* name, uint16_t description,
                                         SvrFactory factory, const PropDescriptor* const (&properties)[N]) {
    return FormatterClass(classId, baseId, name, description, factory, properties, uint16_t(N));
}
// A class level without properties of its own.
constexpr ClassDescriptor FormatterClass(uint32_t classId, uint32_t baseId, const char* name, uint16_t description,
                                         SvrFactory factory) {
    return FormatterClass(classId, baseId, name, description, factory, nullptr, 0);
}

extern ClassDescriptor gFmtParseDescriptor;
extern ClassDescriptor gFPAngleDescriptor;
extern ClassDescriptor gFPAzimuthDescriptor;
extern ClassDescriptor gFPRealDescriptor;
extern ClassDescriptor gFPDistanceDescriptor;
extern ClassDescriptor gFmtParseAllDescriptor;
extern ClassDescriptor gFPVolumeDescriptor;
extern ClassDescriptor gFPDateDescriptor;
extern ClassDescriptor gFPTimeDescriptor;
extern ClassDescriptor gFPTemperatureDescriptor;
extern ClassDescriptor gFPPressureDescriptor;
extern ClassDescriptor gFPAreaDescriptor;
extern ClassDescriptor gFPChainageDescriptor;
extern ClassDescriptor gFPIntegerDescriptor;
extern ClassDescriptor gFPHumidityDescriptor;
extern ClassDescriptor gFPRatioDescriptor;
extern ClassDescriptor gFPBoolDescriptor;

// Links the formatters' enumeration and class tables into the object server's own lists.
void LinkFormatterRegistrations(SvrRegistrationLists& lists);

} // namespace fmt
} // namespace objsvr
