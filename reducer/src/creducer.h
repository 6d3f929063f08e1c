// CReducer: the reducer object and one reduction run. Reduce lays the run out afresh (Init),
// takes the field book's raw records, point list and the project's reduced point list, runs the
// steps in order and gives everything back on every path.
//
// What a run holds: its resources (the store, the progress object, the book, its raw list and
// point list), the book's records as typed values (rawrecords.h, each read once), the book's
// reduction settings and the constants the first pass collects (reductionsettings.h), the five
// working tables with the station count lists, and the project's transformation sequence. No
// step keeps working values in the object: an observation's reduction, an orientation, a
// station locate and each locate method take what they need (the record's values, the settings,
// the set-up, the Solve they belong to) and answer their result; a nested solve has its own
// values on its own stack frame, so it cannot disturb its caller. The tables are the only state
// the steps change, and only by adding or bettering entries.
//
// Grid mode keeps one azimuth convention, stated in reducer/reducer.h: stored, typed and
// calculated azimuths are grid bearings, turned to true with the meridian convergence where the
// ellipsoid is used (gridreduction.cpp); a GPS vector's azimuth is true.
//
// Every step answers a ReduceResult: kReduceDone go on, kReduceCancelled the user cancelled,
// kReduceFailed a message has been shown. Angles are radians, lengths metres; reals may hold the
// object server's REAL null.
#pragma once

#include "pseudorawlist.h"
#include "rawrecords.h"
#include "rcmath.h"
#include "reduction.h"
#include "reductionsettings.h"
#include "solve.h"
#include "stationcounts.h"
#include "tables.h"

#include "reducer/reducer.h"

#include <functional>
#include <memory>
#include <optional>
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

// A vector to lay off on the ellipsoid at a station: slope distance, zenith and azimuth at the
// instrument, the heights of the instrument above the station's mark and of the target above
// the target's mark.
struct EllipsoidVector {
    double slopeDistance, zenithAngle, azimuth;
    double instrumentHeight, targetHeight;
};

// A point worked out through the project's sequence: converted is false (the point null) when the
// sequence cannot be had.
struct SequencePoint {
    bool converted;
    NEE grid;      // grid mode
    double llh[3]; // geodetic mode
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

    // Sets the run to its start: default settings and constants, the tables and lists empty.
    void Init();

    // The tables (false after the table's message when it cannot grow).
    bool AddBKB(uint32_t recordNumber, double backsightAzimuth, double backsightReading);
    bool AddLevel(VString* pointId, double elevation);
    bool AddTarget(uint32_t recordNumber, double targetHeight);
    bool AddPoint(const PointValues& values);
    // As AddPoint, the position given as latitude, longitude (radians) and height (metres).
    bool AddLLH(const PointValues& values);
    int32_t FindPoint(VString* pointId) const { return pointTable_.Find(pointId); }
    int32_t FindPoint(const PointKey& key) const { return pointTable_.Find(key); }
    int32_t FindLLH(VString* pointId) const { return llhTable_.Find(pointId); }
    bool UpdatePoint(int32_t index, const PointValues& values) { return pointTable_.Update(index, values); }
    // UpdatePoint of the first entry of the values' id, or AddPoint when there is none.
    bool PutPoint(const PointValues& values);
    // The same with the key of the values' id made already.
    bool PutPoint(const PointKey& key, const PointValues& values);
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

    // What the run reads once: the book's settings (at the first pass's start) and the constants
    // the first pass collects. A test sets them as the first pass would.
    ReductionSettings& Settings() { return settings_; }
    BookConstants& Constants() { return constants_; }
    // Whether a point worked out from GPS data waits for the GPS conversion.
    bool GpsPointsAdded() const { return gpsPointsAdded_; }

    // The steps.
    uint32_t ReadRawDataPass1();
    uint32_t ConvertGpsPoints();
    uint32_t AddLeveling();
    uint32_t AddPoints();
    uint32_t RemoveOldPoints();
    uint32_t ReadRawDataPass2();
    uint32_t ReadRawDataPass3();
    // The second or third pass's handling of the one record with that number (pass 1 or 2),
    // the run standing on it; failed when the book has no such record.
    uint32_t ReduceRecordAt(int32_t pass, uint32_t recordNumber);
    // One pass over the raw records from the first: its progress text at 0, ready (when given),
    // then each record with its list place given to take and one step of progress after it.
    // Answers take's first result other than done, cancelled when the user cancels, failed (with
    // its message) for a book without records.
    uint32_t WalkRawData(unsigned textId, const std::function<uint32_t(const RawRecord&, int32_t)>& take,
                         const std::function<void()>& ready = nullptr);

    // The orientation and the target height in force at a record of the book: the nearest
    // back-bearing and target record before it. In the second pass a calculated back-bearing not
    // worked out yet is worked out in the solve.
    Orientation OrientationAt(Solve& solve, uint32_t recordNumber);
    double TargetHeightAt(uint32_t recordNumber) const;
    // A record's target in the project's mode: in grid mode every observation, observation
    // measured and corrected, reduced measurement and GPS vector through the project's sequence
    // (a GPS reduced measurement is laid off in the grid as it stands), in the plane otherwise.
    // gpsPending: the target still waits for the book's GPS conversion.
    struct RecordTarget {
        NEE position;
        bool gpsPending;
    };
    // reading: the record's instrument reading where it has been taken already (an observation
    // only); none to take it here.
    RecordTarget TargetOf(const RawRecord& record, const StationSetUp& setUp,
                          const InstrumentReading* reading = nullptr);
    // The conventional and GPS reductions of a record in the plane: the target.
    NEE PlaneTarget(const RawRecord& record, const StationSetUp& setUp,
                    const InstrumentReading* reading = nullptr) const;
    NEE ApplyGpsAdjustments(const NEE& target) const;

    // The geodetic and grid reductions through the project's sequence.
    SequencePoint GpsToLLH(const EllipsoidVector& vector, const double stationLLH[3]);
    SequencePoint ConventionalToLLH(const ObservationRecord& record, const StationSetUp& setUp);
    SequencePoint GridGpsTarget(const EllipsoidVector& vector, const NEE& station);
    // A conventional vector whose azimuth is a grid bearing, from a station in the book's frame.
    SequencePoint GridConventionalTarget(const EllipsoidVector& vector, const StationSetUp& setUp);
    SequencePoint GridObservationTarget(const RawRecord& record, const StationSetUp& setUp);
    // An observation reduced for the ellipsoid: the line from the instrument to the target as
    // measured, with the two heights for the polar point.
    EllipsoidVector EllipsoidVectorOf(const ObservationRecord& record, const StationSetUp& setUp) const;
    // The grid bearing of true north at a point of the grid (radians); false when it cannot be
    // converted.
    bool GridBearingOfNorthAt(const NEE& grid, double* bearing);
    // The project's transformation sequence, read at the first use of a run and kept until the
    // run ends; none when the project names no file, the file cannot be read, holds no sequence
    // of that name among its first 200 records, or the sequence is refused. The names as read.
    const XfChain* ProjectSequence();
    // Between two points of the project (northing, easting, elevation): zeros without a
    // transformation; false when either point cannot be converted.
    bool GeodeticInverse(const NEE& a, const NEE& b, GeodeticInverseResult* out);
    // A point of the book brought into the grid as a conventional target leaves it; false when
    // the origin shift it needs cannot be worked out.
    bool UndoCalibration(NEE& point);
    bool ToProjectLLH(const NEE& point, double llh[3]);
    void EcefInverse(const double a[3], const double b[3], GeodeticInverseResult& result) const;
    // A local datum station (LLH class 2) of the sought id: its position and instrument height.
    Located TakeGpsStationFromLLH(VString* sought) const;
    const std::string& SequenceFile() const { return sequenceFile_; }
    const std::string& SequenceName() const { return sequenceName_; }

    // The point solver (solver.cpp, locate.cpp, locatevia.cpp): each answers where the sought
    // point is, and adds the entries its records give; nothing else changes.
    Located SolvePoint(Solve& solve, VString* sought);
    Located ConventionalOrder(Solve& solve, VString* sought);
    Located GpsOrder(Solve& solve, VString* sought);
    Located LocateStation(Solve& solve, VString* sought);
    Located LocateGpsStation(Solve& solve, VString* sought);
    Located LocateViaObs(Solve& solve, VString* sought);
    Located LocateViaObsPass2(Solve& solve, VString* sought);
    Located LocateViaObsMC(Solve& solve, VString* sought);
    Located LocateViaObsMCPass2(Solve& solve, VString* sought);
    Located LocateViaRedMeas(Solve& solve, VString* sought);
    Located LocateViaRedMeasPass2(Solve& solve, VString* sought);
    Located LocateViaGpsObs(Solve& solve, VString* sought);
    Located LocateViaGpsObsPass2(Solve& solve, VString* sought);
    Located LocateViaGpsRedMeas(Solve& solve, VString* sought);
    Located LocateViaGpsRedMeasPass2(Solve& solve, VString* sought);
    Located LocateViaObsOrGpsObsPass2(Solve& solve, VString* sought);
    Located LocateViaRedMeasOrGpsRedMeasPass2(Solve& solve, VString* sought);
    Located LocateViaAnyPass2(Solve& solve, VString* sought);
    // The deepest nesting of a solve: a locate call made deeper fails.
    static constexpr int32_t kDepthLimit = 1024;
    // A solve of the record with that number in the pass (0, 1 or 2); false when the book has no
    // such record.
    bool SolveAt(int32_t pass, uint32_t recordNumber, Solve& solve);
    // The point class of a record's common view in this book.
    reducer::PointClass PointClassOfView(uint32_t commonView) const;

private:
    // The first pass (pass1.cpp).
    struct Pass1Walk;
    bool ReadPass1Record(const RawRecord& record, Pass1Walk& walk);
    bool EnterPoint(const Pass1Walk& walk, double height, int32_t gpsFlag);
    bool StationPoint(const RawRecord& record, Pass1Walk& walk);
    bool PositionPoint(const RawRecord& record, Pass1Walk& walk, bool gps);
    void GpsInstrument(const GpsInstrumentRecord& record, Pass1Walk& walk);
    void GpsStation(const RawRecord& record, Pass1Walk& walk);
    void PairGpsStation(Pass1Walk& walk);
    bool Backsight(const RawRecord& record);
    void Projection(const ProjectionRecord& record, bool originTaken);
    void VerticalAdjustment(const VerticalAdjustmentRecord& record, bool& originTaken);
    void HorizontalAdjustment(const HorizontalAdjustmentRecord& record, bool& originTaken);
    void TakeAdjustmentOrigin(double north, double east, bool& originTaken);
    bool GeodeticPoint(const RawRecord& record, Pass1Walk& walk);
    // A GPS station's antenna height at the mark, with the message for a slant height shorter
    // than the antenna's radius.
    double AntennaHeightAt(VString* stationId, double recordedHeight, double unchanged);
    void ShowNullBacksightValue(unsigned whatId, VString* sourceId);

    // The second and third passes (pass2.cpp, pass3.cpp).
    uint32_t Pass2Record(const RawRecord& record, int32_t place);
    uint32_t Pass3Record(const RawRecord& record, int32_t place);
    uint32_t GeodeticPass3Record(const RawRecord& record, Solve& solve);
    uint32_t CalculatedStation(const RawRecord& record, Solve& solve);
    uint32_t ChainFailed(const ObservationRecord& record);
    // What the second and third passes have of a record when they reduce it, each made once a
    // record: the instrument reading its distance check took (an observation only) and the key
    // of its target's id.
    struct CheckedRecord {
        std::optional<InstrumentReading> reading;
        PointKey target;
    };
    uint32_t ReduceFromStation(const RawRecord& record, Solve& solve, const CheckedRecord& checked);
    bool EnterTarget(const RawRecord& record, const PointKey& key, const NEE& target, double height,
                     int32_t gpsFlag);
    // An observation whose distance cannot be reduced: its message, and no point.
    uint32_t RefusedObservation(const RawRecord& record);
    bool DistanceUsable(const RawRecord& record, std::optional<InstrumentReading>* taken = nullptr) const {
        return ::DistanceUsable(record, settings_, constants_.instrument, taken);
    }
    bool SequenceAtHand();

    // The orientation's pieces (orientation.cpp). TakeBacksight works a calculated back-bearing
    // out (its "Calc Azimuth" written) and enters the record's pair into the BKB table; false
    // when the table cannot grow.
    bool TakeBacksight(Solve& solve, const RawRecord& record, Orientation& taken);
    bool FindBacksightAzimuth(const Solve& solve, const BackBearingRecord& backBearing, double& azimuth);
    bool ComputeBacksightAzimuth(Solve& solve, const BackBearingRecord& backBearing, double& azimuth);
    // An end of a back-bearing: a conventional point, or else a GPS point as the run will write it.
    Located BacksightEnd(Solve& solve, VString* pointId);
    bool GridBearingAt(const NEE& point, double& azimuth);
    // The list place of the nearest back-bearing record before the record number; -1 for none.
    int32_t BacksightPlaceBefore(uint32_t recordNumber);

    // The solver's pieces (solver.cpp, locatevia.cpp).
    struct ViaMethod;
    using LocateMethod = Located (CReducer::*)(Solve&, VString*);
    template <size_t N>
    Located FirstLocated(Solve& solve, VString* sought, const LocateMethod (&order)[N]);
    bool EnterDepth(Solve& solve) const { return ++solve.depth <= kDepthLimit; }
    Located LocateVia(Solve& solve, VString* sought, const ViaMethod& method);
    Located LocateViaGeodetic(Solve& solve, VString* sought, const ViaMethod& method);
    Located ShortCut(const Solve& solve, VString* sought, int32_t pointClass) const;
    Located LocateAnyShortCut(VString* sought) const;
    // An LLH entry's earth-centred position as latitude, longitude and height, with its height.
    Located StationOfLLHEntry(const PointEntry& entry) const;
    Located ReduceFound(Solve& solve, const RawRecord& record, const ViaMethod& method);
    // A station record of the sought point: its coordinates (solved when calculated, and
    // written back), its instrument height, and a class-7 entry when the point has none.
    Located StationFromRecord(Solve& solve, const RawRecord& record, VString* sought);

    // The grid and geodetic reductions' pieces.
    bool ShiftWanted() const;
    bool ProjectFlag(uint16_t index) const;
    // The shift of an arbitrary origin (null when none is wanted); false when it is wanted and
    // cannot be worked out.
    bool OriginShift(double shift[3]);
    // A station in the grid: a conventional one as its targets leave the grid, a GPS one as its
    // vectors' targets do before the book's calibration.
    NEE ConventionalGridOf(const NEE& local, const double shift[3]) const;
    NEE GpsGridOf(const NEE& station, const double shift[3]) const;
    SequencePoint GridTarget(const EllipsoidVector& vector, const NEE& stationGrid, bool gridBearing,
                             const double shift[3]);
    void ReleaseSequence();

    // Reports percent with a new reference to the text of the id; true: the user cancelled.
    bool Report(unsigned textId, uint16_t percent);
    unsigned reportedTextId_ = 0;
    VString* reportedText_ = nullptr; // the reference kept of that text
    void ShowError(unsigned textId);
    void ShowText(const std::string& text);
    // The project's reduction mode, read once a run (Begin): the passes ask at every record.
    bool GeodeticMode() const { return geodeticMode_; }
    bool GridMode() const { return gridMode_; }
    void ReadProjectMode();
    bool geodeticMode_ = false, gridMode_ = false;
    void TakeOutAppendedPoints(XebListNode* lastBefore);

    // What the run works on; set by Begin, given back by Finish.
    VDB* database_ = nullptr;
    VProgress* progress_ = nullptr;
    HWND owner_ = nullptr;
    int32_t fieldBookId_ = 0;
    VFieldBook* fieldBook_ = nullptr;
    VProject* project_ = nullptr;
    VLinkList* reducedPointList_ = nullptr;
    std::unique_ptr<PseudoRawList> rawList_;
    std::unique_ptr<BookRecords> records_;
    VDBContainerBase* pointList_ = nullptr;
    int32_t rawCount_ = 0, pointCount_ = 0;

    // Read once a run.
    ReductionSettings settings_;
    BookConstants constants_;
    bool gpsPointsAdded_ = false;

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

    CRCMath math_;
};

// The factory the class server registers: Init runs only when neither the default flag nor a
// creation record is given (Reduce runs it again in any case).
VObject* CreateReducer(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gReducerMetaClass;
