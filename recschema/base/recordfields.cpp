// Members of records: strings, the stored form and the line layout context.
#include "base/recordfields.h"

namespace RecordLine {

// Turns a layout context into plain units and keeps the string references and stream values of
// record members. The string helpers replace a member by releasing its old reference, so a member
// must be null or hold a reference of its own beforehand.
LineUnits UnitsOf(VVQXInfo* layout) {
    LineUnits units;
    if (!layout) return units;
    units.vqxType = layout->GetVQXType();
    units.coordOrder = layout->GetCoordOrder();
    units.distanceUnit = layout->GetDistanceUnit();
    units.angleUnit = layout->GetAngleUnit();
    units.pressureUnit = layout->GetPressureUnit();
    units.temperatureUnit = layout->GetTemperatureUnit();
    return units;
}

void ReleaseString(VString** member) {
    if (*member) (*member)->Release();
    *member = nullptr;
}

void ShareString(VString** member, VString* source) {
    // Taking the new reference first keeps the string alive when source is already the member's
    // own string with a count of 1: it goes to 2, then back to 1.
    if (source) source->AddRef();
    ReleaseString(member);
    *member = source;
}

void StoreString(VString** member, LineField field) {
    VString* text = SvrCreateStringW(field.text, 0, static_cast<int32_t>(field.length));
    ReleaseString(member);
    *member = text;
}

void PersistBytes(VPersistStream* stream, void* value, uint32_t size) {
    if (stream->IsWriting())
        stream->Write(value, size);
    else
        stream->Read(value, size);
}

void PersistString(VPersistStream* stream, VString** member) {
    if (stream->IsWriting()) {
        stream->WriteString(*member);
        return;
    }
    // The member takes over the reference read, without another AddRef.
    VString* text = stream->ReadString();
    ReleaseString(member);
    *member = text;
}

} // namespace RecordLine
