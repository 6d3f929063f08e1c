// Round trips through the data-collector exporters and the data-collector importer on real
// project folders, as tables: every record kind a layout carries (a record with a value in
// every property and one with every value null), written by the raw-data exporter of each
// layout in metres, international feet and US survey feet, with derivation codes of every
// source (none, typed, "XD" of the text-format importer, a card importer's face code, "MC"),
// comes back as its own kind, each value within half a unit of the last decimal the line
// writes it with and each null as null; the reduced-point exporters' records likewise.
//
// The test takes the written resolution from the file itself: a value is looked for in its
// record's line as the test's own conversion of it (0.3048 m to the international foot,
// 1200/3937 m to the US survey foot, 180/pi degrees to the radian) printed with as many
// decimals as the line shows, so a value that is cut instead of rounded, converted twice or
// read from another column is found wanting.
#include "xcsupport.h"

#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"
#include "recschema/neebase.h"
#include "recschema/recbase.h"
#include "recschema/lists.h"
#include "recschema/recgeodetic.h"
#include "recschema/recposition.h"
#include "recschema/recgpssetup.h"
#include "recschema/recinstrument.h"
#include "recschema/recsetobservations.h"
#include "recschema/recjob.h"
#include "recschema/rectransform.h"
#include "recschema/recgpsobs.h"

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <stdio.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;
const double kRadiansPerDegree = kPi / 180;

// The record classes of the data-collector codes (the header and the scale record aside: the
// exporters write lines of their own for them), the transformation and the
// measured-and-corrected observation.
const uint32_t kCarried[] = {
    ClassId::VRecInstrument,
    ClassId::VRecStation,
    ClassId::VRecTarget,
    ClassId::VRecCollimation,
    ClassId::VRecAtmosphere,
    ClassId::VRecBackBearing,
    ClassId::VRecPosition,
    ClassId::VRecObservation,
    ClassId::VRecJob,
    ClassId::VRecReducedMeas,
    ClassId::VRecSetObservations,
    ClassId::VRecNote,
    ClassId::VRecGPSInst,
    ClassId::VRecGPSStation,
    ClassId::VRecGPSObs,
    ClassId::VRecGPSRedMeas,
    ClassId::VRecGPSPosition,
    ClassId::VRecGPSProj,
    ClassId::VRecGPSVertAdj,
    ClassId::VRecGPS,
    ClassId::VRecRoadStation,
    ClassId::VRecRoadPosition,
    ClassId::VRecRoadCheck,
    ClassId::VRecRoadName,
    ClassId::VRecHorizAlign,
    ClassId::VRecHorizPoint,
    ClassId::VRecHorizStrt,
    ClassId::VRecHorizArc,
    ClassId::VRecHorizSpiral,
    ClassId::VRecVertAlign,
    ClassId::VRecCircVC,
    ClassId::VRecParabVC,
    ClassId::VRecVertPoint,
    ClassId::VRecCrossSect,
    ClassId::VRecTemplate,
    ClassId::VRecTemplOffset,
    ClassId::VRecTemplGrade,
    ClassId::VRecTemplSlope,
    ClassId::VRecAppSuperElev,
    ClassId::VRecDefSuperElev,
    ClassId::VRecTemplElement,
    ClassId::VRecTemplSSlope,
    ClassId::VRecGPSHorizAdj,
    ClassId::VRecGPSAntenna,
    ClassId::VRecLevelInst,
    ClassId::VRecLevelElev,
    ClassId::VRecLevelStn,
    ClassId::VRecLevelObs1,
    ClassId::VRecLevelObs3,
    ClassId::VRecLevelOffset,
    ClassId::VRecGPSRObs,
    ClassId::VRecLLHStation,
    ClassId::VRecTransform,
    ClassId::VRecWGS84LLH,
    ClassId::VRecLocalLLH,
    ClassId::VRecObservationMC,
};

// The kinds the importer adds of its own: the scale line's record and the correction notes
// of the long layout, the notes the exporters write after a job line, and the copy of a
// rover instrument as base receiver before a GPS station.
bool IsAddedByTheImporter(uint32_t classId) {
    return classId == ClassId::VRecNote || classId == ClassId::VRecScale || classId == ClassId::VRecGPSInst;
}

// A string property set to the text, or to none.
void SetString(VRtti* record, uint32_t level, uint16_t index, const char* text) {
    VString* string = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    SvrSetPropValue(record, level, index, &string);
    if (string) string->Release();
}

struct Property {
    uint32_t level;
    uint16_t index;
    uint32_t type; // vtEnum for enumerations
    std::string label;
};

// What the format does not carry, by its own design: the short layout's SET line holds the
// source point and the count only; the antenna record's line holds one height, which reading
// gives both of its heights.
struct NotCarried {
    uint32_t classId;
    uint32_t level;
    uint16_t index;
    bool shortLayoutOnly;
};
const NotCarried kNotCarried[] = {
    {ClassId::VRecSetObservations, ClassId::VRecSetObservations, RecSetObservationsProp::SetNumber, true},
    {ClassId::VRecSetObservations, ClassId::VRecSetObservations, RecSetObservationsProp::BadMarker, true},
    {ClassId::VRecSetObservations, ClassId::VRecSetObservations, RecSetObservationsProp::ReturnSight, true},
    {ClassId::VRecSetObservations, ClassId::VRecSetObservations, RecSetObservationsProp::ObservationOrder,
     true},
    {ClassId::VRecGPSAntenna, ClassId::VRecGPSAntenna, RecGPSAntennaProp::SecondAntennaHeight, false},
};

// The instrument's prism constant is carried in metres whatever the file's distance unit.
bool InMetresAlways(uint32_t level, uint16_t index) {
    return level == ClassId::VRecInstrument && index == RecInstrumentProp::PrismConstant;
}

bool IsCarried(uint32_t classId, uint32_t level, uint16_t index, bool shortLayout) {
    for (const NotCarried& n : kNotCarried)
        if (n.classId == classId && n.level == level && n.index == index &&
            (shortLayout || !n.shortLayoutOnly))
            return false;
    return true;
}

// The properties a line carries: those of every level below the record base, the working
// point ids (category 8) aside, which the line gives the recorded ids' values.
std::vector<Property> PropertiesOf(uint32_t classId) {
    std::vector<Property> properties;
    for (VMetaClass* meta = SvrGetMetaClass(classId); meta && meta->GetId() != ClassId::VRecBase;
         meta = meta->GetBase())
        for (uint16_t k = 0; k < meta->GetPropCount(); ++k) {
            std::string label = meta->GetPropLabel(k);
            if ((meta->GetPropCategory(k) & 0xF) >= 8 || label == "Record View") continue;
            // The job record states the field book's settings and the file it came from.
            if (classId == ClassId::VRecJob && k != RecJobProp::JobId && k != RecJobProp::PointIdType)
                continue;
            properties.push_back(
                {meta->GetId(), k, meta->IsPropEnum(k) ? uint32_t(vtEnum) : meta->GetPropType(k), label});
        }
    return properties;
}

bool IsDistance(uint32_t type) {
    return TyIsBaseTypeOf(vtDist, type);
}
bool IsAngle(uint32_t type) {
    return TyIsBaseTypeOf(vtAngle, type);
}

// A value of the type for the k-th property, distinct from its neighbours' and short enough
// for the 10 columns of the short layout in every unit.
double ValueFor(uint32_t type, size_t k) {
    if (IsDistance(type)) return 1234.5678 + 11.1111 * static_cast<double>(k);
    if (type == vtLat || type == vtLon) return 0.9 + 0.0123 * static_cast<double>(k);
    if (IsAngle(type)) return 0.2 + 0.0731 * static_cast<double>(k);
    if (type == vtPress) return 700.5 + static_cast<double>(k);
    if (type == vtTemp) return 15.25 + static_cast<double>(k);
    return 1.2345 + 0.0617 * static_cast<double>(k);
}

// A value as the test reads it back: text, an integer, or up to three reals (NaN: null).
struct Value {
    std::string text;
    uint32_t integer = 0;
    double reals[3] = {NAN, NAN, NAN};
    int count = 0; // reals held
};

Value Read(VRtti* record, const Property& p) {
    Value value;
    uint32_t root = p.type == vtEnum ? uint32_t(vtEnum) : TyGetBaseType(p.type);
    if (root == vtString) {
        value.text = rdtest::TextOf(record, p.level, p.index);
    } else if (root == vtReal || root == vtLLH || root == vtXYZ) {
        value.count = root == vtReal ? 1 : 3;
        double raw[3];
        SvrGetPropValue(record, p.level, p.index, raw);
        for (int k = 0; k < value.count; ++k)
            value.reals[k] = TyIsNull(vtReal, &raw[k]) ? NAN : raw[k];
    } else {
        SvrGetPropValue(record, p.level, p.index, &value.integer);
    }
    return value;
}

// Every property set (valued) or made null (strings none, numbers null, enumerations the null
// value where the property takes it).
void Fill(VRtti* record, uint32_t classId, bool valued) {
    std::vector<Property> properties = PropertiesOf(classId);
    for (size_t k = 0; k < properties.size(); ++k) {
        const Property& p = properties[k];
        uint32_t root = p.type == vtEnum ? uint32_t(vtEnum) : TyGetBaseType(p.type);
        if (root == vtString) {
            SetString(record, p.level, p.index, valued ? std::to_string(10 + k % 90).c_str() : nullptr);
        } else if (root == vtReal) {
            double value = ValueFor(p.type, k);
            if (!valued) TySetNull(vtReal, &value);
            SvrSetPropValue(record, p.level, p.index, &value);
        } else if (root == vtLLH || root == vtXYZ) {
            double values[3] = {0.9, -0.5, 123.4567};
            if (root == vtXYZ) values[0] = 1234.5678, values[1] = 2345.6789, values[2] = 34.5678;
            for (double& v : values)
                if (!valued) TySetNull(vtReal, &v);
            SvrSetPropValue(record, p.level, p.index, values);
        } else {
            uint32_t value = valued ? 1 : (root == vtEnum ? kNullEnumValue : 0);
            SvrSetPropValue(record, p.level, p.index, &value);
        }
    }
}

// The transformation record names the fixtures' transformation file, which the importer
// opens; it has no null form.
void FillTransform(VRtti* record) {
    rdtest::SetText(record, ClassId::VRecTransform, RecTransformProp::FileName, "harbour");
    rdtest::SetText(record, ClassId::VRecTransform, RecTransformProp::Description, "Harbour Road grids");
    rdtest::SetText(record, ClassId::VRecTransform, RecTransformProp::DatumZone, "Site A");
    uint32_t one = 1;
    SvrSetPropValue(record, ClassId::VRecTransform, RecTransformProp::InitCoordSetup, &one);
}

// How the units of the file relate to the internal units.
struct FileUnits {
    double metresPerUnit;
    double unitsPerRadian = 180 / kPi;
};

// The text of the value in the line's unit with the most decimals (at most 12) that the line
// shows; the decimals found, or -1 when the value is not in the line at all.
int DecimalsShown(const std::string& line, double lineValue) {
    for (int decimals = 12; decimals >= 0; --decimals) {
        char text[64];
        snprintf(text, sizeof text, "%.*f", decimals, lineValue);
        if (line.find(text) != std::string::npos) return decimals;
    }
    return -1;
}

// One real compared: null stays null; a value is in its line as the test converts it and
// comes back within half a unit of the last decimal shown there.
void ExpectReal(const std::string& what, const std::string& line, uint32_t type, int part, double before,
                double after, const FileUnits& units) {
    if (isnan(before) || TyIsNull(vtReal, &before)) {
        EXPECT_TRUE(isnan(after)) << what << ": a null came back as " << after;
        return;
    }
    bool distance = IsDistance(type) || (type == vtLLH && part == 2) || type == vtXYZ;
    bool angle = IsAngle(type) || (type == vtLLH && part < 2);
    double factor = distance ? 1 / units.metresPerUnit : angle ? units.unitsPerRadian : 1;
    int decimals = DecimalsShown(line, before * factor);
    ASSERT_GE(decimals, 0) << what << ": " << before * factor << " is not in its line\n" << line;
    double tolerance = 0.5 * pow(10.0, -decimals) / factor * (1 + 1e-9) + 1e-12 * fabs(before);
    EXPECT_NEAR(after, before, tolerance) << what << " (" << decimals << " decimals in its line)\n" << line;
}

double NanForNull(double value) {
    return TyIsNull(vtReal, &value) ? NAN : value;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The record lines of a raw-data file, in the order of the records: without the header, the
// scale line and the notes the exporters write after a job line.
std::vector<std::string> RecordLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (const std::string& line : LinesOf(bytes)) {
        if (line.compare(0, 2, "00") == 0 || line.compare(0, 4, "06NM") == 0 ||
            line.compare(0, 4, "13CC") == 0 || line.compare(0, 4, "13DU") == 0)
            continue;
        lines.push_back(line);
    }
    return lines;
}

struct UnitCase {
    const char* name;
    int32_t distanceUnit; // of the unit settings (DistUnits)
    FileUnits file;
};
const UnitCase kUnits[] = {
    {"metres", 0, {1.0}},
    {"international feet", 1, {0.3048}},
    {"US survey feet", 5, {1200.0 / 3937.0}},
};

struct LayoutCase {
    const char* name;
    uint32_t exporter;
};
const LayoutCase kLayouts[] = {{"short layout", ClassId::VExpVQX}, {"long layout", ClassId::VExpVQX57}};

// Derivation codes as records get them: none, typed, the text-format importer's, a card
// importer's face code, the data-collector importer's "MC".
const char* const kDerivations[] = {nullptr, "KI", "XD", "F1", "MC"};

class RoundTrip : public xctest::TextExportFolder {
protected:
    struct Kept {
        uint32_t classId;
        std::vector<Value> values;
    };

    // Every record of the raw data in record-number order (equal numbers in list order).
    std::vector<Kept> KeptRecords() {
        std::vector<Kept> kept;
        VObject* container = db->GetContainer(fieldBook->GetRawDataListId(), 0);
        auto* list = static_cast<VDBContainerBase*>(container);
        list->SetIndex(kRecNumKey);
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
            VObject* record = db->GetObject(id, 0);
            if (!record) continue;
            Kept k{record->GetMetaClass()->GetId(), {}};
            for (const Property& p : PropertiesOf(k.classId))
                k.values.push_back(Read(static_cast<VRtti*>(record), p));
            db->ReleaseObject(record);
            kept.push_back(k);
        }
        db->ReleaseObject(container);
        return kept;
    }
    // Takes every record out of the raw data and the store.
    void EmptyBook() {
        VObject* container = db->GetContainer(fieldBook->GetRawDataListId(), 0);
        auto* list = static_cast<VDBContainerBase*>(container);
        std::vector<int32_t> ids;
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
            ids.push_back(id);
        for (int32_t id : ids) {
            list->Remove(id);
            db->DeleteObject(id);
        }
        db->ReleaseObject(container);
    }
    // The book written by the exporter, emptied and read back by the importer, answered without
    // a box on the way.
    bool ExportAndImport(uint32_t exporter, const std::string& path, const std::string& what) {
        std::vector<std::string> boxes;
        uint32_t exported = 0, imported = 0;
        {
            rdtest::BoxWatcher watcher;
            exported = Export(exporter, path);
            EmptyBook();
            if (exported) imported = Import(path);
            boxes = watcher.Texts();
        }
        EXPECT_EQ(exported, 1u) << what << ": " << (boxes.empty() ? "" : boxes[0]);
        EXPECT_EQ(imported, 1u) << what << ": " << (boxes.empty() ? "" : boxes[0]);
        EXPECT_TRUE(boxes.empty()) << what << ": " << (boxes.empty() ? "" : boxes[0]);
        return exported == 1 && imported == 1;
    }
    // The records written, then read back, matched in order: each record finds the next record
    // of its kind; only kinds the importer adds may stand between.
    void ExpectBack(const std::vector<Kept>& written, const std::vector<Kept>& read,
                    const std::vector<std::string>& lines, const FileUnits& units, bool shortLayout,
                    const std::string& what) {
        ASSERT_EQ(lines.size(), written.size()) << what;
        size_t next = 0;
        for (size_t k = 0; k < written.size(); ++k) {
            const Kept& w = written[k];
            while (next < read.size() && read[next].classId != w.classId &&
                   IsAddedByTheImporter(read[next].classId))
                ++next;
            std::string record = what + ", record " + std::to_string(k + 1) + " (" +
                                 SvrGetMetaClass(w.classId)->GetDescription() + ")";
            ASSERT_LT(next, read.size()) << record << " did not come back\n" << lines[k];
            ASSERT_EQ(read[next].classId, w.classId)
                << record << " came back as " << SvrGetMetaClass(read[next].classId)->GetDescription();
            std::vector<Property> properties = PropertiesOf(w.classId);
            for (size_t p = 0; p < properties.size(); ++p) {
                if (!IsCarried(w.classId, properties[p].level, properties[p].index, shortLayout)) continue;
                const Value& before = w.values[p];
                const Value& after = read[next].values[p];
                std::string field = record + " " + properties[p].label;
                EXPECT_EQ(after.text, before.text) << field << "\n" << lines[k];
                EXPECT_EQ(after.integer, before.integer) << field << "\n" << lines[k];
                FileUnits carried =
                    InMetresAlways(properties[p].level, properties[p].index) ? FileUnits{1.0} : units;
                for (int part = 0; part < before.count; ++part)
                    ExpectReal(field, lines[k], properties[p].type, part, before.reals[part],
                               after.reals[part], carried);
            }
            ++next;
        }
    }
};

// One record of every kind, valued and null, through an exporter and back, in one unit.
struct ValueCase {
    LayoutCase layout;
    UnitCase unit;
};
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.layout.name << ", " << c.unit.name;
}
class RoundTripValues : public RoundTrip, public testing::WithParamInterface<ValueCase> {};

TEST_P(RoundTripValues, EveryValueComesBackWithinItsWrittenResolution) {
    const ValueCase& c = GetParam();
    std::string what = std::string(c.layout.name) + ", " + c.unit.name;
    ASSERT_TRUE(Units()->SetUnit(vtDist, c.unit.distanceUnit));
    uint32_t number = 0;
    for (uint32_t classId : kCarried)
        for (bool valued : {true, false}) {
            if (classId == ClassId::VRecTransform && !valued) continue;
            AddRawRecord(++number, classId, [&](VRtti* record) {
                if (classId == ClassId::VRecTransform)
                    FillTransform(record);
                else
                    Fill(record, classId, valued);
            });
        }
    std::vector<Kept> written = KeptRecords();
    std::string path = folder.File("roundtrip.vqx");
    ASSERT_TRUE(ExportAndImport(c.layout.exporter, path, what));
    ExpectBack(written, KeptRecords(), RecordLines(testkit::ReadFileBytes(path)), c.unit.file,
               c.layout.exporter == ClassId::VExpVQX, what);
}

INSTANTIATE_TEST_SUITE_P(BothLayoutsEveryUnit, RoundTripValues,
                         testing::Values(ValueCase{kLayouts[0], kUnits[0]}, ValueCase{kLayouts[0], kUnits[1]},
                                         ValueCase{kLayouts[0], kUnits[2]}, ValueCase{kLayouts[1], kUnits[0]},
                                         ValueCase{kLayouts[1], kUnits[1]},
                                         ValueCase{kLayouts[1], kUnits[2]}));

// Every kind with the derivation code of every source comes back as its own kind: "MC" in a
// line's derivation columns is the measured-and-corrected observation's alone.
class RoundTripKinds : public RoundTrip, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RoundTripKinds, EveryKindComesBackAsItselfWhateverItsDerivationCode) {
    const LayoutCase& layout = GetParam();
    uint32_t number = 0;
    std::vector<std::string> derivations;
    for (const char* derivation : kDerivations)
        for (uint32_t classId : kCarried) {
            if (classId == ClassId::VRecTransform && derivation) continue; // one per book
            derivations.push_back(derivation ? derivation : "none");
            AddRawRecord(++number, classId, [&](VRtti* record) {
                if (classId == ClassId::VRecTransform)
                    FillTransform(record);
                else
                    Fill(record, classId, true);
                SetString(record, ClassId::VRecBase, RecBaseProp::DerivationCode, derivation);
            });
        }
    std::vector<Kept> written = KeptRecords();
    std::string path = folder.File("kinds.vqx");
    ASSERT_TRUE(ExportAndImport(layout.exporter, path, layout.name));
    std::vector<Kept> read = KeptRecords();
    size_t next = 0;
    for (size_t k = 0; k < written.size(); ++k) {
        while (next < read.size() && read[next].classId != written[k].classId &&
               IsAddedByTheImporter(read[next].classId))
            ++next;
        ASSERT_LT(next, read.size()) << layout.name << ": record " << k + 1 << " did not come back";
        ASSERT_EQ(read[next].classId, written[k].classId)
            << layout.name << ": record " << k + 1 << ", "
            << SvrGetMetaClass(written[k].classId)->GetDescription() << " with derivation " << derivations[k]
            << ", came back as " << SvrGetMetaClass(read[next].classId)->GetDescription();
        ++next;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, RoundTripKinds, testing::Values(kLayouts[0], kLayouts[1]));

// Coordinates too wide for four decimals in a column (the short layout's 10 columns in feet)
// are rounded to the decimals the column holds, not cut: North 72811.0719 m is 238881.48262
// international feet, written 238881.483, and comes back within half a thousandth of a foot.
TEST_F(RoundTrip, CoordinatesWiderThanTheirColumnAreRounded) {
    const double kValues[][3] = {{72811.0719, 45678.1234, 123.4567}, {1234567.891, -987654.3219, -12.3456}};
    for (const LayoutCase& layout : kLayouts)
        for (const UnitCase& unit : kUnits) {
            std::string what = std::string(layout.name) + ", " + unit.name;
            TearDown();
            SetUp();
            ASSERT_TRUE(Units()->SetUnit(vtDist, unit.distanceUnit));
            uint32_t number = 0;
            for (const auto& values : kValues)
                AddRawRecord(++number, ClassId::VRecPosition, [&](VRtti* record) {
                    for (uint16_t k = 0; k < 3; ++k)
                        rdtest::SetReal(record, ClassId::VNEEBase, NEEBaseProp::Northing + k, values[k]);
                    SetString(record, ClassId::VNEEBase, NEEBaseProp::PointId,
                              std::to_string(number).c_str());
                });
            std::string path = folder.File("wide.vqx");
            ASSERT_TRUE(ExportAndImport(layout.exporter, path, what));
            std::vector<std::string> lines = RecordLines(testkit::ReadFileBytes(path));
            ASSERT_EQ(lines.size(), 2u) << what;
            std::vector<uint32_t> positions;
            for (const xctest::Row& row : Rows())
                if (row.classId == ClassId::VRecPosition) positions.push_back(row.number);
            ASSERT_EQ(positions.size(), 2u) << what;
            int width = layout.exporter == ClassId::VExpVQX ? 10 : 16;
            for (size_t r = 0; r < 2; ++r)
                for (uint16_t k = 0; k < 3; ++k) {
                    double inUnit = kValues[r][k] / unit.file.metresPerUnit;
                    char whole[64];
                    int integer = snprintf(whole, sizeof whole, "%.0f", inUnit);
                    int decimals = std::min(4, width - integer - 1);
                    char text[64];
                    snprintf(text, sizeof text, "%.*f", decimals, inUnit);
                    EXPECT_NE(lines[r].find(text), std::string::npos)
                        << what << ": " << text << " is not in the line\n"
                        << lines[r];
                    double back = RealOfRecord(positions[r], ClassId::VNEEBase,
                                               static_cast<uint16_t>(NEEBaseProp::Northing + k));
                    EXPECT_NEAR(back, kValues[r][k],
                                0.5 * pow(10.0, -decimals) * unit.file.metresPerUnit * (1 + 1e-9))
                        << what << " (" << decimals << " decimals)";
                }
        }
}

// The reduced-point exporters: each reduced point comes back from the data-collector importer
// as a position record (a grid project) or a WGS84 latitude-longitude record (a geographic
// one) with its id, its feature code and its coordinates within the resolution its line
// writes them with (the displayed value: the exporters write what the user sees), a null
// elevation or height as null.
TEST_F(RoundTrip, ReducedPointsComeBackFromBothReducedExporters) {
    const double kLatitude = 0.9, kLongitude = -0.5;
    for (uint32_t exporter : {ClassId::VExpRED41, ClassId::VExpRED57})
        for (const UnitCase& unit : kUnits)
            for (bool grid : {true, false}) {
                std::string what = std::string(exporter == ClassId::VExpRED41 ? "VQX41" : "VQX57") +
                                   " reduced points, " + unit.name + (grid ? ", grid" : ", geographic");
                TearDown();
                SetUp();
                if (!grid) SetProjectMode(true, false);
                ASSERT_TRUE(Units()->SetUnit(vtDist, unit.distanceUnit));
                double none;
                TySetNull(vtReal, &none);
                const double xyz[2][3] = {{1234.5678, 2345.6789, 34.5678}, {7654.3212, 6543.2109, none}};
                const double llh[2][3] = {{kLatitude, kLongitude, 123.4567},
                                          {kLatitude / 2, kLongitude / 2, none}};
                AddPoint("12", xyz[0], llh[0], "FENCE");
                AddPoint("34", xyz[1], llh[1], "");
                std::string path = folder.File("points.vqx");
                ASSERT_TRUE(ExportAndImport(exporter, path, what));
                std::vector<std::string> lines;
                for (const std::string& line : LinesOf(testkit::ReadFileBytes(path)))
                    if (line.compare(0, 2, grid ? "08" : "98") == 0) lines.push_back(line);
                uint32_t kind = grid ? ClassId::VRecPosition : ClassId::VRecWGS84LLH;
                std::vector<uint32_t> numbers;
                for (const xctest::Row& row : Rows())
                    if (row.classId == kind) numbers.push_back(row.number);
                ASSERT_EQ(numbers.size(), 2u) << what;
                ASSERT_EQ(lines.size(), 2u) << what;
                const char* const ids[] = {"12", "34"};
                for (size_t r = 0; r < 2; ++r) {
                    if (grid) {
                        EXPECT_EQ(TextOfRecord(numbers[r], ClassId::VNEEBase, NEEBaseProp::PointId), ids[r])
                            << what;
                        EXPECT_EQ(
                            TextOfRecord(numbers[r], ClassId::VRecPosition, RecPositionProp::FeatureCode),
                            r == 0 ? "FENCE" : "")
                            << what;
                        for (uint16_t k = 0; k < 3; ++k)
                            ExpectReal(
                                what + " coordinate " + std::to_string(k), lines[r], vtNorth, 0, xyz[r][k],
                                NanForNull(RealOfRecord(numbers[r], ClassId::VNEEBase,
                                                        static_cast<uint16_t>(NEEBaseProp::Northing + k))),
                                unit.file);
                    } else {
                        EXPECT_EQ(
                            TextOfRecord(numbers[r], ClassId::VRecWGS84LLH, RecGeodeticProp::OriginalPointId),
                            ids[r])
                            << what;
                        const uint16_t parts[] = {RecGeodeticProp::Latitude, RecGeodeticProp::Longitude,
                                                  RecGeodeticProp::Height};
                        for (int k = 0; k < 3; ++k)
                            ExpectReal(what + " part " + std::to_string(k), lines[r], vtLLH, k, llh[r][k],
                                       NanForNull(RealOfRecord(numbers[r], ClassId::VRecWGS84LLH, parts[k])),
                                       unit.file);
                    }
                }
            }
}

// A text format that both text-format exporters write and the text-format importer reads:
// a record of named fields, each ended by a comma, in one pass, the import and the export
// links naming the same properties.
struct TextRecord {
    const char* name;
    const char* identifier;
    uint32_t classId;
    std::vector<std::pair<const char*, const char*>> fields; // field, property label
};

void WriteTextFormat(xctest::Definition& d, const char* name, const char* fileType,
                     const std::vector<TextRecord>& imported, const std::vector<TextRecord>& exported) {
    d.Text("TDF Description", "File Type", fileType);
    d.Text("TDF Description", "Name", name);
    d.Text("TDF Description", "Extension", "txt");
    d.Text("Record", "Record ID", "Terminated");
    d.Text("Record", "Terminated By", "<END>");
    d.Flag("Record", "Multiline", 0);
    d.Text("Terminators::<END>", "Value", "013010");
    d.Flag("Field", "Fields Tagged", 0);
    d.Flag("Field", "Fields Variable", 0);
    d.Flag("Field", "Fields Optional", 0);
    d.Text("Seperator::Comma", "Value", "044");
    d.Text("SepGroups::Sep", "Seperators", "Comma,");
    for (bool importing : {true, false})
        for (const TextRecord& r : importing ? imported : exported) {
            std::string layout;
            for (const auto& field : r.fields) {
                layout += std::string(field.first) + ",";
                std::string section = std::string("Field::") + field.first;
                d.Text(section, "Tag", "");
                d.Flag(section, "Ignorecase", 0);
                d.Text(section, "FieldProp", "Terminated by");
                d.Text(section, "Fixed Length", "0");
                d.Text(section, "Terminatedby", "Comma");
                d.Text(section, "Data Type", "STRING");
                d.Text(section, "Setmissingto", "Null");
            }
            std::string record = std::string("Record::") + r.name;
            d.Text(record, "Identifier", r.identifier);
            d.Flag(record, "Ignorecase", 0);
            d.Flag(record, "Live", 0);
            d.Flag(record, "Variablefieldorder", 0);
            d.Text(record, "Record Layout", layout);
            d.Text(record, "Field Alias Layout", layout);
            std::string description = SvrGetMetaClass(r.classId)->GetDescription();
            if (importing) {
                std::string links = "Import::1::" + std::string(r.name) + "::" + description;
                for (const auto& field : r.fields)
                    d.Text(links, field.second, std::string("|") + r.name + "|  " + field.first);
            } else {
                std::string links = "Export::1::" + description + "::" + r.name;
                for (const auto& field : r.fields)
                    d.Text(links, field.first, "|" + description + "|  " + field.second);
            }
        }
    d.Close();
}

const TextRecord kTextStation = {"STN",
                                 "S",
                                 ClassId::VRecStation,
                                 {{"Id", "PointID"},
                                  {"N", "North"},
                                  {"E", "East"},
                                  {"Z", "Elev"},
                                  {"Code", "Feat Code"},
                                  {"Ht", "Theo Ht"}}};
const TextRecord kTextGps = {"GOBS",
                             "G",
                             ClassId::VRecGPSObs,
                             {{"Tp", "Trgt Pt ID"},
                              {"Sd", "Slp Dist"},
                              {"Va", "Vert Obs"},
                              {"Ha", "Hor Obs"},
                              {"Ant", "Antenna Height"},
                              {"Q", "Quality"},
                              {"M", "Method"}}};

// The text-format exporters and the text-format importer: the raw-data exporter's station and
// GPS observation lines, and the reduced-coordinate exporter's points read as positions, come
// back in every unit with each value within the resolution the text shows (the user's
// display precision) and each null, a null enumeration among them, as null.
TEST_F(RoundTrip, TextFormatsComeBackThroughTheTextImporter) {
    for (const UnitCase& unit : kUnits) {
        TearDown();
        SetUp();
        ASSERT_TRUE(Units()->SetUnit(vtDist, unit.distanceUnit));
        for (uint32_t type : {vtNorth, vtEast, vtElev, vtInstrHt, vtSDist, vtTargHt, vtHDist, vtVDist})
            Units()->SetUnit(type, unit.distanceUnit);
        // Angles in decimal degrees (auNDD), which the test converts as it does the lines'.
        for (uint32_t type : {vtAngle, vtHAng, vtVAng})
            Units()->SetUnit(type, 14);
        std::vector<TextRecord> raw = {kTextStation, kTextGps};
        const TextRecord position = {"PT",
                                     "P",
                                     ClassId::VRecPosition,
                                     {{"Id", "PointID"}, {"N", "North"}, {"E", "East"}, {"Z", "Elev"}}};
        const TextRecord reduced = {
            "PT",
            "P",
            ClassId::VRedCoord,
            {{"Id", "PointID"}, {"N", "XYZ Northing"}, {"E", "XYZ Easting"}, {"Z", "XYZ Elevation"}}};
        {
            xctest::Definition survey(definitions + "\\survey.tdf"), coords(definitions + "\\coords.tdf"),
                points(definitions + "\\points.tdf");
            WriteTextFormat(survey, "Survey", "Raw Data", raw, raw);
            WriteTextFormat(coords, "Coords", "Coordinate", {}, {reduced});
            WriteTextFormat(points, "Points", "Raw Data", {position}, {});
            uint32_t number = 0;
            for (bool valued : {true, false})
                for (uint32_t classId : {ClassId::VRecStation, ClassId::VRecGPSObs})
                    AddRawRecord(++number, classId, [&](VRtti* record) { Fill(record, classId, valued); });
            const double xyz[3] = {1234.5678, 2345.6789, 34.5678};
            AddPoint("12", xyz, xyz);
            std::vector<Kept> written = KeptRecords();
            std::string rawPath = folder.File("survey.txt"), pointsPath = folder.File("points.txt");
            {
                rdtest::BoxWatcher watcher;
                uint32_t exported = ExportText(ClassId::VExpTDF, rawPath, nullptr, "Survey");
                std::vector<std::string> seen = watcher.Texts();
                ASSERT_EQ(exported, 1u) << unit.name << ": " << (seen.empty() ? "" : seen[0]);
                ASSERT_EQ(ExportText(ClassId::VExpRedTDF, pointsPath, nullptr, "Coords"), 1u) << unit.name;
                EmptyBook();
                VXchange::Ctor creation = {{0}, nullptr, 0};
                rdtest::Owned<VObject> importer(SvrCreateObject(ClassId::VImpTDF, &creation));
                auto* text = static_cast<VImport*>(static_cast<VXchange*>(importer.get()));
                ASSERT_EQ(ImportTextWith(text, definitions, rawPath, "Survey"), 1u) << unit.name;
                ASSERT_EQ(ImportTextWith(text, definitions, pointsPath, "Points"), 1u) << unit.name;
                EXPECT_TRUE(watcher.Texts().empty()) << unit.name << ": " << watcher.Texts()[0];
            }
            std::vector<std::string> lines = LinesOf(testkit::ReadFileBytes(rawPath));
            std::vector<Kept> read = KeptRecords();
            // The importer puts a job record first for each file.
            std::vector<Kept> records;
            for (const Kept& k : read)
                if (k.classId != ClassId::VRecJob) records.push_back(k);
            ASSERT_EQ(records.size(), 5u) << unit.name;
            for (size_t k = 0; k < 4; ++k) {
                ASSERT_EQ(records[k].classId, written[k].classId) << unit.name;
                const TextRecord& format =
                    written[k].classId == ClassId::VRecStation ? kTextStation : kTextGps;
                std::vector<Property> properties = PropertiesOf(written[k].classId);
                for (size_t p = 0; p < properties.size(); ++p) {
                    bool linked = false;
                    for (const auto& field : format.fields)
                        linked = linked || properties[p].label == field.second;
                    if (!linked) continue;
                    std::string what =
                        std::string(unit.name) + ", " + format.name + " " + properties[p].label;
                    EXPECT_EQ(records[k].values[p].text, written[k].values[p].text) << what << "\n"
                                                                                    << lines[k];
                    EXPECT_EQ(records[k].values[p].integer, written[k].values[p].integer) << what << "\n"
                                                                                          << lines[k];
                    for (int part = 0; part < written[k].values[p].count; ++part)
                        ExpectReal(what, lines[k], properties[p].type, part, written[k].values[p].reals[part],
                                   records[k].values[p].reals[part], unit.file);
                }
            }
            ASSERT_EQ(records[4].classId, ClassId::VRecPosition) << unit.name;
            std::string pointLine = LinesOf(testkit::ReadFileBytes(pointsPath)).at(0);
            std::vector<Property> pointProperties = PropertiesOf(ClassId::VRecPosition);
            for (size_t p = 0; p < pointProperties.size(); ++p) {
                const Property& property = pointProperties[p];
                const Value& back = records[4].values[p];
                if (property.label == "PointID") {
                    EXPECT_EQ(back.text, "12") << unit.name;
                }
                if (property.level != ClassId::VNEEBase || property.index < NEEBaseProp::Northing ||
                    property.index > NEEBaseProp::Elevation)
                    continue;
                ExpectReal(std::string(unit.name) + " point " + property.label, pointLine, property.type, 0,
                           xyz[property.index - NEEBaseProp::Northing], back.reals[0], unit.file);
            }
        }
    }
}

// A GPS raw observation's WGS84 latitude and longitude in each angle unit of the file, both
// layouts: latitudes far beyond a quarter circle and longitudes of -420 and -180 degrees
// (values a damaged book may hold) come back each by itself, within the written resolution,
// neither taking anything of the other.
TEST_F(RoundTrip, GpsRawObservationLatitudeAndLongitudeComeBackEachByItself) {
    const struct {
        const char* name;
        int32_t angleUnit; // of the unit settings (auNGON, auNMIL, auNDD)
        double unitsPerRadian;
    } kAngles[] = {{"degrees", 14, 180 / kPi}, {"gons", 2, 200 / kPi}, {"mils", 4, 3200 / kPi}};
    const double kLatitudeLongitude[][2] = {
        {74.606627858583764, -420 * kRadiansPerDegree}, {31.594014696783677, -kPi}, {0.9, -0.5}, {-0.5, 3.0}};
    const std::vector<Property> properties = PropertiesOf(ClassId::VRecGPSRObs);
    for (const LayoutCase& layout : kLayouts)
        for (const auto& angle : kAngles) {
            std::string what = std::string(layout.name) + ", " + angle.name;
            TearDown();
            SetUp();
            ASSERT_TRUE(Units()->SetUnit(vtAngle, angle.angleUnit)) << what;
            uint32_t number = 0;
            for (const auto& point : kLatitudeLongitude)
                AddRawRecord(++number, ClassId::VRecGPSRObs, [&](VRtti* record) {
                    Fill(record, ClassId::VRecGPSRObs, true);
                    SvrSetPropValue(record, ClassId::VRecGPSRObs, RecGPSRObsProp::Latitude, &point[0]);
                    SvrSetPropValue(record, ClassId::VRecGPSRObs, RecGPSRObsProp::Longitude, &point[1]);
                });
            std::vector<Kept> written = KeptRecords();
            std::string path = folder.File("grobs.vqx");
            ASSERT_TRUE(ExportAndImport(layout.exporter, path, what));
            std::vector<std::string> lines = RecordLines(testkit::ReadFileBytes(path));
            std::vector<Kept> read;
            for (const Kept& k : KeptRecords())
                if (k.classId == ClassId::VRecGPSRObs) read.push_back(k);
            ASSERT_EQ(read.size(), written.size()) << what;
            for (size_t r = 0; r < written.size(); ++r)
                for (size_t p = 0; p < properties.size(); ++p) {
                    if (properties[p].type != vtLat && properties[p].type != vtLon) continue;
                    ExpectReal(what + ", record " + std::to_string(r + 1) + " " + properties[p].label,
                               lines[r], properties[p].type, 0, written[r].values[p].reals[0],
                               read[r].values[p].reals[0], FileUnits{1.0, angle.unitsPerRadian});
                }
        }
}

} // namespace
