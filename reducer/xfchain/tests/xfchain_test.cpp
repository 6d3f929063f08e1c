// The transformation chain: records built byte by byte from the sequence record layout, the
// nodes' figures against GeographicLib's GeoConvert and PROJ's cct (data/xfchain-refs.txt,
// written by data/make-xfchain-refs.sh, whose heading names the tools and command lines), the
// five walks on a datum, projection and plane transform sequence, the refusals, and a seeded
// fuzz run of random and cut records read at the very end of the readable memory.
#include "chainrecords.h"
#include "xfchain.h"

#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/transmerc.h"
#include "geoxform/kernel/xffile.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <math.h>
#include <random>
#include <sstream>
#include <string.h>
#include <string>
#include <vector>

namespace {

using namespace xfctest;

// The kind does two jobs: it picks the rows of xfchain-refs.txt to compare with, and it becomes
// the gtest name suffix, so it must be unique and hold only letters, digits and underscores.
struct ProjectionCase {
    const char* kind;
    XfEllipsoidPair pair;
    Node node;
};

// The node figures of make-xfchain-refs.sh, angles in radians.
std::vector<ProjectionCase> ProjectionCases() {
    // A pair is the semi-major axis in metres and the inverse flattening, not the flattening
    // itself.
    const XfEllipsoidPair grs80 = {6378137, 298.257222101}, everest = {6377298.556, 300.8017},
                          bessel = {6377397.155, 299.1528128};
    // The UTM payloads hold just a zone and a hemisphere flag, 1 for north and 0 for south. The
    // others start with the false easting and northing in metres, and their angles must already be
    // in radians, hence the kRad factors.
    return {
        {"utm31n", kWgs84, {3, 0x1802, UtmPayload(31, 1)}},
        {"utm32n", kWgs84, {3, 0x1802, UtmPayload(32, 1)}},
        {"utm31s", kWgs84, {3, 0x1802, UtmPayload(31, 0)}},
        {"utm32s", kWgs84, {3, 0x1802, UtmPayload(32, 0)}},
        {"tmerc", kAiry, {3, 0x1801, Doubles({400000, -100000, 49 * kRad, -2 * kRad, 0.9996012717})}},
        {"lcc", grs80, {3, 0x1804, Doubles({700000, 6600000, 46.5 * kRad, 3 * kRad, 49 * kRad, 44 * kRad})}},
        {"omerc",
         everest,
         {3, 0x1803, Doubles({590476.87, 442857.65, 4 * kRad, 115 * kRad, 0.99984, 53.315820472222 * kRad})}},
        {"sterea",
         bessel,
         {3, 0x1808,
          Doubles({155000, 463000, 52.15616055555555 * kRad, 5.38763888888889 * kRad, 0.9999079})}},
    };
}

class Projections : public testing::TestWithParam<ProjectionCase> {};

// The forward walk is held against the outside tools, and the inverse walk then starts from the
// plane position just computed, so an error in either direction shows up.
TEST_P(Projections, AgreeWithTheReferenceToolsAndReturnThroughTheInverseWalk) {
    const ProjectionCase& c = GetParam();
    // The leading 1 makes the record's input geodetic; a 2 makes it plane and turns the projection
    // round.
    Chain chain = Load(Record(1, c.pair, {c.node}));
    ASSERT_TRUE(chain);
    EXPECT_EQ(XfChainOutputSystem(chain.get()), XF_SYSTEM_PLANE);
    const std::vector<Reference> rows = References("xfchain-refs.txt", c.kind);
    // Without this check a kind missing from the reference file would give a loop of no passes and
    // a green test.
    ASSERT_FALSE(rows.empty());
    for (const Reference& r : rows) {
        // Reference rows give latitude and longitude in degrees and the height in metres. The
        // start is kept apart in a const array because the walks take writable arrays.
        const double start[3] = {r.in[0] * kRad, r.in[1] * kRad, r.in[2]};
        double geodetic[3] = {start[0], start[1], start[2]}, plane[3] = {0, 0, 0};
        ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
        EXPECT_LT(PlaneDistance(plane, r.out), kMillimetre) << c.kind << " " << r.in[0] << " " << r.in[1];
        double back[3] = {0, 0, 0};
        ASSERT_TRUE(XfChainInverse(chain.get(), plane, back));
        EXPECT_LT(GroundDistance(back, start), kMillimetre) << c.kind << " " << r.in[0] << " " << r.in[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, Projections, testing::ValuesIn(ProjectionCases()),
                         [](const testing::TestParamInfo<ProjectionCase>& info) {
                             return std::string(info.param.kind);
                         });

// Zone 31 has its central meridian at 31 * 6 - 183 = 3 degrees east. A point there on the equator
// must therefore come out at the false easting of 500000, with northing 0 in the north and
// 10000000 in the south.
TEST(UtmNode, TheZoneFixesTheCentralMeridianAndTheSouthernFalseNorthing) {
    const struct {
        uint8_t hemisphere;
        double northing;
    } cases[] = {{1, 0}, {0, 10000000}};
    for (const auto& c : cases) {
        Chain chain = Load(Record(1, kWgs84, {{3, 0x1802, UtmPayload(31, c.hemisphere)}}));
        ASSERT_TRUE(chain);
        double geodetic[3] = {0, 3 * kRad, 0}, plane[3];
        ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
        EXPECT_NEAR(plane[0], 500000, 1e-6);
        EXPECT_NEAR(plane[1], c.northing, 1e-6);
    }
}

// Carries no ellipsoid pair, unlike the projection cases: these nodes are all loaded with WGS84 as
// the input ellipsoid.
struct DatumCase {
    const char* kind;
    Node node;
};

std::vector<DatumCase> DatumCases() {
    // Rotations are quoted in arc seconds but stored in radians.
    const double rx = -0.1502 * kArcSecond, ry = -0.247 * kArcSecond, rz = -0.8421 * kArcSecond;
    // The first argument of DatumPayload is an ellipsoid index; the user row brings its own axis
    // and inverse flattening instead. Scale is stored as a factor, not as parts per million:
    // 20.4894 ppm becomes 1.0000204894.
    return {
        {"datum7", {2, 0x1401, DatumPayload(1, {-446.448, 125.157, -542.06, rx, ry, rz, 1 + 20.4894e-6})}},
        {"datum6", {2, 0x1402, DatumPayload(1, {-446.448, 125.157, -542.06, rx, ry, rz})}},
        {"datum3", {2, 0x1403, DatumPayload(1, {-87, -98, -121})}},
        {"user",
         {2, 0x1404,
          Doubles({6378388, 297, 23.5, -11.25, 7.75, 1.5 * kArcSecond, -2.25 * kArcSecond, 0.75 * kArcSecond,
                   1 - 3.5e-6})}},
    };
}

class Datums : public testing::TestWithParam<DatumCase> {};

// A datum node leaves its result in the geodetic array, overwriting the input. The plane array is
// there only because the walks share one signature.
TEST_P(Datums, AgreeWithACctPipelineAndReturnThroughTheInverseWalk) {
    const DatumCase& c = GetParam();
    Chain chain = Load(Record(1, kWgs84, {c.node}));
    ASSERT_TRUE(chain);
    const std::vector<Reference> rows = References("xfchain-refs.txt", c.kind);
    ASSERT_FALSE(rows.empty());
    for (const Reference& r : rows) {
        const double start[3] = {r.in[0] * kRad, r.in[1] * kRad, r.in[2]};
        const double expected[3] = {r.out[0] * kRad, r.out[1] * kRad, r.out[2]};
        double geodetic[3] = {start[0], start[1], start[2]}, plane[3] = {0, 0, 0};
        ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
        EXPECT_LT(GroundDistance(geodetic, expected), kMillimetre) << c.kind << " " << r.in[0];
        // Starts from the forward result still in geodetic and overwrites it, so the comparison
        // with the reference has to come before this call.
        ASSERT_TRUE(XfChainInverse(chain.get(), plane, geodetic));
        // Tighter than the millimetre allowed above, because here the chain is compared only with
        // itself and not with figures from another tool.
        EXPECT_LT(GroundDistance(geodetic, start), 1e-6) << c.kind << " " << r.in[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, Datums, testing::ValuesIn(DatumCases()),
                         [](const testing::TestParamInfo<DatumCase>& info) {
                             return std::string(info.param.kind);
                         });

// A datum node with no shift parameters must still load and walk both ways. Only the round trip is
// checked; 1e-9 radians is about 6 mm on the ground.
TEST(DatumNode, TheEllipsoidOfTheInputPairReturnsThePosition) {
    Chain chain = Load(Record(1, kWgs84, {{2, 0x1400, DatumPayload(0, {})}}));
    ASSERT_TRUE(chain);
    const double start[3] = {51.5 * kRad, -0.12 * kRad, 45.25};
    double geodetic[3] = {start[0], start[1], start[2]}, plane[3] = {0, 0, 0};
    ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
    ASSERT_TRUE(XfChainInverse(chain.get(), plane, geodetic));
    EXPECT_NEAR(geodetic[0], start[0], 1e-9);
    EXPECT_NEAR(geodetic[1], start[1], 1e-9);
    EXPECT_NEAR(geodetic[2], start[2], 1e-6);
}

// ---- walks over [datum, projection, plane transform] ------------------------------------------

class ThreeNodeChain : public testing::Test {
protected:
    // The order matters: the datum moves the position to the ellipsoid of index 1, and the
    // projection after it has to work on that ellipsoid, not on the record's WGS84.
    const Node datum{2, 0x1403, DatumPayload(1, {-87, -98, -121})};
    const Node projection{3, 0x1801, Doubles({400000, -100000, 49 * kRad, -2 * kRad, 0.9996012717})};
    // A plain shift, added to the easting, northing and height that the projection gives.
    const Node transform{4, 0x1022, Doubles({100, -50, 2})};
    const double start[3] = {52.5 * kRad, -1.5 * kRad, 100};
};

// Chains of a single node supply the expected values, so each partial walk of the full chain can
// be checked against the stage where it should stop.
TEST_F(ThreeNodeChain, EachWalkUndoesOrAppliesItsPart) {
    Chain chain = Load(Record(1, kWgs84, {datum, projection, transform}));
    Chain datumOnly = Load(Record(1, kWgs84, {datum}));
    Chain projectionOnAiry = Load(Record(1, kAiry, {projection}));
    ASSERT_TRUE(chain && datumOnly && projectionOnAiry);
    EXPECT_EQ(XfChainOutputSystem(chain.get()), XF_SYSTEM_PLANE);

    // The datum alone and the projection alone on its ellipsoid, then the shift: the forward walk.
    double onAiry[3] = {start[0], start[1], start[2]}, unused[3] = {0, 0, 0};
    // Walks in place: from here on onAiry holds the shifted position, which later steps use both
    // as an expected value and as an input.
    ASSERT_TRUE(XfChainForward(datumOnly.get(), unused, onAiry));
    // The walk gets a copy, so that whatever it does to its input array cannot disturb onAiry.
    double projected[3] = {0, 0, 0}, copy[3] = {onAiry[0], onAiry[1], onAiry[2]};
    ASSERT_TRUE(XfChainForward(projectionOnAiry.get(), projected, copy));
    double plane[3] = {0, 0, 0}, geodetic[3] = {start[0], start[1], start[2]};
    ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
    EXPECT_NEAR(plane[0], projected[0] + 100, 1e-9);
    EXPECT_NEAR(plane[1], projected[1] - 50, 1e-9);
    EXPECT_NEAR(plane[2], projected[2] + 2, 1e-9);

    // Back to geodetic on the datum's ellipsoid: the transform and the projection only.
    double toGeodetic[3] = {0, 0, 0}, planeCopy[3] = {plane[0], plane[1], plane[2]};
    // Stops before undoing the datum, so the result is compared with onAiry and not with start.
    ASSERT_TRUE(XfChainInverseToGeodetic(chain.get(), planeCopy, toGeodetic));
    EXPECT_LT(GroundDistance(toGeodetic, onAiry), 1e-6);

    // The datum only, back to the input ellipsoid.
    double datums[3] = {onAiry[0], onAiry[1], onAiry[2]}, noPlane[3] = {0, 0, 0};
    ASSERT_TRUE(XfChainInverseDatums(chain.get(), noPlane, datums));
    EXPECT_LT(GroundDistance(datums, start), 1e-6);

    // The projection alone, on the ellipsoid the datum sets, without the transform.
    double alone[3] = {0, 0, 0}, input[3] = {onAiry[0], onAiry[1], onAiry[2]};
    // The input is already on the datum's ellipsoid and must not be shifted again. The expected
    // values are the bare projected ones, without the transform's +100 and -50.
    ASSERT_TRUE(XfChainProjectOnly(chain.get(), alone, input));
    EXPECT_NEAR(alone[0], projected[0], 1e-9);
    EXPECT_NEAR(alone[1], projected[1], 1e-9);

    // Everything back.
    double back[3] = {0, 0, 0};
    // Takes plane itself rather than a copy, as nothing reads it afterwards.
    ASSERT_TRUE(XfChainInverse(chain.get(), plane, back));
    EXPECT_LT(GroundDistance(back, start), 1e-6);
}

// ---- refusals and walks that do not fit -------------------------------------------------------

TEST(ChainRefusals, RecordsThatGiveNoChain) {
    // The same node loads in DatumNode's test; here the 520 character name alone takes the record
    // past the limit.
    Bytes tooLong = Record(1, kWgs84, {{2, 0x1400, DatumPayload(0, {})}}, std::string(520, 'x').c_str());
    Bytes cut = Record(1, kWgs84, {{3, 0x1801, Doubles({0, 0, 0, 0, 1})}});
    cut[2] = 5; // five descriptors announced, one stored
    // The class and the id of a node must agree: 2 goes with the 0x14xx datums and 3 with the
    // 0x18xx projections. 0xFFFF is -1 in a signed 16-bit field, so an index is tried beyond each
    // end of the table.
    const struct {
        const char* what;
        Bytes record;
    } cases[] = {
        {"calculated datum 0x1405", Record(1, kWgs84, {{2, 0x1405, DatumPayload(0, {})}})},
        {"plane projection 0x180B", Record(1, kWgs84, {{3, 0x180B, Doubles({0, 0, 0, 0, 1})}})},
        {"payload one byte short", Record(1, kWgs84, {{3, 0x1801, Doubles({0, 0, 0, 0})}})},
        {"empty payload", Record(1, kWgs84, {{3, 0x1801, {}}})},
        {"ellipsoid index 27", Record(1, kWgs84, {{2, 0x1400, DatumPayload(27, {})}})},
        {"ellipsoid index -1", Record(1, kWgs84, {{2, 0x1400, DatumPayload(0xFFFF, {})}})},
        {"a datum id under the projection class", Record(1, kWgs84, {{3, 0x1400, DatumPayload(0, {})}})},
        {"record over 512 bytes", tooLong},
        {"descriptors past the end", cut},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Load(c.record)) << c.what;
}

// Loading succeeds for both records, so a loaded chain is no promise that it can be walked:
// callers have to look at the walk's return value.
TEST(ChainRefusals, APlaneTransformOnGeodeticInputAndAnEmptyChainWalkNowhere) {
    // Geodetic input with no projection ahead of the transform, so the transform never gets the
    // plane coordinates it needs.
    Chain transformOnGeodetic = Load(Record(1, kWgs84, {{4, 0x1022, Doubles({1, 2, 3})}}));
    Chain empty = Load(Record(1, kWgs84, {}));
    ASSERT_TRUE(transformOnGeodetic && empty);
    EXPECT_EQ(XfChainNodeCount(empty.get()), 0u);
    EXPECT_EQ(XfChainOutputSystem(transformOnGeodetic.get()), XF_SYSTEM_NONE);
    bool (*const walks[])(const XfChain*, double[3], double[3]) = {
        XfChainForward, XfChainProjectOnly, XfChainInverse, XfChainInverseToGeodetic, XfChainInverseDatums};
    for (XfChain* chain : {transformOnGeodetic.get(), empty.get()}) {
        for (auto walk : walks) {
            // Set afresh for every walk, with distinct values that are not zero, so that any write
            // by a refused walk is noticed. Callers keep their coordinates when a walk returns
            // false.
            double plane[3] = {10, 20, 30}, geodetic[3] = {0.5, 0.25, 40};
            EXPECT_FALSE(walk(chain, plane, geodetic));
            EXPECT_EQ(plane[0], 10);
            EXPECT_EQ(plane[1], 20);
            EXPECT_EQ(geodetic[0], 0.5);
            EXPECT_EQ(geodetic[2], 40);
        }
    }
}

// With plane input the forward walk has to run the projection backwards, from grid to latitude and
// longitude.
TEST(ChainRefusals, APlaneInputProjectionRunsTheKernelsInverse) {
    const double params[5] = {400000, -100000, 49 * kRad, -2 * kRad, 0.9996012717};
    Chain chain = Load(
        Record(2, kAiry, {{3, 0x1801, Doubles({params[0], params[1], params[2], params[3], params[4]})}}));
    ASSERT_TRUE(chain);
    EXPECT_EQ(XfChainOutputSystem(chain.get()), XF_SYSTEM_GEODETIC);
    XfProjParams p = {};
    p.falseEasting = params[0];
    p.falseNorthing = params[1];
    p.originLatitude = params[2];
    p.originLongitude = params[3];
    p.scaleFactor = params[4];
    XfTMConsts consts;
    // Fills the constants that XfTMInverse reads, so it must come first and with the same
    // ellipsoid and parameters.
    XfTMSetup(&consts, &kAiry, &p);
    const double grid[3] = {651282.500342, 313219.457013, 12};
    double expected[3];
    XfTMInverse(expected, grid, &kAiry, &consts, &p);
    double plane[3] = {grid[0], grid[1], grid[2]}, geodetic[3] = {0, 0, 0};
    ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
    // Exact equality is intended: the chain should hand the same numbers to the same kernel
    // function, so even a difference in the last bit means that a parameter was changed on the
    // way.
    EXPECT_EQ(geodetic[0], expected[0]);
    EXPECT_EQ(geodetic[1], expected[1]);
    EXPECT_EQ(geodetic[2], 12);
}

TEST(ChainFile, TheSequenceAtAPositionOfATransformationFile) {
    testkit::TempFolder folder("xfchain");
    const std::string path = folder.Path() + "\\project.xfm";
    XfFile* file = XfFileCreate(XF_FILE_KIND_PLAIN, "Chain test", path.c_str());
    ASSERT_NE(file, nullptr);
    const Bytes record = Record(1, kWgs84, {{3, 0x1802, UtmPayload(31, 1)}}, "UTM 31 N");
    // The returned position is what XfChainLoad needs to find the record again; zero or less is
    // taken as a failure.
    const int position = XfFileAppendRecord(record.data(), file);
    ASSERT_GT(position, 0);
    Chain chain(XfChainLoad(file, static_cast<uint32_t>(position)));
    // Closed before the chain is used, which shows that the chain needs nothing from the file once
    // loaded.
    XfFileClose(file);
    ASSERT_TRUE(chain);
    EXPECT_STREQ(XfChainName(chain.get()), "UTM 31 N");
    EXPECT_EQ(XfChainInputSystem(chain.get()), XF_SYSTEM_GEODETIC);
    double geodetic[3] = {0, 3 * kRad, 0}, plane[3];
    ASSERT_TRUE(XfChainForward(chain.get(), plane, geodetic));
    EXPECT_NEAR(plane[0], 500000, 1e-6);
}

// ---- fuzzing ----------------------------------------------------------------------------------

// The record's bytes end where the readable memory ends: a read past them faults.
class GuardedBytes {
public:
    // Commits two neighbouring pages and bars all access to the second. VirtualProtect fails
    // without a place for the old protection, so old is passed though never read.
    GuardedBytes() {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ =
            static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        if (base_) VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
    }
    ~GuardedBytes() {
        // MEM_RELEASE requires a size of 0 and the address that VirtualAlloc returned.
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    // Puts the last byte right before the barred page: with 4096-byte pages, 100 bytes start at
    // offset 3996. The bytes must fit in one page, Ready must be true, and the next call
    // overwrites them.
    const uint8_t* Place(const Bytes& bytes) {
        uint8_t* at = base_ + page_ - bytes.size();
        memcpy(at, bytes.data(), bytes.size());
        return at;
    }
    bool Ready() const { return base_ != nullptr; }

private:
    uint8_t* base_ = nullptr;
    size_t page_ = 0;
};

TEST(ChainFuzz, RandomAndCutRecordsNeitherCrashNorReadPastTheRecord) {
    GuardedBytes guarded;
    ASSERT_TRUE(guarded.Ready());
    // The fixed seed gives the same records on every run, so a failing round can be repeated.
    std::mt19937 random(20261219);
    // One record for each input system, so that changed copies reach the nodes in both directions.
    const std::vector<Bytes> valid = {
        Record(1, kWgs84,
               {{2, 0x1401, DatumPayload(1, {1, 2, 3, 1e-6, 2e-6, 3e-6, 1.00001})},
                {3, 0x1802, UtmPayload(31, 1)},
                {4, 0x1023, Doubles({1, 0, 5, 6, 1, 0, -5, -6})}}),
        Record(2, kAiry,
               {{3, 0x1808, Doubles({0, 0, 0.9, 0.1, 1})},
                {2, 0x1404, Doubles({6378388, 297, 0, 0, 0, 0, 0, 0, 1})}}),
    };
    int loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes bytes;
        if (round % 2) {
            bytes = valid[random() % valid.size()];
            // The remainder runs from 0 to the full size, so both an empty record and a whole one
            // can come up.
            bytes.resize(random() % (bytes.size() + 1)); // cut anywhere, the length field kept
            for (int flips = random() % 3; flips > 0 && !bytes.empty(); --flips)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        } else {
            bytes.resize(random() % 160);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
            // A random length field would seldom match the size. Half of these records get the
            // true length, which fits in the low byte as sizes stay below 160, and a descriptor
            // count from 0 to 7.
            if (bytes.size() >= 4 && random() % 2) {
                bytes[0] = static_cast<uint8_t>(bytes.size());
                bytes[1] = 0;
                bytes[3] = 0;
                bytes[2] %= 8;
            }
        }
        const uint8_t* at = guarded.Place(bytes);
        // The size passed is that of the bytes present, which may be less than the record's own
        // length field claims; the loader must not read by that field alone.
        XfChain* chain = XfChainLoadRecord(at, static_cast<uint32_t>(bytes.size()));
        if (chain) {
            ++loaded;
            double plane[3] = {1000, 2000, 3}, geodetic[3] = {0.5, 0.1, 10};
            // Results are ignored, since a damaged record may be refused or give any figures; only
            // a crash or a fault fails the round.
            XfChainForward(chain, plane, geodetic);
            XfChainInverse(chain, plane, geodetic);
        }
        // Reached on refused rounds too, with a null chain.
        XfChainFree(chain);
    }
    // The uncut valid records load every time they come up whole.
    EXPECT_GT(loaded, 0);
}

} // namespace
