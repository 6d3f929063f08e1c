// ostest_derived.dll: a resident test class server whose classes derive from ostest_props's
// public shape class, together with the classes that registration must leave out: one on a
// foreign base that is not public, one expecting another base version, one whose base never
// comes, and a second description of a class id and of an enumeration id that ostest_props
// registers first.
#include "testclasses.h"

namespace {

VMetaClass* gCircleMeta = nullptr;
VMetaClass* gImpostorMeta = nullptr;

ClassDescriptor gCircle = {testids::kCircle, 0, testids::kShape, 0, "VTestCircle", 0, 0, nullptr, nullptr, 0};
ClassDescriptor gBadBase = {testids::kBadBase, 0, testids::kRecord, 0, "VTestBadBase", 0, 0, nullptr,
                            nullptr,           0};
ClassDescriptor gBadVersion = {
    testids::kBadVersion, 0, testids::kShape, 1, "VTestBadVersion", 0, 0, nullptr, nullptr, 0};
ClassDescriptor gOrphan = {testids::kOrphan, 0, testids::kNeverRegistered, 0, "VTestOrphan", 0, 0, nullptr,
                           nullptr,          0};
ClassDescriptor gImpostor = {testids::kRecord, 0, testids::kShape, 0, "VTestImpostor", 0, 0, nullptr,
                             nullptr,          0};

const EnumDescriptor gImpostorStyle = {testids::kStyleEnum, "ImpostorStyle", 0, "isOne|isTwo", nullptr, 0};

EnumRegNode gEnumNodes[] = {{nullptr, &gImpostorStyle}};
ClassRegNode gClassNodes[] = {
    {nullptr, &gCircleMeta, &gCircle},     {nullptr, nullptr, &gBadBase},
    {nullptr, nullptr, &gBadVersion},      {nullptr, nullptr, &gOrphan},
    {nullptr, &gImpostorMeta, &gImpostor},
};

SvrClassServerTable gServer(0, gEnumNodes, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}

extern "C" void OsTestDerivedSlots(VMetaClass** circle, VMetaClass** impostor) {
    *circle = gCircleMeta;
    *impostor = gImpostorMeta;
}
