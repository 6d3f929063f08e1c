// The writing of a field book's raw data as a data-collector file.
#include "rawexport.h"

#include "exportfile.h"
#include "pointids.h"
#include "props.h"
#include "strings.h"
#include "texts.h"
#include "vqxformat.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/metaclass.h"
#include "objserver/valuetypes.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recjob.h"
#include "recschema/recnote.h"

#include <stdio.h>
#include <string.h>

namespace xchange {

namespace {

// Writes a field book's records to a collector file in the short or long line layout. Run prepares
// the units, the header and the scale line, then passes the listed records one at a time to
// WriteRecord. That step may change a record before formatting it, checks that the line reads back
// as the same record, and can stop the export. State kept between records decides where the scale
// line goes and which job record receives the book's settings. The file is committed only after
// the whole list has gone through.
constexpr uint32_t kDistanceType = 22;
constexpr int32_t kDuUSFeet = 5;
constexpr int32_t kNoteType = 13, kJobType = 10, kTransformType = 97;

// The correction notes a short-layout file rewrites: the text that names the setting, tested
// in this order, and the setting.
struct CorrectionText {
    unsigned text;
    // A pointer to member, so each table row picks the setting whose state its note reports.
    bool BookSettings::*setting;
};
const CorrectionText kCorrectionTexts[] = {
    {ExportString::kSeaLevelCrn, &BookSettings::seaLevel},
    {ExportString::kCAndRCrn, &BookSettings::curvatureRefraction},
    {ExportString::kAtmosCrn, &BookSettings::atmosphere},
};

bool BookFlag(VFieldBook* book, uint16_t index) {
    return GetU32(book, ClassId::VFieldBook, index) != 0;
}

} // namespace

// A null book gives the defaults of BookSettings.
BookSettings ReadBookSettings(VFieldBook* book) {
    BookSettings settings;
    if (!book) return settings;
    settings.planeCurvature = BookFlag(book, FieldBookProp::PlaneCurvatureCorr);
    settings.includeElevation = BookFlag(book, FieldBookProp::IncludeElevation);
    settings.atmosphere = BookFlag(book, FieldBookProp::AtmosphereCorr);
    settings.seaLevel = BookFlag(book, FieldBookProp::SeaLevelCorr);
    settings.curvatureRefraction = BookFlag(book, FieldBookProp::CurvRefractionCorr);
    settings.refractionConstant = GetU32(book, ClassId::VFieldBook, FieldBookProp::RefractionConstant);
    settings.horizontalAngle = GetU32(book, ClassId::VFieldBook, FieldBookProp::HorizontalAngle);
    double scale = GetReal(book, ClassId::VFieldBook, FieldBookProp::ScaleFactor);
    // A null scale in the book leaves the default in place.
    if (!TyIsNull(vtReal, &scale)) settings.scaleFactor = scale;
    return settings;
}

RawDataExport::RawDataExport(const ExportTarget& target, const BookSettings& settings, int32_t lineLayout)
    : target_(target), settings_(settings), lineLayout_(lineLayout),
      progress_(target.progress, lineLayout == kShortLayout ? "VQX 41 Export count = %u records"
                                                            : "VQX 57 Export count = %u records") {}

// Run can leave at several points, so the file and the layout object are released here and not
// there.
RawDataExport::~RawDataExport() {
    delete file_;
    SvrDeleteObject(layout_);
}

bool RawDataExport::IsShort() const {
    return lineLayout_ == kShortLayout;
}

// Answers 1 only when the commit succeeds; every early way out gives 0 without committing.
uint32_t RawDataExport::Run() {
    SvrGetPropValue(Rtti(target_.project), ClassId::VProject, ProjectProp::FPAll, &units_);
    layout_ = static_cast<VVQXInfo*>(SvrCreateObject(ClassId::VVQXInfo, nullptr));
    file_ = new ExportFile(target_.path);
    if (!file_->IsOpen()) {
        Warn(target_.owner, OwnText(ExportString::kCannotOpen));
        return 0;
    }
    if (!units_ || !layout_) return 0;
    yes_ = SchemaText(SchemaString::kYes);
    no_ = SchemaText(SchemaString::kNo);
    SYSTEMTIME now;
    ReadHeaderClock(&now);
    // The layout object must have its units before the header and the record lines are formatted
    // from it. The short layout gets 0 in place of the book's horizontal angle setting.
    SetFileUnits(layout_, units_, lineLayout_,
                 IsShort() ? 0 : static_cast<int32_t>(settings_.horizontalAngle));
    file_->WriteLine(HeaderLine(layout_, now));
    scaleLine_ = ScaleLine(settings_.scaleFactor, lineLayout_);
    target_.list->Rewind();
    for (int32_t id = target_.list->NextId(); id != kNullObjectId; id = target_.list->NextId()) {
        VObject* record = target_.database->GetObject(id, 0);
        if (!record) return 0;
        Step step = WriteRecord(record);
        // Released before the step is tested, so a stop does not leave the record held.
        target_.database->ReleaseObject(record);
        if (step == Step::Stop) return 0;
    }
    return file_->Commit() ? 1 : 0;
}

// One record: its settings stated, the scale line before it when it is the first that does
// not hold it back, its point identifiers checked, its line and the notes after a job line.
RawDataExport::Step RawDataExport::WriteRecord(VObject* record) {
    int32_t type = static_cast<int32_t>(GetU32(record, ClassId::VRecBase, RecBaseProp::RecordType));
    uint32_t classId = RecordClassOfType(type);
    // The record must really be of the class its type number stands for; the cast to VRecBase
    // below relies on this check.
    bool known = classId && record->GetMetaClass() && record->GetMetaClass()->IsKindOf(classId);
    bool correctionNote =
        type == kNoteType && GetText(record, ClassId::VRecBase, RecBaseProp::DerivationCode) == "CP";
    // Rewriting changes the record itself, so it has to come before FormatLine and is tried only
    // for the short layout.
    bool rewritten = known && correctionNote && IsShort() && RewriteCorrectionNote(record);
    if (known && type == kJobType && !jobSeen_) StateJobSettings(record);
    // Job records and rewritten notes do not bring out the scale line. In a short file, a job, a
    // correction note and a point give the job line, its job notes, the correction note, the scale
    // line and then the point. A record of unknown type also brings it out, as this comes before
    // the test that skips such records.
    if (!scaleWritten_ && type != kJobType && !rewritten) {
        file_->WriteLine(scaleLine_);
        scaleWritten_ = true;
    }
    if (!known) return Step::Go;
    std::string id;
    if (unsigned fault = RecordPointIdFault(record, IsShort(), id)) {
        ShowPointIdFault(target_.owner, id, fault);
        Warn(target_.owner, OwnText(ExportString::kTerminated));
        return Step::Stop;
    }
    // In the long layout correction notes get no line, though they still count as progress.
    if (!(correctionNote && !IsShort())) {
        char line[kLineBufferSize];
        static_cast<VRecBase*>(record)->FormatLine(line, sizeof line, layout_);
        // A negative answer means the line reads back as the same record; otherwise it is the
        // column, from 0, where the two part.
        int32_t moved = readBack_.FirstDifference(record, line, layout_);
        if (moved >= 0) {
            ShowLineFault(record, moved);
            return Step::Stop;
        }
        // A transform line is rewritten only after the check, so the read-back test sees the line
        // as formatted.
        if (!file_->WriteLine(type == kTransformType ? RewriteTransformLine(line) : std::string(line)))
            return Step::Stop;
    }
    if (type == kJobType) WriteJobNotes();
    return progress_.Step() ? Step::Stop : Step::Go;
}

// A record whose line would be read back as something else stops the export, naming the
// record and the column from which its line goes wrong.
void RawDataExport::ShowLineFault(VObject* record, int32_t column) {
    VMetaClass* meta = record->GetMetaClass();
    char text[512];
    // The format comes from the string table, so that text must take an unsigned number, a string
    // and an unsigned number in this order. The column is shown counting from 1.
    snprintf(text, sizeof text, OwnText(ExportString::kLineDoesNotReadBack).c_str(),
             GetU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber), meta ? meta->GetDescription() : "",
             static_cast<unsigned>(column + 1));
    Warn(target_.owner, text);
    Warn(target_.owner, OwnText(ExportString::kTerminated));
}

bool RawDataExport::RewriteCorrectionNote(VObject* note) {
    std::string text = GetText(note, ClassId::VRecNote, RecNoteProp::Note);
    // The first name found wins, so a note that mentions two corrections is rewritten for the one
    // earlier in the table.
    for (const CorrectionText& correction : kCorrectionTexts) {
        std::string name = OwnText(correction.text);
        // An empty name is skipped because find reports an empty text at position 0 of any note,
        // which would make each note match.
        if (name.empty() || text.find(name) == std::string::npos) continue;
        // The whole note is replaced, not just the part that matched, and nothing but the name and
        // Y or N remains.
        SetText(note, ClassId::VRecNote, RecNoteProp::Note,
                name + ": " + (settings_.*correction.setting ? "Y" : "N"));
        return true;
    }
    return false;
}

// The first job record of the file states the book's corrections (and is stored with them).
void RawDataExport::StateJobSettings(VObject* job) {
    // Set at once, so later job records keep their own values. The caller does this before
    // formatting, which is how the settings reach the job's line.
    jobSeen_ = true;
    SetU32(job, ClassId::VRecJob, RecJobProp::IncludeElevation, settings_.includeElevation ? 1 : 0);
    SetU32(job, ClassId::VRecJob, RecJobProp::AtmosCorrection, settings_.atmosphere ? 1 : 0);
    SetU32(job, ClassId::VRecJob, RecJobProp::CRCorrection, settings_.curvatureRefraction ? 1 : 0);
    SetU32(job, ClassId::VRecJob, RecJobProp::SeaLevelCorrection, settings_.seaLevel ? 1 : 0);
    SetU32(job, ClassId::VRecJob, RecJobProp::RefractionConst, settings_.refractionConstant);
}

// Runs after each job line, not just the first. The distance note appears only when the project's
// distance unit is US feet, while the plane curvature note is written either way.
void RawDataExport::WriteJobNotes() {
    if (units_->GetUnit(kDistanceType) == kDuUSFeet) file_->WriteLine(DistanceUnitNote(layout_));
    file_->WriteLine(PlaneCurvatureNote(settings_.planeCurvature ? yes_ : no_, lineLayout_));
}

} // namespace xchange
