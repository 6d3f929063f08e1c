// CVantorSchema: the schema root (class 0x4300), an object without data.
#include "recschema/vantorschema.h"

#include "base/schemaobject.h"
#include "server/registration.h"

#include <new>

namespace {

class CVantorSchema final : public VVantorSchema {
public:
    static VMetaClass* metaClass;

    static VObject* Create(uint32_t, void*) {
        CVantorSchema* root = new (std::nothrow) CVantorSchema();
        return root ? root->Impl() : nullptr;
    }

    // There is nothing to copy: any other schema root is accepted.
    bool Copy(VObject* source) override { return IsObjectOfClass(source, ClassId::VVantorSchema); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return metaClass; }
    VObject* Impl() override { return this; }
};

VMetaClass* CVantorSchema::metaClass = nullptr;

SchemaClassRegistration gRegistration({ClassId::VVantorSchema, CVantorSchema::Create, nullptr, 0,
                                       &CVantorSchema::metaClass});

} // namespace
