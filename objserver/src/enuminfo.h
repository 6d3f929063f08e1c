// EnumInfo: one registered enumeration, built from a class server's EnumDescriptor, and the
// process-wide enumeration list (in registration order).
#pragma once

#include "objserver/descriptors.h"
#include "objserver/metaclass.h"

namespace objsvr {

class EnumInfo final : public VEnumInfo {
public:
    // Loads the texts from strings (the registering server's module); none when memory runs out.
    static EnumInfo* Build(const EnumDescriptor& descriptor, HMODULE strings);
    void Free();

    uint32_t GetId() override { return id_; }
    VEnumInfo* GetNext() override { return next_; }
    const char* GetName() override { return name_; }
    const char* GetDescription() override { return description_ ? description_ : ""; }
    uint32_t GetValueCount() override { return count_; }
    const char* GetValueName(uint32_t i) override;
    const char* GetValueLabel(uint32_t i) override;
    bool FindValueI(const char* name, uint32_t* i) override;
    bool FindValue(const char* label, uint32_t* i) override;

    EnumInfo* next_ = nullptr;

private:
    bool Fill(const EnumDescriptor& descriptor, HMODULE strings);
    bool FindValueBy(const char* const* texts, const char* text, uint32_t* i,
                     bool (*matches)(const char*, const char*, bool));

    uint32_t id_ = 0;
    uint32_t count_ = 0;
    char* name_ = nullptr;
    char* description_ = nullptr; // none when the descriptor has no description
    char* joinedNames_ = nullptr; // the value names, each "|" replaced by a terminator
    const char** names_ = nullptr;
    char** labels_ = nullptr;
    char* nullLabel_ = nullptr; // none: the object server's null text
};

// The enumeration list.
EnumInfo* FirstEnum();
EnumInfo* FindEnum(uint32_t id);
void AppendEnum(EnumInfo* info);
void FreeAllEnums();

} // namespace objsvr
