// The class and enumeration descriptors of the value formatters, which the object server
// registers as its own classes (classes 0x0110 to 0x011F and 0x0121, enumerations 1 to 8 and
// 12).
#pragma once

#include "objserver/classserver.h"
#include "objserver/classdescription.h"

namespace objsvr {
namespace fmt {

// Every formatter class is of version 0 over a base of version 0 and not public: described
// with DescribeClass (objserver/classdescription.h).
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
