// The data-collector file format: record codes, the header line and the special lines.
#include "vqxformat.h"

#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "objserver/valuetypes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace xchange {

namespace {

// One row of the table that ties a line's two-digit code to its record class; RecordClassOf
// searches it from the top.
struct CodeClass {
    int32_t code;
    uint32_t classId;
};

// The record classes of the data-collector codes; the codes missing here have none.
constexpr CodeClass kCodeClasses[] = {
    {1, ClassId::VRecInstrument},    {2, ClassId::VRecStation},       {3, ClassId::VRecTarget},
    {4, ClassId::VRecCollimation},   {5, ClassId::VRecAtmosphere},    {6, ClassId::VRecScale},
    {7, ClassId::VRecBackBearing},   {8, ClassId::VRecPosition},      {9, ClassId::VRecObservation},
    {10, ClassId::VRecJob},          {11, ClassId::VRecReducedMeas},  {12, ClassId::VRecSetObservations},
    {13, ClassId::VRecNote},         {14, ClassId::VRecGPSInst},      {15, ClassId::VRecGPSStation},
    {16, ClassId::VRecGPSObs},       {17, ClassId::VRecGPSRedMeas},   {18, ClassId::VRecGPSPosition},
    {19, ClassId::VRecGPSProj},      {21, ClassId::VRecGPSVertAdj},   {24, ClassId::VRecGPS},
    {25, ClassId::VRecRoadStation},  {26, ClassId::VRecRoadPosition}, {27, ClassId::VRecRoadCheck},
    {28, ClassId::VRecRoadName},     {29, ClassId::VRecHorizAlign},   {30, ClassId::VRecHorizPoint},
    {31, ClassId::VRecHorizStrt},    {32, ClassId::VRecHorizArc},     {33, ClassId::VRecHorizSpiral},
    {34, ClassId::VRecVertAlign},    {35, ClassId::VRecCircVC},       {36, ClassId::VRecParabVC},
    {37, ClassId::VRecVertPoint},    {38, ClassId::VRecCrossSect},    {39, ClassId::VRecTemplate},
    {40, ClassId::VRecTemplOffset},  {41, ClassId::VRecTemplGrade},   {42, ClassId::VRecTemplSlope},
    {44, ClassId::VRecAppSuperElev}, {45, ClassId::VRecDefSuperElev}, {46, ClassId::VRecTemplElement},
    {47, ClassId::VRecTemplSSlope},  {50, ClassId::VRecGPSHorizAdj},  {57, ClassId::VRecGPSAntenna},
    {60, ClassId::VRecLevelInst},    {61, ClassId::VRecLevelElev},    {62, ClassId::VRecLevelStn},
    {63, ClassId::VRecLevelObs1},    {64, ClassId::VRecLevelObs3},    {65, ClassId::VRecLevelOffset},
    {66, ClassId::VRecGPSRObs},      {96, ClassId::VRecLLHStation},   {97, ClassId::VRecTransform},
    {98, ClassId::VRecWGS84LLH},     {99, ClassId::VRecLocalLLH},
};

// Value-type ids of the formatters that decide the file units.
constexpr uint32_t kDistanceType = 22;
constexpr uint32_t kAngleType = 25;
constexpr uint32_t kPressureType = 26;
constexpr uint32_t kTemperatureType = 27;

// DistUnits values that the data-collector digits know.
constexpr int32_t kDuFeet = 1;
constexpr int32_t kDuUSFeet = 5;
// The file's distance unit values: Meters, Intl. Feet, US Feet.
constexpr int32_t kFileMeters = 0, kFileIntlFeet = 1, kFileUSFeet = 2;
// TempUnits tuCelsius; the file's Celsius and Fahrenheit.
constexpr int32_t kTuCelsius = 1;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

HeaderClock gClock = nullptr;

// Columns [first, first + width) of the line, short or empty where the line ends.
std::string Columns(const char* line, size_t first, size_t width) {
    // Testing the start against the length first keeps the unsigned subtraction below from
    // wrapping on a short line.
    size_t length = strlen(line);
    if (first >= length) return std::string();
    return std::string(line + first, length - first < width ? length - first : width);
}

// Maps the project's angle setting to the file's zero-based value: 0 degrees, 1 gon, 2 everything
// else. HeaderLine adds 1 when it prints the digit.
int32_t FileAngleUnit(int32_t angleUnits) {
    if (angleUnits >= 8 && angleUnits <= 15) return 0; // the degree forms
    if (angleUnits == 2 || angleUnits == 3) return 1;  // the gon forms
    return 2;                                          // mils and the rest
}

// Any unit other than the two kinds of feet is written as meters.
int32_t FileDistanceUnit(int32_t distUnits) {
    return distUnits == kDuFeet ? kFileIntlFeet : distUnits == kDuUSFeet ? kFileUSFeet : kFileMeters;
}

} // namespace

int32_t RecordCodeOf(const char* line) {
    char code[3] = {0, 0, 0};
    // At most two characters are copied into three zeroed ones, so the text is always terminated;
    // a null line leaves it empty and gives code 0.
    if (line) strncpy(code, line, 2);
    return static_cast<int32_t>(strtol(code, nullptr, 10));
}

uint32_t RecordClassOf(int32_t code, const char* line) {
    // Must come before the table search, where code 9 stands for the plain observation. The length
    // test makes sure columns 3 and 4 exist.
    if (code == 9 && line && strlen(line) >= 4 && line[2] == 'M' && line[3] == 'C')
        return ClassId::VRecObservationMC;
    for (const CodeClass& entry : kCodeClasses)
        if (entry.code == code) return entry.classId;
    return 0;
}

uint32_t RecordClassOfType(int32_t recordType) {
    if (recordType == 255) return ClassId::VRecObservationMC;
    // The scale record has a row in the table, so type 6 has to be turned away here before the
    // search.
    if (recordType == 0 || recordType == 6) return 0;
    // The empty line keeps type 9 a plain observation, since the "MC" test cannot match it.
    return RecordClassOf(recordType, "");
}

void SetHeaderClock(HeaderClock clock) {
    gClock = clock;
}

void ReadHeaderClock(SYSTEMTIME* time) {
    if (gClock)
        gClock(time);
    else
        GetLocalTime(time);
}

// Fills the layout that HeaderLine, DistanceUnitNote and the line-layout checks read back, so it
// has to run before any of them. Values are stored zero-based.
void SetFileUnits(VVQXInfo* layout, VFmtParseAll* units, int32_t lineLayout, int32_t angleDirection) {
    layout->SetVQXType(lineLayout);
    layout->SetDistanceUnit(FileDistanceUnit(units->GetUnit(kDistanceType)));
    // Unlike the distance, temperature and angle units, the pressure unit goes in without any
    // mapping, so its numbering reaches the header digit directly.
    layout->SetPressureUnit(units->GetUnit(kPressureType));
    layout->SetTemperatureUnit(units->GetUnit(kTemperatureType) == kTuCelsius ? 0 : 1);
    uint32_t northFirst = 0;
    SvrGetPropValue(units, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst);
    // North first is stored as 0 and any other setting as 1, which the header prints as 1 and 2.
    layout->SetCoordOrder(northFirst == 1 ? 0 : 1);
    layout->SetAngleDirection(angleDirection);
    layout->SetAngleUnit(FileAngleUnit(units->GetUnit(kAngleType)));
}

std::string HeaderLine(VVQXInfo* layout, const SYSTEMTIME& time) {
    // Both version texts are exactly 16 characters long, which keeps the date and the unit digits
    // in the same columns for either layout.
    const char* version = layout->GetVQXType() == kLongLayout ? "VQX57  V04-04.00" : "VQX41     V03-05";
    // The range test guards the array index, and the substitute has three characters so that the
    // columns after it do not move.
    const char* month = time.wMonth >= 1 && time.wMonth <= 12 ? kMonths[time.wMonth - 1] : "???";
    char line[128];
    // The pieces add up to 46 characters: 4 + 16 + 4, then 10 for the date and its blank, 6 for
    // the time and its blank, and 6 digits. The widths are minimums, so a unit value above 8 would
    // print two digits and lengthen the line. The year keeps its last two digits, 2007 becoming
    // "07".
    snprintf(line, sizeof line, "00NM%16s%4.4s%2.2d-%3.3s-%2.2d %2.2d:%2.2d %1d%1d%1d%1d%1d%1d", version,
             "0000", time.wDay, month, time.wYear % 100, time.wHour, time.wMinute, layout->GetAngleUnit() + 1,
             layout->GetDistanceUnit() + 1, layout->GetPressureUnit() + 1, layout->GetTemperatureUnit() + 1,
             layout->GetCoordOrder() + 1, layout->GetAngleDirection() + 1);
    return line;
}

std::string PaddedLine(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string ScaleLine(double scaleFactor, int32_t lineLayout) {
    char line[64];
    // A factor of 1 gives "06NM1.00000000", 14 characters, and the long layout adds six blanks. A
    // factor of 10 or more takes more than ten columns, as the width does not cut.
    snprintf(line, sizeof line, "06NM%-10.8f", scaleFactor);
    return lineLayout == kLongLayout ? PaddedLine(line, 20) : std::string(line);
}

std::string DistanceUnitNote(VVQXInfo* layout) {
    // Only US Feet needs the note. Its stored value 2 is written as digit 3, and the importer's
    // ImportNote subtracts 1 again to set the unit for the lines that follow.
    if (layout->GetDistanceUnit() != kFileUSFeet) return std::string();
    char line[32];
    snprintf(line, sizeof line, "13DU%1d:US Feet:", layout->GetDistanceUnit() + 1);
    return layout->GetVQXType() == kLongLayout ? PaddedLine(line, 64) : std::string(line);
}

std::string PlaneCurvatureNote(const std::string& yesOrNo, int32_t lineLayout) {
    std::string line = "13CCPlane Curv Crn: " + yesOrNo;
    return lineLayout == kLongLayout ? PaddedLine(line, 64) : line;
}

// The offsets count from 0, so the set-up digit at 64 is column 65. Fields keep their trailing
// blanks; the caller trims what it compares.
TransformFields SplitTransformLine(const char* line) {
    TransformFields fields;
    fields.code = Columns(line, 0, 2);
    fields.derivation = Columns(line, 2, 2);
    fields.fileName = Columns(line, 4, 20);
    fields.description = Columns(line, 24, 20);
    fields.datumZone = Columns(line, 44, 20);
    fields.setupDigit = Columns(line, 64, 1);
    return fields;
}

std::string RewriteTransformLine(const char* formatted) {
    std::string name = Columns(formatted, 4, 20);
    // The dot is looked for inside the 20 name columns only, so one in the description does not
    // count: "utm.xfm" becomes "utm".
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return PaddedLine(Columns(formatted, 0, 4), 4) + PaddedLine(name, 20) +
           PaddedLine(Columns(formatted, 24, 41), 41);
}

} // namespace xchange
