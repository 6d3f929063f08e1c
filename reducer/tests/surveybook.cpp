// The record builders and the run of the reducer's whole-book tests.
#include "surveybook.h"

#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "reducer/reducer.h"
#include "recschema/neebase.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recobservation.h"
#include "recschema/recreducedmeas.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"
#include "recschema/redcoord.h"

#include <fstream>
#include <sstream>

namespace rdtest {

namespace {

// Radians per degree: the builders take angles in degrees and store them in radians, so 90 becomes
// about 1.5708.
constexpr double kDeg = 3.14159265358979323846 / 180;

} // namespace

// A file that cannot be opened gives an empty map and no error, so a caller should check that it
// got the rows it expects.
std::map<std::string, std::vector<double>> ReadTable(const std::string& fileName, const std::string& tag) {
    std::map<std::string, std::vector<double>> rows;
    std::ifstream file(std::string(TEST_DATA_DIR) + "\\" + fileName);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string lineTag, id;
        // Blank lines, lines with a tag but no id, and lines of other tags are passed over.
        if (!(fields >> lineTag >> id) || lineTag != tag) continue;
        std::vector<double> values;
        // Reading stops at the first field that is not a number, so "1.5 2 # 3" yields 1.5 and 2.
        // Rows may differ in length.
        for (double value; fields >> value;)
            values.push_back(value);
        // Assignment, not insertion: when an id occurs twice under the tag, the later line
        // replaces the earlier.
        rows[id] = values;
    }
    return rows;
}

// Each property is addressed by the class that declares it: the instrument height belongs to the
// station record, the ids and coordinates to its base VNEEBase. Both ids get the same text.
void SurveyBook::Station(uint32_t number, const char* id, double n, double e, double h,
                         double instrumentHeight) {
    AddRawRecord(number, ClassId::VRecStation, [&](VRtti* r) {
        SetReal(r, ClassId::VRecStation, RecStationProp::TheodoliteHeight, instrumentHeight);
        SetText(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, id);
        SetText(r, ClassId::VNEEBase, NEEBaseProp::PointId, id);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Northing, n);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Easting, e);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Elevation, h);
    });
}

// No coordinates are written here. The run puts its results in the record's Calc properties, such
// as CalcNorthing, which a test reads back with RecordReal.
void SurveyBook::CalcStation(uint32_t number, const char* id, double instrumentHeight) {
    AddRawRecord(number, ClassId::VRecStation, [&](VRtti* r) {
        SetReal(r, ClassId::VRecStation, RecStationProp::TheodoliteHeight, instrumentHeight);
        SetText(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, id);
        SetText(r, ClassId::VNEEBase, NEEBaseProp::PointId, id);
        SetU32(r, ClassId::VRecStation, RecStationProp::Calc, 1);
    });
}

// The class id only chooses the record to create; the values go in through VNEEBase, so the class
// must derive from it. Unlike Station, this leaves PointId unset.
void SurveyBook::Point(uint32_t number, uint32_t classId, const char* id, double n, double e, double h) {
    AddRawRecord(number, classId, [&](VRtti* r) {
        SetText(r, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, id);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Northing, n);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Easting, e);
        SetReal(r, ClassId::VNEEBase, NEEBaseProp::Elevation, h);
    });
}

// The height serves the shots numbered after it: in the solver tests one Target at record 2
// applies to observations 3, 4 and 5.
void SurveyBook::Target(uint32_t number, double height) {
    AddRawRecord(number, ClassId::VRecTarget,
                 [&](VRtti* r) { SetReal(r, ClassId::VRecTarget, RecTargetProp::TargetHeight, height); });
}

// The pair orients the circle at the station: with azimuth 40 and reading 10, a later reading of
// 100 there means azimuth 100 + 40 - 10 = 130.
void SurveyBook::BackBearing(uint32_t number, const char* from, const char* to, double azimuth,
                             double reading, bool calculated) {
    AddRawRecord(number, ClassId::VRecBackBearing, [&](VRtti* r) {
        const uint32_t bk = ClassId::VRecBackBearing;
        SetText(r, bk, RecBackBearingProp::SourceReducedId, from);
        SetText(r, bk, RecBackBearingProp::TargetReducedId, to);
        // The null test is made on the argument as given, before the conversion to radians, and a
        // null leaves the property as the new record has it.
        if (!IsNullReal(azimuth)) SetReal(r, bk, RecBackBearingProp::Azimuth, azimuth * kDeg);
        SetReal(r, bk, RecBackBearingProp::Horizontal, reading * kDeg);
        if (calculated) SetU32(r, bk, RecBackBearingProp::Calc, 1);
    });
}

void SurveyBook::Observation(uint32_t number, const char* from, const char* to, double horizontal,
                             double vertical, double slope, uint32_t view) {
    AddRawRecord(number, ClassId::VRecObservation, [&](VRtti* r) {
        const uint32_t ob = ClassId::VRecObservation;
        SetText(r, ob, RecObservationProp::SourceReducedId, from);
        SetText(r, ob, RecObservationProp::TargetReducedId, to);
        SetText(r, ob, RecObservationProp::TargetPointId, to);
        SetReal(r, ob, RecObservationProp::Horizontal, horizontal * kDeg);
        SetReal(r, ob, RecObservationProp::Vertical, vertical * kDeg);
        // The slope is stored without scaling, so a caller can pass the REAL null to build an
        // observation that has no distance.
        SetReal(r, ob, RecObservationProp::SlopeDistance, slope);
        if (view) SetU32(r, ob, RecObservationProp::RecordView, view);
    });
}

// A view or antenna height of 0 is not written, so the record keeps its initial value; an explicit
// 0 cannot be stored through this builder.
void SurveyBook::GpsObservation(uint32_t number, const char* from, const char* to, double azimuth,
                                double zenith, double slope, uint32_t view, double antennaHeight) {
    AddRawRecord(number, ClassId::VRecGPSObs, [&](VRtti* r) {
        const uint32_t go = ClassId::VRecGPSObs;
        SetText(r, go, RecGPSObsProp::ReducedSourceId, from);
        SetText(r, go, RecGPSObsProp::ReducedTargetId, to);
        SetReal(r, go, RecGPSObsProp::SlopeDistance, slope);
        SetReal(r, go, RecGPSObsProp::VerticalObs, zenith * kDeg);
        SetReal(r, go, RecGPSObsProp::HorizontalObs, azimuth * kDeg);
        if (antennaHeight) SetReal(r, go, RecGPSObsProp::AntennaHeight, antennaHeight);
        if (view) SetU32(r, go, RecGPSObsProp::RecordView, view);
    });
}

// This record class takes the same property indices as a plain observation, but under its own
// class id; passing VRecObservation here would address another class.
void SurveyBook::MeasuredAndCorrected(uint32_t number, const char* from, const char* to, double azimuth,
                                      double zenith, double slope) {
    AddRawRecord(number, ClassId::VRecObservationMC, [&](VRtti* r) {
        const uint32_t mc = ClassId::VRecObservationMC;
        SetText(r, mc, RecObservationProp::SourceReducedId, from);
        SetText(r, mc, RecObservationProp::TargetReducedId, to);
        SetReal(r, mc, RecObservationProp::Horizontal, azimuth * kDeg);
        SetReal(r, mc, RecObservationProp::Vertical, zenith * kDeg);
        SetReal(r, mc, RecObservationProp::SlopeDistance, slope);
    });
}

void SurveyBook::Reduced(uint32_t number, const char* from, const char* to, double azimuth, double hd,
                         double vd, const char* derivation) {
    AddRawRecord(number, ClassId::VRecReducedMeas, [&](VRtti* r) {
        const uint32_t rm = ClassId::VRecReducedMeas;
        SetText(r, rm, RecReducedMeasProp::SourceReducedId, from);
        SetText(r, rm, RecReducedMeasProp::TargetReducedId, to);
        SetReal(r, rm, RecReducedMeasProp::Azimuth, azimuth * kDeg);
        SetReal(r, rm, RecReducedMeasProp::HorizontalDistance, hd);
        SetReal(r, rm, RecReducedMeasProp::VerticalDistance, vd);
        // The derivation code is declared by the common record base, hence the different class id;
        // null leaves it untouched.
        if (derivation) SetText(r, ClassId::VRecBase, RecBaseProp::DerivationCode, derivation);
    });
}

// A new reducer serves each run, but the progress member is shared, so its recorded calls belong
// to the fixture and not to one run. 99 means that no reducer could be created.
uint32_t SurveyBook::Reduce() {
    Owned<VReducer> reducer(static_cast<VReducer*>(SvrCreateObject(ClassId::VReducer, nullptr)));
    return reducer ? reducer->Reduce(fieldBookId, project, db.get(), &progress, nullptr) : 99;
}

// The map is keyed by point id, so two stored points of the same name show as one, the later in
// the list. A test that cares about duplicates must count PointListIds instead.
std::map<std::string, ReducedXYZ> SurveyBook::ReducedPoints() {
    std::map<std::string, ReducedXYZ> points;
    for (int32_t id : PointListIds()) {
        VObject* point = db->GetObject(id, 0);
        if (!point) continue;
        double xyz[3];
        TripleOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
        points[TextOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::PointId)] = {
            xyz[0], xyz[1], xyz[2]};
        // Each object fetched is released once its name and coordinates have been copied out; ids
        // that give no object are skipped and need no release.
        db->ReleaseObject(point);
    }
    return points;
}

// A null result has several causes: no raw data list, no record of that number, or a property that
// is itself null. Class id and index must belong together, as in the builders.
double SurveyBook::RecordReal(uint32_t recordNumber, uint32_t classId, uint16_t index) {
    double value = objsvr::NullReal();
    VObject* list = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    if (!list) return value;
    VDBContainerBase* records = static_cast<VDBContainerBase*>(list);
    for (int32_t id = records->FirstId(); id != kNullObjectId; id = records->NextId()) {
        VObject* record = db->GetObject(id, 0);
        if (!record) continue;
        uint32_t number = 0;
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
        // The walk does not stop at a match, so if two records share a number the last one
        // decides.
        if (number == recordNumber) value = RealOf(static_cast<VRtti*>(record), classId, index);
        db->ReleaseObject(record);
    }
    // The list is released only after the walk, because records is the same object under another
    // type.
    db->ReleaseObject(list);
    return value;
}

} // namespace rdtest
