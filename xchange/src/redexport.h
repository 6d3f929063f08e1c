// The writing of reduced points as a data-collector file of known points, in the short
// layout of the VQX41 collectors or the long layout of the VQX57 collectors (the exporters of
// cexpred.h run one ReducedPointExport per export).
//
// The head states the reduction settings of the program's profile (section
// "FBSettings::JobSettings"); each point becomes one line: a position record ("KI") in grid
// projects, a WGS84 latitude-longitude record ("XF") otherwise, made outside the store so
// that an export leaves no stored object behind. Each value is written as the user sees it:
// formatted with the project's unit settings and parsed back.
#pragma once

#include "exporttarget.h"

#include "recschema/vqxinfo.h"

#include <stdint.h>

#include <string>

class VFmtParseAll;
class VObject;

namespace xchange {

// The settings of "FBSettings::JobSettings": a missing key is off, a missing scale factor 1.
struct JobSettings {
    bool includeElevation = false, atmosphere = false, curvatureRefraction = false, seaLevel = false,
         planeCurvature = false;
    bool constant2 = false; // "RefractiveConst" is "Constant2"
    double scaleFactor = 1;
};
JobSettings ReadJobSettings(const std::string& profileFile);

class ReducedPointExport {
public:
    ReducedPointExport(const ExportTarget& target, const JobSettings& settings, int32_t lineLayout);
    ~ReducedPointExport();
    ReducedPointExport(const ReducedPointExport&) = delete;
    ReducedPointExport& operator=(const ReducedPointExport&) = delete;

    // 1 when every point was written; 0 when the file did not open, a point could not be
    // fetched, a point identifier does not fit, a write failed or the user cancelled: then no
    // file is left.
    uint32_t Run();

private:
    void WriteHead();
    std::string Note(const char* prefix, unsigned label, bool on) const;
    bool WritePoint(VObject* point);
    VObject* PositionRecord(VObject* point, const std::string& id);
    VObject* GeodeticRecord(VObject* point, const std::string& id);
    // The value as the user sees it: formatted as formatType, parsed back as parseType.
    double Displayed(double value, uint32_t formatType, uint32_t parseType) const;
    bool IsShort() const;

    ExportTarget target_;
    JobSettings settings_;
    int32_t lineLayout_;
    bool grid_ = true;
    VFmtParseAll* units_ = nullptr;
    VVQXInfo* layout_ = nullptr;
    class ExportFile* file_ = nullptr;
};

} // namespace xchange
