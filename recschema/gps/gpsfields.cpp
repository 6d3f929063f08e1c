// Fields shared by the GPS record lines.
#include "gps/gpsfields.h"

using namespace RecordLine;

namespace GpsFields {

void Method(LineFields& fields, uint32_t& method) {
    fields.EnumDigit(method);
    // Comes after EnumDigit so that a read passes on the new value: the context gets the index,
    // not the digit, so "3" in the line arrives as 2.
    if (VVQXInfo* context = fields.ContextRead()) context->SetMethod(static_cast<int32_t>(method));
}

void QualityAndMethod(LineFields& fields, uint32_t& quality, uint32_t& method) {
    fields.EnumDigit(quality);
    if (VVQXInfo* context = fields.ContextRead()) context->SetQuality(static_cast<int32_t>(quality));
    // Call order is column order: the method digit directly follows the quality digit, for reading
    // and writing alike.
    Method(fields, method);
}

void CodeQualityAndMethod(LineFields& fields, VString*& featureCode, uint32_t& quality, uint32_t& method) {
    fields.LeftText(featureCode, Columns(16));
    QualityAndMethod(fields, quality, method);
}

} // namespace GpsFields
