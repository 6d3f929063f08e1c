// The reading of one data-collector file into a field book's raw data.
#include "vqximport.h"

#include "props.h"
#include "strings.h"
#include "texts.h"
#include "vqxformat.h"
#include "bookedit/xformwrapper.h"

#include "app/progress.h"
#include "framework/transformfolder.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/recjob.h"
#include "recschema/recnote.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

#include <stdio.h>
#include <string.h>

namespace xchange {

namespace {

// The receiver-mode digit of a GPS instrument line; "1" marks the base receiver.
constexpr size_t kReceiverModeOffset = 27;

// The three correction notes that precede a scale record of the long layout: label, and the
// field book setting whose value the note states.
struct CorrectionNote {
    unsigned label;
    uint16_t setting;
};
constexpr CorrectionNote kCorrectionNotes[] = {
    {SchemaString::kSeaLevelCorr, FieldBookProp::SeaLevelCorr},
    {SchemaString::kCRCorr, FieldBookProp::CurvRefractionCorr},
    {SchemaString::kAtmosCorr, FieldBookProp::AtmosphereCorr},
};

std::string DerivationOf(const std::string& line) {
    return line.size() >= 4 ? line.substr(2, 2) : std::string();
}

// A transformation file name that names a file of the folder and nothing else.
bool IsPlainFileName(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos;
}

std::string TrimmedRight(std::string text) {
    size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

} // namespace

VQXFileImport::VQXFileImport(const ImportTarget& target, ImporterMemory& memory)
    : target_(target), memory_(memory), block_(target.database, this),
      unreadable_(target.owner, target.path) {}

VQXFileImport::~VQXFileImport() {
    Finish();
}

bool VQXFileImport::Finish() {
    bool kept = block_.End();
    delete records_;
    records_ = nullptr;
    delete lines_;
    lines_ = nullptr;
    SvrDeleteObject(layout_);
    layout_ = nullptr;
    return kept;
}

uint32_t VQXFileImport::Run() {
    bookHadTransform_ = BookHoldsTransform();
    lines_ = new ImportLines(target_.path);
    if (!lines_->IsOpen()) return 0;
    std::string header;
    ImportLines::Read first = lines_->Next(header);
    if (first == ImportLines::Read::End) return 0;
    if (first == ImportLines::Read::Failed) {
        ShowDamagedLine();
        return 0;
    }
    std::string headerFault = first == ImportLines::Read::Damaged ? OwnText(XchangeString::kDamagedText)
                                                                  : LineChecks::HeaderFault(header);
    if (!headerFault.empty() && !unreadable_.LeaveOut(lines_->LineNumber(), headerFault)) return 0;
    layout_ = static_cast<VVQXInfo*>(SvrCreateObject(ClassId::VVQXInfo, nullptr));
    if (!layout_) return 0;
    records_ = new ImportRecords(target_.database, target_.rawData, target_.progress, layout_);
    saved_ = ReadBinding(target_.project);
    block_.Begin();
    records_->StartNumbering();
    if (headerFault.empty()) ReadHeader(header);
    calculateStation_ = GetU32(target_.project, ClassId::VProject, ProjectProp::CalculateStation) == 1;
    // One line buffer for the whole file: a line's text is copied only where a record changes it.
    std::string line;
    for (;;) {
        ImportLines::Read read = lines_->Next(line);
        if (read == ImportLines::Read::End) break;
        if (read == ImportLines::Read::Failed) {
            ShowDamagedLine();
            return BackOut();
        }
        std::string fault =
            read == ImportLines::Read::Damaged ? OwnText(XchangeString::kDamagedText) : LineFault(line);
        if (!fault.empty()) {
            if (!unreadable_.LeaveOut(lines_->LineNumber(), fault)) return BackOut(false);
            continue;
        }
        if (ImportLine(line) == Step::Fail) return BackOut();
    }
    if (CheckEndOfFile() == Step::Fail) return BackOut();
    return Finish() ? 1 : NotKept();
}

void VQXFileImport::ShowDamagedLine() {
    char text[512];
    snprintf(text, sizeof text, OwnText(XchangeString::kDamagedLine).c_str(), lines_->LineNumber(),
             target_.path);
    Warn(target_.owner, text);
}

bool VQXFileImport::BookHoldsTransform() {
    VDBContainerBase* list = target_.rawData;
    list->Rewind();
    for (int32_t id = list->NextId(); id != kNullObjectId; id = list->NextId()) {
        VObject* record = target_.database->GetObject(id, 0);
        if (!record) return false;
        uint32_t type = GetU32(record, ClassId::VRecBase, RecBaseProp::RecordType);
        target_.database->ReleaseObject(record);
        if (type == RecordType::RecTransform) return true;
    }
    return false;
}

// The header sets the layout and the units of the file; it is not a record of the field book,
// so it is made outside the store.
void VQXFileImport::ReadHeader(const std::string& line) {
    VObject* header = SvrCreateObject(ClassId::VRecHeader, nullptr);
    if (!header) return;
    static_cast<VRecBase*>(header)->ParseLine(line.c_str(), layout_);
    SvrDeleteObject(header);
}

// A blank line is no record and passes; any other line must be a record line that reads.
std::string VQXFileImport::LineFault(const std::string& line) {
    if (line.find_first_not_of(' ') == std::string::npos) return std::string();
    return checks_.RecordFault(line, RecordClassOf(RecordCodeOf(line.c_str()), line.c_str()), layout_);
}

VQXFileImport::Step VQXFileImport::ImportLine(const std::string& line) {
    int32_t code = RecordCodeOf(line.c_str());
    uint32_t classId =
        line.find_first_not_of(' ') == std::string::npos ? 0 : RecordClassOf(code, line.c_str());
    if (!classId) return Step::Go;
    switch (code) {
    case RecordType::RecScale:
        if (layout_->GetVQXType() == kLongLayout && AddCorrectionNotes() == Step::Fail) return Step::Fail;
        scaleSeen_ = true;
        return Store(classId, line, true);
    case RecordType::RecNote:
        return ImportNote(line);
    case RecordType::RecGPSInst:
        return ImportGPSInstrument(line);
    case RecordType::RecGPSStation:
        return ImportGPSStation(line);
    case RecordType::RecTransform:
        return ImportTransform(line);
    default:
        return Store(classId, line, true);
    }
}

// CC and DU notes lose their derivation code (a DU note with the digit 1 to 3 sets the
// distance unit of the lines after it); CP notes before the first scale line of a long-layout
// file are dropped, the scale line bringing its own.
VQXFileImport::Step VQXFileImport::ImportNote(const std::string& line) {
    std::string derivation = DerivationOf(line);
    if (derivation == "CC" || derivation == "DU") {
        if (derivation == "DU" && line.size() > 4 && line[4] >= '1' && line[4] <= '3')
            layout_->SetDistanceUnit(line[4] - '1');
        std::string note = line;
        note[2] = note[3] = ' ';
        return Store(ClassId::VRecNote, note, true);
    }
    if (derivation == "CP" && layout_->GetVQXType() == kLongLayout && !scaleSeen_) return Step::Go;
    return Store(ClassId::VRecNote, line, true);
}

VQXFileImport::Step VQXFileImport::ImportGPSInstrument(const std::string& line) {
    if (line.size() > kReceiverModeOffset && line[kReceiverModeOffset] == '1') baseReceiver_ = true;
    if (!baseReceiver_) {
        std::string base = line;
        if (base.size() <= kReceiverModeOffset) base.resize(kReceiverModeOffset + 1, ' ');
        base[kReceiverModeOffset] = '1';
        memory_.baseReceiverLine = base;
        memory_.hasBaseReceiverLine = true;
    }
    return Store(ClassId::VRecGPSInst, line, true);
}

// A GPS station needs a base receiver before it: without one in the file, the remembered
// rover line marked as base receiver goes first.
VQXFileImport::Step VQXFileImport::ImportGPSStation(const std::string& line) {
    if (!baseReceiver_) {
        std::string base = memory_.hasBaseReceiverLine ? memory_.baseReceiverLine : std::string();
        if (Store(ClassId::VRecGPSInst, base, false) == Step::Fail) return Step::Fail;
        baseReceiver_ = true;
    }
    return Store(ClassId::VRecGPSStation, line, true);
}

VQXFileImport::Step VQXFileImport::ImportTransform(const std::string& line) {
    if (CheckTransform(line) == Step::Fail) return Step::Fail;
    transformSeen_ = true;
    if (bookHadTransform_) return Store(ClassId::VRecNote, "13  " + line, true);
    return Store(ClassId::VRecTransform, line, true);
}

VQXFileImport::Step VQXFileImport::AddCorrectionNotes() {
    std::string yes = SchemaText(SchemaString::kYes), no = SchemaText(SchemaString::kNo);
    for (const CorrectionNote& note : kCorrectionNotes) {
        bool on = GetU32(target_.fieldBook, ClassId::VFieldBook, note.setting) != 0;
        if (!records_->StoreNote("CP", SchemaText(note.label) + ": " + (on ? yes : no))) return Step::Fail;
    }
    return Step::Go;
}

// Binds the project to the transformation the line names, or refuses a line that does not
// fit the transformation the project's data came with.
VQXFileImport::Step VQXFileImport::CheckTransform(const std::string& line) {
    TransformFields fields = SplitTransformLine(line.c_str());
    std::string name = fields.fileName.substr(0, fields.fileName.find(' '));
    std::string datum = TrimmedRight(fields.datumZone);
    VProject* project = target_.project;
    SetU32(project, ClassId::VProject, ProjectProp::IsGrid, 1);
    // The name as the collector keeps it ("utm" or "utm.xfm") is a file of the handed folder,
    // found as every other module finds it; a name with a folder part of its own is refused.
    TransformationFile file;
    if (IsPlainFileName(name)) file = LocateTransformationFile(memory_.transformFolder, name.c_str());
    bool usable = false;
    if (file.Found()) {
        XformWrapper wrapper(file.folder.c_str(), file.name.c_str(), datum.c_str());
        usable = wrapper.GetStatus() == XformWrapper::kFound;
        if (usable) memory_.grid = wrapper.GetOutput() == XformWrapper::kPlane ? 1 : 0;
    }
    if (!usable) {
        Warn(target_.owner, OwnText(XchangeString::kInvalidXFM));
        return Step::Fail;
    }
    SetU32(project, ClassId::VProject, ProjectProp::IsGrid, memory_.grid);
    memory_.transformPath = file.Path();
    if (GetU32(project, ClassId::VProject, ProjectProp::HasData)) {
        std::string boundFile = GetText(project, ClassId::VProject, ProjectProp::XFMFileName);
        unsigned refusal = boundFile.empty()                    ? XchangeString::kNotXFMProject
                           : boundFile != memory_.transformPath ? XchangeString::kXFMFileChanged
                           : GetText(project, ClassId::VProject, ProjectProp::XFMDatumZone) != datum
                               ? unsigned(XchangeString::kDatumChanged)
                               : 0u;
        if (refusal) {
            Warn(target_.owner, OwnText(refusal));
            return Step::Fail;
        }
        return Step::Go;
    }
    SetU32(project, ClassId::VProject, ProjectProp::HasData, 1);
    SetU32(project, ClassId::VProject, ProjectProp::XFM, 1);
    SetText(project, ClassId::VProject, ProjectProp::XFMFileName, memory_.transformPath);
    SetText(project, ClassId::VProject, ProjectProp::XFMDescription, fields.description);
    SetText(project, ClassId::VProject, ProjectProp::XFMDatumZone, datum);
    uint32_t setup = fields.setupDigit.empty() ? 0 : static_cast<uint32_t>(atoi(fields.setupDigit.c_str()));
    SetU32(project, ClassId::VProject, ProjectProp::InitCoordSetup, setup);
    return Step::Go;
}

// A file without a transformation line may not join a project bound to a transformation; the
// first data of a project without one binds it to none.
VQXFileImport::Step VQXFileImport::CheckEndOfFile() {
    if (transformSeen_) return Step::Go;
    VProject* project = target_.project;
    if (GetU32(project, ClassId::VProject, ProjectProp::HasData)) {
        if (GetText(project, ClassId::VProject, ProjectProp::XFMFileName).empty()) return Step::Go;
        Warn(target_.owner, OwnText(XchangeString::kNotXFormFile));
        return Step::Fail;
    }
    SetU32(project, ClassId::VProject, ProjectProp::HasData, 1);
    SetText(project, ClassId::VProject, ProjectProp::XFMFileName, "");
    SetText(project, ClassId::VProject, ProjectProp::XFMDescription, "");
    SetText(project, ClassId::VProject, ProjectProp::XFMDatumZone, "");
    SetU32(project, ClassId::VProject, ProjectProp::InitCoordSetup, 0);
    return Step::Go;
}

VQXFileImport::Step VQXFileImport::Store(uint32_t classId, const std::string& line, bool counted) {
    bool stored = records_->Store(classId, &line, counted, [&](VObject* record) {
        if (classId == ClassId::VRecStation && calculateStation_)
            SetU32(record, ClassId::VRecStation, RecStationProp::Calc, 1);
        else if (classId == ClassId::VRecBackBearing && calculateStation_)
            SetU32(record, ClassId::VRecBackBearing, RecBackBearingProp::Calc, 1);
        else if (classId == ClassId::VRecJob)
            SetText(record, ClassId::VRecJob, RecJobProp::DosFile, target_.path);
    });
    return stored ? Step::Go : Step::Fail;
}

// Takes every record of this file out of the raw data and the store and puts the project's
// transformation binding back; says why when the store stopped it, and that the import has been
// backed out unless the user chose it (a refused line not left out).
uint32_t VQXFileImport::BackOut(bool tell) {
    std::string failure;
    if (records_->StoreFailed())
        failure = StoreFailureText(lines_->LineNumber(), target_.path, records_->Reason());
    records_->DeleteAll();
    WriteBinding(target_.project, saved_);
    Finish();
    if (tell) WarnBackedOut(target_.owner, failure);
    return 0;
}

uint32_t VQXFileImport::NotKept() {
    WriteBinding(target_.project, saved_);
    WarnBackedOut(target_.owner, StoreFailureText(0, target_.path, block_.Reason()));
    return 0;
}

} // namespace xchange
