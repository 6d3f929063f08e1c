// The import and export plug-in as a class server: the abstract converter interfaces
// VXchange (0x4500), VImport (0x4501) and VExport (0x4502), public, and the converters on
// them; no properties and no enumerations; flags 30 (loaded on demand).
#include "cexpred.h"
#include "cexpredtdf.h"
#include "cexptdf.h"
#include "cexpvqx.h"
#include "cimpvqx.h"
#include "cimptdf.h"
#include "cimpzkc.h"
#include "strings.h"

#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"

namespace {

constexpr uint32_t kServerFlags = 30;

ClassDescriptor Describe(uint32_t id, uint32_t base, const char* name, uint16_t description, uint16_t flags,
                         SvrFactory factory) {
    return ClassDescriptor{id, 0, base, 0, name, description, flags, factory, nullptr, 0};
}

ClassDescriptor gXchangeClass = Describe(ClassId::VXchange, ClassId::VObject, "VXchange",
                                         XchangeString::kImportExport, cfPublic, nullptr);
ClassDescriptor gImportClass =
    Describe(ClassId::VImport, ClassId::VXchange, "VImport", XchangeString::kImport, cfPublic, nullptr);
ClassDescriptor gExportClass =
    Describe(ClassId::VExport, ClassId::VXchange, "VExport", XchangeString::kExport, cfPublic, nullptr);
ClassDescriptor gImpVQXClass =
    Describe(ClassId::VImpVQX, ClassId::VImport, "VImpVQX", XchangeString::kVQXImport, 0, CreateImpVQX);
ClassDescriptor gExpVQXClass =
    Describe(ClassId::VExpVQX, ClassId::VExport, "VExpVQX", XchangeString::kVQXExport, 0, CreateExpVQX);
ClassDescriptor gExpVQX57Class =
    Describe(ClassId::VExpVQX57, ClassId::VExport, "VExpVQX57", XchangeString::kVQXExport, 0, CreateExpVQX57);
ClassDescriptor gExpRED41Class = Describe(ClassId::VExpRED41, ClassId::VExport, "VExpRED41",
                                          XchangeString::kReducedCoordExport, 0, CreateExpRED41);
ClassDescriptor gExpRED57Class = Describe(ClassId::VExpRED57, ClassId::VExport, "VExpRED57",
                                          XchangeString::kReducedCoordExport, 0, CreateExpRED57);
ClassDescriptor gImportTdfClass =
    Describe(ClassId::VImpTDF, ClassId::VImport, "VImpTDF", XchangeString::kVQXImport, 0, CreateImportTdf);
ClassDescriptor gExportTdfClass =
    Describe(ClassId::VExpTDF, ClassId::VExport, "VExpTDF", XchangeString::kVQXImport, 0, CreateExportTdf);
ClassDescriptor gExportRedTdfClass = Describe(ClassId::VExpRedTDF, ClassId::VExport, "VExpRedTDF",
                                              XchangeString::kVQXImport, 0, CreateExportRedTdf);
ClassDescriptor gImpZKCClass =
    Describe(ClassId::VImpZKC, ClassId::VImport, "VImpZKC", XchangeString::kCardImport, 0, CreateImpZKC);

ClassRegNode gClassNodes[] = {
    {nullptr, nullptr, &gXchangeClass},
    {nullptr, nullptr, &gImportClass},
    {nullptr, nullptr, &gExportClass},
    {nullptr, &gImpVQXMetaClass, &gImpVQXClass},
    {nullptr, &gImportTdfMetaClass, &gImportTdfClass},
    {nullptr, &gExpVQXMetaClass, &gExpVQXClass},
    {nullptr, &gExpVQX57MetaClass, &gExpVQX57Class},
    {nullptr, &gExpRED41MetaClass, &gExpRED41Class},
    {nullptr, &gExpRED57MetaClass, &gExpRED57Class},
    {nullptr, &gExportTdfMetaClass, &gExportTdfClass},
    {nullptr, &gExportRedTdfMetaClass, &gExportRedTdfClass},
    {nullptr, &gImpZKCMetaClass, &gImpZKCClass},
};
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
