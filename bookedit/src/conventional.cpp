// The conventional record editors: their table, lines and cells, rules and registration.
#include "conventional.h"

#include "editortable.h"

#include <array>
#include <type_traits>
#include <utility>

#include "dbstore/dbstore.h"
#include "fbtab.h"
#include "framework/messagebox.h"
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "objserver/valuetypes.h"
#include "pointid.h"
#include "recschema/recbase.h"

namespace {

using namespace editortable;
namespace Ed = ClassId;

// Text ids from 1006 up: the first two label the base's properties, the third heads the job's
// details, the fourth is the station's delete question, and the last two go into table rows whose
// insert rule asks for a station.
constexpr unsigned kStringLineCount = 1006;
constexpr unsigned kStringDetailCount = 1007;
constexpr unsigned kStringJobSettings = 1017;
constexpr unsigned kStringSaveStationRecords = 1029;
constexpr unsigned kStringAfterStation = 1030;
constexpr unsigned kStringFollowStation = 1038;

// One entry in the AllocateLines list is the number of cells on that line, so {2, 3, 3, 3} makes
// four lines, and the AddLineCell calls must stay inside those counts.
void BuildInstrument(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecInstrument;
    e.AllocateLines(0, {2, 3, 3, 3});
    e.AddLineCell(0, 0, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 1, c, 0 /* EDM Type */, V, E, 3, 0);
    const uint16_t rows[3][3] = {{2, 1, 5}, {4, 3, 6}, {7, 8, 9}}; // serial, description, mounting...
    for (uint32_t line = 1; line < 4; ++line)
        for (uint32_t cell = 0; cell < 3; ++cell)
            e.AddLineCell(line, cell, c, rows[line - 1][cell], V, E, uint8_t(3 + cell), 0);
}

// The first line mixes two classes: the point ids come from VNEEBase and the rest from the station
// record. The reduced id is not editable; the full id at index 4 is the one the user changes, and
// OnPropertySet watches for it.
void BuildStation(CFBInterface& e, bool northFirst) {
    e.AllocateLines(2, {6, 3});
    e.AddLineCell(0, 0, ClassId::VNEEBase, 0 /* reduced Point ID */, N, N, 0, 0);
    e.AddLineCell(0, 1, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 2, ClassId::VNEEBase, 4 /* Point ID */, V, E, 3, 0);
    e.AddLineCell(0, 3, ClassId::VRecStation, 0 /* Theodolite Height */, V, E, 4, 0);
    e.AddLineCell(0, 4, ClassId::VRecStation, 2 /* Calc */, V, E, 5, 0);
    e.AddLineCell(0, 5, ClassId::VRecStation, 1 /* Station Description */, N, E, 6, 0);
    CoordinateLine(e, 1, northFirst);
}

// A record with a single property: AddFirstLine is the whole layout, with no AllocateLines call
// here. The scale and the note are built the same way.
void BuildTarget(CFBInterface& e, bool) {
    e.AddFirstLine(0, ClassId::VRecTarget, 0 /* Target Height */, V, E, 0);
}

void BuildCollimation(CFBInterface& e, bool) {
    e.AllocateLines(0, {3});
    e.AddLineCell(0, 0, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 1, ClassId::VRecCollimation, 0 /* Vertical */, V, E, 3, 0);
    e.AddLineCell(0, 2, ClassId::VRecCollimation, 1 /* Horizontal */, V, E, 4, 0);
}

// Pressure stands on the line, while temperature is added as detail 0 instead of as a further
// cell.
void BuildAtmosphere(CFBInterface& e, bool) {
    e.AllocateLines(0, {2}, 1);
    e.AddLineCell(0, 0, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 1, ClassId::VRecAtmosphere, 0 /* Pressure */, V, E, 3, 0);
    e.AddDetail(0, ClassId::VRecAtmosphere, 1 /* Temperature */, V, E, 0);
}

void BuildScale(CFBInterface& e, bool) {
    e.AddFirstLine(5, ClassId::VRecScale, 0 /* Scale Factor */, V, E, 0);
}

void BuildBackBearing(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecBackBearing;
    e.AllocateLines(4, {5, 2});
    e.AddLineCell(0, 0, c, 1 /* reduced Target Point ID */, N, N, 0, 0);
    e.AddLineCell(0, 1, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 2, c, 7 /* Target Point ID */, V, E, 3, 0);
    e.AddLineCell(0, 3, c, 6 /* Source Point ID */, V, E, 4, 0);
    e.AddLineCell(0, 4, c, 4 /* Calc */, V, E, 5, 0);
    e.AddLineCell(1, 0, c, 2 /* Azimuth */, V, E, 3, 0);
    e.AddLineCell(1, 1, c, 3 /* Horizontal Observation */, V, E, 4, 0);
}

// Uses the same VNEEBase indices as the station, 0 for the reduced id and 4 for the full one, and
// the same coordinate line below.
void BuildPosition(CFBInterface& e, bool northFirst) {
    e.AllocateLines(9, {4, 3});
    e.AddLineCell(0, 0, ClassId::VNEEBase, 0 /* reduced Point ID */, N, N, 0, 0);
    e.AddLineCell(0, 1, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 2, ClassId::VNEEBase, 4 /* Point ID */, V, E, 3, 0);
    e.AddLineCell(0, 3, ClassId::VRecPosition, 0 /* FeatCode */, N, E, 6, 0);
    CoordinateLine(e, 1, northFirst);
}

// The observation-like first line: reduced target, derivation code, target, source, record
// view, feature code.
void ObservationLine(CFBInterface& e, uint32_t c) {
    e.AllocateLines(6, {6, 3});
    e.AddLineCell(0, 0, c, 1, N, N, 0, 0);
    e.AddLineCell(0, 1, kDC, kDCIndex, N, E, 2, 0);
    e.AddLineCell(0, 2, c, 8, V, E, 3, 0);
    e.AddLineCell(0, 3, c, 7, V, E, 4, 0);
    e.AddLineCell(0, 4, c, 6, V, E, 5, 0);
    e.AddLineCell(0, 5, c, 5, N, E, 6, 0);
}

// ObservationLine has to run first, because it allocates the line that the three measured values
// go into. Their indices run downwards, 4, 3, 2, from left to right.
void BuildObservation(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecObservation;
    ObservationLine(e, c);
    e.AddLineCell(1, 0, c, 4 /* Horizontal Observation */, V, E, 3, 0);
    e.AddLineCell(1, 1, c, 3 /* Vertical Observation */, V, E, 4, 0);
    e.AddLineCell(1, 2, c, 2 /* Slope Distance */, V, E, 5, 0);
}

// Same indices as the plain observation but read from another record class, so a change to one
// layout does not carry over to the other.
void BuildObservationMC(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecObservationMC;
    ObservationLine(e, c);
    e.AddLineCell(1, 0, c, 4 /* Horizontal Azimuth */, V, E, 3, 0);
    e.AddLineCell(1, 1, c, 3 /* Vertical Angle */, V, E, 4, 0);
    e.AddLineCell(1, 2, c, 2 /* Slope Distance */, V, E, 5, 0);
}

// Here the second line's indices run upwards, 2, 3, 4, unlike in the two observation layouts, so
// the cell calls are not interchangeable.
void BuildReducedMeas(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecReducedMeas;
    ObservationLine(e, c);
    e.AddLineCell(1, 0, c, 2 /* Azimuth */, V, E, 3, 0);
    e.AddLineCell(1, 1, c, 3 /* Horizontal Distance */, V, E, 4, 0);
    e.AddLineCell(1, 2, c, 4 /* Vertical Distance */, V, E, 5, 0);
}

void BuildSetObservations(CFBInterface& e, bool) {
    const uint32_t c = ClassId::VRecSetObservations;
    e.AllocateLines(0, {4, 3});
    e.AddLineCell(0, 0, kDC, kDCIndex, N, E, 2, 0);
    for (uint32_t i = 0; i < 3; ++i) {
        e.AddLineCell(0, i + 1, c, uint16_t(i), V, E, uint8_t(3 + i), 0); // source, count, set number
        e.AddLineCell(1, i, c, uint16_t(3 + i), V, E, uint8_t(3 + i), 0); // bad marker, return, order
    }
}

void BuildNote(CFBInterface& e, bool) {
    e.AddFirstLine(7, ClassId::VRecNote, 0 /* Note */, V, E, 0);
}

// The text id goes with the insert rule: StationAbove rows use kStringAfterStation, StationNext
// and StationDirectlyAbove rows use kStringFollowStation, and Always and Never rows use 1008. The
// list near the end of a row names its editable point ids, source before target where there are
// two, and the pair after it names the reduced id. These indices must agree with those in the
// row's build function.
const EditorDef kEditorDefs[] = {
    {Ed::VFBInstrument,
     ClassId::VRecInstrument,
     "VFBInstrument",
     1008,
     0,
     2,
     true,
     true,
     Rule::Always,
     kAppendAtEnd,
     {},
     {},
     BuildInstrument},
    {Ed::VFBStation,
     ClassId::VRecStation,
     "VFBStation",
     1008,
     2,
     3,
     true,
     true,
     Rule::Always,
     kRenumberAfterInsert,
     {{ClassId::VNEEBase, 4}},
     {ClassId::VNEEBase, 0},
     BuildStation},
    {Ed::VFBTarget,
     ClassId::VRecTarget,
     "VFBTarget",
     kStringAfterStation,
     0,
     3,
     true,
     true,
     Rule::StationAbove,
     0,
     {},
     {},
     BuildTarget},
    {Ed::VFBCollimation,
     ClassId::VRecCollimation,
     "VFBCollimation",
     kStringFollowStation,
     0,
     3,
     true,
     true,
     Rule::StationNext,
     0,
     {},
     {},
     BuildCollimation},
    {Ed::VFBAtmosphere,
     ClassId::VRecAtmosphere,
     "VFBAtmosphere",
     1008,
     0,
     0,
     false,
     false,
     Rule::Never,
     kKeepRows,
     {},
     {},
     BuildAtmosphere},
    {Ed::VFBScale,
     ClassId::VRecScale,
     "VFBScale",
     1008,
     0,
     0,
     false,
     false,
     Rule::Never,
     kKeepRows,
     {},
     {},
     BuildScale},
    {Ed::VFBBackBearing,
     ClassId::VRecBackBearing,
     "VFBBackBearing",
     kStringFollowStation,
     0,
     1,
     true,
     true,
     Rule::StationDirectlyAbove,
     0,
     {{ClassId::VRecBackBearing, 6}, {ClassId::VRecBackBearing, 7}},
     {ClassId::VRecBackBearing, 1},
     BuildBackBearing},
    {Ed::VFBPosition,
     ClassId::VRecPosition,
     "VFBPosition",
     1008,
     0,
     3,
     true,
     true,
     Rule::Always,
     kRenumberAfterInsert,
     {{ClassId::VNEEBase, 4}},
     {ClassId::VNEEBase, 0},
     BuildPosition},
    {Ed::VFBObservation,
     ClassId::VRecObservation,
     "VFBObservation",
     kStringAfterStation,
     0,
     1,
     true,
     true,
     Rule::StationAbove,
     kCopyTargetId,
     {{ClassId::VRecObservation, 7}, {ClassId::VRecObservation, 8}},
     {ClassId::VRecObservation, 1},
     BuildObservation},
    {Ed::VFBJob, ClassId::VRecJob, "VFBJob", 1008, 2, 0, true, true, Rule::Never, 0, {}, {}, nullptr},
    {Ed::VFBReducedMeas,
     ClassId::VRecReducedMeas,
     "VFBReducedMeas",
     kStringAfterStation,
     0,
     1,
     true,
     true,
     Rule::StationAbove,
     kRenumberAfterInsert,
     {{ClassId::VRecReducedMeas, 7}, {ClassId::VRecReducedMeas, 8}},
     {ClassId::VRecReducedMeas, 1},
     BuildReducedMeas},
    {Ed::VFBSetObservations,
     ClassId::VRecSetObservations,
     "VFBSetObservations",
     kStringFollowStation,
     1,
     1,
     true,
     true,
     Rule::StationDirectlyAbove,
     0,
     {},
     {},
     BuildSetObservations},
    {Ed::VFBNote, ClassId::VRecNote, "VFBNote", 1008, 0, 3, true, true, Rule::Always, 0, {}, {}, BuildNote},
    {Ed::VFBObservationMC,
     ClassId::VRecObservationMC,
     "VFBObservationMC",
     kStringAfterStation,
     0,
     1,
     true,
     true,
     Rule::StationAbove,
     0,
     {{ClassId::VRecObservationMC, 7}, {ClassId::VRecObservationMC, 8}},
     {ClassId::VRecObservationMC, 1},
     BuildObservationMC},
};
// Counted from the table, so a new row also gets its factory and class entry without a second
// number to update.
constexpr size_t kEditorCount = sizeof kEditorDefs / sizeof kEditorDefs[0];

// The station asks whether the records under it stay, and carries its new point id to them.
class CFBStation final : public CFBConventional {
public:
    using CFBConventional::CFBConventional;
    // Deletes the whole object, so an editor must come from new, as it does in MakeEditor.
    void Destroy() override { delete this; }
    bool ConfirmDelete() override { return AskKeepDependants(kStringSaveStationRecords); }
    // Only a change of the full point id is carried on, and the result of that propagation becomes
    // the answer. Other properties are accepted with true and have no effect on the records below.
    bool OnPropertySet(int32_t recordId, uint32_t classId, uint16_t index, const void* values) override {
        if (classId == ClassId::VNEEBase && index == 4) return PropagateStationPointId(recordId, values);
        return true;
    }
};

// The job: its job id is editable only while the job-id-editable word is set (never, in this
// system); derivation code and DOS file name never are.
class CFBJob final : public CFBConventionalT<VFBJob> {
public:
    // The detail header can be absent, hence the test before its title is set.
    CFBJob(const EditorDef& def, const VFBInterface::Ctor* record) : CFBConventionalT<VFBJob>(def, record) {
        if (detailHeader_) detailHeader_->Assign(EditorString(kStringJobSettings).c_str());
    }
    void Destroy() override { delete this; }
    bool Copy(VObject* source) override {
        if (!CFBConventionalT<VFBJob>::Copy(source)) return false;
        // Runs only after the base has copied successfully. The casts check nothing at run time,
        // so source must be a CFBJob.
        jobIdEditable_ = static_cast<CFBJob*>(static_cast<VFBJob*>(source))->jobIdEditable_;
        return true;
    }
    uint32_t GetJobIdEditable() override { return jobIdEditable_; }
    // Only stores the word. BuildItems reads it when it adds the job id cell, so a new value
    // counts from the next build of the lines.
    void SetJobIdEditable(uint32_t value) override { jobIdEditable_ = value; }
    // Replaces the build function that the other rows supply, which is why the job's row has
    // nullptr in that place.
    void BuildItems() override {
        AllocateLines(1, {3}, -1);
        AddLineCell(0, 0, kDC, kDCIndex, N, N, 2, 0);
        AddLineCell(0, 1, ClassId::VRecJob, 0 /* Job ID */, V, jobIdEditable_ ? E : N, 3, 0);
        AddLineCell(0, 2, ClassId::VRecJob, 7 /* DOS File */, N, N, 4, 0);
    }

private:
    uint32_t jobIdEditable_ = 0;
};

// Station and job need overrides of their own; the other classes are served by CFBTableEditor from
// their table row alone. An editor class with special behaviour needs a case here besides its row.
VObject* MakeEditor(const EditorDef& def, const VFBInterface::Ctor* record) {
    switch (def.editorClass) {
    case Ed::VFBStation:
        return (new CFBStation(def, record))->Impl();
    case Ed::VFBJob:
        return (new CFBJob(def, record))->Impl();
    default:
        return (new CFBTableEditor(def, record))->Impl();
    }
}

// One factory for each row index, 0 to 13 for the present fourteen rows, each tied to its row at
// compile time. A factory thus follows its row when the table is reordered.
constexpr auto kFactories = RowFactories<kEditorDefs, MakeEditor>(std::make_index_sequence<kEditorCount>());

// The base's two properties, which nothing reads; the editors keep no data block.
constexpr PropDescriptor kBaseRows[] = {
    {"Line Count", kStringLineCount, vtInt, 0, kBlockStart, 0},
    {"Detail Count", kStringDetailCount, vtInt, 0, kBlockStart, 0},
};
// The template argument is the number of rows and must change together with kBaseRows.
constexpr PropertyTable<2> kBaseTable(kBaseRows);

// Registered without a factory: the base is described as a class for the editors but has no
// function here to create one.
ClassDescriptor gBaseClass =
    DescribeClass(Ed::VFBInterface, ClassId::VObject, "VFBInterface", 0, nullptr, kBaseTable);
ClassRegNode gBaseNode[] = {{nullptr, nullptr, &gBaseClass}};
EditorClasses<kEditorCount> gEditors;

} // namespace

// The editors' descriptions are set up from the table and the factories before their nodes are
// linked. The base class is linked ahead of the editors, and the nodes are static, so they outlast
// this call.
void LinkConventionalEditors(SvrRegistrationLists& lists) {
    gEditors.Describe(kEditorDefs, kFactories);
    SvrLinkClassTable(lists, gBaseNode);
    SvrLinkClassTable(lists, gEditors.nodes);
}
