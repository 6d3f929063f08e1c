// The kinds of memory-card record.
#include "cardrecords.h"

#include "cardreader.h"
#include "cardtext.h"

#include <math.h>
#include <stdlib.h>

namespace xchange {

namespace {

// Parses each kind of card record and writes it as data-collector lines. ReadFields fills the
// record and returns a CardFault; WriteLines then emits through the shared reader and returns -1
// on failure, else 0 or 1. Measurement kinds share ReadMeasurement for their six leading fields,
// Preamble for the lines due before an observation, and the conversions to metres and degrees.
// Preamble has to run first, because it refuses a reader without a line form and updates the
// carried ppm and target height. Observation lines take their station number from the reader,
// where the last station record left it.
constexpr double kFoot = 0.3048;                 // metres
constexpr double kGon = 0.9;                     // degrees
constexpr double kMillibar = 0.7500637554192106; // mmHg
constexpr double kInchHg = 25.4;                 // mmHg
constexpr size_t kDescriptionWidth = 16;
// Indexed by the direction 0 to 3 of an offset record, whose ReadFields rejects other values.
const char* const kDirections = "><^v";

std::string Blanked(std::string text) {
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}

// Stops at the first missing field and returns false, with the later values unset. Text that is no
// number is not an error: atof makes it 0.
bool ReadNumbers(CardFields& fields, double* values, int count) {
    std::string field;
    for (int k = 0; k < count; ++k) {
        if (!fields.Next(field)) return false;
        values[k] = atof(field.c_str());
    }
    return true;
}

// errorCode is never cleared, so 1 means that some record so far gave a warning, not necessarily
// this one.
int32_t Result(const CardBase& reader) {
    return reader.errorCode ? 1 : 0;
}

} // namespace

CardFault ICREC_MEAS::ReadMeasurement(const std::string& line, double* values, int count) {
    CardFields fields(line);
    std::string target, kind, units, description, height, ppm;
    // The kind is read only to step over it, as the reader has already chosen the class by it.
    if (!fields.Next(target) || !fields.Next(kind) || !fields.Next(units) || !fields.Next(description) ||
        !fields.Next(height) || !fields.Next(ppm))
        return CardFault::MissingField;
    // One digit each for distance unit, angle unit, vertical form and horizontal form. "1021"
    // means feet, degrees, vertical form 2 and horizontal form 1. Checking the ranges here lets
    // the conversions test single values without an error case.
    if (units.size() != 4 || units[0] < '0' || units[0] > '1' || units[1] < '0' || units[1] > '1' ||
        units[2] < '0' || units[2] > '2' || units[3] < '0' || units[3] > '2')
        return CardFault::DigitOutOfSet;
    fields_.target = atol(target.c_str());
    fields_.distanceUnit = units[0] - '0';
    fields_.angleUnit = units[1] - '0';
    fields_.verticalForm = units[2] - '0';
    fields_.horizontalForm = units[3] - '0';
    fields_.description = description;
    fields_.targetHeight = atof(height.c_str());
    fields_.ppm = atol(ppm.c_str());
    return ReadNumbers(fields, values, count) ? CardFault::None : CardFault::MissingField;
}

bool ICREC_MEAS::Preamble() {
    CardBase& r = reader_;
    if (!r.ShortForm() && !r.LongForm()) {
        r.errorCode = CardBase::kNoFormat;
        r.fault = CardFault::NoLineForm;
        return false;
    }
    if (r.firstMeasurement) {
        r.firstMeasurement = false;
        // One more than this record's height, so the comparison below finds a difference and the
        // first measurement writes its height line, even for a height of 0.
        r.lastTargetHeight = fields_.targetHeight + 1;
        if (r.currentStation == 0) r.Emit("13ICWarning: Station not set up");
    }
    // Written only on a change. A new file starts from 0, so a first record with 0 ppm writes no
    // such line.
    if (fields_.ppm != r.lastPpm) {
        r.lastPpm = fields_.ppm;
        r.Emit(CardPrintf("13TPAtmos crn of %ldppm applied to following records", fields_.ppm));
    }
    // Compared as read from the card, before the conversion, so the carried height is in the
    // card's unit while the line holds metres.
    if (fields_.targetHeight != r.lastTargetHeight) {
        r.lastTargetHeight = fields_.targetHeight;
        double height = Metres(fields_.targetHeight);
        if (!r.Emit(CardLine("03IC").Number(height, r.NumberWidth(), r.Decimals(3, 4)))) return false;
    }
    return true;
}

double ICREC_MEAS::Metres(double distance) const {
    return fields_.distanceUnit == 1 ? distance * kFoot : distance;
}

// The form is applied in the card's own unit, where a full turn is 400 or 360, and gons become
// degrees last. Form 1 reverses the sense, so 90 degrees gives 270. Form 2 wraps into one turn:
// for -30, floor(-30 / 360) is -1 and the result is 330.
double ICREC_MEAS::Horizontal(double angle) const {
    bool gons = fields_.angleUnit == 1;
    double full = gons ? 400 : 360;
    if (!gons) angle = PackedDmsToDegrees(angle);
    if (fields_.horizontalForm == 1) angle = full - angle;
    if (fields_.horizontalForm == 2) angle -= floor(angle / full) * full;
    return gons ? angle * kGon : angle;
}

// Forms 1 and 2 count from the horizontal and are turned into an angle from the zenith: 10 degrees
// gives 80, and 100 gives -10, which wraps to 350. In gons, -20 gives 120 gon and so 108 degrees.
// Form 0 needs only the change of unit.
double ICREC_MEAS::Vertical(double angle) const {
    bool gons = fields_.angleUnit == 1;
    if (!gons) angle = PackedDmsToDegrees(angle);
    if (fields_.verticalForm == 1 || fields_.verticalForm == 2) {
        angle = (gons ? 100 : 90) - angle;
        if (angle < 0) angle += gons ? 400 : 360;
    }
    return gons ? angle * kGon : angle;
}

std::string ICREC_MEAS::Face(double vertical) {
    // Needs degrees as Vertical returns them; exactly 180 still counts as F1.
    return vertical > 180 ? "F2" : "F1";
}

std::string ICREC_MEAS::MainDescription() const {
    std::string text = fields_.description == "?" ? std::string() : Blanked(fields_.description);
    // A longer text keeps 15 characters and a dash, and WriteDescriptionNote goes on from
    // character 15. With 20 characters the note holds the last 5, so nothing is lost; the two
    // methods must cut at the same place.
    return text.size() > kDescriptionWidth ? text.substr(0, 15) + "-" : text;
}

void ICREC_MEAS::WriteDescriptionNote() {
    std::string text = fields_.description == "?" ? std::string() : Blanked(fields_.description);
    if (text.size() > kDescriptionWidth) reader_.Emit("13NM" + text.substr(15));
}

void ICREC_MEAS::WriteFormWarning() {
    // From -90 to +90 the converted angle stays within 0 to 180, so Face can only answer F1
    // whichever face was used.
    if (fields_.verticalForm == 2)
        reader_.Emit("13ICWarning: Angle converted from Horz+/-90, Face may be wrong");
}

CardFault ICREC_SVH::ReadFields(const std::string& line) {
    double values[3];
    CardFault fault = ReadMeasurement(line, values, 3);
    slope_ = values[0], vertical_ = values[1], horizontal_ = values[2];
    return fault;
}

// Takes values already in metres and degrees, so that the offset and joined records can pass their
// own. Only the widths and decimals depend on the line form: distances get 3 or 4 decimals, angles
// 5 or 8.
bool ICREC_SVH::WriteObservationLine(const std::string& face, long station, long target, double slope,
                                     double vertical, double horizontal) {
    CardBase& r = reader_;
    int width = r.NumberWidth(), angleDecimals = r.Decimals(5, 8);
    return r.Emit(CardLine("09" + face)
                      .Point(station, r.PointWidth(), r.ShortForm())
                      .Point(target, r.PointWidth(), r.ShortForm())
                      .Number(slope, width, r.Decimals(3, 4))
                      .Number(vertical, width, angleDecimals)
                      .Number(horizontal, width, angleDecimals)
                      .Rest(MainDescription()));
}

int32_t ICREC_SVH::WriteLines() {
    // Nothing may be emitted before this, as the height and ppm lines apply to the records that
    // follow them.
    if (!Preamble()) return -1;
    double slope = Metres(slope_);
    double horizontal = Horizontal(horizontal_);
    double vertical = Vertical(vertical_);
    WriteFormWarning();
    long station = reader_.currentStation, target = fields_.target;
    reader_.CheckPoint(station);
    // CheckPoint changed only the local copy. Carrying the 0 back keeps the following records from
    // repeating the warning for the same station.
    if (station == 0) reader_.currentStation = 0;
    reader_.CheckPoint(target);
    reader_.CheckValue(slope);
    if (!WriteObservationLine(Face(vertical), station, target, slope, vertical, horizontal)) return -1;
    WriteDescriptionNote();
    return Result(reader_);
}

CardFault ICREC_NEZ::ReadFields(const std::string& line) {
    double values[3];
    CardFault fault = ReadMeasurement(line, values, 3);
    north_ = values[0], east_ = values[1], elevation_ = values[2];
    return fault;
}

bool ICREC_MEAS::WriteCoordinateLine(double north, double east, double elevation) {
    long target = fields_.target;
    // Converted before the checks, so that the limits apply to metres.
    north = Metres(north), east = Metres(east), elevation = Metres(elevation);
    CardBase& r = reader_;
    r.CheckPoint(target);
    r.CheckValue(north);
    r.CheckValue(east);
    r.CheckValue(elevation);
    int width = r.NumberWidth(), decimals = r.Decimals(3, 4);
    return r.Emit(CardLine("08IC")
                      .Point(target, r.PointWidth(), r.ShortForm())
                      .Number(north, width, decimals)
                      .Number(east, width, decimals)
                      .Number(elevation, width, decimals)
                      .Rest(MainDescription()));
}

int32_t ICREC_NEZ::WriteLines() {
    if (!Preamble()) return -1;
    if (!WriteCoordinateLine(north_, east_, elevation_)) return -1;
    WriteDescriptionNote();
    return Result(reader_);
}

CardFault ICREC_VHTILT::ReadFields(const std::string& line) {
    double values[4];
    CardFault fault = ReadMeasurement(line, values, 4);
    vertical_ = values[0], horizontal_ = values[1], tiltX_ = values[2], tiltY_ = values[3];
    return fault;
}

void ICREC_VHTILT::WriteTiltNote() {
    // Two zero tilts are taken as nothing to report.
    if (tiltX_ == 0 && tiltY_ == 0) return;
    // Only gons are scaled, so a tilt of 0.01 gon is written as 0.0090; with degrees the value
    // goes out as read.
    double factor = fields_.angleUnit == 1 ? kGon : 1;
    reader_.Emit(CardPrintf("13ICX-Tilt:%-10.4fY-Tilt:%.4f", tiltX_ * factor, tiltY_ * factor));
}

int32_t ICREC_VHTILT::WriteLines() {
    if (!Preamble()) return -1;
    WriteTiltNote();
    double vertical = Vertical(vertical_), horizontal = Horizontal(horizontal_);
    WriteFormWarning();
    long station = reader_.currentStation, target = fields_.target;
    reader_.CheckPoint(station);
    if (station == 0) reader_.currentStation = 0;
    reader_.CheckPoint(target);
    CardBase& r = reader_;
    int width = r.NumberWidth(), decimals = r.Decimals(5, 8);
    // This record has no distance. Its column is filled with blanks so that the two angles keep
    // the places they have in other observation lines.
    if (!r.Emit(CardLine("09" + Face(vertical))
                    .Point(station, r.PointWidth(), r.ShortForm())
                    .Point(target, r.PointWidth(), r.ShortForm())
                    .Blanks(width)
                    .Number(vertical, width, decimals)
                    .Number(horizontal, width, decimals)
                    .Rest(MainDescription())))
        return -1;
    WriteDescriptionNote();
    return Result(reader_);
}

CardFault ICREC_NEZSVH::ReadFields(const std::string& line) {
    double values[6];
    CardFault fault = ReadMeasurement(line, values, 6);
    // The coordinates come first on the card, then the same three values as in a
    // distance-and-angles record.
    north_ = values[0], east_ = values[1], elevation_ = values[2];
    slope_ = values[3], vertical_ = values[4], horizontal_ = values[5];
    return fault;
}

// The observation part as a distance-and-angles record (with the description note), then
// the coordinate line; the preamble has nothing new to write for it.
int32_t ICREC_NEZSVH::WriteLines() {
    if (ICREC_SVH::WriteLines() < 0) return -1;
    // If this line fails, the observation line goes too, because EmitRecord cuts back everything
    // the record wrote.
    if (!WriteCoordinateLine(north_, east_, elevation_)) return -1;
    return Result(reader_);
}

CardFault ICREC_OSVH::ReadFields(const std::string& line) {
    double values[5];
    CardFault fault = ReadMeasurement(line, values, 5);
    if (fault != CardFault::None) return fault;
    // The value becomes an index into kDirections, so it must be a whole number from 0 to 3; 1.5
    // and 4 are both refused.
    if (values[0] < 0 || values[0] > 3 || values[0] != floor(values[0])) return CardFault::OffsetDirection;
    direction_ = static_cast<int>(values[0]);
    offset_ = values[1], slope_ = values[2], vertical_ = values[3], horizontal_ = values[4];
    return CardFault::None;
}

int32_t ICREC_OSVH::WriteLines() {
    if (!Preamble()) return -1;
    double horizontal = Horizontal(horizontal_), vertical = Vertical(vertical_);
    WriteFormWarning();
    std::string face = fields_.verticalForm == 2 ? Face(vertical) : "F1";
    double offset = Metres(offset_), slope = Metres(slope_);
    char direction = kDirections[direction_];
    // The offset is told only in these notes; the observation line below holds the slope and
    // angles as measured. An offset of 1.5 in direction 0 gives "13OSOS:1.500     Dir: >".
    reader_.Emit(CardPrintf("13OSOS:%-10.3fDir: %c", offset, direction));
    reader_.Emit(CardPrintf("13OSSD:%-10.3fV:%-16sH:%-16sOS:%.3f", slope,
                            DegreesToDmsText(vertical, "-", 0).c_str(),
                            DegreesToDmsText(horizontal, "-", 0).c_str(), offset));
    reader_.Emit(CardPrintf("13OSDir: %c", direction));
    long station = reader_.currentStation, target = fields_.target;
    reader_.CheckPoint(station);
    if (station == 0) reader_.currentStation = 0;
    reader_.CheckPoint(target);
    // Checked after the notes, so they keep the measured slope even when the observation line gets
    // 0.
    reader_.CheckValue(slope);
    if (!WriteObservationLine(face, station, target, slope, vertical, horizontal)) return -1;
    WriteDescriptionNote();
    return Result(reader_);
}

// The measurement fields of the distance record; the description of the angles record
// unless it has none.
ICREC_HSVH::ICREC_HSVH(CardBase& reader, const ICREC_SVH& distance, const ICREC_VHTILT& angles)
    : ICREC_SVH(reader), distance_(distance), angles_(angles) {
    // Target, units, height and ppm therefore come from the distance record, and Preamble compares
    // only those with the carried values.
    fields_ = distance.Fields();
    const std::string& own = angles.Fields().description;
    if (!own.empty() && own != "?") fields_.description = own;
}

int32_t ICREC_HSVH::WriteLines() {
    if (!Preamble()) return -1;
    // The cast is needed because WriteTiltNote is not const, though it changes no field of the
    // record.
    const_cast<ICREC_VHTILT&>(angles_).WriteTiltNote();
    double slope = Metres(distance_.slope_);
    // Each record converts its own angles, because the two may differ in angle unit and in the
    // forms of their angles.
    double vertical = distance_.Vertical(distance_.vertical_);
    double horizontal = distance_.Horizontal(distance_.horizontal_);
    double otherVertical = angles_.Vertical(angles_.vertical_);
    double otherHorizontal = angles_.Horizontal(angles_.horizontal_);
    WriteFormWarning();
    // This note and the one for the angles record keep both sets of angles, since the observation
    // line uses only one angle of each.
    reader_.Emit(CardPrintf("13OSSD:%-10.3fV:%-16sH:%s", slope, DegreesToDmsText(vertical, "-", 0).c_str(),
                            DegreesToDmsText(horizontal, "-", 0).c_str()));
    const std::string& first = distance_.Fields().description;
    // The joined line shows the description of the angles record, so a different one from the
    // distance record is kept as a note.
    if (fields_.description != first && first != "?") reader_.Emit("13OSFC: " + first);
    reader_.Emit(CardPrintf("13OS             V:%-16sH:%s", DegreesToDmsText(otherVertical, "-", 0).c_str(),
                            DegreesToDmsText(otherHorizontal, "-", 0).c_str()));
    // Slope and vertical angle come from the distance record, the horizontal angle from the angles
    // record. No range checks are needed: records are joined only in mode 0, and the checks apply
    // only in mode 1.
    if (!WriteObservationLine(Face(vertical), reader_.currentStation, fields_.target, slope, vertical,
                              otherHorizontal))
        return -1;
    WriteDescriptionNote();
    return Result(reader_);
}

CardFault ICREC_INST::ReadFields(const std::string& line) {
    CardFields fields(line);
    std::string letter;
    if (!fields.Next(letter) || !fields.Next(model_) || !fields.Next(serial_) || !fields.Next(text4_) ||
        !fields.Next(text5_))
        return CardFault::MissingField;
    return CardFault::None;
}

int32_t ICREC_INST::WriteLines() {
    // Cut to the 16 columns of their fields. The fifth card field goes into the first name and the
    // fourth into the second.
    std::string first = (model_ + " " + text5_).substr(0, 16), second = (model_ + " " + text4_).substr(0, 16);
    if (!reader_.Emit(
            CardLine("01NM=").Text(first, 16).Text(serial_, 6).Text(second, 16).Text(serial_, 6).Rest("31")))
        return -1;
    return Result(reader_);
}

CardFault ICREC_NOTE::ReadFields(const std::string& line) {
    // Skips the letter and its separator and takes at most 20 characters, commas included:
    // "N,PK_12" becomes "PK 12".
    text_ = line.size() > 2 ? Blanked(line.substr(2, 20)) : std::string();
    return CardFault::None;
}

int32_t ICREC_NOTE::WriteLines() {
    reader_.Emit("13NM" + text_);
    return Result(reader_);
}

CardFault ICREC_FC::ReadFields(const std::string& line) {
    // The commas stay in the text, because WriteLines splits it at them: "C,AA,BB" gives one line
    // for AA and one for BB.
    text_ = line.size() > 2 ? Blanked(line.substr(2, 138)) : std::string();
    return CardFault::None;
}

int32_t ICREC_FC::WriteLines() {
    CardFields codes(text_);
    std::string code;
    while (codes.Next(code))
        reader_.Emit("13FC" + code);
    return Result(reader_);
}

// A station record of 22 fields carries a description; one of 20 or 21 does not; a shorter
// one lacks fields.
CardFault ICREC_STN::ReadFields(const std::string& line) {
    CardFields fields(line);
    // Decides whether a description is read between station and height. A wrong choice would shift
    // each later field by one.
    bool described = fields.Count() == 22;
    if (fields.Count() < 20) return CardFault::MissingField;
    std::string letter, station, height, temperature, pressure, flag, code, ignored, prism;
    fields.Next(letter);
    fields.Next(time_);
    time_ = time_.substr(0, 8);
    fields.Next(station);
    description_.clear();
    if (described) fields.Next(description_);
    description_ = description_.substr(0, 20);
    fields.Next(height);
    fields.Next(temperature);
    fields.Next(pressure);
    double coordinates[3];
    // The result can be ignored, as can those of Next: at most 14 fields are read and at least 20
    // are present.
    ReadNumbers(fields, coordinates, 3);
    fields.Next(flag);
    fields.Next(code);
    fields.Next(ignored);
    fields.Next(prism);
    if (flag != "0" && flag != "1") return CardFault::StationFlag;
    if (code.size() != 1 || code[0] < '0' || code[0] > '4') return CardFault::AtmosphereCode;
    // One of the two may be unknown, but not both.
    if (temperature == "?" && pressure == "?") return CardFault::NoAtmosphere;
    station_ = atol(station.c_str());
    instrumentHeight_ = atof(height.c_str());
    temperature_ = temperature == "?" ? 0 : atof(temperature.c_str());
    // Pressure becomes 0 when either value is unknown, and WriteAtmosphereLine takes 0 as a sign
    // to write no line. With temperature "?" and pressure "1013" both end up 0.
    pressure_ = temperature == "?" || pressure == "?" ? 0 : atof(pressure.c_str());
    north_ = coordinates[0], east_ = coordinates[1], elevation_ = coordinates[2];
    atmosphereCode_ = code[0] - '0';
    prismConstant_ = atol(prism.c_str());
    return CardFault::None;
}

int32_t ICREC_STN::WriteLines() {
    CardBase& r = reader_;
    if (!r.ShortForm() && !r.LongForm()) {
        r.errorCode = CardBase::kNoFormat;
        r.fault = CardFault::NoLineForm;
        return -1;
    }
    r.Emit("13TS" + time_);
    long station = station_;
    double north = north_, east = east_, elevation = elevation_;
    r.CheckPoint(station);
    r.CheckValue(north);
    r.CheckValue(east);
    r.CheckValue(elevation);
    // Set after the check, so a number out of range leaves 0 here and the following observations
    // carry station 0. If a later line of this record fails, EmitRecord restores the earlier
    // station.
    r.currentStation = station;
    std::string description = Blanked(description_);
    std::string main = description.size() > kDescriptionWidth ? description.substr(0, 15) + "-" : description;
    int width = r.NumberWidth(), decimals = r.Decimals(3, 4);
    if (!r.Emit(CardLine("02IC")
                    .Point(station, r.PointWidth(), r.ShortForm())
                    .Number(north, width, decimals)
                    .Number(east, width, decimals)
                    .Number(elevation, width, decimals)
                    .Number(instrumentHeight_, width, decimals)
                    .Rest(main)))
        return -1;
    // Continues the cut description as in the measurement records. ReadFields keeps at most 20
    // characters, so the note has at most 5.
    if (description.size() > kDescriptionWidth) r.Emit("13NM" + description.substr(15));
    if (!WriteAtmosphereLine()) return -1;
    r.Emit(CardPrintf("13ICPrism const of %ldmm set for application to following dists", prismConstant_));
    return Result(r);
}

bool ICREC_STN::WriteAtmosphereLine() {
    // True means that no line was due, which is not a failure.
    if (pressure_ == 0 || (reader_.formatBits & CardBase::kAtmosphereBits)) return true;
    double temperature = temperature_, pressure = pressure_;
    // The line takes Fahrenheit and mmHg, and the code tells which values need converting. Code 0
    // converts both: 20 degrees becomes 68, and a pressure of 1000 becomes 750.064. Code 1
    // converts only the temperature, 2 only the pressure, 3 neither, and 4 turns inches into mmHg,
    // so 29.92 becomes 759.968.
    if (atmosphereCode_ == 0 || atmosphereCode_ == 1) temperature = temperature * 1.8 + 32;
    if (atmosphereCode_ == 0 || atmosphereCode_ == 2) pressure *= kMillibar;
    if (atmosphereCode_ == 4) pressure *= kInchHg;
    int width = reader_.NumberWidth();
    return reader_.Emit(CardLine("05IC").Number(pressure, width, 3).Number(temperature, width, 3));
}

} // namespace xchange
