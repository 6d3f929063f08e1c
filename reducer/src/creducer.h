// CReducer: the reducer object and its working state for one run. Reduce lays the state out
// afresh (Init), takes the field book's raw records, point list and the project's reduced
// point list, runs the steps in order and gives everything back on every path.
//
// Every step answers a ReduceResult: kReduceDone go on, kReduceCancelled the user cancelled,
// kReduceFailed a message has been shown. Inside the state angles are radians and lengths
// metres; reals may hold the object server's REAL null.
#pragma once

#include "pseudorawlist.h"
#include "rcmath.h"
#include "stationcounts.h"
#include "tables.h"

#include "reducer/reducer.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class VDBContainerBase;
struct XfChain;
struct XfPolar;
class VFieldBook;
class VLinkList;
struct XebListNode;

// What GeodeticInverse answers: the azimuth from A to B (radians, 0 to 2 pi), the horizontal
// distance (metres) and the height difference B - A (metres).
struct GeodeticInverseResult {
    double azimuth, horizontalDistance, heightDifference;
};

// The values of the run that are neither tables nor strings; copied as they stand.
struct ReducerValues {
    int32_t rawCount;
    int32_t pointCount;
    int32_t depth;
    uint32_t currentRecordNumber;
    int32_t currentLLHClass;
    int32_t currentPointClass;
    int32_t passNumber; // 0, 1 or 2 while pass 1, 2 or 3 runs
    int32_t calibrated;
    int32_t gpsPointsAdded;
    int32_t horizontalAdjustmentSeen, verticalAdjustmentSeen, projectionSeen, collimationSeen;
    double stationLLH[3], targetLLH[3];
    NEE station, target; // station and target coordinates
    double azimuth, horizontalAngle;
    double backsightAzimuth, backsightReading;
    double horizontalDistance, rawHorizontal;
    double slopeDistance, verticalDistance;
    double rawVertical, zenithAngle;
    double edmOffset;
    double levelElevation;
    double targetAntennaHeight;
    double recordedStationAntennaHeight;
    double adjustmentRotation, adjustmentScale;
    double adjustmentTranslation[3];
    double horizontalCollimation;
    double instrumentHeight;
    int32_t ppm;
    double prismConstant;
    double adjustmentOrigin[3];
    double projectionOrigin[3];
    double reflectorOffset;
    double scaleFactor;
    double targetHeight;
    double refractionConstant;
    double heightConstant, slopeNorth, slopeEast;
    double verticalCollimation;
    int32_t atmosphereCorrection, curvatureRefractionCorrection, planeCurvatureCorrection;
    int32_t horizontalAngleDirection;
    int32_t seaLevelCorrection;
    int32_t face, mountingType, verticalAngleReference;
    int32_t verticalAdjustmentKeyedIn, horizontalAdjustmentKeyedIn;
    int32_t antennaMeasurementMethod; // 0 vertical, other slant
    int32_t antennaRadius;            // millimetres
    int32_t antennaVerticalOffset;    // millimetres
    double stationAntennaHeight;
    uint8_t gpsStationPending, gpsInstrumentPending;
    // A GPS projection or adjustment record gave the adjustment origin, from which the plane
    // curvature of GPS points is measured.
    int32_t adjustmentOriginGiven;
};

class CReducer final : public VReducer {
public:
    CReducer();
    ~CReducer();

    bool Copy(VObject* source) override;
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override;
    uint32_t Reduce(int32_t fieldBookId, VProject* project, VDB* database, VProgress* progress,
                    HWND owner) override;
    VObject* Impl() override { return this; }

    // The run in its two halves, for callers that fill the tables between them: Begin takes
    // the field book, its raw records and point list (steps 1 to 6 of a run); Finish removes
    // the old points, adds the new ones after a successful result and gives everything back.
    // Begin answers false, having taken nothing, when the field book cannot be had.
    bool Begin(int32_t fieldBookId, VProject* project, VDB* database, VProgress* progress, HWND owner);
    uint32_t Finish(uint32_t result);

    // Sets the working state to its start values; the tables and lists are emptied.
    void Init();

    // The tables (false after the table's message when it cannot grow).
    bool AddBKB(uint32_t recordNumber, double backsightAzimuth, double backsightReading);
    bool AddLevel(VString* pointId, double elevation);
    bool AddTarget(uint32_t recordNumber, double targetHeight);
    bool AddPoint(const PointValues& values);
    // As AddPoint, the position given as latitude, longitude (radians) and height (metres).
    bool AddLLH(const PointValues& values);
    int32_t FindPoint(VString* pointId) const { return pointTable_.Find(pointId); }
    int32_t FindLLH(VString* pointId) const { return llhTable_.Find(pointId); }
    bool UpdatePoint(int32_t index, const PointValues& values) { return pointTable_.Update(index, values); }
    bool UpdateLLH(int32_t index, const PointValues& values);
    void ReleaseTables();
    const PointTable& Points() const { return pointTable_; }
    const PointTable& LLHs() const { return llhTable_; }
    const RecordTable<BKBEntry>& BKBs() const { return bkbTable_; }
    const RecordTable<TargetEntry>& Targets() const { return targetTable_; }
    const LevelTable& Levels() const { return levelTable_; }

    // The station count lists of the first pass.
    StationCountList& GpsStations() { return gpsStations_; }
    StationCountList& ConventionalStations() { return conventionalStations_; }

    // The steps.
    uint32_t ReadRawDataPass1();
    uint32_t ConvertGpsPoints();
    uint32_t AddLeveling();
    uint32_t AddPoints();
    uint32_t RemoveOldPoints();

    uint32_t ReadRawDataPass2();
    uint32_t ReadRawDataPass3();
    // One pass over the raw records from the first: the pass number, its progress text at 0,
    // ready (when given), then each record (its number kept as the current one) with its type
    // given to take and one step of progress after it. Answers take's first result other than
    // done, cancelled when the user cancels, failed (with its message) for a book without
    // records.
    uint32_t WalkRawData(uint32_t passNumber, unsigned textId,
                         const std::function<uint32_t(VRtti*, uint32_t)>& take,
                         const std::function<void()>& ready = nullptr);

    // Plane curvature from the adjustment origin, then the vertical and the horizontal GPS
    // calibration, on the target coordinates.
    void ApplyGpsAdjustments();
    // The reductions of the record being reduced, on the working values.
    void ReduceObservation();
    void ReduceDistances();
    void ReduceGpsObservation();
    void ComputeTarget();
    bool FindTargetHeight();
    bool OrientStation();
    bool FindBacksightAzimuth();
    bool ComputeBacksightAzimuth();
    // The orientation and the target height in force at a record of the book (the nearest
    // back-bearing and target record before it).
    bool OrientStationAt(uint32_t recordNumber);
    bool FindTargetHeightAt(uint32_t recordNumber);

    // The geodetic and grid reductions of the vector or observation in the working values: the
    // target geodetic position or the target coordinates; false, the target null, when the
    // project's transformation sequence cannot be had.
    bool GpsToLLH();
    bool ConventionalToLLH();
    bool GridGpsTarget();
    bool GridConventionalTarget();
    // The project's transformation sequence, read at the first use of a run and kept until the
    // run ends; none when the project names no file, the file cannot be read, holds no sequence
    // of that name among its first 200 records, or the sequence is refused. The names as read.
    const XfChain* ProjectSequence();
    // Between two points of the project (northing, easting, elevation): zeros without a
    // transformation; false when either point cannot be converted.
    bool GeodeticInverse(const NEE& a, const NEE& b, GeodeticInverseResult* out);
    // The book's GPS calibration taken off a point; false when the origin shift it needs
    // cannot be worked out.
    bool UndoCalibration(NEE& point);
    bool ToProjectLLH(const NEE& point, double llh[3]);
    void EcefInverse(const double a[3], const double b[3], GeodeticInverseResult& result) const;
    // A local datum station (LLH class 2) into the station geodetic position and the instrument
    // height.
    bool TakeGpsStationFromLLH();
    const std::string& SequenceFile() const { return sequenceFile_; }
    const std::string& SequenceName() const { return sequenceName_; }

    // The point solver (solver.cpp): the sought point into the station coordinates, or false.
    // Every call leaves the sought id, the ids and values of the record being reduced, the
    // orientation and the heights as they were; only the station coordinates (and, for the
    // station methods, the instrument or antenna height) change.
    bool SolvePoint();
    bool ConventionalOrder();
    bool GpsOrder();
    // The locate methods.
    bool LocateStation();
    bool LocateGpsStation();
    bool LocateViaObs();
    bool LocateViaObsPass2();
    bool LocateViaObsMC();
    bool LocateViaObsMCPass2();
    bool LocateViaRedMeas();
    bool LocateViaRedMeasPass2();
    bool LocateViaGpsObs();
    bool LocateViaGpsObsPass2();
    bool LocateViaGpsRedMeas();
    bool LocateViaGpsRedMeasPass2();
    bool LocateViaObsOrGpsObsPass2();
    bool LocateViaRedMeasOrGpsRedMeasPass2();
    bool LocateViaAnyPass2();
    // The deepest nesting of a solve: a locate call made deeper fails.
    static constexpr int32_t kDepthLimit = 1024;
    // For driving one locate call: the sought id, and the record the pass stands on (the raw
    // list is put there and the current record number set; false when the book has none).
    void SetSoughtPointId(const char* pointId);
    VString* SoughtPointId() const { return soughtPointId_; }
    bool StandOn(uint32_t recordNumber);
    // The point class of a record's common view.
    int32_t PointClassOfView(uint32_t commonView) const;
    void ComputeStationAntennaHeight(VString* stationId);

    const ReducerValues& Values() const { return values_; }
    ReducerValues& Values() { return values_; }
    VString* TargetPointId() const { return targetPointId_; }
    // The target coordinates (ApplyGpsAdjustments works on them).
    NEE& TargetCoordinates() { return values_.target; }

private:
    // The first pass's settings and its handling of each record type; false: the pass fails
    // (its message has been shown).
    void ReadFieldBookSettings();
    bool ReadPass1Record(VRtti* record, uint32_t type);
    void ReadCoordinates(VRtti* record);
    bool EnterPoint(double height, int32_t gpsFlag);
    bool StationPoint(VRtti* record);
    bool PositionPoint(VRtti* record, bool gps);
    void GpsInstrument(VRtti* record);
    void GpsStation(VRtti* record);
    void PairGpsStation();
    bool AddGpsStation();
    bool Backsight(VRtti* record);
    void Projection(VRtti* record, bool& originTaken);
    void VerticalAdjustment(VRtti* record, bool& originTaken);
    void HorizontalAdjustment(VRtti* record, bool& originTaken);
    bool LevelElevation(VRtti* record);
    bool GeodeticPoint(VRtti* record, uint16_t originalIdIndex, uint16_t descriptionIndex,
                       bool collectionHeight);
    void Instrument(VRtti* record);
    void Collimation(VRtti* record);
    bool Target(VRtti* record);
    void ShowNullBacksightValue(unsigned whatId);

    // The second pass's handling of calculated stations and back-bearings.
    uint32_t Pass2Record(VRtti* record, uint32_t type);
    uint32_t CalculatedStation(VRtti* record);
    // The orientation a back-bearing record gives (computed when it is calculated, with its
    // "Calc Azimuth" written), entered into the BKB table; false when the table cannot grow.
    bool TakeBacksight(VRtti* record);

    // The solver's pieces (solver.cpp, locatevia.cpp).
    struct ViaMethod;
    struct CallerState;
    bool EnterDepth();
    void LeaveDepth() { --values_.depth; }
    bool LocateVia(const ViaMethod& method);
    bool LocateViaGeodetic(const ViaMethod& method);
    void StationFromLLHEntry(const PointEntry& entry);
    uint32_t GeodeticPass3Record(uint32_t type);
    bool ShortCut(int32_t pointClass, int32_t& found);
    bool ReduceFound(VRtti* record, uint32_t type, const ViaMethod& method, CallerState& caller);
    bool LocateAnyShortCut(int32_t found);
    // A station record of the sought point: its coordinates (solved when calculated, and
    // written back), its instrument height, and a class-7 entry when the point has none.
    bool StationFromRecord(VRtti* record);
    // The list place of the nearest back-bearing record before the record number; -1 for none.
    int32_t BacksightPlaceBefore(uint32_t recordNumber);

    // The grid and geodetic reductions' pieces.
    bool ShiftWanted();
    bool SequenceAtHand();
    bool ProjectFlag(uint16_t index);
    XfPolar PolarOfVector(const XfChain* chain, double instrumentHeight, double targetHeight) const;
    bool GridTarget(double instrumentHeight, double targetHeight, double grid[3], double shift[3]);
    void TakeGridTarget(const double grid[3]);
    void ReleaseSequence();

    // The reading of each observation record and the chains of the passes (the depth counter
    // at 0, then the order).
    uint32_t Pass3Record(VRtti* record, uint32_t type);
    bool ReadObservationFields(VRtti* record, uint32_t type);
    bool ConventionalChain();
    bool GpsChain();
    uint32_t ChainFailed();
    bool EnterTarget(double height, int32_t gpsFlag);
    // The entry the record being read gives its target: its ids, the target coordinates, its
    // feature code and the current point class.
    PointValues TargetValues(double height, int32_t gpsFlag) const;
    // Sets the sought, target, recorded and feature strings (each a reference of its own).
    void TakeIds(VRtti* record, uint32_t level, uint16_t sought, uint16_t target, uint16_t recorded,
                 uint16_t feature);

    // Reports percent with a new reference to the text of the id; true: the user cancelled.
    bool Report(unsigned textId, uint16_t percent);
    void ShowError(unsigned textId);
    void ShowText(const std::string& text);
    bool GeodeticMode();
    bool GridMode();
    void TakeOutAppendedPoints(XebListNode* lastBefore);
    void ReleaseStrings();

    // What the run works on; set by Begin, given back by Finish.
    VDB* database_ = nullptr;
    VProgress* progress_ = nullptr;
    HWND owner_ = nullptr;
    int32_t fieldBookId_ = 0;
    VFieldBook* fieldBook_ = nullptr;
    VProject* project_ = nullptr;
    VLinkList* reducedPointList_ = nullptr;
    std::unique_ptr<PseudoRawList> rawList_;
    VDBContainerBase* pointList_ = nullptr;

    StationCountList gpsStations_, conventionalStations_;
    RecordTable<BKBEntry> bkbTable_;
    LevelTable levelTable_;
    PointTable llhTable_, pointTable_;
    RecordTable<TargetEntry> targetTable_;

    // The list places and record numbers of the book's back-bearing records, first record first;
    // made at the first orientation of a run.
    std::vector<std::pair<uint32_t, int32_t>> backsightPlaces_;
    bool backsightPlacesMade_ = false;
    // The project's sequence of this run.
    enum class SequenceState { NotRead, Loaded, Missing };
    XfChain* sequence_ = nullptr;
    SequenceState sequenceState_ = SequenceState::NotRead;
    std::string sequenceFile_, sequenceName_;
    // The points whose solve is under way, innermost last.
    std::vector<std::string> solving_;

    CRCMath math_;
    ReducerValues values_;
    // Strings of the working state, each one reference of the object's own (or none).
    VString* soughtPointId_ = nullptr;
    VString* targetPointId_ = nullptr;
    VString* featureCode_ = nullptr;
    VString* recordedTargetId_ = nullptr;
};

// The factory the class server registers: Init runs only when neither the default flag nor a
// creation record is given (Reduce runs it again in any case).
VObject* CreateReducer(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gReducerMetaClass;
