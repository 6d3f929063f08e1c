// CVantorSchema: the schema root (class 0x4300), an object without data.
#include "recschema/vantorschema.h"

#include "base/schemaclass.h"

namespace {

class CVantorSchema final : public SchemaClass<CVantorSchema, VVantorSchema> {
public:
    explicit CVantorSchema(bool) {}

    // There is nothing to copy: any other schema root is accepted.
    bool Copy(VObject* source) override { return SameClass(source) != nullptr; }
    VObject* Impl() override { return this; }
};

SchemaClassRegistration gRegistration(BindingOf<CVantorSchema>(ClassId::VVantorSchema));

} // namespace
