// The factories and metaclasses of the four data-collector exporters.
#include "cexpred.h"
#include "cexpvqx.h"
#include "strings.h"

#include "objserver/classids.h"

#include <new>

// These start null. Their addresses go to the class server's table and, through the factories
// below, to each exporter, so both refer to the same variable.
VMetaClass* gExpVQXMetaClass = nullptr;
VMetaClass* gExpVQX57MetaClass = nullptr;
VMetaClass* gExpRED41MetaClass = nullptr;
VMetaClass* gExpRED57MetaClass = nullptr;

namespace {

// The four exporters are built alike and differ only in class, metaclass variable, file-type
// description, kind and line layout, which the functions below supply.
template <class Exporter>
VObject* Create(uint32_t defaultFlag, void* creationRecord, VMetaClass** metaClass, unsigned descriptionId,
                uint32_t kind, int32_t lineLayout) {
    // A nonzero defaultFlag asks for a bare object, hence the negation: 0 passes true. A failed
    // allocation of the exporter gives null here instead of an exception.
    Exporter* exporter = new (std::nothrow)
        Exporter(metaClass, OwnerOf(creationRecord), !defaultFlag, descriptionId, kind, lineLayout);
    return exporter ? exporter->Impl() : nullptr;
}

} // namespace

VObject* CreateExpVQX(uint32_t defaultFlag, void* creationRecord) {
    return Create<CExpVQX>(defaultFlag, creationRecord, &gExpVQXMetaClass, XchangeString::kVQX41Files,
                           ClassId::VExpVQX, xchange::kShortLayout);
}

// The 57 variants take the long line layout and the 41 variants the short one; description, kind
// and layout have to be changed together.
VObject* CreateExpVQX57(uint32_t defaultFlag, void* creationRecord) {
    return Create<CExpVQX57>(defaultFlag, creationRecord, &gExpVQX57MetaClass, XchangeString::kVQX57Files,
                             ClassId::VExpVQX57, xchange::kLongLayout);
}

VObject* CreateExpRED41(uint32_t defaultFlag, void* creationRecord) {
    return Create<CExpRED41>(defaultFlag, creationRecord, &gExpRED41MetaClass,
                             XchangeString::kVQX41ReducedFiles, ClassId::VExpRED41, xchange::kShortLayout);
}

VObject* CreateExpRED57(uint32_t defaultFlag, void* creationRecord) {
    return Create<CExpRED57>(defaultFlag, creationRecord, &gExpRED57MetaClass,
                             XchangeString::kVQX57ReducedFiles, ClassId::VExpRED57, xchange::kLongLayout);
}
