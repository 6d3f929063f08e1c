// Whether a record line reads back as it was written.
#include "readback.h"

#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "recschema/recbase.h"

namespace xchange {

namespace {

std::string TrimmedRight(std::string text) {
    size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// The units and layout of the file, in a context of its own, so that what the scratch record
// stores while it reads changes nothing of the file's.
void CopyUnits(VVQXInfo* from, VVQXInfo* to) {
    to->SetVQXType(from->GetVQXType());
    to->SetAngleUnit(from->GetAngleUnit());
    to->SetDistanceUnit(from->GetDistanceUnit());
    to->SetPressureUnit(from->GetPressureUnit());
    to->SetTemperatureUnit(from->GetTemperatureUnit());
    to->SetCoordOrder(from->GetCoordOrder());
    to->SetAngleDirection(from->GetAngleDirection());
}

} // namespace

ReadBackCheck::~ReadBackCheck() {
    SvrDeleteObject(units_);
}

// A new record for every line, as the importer makes one: what a field does not give keeps
// the value of a new record.
int32_t ReadBackCheck::FirstDifference(VObject* record, const std::string& line, VVQXInfo* layout) {
    VMetaClass* meta = record ? record->GetMetaClass() : nullptr;
    if (!meta || !layout) return -1;
    if (!units_) units_ = static_cast<VVQXInfo*>(SvrCreateObject(ClassId::VVQXInfo, nullptr));
    VObject* scratch = SvrCreateObject(meta->GetId(), nullptr);
    if (!scratch || !units_) {
        SvrDeleteObject(scratch);
        return -1;
    }
    CopyUnits(layout, units_);
    auto* reread = static_cast<VRecBase*>(scratch);
    reread->ParseLine(line.c_str(), units_);
    char again[kRecordLineSize];
    reread->FormatLine(again, sizeof again, units_);
    SvrDeleteObject(scratch);
    std::string written = TrimmedRight(line), back = TrimmedRight(again);
    size_t column = 0;
    while (column < back.size() && column < written.size() && back[column] == written[column])
        ++column;
    return column == back.size() ? -1 : static_cast<int32_t>(column);
}

} // namespace xchange
