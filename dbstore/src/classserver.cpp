// The database library as a class server: its three classes and GetClassServerInfo (flags 14:
// demand loaded; no enumerations). The library carries no string table, so the description
// and label ids give no texts.
#include "cdb.h"
#include "dbobject.h"
#include "objserver/classdescription.h"

VMetaClass* gDBMetaClass = nullptr;
VMetaClass* gDBObjectMetaClass = nullptr;
VMetaClass* gDBContainerMetaClass = nullptr;

namespace {

constexpr uint32_t kServerFlags = 14;

constexpr PropDescriptor kDBObjectRows[] = {
    {"Object ID", 103, vtSInt32, 0, kObjectIdOffset, 0},
    {"VDB", 104, vtObject, 0, kDatabaseOffset, 0},
};
constexpr PropertyTable<2> kDBObjectTable(kDBObjectRows);

ClassDescriptor gDBClass = DescribeClass(ClassId::VDB, ClassId::VObject, "VDB", 0, CreateDB);
ClassDescriptor gDBObjectClass = DescribeClass(ClassId::VDBObject, ClassId::VRtti, "VDBObject", 102,
                                               CreateDBObject, kDBObjectTable, cfPublic);
ClassDescriptor gDBContainerClass = DescribeClass(ClassId::VDBContainer, ClassId::VDBObject, "VDBContainer",
                                                  114, CreateDBContainer, cfPublic);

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
