// The writing of a field book's raw data as a text file in a user-defined format.
#include "tdfexport.h"

#include "exportfile.h"
#include "exportformatting.h"
#include "fieldlayout.h"
#include "props.h"
#include "recordclasses.h"
#include "strings.h"
#include "texts.h"

#include "app/progress.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbase.h"

#include <stdio.h>

namespace xchange {

namespace {

// Writes raw records as lines of text, driven by the record links and field entries that
// ProcessTDF holds. ExportPass hands a record to ExportRecord, where GatherValues fills valueText
// of the link's entries, null rules and equations then work on it, and WriteLine lays it out
// behind the identifier in line_. The entries are shared by all lines, so WriteLine clears them
// before the next one; values wanted by cross links outlive the line in sources. Step::Stop
// travels up to Run, which then returns without committing the output.
constexpr uint32_t kEnumType = 10, kStringType = 14;
constexpr size_t kValueSize = 256; // a formatted value keeps at most 255 characters
// Stands for a field with no property behind it; a property that cannot be read or formatted gives
// an empty string instead.
constexpr const char kNull[] = "<Null>";

// The records of a format whose values cross links of later lines may name.
const char* const kRememberedRecords[] = {
    "BKB", "Stn", "Trgt Ht", "GPS Antenna", "GPS Horiz Adjust", "GPS Vert Adjust", "GPS Station"};

// Compares exactly, case included: "Stn" is remembered, "STN" is not.
bool IsRemembered(const std::string& recordName) {
    for (const char* name : kRememberedRecords)
        if (recordName == name) return true;
    return false;
}

} // namespace

export_data::export_data(const ExportTarget& target) : ProcessTDF(target.owner), target_(target) {}

export_data::~export_data() {
    // A stopped Run leaves the output uncommitted, and it is disposed of here. Both pointers are
    // null if Run was never called, which delete accepts.
    delete output_;
    delete evaluator_;
}

uint32_t export_data::Run() {
    evaluator_ = new Equation_Calc(owner_);
    evaluator_->exporting = true;
    // The evaluator gets pointers to this object's own lists, not copies, so it works on the
    // values GatherValues has just stored.
    evaluator_->fieldList = &fieldEntries;
    evaluator_->propertyList = &properties;
    // User-defined lines gather no values, so text left in the entries by the loading would
    // otherwise show up in the first of them.
    for (FieldEntry& entry : fieldEntries.items)
        entry.valueText.clear();
    SvrGetPropValue(Rtti(target_.project), ClassId::VProject, ProjectProp::FPAll, &units_);
    // Must stay in scope until the last pass is written, because PropertyText formats through the
    // same units_ for every record.
    ExportFormatting formatting(units_);
    output_ = new ExportFile(target_.path);
    if (!output_->IsOpen()) {
        Warn(owner_, OwnText(ExportString::kCannotOpen));
        return 0;
    }
    for (uint32_t pass = 1; pass <= passCount; ++pass) {
        if (WriteUserDefined(pass) == Step::Stop) return 0;
        if (ExportPass(pass) == Step::Stop) return 0;
    }
    return output_->Commit() ? 1 : 0;
}

export_data::Step export_data::WriteUserDefined(uint32_t pass) {
    for (size_t k = 0; k < recordLinks.items.size(); ++k) {
        const RecordLink& link = recordLinks.items[k];
        // The link index k, not a class lookup, goes to WriteLine, so several user-defined links
        // in one pass give a line each, in definition order.
        if (link.pass != pass || link.classId != ClassId::VRecUserDefined) continue;
        line_ = link.identifier;
        if (WriteLine(k) == Step::Stop) return Step::Stop;
    }
    return Step::Go;
}

// The raw records in record-number order; each through the first link of the pass whose
// class is the class of its record type.
export_data::Step export_data::ExportPass(uint32_t pass) {
    VDBContainerBase* list = target_.list;
    list->SetIndex(kRecNumKey);
    int32_t id = list->FirstId();
    if (id == kNullObjectId) {
        // An empty list is no stop: the user-defined lines are still written and the file is kept.
        // The message comes once per pass.
        Warn(owner_, OwnText(ExportString::kNullFind));
        return Step::Go;
    }
    for (; id != kNullObjectId; id = list->NextId()) {
        VObject* record = target_.database->GetObject(id, 0);
        if (!record) {
            Warn(owner_, OwnText(ExportString::kNoRecord));
            return Step::Stop;
        }
        int32_t recordType = static_cast<int32_t>(GetU32(record, ClassId::VRecBase, RecBaseProp::RecordType));
        uint32_t classId = ClassOfRecordType(recordType);
        VMetaClass* meta = record->GetMetaClass();
        Step step = Step::Go;
        // The class derived from the record type must fit the object's real class, since
        // properties are later read by class and index. A record that fails this, or has an
        // unknown type, is passed over silently.
        if (classId && meta && meta->IsKindOf(classId)) step = ExportRecord(record, classId, pass);
        // Released before the step is looked at, so that a stop does not leave the record held.
        target_.database->ReleaseObject(record);
        if (step == Step::Stop) return Step::Stop;
    }
    return Step::Go;
}

size_t export_data::FirstLinkOf(uint32_t classId, uint32_t pass) const {
    for (size_t k = 0; k < recordLinks.items.size(); ++k)
        if (recordLinks.items[k].pass == pass && recordLinks.items[k].classId == classId) return k;
    // The list's size means "no link"; ExportRecord compares with it before indexing.
    return recordLinks.items.size();
}

export_data::Step export_data::ExportRecord(VObject* record, uint32_t classId, uint32_t pass) {
    size_t link = FirstLinkOf(classId, pass);
    if (link == recordLinks.items.size()) return Step::Go;
    // The order matters: null rules need the gathered values, and equations come last so that they
    // work on values the rules have already completed. An equation's result is not put through the
    // null rules again.
    GatherValues(link, record);
    if (!ApplyNullRules()) {
        Warn(owner_, OwnText(ExportString::kMissingData));
        return Step::Stop;
    }
    EvaluateEquations(recordLinks.items[link]);
    if (WriteLine(link) == Step::Stop) return Step::Stop;
    if (target_.progress && target_.progress->Progress(nullptr, 0)) return Step::Stop;
    return Step::Go;
}

void export_data::GatherValues(size_t link, VObject* record) {
    const RecordLink& recordLink = recordLinks.items[link];
    EntriesOfLink(link, firstEntry_, entryCount_);
    line_ = recordLink.identifier;
    for (size_t k = firstEntry_; k < firstEntry_ + entryCount_; ++k) {
        FieldEntry& entry = fieldEntries.items[k];
        if (!entry.isField || entry.isEquation) continue;
        // The first case that applies wins, so a cross link beats a text constant, and either
        // beats the property. Equation entries were passed over above; EvaluateEquations fills
        // them.
        if (entry.crossLink)
            entry.valueText = CrossValue(entry);
        else if (entry.hasTextConstant)
            entry.valueText = entry.textConstant;
        else if (entry.unlinked || !entry.classId)
            entry.valueText = kNull;
        else {
            entry.valueText = PropertyText(record, entry.classId, entry.propertyIndex, entry.valueType);
            // Remembered as read, before null rules. Entries run in order, so a cross link further
            // along the same line already sees this value, while one before it saw the previous
            // record's.
            if (IsRemembered(entry.recordName)) RememberValue(recordLink, entry);
        }
    }
    for (PropertyEntry& property : properties.items)
        if (property.classDescription == recordLink.classDescription)
            property.valueText =
                PropertyText(record, property.levelClassId, property.propertyIndex, property.valueType);
}

// ENUM as its decimal number, STRING as its text, any other type as the formatters show it.
std::string export_data::PropertyText(VObject* record, uint32_t classId, uint16_t index, uint32_t valueType) {
    if (valueType == kEnumType) {
        char text[16];
        snprintf(text, sizeof text, "%d", static_cast<int32_t>(GetU32(record, classId, index)));
        return text;
    }
    if (valueType == kStringType) return GetText(record, classId, index);
    // Scratch space for a value of whatever type the property has, aligned for 8-byte members; a
    // property type larger than 64 bytes would not fit.
    alignas(8) unsigned char value[64] = {};
    char text[kValueSize] = "";
    if (!units_ || !SvrGetPropValue(Rtti(record), classId, index, value) ||
        !units_->Format(valueType, value, text, sizeof text))
        return std::string();
    return text;
}

// Kept in the source item that a cross link names: the link's class and the property's label.
void export_data::RememberValue(const RecordLink& link, const FieldEntry& entry) {
    // One item per record and field pair: a second station overwrites the first one's text, so
    // cross links get the latest value and the list does not grow with the number of records.
    for (SourceField& source : sources.items)
        if (source.record == link.classDescription && source.field == entry.linkLabel) {
            source.extra = entry.valueText;
            return;
        }
    sources.items.push_back({link.classDescription, entry.linkLabel, entry.valueText});
}

std::string export_data::CrossValue(const FieldEntry& entry) const {
    for (const SourceField& source : sources.items)
        if (source.record == entry.crossSource && source.field == entry.crossValue) return source.extra;
    // Nothing remembered yet gives an empty value, which the null rules then treat like other
    // missing data.
    return std::string();
}

bool export_data::ApplyNullRules() {
    for (size_t k = firstEntry_; k < firstEntry_ + entryCount_; ++k) {
        FieldEntry& entry = fieldEntries.items[k];
        if (entry.isField && !ApplyNullRule(entry)) return false;
    }
    return true;
}

void export_data::EvaluateEquations(const RecordLink& link) {
    for (size_t k = firstEntry_; k < firstEntry_ + entryCount_; ++k) {
        FieldEntry& entry = fieldEntries.items[k];
        if (!entry.isField || !entry.isEquation) continue;
        evaluator_->currentRecordName = link.recordName;
        evaluator_->currentClassId = link.classId;
        evaluator_->equationText = entry.equation;
        evaluator_->Evaluate();
        // Stored before the next equation is evaluated.
        entry.valueText = evaluator_->workText;
    }
}

// Lays the link's fields out after the line's start, writes the line and clears every value.
export_data::Step export_data::WriteLine(size_t link) {
    // Found again here because WriteUserDefined comes without a GatherValues call, and the run
    // would still be that of an earlier link.
    EntriesOfLink(link, firstEntry_, entryCount_);
    FieldLayout layout(owner_, groups, LayoutRules{false, false});
    if (!layout.WriteFields(fieldEntries.items, firstEntry_, entryCount_, line_)) return Step::Stop;
    bool written = output_->WriteText(line_ + "\n");
    line_.clear();
    ++lineCount_;
    // Clears the entries of all links, not just this one, so the user-defined lines of the next
    // pass start empty.
    for (FieldEntry& entry : fieldEntries.items)
        entry.valueText.clear();
    return written ? Step::Go : Step::Stop;
}

} // namespace xchange
