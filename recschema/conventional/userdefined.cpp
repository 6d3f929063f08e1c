// CRecUserDefined: the user-defined record (class 0x4346, record type 254), a record kind
// without data of its own. It is stored like any record (the record base values) and has no
// line: reading one changes nothing, writing one leaves the caller's buffer as it was.
#include "records/recordlevel.h"
#include "recschema/recordtypes.h"
#include "recschema/recuserdefined.h"

namespace {

class CRecUserDefined final
    : public SchemaClass<CRecUserDefined, RecordClass::RecBaseLevel<VRecUserDefined>> {
public:
    explicit CRecUserDefined(bool forLoading) {
        if (!forLoading) SetRecordType(RecordType::RecUserDefined);
    }

    bool Copy(VObject* source) override {
        CRecUserDefined* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        return true;
    }

    void ParseLine(const char*, VVQXInfo*) override {}
    void RunLine(RecordLine::LineFields&) override {}
    void FormatLine(char*, uint32_t, VVQXInfo*) override {}
};

SchemaClassRegistration gRegistration(BindingOf<CRecUserDefined>(ClassId::VRecUserDefined));

} // namespace
