// The writing of reduced points as a text file in a user-defined format.
#include "redtdfexport.h"

#include "exportfile.h"
#include "exportformatting.h"
#include "fieldlayout.h"
#include "props.h"
#include "strings.h"
#include "texts.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/valuetypes.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"

namespace xchange {

namespace {

// Writes text lines from a loaded format definition by filling the inherited field entries with
// one point's values and laying them out. Run sets up the evaluator, the output and the
// definition, then goes through the passes and their record links. For a point line the order is
// fixed: values by label, then equations, then layout, which starts from the link's identifier in
// line_. The entries and line_ are shared by all steps and are emptied after each written line, so
// nothing carries over to the next.
constexpr size_t kCoordinateSize = 80; // a formatted coordinate keeps at most 79 characters
constexpr const char kProgressText[] = "reduced coord export   %u    records";

} // namespace

ReducedTextExport::ReducedTextExport(const ExportTarget& target)
    : ProcessTDF(target.owner), target_(target) {}

// The evaluator points to the field and property lists of the base class, which still exist here
// because a base is destroyed after this body.
ReducedTextExport::~ReducedTextExport() {
    delete output_;
    delete evaluator_;
}

uint32_t ReducedTextExport::Run() {
    SvrGetPropValue(Rtti(target_.project), ClassId::VProject, ProjectProp::FPAll, &units_);
    // Must stay alive until the last line is written, since it keeps the formatters switched to
    // plain numbers while coordinates are formatted.
    ExportFormatting formatting(units_);
    evaluator_ = new Equation_Calc(owner_);
    evaluator_->exporting = true;
    // The evaluator gets pointers to the lists, not copies, so it sees the definition loaded below
    // and the values given for each point.
    evaluator_->fieldList = &fieldEntries;
    evaluator_->propertyList = &properties;
    evaluator_->currentClassId = ClassId::VRedCoord;
    output_ = new ExportFile(target_.path);
    if (!output_->IsOpen()) {
        Warn(owner_, OwnText(ExportString::kCannotOpen));
        return 0;
    }
    if (!LoadDefinition()) return 0;
    ExportProgress progress(target_.progress, kProgressText);
    for (uint32_t pass = 1; pass <= passCount; ++pass)
        for (size_t k = 0; k < recordLinks.items.size(); ++k) {
            // Passes count from 1 and links keep their list order within a pass: links with passes
            // 2, 1, 2 are written second, first, third. A link whose pass lies outside 1 to
            // passCount is not written.
            if (recordLinks.items[k].pass != pass) continue;
            Step step = recordLinks.items[k].classId == ClassId::VRecUserDefined ? WriteUserDefined(k)
                                                                                 : WritePoints(k, progress);
            if (step == Step::Stop) return 0;
        }
    return output_->Commit() ? 1 : 0;
}

// The line holds constants only, so all values are emptied first and the null rules are switched
// off for it.
ReducedTextExport::Step ReducedTextExport::WriteUserDefined(size_t link) {
    for (FieldEntry& entry : fieldEntries.items)
        entry.valueText.clear();
    line_ = recordLinks.items[link].identifier;
    return WriteLine(link, false);
}

ReducedTextExport::Step ReducedTextExport::WritePoints(size_t link, ExportProgress& progress) {
    VDBContainerBase* list = target_.list;
    // The walk starts again at the first point for each link.
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
        VObject* point = target_.database->GetObject(id, 0);
        if (!point) {
            Warn(owner_, OwnText(ExportString::kNoRecord));
            return Step::Stop;
        }
        GiveValues(point);
        // The values are now held as texts in the entries, so the point is no longer needed for
        // the equations or the layout.
        target_.database->ReleaseObject(point);
        EvaluateEquations();
        line_ = recordLinks.items[link].identifier;
        if (WriteLine(link, true) == Step::Stop) return Step::Stop;
        if (progress.Step()) return Step::Stop;
    }
    return Step::Go;
}

// The five labelled values of the point; every other field stays empty.
void ReducedTextExport::GiveValues(VObject* point) {
    double xyz[3] = {0, 0, 0};
    SvrGetPropValue(Rtti(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
    const struct {
        const char* label;
        std::string text;
    } values[] = {
        {"XYZ Northing", Coordinate(vtNorth, xyz[0])},
        {"XYZ Easting", Coordinate(vtEast, xyz[1])},
        {"XYZ Elevation", Coordinate(vtElev, xyz[2])},
        {"PointID", GetText(point, ClassId::VRedCoord, RedCoordProp::PointId)},
        {"Feat Code", GetText(point, ClassId::VRedCoord, RedCoordProp::FeatureCode)},
    };
    // Labels must match exactly, and an unknown one gives an empty text. Fields are looked up by
    // their link label, properties by their own label.
    auto valueOf = [&](const std::string& label) {
        for (const auto& value : values)
            if (label == value.label) return value.text;
        return std::string();
    };
    for (FieldEntry& entry : fieldEntries.items)
        entry.valueText = entry.isField ? valueOf(entry.linkLabel) : std::string();
    for (PropertyEntry& property : properties.items)
        property.valueText = valueOf(property.label);
}

// The value as a distance by the formatter of the coordinate's own kind.
std::string ReducedTextExport::Coordinate(uint32_t formatterType, double value) const {
    VFmtParse* formatter = units_ ? units_->GetFormatter(formatterType) : nullptr;
    char text[kCoordinateSize] = "";
    // A missing formatter or a failed format gives an empty field, not a zero that could pass for
    // a coordinate.
    if (!formatter || !formatter->Format(vtDist, &value, text, sizeof text)) return std::string();
    return text;
}

// Every equation of the model, each with its own record's name.
void ReducedTextExport::EvaluateEquations() {
    for (FieldEntry& entry : fieldEntries.items) {
        if (!entry.isField || !entry.isEquation) continue;
        evaluator_->currentRecordName = entry.recordName;
        evaluator_->equationText = entry.equation;
        evaluator_->Evaluate();
        // The result replaces the text given by label. As the evaluator shares this list, later
        // equations run with earlier results already in it.
        entry.valueText = evaluator_->workText;
    }
}

// Expects line_ to hold the link's identifier already; the fields are laid out into that same
// line, in the range of entries that belongs to the link.
ReducedTextExport::Step ReducedTextExport::WriteLine(size_t link, bool nullRules) {
    size_t first = 0, count = 0;
    EntriesOfLink(link, first, count);
    FieldLayout layout(owner_, groups, LayoutRules{nullRules, true});
    if (!layout.WriteFields(fieldEntries.items, first, count, line_)) return Step::Stop;
    bool written = output_->WriteText(line_ + "\n");
    line_.clear();
    for (FieldEntry& entry : fieldEntries.items)
        entry.valueText.clear();
    return written ? Step::Go : Step::Stop;
}

} // namespace xchange
