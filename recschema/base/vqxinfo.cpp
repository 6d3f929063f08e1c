// CVQXInfo: the line layout context (class 0x4301), 33 enumerated values and nothing else.
#include "recschema/vqxinfo.h"

#include "base/schemaobject.h"
#include "server/registration.h"

#include <new>
#include <string.h>

namespace {

class CVQXInfo final : public VVQXInfo {
public:
    static VMetaClass* metaClass;

    // Every way of creating it gives a context with all values 0; a creation record is not read.
    static VObject* Create(uint32_t, void*) {
        CVQXInfo* info = new (std::nothrow) CVQXInfo();
        return info ? info->Impl() : nullptr;
    }

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, ClassId::VVQXInfo)) return false;
        memcpy(values_, static_cast<CVQXInfo*>(source)->values_, sizeof values_);
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return metaClass; }

#define VQXINFO_ACCESSOR_BODIES(Name)                                                                        \
    int32_t Get##Name() override {                                                                           \
        return values_[vqx##Name];                                                                           \
    }                                                                                                        \
    void Set##Name(int32_t value) override {                                                                 \
        values_[vqx##Name] = value;                                                                          \
    }
    VQXINFO_VALUES(VQXINFO_ACCESSOR_BODIES)
#undef VQXINFO_ACCESSOR_BODIES

    VObject* Impl() override {
        return this;
    }

private:
    int32_t values_[kVQXInfoValueCount] = {};
};

VMetaClass* CVQXInfo::metaClass = nullptr;

SchemaClassRegistration gRegistration({ClassId::VVQXInfo, CVQXInfo::Create, nullptr, 0,
                                       &CVQXInfo::metaClass});

} // namespace
