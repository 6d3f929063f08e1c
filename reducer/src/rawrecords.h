// The field book's raw records as the reduction reads them: one typed value per record family,
// each record read once, at its first use, through the field layout of its record type
// (rawrecords.cpp) over the record property access layer. The passes and the point solver work
// on these values only; the record objects stay in the raw list for the values the run writes
// back (a calculated station's coordinates, a calculated back-bearing's azimuth).
//
// Units are those of the records: metres and radians; reals may hold the object server's REAL
// null unless a field says that a null reads as a number.
#pragma once

#include "rcmath.h"
#include "textref.h"

#include "reducer/pointclass.h"

#include "objserver/objects.h"

#include <stdint.h>

#include <memory>
#include <variant>
#include <vector>

class PseudoRawList;

// Station, road station, position, road position, GPS position and GPS station records: the
// coordinate records of the book.
struct PointRecord {
    TextRef pointId;     // the search key
    TextRef recordedId;  // the id as recorded
    TextRef featureCode; // a station's description, a position's feature code
    NEE coordinates;     // as stored; nulls stay
    double height;       // a station's theodolite height, a GPS station's antenna height; a null
                         // reads as 0, and positions have 0
    bool calculated;     // a station whose coordinates the reduction works out ("Calc")
};

// Observations, observations measured and corrected, reduced measurements, GPS observations and
// GPS reduced measurements: the records that locate a target from a station. Each kind fills
// the values it has; the others stay null.
struct ObservationRecord {
    TextRef sourceId, targetId, recordedId, featureCode;
    uint32_t commonView;        // the record view in the common view of every observation class
    bool usable;                // every value the kind needs is there
    bool derivedByInstrument;   // a reduced measurement derived "IN": never used
    double slopeDistance;       // OBS, OBS MC, GOBS
    double rawHorizontal;       // OBS: the circle reading
    double rawVertical;         // OBS: the vertical reading
    double azimuth;             // OBS MC, RED, GRED, GOBS
    double zenithAngle;         // OBS MC, GOBS
    double horizontalDistance;  // RED, GRED
    double verticalDistance;    // RED, GRED
    double targetAntennaHeight; // GOBS; a null reads as 0
};

struct BackBearingRecord {
    TextRef sourceId, targetId;
    double azimuth; // given; may be null
    double reading; // the circle reading on the backsight; may be null
    bool calculated;
};

struct TargetRecord {
    double height; // a null reads as 0
};

struct InstrumentRecord {
    double edmOffset, reflectorOffset; // nulls read as 0
    int32_t mountingType, verticalAngleReference;
};

struct CollimationRecord {
    double vertical, horizontal; // radians; nulls read as 0
};

struct GpsInstrumentRecord {
    int32_t receiverMode;      // 0 base
    int32_t measurementMethod; // 0 vertical, other slant
    int32_t radius;            // millimetres
    int32_t verticalOffset;    // millimetres
};

struct ProjectionRecord {
    double originNorth, originEast, originElevation; // nulls read as 0
    double origin[3];                                // latitude, longitude, height; nulls read as 0
};

struct VerticalAdjustmentRecord {
    bool keyedIn;                                 // derivation code "KI"
    double heightConstant, slopeNorth, slopeEast; // nulls read as 0
    double originNorth, originEast;               // may be null
};

struct HorizontalAdjustmentRecord {
    bool keyedIn;
    double rotation;                          // a null reads as 0
    double scale;                             // a null reads as 1
    double translationNorth, translationEast; // nulls read as 0
    double originNorth, originEast;           // may be null
};

struct LevelRecord {
    TextRef pointId;
    double elevation; // may be null
};

// Local datum stations and local datum positions.
struct GeodeticRecord {
    TextRef pointId, recordedId, description;
    double position[3];       // latitude, longitude, height; may be null
    bool hasCollectionHeight; // a local datum station
    double collectionHeight;  // a null reads as 0
};

struct RawRecord {
    VRtti* object; // the raw list's record, for the values the run writes back
    uint32_t recordNumber;
    uint32_t type; // RecordType
    std::variant<std::monostate, PointRecord, ObservationRecord, BackBearingRecord, TargetRecord,
                 InstrumentRecord, CollimationRecord, GpsInstrumentRecord, ProjectionRecord,
                 VerticalAdjustmentRecord, HorizontalAdjustmentRecord, LevelRecord, GeodeticRecord>
        values;

    template <class Values>
    const Values* As() const {
        return std::get_if<Values>(&values);
    }
};

// Reads a record through the layout of its type; a type the reduction does not read keeps no
// values.
RawRecord ReadRawRecord(VRtti* record);

// The point class of a record's common view (0 OBS, 1 OBS MC, 2 RED, 3 POS, 4 GOBS, 5 GRED,
// 6 GPOS; any other value counts as OBS).
reducer::PointClass PointClassOfView(uint32_t commonView, bool calibrated);

// The raw list's records as values, by list place (1-based, first record first), each read at
// its first use and kept for the run.
class BookRecords {
public:
    explicit BookRecords(const PseudoRawList& list);
    BookRecords(const BookRecords&) = delete;
    BookRecords& operator=(const BookRecords&) = delete;

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // The record at the place; the place must be within 1 to Count.
    const RawRecord& At(int32_t place);
    // The place of the record with that number; 0 for none.
    int32_t PlaceOf(uint32_t recordNumber);

private:
    const PseudoRawList& list_;
    // One value a place, made when the list is; the vector never grows, so a value stays where
    // it is for the run.
    std::vector<RawRecord> records_;
    std::vector<bool> read_;
};
