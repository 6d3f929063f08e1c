// CVQXInfo: the line layout context (class 0x4301), 33 enumerated values and nothing else.
#include "recschema/vqxinfo.h"

#include "base/schemaclass.h"

#include <string.h>

namespace {

// Every way of creating it gives a context with all values 0.
class CVQXInfo final : public SchemaClass<CVQXInfo, VVQXInfo> {
public:
    explicit CVQXInfo(bool) {}

    bool Copy(VObject* source) override {
        CVQXInfo* from = SameClass(source);
        if (from) memcpy(values_, from->values_, sizeof values_);
        return from != nullptr;
    }

    VObject* Impl() override { return this; }

    // clang-format off
#define VQXINFO_ACCESSOR_BODIES(Name)                                                                        \
    int32_t Get##Name() override { return values_[vqx##Name]; }                                              \
    void Set##Name(int32_t value) override { values_[vqx##Name] = value; }
    VQXINFO_VALUES(VQXINFO_ACCESSOR_BODIES)
#undef VQXINFO_ACCESSOR_BODIES
    // clang-format on

private:
    int32_t values_[kVQXInfoValueCount] = {};
};

SchemaClassRegistration gRegistration(BindingOf<CVQXInfo>(ClassId::VVQXInfo));

} // namespace
