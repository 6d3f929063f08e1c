// The object server as a class server of its own: the registration lists of the classes and
// enumerations it registers itself (after the three root classes).
#pragma once

#include "objserver/classserver.h"

namespace objsvr {

// Links every own registration table into the own lists, in a fixed order; called once when
// the library attaches, before the own server registers.
void LinkOwnRegistrations();
const SvrRegistrationLists& OwnLists();

} // namespace objsvr

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info);
