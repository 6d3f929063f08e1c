// The GPS record editors: their table, lines and cells, rules and registration.
#include "gpseditors.h"

#include <math.h>

#include <vector>

#include "antennaheight.h"
#include "editortable.h"
#include "framework/messagebox.h"
#include "recschema/fieldbook.h"
#include "recschema/recbase.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpspoints.h"
#include "recschema/recgpssetup.h"
#include "recschema/recordtypes.h"

namespace {

using namespace editortable;

constexpr unsigned kStringAfterGpsStation = 1036;
constexpr unsigned kStringOneProjection = 1044;
constexpr unsigned kStringProjectionDelete = 1045;
constexpr unsigned kStringSaveGpsStationRecords = 1046;
constexpr int32_t kIconGps = 8;
constexpr int32_t kIconVector = 6;
// ReceiverMode value that lets an edited instrument rewrite the antenna heights of the
// observations after it, and that marks where such a rewrite stops.
constexpr uint32_t kRover = 1;
// AntennaMeasMethod value that selects an antenna's slantOffset; with other values the
// verticalOffset is used.
constexpr uint32_t kSlant = 1;
constexpr const char kUserAntennaOnly[] = "invalid operation - change is only allowed on user type antenna";

// A cell names the class that its property index belongs to, so one line can mix classes: the GPS
// station takes its first cell from kNee and later ones from kGstn. An index means nothing without
// its class.
constexpr uint32_t kGps = ClassId::VRecGPS;
constexpr uint32_t kInst = ClassId::VRecGPSInst;
constexpr uint32_t kGstn = ClassId::VRecGPSStation;
constexpr uint32_t kNee = ClassId::VNEEBase;
constexpr uint32_t kObs = ClassId::VRecGPSObs;
constexpr uint32_t kRed = ClassId::VRecReducedMeas;

// Cells of a line given as {class, property, column} with the value and editable flags.
struct CellDef {
    uint32_t classId;
    uint16_t index;
    uint8_t column;
    uint32_t valueFlag;
    uint32_t editableFlag;
    // Which part of a property with several values the cell stands for. BuildGps spreads LLH over
    // three cells with components 0, 1 and 2; properties with one value use 0.
    uint8_t component;
};

// The cell number is the position in the list, while the screen column comes from the CellDef, so
// columns may be skipped. The list must have as many cells as AllocateLines reserved for that
// line: BuildGps reserves {4, 3} and then passes four cells and three.
void Line(CFBInterface& e, uint32_t line, std::initializer_list<CellDef> cells) {
    uint32_t cell = 0;
    for (const CellDef& c : cells)
        e.AddLineCell(line, cell++, c.classId, c.index, c.valueFlag, c.editableFlag, c.column, c.component);
}

// Shared by the first lines built here with AllocateLines, which keeps the derivation code in
// column 2 for those editors.
const CellDef DerivationCode = {kDC, kDCIndex, 2, N, E, 0};

void BuildGps(CFBInterface& e, bool) {
    e.AllocateLines(kIconGps, {4, 3});
    Line(e, 0,
         {{kGps, RecGPSProp::ReducedPointId, 0, N, N, 0},
          DerivationCode,
          {kGps, RecGPSProp::PointId, 3, V, E, 0},
          {kGps, RecGPSProp::FeatureCode, 6, N, E, 0}});
    Line(e, 1,
         {{kGps, RecGPSProp::LLH, 3, V, E, 0},
          {kGps, RecGPSProp::LLH, 4, V, E, 1},
          {kGps, RecGPSProp::LLH, 5, V, E, 2}});
}

void BuildGpsInst(CFBInterface& e, bool) {
    e.AllocateLines(kIconGps, {2, 3, 3, 2, 3});
    Line(e, 0, {DerivationCode, {kInst, 0, 3, V, E, 0}});
    Line(e, 1, {{kInst, 2, 3, V, E, 0}, {kInst, 1, 4, V, E, 0}, {kInst, 3, 5, V, E, 0}});
    Line(e, 2, {{kInst, 4, 3, V, E, 0}, {kInst, 5, 4, V, E, 0}, {kInst, 6, 5, V, E, 0}});
    Line(e, 3, {{kInst, 7, 3, V, E, 0}, {kInst, 8, 4, V, E, 0}});
    Line(e, 4, {{kInst, 9, 3, V, E, 0}, {kInst, 10, 4, V, E, 0}, {kInst, 11, 5, V, E, 0}});
}

void BuildGpsStation(CFBInterface& e, bool northFirst) {
    e.AllocateLines(kIconGps, {5, 3, 3});
    Line(e, 0,
         {{kNee, 0, 0, N, N, 0},
          DerivationCode,
          {kNee, 4, 3, V, E, 0},
          {kGstn, 3, 4, V, E, 0},
          {kGstn, 4, 6, N, E, 0}});
    CoordinateLine(e, 1, northFirst);
    Line(e, 2, {{kGstn, 0, 3, V, E, 0}, {kGstn, 1, 4, V, E, 0}, {kGstn, 2, 5, V, E, 0}});
}

void BuildGpsObs(CFBInterface& e, bool) {
    e.AllocateLines(kIconVector, {6, 3, 3});
    Line(e, 0,
         {{kObs, 1, 0, N, N, 0},
          DerivationCode,
          {kObs, 11, 3, V, E, 0},
          {kObs, 10, 4, V, E, 0},
          {kObs, 9, 5, V, E, 0},
          {kObs, 6, 6, N, E, 0}});
    Line(e, 1, {{kObs, 4, 3, V, E, 0}, {kObs, 3, 4, V, E, 0}, {kObs, 2, 5, V, E, 0}});
    Line(e, 2, {{kObs, 7, 3, V, E, 0}, {kObs, 8, 4, V, E, 0}, {kObs, 5, 5, V, E, 0}});
}

void BuildGpsPosition(CFBInterface& e, bool northFirst) {
    const uint32_t c = ClassId::VRecGPSPosition;
    e.AllocateLines(kIconGps, {5, 3, 2});
    Line(e, 0,
         {{kNee, 0, 0, N, N, 0},
          DerivationCode,
          {kNee, 4, 3, V, E, 0},
          {c, 2, 5, V, E, 0},
          {ClassId::VRecPosition, 0, 6, N, E, 0}});
    CoordinateLine(e, 1, northFirst);
    Line(e, 2, {{c, 0, 3, V, E, 0}, {c, 1, 4, V, E, 0}});
}

void BuildGpsRedMeas(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecGPSRedMeas;
    e.AllocateLines(kIconGps, {6, 3, 2});
    Line(e, 0,
         {{kRed, 1, 0, N, N, 0},
          DerivationCode,
          {kRed, 8, 3, V, E, 0},
          {kRed, 7, 4, V, E, 0},
          {c, 2, 5, V, E, 0},
          {kRed, 5, 6, N, E, 0}});
    Line(e, 1, {{kRed, 2, 3, V, E, 0}, {kRed, 3, 4, V, E, 0}, {kRed, 4, 5, V, E, 0}});
    Line(e, 2, {{c, 0, 3, V, E, 0}, {c, 1, 4, V, E, 0}});
}

void BuildGpsProj(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecGPSProj;
    e.AllocateLines(kIconGps, {2, 3, 3, 3});
    Line(e, 0, {DerivationCode, {c, 0, 3, V, E, 0}});
    for (uint32_t line = 1; line < 4; ++line)
        Line(e, line,
             {{c, uint16_t(3 * line - 2), 3, V, E, 0},
              {c, uint16_t(3 * line - 1), 4, V, E, 0},
              {c, uint16_t(3 * line), 5, V, E, 0}});
}

void BuildGpsVertAdj(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecGPSVertAdj;
    e.AllocateLines(kIconGps, {4, 3});
    Line(e, 0, {DerivationCode, {c, 1, 3, V, E, 0}, {c, 2, 4, V, E, 0}, {c, 0, 5, V, E, 0}});
    Line(e, 1, {{c, 3, 3, V, E, 0}, {c, 4, 4, V, E, 0}, {c, 5, 5, V, E, 0}});
}

void BuildGpsHorizAdj(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecGPSHorizAdj;
    e.AllocateLines(kIconGps, {3, 2, 2});
    Line(e, 0, {DerivationCode, {c, 0, 3, V, E, 0}, {c, 1, 4, V, E, 0}});
    Line(e, 1, {{c, 2, 3, V, E, 0}, {c, 3, 4, V, E, 0}});
    Line(e, 2, {{c, 4, 3, V, E, 0}, {c, 5, 4, V, E, 0}});
}

void BuildGpsAntenna(CFBInterface& e, bool) {
    e.AddFirstLine(kIconGps, ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, V, E, 0);
}

void BuildGpsRObs(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecGPSRObs;
    e.AllocateLines(kIconVector, {5, 3, 3});
    Line(e, 0,
         {DerivationCode, {c, 0, 3, V, E, 0}, {c, 2, 4, V, E, 0}, {c, 3, 5, V, E, 0}, {c, 1, 6, N, E, 0}});
    Line(e, 1, {{c, 4, 3, V, E, 0}, {c, 5, 4, V, E, 0}, {c, 9, 5, V, E, 0}});
    Line(e, 2, {{c, 6, 3, V, E, 0}, {c, 7, 4, V, E, 0}, {c, 8, 5, V, E, 0}});
}

// One entry for each editor, and the count and the factories are derived from this table. A new
// editor needs an entry here, and a case in MakeGpsEditor only if it has behaviour of its own.
const EditorDef kGpsEditorDefs[] = {
    {Ed::VFBGPS,
     kGps,
     "VFBGPS",
     1008,
     0,
     1,
     true,
     true,
     Rule::Always,
     0,
     {{kGps, RecGPSProp::PointId}},
     {kGps, RecGPSProp::ReducedPointId},
     BuildGps},
    {Ed::VFBGPSInst,
     kInst,
     "VFBGPSInst",
     1008,
     0,
     2,
     true,
     true,
     Rule::Always,
     kAppendAtEnd,
     {},
     {},
     BuildGpsInst},
    {Ed::VFBGPSStation,
     kGstn,
     "VFBGPSStation",
     1008,
     0,
     1,
     true,
     true,
     Rule::Always,
     kRenumberAfterInsert,
     {{kNee, 4}},
     {kNee, 0},
     BuildGpsStation},
    {Ed::VFBGPSObs,
     kObs,
     "VFBGPSObs",
     kStringAfterGpsStation,
     0,
     1,
     true,
     true,
     Rule::GpsStationAbove,
     0,
     {{kObs, 10}, {kObs, 11}},
     {kObs, 1},
     BuildGpsObs},
    {Ed::VFBGPSPosition,
     ClassId::VRecGPSPosition,
     "VFBGPSPosition",
     kStringAfterGpsStation,
     0,
     3,
     true,
     true,
     Rule::GpsStationAbove,
     0,
     {{kNee, 0}},
     {kNee, 0},
     BuildGpsPosition},
    {Ed::VFBGPSProj,
     ClassId::VRecGPSProj,
     "VFBGPSProj",
     kStringOneProjection,
     0,
     1,
     true,
     true,
     Rule::Always,
     0,
     {},
     {},
     BuildGpsProj},
    {Ed::VFBGPSVertAdj,
     ClassId::VRecGPSVertAdj,
     "VFBGPSVertAdj",
     1008,
     0,
     2,
     true,
     true,
     Rule::Always,
     kAppendAtEnd,
     {},
     {},
     BuildGpsVertAdj},
    {Ed::VFBGPSHorizAdj,
     ClassId::VRecGPSHorizAdj,
     "VFBGPSHorizAdj",
     1008,
     0,
     2,
     true,
     true,
     Rule::Always,
     kAppendAtEnd,
     {},
     {},
     BuildGpsHorizAdj},
    {Ed::VFBGPSAntenna,
     ClassId::VRecGPSAntenna,
     "VFBGPSAntenna",
     kStringAfterGpsStation,
     0,
     3,
     true,
     true,
     Rule::GpsStationAbove,
     0,
     {},
     {},
     BuildGpsAntenna},
    {Ed::VFBGPSRedMeas,
     ClassId::VRecGPSRedMeas,
     "VFBGPSRedMeas",
     kStringAfterGpsStation,
     0,
     1,
     true,
     true,
     Rule::GpsStationAbove,
     0,
     {{kRed, 7}, {kRed, 8}},
     {kRed, 1},
     BuildGpsRedMeas},
    {Ed::VFBGPSRObs,
     ClassId::VRecGPSRObs,
     "VFBGPSRObs",
     kStringAfterGpsStation,
     0,
     1,
     true,
     true,
     Rule::GpsStationAbove,
     0,
     {},
     {},
     BuildGpsRObs},
};
constexpr size_t kGpsEditorCount = sizeof kGpsEditorDefs / sizeof kGpsEditorDefs[0];

// The editor classes of the records the page shows, each record once, in row order.
std::vector<uint32_t> RecordEditorsOf(FBTab& page) {
    std::vector<uint32_t> editors;
    // Comparing with the previous id is enough as long as the rows of a record stand together:
    // rows with ids 7, 7, 7, 9, 9 give two editors. Rows without an editor or a record are skipped
    // without resetting it.
    int32_t last = kNullObjectId;
    for (int row = 0; row < page.GetRowCount(); ++row) {
        uint32_t editor = page.RowEditorClass(row);
        if (!editor || !page.RowIsRecord(row)) continue;
        int32_t id = page.RowRecordId(row);
        if (id == last) continue;
        last = id;
        editors.push_back(editor);
    }
    return editors;
}

// Looks at the rows on the page, not at the database, so the answer depends on whether rows have
// been inserted or removed before the call.
bool ShowsRecordOf(FBTab& page, std::initializer_list<uint32_t> editorClasses) {
    for (uint32_t editor : RecordEditorsOf(page))
        for (uint32_t wanted : editorClasses)
            if (editor == wanted) return true;
    return false;
}

// A GPS editor with the field book's "Calibrated" flag at hand.
class CFBGpsEditor : public CFBConventional {
public:
    using CFBConventional::CFBConventional;
    // Deletes the object itself, so an editor must come from new, as MakeGpsEditor creates it, and
    // must not be touched afterwards.
    void Destroy() override { delete this; }

protected:
    // Returns false when there is no database, page or field book object, and otherwise whether
    // the property was written. The book is released on the path that obtained it.
    bool SetCalibrated(bool calibrated) {
        VObject* book = database_ && page_ ? database_->GetObject(page_->GetFieldBookId(), 0) : nullptr;
        if (!book) return false;
        // The property is passed by address and is read elsewhere as a BOOL, so the one-byte bool
        // is widened first.
        BOOL value = calibrated ? TRUE : FALSE;
        bool written = SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook,
                                       FieldBookProp::Calibrated, &value);
        database_->ReleaseObject(book);
        return written;
    }
};

// The GPS station asks whether the records after it stay, renumbers after a user's insert
// (the table's behaviour) and carries its new point id to the records after it.
class CFBGPSStation final : public CFBGpsEditor {
public:
    using CFBGpsEditor::CFBGpsEditor;
    bool ConfirmDelete() override { return AskKeepDependants(kStringSaveGpsStationRecords); }
    bool OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void* values) override {
        // Property 4 of kNee is the station's point id, the only edit that reaches other records.
        // The result of the propagation becomes the answer to the edit; other properties are
        // accepted as they are.
        if (classId == kNee && index == 4) return PropagateStationPointId(recordId, values);
        return true;
    }
};

// One projection record a field book; without it no calibration applies.
class CFBGPSProj final : public CFBGpsEditor {
public:
    using CFBGpsEditor::CFBGpsEditor;
    // The table entry's rule is Always, so the limit to one projection is kept here, against the
    // rows shown. Without a page the insert is refused.
    bool IsInsertValid() override { return page_ && !ShowsRecordOf(*page_, {Ed::VFBGPSProj}); }
    bool ConfirmDelete() override {
        HWND owner = page_ ? page_->GetHandle() : nullptr;
        return SMessageBox(owner, EditorString(kStringProjectionDelete).c_str(),
                           MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    }
    bool RemoveRows() override {
        SetCalibrated(false);
        return CFBGpsEditor::RemoveRows();
    }
};

// The adjustment records calibrate the field book while one of them is left.
class CFBGPSAdjustment final : public CFBGpsEditor {
public:
    using CFBGpsEditor::CFBGpsEditor;
    bool InsertRows(uint32_t flags) override {
        SetCalibrated(true);
        return CFBGpsEditor::InsertRows(flags); // after the last row (the table's behaviour)
    }
    bool RemoveRows() override {
        // The rows go first because the test below looks at what the page still shows; the record
        // being deleted would otherwise count as one that is left. If the removal fails, the flag
        // stays as it was.
        if (!CFBGpsEditor::RemoveRows()) return false;
        bool vertical = editorClass_ == Ed::VFBGPSVertAdj;
        if (vertical || !page_ || !ShowsRecordOf(*page_, {Ed::VFBGPSVertAdj, Ed::VFBGPSHorizAdj}))
            SetCalibrated(false);
        return true;
    }
};

// Antenna constants in whole millimetres of the antenna types 1 to 7.
struct AntennaConstants {
    int32_t radius;
    int32_t verticalOffset;
    int32_t slantOffset;
};
// Indexed by antenna type minus one. Type 2 is the second entry: radius 174, with offset 7 for a
// slant measurement and 72 otherwise.
const AntennaConstants kAntennaConstants[7] = {{132, 64, 22}, {174, 72, 7}, {122, 35, 17}, {122, 41, 6},
                                               {89, 50, 15},  {89, 52, 16}, {58, 98, 21}};

// Also guards the index into kAntennaConstants: type 0 and types above 7 have no entry, and their
// radius and offset remain the user's to edit.
bool HasConstants(uint32_t antennaType) {
    return antennaType >= 1 && antennaType <= 7;
}

// The zero defaults are neutral: a method that is not slant, an antenna type without constants and
// a mode that is not rover.
struct InstrumentSetup {
    uint32_t method = 0;
    int32_t radius = 0;
    int32_t offset = 0;
    uint32_t antennaType = 0;
    uint32_t mode = 0;
};

InstrumentSetup ReadSetup(VRtti* record) {
    InstrumentSetup setup;
    SvrGetPropValue(record, kInst, RecGPSInstProp::AntennaMeasMethod, &setup.method);
    SvrGetPropValue(record, kInst, RecGPSInstProp::Radius, &setup.radius);
    SvrGetPropValue(record, kInst, RecGPSInstProp::VerticalOffset, &setup.offset);
    SvrGetPropValue(record, kInst, RecGPSInstProp::AntennaType, &setup.antennaType);
    SvrGetPropValue(record, kInst, RecGPSInstProp::ReceiverMode, &setup.mode);
    return setup;
}

// The GPS instrument fills the constants of a known antenna and, for a rover, the antenna
// heights of the observations after it.
class CFBGPSInst final : public CFBGpsEditor {
public:
    using CFBGpsEditor::CFBGpsEditor;
    bool OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void*) override {
        // The test takes the whole index range from AntennaType to Radius, both included, so it
        // relies on the order of the property indexes. Edits outside the range are accepted
        // without further work.
        if (classId != kInst || index < RecGPSInstProp::AntennaType || index > RecGPSInstProp::Radius)
            return true;
        if (!page_ || !database_) return false;
        // Lasts until the function returns, so it covers the constants written here as well as the
        // heights carried to later observations.
        FBTab::SuspendScope suspended(*page_);
        VObject* object = database_->GetObject(recordId, 0);
        if (!object) return false;
        VRtti* record = static_cast<VRtti*>(object);
        InstrumentSetup setup = ReadSetup(record);
        bool constant = index == RecGPSInstProp::VerticalOffset || index == RecGPSInstProp::Radius;
        if (constant && HasConstants(setup.antennaType)) {
            // Released before the message box, which blocks until it is answered, so the record is
            // not held meanwhile.
            database_->ReleaseObject(object);
            MessageBoxA(nullptr, kUserAntennaOnly, "Error", MB_OK);
            return false; // the page takes the edit back
        }
        // Reached when the edit was not to a known antenna's own constants. Both values are then
        // written again from the table: type 3 gives radius 122 with offset 17 for slant or 35
        // otherwise. Other antenna types keep the values in the record.
        if (HasConstants(setup.antennaType)) {
            const AntennaConstants& known = kAntennaConstants[setup.antennaType - 1];
            int32_t offset = setup.method == kSlant ? known.slantOffset : known.verticalOffset;
            SvrSetPropValue(record, kInst, RecGPSInstProp::Radius, &known.radius);
            SvrSetPropValue(record, kInst, RecGPSInstProp::VerticalOffset, &offset);
            // Read again so that the heights below are computed with the radius and offset just
            // written, not with those from before the edit.
            setup = ReadSetup(record);
        }
        // CarryAntennaHeights fetches records by id, this one included, so this reference is given
        // back first.
        database_->ReleaseObject(object);
        if (setup.mode == kRover) CarryAntennaHeights(recordId, setup);
        return true;
    }

private:
    // The observations after the instrument up to the next rover instrument get the vertical
    // antenna height of the last antenna height record met.
    void CarryAntennaHeights(int32_t instrumentId, const InstrumentSetup& setup) {
        // Antenna heights are collected from the start of the book, not just after the instrument,
        // because the one in force may stand before it. With height 1.5, this instrument,
        // observation A, height 1.8, observation B, a rover instrument and observation C, A is
        // computed from 1.5, B from 1.8, and C is not touched. Before the first height record the
        // value is 0.
        double measured = 0;
        bool after = false;
        for (int32_t id : RecordIdsInNumberOrder(database_, page_->GetFieldBookId())) {
            VObject* object = database_->GetObject(id, 0);
            if (!object) continue;
            VRtti* record = static_cast<VRtti*>(object);
            int32_t type = 0;
            SvrGetPropValue(record, kDC, RecBaseProp::RecordType, &type);
            // Noted here rather than leaving the loop at once, so that the record is released
            // before the break.
            bool end = false;
            double height = 0;
            if (type == RecordType::RecGPSAntenna) {
                SvrGetPropValue(record, ClassId::VRecGPSAntenna, RecGPSAntennaProp::AntennaHeight, &measured);
            } else if (id == instrumentId) {
                after = true;
            } else if (after && type == RecordType::RecGPSObs) {
                // The measured height is converted with the instrument's method, radius and
                // offset. When the conversion fails, the observation keeps the height it has.
                if (VerticalAntennaHeight(measured, setup.method, setup.radius, setup.offset, &height))
                    SvrSetPropValue(record, kObs, RecGPSObsProp::AntennaHeight, &height);
            } else if (after && type == RecordType::RecGPSInst) {
                // The edited instrument is caught by the id test above and so cannot end its own
                // walk. A later instrument that is not a rover is passed over, and the
                // observations after it are still filled.
                uint32_t mode = 0;
                end = SvrGetPropValue(record, kInst, RecGPSInstProp::ReceiverMode, &mode) && mode == kRover;
            }
            database_->ReleaseObject(object);
            if (end) break;
        }
    }
};

// An antenna height carries itself into the observations after it.
class CFBGPSAntenna final : public CFBGpsEditor {
public:
    using CFBGpsEditor::CFBGpsEditor;
    bool OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void* values) override {
        if (classId != ClassId::VRecGPSAntenna || index != RecGPSAntennaProp::AntennaHeight) return true;
        double height = 0;
        // Copied out because the value arrives as an untyped pointer; this asks nothing of its
        // alignment.
        memcpy(&height, values, sizeof height);
        // The new height is handed over directly, and the outcome of the change decides whether
        // the edit is accepted.
        return AntennaHgtChange(database_, page_, recordId, height).ProcessChange();
    }
};

// Chooses the C++ class by the editor class of the table entry; entries without a case get the
// plain CFBGpsEditor. Both adjustment editors share one class, which tells them apart by
// editorClass_. The caller receives the object behind Impl(), not the C++ editor itself.
VObject* MakeGpsEditor(const EditorDef& def, const VFBInterface::Ctor* record) {
    switch (def.editorClass) {
    case Ed::VFBGPSStation:
        return (new CFBGPSStation(def, record))->Impl();
    case Ed::VFBGPSProj:
        return (new CFBGPSProj(def, record))->Impl();
    case Ed::VFBGPSVertAdj:
    case Ed::VFBGPSHorizAdj:
        return (new CFBGPSAdjustment(def, record))->Impl();
    case Ed::VFBGPSInst:
        return (new CFBGPSInst(def, record))->Impl();
    case Ed::VFBGPSAntenna:
        return (new CFBGPSAntenna(def, record))->Impl();
    default:
        return (new CFBGpsEditor(def, record))->Impl();
    }
}

// One factory for each table entry, generated from its index, so factories and definitions
// correspond by position and reordering the table keeps them matched.
constexpr auto kGpsFactories =
    RowFactories<kGpsEditorDefs, MakeGpsEditor>(std::make_index_sequence<kGpsEditorCount>());
// Kept at namespace scope because its nodes are linked into the library's lists and must outlive
// the call that links them.
EditorClasses<kGpsEditorCount> gGpsEditors;

} // namespace

void LinkGpsEditors(SvrRegistrationLists& lists) {
    // The nodes are described from the table and the factories before they are linked, so the
    // lists do not receive blank entries.
    gGpsEditors.Describe(kGpsEditorDefs, kGpsFactories);
    SvrLinkClassTable(lists, gGpsEditors.nodes);
}
