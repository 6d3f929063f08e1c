// The reading of one memory-card image file into a field book's raw data.
#include "zkcimport.h"

#include "props.h"
#include "strings.h"
#include "texts.h"
#include "vqxformat.h"

#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recjob.h"
#include "recschema/recscale.h"

#include <stdio.h>

namespace xchange {

namespace {

struct CorrectionNote {
    unsigned label;
    uint16_t setting;
};
constexpr CorrectionNote kCorrectionNotes[] = {
    {SchemaString::kSeaLevelCorr, FieldBookProp::SeaLevelCorr},
    {SchemaString::kCRCorr, FieldBookProp::CurvRefractionCorr},
    {SchemaString::kAtmosCorr, FieldBookProp::AtmosphereCorr},
};

} // namespace

CardFileImport::~CardFileImport() {
    Finish();
}

bool CardFileImport::Finish() {
    bool kept = block_.End();
    delete records_;
    records_ = nullptr;
    delete reader_;
    reader_ = nullptr;
    delete lines_;
    lines_ = nullptr;
    SvrDeleteObject(layout_);
    layout_ = nullptr;
    return kept;
}

uint32_t CardFileImport::Run() {
    lines_ = new ImportLines(target_.path);
    if (!lines_->IsOpen()) return 0;
    std::string first;
    ImportLines::Read read = lines_->Next(first);
    if (read == ImportLines::Read::End) return 0;
    if (read == ImportLines::Read::Failed) {
        ShowReadError();
        return 0;
    }
    if (read == ImportLines::Read::Damaged &&
        !unreadable_.LeaveOut(lines_->LineNumber(), OwnText(XchangeString::kDamagedText)))
        return 0;
    saved_ = ReadBinding(target_.project);
    if (!CheckProject()) return 0;
    int32_t mode = !first.empty() && first[0] == 'A' ? 1 : 0;
    layout_ = static_cast<VVQXInfo*>(SvrCreateObject(ClassId::VVQXInfo, nullptr));
    if (!layout_) return BackOut();
    SetLayout(mode);
    reader_ = new MemCard(mode);
    reader_->SetCardFormat(-1, -1);
    records_ = new ImportRecords(target_.database, target_.rawData, target_.progress, layout_);
    block_.Begin();
    records_->StartNumbering();
    if (!BookHoldsJob() && !AddJobHeader()) return BackOut();
    for (;;) {
        std::string line;
        read = lines_->Next(line);
        if (read == ImportLines::Read::Failed) {
            ShowReadError();
            return BackOut();
        }
        if (read == ImportLines::Read::Damaged) {
            if (!unreadable_.LeaveOut(lines_->LineNumber(), OwnText(XchangeString::kDamagedText)))
                return BackOut();
            continue;
        }
        if (!ImportRecord(read == ImportLines::Read::End ? std::string() : line)) return BackOut();
        if (read == ImportLines::Read::End) break;
    }
    return Finish() ? 1 : NotKept();
}

// Card data holds no transformation: a project bound to one refuses it, a project without
// data becomes one with data and no transformation.
bool CardFileImport::CheckProject() {
    VProject* project = target_.project;
    if (GetU32(project, ClassId::VProject, ProjectProp::HasData)) {
        if (GetText(project, ClassId::VProject, ProjectProp::XFMFileName).empty()) return true;
        Warn(target_.owner, OwnText(XchangeString::kProjectIsXForm));
        Warn(target_.owner, OwnText(XchangeString::kZkcTerminated));
        return false;
    }
    TransformBinding none;
    none.hasData = 1;
    none.isGrid = saved_.isGrid;
    WriteBinding(project, none);
    return true;
}

// The card kinds write metres, degrees, mmHg and degrees Fahrenheit, north first.
void CardFileImport::SetLayout(int32_t mode) {
    layout_->SetDistanceUnit(0);
    layout_->SetAngleUnit(0);
    layout_->SetPressureUnit(0);
    layout_->SetTemperatureUnit(1);
    layout_->SetCoordOrder(0);
    layout_->SetVQXType(mode == 1 ? kLongLayout : kShortLayout);
}

bool CardFileImport::BookHoldsJob() {
    VDBContainerBase* list = target_.rawData;
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
        VObject* record = target_.database->GetObject(id, 0);
        if (!record) continue;
        uint32_t type = GetU32(record, ClassId::VRecBase, RecBaseProp::RecordType);
        target_.database->ReleaseObject(record);
        if (type == 10) return true;
    }
    return false;
}

bool CardFileImport::AddJobHeader() {
    std::string name = GetText(target_.fieldBook, ClassId::VFieldBook, FieldBookProp::Name);
    if (!records_->Store(ClassId::VRecJob, nullptr, false,
                         [&](VObject* job) { SetText(job, ClassId::VRecJob, RecJobProp::JobId, name); }))
        return false;
    std::string yes = SchemaText(SchemaString::kYes), no = SchemaText(SchemaString::kNo);
    for (const CorrectionNote& note : kCorrectionNotes) {
        bool on = GetU32(target_.fieldBook, ClassId::VFieldBook, note.setting) != 0;
        if (!records_->StoreNote("CP", SchemaText(note.label) + ": " + (on ? yes : no))) return false;
    }
    return records_->Store(ClassId::VRecScale, nullptr, false, [](VObject* scale) {
        SetText(scale, ClassId::VRecBase, RecBaseProp::DerivationCode, "NM");
        double one = 1;
        SvrSetPropValue(Rtti(scale), ClassId::VRecScale, RecScaleProp::ScaleFactor, &one);
    });
}

uint32_t CardFileImport::KeptClass(const std::string& line) {
    std::string derivation = line.size() >= 4 ? line.substr(2, 2) : std::string();
    switch (RecordCodeOf(line.c_str())) {
    case 1:
    case 2:
    case 3:
    case 8:
    case 9:
        return RecordClassOf(RecordCodeOf(line.c_str()), line.c_str());
    case 13:
        if (derivation == "CC") return 0;
        if (derivation == "DU") {
            if (line.size() > 4 && line[4] >= '1' && line[4] <= '3') layout_->SetDistanceUnit(line[4] - '1');
            return 0;
        }
        if (derivation == "CP" && layout_->GetVQXType() == kLongLayout) return 0;
        return ClassId::VRecNote;
    default:
        return 0;
    }
}

// One card record (an empty line: the end of the file) through the reader; a record of no
// known kind gives no line. A record that cannot be read or written (a field missing, a
// value wider than its column) is refused with the question that names its line and why;
// when it is left out, the lines of the call's other records are stored all the same.
bool CardFileImport::ImportRecord(const std::string& cardLine) {
    std::vector<std::string> out;
    int32_t answer = reader_->ReadRecord(cardLine, out, lines_->LineNumber());
    if (answer == MemCard::kFailed) {
        std::string reason = reader_->faultDetail.empty() ? OwnText(static_cast<unsigned>(reader_->fault))
                                                          : reader_->faultDetail;
        if (!unreadable_.LeaveOut(reader_->faultLine, reason)) return false;
    }
    for (const std::string& line : out) {
        uint32_t classId = line.empty() ? 0 : KeptClass(line);
        if (classId && !records_->StoreLine(classId, line, true)) return false;
    }
    return true;
}

void CardFileImport::ShowReadError() {
    char text[512];
    snprintf(text, sizeof text, OwnText(XchangeString::kDamagedLine).c_str(), lines_->LineNumber(),
             target_.path);
    Warn(target_.owner, text);
}

// A cancel, a read error and a refused line have had their say; a store failure is named here.
uint32_t CardFileImport::BackOut() {
    std::string failure;
    if (records_ && records_->StoreFailed())
        failure = StoreFailureText(lines_->LineNumber(), target_.path, records_->Reason());
    if (records_) records_->DeleteAll();
    WriteBinding(target_.project, saved_);
    Finish();
    if (!failure.empty()) WarnBackedOut(target_.owner, failure);
    return 0;
}

uint32_t CardFileImport::NotKept() {
    WriteBinding(target_.project, saved_);
    WarnBackedOut(target_.owner, StoreFailureText(0, target_.path, block_.Reason()));
    return 0;
}

} // namespace xchange
