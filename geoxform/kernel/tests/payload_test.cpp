// Node payloads: the three packers and the layouts of every payload family.
#include "geoxform/kernel/xfpayload.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Checks how parameter blocks are laid out as bytes. One serialize function for each family works
// with three packers: the sizer counts the bytes, the writer stores them and the reader fills a
// block from them. CheckRoundTrip sends a block through all three; separate tests cover short
// payloads and fields that are narrower in the payload than in memory. Doubles are stored as their
// eight raw bytes and 16-bit integers low byte first. The last test is apart from the packers and
// covers how a null coordinate spreads over its triple.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

// Copies the bit pattern in the machine's own byte order, so this is also the order the layout
// tests expect.
std::vector<uint8_t> DoubleBytes(double v) {
    std::vector<uint8_t> bytes(8);
    memcpy(bytes.data(), &v, 8);
    return bytes;
}

// Read on a writer or sizer, and Write on a reader, must move no bytes and change no count.
TEST(Packers, EachMovesOnlyInItsOwnDirection) {
    uint8_t buffer[4] = {1, 2, 3, 4};
    uint8_t target[4] = {9, 9, 9, 9};
    XfPackWriter writer(buffer);
    writer.Read(4, target);
    EXPECT_EQ(writer.Count(), 0u);
    XfPackSizer sizer;
    sizer.Read(4, target);
    EXPECT_EQ(sizer.Count(), 0u);
    XfPackReader reader(buffer, 4);
    const uint8_t source[4] = {7, 7, 7, 7};
    reader.Write(4, source);
    EXPECT_EQ(memcmp(buffer, "\x01\x02\x03\x04", 4), 0);
    EXPECT_EQ(memcmp(target, "\x09\x09\x09\x09", 4), 0);
    EXPECT_TRUE(writer.IsWriting());
    // The sizer reports writing, so code that branches on the direction measures the same path
    // that the writer later takes.
    EXPECT_TRUE(sizer.IsWriting());
    EXPECT_FALSE(reader.IsWriting());
}

TEST(Packers, ReaderCopiesNoMoreThanItHasAndKeepsTheRest) {
    const uint8_t payload[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    XfPackReader reader(payload, 10);
    uint8_t first[8], second[8];
    // The fill value shows which bytes the second read leaves alone.
    memset(second, 0xEE, sizeof(second));
    reader.Read(8, first);
    // Eight bytes are asked for and two remain: 9 and 10 are copied, and the other six bytes keep
    // 0xEE.
    reader.Read(8, second);
    EXPECT_EQ(memcmp(first, payload, 8), 0);
    EXPECT_EQ(second[0], 9);
    EXPECT_EQ(second[1], 10);
    EXPECT_EQ(second[2], 0xEE);
    EXPECT_EQ(reader.Remaining(), 0u);
}

// A parameter block's payload under each packer: size, bytes and the block read back.
template <typename Block, typename Serialize>
void CheckRoundTrip(Block block, Serialize serialize, size_t size, const std::vector<uint8_t>& leading) {
    XfPackSizer sizer;
    serialize(&sizer, &block);
    EXPECT_EQ(sizer.Count(), size);
    // The writer is given no length, so the buffer must be large enough beforehand. The extra 0xCC
    // bytes reveal a layout that runs past its size.
    std::vector<uint8_t> bytes(size + 8, 0xCC);
    XfPackWriter writer(bytes.data());
    serialize(&writer, &block);
    EXPECT_EQ(writer.Count(), size);
    EXPECT_EQ(bytes[size], 0xCC) << "wrote past the layout";
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + leading.size()), leading);
    Block back;
    // Members that the layout leaves out stay zero in the block read back.
    memset(&back, 0, sizeof(back));
    XfPackReader reader(bytes.data(), static_cast<uint32_t>(size));
    serialize(&reader, &back);
    EXPECT_EQ(reader.Remaining(), 0u);
    // The block is written again and its bytes compared, because the struct itself may have
    // padding or trailing members that the payload does not hold.
    std::vector<uint8_t> again(size);
    XfPackWriter rewriter(again.data());
    serialize(&rewriter, &back);
    EXPECT_EQ(again, std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
}

TEST(Layouts, ProjectionsMoveTheLeadingDoublesOfTheParameterBlock) {
    const XfProjParams p = {400000.0, -100000.0, 0.855, -0.0349, 0.9996012717, 0.25};
    // With 5 doubles the payload has 40 bytes and the last member, 0.25, stays out; with 6 it has
    // 48.
    for (uint32_t doubles : {5u, 6u}) {
        CheckRoundTrip(
            p, [doubles](XfPacker* k, XfProjParams* b) { XfSerializeProjection(k, b, doubles); }, 8 * doubles,
            DoubleBytes(400000.0));
    }
}

TEST(Layouts, UtmIsTheZoneWidenedAndTheNorthFlag) {
    XfUtmZone zone = {33, 0};
    // Zone 33 is 0x21 and takes two bytes, and the flag takes the third.
    CheckRoundTrip(zone, XfSerializeUtm, 3, Bytes({0x21, 0x00, 0x00}));
    // The zone is read back as the low byte of its 16 bits.
    const uint8_t payload[3] = {0x21, 0x01, 0x05};
    XfUtmZone back = {0, 0};
    XfPackReader reader(payload, 3);
    XfSerializeUtm(&reader, &back);
    // The 16 bits are 0x0121 = 289, whose low byte is 33.
    EXPECT_EQ(back.zone, 33);
    // The flag byte is kept as it stands and not reduced to 1.
    EXPECT_EQ(back.north, 5);
}

TEST(Layouts, DatumsLeadWithTheEllipsoidIndexAsSixteenBits) {
    // Two bytes of index plus eight for each double: 2 + 3 · 8 = 26, 2 + 6 · 8 = 50, 2 + 7 · 8 =
    // 58.
    const size_t sizes[] = {2, 26, 50, 58};
    const uint32_t doubles[] = {0, 3, 6, 7};
    for (int level = 0; level < 4; ++level) {
        struct Datum {
            int32_t index;
            XfSevenParams params;
        } datum = {18, {100.0, -50.0, 20.0, 1e-6, -2e-6, 3e-6, 1.0000021}};
        const uint32_t count = doubles[level];
        CheckRoundTrip(
            datum, [count](XfPacker* k, Datum* d) { XfSerializeDatum(k, &d->index, &d->params, count); },
            sizes[level], Bytes({18, 0}));
    }
}

TEST(Layouts, NegativeEllipsoidIndexReadsBackSignExtended) {
    int32_t index = -1;
    XfSevenParams params = {};
    uint8_t bytes[2];
    XfPackWriter writer(bytes);
    XfSerializeDatum(&writer, &index, &params, 0);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    int32_t back = 0;
    XfPackReader reader(bytes, 2);
    XfSerializeDatum(&reader, &back, &params, 0);
    // The index has 32 bits in memory and 16 in the payload. Widening 0xFFFF without its sign
    // would give 65535 instead of -1.
    EXPECT_EQ(back, -1);
}

TEST(Layouts, PlaneShiftsHongKongHelmertAndUserDatums) {
    XfSevenParams shift = {10.0, 20.0, 0.5, 0.0, 0.0, 1.5707963267948966, 2.0};
    // Plane shifts carry no ellipsoid index, so the sizes are plain multiples of eight.
    const size_t shiftSizes[] = {24, 48, 56};
    const uint32_t shiftDoubles[] = {3, 6, 7};
    for (int level = 0; level < 3; ++level) {
        const uint32_t count = shiftDoubles[level];
        CheckRoundTrip(
            shift, [count](XfPacker* k, XfSevenParams* b) { XfSerializePlaneShift(k, b, count); },
            shiftSizes[level], DoubleBytes(10.0));
    }
    const XfHongKongCoeffs hk = {0.9999998373, -0.000027858, -23.098331, 23.149765,
                                 1.0000001619, 0.000027858,  23.098979,  -23.149125};
    CheckRoundTrip(hk, XfSerializeHongKong, 64, DoubleBytes(0.9999998373));
    const XfHelmPlaneParams helm = {1.0, 2.0, 0.1, 1.5, 0.01, 0.02, 0.5, 1000.0, 2000.0};
    CheckRoundTrip(helm, XfSerializeHelmPlane, 72, DoubleBytes(1.0));
    // A user datum stores the ellipsoid pair itself in place of an index: 2 + 7 doubles, 72 bytes.
    struct User {
        XfEllipsoidPair pair;
        XfSevenParams params;
    } user = {{6378137.0, 298.257223563}, {1, 2, 3, 4, 5, 6, 7}};
    CheckRoundTrip(
        user, [](XfPacker* k, User* u) { XfSerializeUserDatum(k, &u->pair, &u->params); }, 72,
        DoubleBytes(6378137.0));
}

TEST(Layouts, ShortPayloadFillsTheLeadingFieldsAndKeepsTheLaterOnes) {
    XfHelmPlaneParams helm = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Sixteen bytes, enough for the first two of nine doubles.
    const std::vector<uint8_t> two = [] {
        std::vector<uint8_t> b = DoubleBytes(-1.0), c = DoubleBytes(-2.0);
        b.insert(b.end(), c.begin(), c.end());
        return b;
    }();
    XfPackReader reader(two.data(), static_cast<uint32_t>(two.size()));
    XfSerializeHelmPlane(&reader, &helm);
    EXPECT_EQ(helm.shiftN, -1.0);
    EXPECT_EQ(helm.shiftE, -2.0);
    EXPECT_EQ(helm.rotation, 3.0);
    EXPECT_EQ(helm.origEast, 9.0);
    // A null pointer with length 0 is a valid empty payload and leaves the block as it was.
    XfPackReader empty(nullptr, 0);
    XfSerializeHelmPlane(&empty, &helm);
    EXPECT_EQ(helm.shiftN, -1.0);
}

TEST(NullTriples, AnyNullComponentNullsTheWholeTriple) {
    const double null = objsvr::NullReal();
    double positiveNull;
    // Differs from the pattern of NullReal only in the sign bit, and both count as null. A NaN
    // with another bit set, as below, does not.
    const uint64_t bits = 0x7FF8000000000000ull;
    memcpy(&positiveNull, &bits, 8);
    EXPECT_TRUE(objsvr::IsNullReal(null));
    EXPECT_TRUE(objsvr::IsNullReal(positiveNull));
    EXPECT_FALSE(objsvr::IsNullReal(1.0));
    const uint64_t otherNan = 0x7FF8000000000001ull;
    double other;
    memcpy(&other, &otherNan, 8);
    EXPECT_FALSE(objsvr::IsNullReal(other));

    const double in[3] = {1.0, 2.0, positiveNull};
    double out[3] = {5.0, 6.0, 7.0};
    EXPECT_TRUE(XfPassNullTriple(out, in));
    for (double v : out) {
        uint64_t b;
        memcpy(&b, &v, 8);
        // The bits are compared because a NaN never equals itself. The sign bit is set although
        // the input null had it clear, so the output holds the standard null and not a copy.
        EXPECT_EQ(b, 0xFFF8000000000000ull);
    }
    const double valid[3] = {1.0, 2.0, 3.0};
    double untouched[3] = {5.0, 6.0, 7.0};
    EXPECT_FALSE(XfPassNullTriple(untouched, valid));
    EXPECT_EQ(untouched[0], 5.0);
    double same[3] = {null, 2.0, 3.0};
    // Input and output may be the same array; the null in the first component must still reach the
    // other two.
    EXPECT_TRUE(XfPassNullTriple(same, same));
    EXPECT_TRUE(objsvr::IsNullReal(same[1]) && objsvr::IsNullReal(same[2]));
}

} // namespace
