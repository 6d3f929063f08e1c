// The mechanics of values with components: XYZ triples, and the composite values (date and
// time, GPS second, latitude/longitude/height) whose cells the tree grid edits as one group.
// Component layouts in the 24-byte value buffer:
//   DATETIME, GPSSECOND shown   bytes 0-3 date (DATE), 4-7 time (TIME)
//   XYZ                         bytes 0-7, 8-15, 16-23 (DIST): easting, northing, elevation
//   LLH                         bytes 0-7 latitude or easting, 8-15 longitude or northing,
//                               16-23 height or elevation
#include "cellmechanic.h"

#include <string.h>

#include <string>
#include <vector>

#include "bookedit/treeedit.h"
#include "cellclipboard.h"
#include "geoxform/xform.h"
#include "geoxform/xformprops.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"

namespace {

constexpr uint32_t kGridOutput = 2; // the sequence's "OutputSystem" for grid coordinates

struct ComponentRow {
    uint32_t offset;
    uint32_t type;
    unsigned label;
    const char* standIn;
};

const ComponentRow kDateTimeComponents[] = {{0, vtDate, 20006, "Date"}, {4, vtTime, 20007, "Time"}};
const ComponentRow kXYZComponents[] = {
    {0, vtDist, 20004, "Easting"}, {8, vtDist, 20003, "Northing"}, {16, vtDist, 20005, "Elevation"}};
// LLH kinds 0-5: grid easting, northing, elevation; geodetic latitude, longitude, height.
const ComponentRow kLLHKinds[] = {{0, vtEast, 20004, "Easting"},    {8, vtNorth, 20003, "Northing"},
                                  {16, vtElev, 20005, "Elevation"}, {0, vtLat, 20000, "Latitude"},
                                  {8, vtLon, 20001, "Longitude"},   {16, vtElev, 20002, "Height"}};

template <size_t N>
bool RowOf(const ComponentRow (&table)[N], uint32_t index, uint32_t& offset, uint32_t& type, unsigned& label,
           const char*& standIn) {
    if (index >= N) return false;
    offset = table[index].offset;
    type = table[index].type;
    label = table[index].label;
    standIn = table[index].standIn;
    return true;
}

// Splits at tabs; a line end after the last token is not part of it.
std::vector<std::string> Tokens(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        tokens.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return tokens;
}

} // namespace

// ---- XYZ -----------------------------------------------------------------------------------

bool CellMechanicXYZ::GetComponent(uint32_t component, ComponentDef& def) const {
    return RowOf(kXYZComponents, component, def.offset, def.type, def.label, def.standIn);
}

bool CellMechanicXYZ::Format(const void* value, char* buffer, uint32_t length) {
    return FormatComponent(Cell().Component, value, buffer, length);
}

bool CellMechanicXYZ::Parse(const char* text, void* value) {
    return ParseComponent(Cell().Component, text, value);
}

std::string CellMechanicXYZ::GetLabel() {
    ComponentDef def = {};
    if (!GetComponent(Cell().Component, def)) return CellMechanic::GetLabel();
    return grid_.ModuleString(def.label, def.standIn);
}

// ---- Composite values ----------------------------------------------------------------------

void CellMechanicComposite::CancelEdit() {
    grid_.CancelGroup();
}

void CellMechanicComposite::FinishEdit() {
    grid_.CloseEditor();
    grid_.ClearPending();
}

bool CellMechanicComposite::Format(const void* value, char* buffer, uint32_t length) {
    return FormatComponent(Cell().Component, value, buffer, length);
}

bool CellMechanicComposite::Parse(const char* text, void* value) {
    return ParseComponent(Cell().Component, text, value);
}

std::string CellMechanicComposite::GetLabel() {
    ComponentDef def = {};
    if (!GetComponent(Cell().Component, def)) return CellMechanic::GetLabel();
    return grid_.ModuleString(def.label, def.standIn);
}

void CellMechanicComposite::Commit(const char* text) {
    if (!HasTarget()) {
        CancelEdit();
        return;
    }
    unsigned char scratch[kValueBufferSize] = {};
    ReadShown(scratch);
    if (!Parse(text, scratch)) { // the editor stays open for a correction
        RefuseText(text);
        return;
    }
    grid_.CloseEditor();
    char shown[kCellTextMax + 1] = {};
    Format(scratch, shown, sizeof shown);
    grid_.ShowGroupComponent(Cell().Component, shown);
}

void CellMechanicComposite::CopyText(ClipboardSession& clipboard, const void* value) {
    std::string text;
    for (uint32_t component = 0; component < ComponentCount(); ++component) {
        char part[kCellTextMax + 1] = {};
        FormatComponent(component, value, part, sizeof part);
        if (component) text += '\t';
        text += part;
    }
    clipboard.PutText(text);
}

bool CellMechanicComposite::ValueFromText(ClipboardSession& clipboard, void* value) {
    std::string text;
    if (!clipboard.GetText(text)) return false;
    std::vector<std::string> tokens = Tokens(text);
    if (tokens.size() < ComponentCount()) return false; // every component is needed
    ReadShown(value);
    for (uint32_t component = 0; component < ComponentCount(); ++component)
        if (!ParseComponent(component, tokens[component].c_str(), value)) return false;
    return PrepareWrite(value);
}

// The registered format carries the stored value, which is pasted unchanged.
bool CellMechanicComposite::PastedValue(ClipboardSession& clipboard, void* value) {
    if (!HasTarget()) return false;
    if (clipboard.GetValue(ValueType(), value)) return true;
    return ValueFromText(clipboard, value);
}

bool CellMechanicDateTime::GetComponent(uint32_t component, ComponentDef& def) const {
    return RowOf(kDateTimeComponents, component, def.offset, def.type, def.label, def.standIn);
}

// ---- GPS seconds ---------------------------------------------------------------------------

void CellMechanicGpsSecond::AfterRead(void* value) {
    uint32_t second = 0;
    memcpy(&second, value, sizeof second);
    int32_t date = 0;
    uint32_t time = 0;
    if (TyIsNull(vtGpsSecond, &second)) {
        TySetNull(vtDate, &date);
        TySetNull(vtTime, &time);
    } else {
        TyFromGpsSecond(second, &date, &time);
    }
    memset(value, 0, kValueBufferSize);
    memcpy(value, &date, sizeof date);
    memcpy(static_cast<unsigned char*>(value) + 4, &time, sizeof time);
}

// A date or time left empty makes the empty GPS second; one beyond the GPS second's range
// has no stored form.
bool CellMechanicGpsSecond::PrepareWrite(void* value) {
    int32_t date = 0;
    uint32_t time = 0;
    memcpy(&date, value, sizeof date);
    memcpy(&time, static_cast<unsigned char*>(value) + 4, sizeof time);
    uint32_t second = 0;
    if (TyIsNull(vtDate, &date) || TyIsNull(vtTime, &time))
        TySetNull(vtGpsSecond, &second);
    else if (!TyToGpsSecond(date, time, &second))
        return false;
    memset(value, 0, kValueBufferSize);
    memcpy(value, &second, sizeof second);
    return true;
}

// A date and time copied from a DATETIME cell is the same instant; this cell's own format
// is not read, so a copy between two GPS second cells goes through the text.
bool CellMechanicGpsSecond::PastedValue(ClipboardSession& clipboard, void* value) {
    if (!HasTarget()) return false;
    unsigned char dateTime[kValueBufferSize] = {};
    if (clipboard.GetValue(vtDateTime, dateTime)) {
        memcpy(value, dateTime, kValueBufferSize);
        return PrepareWrite(value);
    }
    return ValueFromText(clipboard, value);
}

// ---- Latitude, longitude and height --------------------------------------------------------

CellMechanicLLH::CellMechanicLLH(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
    : CellMechanicComposite(grid, binding, cell) {
    sequence_ = reinterpret_cast<VTransformSequence*>(grid.GetTransformation());
    uint32_t output = 0;
    if (sequence_ &&
        SvrGetPropValue(sequence_, ClassId::VTransformSequence, SequenceProp::OutputSystem, &output))
        gridOutput_ = output == kGridOutput;
    BOOL northFirst = FALSE;
    if (VFmtParse* units = grid.GetUnitSettings())
        if (SvrGetPropValue(units, ClassId::VFmtParseAll, FmtProp::NorthFirst, &northFirst))
            northFirst_ = northFirst != FALSE;
}

bool CellMechanicLLH::GetComponent(uint32_t component, ComponentDef& def) const {
    uint32_t kind = component + 3;
    if (gridOutput_) kind = component == 2 ? 2 : (component == 0) == northFirst_ ? 1 : 0;
    return component < 3 && RowOf(kLLHKinds, kind, def.offset, def.type, def.label, def.standIn);
}

void CellMechanicLLH::AfterRead(void* value) {
    if (!sequence_) return;
    double geodetic[3];
    double grid[3];
    memcpy(geodetic, value, sizeof geodetic);
    for (double& coordinate : grid)
        TySetNull(vtReal, &coordinate);
    sequence_->ForwardAll(geodetic, grid);
    memcpy(value, gridOutput_ ? grid : geodetic, sizeof geodetic);
}

bool CellMechanicLLH::PrepareWrite(void* value) {
    if (!sequence_) return true;
    double geodetic[3];
    double grid[3];
    memcpy(geodetic, value, sizeof geodetic);
    if (gridOutput_)
        memcpy(grid, value, sizeof grid);
    else
        for (double& coordinate : grid)
            TySetNull(vtReal, &coordinate);
    sequence_->InverseAll(geodetic, grid);
    memcpy(value, geodetic, sizeof geodetic);
    return true;
}
