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

#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"

namespace {

constexpr uint32_t kServerFlags = 30;

// The three interfaces have a null create function and are marked cfPublic, while every converter
// below passes its factory and leaves the flags at their default. The second argument names the
// parent class, so the chain runs from VObject through VXchange to VImport or VExport and then to
// the converter.
ClassDescriptor gXchangeClass = DescribeClass(ClassId::VXchange, ClassId::VObject, "VXchange",
                                              XchangeString::kImportExport, nullptr, cfPublic);
ClassDescriptor gImportClass =
    DescribeClass(ClassId::VImport, ClassId::VXchange, "VImport", XchangeString::kImport, nullptr, cfPublic);
ClassDescriptor gExportClass =
    DescribeClass(ClassId::VExport, ClassId::VXchange, "VExport", XchangeString::kExport, nullptr, cfPublic);
ClassDescriptor gImpVQXClass =
    DescribeClass(ClassId::VImpVQX, ClassId::VImport, "VImpVQX", XchangeString::kVQXImport, CreateImpVQX);
ClassDescriptor gExpVQXClass =
    DescribeClass(ClassId::VExpVQX, ClassId::VExport, "VExpVQX", XchangeString::kVQXExport, CreateExpVQX);
// This class shares its description string with VExpVQX, so the two are told apart by class id,
// name and factory, not by the text.
ClassDescriptor gExpVQX57Class = DescribeClass(ClassId::VExpVQX57, ClassId::VExport, "VExpVQX57",
                                               XchangeString::kVQXExport, CreateExpVQX57);
ClassDescriptor gExpRED41Class = DescribeClass(ClassId::VExpRED41, ClassId::VExport, "VExpRED41",
                                               XchangeString::kReducedCoordExport, CreateExpRED41);
ClassDescriptor gExpRED57Class = DescribeClass(ClassId::VExpRED57, ClassId::VExport, "VExpRED57",
                                               XchangeString::kReducedCoordExport, CreateExpRED57);
ClassDescriptor gImportTdfClass =
    DescribeClass(ClassId::VImpTDF, ClassId::VImport, "VImpTDF", XchangeString::kVQXImport, CreateImportTdf);
ClassDescriptor gExportTdfClass =
    DescribeClass(ClassId::VExpTDF, ClassId::VExport, "VExpTDF", XchangeString::kVQXImport, CreateExportTdf);
ClassDescriptor gExportRedTdfClass = DescribeClass(ClassId::VExpRedTDF, ClassId::VExport, "VExpRedTDF",
                                                   XchangeString::kVQXImport, CreateExportRedTdf);
ClassDescriptor gImpZKCClass =
    DescribeClass(ClassId::VImpZKC, ClassId::VImport, "VImpZKC", XchangeString::kCardImport, CreateImpZKC);

// Each converter row holds the address of its metaclass variable, not its value. The exporters'
// variables start out null, and Converter::GetMetaClass reads through the same kind of address at
// each call, so a variable filled in later is seen by objects that already exist. The three
// interface rows have no such variable. A new converter needs both its descriptor above and a row
// here.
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
// Dynamic initialization within one source file follows the order of definition. Keep this object
// below the descriptors and the table, so that its constructor finds them finished.
SvrClassServerTable gServer(kServerFlags, gClassNodes);

} // namespace

// C linkage keeps C++ mangling off the name, and the calling convention is part of the agreement
// with the caller, so neither can change on one side alone. The caller supplies the structure to
// fill.
extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
