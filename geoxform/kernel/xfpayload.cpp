// Node payloads: the packers and one serializer per payload layout.
#include "geoxform/kernel/xfpayload.h"

#include <string.h>

// With a null cursor nothing is copied and only count_ grows, so the same serializer can first
// measure a payload and then write it. No limit is checked here: the buffer must hold the measured
// size. A null source leaves its bytes in the buffer unchanged but still takes up their space.
void XfPackWriter::Write(uint32_t length, const void* source) {
    if (cursor_ && source) memcpy(cursor_, source, length);
    if (cursor_) cursor_ += length;
    count_ += length;
}

void XfPackReader::Read(uint32_t length, void* destination) {
    // Reading stops at the end of the payload. Once nothing remains, destination keeps its earlier
    // value, so fields missing from a short payload stay as the caller set them.
    const uint32_t taken = length < remaining_ ? length : remaining_;
    if (taken && destination) memcpy(destination, cursor_, taken);
    cursor_ += taken;
    remaining_ -= taken;
}

// One call serves both directions, so each layout is described once and the order of calls is the
// format. The block is not const because reading fills it.
void XfPackBlock(XfPacker* packer, uint32_t length, void* block) {
    if (packer->IsWriting())
        packer->Write(length, block);
    else
        packer->Read(length, block);
}

void XfPackDoubles(XfPacker* packer, double* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        XfPackBlock(packer, 8, values + i);
}

namespace {

// The blocks keep their fields in declaration order without gaps (checked in xftypes.h), so
// the leading doubles of a block are its first fields.
double* DoublesOf(void* block) {
    return static_cast<double*>(block);
}

} // namespace

// At most the first six doubles take part; a smaller count handles a shorter payload and leaves
// the rest of params alone.
void XfSerializeProjection(XfPacker* packer, XfProjParams* params, uint32_t doubles) {
    XfPackDoubles(packer, DoublesOf(params), doubles < 6 ? doubles : 6);
}

void XfSerializeUtm(XfPacker* packer, XfUtmZone* zone) {
    // The zone takes two bytes in the payload but is cut to one in memory. Starting from the
    // current value keeps it when the payload is already used up.
    uint16_t wide = zone->zone;
    XfPackBlock(packer, 2, &wide);
    XfPackBlock(packer, 1, &zone->north);
    if (!packer->IsWriting()) zone->zone = static_cast<uint8_t>(wide);
}

void XfSerializeDatum(XfPacker* packer, int32_t* ellipsoidIndex, XfSevenParams* params, uint32_t doubles) {
    // The index is stored as a signed 16-bit value, so −1 survives the round trip, while values
    // outside −32768 to 32767 do not.
    int16_t narrow = static_cast<int16_t>(*ellipsoidIndex);
    XfPackBlock(packer, 2, &narrow);
    if (!packer->IsWriting()) *ellipsoidIndex = narrow;
    XfPackDoubles(packer, DoublesOf(params), doubles < 7 ? doubles : 7);
}

void XfSerializeUserDatum(XfPacker* packer, XfEllipsoidPair* pair, XfSevenParams* params) {
    // Whole structs are copied as they lie in memory, so a change to their fields changes the
    // payload format.
    XfPackBlock(packer, sizeof(*pair), pair);
    XfPackBlock(packer, sizeof(*params), params);
}

void XfSerializePlaneShift(XfPacker* packer, XfSevenParams* params, uint32_t doubles) {
    XfPackDoubles(packer, DoublesOf(params), doubles < 7 ? doubles : 7);
}

void XfSerializeHongKong(XfPacker* packer, XfHongKongCoeffs* coeffs) {
    XfPackBlock(packer, sizeof(*coeffs), coeffs);
}

void XfSerializeHelmPlane(XfPacker* packer, XfHelmPlaneParams* params) {
    XfPackDoubles(packer, DoublesOf(params), sizeof(*params) / sizeof(double));
}

void XfSetNullTriple(double triple[3]) {
    for (int i = 0; i < 3; ++i)
        triple[i] = objsvr::NullReal();
}

// One null coordinate is enough to make the whole output null; true tells the caller that out is
// already filled. On false, out is untouched. The input is tested before out is written, so both
// may be the same array.
bool XfPassNullTriple(double out[3], const double in[3]) {
    if (!objsvr::IsNullReal(in[0]) && !objsvr::IsNullReal(in[1]) && !objsvr::IsNullReal(in[2])) return false;
    XfSetNullTriple(out);
    return true;
}
