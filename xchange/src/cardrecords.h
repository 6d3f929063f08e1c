// The kinds of memory-card record: each reads the comma-separated fields of one card record
// (ReadFields) and writes the data-collector lines that stand for it (WriteLines) into the
// card reader's line list, with the derivation codes "IC", "NM", "TS", "TP", "OS" and "FC".
// Distances come out in metres, angles in decimal degrees, pressures in mmHg and
// temperatures in degrees Fahrenheit.
//
// The measurement kinds share their first six fields and the preamble (the warning of a
// missing station, the atmospheric correction and target height lines written when they
// change, carried by the reader from one record to the next).
#pragma once

#include <stdint.h>

#include <string>

namespace xchange {

class CardBase;

// Why a card record cannot be read; each has a text in the string table.
enum class CardFault : unsigned {
    None = 0,
    MissingField = 232,
    DigitOutOfSet = 233,
    StationFlag = 234,
    AtmosphereCode = 235,
    NoAtmosphere = 236,
    OffsetDirection = 237,
    NoLineForm = 238,    // the reader's format bits name neither line form
    FieldOverflow = 251, // a value wider than its field of the data-collector line
};

class ICREC {
public:
    explicit ICREC(CardBase& reader) : reader_(reader) {}
    virtual ~ICREC() = default;
    virtual CardFault ReadFields(const std::string& line) = 0;
    // 0, 1 when the reader's error code is set, or -1 (its fault in the reader): a value
    // wider than its field of the line fails the record (CardFault::FieldOverflow) rather
    // than move the fields after it.
    virtual int32_t WriteLines() = 0;

protected:
    CardBase& reader_;
};

// The six fields every measurement record begins with.
struct MeasurementFields {
    long target = 0;
    int distanceUnit = 0;   // 0 metres, 1 feet
    int angleUnit = 0;      // 0 degrees as packed DDD.MMSS, 1 gons
    int verticalForm = 0;   // 0, 1 or 2
    int horizontalForm = 0; // 0, 1 or 2
    std::string description;
    double targetHeight = 0;
    long ppm = 0;
};

class ICREC_MEAS : public ICREC {
public:
    using ICREC::ICREC;
    const MeasurementFields& Fields() const { return fields_; }

protected:
    // The measurement fields, then count more into values.
    CardFault ReadMeasurement(const std::string& line, double* values, int count);
    bool Preamble();
    double Metres(double distance) const;
    double Horizontal(double angle) const;
    double Vertical(double angle) const;
    // "F1", or "F2" when the converted vertical angle exceeds 180 degrees.
    static std::string Face(double vertical);
    // The description for the main line (cut to 15 characters and "-" when it is longer than
    // 16), and the note of the rest, empty when none.
    std::string MainDescription() const;
    void WriteDescriptionNote();
    void WriteFormWarning();
    // The coordinate line ("08IC") of the target; false when a value does not fit its field.
    bool WriteCoordinateLine(double north, double east, double elevation);

    MeasurementFields fields_;
};

class ICREC_SVH : public ICREC_MEAS {
public:
    using ICREC_MEAS::ICREC_MEAS;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

protected:
    // False when a value does not fit its field.
    bool WriteObservationLine(const std::string& face, long station, long target, double slope,
                              double vertical, double horizontal);
    double slope_ = 0, vertical_ = 0, horizontal_ = 0; // as read
    friend class ICREC_HSVH;
};

class ICREC_NEZ : public ICREC_MEAS {
public:
    using ICREC_MEAS::ICREC_MEAS;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

protected:
    double north_ = 0, east_ = 0, elevation_ = 0;
};

class ICREC_VHTILT : public ICREC_MEAS {
public:
    using ICREC_MEAS::ICREC_MEAS;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

protected:
    void WriteTiltNote();
    double vertical_ = 0, horizontal_ = 0, tiltX_ = 0, tiltY_ = 0;
    friend class ICREC_HSVH;
};

// Coordinates and an observation of one target ("h").
class ICREC_NEZSVH : public ICREC_SVH {
public:
    using ICREC_SVH::ICREC_SVH;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

private:
    double north_ = 0, east_ = 0, elevation_ = 0;
};

// An observation with an offset ("i").
class ICREC_OSVH : public ICREC_SVH {
public:
    using ICREC_SVH::ICREC_SVH;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

private:
    int direction_ = 0;
    double offset_ = 0;
};

// An "a" and an "e" record of the same target point, joined by the reader.
class ICREC_HSVH : public ICREC_SVH {
public:
    ICREC_HSVH(CardBase& reader, const ICREC_SVH& distance, const ICREC_VHTILT& angles);
    CardFault ReadFields(const std::string&) override { return CardFault::MissingField; }
    int32_t WriteLines() override;

private:
    const ICREC_SVH& distance_;
    const ICREC_VHTILT& angles_;
};

class ICREC_INST : public ICREC {
public:
    using ICREC::ICREC;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

private:
    std::string model_, serial_, text4_, text5_;
};

class ICREC_NOTE : public ICREC {
public:
    using ICREC::ICREC;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

private:
    std::string text_;
};

class ICREC_FC : public ICREC {
public:
    using ICREC::ICREC;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

private:
    std::string text_;
};

class ICREC_STN : public ICREC {
public:
    using ICREC::ICREC;
    CardFault ReadFields(const std::string& line) override;
    int32_t WriteLines() override;

private:
    bool WriteAtmosphereLine();
    std::string time_, description_;
    long station_ = 0;
    double instrumentHeight_ = 0, temperature_ = 0, pressure_ = 0, north_ = 0, east_ = 0, elevation_ = 0;
    int atmosphereCode_ = 0;
    long prismConstant_ = 0;
};

} // namespace xchange
