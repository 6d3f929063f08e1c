// The database library as a class server: its three classes and GetClassServerInfo (flags 14:
// demand loaded; no enumerations). The library carries no string table, so the description
// and label ids give no texts.
#include "cdb.h"
#include "dbobject.h"

VMetaClass* gDBMetaClass = nullptr;
VMetaClass* gDBObjectMetaClass = nullptr;
VMetaClass* gDBContainerMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 14;

const PropDescriptor kObjectIdProp = {"Object ID", 103, vtSInt32, 0, kObjectIdOffset, 0};
const PropDescriptor kDatabaseProp = {"VDB", 104, vtObject, 0, kDatabaseOffset, 0};
const PropDescriptor* const kDBObjectProps[] = {&kObjectIdProp, &kDatabaseProp};

ClassDescriptor gDBClass = {ClassId::VDB, 0, ClassId::VObject, 0, "VDB", 0, 0, CreateDB, nullptr, 0};
ClassDescriptor gDBObjectClass = {
    ClassId::VDBObject, 0, ClassId::VRtti, 0, "VDBObject", 102, cfPublic, CreateDBObject, kDBObjectProps, 2};
ClassDescriptor gDBContainerClass = {ClassId::VDBContainer,
                                     0,
                                     ClassId::VDBObject,
                                     0,
                                     "VDBContainer",
                                     114,
                                     cfPublic,
                                     CreateDBContainer,
                                     nullptr,
                                     0};

ClassRegNode gClassNodes[] = {
    {nullptr, &gDBMetaClass, &gDBClass},
    {nullptr, &gDBObjectMetaClass, &gDBObjectClass},
    {nullptr, &gDBContainerMetaClass, &gDBContainerClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
