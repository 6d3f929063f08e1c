// The record base level, and VRecBase (class 0x4312) as a class of its own: a record with no
// line of its own, whose ParseLine and FormatLine do nothing.
#include "base/recbase.h"
#include "server/strings.h"

#include "base/schemaclass.h"

using namespace RecordLine;

// A new derivation code is upper-cased in place when the caller's string is its own; a
// string that others share is left as it is, since changing it would change their text too.
bool RecBasePart::ValidateProp(uint32_t classId, uint16_t index, const void* values) {
    if (classId != ClassId::VRecBase || index != RecBaseProp::DerivationCode || !values) return true;
    VString* code = *static_cast<VString* const*>(values);
    if (code && code->GetRefCount() == 1) code->MakeUpper();
    return true;
}

namespace {

constexpr PropDescriptor kRecBaseDescriptors[RecBaseProp::Count] = {
    {"Record Number", RS_RECNUM, vtUInt32, 0, offsetof(RecBaseData, recordNumber), 0},
    {"Record Type", RS_RECTYPE, vtInt, 0, offsetof(RecBaseData, recordType), 0},
    {"Derivation Code", RS_DERCODE, vtString, pfCustomValidate, offsetof(RecBaseData, derivationCode), 0},
    {"Edit Enable", RS_EDIT_ENABLE, vtBool, 0, offsetof(RecBaseData, editEnable), 0},
    {"Use For Reduction", RS_USE_FOR_RED, vtBool, 0, offsetof(RecBaseData, useForReduction), 0},
    {"Live Record", RS_LIVE_RECORD, vtBool, 0, offsetof(RecBaseData, liveRecord), 0},
};
constexpr auto kRecBaseTable = LevelTable<RecBaseData, kRecBaseDescriptors>();

// A plain record: no record type of its own and no line.
class CRecBase final : public SchemaClass<CRecBase, CRecBaseT<VRecBase>> {
public:
    explicit CRecBase(bool) {}

    bool Copy(VObject* source) override {
        CRecBase* from = SameClass(source);
        if (from) CopyRecordBase(*from);
        return from != nullptr;
    }
    void ParseLine(const char*, VVQXInfo*) override {}
    void RunLine(RecordLine::LineFields&) override {}
    void FormatLine(char*, uint32_t, VVQXInfo*) override {}
};

SchemaClassRegistration gRegistration(BindingOf<CRecBase>(ClassId::VRecBase, kRecBaseTable));

} // namespace

// The record's own field list over the line, under the layout's units; nothing is stored.
extern "C" uint32_t RecCheckLine(VObject* record, const char* line, VVQXInfo* layout, RecLineFault* fault) {
    auto* fields = dynamic_cast<RecordLineList*>(record);
    if (!fields) return 1;
    LineReader reader(line);
    LineFieldChecker checker(reader, UnitsOf(layout));
    fields->RunLine(checker);
    if (checker.Fault().kind == rlfNone) return 1;
    if (fault) *fault = checker.Fault();
    return 0;
}
