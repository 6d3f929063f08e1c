// Every conventional and levelling record stored in a real project folder: created through
// the store, every property set, released, the folder closed and opened again, and every
// value read back equal. The records' lines also keep to the caller's buffer.
#include "../records/recordkit.h"

#include "dbstore/dbstore.h"
#include "recschema/neebase.h"
#include "recschema/recatmosphere.h"
#include "recschema/recbackbearing.h"
#include "recschema/reccollimation.h"
#include "recschema/recgeodetic.h"
#include "recschema/recheader.h"
#include "recschema/recinstrument.h"
#include "recschema/recjob.h"
#include "recschema/reclevelling.h"
#include "recschema/recllhstation.h"
#include "recschema/recobservation.h"
#include "recschema/recposition.h"
#include "recschema/recreducedmeas.h"
#include "recschema/recscale.h"
#include "recschema/recsetobservations.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"
#include "recschema/rectransform.h"
#include "recschema/redcoord.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>

using namespace rstest;

namespace {

struct StoredCase {
    const char* what;
    uint32_t classId;
    std::vector<Prop> props; // besides the record base values every case sets
    // The stored order of props when it is not the property order (indexes into props).
    std::vector<size_t> storedOrder;
};

// The observation and reduced-measurement records store the record view last.
const std::vector<size_t> kRecordViewLast = {0, 1, 2, 3, 4, 5, 7, 8, 6};

// The record base values, different from a new record's in every field.
std::vector<Prop> BaseProps(int32_t number) {
    return {IntProp(ClassId::VRecBase, rbRecordNumber, number),
            IntProp(ClassId::VRecBase, rbRecordType, 70 + number),
            TextProp(ClassId::VRecBase, rbDerivationCode, "MS"),
            IntProp(ClassId::VRecBase, rbEditEnable, 1),
            IntProp(ClassId::VRecBase, rbUseForReduction, 1),
            IntProp(ClassId::VRecBase, rbLiveRecord, 1)};
}

std::vector<Prop> PointProps(const char* reduced, const char* recorded) {
    return {TextProp(ClassId::VNEEBase, neReducedPointId, reduced),
            RealProp(ClassId::VNEEBase, neNorthing, 5012345.6789),
            RealProp(ClassId::VNEEBase, neEasting, -432.125), RealProp(ClassId::VNEEBase, neElevation, NAN),
            TextProp(ClassId::VNEEBase, nePointId, recorded)};
}

std::vector<Prop> Joined(std::vector<Prop> a, const std::vector<Prop>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Prop> MeasurementProps(uint32_t classId) {
    return {TextProp(classId, roSourceReducedId, "1001"),
            TextProp(classId, roTargetReducedId, "1002"),
            RealProp(classId, roSlopeDistance, 123.4567),
            RealProp(classId, roVertical, 1.5707),
            RealProp(classId, roHorizontal, NAN),
            TextProp(classId, roFeatureCode, "FENCE"),
            IntProp(classId, roRecordView, 2),
            TextProp(classId, roSourcePointId, "1"),
            TextProp(classId, roTargetPointId, "2")};
}

std::vector<Prop> GeodeticProps(uint32_t classId) {
    return {TextProp(classId, rgPointId, "9001"),
            RealProp(classId, rgLatitude, -0.72),
            RealProp(classId, rgLongitude, 3.05),
            RealProp(classId, rgHeight, 25.3),
            TextProp(classId, rgDescription, "TRIG"),
            IntProp(classId, rgQuality, 3),
            IntProp(classId, rgMethod, 6),
            TextProp(classId, rgOriginalPointId, "W1")};
}

const std::vector<StoredCase>& Cases() {
    static const std::vector<StoredCase> kCases = {
        {"header",
         ClassId::VRecHeader,
         {TextProp(ClassId::VRecHeader, rhVersion, "VQX57"),
          IntProp(ClassId::VRecHeader, rhSerialNumber, 4242),
          TextProp(ClassId::VRecHeader, rhDateTime, "18/12/26"), IntProp(ClassId::VRecHeader, rhAngleUnit, 2),
          IntProp(ClassId::VRecHeader, rhDistanceUnit, 1), IntProp(ClassId::VRecHeader, rhPressureUnit, 2),
          IntProp(ClassId::VRecHeader, rhTemperatureUnit, 1), IntProp(ClassId::VRecHeader, rhCoordPrompt, 1),
          IntProp(ClassId::VRecHeader, rhAngleLeftRight, 1)}},
        {"job",
         ClassId::VRecJob,
         {TextProp(ClassId::VRecJob, rjJobId, "JOB-17"), IntProp(ClassId::VRecJob, rjPointIdType, 0),
          IntProp(ClassId::VRecJob, rjIncludeElevation, 1), IntProp(ClassId::VRecJob, rjAtmosCorrection, 1),
          IntProp(ClassId::VRecJob, rjCRCorrection, 1), IntProp(ClassId::VRecJob, rjRefractionConst, 1),
          IntProp(ClassId::VRecJob, rjSeaLevelCorrection, 1),
          TextProp(ClassId::VRecJob, rjDosFile, "JOB17.DAT")}},
        {"instrument",
         ClassId::VRecInstrument,
         {IntProp(ClassId::VRecInstrument, riEdmType, 4),
          TextProp(ClassId::VRecInstrument, riEdmDescription, "EDM"),
          IntProp(ClassId::VRecInstrument, riEdmSerialNumber, 123456),
          TextProp(ClassId::VRecInstrument, riTheodoliteDescription, "THEO"),
          IntProp(ClassId::VRecInstrument, riTheodoliteSerialNumber, 654321),
          IntProp(ClassId::VRecInstrument, riMountingType, 2),
          IntProp(ClassId::VRecInstrument, riVertAngleReference, 1),
          RealProp(ClassId::VRecInstrument, riEdmOffset, 0.125),
          RealProp(ClassId::VRecInstrument, riReflectorOffset, NAN),
          RealProp(ClassId::VRecInstrument, riPrismConstant, -0.03)}},
        {"station", ClassId::VRecStation,
         Joined(PointProps("1100", "STN1"), {RealProp(ClassId::VRecStation, rsTheodoliteHeight, 1.55),
                                             TextProp(ClassId::VRecStation, rsStationDescription, "TRAVERSE"),
                                             IntProp(ClassId::VRecStation, rsCalc, 1),
                                             RealProp(ClassId::VRecStation, rsCalcNorthing, 100.25),
                                             RealProp(ClassId::VRecStation, rsCalcEasting, 200.5),
                                             RealProp(ClassId::VRecStation, rsCalcElevation, 3.75)})},
        {"target", ClassId::VRecTarget, {RealProp(ClassId::VRecTarget, rtTargetHeight, 1.65)}},
        {"scale", ClassId::VRecScale, {RealProp(ClassId::VRecScale, rcScaleFactor, 0.99961234)}},
        {"user-defined", ClassId::VRecUserDefined, {}},
        {"OBS", ClassId::VRecObservation, MeasurementProps(ClassId::VRecObservation), kRecordViewLast},
        {"OBS MC", ClassId::VRecObservationMC, MeasurementProps(ClassId::VRecObservationMC), kRecordViewLast},
        {"SET",
         ClassId::VRecSetObservations,
         {TextProp(ClassId::VRecSetObservations, rsoSourcePointId, "STN1"),
          IntProp(ClassId::VRecSetObservations, rsoObservationsCount, 12),
          IntProp(ClassId::VRecSetObservations, rsoSetNumber, 3),
          IntProp(ClassId::VRecSetObservations, rsoBadMarker, 1),
          IntProp(ClassId::VRecSetObservations, rsoReturnSight, 1),
          IntProp(ClassId::VRecSetObservations, rsoObservationOrder, 1)}},
        {"POS", ClassId::VRecPosition,
         Joined(PointProps("2012", "12"), {TextProp(ClassId::VRecPosition, rpFeatureCode, "IRON PIN")})},
        {"RED",
         ClassId::VRecReducedMeas,
         {TextProp(ClassId::VRecReducedMeas, rmSourceReducedId, "1007"),
          TextProp(ClassId::VRecReducedMeas, rmTargetReducedId, "1012"),
          RealProp(ClassId::VRecReducedMeas, rmAzimuth, 0.785),
          RealProp(ClassId::VRecReducedMeas, rmHorizontalDistance, 12.3456),
          RealProp(ClassId::VRecReducedMeas, rmVerticalDistance, -0.5),
          TextProp(ClassId::VRecReducedMeas, rmFeatureCode, "WALL"),
          IntProp(ClassId::VRecReducedMeas, rmRecordView, 1),
          TextProp(ClassId::VRecReducedMeas, rmSourcePointId, "7"),
          TextProp(ClassId::VRecReducedMeas, rmTargetPointId, "12")},
         kRecordViewLast},
        {"reduced point",
         ClassId::VRedCoord,
         {TextProp(ClassId::VRedCoord, rdPointId, "1012"),
          TripleProp(ClassId::VRedCoord, rdXYZ, 5012345.678, 432101.234, NAN),
          TextProp(ClassId::VRedCoord, rdFeatureCode, "MH"), IntProp(ClassId::VRedCoord, rdIncludeOutput, 0),
          IntProp(ClassId::VRedCoord, rdExcludeOutput, 1), TextProp(ClassId::VRedCoord, rdName, "TRAVERSE A"),
          TextProp(ClassId::VRedCoord, rdRecordedId, "12"), IntProp(ClassId::VRedCoord, rdFieldBookOid, 4711),
          TripleProp(ClassId::VRedCoord, rdLLH, 0.7, -1.2, 55.25)}},
        {"COL",
         ClassId::VRecCollimation,
         {RealProp(ClassId::VRecCollimation, rcoVertical, 4.4e-5),
          RealProp(ClassId::VRecCollimation, rcoHorizontal, -1.7e-5)}},
        {"BKB",
         ClassId::VRecBackBearing,
         {TextProp(ClassId::VRecBackBearing, rbbSourceReducedId, "2001"),
          TextProp(ClassId::VRecBackBearing, rbbTargetReducedId, "2002"),
          RealProp(ClassId::VRecBackBearing, rbbAzimuth, 2.15),
          RealProp(ClassId::VRecBackBearing, rbbHorizontal, 0.0),
          IntProp(ClassId::VRecBackBearing, rbbCalc, 1),
          RealProp(ClassId::VRecBackBearing, rbbCalcAzimuth, 2.1501),
          TextProp(ClassId::VRecBackBearing, rbbSourcePointId, "1001"),
          TextProp(ClassId::VRecBackBearing, rbbTargetPointId, "BS")}},
        {"ATMOS",
         ClassId::VRecAtmosphere,
         {RealProp(ClassId::VRecAtmosphere, raPressure, 760.0),
          RealProp(ClassId::VRecAtmosphere, raTemperature, -12.5)}},
        {"LLHStn",
         ClassId::VRecLLHStation,
         {TextProp(ClassId::VRecLLHStation, llsPointId, "3001"),
          RealProp(ClassId::VRecLLHStation, llsLatitude, -0.59),
          RealProp(ClassId::VRecLLHStation, llsLongitude, 2.64),
          RealProp(ClassId::VRecLLHStation, llsHeight, 58.21),
          RealProp(ClassId::VRecLLHStation, llsCollectionHeight, 1.8),
          TextProp(ClassId::VRecLLHStation, llsDescription, "ROOF"),
          IntProp(ClassId::VRecLLHStation, llsQuality, 2), IntProp(ClassId::VRecLLHStation, llsMethod, 5),
          TextProp(ClassId::VRecLLHStation, llsOriginalPointId, "GPS1")}},
        {"XFORM",
         ClassId::VRecTransform,
         {TextProp(ClassId::VRecTransform, rxFileName, "NZGD2000.xfm"),
          TextProp(ClassId::VRecTransform, rxDescription, "New Zealand TM"),
          TextProp(ClassId::VRecTransform, rxDatumZone, "NZTM"),
          IntProp(ClassId::VRecTransform, rxInitCoordSetup, 1)}},
        {"WGS84LLH", ClassId::VRecWGS84LLH, GeodeticProps(ClassId::VRecWGS84LLH)},
        {"LocalLLH", ClassId::VRecLocalLLH, GeodeticProps(ClassId::VRecLocalLLH)},
        {"LINSTR",
         ClassId::VRecLevelInst,
         {IntProp(ClassId::VRecLevelInst, rliLevelType, 3),
          TextProp(ClassId::VRecLevelInst, rliDescription, "DINI"),
          IntProp(ClassId::VRecLevelInst, rliSerialNum, 42),
          RealProp(ClassId::VRecLevelInst, rliStadia, 100.0)}},
        {"LELEV",
         ClassId::VRecLevelElev,
         {TextProp(ClassId::VRecLevelElev, rleReducedPointId, "9001"),
          TextProp(ClassId::VRecLevelElev, rleFeatureCode, "BENCH MARK"),
          RealProp(ClassId::VRecLevelElev, rleElevation, 100.1234),
          TextProp(ClassId::VRecLevelElev, rlePointId, "BM1")}},
        {"LSTN",
         ClassId::VRecLevelStn,
         {IntProp(ClassId::VRecLevelStn, rlsStationNumber, 7),
          TextProp(ClassId::VRecLevelStn, rlsBsPointId, "BM1"),
          IntProp(ClassId::VRecLevelStn, rlsTurningPtCount, 2)}},
        {"LOBS1W",
         ClassId::VRecLevelObs1,
         {TextProp(ClassId::VRecLevelObs1, rl1PointId, "TP1"),
          RealProp(ClassId::VRecLevelObs1, rl1Distance, 35.2),
          RealProp(ClassId::VRecLevelObs1, rl1MidWire, 1.4235),
          TextProp(ClassId::VRecLevelObs1, rl1FeatureCode, "PEG"),
          IntProp(ClassId::VRecLevelObs1, rl1StationNumber, 7), IntProp(ClassId::VRecLevelObs1, rl1IsABs, -1),
          IntProp(ClassId::VRecLevelObs1, rl1IsATP, 1),
          RealProp(ClassId::VRecLevelObs1, rl1VertOffset, 0.01)}},
        {"LOBS3W",
         ClassId::VRecLevelObs3,
         {TextProp(ClassId::VRecLevelObs1, rl1PointId, "TP2"),
          RealProp(ClassId::VRecLevelObs1, rl1Distance, 41.0),
          RealProp(ClassId::VRecLevelObs1, rl1MidWire, 1.5),
          TextProp(ClassId::VRecLevelObs1, rl1FeatureCode, "NAIL"),
          IntProp(ClassId::VRecLevelObs1, rl1StationNumber, 8), IntProp(ClassId::VRecLevelObs1, rl1IsABs, 0),
          IntProp(ClassId::VRecLevelObs1, rl1IsATP, 1), RealProp(ClassId::VRecLevelObs1, rl1VertOffset, NAN),
          RealProp(ClassId::VRecLevelObs3, rl3TopWire, 1.705),
          RealProp(ClassId::VRecLevelObs3, rl3LowWire, 1.295)}},
        {"OFFSET", ClassId::VRecLevelOffset, {RealProp(ClassId::VRecLevelOffset, rloVertOffset, -0.05)}},
    };
    return kCases;
}

struct StoredRecords : testing::Test {
    void SetUp() override {
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->Create(folder.Path().c_str()));
    }
    void TearDown() override {
        if (db) {
            EXPECT_TRUE(db->Close());
        }
    }

    testkit::TempFolder folder{"rcdb"};
    rstest::Owned<VDB> db = rstest::Create<VDB>(ClassId::VDB);
};

// Every value set through the object server comes back from the store, the values of the
// record base level included; the line is the same before and after.
TEST_F(StoredRecords, EveryPropertyComesBack) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    struct Stored {
        int32_t id;
        std::vector<Prop> props;
        std::string line;
    };
    std::vector<Stored> stored;
    int32_t number = 1;
    for (const StoredCase& c : Cases()) {
        VRecBase* record = static_cast<VRecBase*>(db->CreateObject(c.classId, nullptr));
        ASSERT_NE(record, nullptr) << c.what;
        std::vector<Prop> props = Joined(BaseProps(number++), c.props);
        ASSERT_TRUE(SetProps(record, props)) << c.what;
        int32_t id = rstest::GetInt(record, ClassId::VDBObject, dpObjectId);
        stored.push_back({id, props, rstest::Format(record, layout.get())});
        EXPECT_TRUE(db->ReleaseObject(record)) << c.what;
    }

    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(folder.Path().c_str()));
    for (size_t i = 0; i < stored.size(); ++i) {
        const StoredCase& c = Cases()[i];
        VRecBase* record = static_cast<VRecBase*>(db->GetObject(stored[i].id, 0));
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(record->GetMetaClass()->GetId(), c.classId) << c.what;
        ExpectProps(record, stored[i].props, c.what, 0);
        EXPECT_EQ(rstest::Format(record, layout.get()), stored[i].line) << c.what;
        EXPECT_TRUE(db->ReleaseObject(record)) << c.what;
    }
}

// A byte stream in memory.
class MemoryStream final : public VStream {
public:
    uint32_t Read(void* buffer, uint32_t n) override {
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(n, bytes.size() - position));
        memcpy(buffer, bytes.data() + position, count);
        position += count;
        return count;
    }
    bool Write(const void* buffer, uint32_t n) override {
        bytes.append(static_cast<const char*>(buffer), n);
        return true;
    }

    std::string bytes;
    size_t position = 0;
};

// The stored form of values: integers, enumerations and booleans as 4 bytes, reals as 8,
// strings as a 4-byte length and the characters (0 for no string), all little-endian.
void AppendBytes(std::string& out, const void* value, size_t size) {
    out.append(static_cast<const char*>(value), size);
}

void AppendStored(std::string& out, const Prop& p) {
    switch (p.kind) {
    case Prop::Text: {
        uint32_t length = p.text == "<null>" ? 0 : static_cast<uint32_t>(p.text.size());
        AppendBytes(out, &length, 4);
        out += p.text == "<null>" ? "" : p.text;
        break;
    }
    case Prop::Real:
        AppendBytes(out, &p.value[0], 8);
        break;
    case Prop::Triple:
        AppendBytes(out, p.value, 24);
        break;
    case Prop::Int:
        AppendBytes(out, &p.integer, 4);
        break;
    }
}

// The stored form is the record's object id, the record base values, then the members of
// each level in their stored order: the layout stored projects hold.
TEST(RecordPersist, StoredFormIsInStoredOrder) {
    for (const StoredCase& c : Cases()) {
        rstest::Owned<VRecBase> record = rstest::Create<VRecBase>(c.classId);
        std::vector<Prop> base = BaseProps(5);
        ASSERT_TRUE(record && SetProps(record.get(), base) && SetProps(record.get(), c.props)) << c.what;
        MemoryStream bytes;
        VPersistStream* stream = SvrCreatePersistStream(&bytes, true);
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(record->Persist(stream)) << c.what;
        stream->Destroy();

        std::string expected;
        for (const Prop& p : base)
            AppendStored(expected, p);
        for (size_t i = 0; i < c.props.size(); ++i)
            AppendStored(expected, c.props[c.storedOrder.empty() ? i : c.storedOrder[i]]);
        ASSERT_GE(bytes.bytes.size(), 4u) << c.what;
        EXPECT_EQ(bytes.bytes.substr(4), expected) << c.what; // after the object id

        // Read back into a record made for loading, the same values.
        rstest::Owned<VRecBase> back(static_cast<VRecBase*>(record->GetMetaClass()->CreateObject(nullptr)));
        ASSERT_NE(back, nullptr);
        bytes.position = 0;
        stream = SvrCreatePersistStream(&bytes, false);
        EXPECT_TRUE(back->Persist(stream)) << c.what;
        stream->Destroy();
        ExpectProps(back.get(), base, c.what, 0);
        ExpectProps(back.get(), c.props, c.what, 0);
    }
}

// Copy takes every value from a record of the same class and refuses any other.
TEST(RecordCopy, EveryPropertyFromTheSameClassOnly) {
    rstest::Owned<VRecBase> other = rstest::Create<VRecBase>(ClassId::VRecNote);
    for (const StoredCase& c : Cases()) {
        rstest::Owned<VRecBase> source = rstest::Create<VRecBase>(c.classId);
        rstest::Owned<VRecBase> target = rstest::Create<VRecBase>(c.classId);
        ASSERT_TRUE(source && target) << c.what;
        std::vector<Prop> props = Joined(BaseProps(9), c.props);
        ASSERT_TRUE(SetProps(source.get(), props)) << c.what;
        EXPECT_FALSE(target->Copy(other.get())) << c.what;
        EXPECT_FALSE(other->Copy(source.get())) << c.what;
        EXPECT_TRUE(target->Copy(source.get())) << c.what;
        ExpectProps(target.get(), props, c.what, 0);
    }
}

// Over-long ids and texts make lines longer than their layout; whatever the buffer, the
// line never passes its end, and a buffer too short for the whole line gets the line with
// those fields cut to their widths.
TEST(RecordLines, FormatKeepsToTheBuffer) {
    const std::string kLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    struct WideCase {
        const char* what;
        uint32_t classId;
        std::vector<Prop> props;
    };
    const WideCase kCases[] = {
        {"header", ClassId::VRecHeader, {TextProp(ClassId::VRecHeader, rhVersion, kLong)}},
        {"instrument", ClassId::VRecInstrument, {TextProp(ClassId::VRecInstrument, riEdmDescription, kLong)}},
        {"station",
         ClassId::VRecStation,
         {TextProp(ClassId::VNEEBase, nePointId, kLong),
          TextProp(ClassId::VRecStation, rsStationDescription, kLong)}},
        {"OBS",
         ClassId::VRecObservation,
         {TextProp(ClassId::VRecObservation, roSourcePointId, kLong),
          TextProp(ClassId::VRecObservation, roFeatureCode, kLong)}},
        {"OBS MC",
         ClassId::VRecObservationMC,
         {TextProp(ClassId::VRecObservationMC, roTargetPointId, kLong)}},
        {"SET",
         ClassId::VRecSetObservations,
         {TextProp(ClassId::VRecSetObservations, rsoSourcePointId, kLong)}},
        {"POS",
         ClassId::VRecPosition,
         {TextProp(ClassId::VNEEBase, nePointId, kLong),
          TextProp(ClassId::VRecPosition, rpFeatureCode, kLong)}},
        {"RED", ClassId::VRecReducedMeas, {TextProp(ClassId::VRecReducedMeas, rmSourcePointId, kLong)}},
        {"BKB", ClassId::VRecBackBearing, {TextProp(ClassId::VRecBackBearing, rbbTargetPointId, kLong)}},
        {"LLHStn", ClassId::VRecLLHStation, {TextProp(ClassId::VRecLLHStation, llsDescription, kLong)}},
        {"XFORM",
         ClassId::VRecTransform,
         {TextProp(ClassId::VRecTransform, rxFileName, kLong),
          TextProp(ClassId::VRecTransform, rxDatumZone, kLong)}},
        {"LocalLLH", ClassId::VRecLocalLLH, {TextProp(ClassId::VRecLocalLLH, rgOriginalPointId, kLong)}},
        {"LINSTR", ClassId::VRecLevelInst, {TextProp(ClassId::VRecLevelInst, rliDescription, kLong)}},
        {"LELEV", ClassId::VRecLevelElev, {TextProp(ClassId::VRecLevelElev, rlePointId, kLong)}},
        {"LSTN", ClassId::VRecLevelStn, {TextProp(ClassId::VRecLevelStn, rlsBsPointId, kLong)}},
        {"LOBS3W",
         ClassId::VRecLevelObs3,
         {TextProp(ClassId::VRecLevelObs1, rl1PointId, kLong),
          TextProp(ClassId::VRecLevelObs1, rl1FeatureCode, kLong)}},
    };
    for (int32_t vqxType : {0, 1}) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(vqxType);
        for (const WideCase& c : kCases) {
            rstest::Owned<VRecBase> plain = rstest::Create<VRecBase>(c.classId);
            rstest::Owned<VRecBase> wide = rstest::Create<VRecBase>(c.classId);
            ASSERT_TRUE(plain && wide && SetProps(wide.get(), c.props)) << c.what;
            std::string full = rstest::Format(wide.get(), layout.get());
            std::string nominal = rstest::Format(plain.get(), layout.get());
            ASSERT_GT(full.size(), nominal.size()) << c.what;
            // The line that fits: every over-long field cut to its width (the nominal length).
            char cut[kRecordLineSize];
            wide->FormatLine(cut, static_cast<uint32_t>(full.size()), layout.get());
            EXPECT_EQ(strlen(cut), nominal.size()) << c.what << ", layout " << vqxType;
            SCOPED_TRACE(std::string(c.what) + ", layout " + std::to_string(vqxType));
            for (uint32_t size = 1; size <= full.size() + 1; ++size)
                ExpectFormatKeepsToBuffer(wide.get(), layout.get(), full, cut, size);
        }
    }
}

} // namespace
