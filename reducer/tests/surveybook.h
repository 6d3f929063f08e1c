// A field book built record by record for whole reduction runs through the object server:
// stations (given or calculated), back-bearings (given or calculated), target heights,
// observations and reduced measurements, with angles given in degrees; then the run and the
// reduced points it leaves in the book's point list.
#pragma once

#include "projectfolder.h"

#include <map>
#include <string>
#include <vector>

namespace rdtest {

struct ReducedXYZ {
    double north, east, elevation;
};

// The reference values of a tests/data table: lines "<tag> <id> <value>..." of the tag.
std::map<std::string, std::vector<double>> ReadTable(const std::string& fileName, const std::string& tag);

class SurveyBook : public ProjectFolder {
protected:
    void Station(uint32_t number, const char* id, double n, double e, double h, double instrumentHeight = 0);
    // A station whose coordinates the reduction works out ("Calc").
    void CalcStation(uint32_t number, const char* id, double instrumentHeight);
    // A record of that class giving a point's coordinates (a position, a GPS position or station).
    void Point(uint32_t number, uint32_t classId, const char* id, double n, double e, double h);
    void Target(uint32_t number, double height);
    // A back-bearing with a stored azimuth (null: none stored) and the circle reading on it.
    void BackBearing(uint32_t number, const char* from, const char* to, double azimuth, double reading,
                     bool calculated);
    // An observation; view 0 raw, 3 shown as a position.
    void Observation(uint32_t number, const char* from, const char* to, double horizontal, double vertical,
                     double slope, uint32_t view = 0);
    // A GPS vector; view 0 vector observation.
    void GpsObservation(uint32_t number, const char* from, const char* to, double azimuth, double zenith,
                        double slope, uint32_t view = 0, double antennaHeight = 0);
    // An observation measured and corrected: azimuth, zenith, slope distance mark to mark.
    void MeasuredAndCorrected(uint32_t number, const char* from, const char* to, double azimuth,
                              double zenith, double slope);
    void Reduced(uint32_t number, const char* from, const char* to, double azimuth, double hd, double vd,
                 const char* derivation = nullptr);
    uint32_t Reduce();
    std::map<std::string, ReducedXYZ> ReducedPoints();
    // A raw record's real property, by record number (the REAL null when there is no such record).
    double RecordReal(uint32_t recordNumber, uint32_t classId, uint16_t index);

    RecordingProgress progress;
};

} // namespace rdtest
