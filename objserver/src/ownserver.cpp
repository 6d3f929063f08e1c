// The object server's own class server. Its GetClassServerInfo answers Flags 0 (resident),
// both versions 512 and its own two lists.
//
// Each part of the object server that brings classes or enumerations keeps its descriptors
// and registration nodes in a table of its own and links that table here, in the order the
// object server introduces them: the value formatters (the formatter interface and
// collection, the angle, real and unit, integer, yes/no, date and time formatters, classes
// 0x0110 to 0x011F and 0x0121) and their unit and style enumerations (ids 1 to 8 and 12)
// join at the marked place. The three root classes are not in these lists: they belong to no
// class server and are registered before it.
#include "ownserver.h"

#include "formatters/fmtclasses.h"

#include "baselib/readable.h"

namespace objsvr {

namespace {
SvrRegistrationLists gOwnLists;
bool gLinked = false;
} // namespace

void LinkOwnRegistrations() {
    if (gLinked) return;
    gLinked = true;
    fmt::LinkFormatterRegistrations(gOwnLists);
}

const SvrRegistrationLists& OwnLists() {
    return gOwnLists;
}

} // namespace objsvr

ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    if (!XebWritable(info, sizeof *info)) return nullptr;
    return SvrFillClassServerInfo(info, 0, objsvr::OwnLists());
}
