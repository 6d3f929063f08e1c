// The writing of reduced points as a data-collector file of known points.
#include "redexport.h"

#include "exportfile.h"
#include "pointids.h"
#include "props.h"
#include "strings.h"
#include "texts.h"
#include "vqxformat.h"

#include "dbstore/dbstore.h"
#include "framework/profile.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recgeodetic.h"
#include "recschema/recposition.h"
#include "recschema/redcoord.h"

#include <stdio.h>

namespace xchange {

namespace {

// Turns a list of reduced points into a complete text file: a head that states units and
// corrections, then one line per point. Run opens the output, prepares the layout object that the
// head and the records share, and walks the point list. For each point a temporary record is
// filled with the displayed values, asked for its line and deleted. Only the commit after the last
// point keeps the file, so every earlier return abandons it.
constexpr const char kJobSection[] = "FBSettings::JobSettings";
constexpr uint32_t kDistanceType = 22, kElevationType = 35, kLatType = 39, kLonType = 40;
constexpr int32_t kDuUSFeet = 5;
constexpr size_t kShortIdLength = 4, kLongIdLength = 14;
constexpr size_t kNoteWidth = 64;

// A key that cannot be read counts as off, whatever the profile reader leaves in the value.
bool ReadFlag(const SProfile& profile, const char* key) {
    bool value = false;
    return profile.ReadBool(kJobSection, key, value) && value;
}

// The long job line codes a switch as 1 for off and 2 for on, never 0; for the refraction
// constant, 2 means constant 2.
int Digit(bool on) {
    return on ? 2 : 1;
}

} // namespace

JobSettings ReadJobSettings(const std::string& profileFile) {
    SProfile profile(profileFile.c_str());
    JobSettings settings;
    settings.includeElevation = ReadFlag(profile, "IncludeElev");
    settings.atmosphere = ReadFlag(profile, "AtmosCorrection");
    settings.curvatureRefraction = ReadFlag(profile, "Curv&Refraction");
    settings.seaLevel = ReadFlag(profile, "SeaLevelCorrection");
    settings.planeCurvature = ReadFlag(profile, "PlaneCurvCorrection");
    settings.constant2 = profile.ReadString(kJobSection, "RefractiveConst") == "Constant2";
    double scale = 1;
    // The factor is taken over only after a successful read, so a missing key leaves the default
    // of 1.
    if (profile.ReadDouble(kJobSection, "ScaleFactor", scale)) settings.scaleFactor = scale;
    return settings;
}

ReducedPointExport::ReducedPointExport(const ExportTarget& target, const JobSettings& settings,
                                       int32_t lineLayout)
    : target_(target), settings_(settings), lineLayout_(lineLayout) {}

// Deleting the output without a commit is what drops an unfinished file. The layout object was
// created by Run and belongs to this class; units_ was fetched from the project and is not
// released here.
ReducedPointExport::~ReducedPointExport() {
    delete file_;
    SvrDeleteObject(layout_);
}

bool ReducedPointExport::IsShort() const {
    return lineLayout_ == kShortLayout;
}

uint32_t ReducedPointExport::Run() {
    VProject* project = target_.project;
    // Points are written as latitude and longitude only when XFM is 1 and IsGrid is 0; any other
    // combination gives grid positions.
    grid_ = GetU32(project, ClassId::VProject, ProjectProp::XFM) != 1 ||
            GetU32(project, ClassId::VProject, ProjectProp::IsGrid) != 0;
    SvrGetPropValue(Rtti(project), ClassId::VProject, ProjectProp::FPAll, &units_);
    file_ = new ExportFile(target_.path);
    if (!file_->IsOpen()) {
        Warn(target_.owner, OwnText(ExportString::kCannotOpen));
        return 0;
    }
    layout_ = static_cast<VVQXInfo*>(SvrCreateObject(ClassId::VVQXInfo, nullptr));
    if (!units_ || !layout_) return 0;
    WriteHead();
    ExportProgress progress(target_.progress, "reduced coord export   %u    records");
    for (int32_t id = target_.list->FirstId(); id != kNullObjectId; id = target_.list->NextId()) {
        VObject* point = target_.database->GetObject(id, 0);
        if (!point) return 0;
        bool written = WritePoint(point);
        // The point is released before the result is looked at, so that a failed line or a cancel
        // does not leave it held in the database.
        target_.database->ReleaseObject(point);
        if (!written || progress.Step()) return 0;
    }
    return file_->Commit() ? 1 : 0;
}

// Long-layout notes are padded to the fixed note width, while short-layout notes end with their
// text.
std::string ReducedPointExport::Note(const char* prefix, unsigned label, bool on) const {
    std::string note =
        prefix + SchemaText(label) + ": " + SchemaText(on ? SchemaString::kYes : SchemaString::kNo);
    return IsShort() ? note : PaddedLine(note, kNoteWidth);
}

void ReducedPointExport::WriteHead() {
    SYSTEMTIME now;
    ReadHeaderClock(&now);
    // The units and the layout must be in layout_ before the first line is made: the header line,
    // the distance unit note and every point record are formatted from it.
    SetFileUnits(layout_, units_, lineLayout_, 0);
    file_->WriteLine(HeaderLine(layout_, now));
    if (IsShort()) {
        file_->WriteLine("10NM>RED EXPORT 41");
    } else {
        char job[64];
        // The name fills 16 columns, then come a fixed 1 and five switch digits. With only
        // elevation and sea level on, the line ends in 121112.
        snprintf(job, sizeof job, "10NM%-16s1%d%d%d%d%d", ">RED EXPORT 57", Digit(settings_.includeElevation),
                 Digit(settings_.atmosphere), Digit(settings_.curvatureRefraction),
                 Digit(settings_.constant2), Digit(settings_.seaLevel));
        file_->WriteLine(job);
    }
    if (units_->GetUnit(kDistanceType) == kDuUSFeet) file_->WriteLine(DistanceUnitNote(layout_));
    file_->WriteLine(Note("13CC", SchemaExportString::kPlaneCurvatureCorrection, settings_.planeCurvature));
    // The short job line has no switch digits, so these three corrections are stated as notes
    // instead; the long layout has already given them in the job line.
    if (IsShort()) {
        file_->WriteLine(Note("13CP", SchemaString::kSeaLevelCorr, settings_.seaLevel));
        file_->WriteLine(Note("13CP", SchemaString::kCRCorr, settings_.curvatureRefraction));
        file_->WriteLine(Note("13CP", SchemaString::kAtmosCorr, settings_.atmosphere));
    }
    file_->WriteLine(ScaleLine(settings_.scaleFactor, lineLayout_));
}

// Returns false to stop the whole export: one identifier that does not fit, one record that cannot
// be made or one failed write ends it. The identifier is checked in full before it is cut to the
// layout's length, so the user is shown the text as stored.
bool ReducedPointExport::WritePoint(VObject* point) {
    std::string id = GetText(point, ClassId::VRedCoord, RedCoordProp::PointId);
    if (unsigned fault = PointIdFault(id, IsShort(), PointIdOrder::DigitsFirst)) {
        ShowPointIdFault(target_.owner, id, fault);
        return false;
    }
    id = id.substr(0, IsShort() ? kShortIdLength : kLongIdLength);
    VObject* record = grid_ ? PositionRecord(point, id) : GeodeticRecord(point, id);
    if (!record) return false;
    char line[kLineBufferSize];
    static_cast<VRecBase*>(record)->FormatLine(line, sizeof line, layout_);
    // The line is already in the local buffer, so the temporary record can go before the write,
    // whose failure then leaves nothing to free.
    SvrDeleteObject(record);
    return file_->WriteLine(line);
}

double ReducedPointExport::Displayed(double value, uint32_t formatType, uint32_t parseType) const {
    char text[80];
    if (!units_->Format(formatType, &value, text, sizeof text)) return value;
    double shown = value;
    units_->Parse(parseType, text, &shown);
    return shown;
}

// The caller owns the returned record and must delete it; null means that it could not be created.
// Coordinates start at 0, which is what gets written if the point yields none.
VObject* ReducedPointExport::PositionRecord(VObject* point, const std::string& id) {
    double xyz[3] = {0, 0, 0};
    SvrGetPropValue(Rtti(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
    VObject* record = SvrCreateObject(ClassId::VRecPosition, nullptr);
    if (!record) return nullptr;
    // Shown and read back by the one distance formatter, whose unit the file's lines carry:
    // each value is converted to that unit once and back with the same factor, so the line
    // holds the value the user sees.
    double north = Displayed(xyz[0], kDistanceType, kDistanceType);
    double east = Displayed(xyz[1], kDistanceType, kDistanceType);
    double elevation = Displayed(xyz[2], kDistanceType, kDistanceType);
    SetU32(record, ClassId::VRecBase, RecBaseProp::RecordType, 8);
    SetText(record, ClassId::VRecBase, RecBaseProp::DerivationCode, "KI");
    SvrSetPropValue(Rtti(record), ClassId::VNEEBase, NEEBaseProp::Northing, &north);
    SvrSetPropValue(Rtti(record), ClassId::VNEEBase, NEEBaseProp::Easting, &east);
    SvrSetPropValue(Rtti(record), ClassId::VNEEBase, NEEBaseProp::Elevation, &elevation);
    SetText(record, ClassId::VNEEBase, NEEBaseProp::PointId, id);
    SetText(record, ClassId::VRecPosition, RecPositionProp::FeatureCode,
            GetText(point, ClassId::VRedCoord, RedCoordProp::FeatureCode));
    return record;
}

// Counterpart of PositionRecord for projects without a grid, with the same ownership. Each angle
// goes through its own format type, and the height through the elevation type rather than the
// distance type used for grid elevations.
VObject* ReducedPointExport::GeodeticRecord(VObject* point, const std::string& id) {
    double llh[3] = {0, 0, 0};
    SvrGetPropValue(Rtti(point), ClassId::VRedCoord, RedCoordProp::LLH, llh);
    VObject* record = SvrCreateObject(ClassId::VRecWGS84LLH, nullptr);
    if (!record) return nullptr;
    double latitude = Displayed(llh[0], kLatType, kLatType);
    double longitude = Displayed(llh[1], kLonType, kLonType);
    double height = Displayed(llh[2], kElevationType, kElevationType);
    const uint32_t level = ClassId::VRecWGS84LLH;
    SetU32(record, ClassId::VRecBase, RecBaseProp::RecordType, 98);
    SetText(record, ClassId::VRecBase, RecBaseProp::DerivationCode, "XF");
    SvrSetPropValue(Rtti(record), level, RecGeodeticProp::Latitude, &latitude);
    SvrSetPropValue(Rtti(record), level, RecGeodeticProp::Longitude, &longitude);
    SvrSetPropValue(Rtti(record), level, RecGeodeticProp::Height, &height);
    SetText(record, level, RecGeodeticProp::OriginalPointId, id);
    // Both codes are set explicitly, so the line does not depend on what a new record holds.
    SetU32(record, level, RecGeodeticProp::Method, 0);
    SetU32(record, level, RecGeodeticProp::Quality, 0);
    return record;
}

} // namespace xchange
