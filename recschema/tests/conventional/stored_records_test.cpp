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
#include "objtestkit.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>

using namespace rstest;

namespace {

// Sends records through the ways their values travel: a stored project, a persist stream, Copy and
// the text line. Cases() is the shared table of record classes with property values; the first
// three tests set those values together with BaseProps and compare them exactly after the trip.
// The order of a case's properties matters too, because the persist test builds its expected bytes
// from it, rearranged by storedOrder where that is given. The buffer test has its own table of
// over-long texts.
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
    // The order is part of the test: RecordPersist appends these values as listed and expects the
    // same bytes at the start of the stored record. For number 5 they take 4 + 4 + (4 + 2) + 4 + 4
    // + 4 = 26 bytes, the text being a length and two characters.
    return {IntProp(ClassId::VRecBase, RecBaseProp::RecordNumber, number),
            IntProp(ClassId::VRecBase, RecBaseProp::RecordType, 70 + number),
            TextProp(ClassId::VRecBase, RecBaseProp::DerivationCode, "MS"),
            IntProp(ClassId::VRecBase, RecBaseProp::EditEnable, 1),
            IntProp(ClassId::VRecBase, RecBaseProp::UseForReduction, 1),
            IntProp(ClassId::VRecBase, RecBaseProp::LiveRecord, 1)};
}

// Values of the point level shared by station and position records, listed in stored order. The
// two ids differ so that an exchange of reduced and recorded id would show, and the NAN elevation
// checks that a missing value survives as missing.
std::vector<Prop> PointProps(const char* reduced, const char* recorded) {
    return {TextProp(ClassId::VNEEBase, NEEBaseProp::ReducedPointId, reduced),
            RealProp(ClassId::VNEEBase, NEEBaseProp::Northing, 5012345.6789),
            RealProp(ClassId::VNEEBase, NEEBaseProp::Easting, -432.125),
            RealProp(ClassId::VNEEBase, NEEBaseProp::Elevation, NAN),
            TextProp(ClassId::VNEEBase, NEEBaseProp::PointId, recorded)};
}

// The first list is taken by value, so the caller's own is unchanged. Its entries stay in front,
// which keeps a base level ahead of the level derived from it, as the stored form needs.
std::vector<Prop> Joined(std::vector<Prop> a, const std::vector<Prop>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Both observation classes use the same property numbers, each under its own class id. The list is
// in property order, with the record view at index 6; kRecordViewLast moves it behind the two
// point ids for the stored form.
std::vector<Prop> MeasurementProps(uint32_t classId) {
    return {TextProp(classId, RecObservationProp::SourceReducedId, "1001"),
            TextProp(classId, RecObservationProp::TargetReducedId, "1002"),
            RealProp(classId, RecObservationProp::SlopeDistance, 123.4567),
            RealProp(classId, RecObservationProp::Vertical, 1.5707),
            RealProp(classId, RecObservationProp::Horizontal, NAN),
            TextProp(classId, RecObservationProp::FeatureCode, "FENCE"),
            IntProp(classId, RecObservationProp::RecordView, 2),
            TextProp(classId, RecObservationProp::SourcePointId, "1"),
            TextProp(classId, RecObservationProp::TargetPointId, "2")};
}

// The WGS84 and local records share these property numbers under separate class ids. The cases
// give no storedOrder, so this sequence is also the one expected in the stored bytes.
std::vector<Prop> GeodeticProps(uint32_t classId) {
    return {TextProp(classId, RecGeodeticProp::PointId, "9001"),
            RealProp(classId, RecGeodeticProp::Latitude, -0.72),
            RealProp(classId, RecGeodeticProp::Longitude, 3.05),
            RealProp(classId, RecGeodeticProp::Height, 25.3),
            TextProp(classId, RecGeodeticProp::Description, "TRIG"),
            IntProp(classId, RecGeodeticProp::Quality, 3),
            IntProp(classId, RecGeodeticProp::Method, 6),
            TextProp(classId, RecGeodeticProp::OriginalPointId, "W1")};
}

// To add a case, list its properties from the base level down in stored order, or give storedOrder
// with one index for each property. The class must derive from VRecBase, because the tests cast to
// it. LOBS3W shows the levels: its first eight values are set under the VRecLevelObs1 id and only
// the top and low wires under its own. The user-defined case has no values of its own and so tests
// the record base alone.
const std::vector<StoredCase>& Cases() {
    static const std::vector<StoredCase> kCases = {
        {"header",
         ClassId::VRecHeader,
         {TextProp(ClassId::VRecHeader, RecHeaderProp::Version, "VQX57"),
          IntProp(ClassId::VRecHeader, RecHeaderProp::SerialNumber, 4242),
          TextProp(ClassId::VRecHeader, RecHeaderProp::DateTime, "18/12/26"),
          IntProp(ClassId::VRecHeader, RecHeaderProp::AngleUnit, 2),
          IntProp(ClassId::VRecHeader, RecHeaderProp::DistanceUnit, 1),
          IntProp(ClassId::VRecHeader, RecHeaderProp::PressureUnit, 2),
          IntProp(ClassId::VRecHeader, RecHeaderProp::TemperatureUnit, 1),
          IntProp(ClassId::VRecHeader, RecHeaderProp::CoordPrompt, 1),
          IntProp(ClassId::VRecHeader, RecHeaderProp::AngleLeftRight, 1)}},
        {"job",
         ClassId::VRecJob,
         {TextProp(ClassId::VRecJob, RecJobProp::JobId, "JOB-17"),
          IntProp(ClassId::VRecJob, RecJobProp::PointIdType, 0),
          IntProp(ClassId::VRecJob, RecJobProp::IncludeElevation, 1),
          IntProp(ClassId::VRecJob, RecJobProp::AtmosCorrection, 1),
          IntProp(ClassId::VRecJob, RecJobProp::CRCorrection, 1),
          IntProp(ClassId::VRecJob, RecJobProp::RefractionConst, 1),
          IntProp(ClassId::VRecJob, RecJobProp::SeaLevelCorrection, 1),
          TextProp(ClassId::VRecJob, RecJobProp::DosFile, "JOB17.DAT")}},
        {"instrument",
         ClassId::VRecInstrument,
         {IntProp(ClassId::VRecInstrument, RecInstrumentProp::EdmType, 4),
          TextProp(ClassId::VRecInstrument, RecInstrumentProp::EdmDescription, "EDM"),
          IntProp(ClassId::VRecInstrument, RecInstrumentProp::EdmSerialNumber, 123456),
          TextProp(ClassId::VRecInstrument, RecInstrumentProp::TheodoliteDescription, "THEO"),
          IntProp(ClassId::VRecInstrument, RecInstrumentProp::TheodoliteSerialNumber, 654321),
          IntProp(ClassId::VRecInstrument, RecInstrumentProp::MountingType, 2),
          IntProp(ClassId::VRecInstrument, RecInstrumentProp::VertAngleReference, 1),
          RealProp(ClassId::VRecInstrument, RecInstrumentProp::EdmOffset, 0.125),
          RealProp(ClassId::VRecInstrument, RecInstrumentProp::ReflectorOffset, NAN),
          RealProp(ClassId::VRecInstrument, RecInstrumentProp::PrismConstant, -0.03)}},
        {"station", ClassId::VRecStation,
         Joined(PointProps("1100", "STN1"),
                {RealProp(ClassId::VRecStation, RecStationProp::TheodoliteHeight, 1.55),
                 TextProp(ClassId::VRecStation, RecStationProp::StationDescription, "TRAVERSE"),
                 IntProp(ClassId::VRecStation, RecStationProp::Calc, 1),
                 RealProp(ClassId::VRecStation, RecStationProp::CalcNorthing, 100.25),
                 RealProp(ClassId::VRecStation, RecStationProp::CalcEasting, 200.5),
                 RealProp(ClassId::VRecStation, RecStationProp::CalcElevation, 3.75)})},
        {"target", ClassId::VRecTarget, {RealProp(ClassId::VRecTarget, RecTargetProp::TargetHeight, 1.65)}},
        {"scale", ClassId::VRecScale, {RealProp(ClassId::VRecScale, RecScaleProp::ScaleFactor, 0.99961234)}},
        {"user-defined", ClassId::VRecUserDefined, {}},
        {"OBS", ClassId::VRecObservation, MeasurementProps(ClassId::VRecObservation), kRecordViewLast},
        {"OBS MC", ClassId::VRecObservationMC, MeasurementProps(ClassId::VRecObservationMC), kRecordViewLast},
        {"SET",
         ClassId::VRecSetObservations,
         {TextProp(ClassId::VRecSetObservations, RecSetObservationsProp::SourcePointId, "STN1"),
          IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ObservationsCount, 12),
          IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::SetNumber, 3),
          IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::BadMarker, 1),
          IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ReturnSight, 1),
          IntProp(ClassId::VRecSetObservations, RecSetObservationsProp::ObservationOrder, 1)}},
        {"POS", ClassId::VRecPosition,
         Joined(PointProps("2012", "12"),
                {TextProp(ClassId::VRecPosition, RecPositionProp::FeatureCode, "IRON PIN")})},
        {"RED",
         ClassId::VRecReducedMeas,
         {TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::SourceReducedId, "1007"),
          TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::TargetReducedId, "1012"),
          RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::Azimuth, 0.785),
          RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::HorizontalDistance, 12.3456),
          RealProp(ClassId::VRecReducedMeas, RecReducedMeasProp::VerticalDistance, -0.5),
          TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::FeatureCode, "WALL"),
          IntProp(ClassId::VRecReducedMeas, RecReducedMeasProp::RecordView, 1),
          TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::SourcePointId, "7"),
          TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::TargetPointId, "12")},
         kRecordViewLast},
        {"reduced point",
         ClassId::VRedCoord,
         {TextProp(ClassId::VRedCoord, RedCoordProp::PointId, "1012"),
          TripleProp(ClassId::VRedCoord, RedCoordProp::XYZ, 5012345.678, 432101.234, NAN),
          TextProp(ClassId::VRedCoord, RedCoordProp::FeatureCode, "MH"),
          IntProp(ClassId::VRedCoord, RedCoordProp::IncludeOutput, 0),
          IntProp(ClassId::VRedCoord, RedCoordProp::ExcludeOutput, 1),
          TextProp(ClassId::VRedCoord, RedCoordProp::Name, "TRAVERSE A"),
          TextProp(ClassId::VRedCoord, RedCoordProp::RecordedId, "12"),
          IntProp(ClassId::VRedCoord, RedCoordProp::FieldBookOid, 4711),
          TripleProp(ClassId::VRedCoord, RedCoordProp::LLH, 0.7, -1.2, 55.25)}},
        {"COL",
         ClassId::VRecCollimation,
         {RealProp(ClassId::VRecCollimation, RecCollimationProp::Vertical, 4.4e-5),
          RealProp(ClassId::VRecCollimation, RecCollimationProp::Horizontal, -1.7e-5)}},
        {"BKB",
         ClassId::VRecBackBearing,
         {TextProp(ClassId::VRecBackBearing, RecBackBearingProp::SourceReducedId, "2001"),
          TextProp(ClassId::VRecBackBearing, RecBackBearingProp::TargetReducedId, "2002"),
          RealProp(ClassId::VRecBackBearing, RecBackBearingProp::Azimuth, 2.15),
          RealProp(ClassId::VRecBackBearing, RecBackBearingProp::Horizontal, 0.0),
          IntProp(ClassId::VRecBackBearing, RecBackBearingProp::Calc, 1),
          RealProp(ClassId::VRecBackBearing, RecBackBearingProp::CalcAzimuth, 2.1501),
          TextProp(ClassId::VRecBackBearing, RecBackBearingProp::SourcePointId, "1001"),
          TextProp(ClassId::VRecBackBearing, RecBackBearingProp::TargetPointId, "BS")}},
        {"ATMOS",
         ClassId::VRecAtmosphere,
         {RealProp(ClassId::VRecAtmosphere, RecAtmosphereProp::Pressure, 760.0),
          RealProp(ClassId::VRecAtmosphere, RecAtmosphereProp::Temperature, -12.5)}},
        {"LLHStn",
         ClassId::VRecLLHStation,
         {TextProp(ClassId::VRecLLHStation, RecLLHStationProp::PointId, "3001"),
          RealProp(ClassId::VRecLLHStation, RecLLHStationProp::Latitude, -0.59),
          RealProp(ClassId::VRecLLHStation, RecLLHStationProp::Longitude, 2.64),
          RealProp(ClassId::VRecLLHStation, RecLLHStationProp::Height, 58.21),
          RealProp(ClassId::VRecLLHStation, RecLLHStationProp::CollectionHeight, 1.8),
          TextProp(ClassId::VRecLLHStation, RecLLHStationProp::Description, "ROOF"),
          IntProp(ClassId::VRecLLHStation, RecLLHStationProp::Quality, 2),
          IntProp(ClassId::VRecLLHStation, RecLLHStationProp::Method, 5),
          TextProp(ClassId::VRecLLHStation, RecLLHStationProp::OriginalPointId, "GPS1")}},
        {"XFORM",
         ClassId::VRecTransform,
         {TextProp(ClassId::VRecTransform, RecTransformProp::FileName, "NZGD2000.xfm"),
          TextProp(ClassId::VRecTransform, RecTransformProp::Description, "New Zealand TM"),
          TextProp(ClassId::VRecTransform, RecTransformProp::DatumZone, "NZTM"),
          IntProp(ClassId::VRecTransform, RecTransformProp::InitCoordSetup, 1)}},
        {"WGS84LLH", ClassId::VRecWGS84LLH, GeodeticProps(ClassId::VRecWGS84LLH)},
        {"LocalLLH", ClassId::VRecLocalLLH, GeodeticProps(ClassId::VRecLocalLLH)},
        {"LINSTR",
         ClassId::VRecLevelInst,
         {IntProp(ClassId::VRecLevelInst, RecLevelInstProp::LevelType, 3),
          TextProp(ClassId::VRecLevelInst, RecLevelInstProp::Description, "DINI"),
          IntProp(ClassId::VRecLevelInst, RecLevelInstProp::SerialNum, 42),
          RealProp(ClassId::VRecLevelInst, RecLevelInstProp::Stadia, 100.0)}},
        {"LELEV",
         ClassId::VRecLevelElev,
         {TextProp(ClassId::VRecLevelElev, RecLevelElevProp::ReducedPointId, "9001"),
          TextProp(ClassId::VRecLevelElev, RecLevelElevProp::FeatureCode, "BENCH MARK"),
          RealProp(ClassId::VRecLevelElev, RecLevelElevProp::Elevation, 100.1234),
          TextProp(ClassId::VRecLevelElev, RecLevelElevProp::PointId, "BM1")}},
        {"LSTN",
         ClassId::VRecLevelStn,
         {IntProp(ClassId::VRecLevelStn, RecLevelStnProp::StationNumber, 7),
          TextProp(ClassId::VRecLevelStn, RecLevelStnProp::BsPointId, "BM1"),
          IntProp(ClassId::VRecLevelStn, RecLevelStnProp::TurningPtCount, 2)}},
        {"LOBS1W",
         ClassId::VRecLevelObs1,
         {TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::PointId, "TP1"),
          RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::Distance, 35.2),
          RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::MidWire, 1.4235),
          TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::FeatureCode, "PEG"),
          IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::StationNumber, 7),
          IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::IsABs, -1),
          IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::IsATP, 1),
          RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::VertOffset, 0.01)}},
        {"LOBS3W",
         ClassId::VRecLevelObs3,
         {TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::PointId, "TP2"),
          RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::Distance, 41.0),
          RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::MidWire, 1.5),
          TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::FeatureCode, "NAIL"),
          IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::StationNumber, 8),
          IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::IsABs, 0),
          IntProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::IsATP, 1),
          RealProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::VertOffset, NAN),
          RealProp(ClassId::VRecLevelObs3, RecLevelObs3Prop::TopWire, 1.705),
          RealProp(ClassId::VRecLevelObs3, RecLevelObs3Prop::LowWire, 1.295)}},
        {"OFFSET",
         ClassId::VRecLevelOffset,
         {RealProp(ClassId::VRecLevelOffset, RecLevelOffsetProp::VertOffset, -0.05)}},
    };
    // The table is built on the first call and lives until the program ends, so tests may hold
    // references into it. Its order does not change between calls, which lets a test match results
    // to cases by index.
    return kCases;
}

// GoogleTest makes a new fixture for each test, so a test starts with its own folder and database
// object.
struct StoredRecords : testing::Test {
    // A failed assertion here makes GoogleTest skip the test body but still run TearDown. Create
    // leaves the database open, so a test can make objects at once.
    void SetUp() override {
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->Create(folder.Path().c_str()));
    }
    // The null check is needed because this runs even when SetUp stopped on a missing database
    // object. Close is expected to succeed, so a test that closes the database itself should open
    // it again before it ends.
    void TearDown() override {
        if (db) {
            EXPECT_TRUE(db->Close());
        }
    }

    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // folder must outlast the database object that works in it.
    testkit::TempFolder folder{"rcdb"};
    rstest::Owned<VDB> db = rstest::Create<VDB>(ClassId::VDB);
};

// Every value set through the object server comes back from the store, the values of the
// record base level included; the line is the same before and after.
TEST_F(StoredRecords, EveryPropertyComesBack) {
    rstest::Owned<VVQXInfo> layout = rstest::Layout(1);
    // Holds what has to outlive the record: once a record is released its pointer is no longer
    // used, and after the reopening only the id leads back to it.
    struct Stored {
        int32_t id;
        std::vector<Prop> props;
        std::string line;
    };
    std::vector<Stored> stored;
    // Counts up with each case, so the records differ in number and type: the first gets number 1
    // and type 71, the second 2 and 72. A record read back under the wrong id would show in these
    // values.
    int32_t number = 1;
    for (const StoredCase& c : Cases()) {
        // Made by the database rather than by rstest::Create, so that the record belongs to the
        // store and has an object id there. The cast is not checked at run time and relies on the
        // class deriving from VRecBase.
        VRecBase* record = static_cast<VRecBase*>(db->CreateObject(c.classId, nullptr));
        ASSERT_NE(record, nullptr) << c.what;
        std::vector<Prop> props = Joined(BaseProps(number++), c.props);
        ASSERT_TRUE(SetProps(record, props)) << c.what;
        // The id and the line are taken while the record is still held, because ReleaseObject
        // gives the pointer back.
        int32_t id = rstest::GetInt(record, ClassId::VDBObject, dpObjectId);
        stored.push_back({id, props, rstest::Format(record, layout.get())});
        EXPECT_TRUE(db->ReleaseObject(record)) << c.what;
    }

    // Closing ends the session that created the records, so the reads below go through a newly
    // opened project. All records are released before this point.
    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(folder.Path().c_str()));
    // Index i pairs a stored entry with its case. This holds because the first loop adds exactly
    // one entry per case and a failed ASSERT there ends the test instead of skipping a case.
    for (size_t i = 0; i < stored.size(); ++i) {
        const StoredCase& c = Cases()[i];
        VRecBase* record = static_cast<VRecBase*>(db->GetObject(stored[i].id, 0));
        ASSERT_NE(record, nullptr) << c.what;
        // Checks that the store made an object of the class that was saved, which the static_cast
        // above cannot tell.
        EXPECT_EQ(record->GetMetaClass()->GetId(), c.classId) << c.what;
        // Tolerance 0 asks for equality: reals are stored as 8 bytes, so no rounding is
        // acceptable, unlike values that have passed through a text line.
        ExpectProps(record, stored[i].props, c.what, 0);
        EXPECT_EQ(rstest::Format(record, layout.get()), stored[i].line) << c.what;
        EXPECT_TRUE(db->ReleaseObject(record)) << c.what;
    }
}

using objtest::MemoryStream;

// The stored form of values: integers, enumerations and booleans as 4 bytes, reals as 8,
// strings as a 4-byte length and the characters (0 for no string), all little-endian.
void AppendBytes(std::string& out, const void* value, size_t size) {
    // Takes the bytes as they lie in memory, so the expected form is little-endian when the test
    // runs on a little-endian machine.
    out.append(static_cast<const char*>(value), size);
}

// Turns one property into the bytes expected in the stream. The text "MS" gives 02 00 00 00 and
// then the two characters, six bytes in all; the integer 2 gives 02 00 00 00.
void AppendStored(std::string& out, const Prop& p) {
    switch (p.kind) {
    case Prop::Text: {
        // The test kit writes a missing string as "<null>". It becomes a zero length with no
        // characters after it, so the marker text itself must not reach the expected bytes.
        uint32_t length = p.text == "<null>" ? 0 : static_cast<uint32_t>(p.text.size());
        AppendBytes(out, &length, 4);
        out += p.text == "<null>" ? "" : p.text;
        break;
    }
    case Prop::Real:
        // A NAN is appended with its bit pattern, and the later comparison is by bytes, so a
        // missing real has to be stored with that same pattern.
        AppendBytes(out, &p.value[0], 8);
        break;
    case Prop::Triple:
        // The three coordinates lie next to each other in the array, 3 * 8 = 24 bytes, and go out
        // in one piece.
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
        // Kept apart from the case's own values because storedOrder holds indexes into c.props
        // alone; in a joined list they would point six entries too early.
        std::vector<Prop> base = BaseProps(5);
        // The null test comes first and && stops there, so SetProps does not run on a record that
        // could not be created.
        ASSERT_TRUE(record && SetProps(record.get(), base) && SetProps(record.get(), c.props)) << c.what;
        MemoryStream bytes;
        // The flag sets the direction: true for writing, false for the reading below. Persist is
        // the same method both ways, so a member handled in the wrong place would also pass a
        // plain write-and-read test; the byte comparison is what catches it.
        VPersistStream* stream = SvrCreatePersistStream(&bytes, true);
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(record->Persist(stream)) << c.what;
        // Only the persist stream goes here. The MemoryStream it worked on is a local of this loop
        // and keeps the bytes for the comparison and for reading back.
        stream->Destroy();

        std::string expected;
        for (const Prop& p : base)
            AppendStored(expected, p);
        // Without storedOrder the listed order is used. For an observation, i = 6 takes props[7],
        // the source point id, i = 7 takes props[8], and i = 8 comes back to props[6], the record
        // view.
        for (size_t i = 0; i < c.props.size(); ++i)
            AppendStored(expected, c.props[c.storedOrder.empty() ? i : c.storedOrder[i]]);
        // Has to stop the test when it fails, since substr(4) throws on fewer than four bytes.
        ASSERT_GE(bytes.Bytes().size(), 4u) << c.what;
        // For the target record this compares 26 bytes of base values and 8 for the height, 34 in
        // all, behind the 4-byte id. The id is left out because it is not one of the values set
        // here. A difference in length fails as well, so an extra stored member is noticed.
        EXPECT_EQ(bytes.Bytes().substr(4), expected) << c.what; // after the object id

        // Read back into a record made for loading, the same values.
        rstest::Owned<VRecBase> back(static_cast<VRecBase*>(record->GetMetaClass()->CreateObject(nullptr)));
        ASSERT_NE(back, nullptr);
        // Reading has to start again at the object id; without this the stream would still stand
        // at the end of what was written.
        bytes.Rewind();
        stream = SvrCreatePersistStream(&bytes, false);
        EXPECT_TRUE(back->Persist(stream)) << c.what;
        stream->Destroy();
        // The base values and the record's own are checked separately, as they were set. Both must
        // come from the stream, because nothing was set on this record.
        ExpectProps(back.get(), base, c.what, 0);
        ExpectProps(back.get(), c.props, c.what, 0);
    }
}

// Copy takes every value from a record of the same class and refuses any other.
TEST(RecordCopy, EveryPropertyFromTheSameClassOnly) {
    // A note is not among the classes in Cases(), so it can serve as the foreign record for all of
    // them.
    rstest::Owned<VRecBase> other = rstest::Create<VRecBase>(ClassId::VRecNote);
    for (const StoredCase& c : Cases()) {
        rstest::Owned<VRecBase> source = rstest::Create<VRecBase>(c.classId);
        rstest::Owned<VRecBase> target = rstest::Create<VRecBase>(c.classId);
        ASSERT_TRUE(source && target) << c.what;
        // The base values are included, so Copy is expected to carry record number, type and
        // derivation code along with the record's own values.
        std::vector<Prop> props = Joined(BaseProps(9), c.props);
        ASSERT_TRUE(SetProps(source.get(), props)) << c.what;
        // The refusal is tried both ways, a note into the record and the record into a note,
        // because each class answers for its own Copy. Sharing the VRecBase level is not enough
        // for a copy.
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
    // The 36 characters are wider than the id and text fields set below, which the length check in
    // the loop confirms for each case.
    const std::string kLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Only the over-long texts are set; the other fields stay as in a new record, so the plain
    // record made in the loop differs from the wide one in these texts alone.
    struct WideCase {
        const char* what;
        uint32_t classId;
        std::vector<Prop> props;
    };
    const WideCase kCases[] = {
        {"header", ClassId::VRecHeader, {TextProp(ClassId::VRecHeader, RecHeaderProp::Version, kLong)}},
        {"instrument",
         ClassId::VRecInstrument,
         {TextProp(ClassId::VRecInstrument, RecInstrumentProp::EdmDescription, kLong)}},
        {"station",
         ClassId::VRecStation,
         {TextProp(ClassId::VNEEBase, NEEBaseProp::PointId, kLong),
          TextProp(ClassId::VRecStation, RecStationProp::StationDescription, kLong)}},
        {"OBS",
         ClassId::VRecObservation,
         {TextProp(ClassId::VRecObservation, RecObservationProp::SourcePointId, kLong),
          TextProp(ClassId::VRecObservation, RecObservationProp::FeatureCode, kLong)}},
        {"OBS MC",
         ClassId::VRecObservationMC,
         {TextProp(ClassId::VRecObservationMC, RecObservationProp::TargetPointId, kLong)}},
        {"SET",
         ClassId::VRecSetObservations,
         {TextProp(ClassId::VRecSetObservations, RecSetObservationsProp::SourcePointId, kLong)}},
        {"POS",
         ClassId::VRecPosition,
         {TextProp(ClassId::VNEEBase, NEEBaseProp::PointId, kLong),
          TextProp(ClassId::VRecPosition, RecPositionProp::FeatureCode, kLong)}},
        {"RED",
         ClassId::VRecReducedMeas,
         {TextProp(ClassId::VRecReducedMeas, RecReducedMeasProp::SourcePointId, kLong)}},
        {"BKB",
         ClassId::VRecBackBearing,
         {TextProp(ClassId::VRecBackBearing, RecBackBearingProp::TargetPointId, kLong)}},
        {"LLHStn",
         ClassId::VRecLLHStation,
         {TextProp(ClassId::VRecLLHStation, RecLLHStationProp::Description, kLong)}},
        {"XFORM",
         ClassId::VRecTransform,
         {TextProp(ClassId::VRecTransform, RecTransformProp::FileName, kLong),
          TextProp(ClassId::VRecTransform, RecTransformProp::DatumZone, kLong)}},
        {"LocalLLH",
         ClassId::VRecLocalLLH,
         {TextProp(ClassId::VRecLocalLLH, RecGeodeticProp::OriginalPointId, kLong)}},
        {"LINSTR",
         ClassId::VRecLevelInst,
         {TextProp(ClassId::VRecLevelInst, RecLevelInstProp::Description, kLong)}},
        {"LELEV",
         ClassId::VRecLevelElev,
         {TextProp(ClassId::VRecLevelElev, RecLevelElevProp::PointId, kLong)}},
        {"LSTN", ClassId::VRecLevelStn, {TextProp(ClassId::VRecLevelStn, RecLevelStnProp::BsPointId, kLong)}},
        {"LOBS3W",
         ClassId::VRecLevelObs3,
         {TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::PointId, kLong),
          TextProp(ClassId::VRecLevelObs1, RecLevelObs1Prop::FeatureCode, kLong)}},
    };
    // Both layouts are needed because their field widths differ, and with them the length of the
    // cut line. The short station line has 64 columns, the long one 100.
    for (int32_t vqxType : {0, 1}) {
        rstest::Owned<VVQXInfo> layout = rstest::Layout(vqxType);
        for (const WideCase& c : kCases) {
            rstest::Owned<VRecBase> plain = rstest::Create<VRecBase>(c.classId);
            rstest::Owned<VRecBase> wide = rstest::Create<VRecBase>(c.classId);
            ASSERT_TRUE(plain && wide && SetProps(wide.get(), c.props)) << c.what;
            // The whole line, with the long texts uncut. For the short station that is 4 + 36 + 30
            // + 10 + 36 = 116 characters.
            std::string full = rstest::Format(wide.get(), layout.get());
            // The line of a new record is padded to its field widths, so its length is that of the
            // layout: 64 for the short station.
            std::string nominal = rstest::Format(plain.get(), layout.get());
            // Guards the test itself: if no field ran over its width, the full and cut lines would
            // be equal and the sizes tried below would prove nothing.
            ASSERT_GT(full.size(), nominal.size()) << c.what;
            // The line that fits: every over-long field cut to its width (the nominal length).
            char cut[kRecordLineSize];
            // A line needs one more byte for its terminator, so a size equal to its length is just
            // one too small. With 116 bytes for the 116 characters of the short station, the
            // record has to fall back to the cut line of 64.
            wide->FormatLine(cut, static_cast<uint32_t>(full.size()), layout.get());
            EXPECT_EQ(strlen(cut), nominal.size()) << c.what << ", layout " << vqxType;
            // Adds the record and layout to failures reported from inside the helper, which is
            // called for many sizes and does not receive the case name.
            SCOPED_TRACE(std::string(c.what) + ", layout " + std::to_string(vqxType));
            // Runs from a buffer with room for the terminator alone to the first one that holds
            // the full line, 1 to 117 for the short station. That covers sizes too small even for
            // the cut line, those that take the cut line, and the change to the full line at
            // full.size() + 1.
            for (uint32_t size = 1; size <= full.size() + 1; ++size)
                ExpectFormatKeepsToBuffer(wide.get(), layout.get(), full, cut, size);
        }
    }
}

} // namespace
