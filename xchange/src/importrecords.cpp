// What the importers share.
#include "importrecords.h"

#include "props.h"
#include "strings.h"
#include "texts.h"
#include "vqxformat.h"

#include "app/progress.h"
#include "baselib/file.h"
#include "objserver/classids.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "recschema/recnote.h"

#include <stdio.h>
#include <string.h>

namespace xchange {

// Supports the import of one file from reading its lines to keeping or undoing its records.
// ImportLines delivers the lines, ImportRecords turns them into numbered records and remembers
// their ids, and ImportBlock brackets the changes and reports whether they were committed.
// ReadBinding and WriteBinding save and restore the project's transformation values around this.
// StartNumbering has to run before the first Store, and DeleteAll undoes what Store has created.
// Store failures travel as the text of StoreReason, which the message functions put before the
// user.
ImportLines::ImportLines(const char* path) {
    file_ = path ? XebOpenTextFile(path, 0) : nullptr;
}

ImportLines::~ImportLines() {
    if (file_) file_->Destroy();
}

// Call only after IsOpen has returned true, as file_ is used without a test. A last line without a
// line feed is still returned as a line, and a lone line feed gives an empty one.
ImportLines::Read ImportLines::Next(std::string& line) {
    char buffer[kLineBufferSize];
    int32_t length = file_->ReadLine(buffer, sizeof buffer);
    if (length == 0) return Read::End;
    // Counted before the error tests, so that LineNumber names the line that failed; the end of
    // the file is not counted.
    ++lineNumber_;
    if (length < 0) return Read::Failed;
    // A full buffer without a line feed is either a line that just fits or the start of a longer
    // one; only the next read can tell.
    if (buffer[length - 1] != '\n' && length == kLineBufferSize - 1) {
        // The rest of an over-long line, up to its line feed, belongs to it.
        char next[kLineBufferSize];
        int32_t more = file_->ReadLine(next, sizeof next);
        if (more < 0) return Read::Failed;
        // Nothing more, or only the line feed, means that the line fitted exactly.
        if (more == 0 || (more == 1 && next[0] == '\n')) {
            // strlen stops at the first NUL, so a length shorter than the one read reveals a NUL
            // inside the line.
            if (strlen(buffer) != static_cast<size_t>(length)) return Read::Damaged;
            line.assign(buffer, static_cast<size_t>(length));
            return Read::Line;
        }
        while (more > 0 && next[more - 1] != '\n')
            more = file_->ReadLine(next, sizeof next);
        return more < 0 ? Read::Failed : Read::Damaged;
    }
    if (strlen(buffer) != static_cast<size_t>(length)) return Read::Damaged;
    if (buffer[length - 1] == '\n') buffer[--length] = '\0';
    line.assign(buffer, static_cast<size_t>(length));
    return Read::Line;
}

// Covers the same seven values as WriteBinding; a value added to one must be added to the other,
// or a restore will miss it.
TransformBinding ReadBinding(VProject* project) {
    TransformBinding binding;
    binding.xfm = GetU32(project, ClassId::VProject, ProjectProp::XFM);
    binding.isGrid = GetU32(project, ClassId::VProject, ProjectProp::IsGrid);
    binding.hasData = GetU32(project, ClassId::VProject, ProjectProp::HasData);
    binding.fileName = GetText(project, ClassId::VProject, ProjectProp::XFMFileName);
    binding.description = GetText(project, ClassId::VProject, ProjectProp::XFMDescription);
    binding.datumZone = GetText(project, ClassId::VProject, ProjectProp::XFMDatumZone);
    binding.initCoordSetup = GetU32(project, ClassId::VProject, ProjectProp::InitCoordSetup);
    return binding;
}

void WriteBinding(VProject* project, const TransformBinding& binding) {
    SetU32(project, ClassId::VProject, ProjectProp::XFM, binding.xfm);
    SetU32(project, ClassId::VProject, ProjectProp::IsGrid, binding.isGrid);
    SetU32(project, ClassId::VProject, ProjectProp::HasData, binding.hasData);
    SetText(project, ClassId::VProject, ProjectProp::XFMFileName, binding.fileName);
    SetText(project, ClassId::VProject, ProjectProp::XFMDescription, binding.description);
    SetText(project, ClassId::VProject, ProjectProp::XFMDatumZone, binding.datumZone);
    SetU32(project, ClassId::VProject, ProjectProp::InitCoordSetup, binding.initCoordSetup);
}

ImportRecords::ImportRecords(VDB* database, VDBContainerBase* rawData, VProgress* progress, VVQXInfo* layout)
    : database_(database), rawData_(rawData), progress_(progress), layout_(layout) {}

ImportRecords::~ImportRecords() {
    if (progressText_) progressText_->Release();
}

VString* ImportRecords::ProgressText(const char* text) {
    // A count of 1 means that only this object holds the text. If the progress still keeps its
    // reference the count is 2, and a new string is made instead of changing the one in use.
    bool reused = progressText_ && progressText_->GetRefCount() == 1 && progressText_->Assign(text);
    if (!reused) {
        if (progressText_) progressText_->Release();
        progressText_ = SvrCreateStringW(text, 0, -1);
    }
    // This extra reference is for the receiver; the object's own lasts until the text is replaced
    // or the destructor runs.
    if (progressText_) progressText_->AddRef();
    return progressText_;
}

uint32_t HighestRecordNumber(VDB* database, VDBContainerBase* rawData) {
    // LastId gives the highest number only in this order. The container is left in it afterwards.
    rawData->SetIndex(kRecNumKey);
    int32_t last = rawData->LastId();
    uint32_t bound = 0;
    if (last != kNullObjectId) {
        VObject* record = database->GetObject(last, 0);
        bound = GetU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber);
        if (record) database->ReleaseObject(record);
    }
    return bound;
}

void RemoveRecords(VDB* database, VDBContainerBase* rawData, std::vector<int32_t>& ids) {
    // Each record leaves the list before it is deleted, so the raw data never refers to an object
    // that is gone.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        rawData->Remove(*id);
        database->DeleteObject(*id);
    }
    ids.clear();
}

void ImportBlock::Begin() {
    if (open_) return;
    SvrSendBeginBlockMessage(sender_);
    open_ = true;
}

// Only the call that closes the block reports a failure. A later one, including the destructor's,
// finds it closed and returns true, so the first result must be kept.
bool ImportBlock::End() {
    if (!open_) return true;
    open_ = false;
    // The error flag, cleared first, tells whether the store committed the block.
    database_->ClearError();
    SvrSendEndBlockMessage(sender_);
    if (!database_->HasError()) return true;
    reason_ = StoreReason(database_);
    return false;
}

std::string StoreReason(VDB* database) {
    char text[kErrorTextSize] = {};
    database->GetErrorText(text);
    text[sizeof text - 1] = '\0';
    std::string reason = text;
    // The engine's texts end without a full stop; the messages add their own.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    // Never empty, which matters because ImportRecords::StoreFailed recognises a failure by a
    // reason that is not empty.
    return reason.empty() ? "error " + std::to_string(database->GetErrorCode()) : reason;
}

// The string table's texts serve as format strings: the first must take path and reason, the
// second line, path and reason, in that order. Longer messages are cut to the buffer.
std::string StoreFailureText(uint32_t line, const char* path, const std::string& reason) {
    char text[768];
    if (line == 0)
        snprintf(text, sizeof text, OwnText(XchangeString::kFileNotKept).c_str(), path, reason.c_str());
    else
        snprintf(text, sizeof text, OwnText(XchangeString::kLineNotStored).c_str(), line, path,
                 reason.c_str());
    return text;
}

void WarnBackedOut(HWND owner, const std::string& failure) {
    if (!failure.empty()) Warn(owner, failure);
    Warn(owner, OwnText(XchangeString::kBackedOut));
}

void ImportRecords::StartNumbering() {
    // With a highest number of 120 the file starts at 121; with empty raw data it starts at 1.
    nextNumber_ = HighestRecordNumber(database_, rawData_) + 1;
}

bool ImportRecords::Store(uint32_t classId, const std::string* line, bool counted,
                          const std::function<void(VObject*)>& fill) {
    VObject* record = database_->CreateObject(classId, nullptr);
    if (!record) {
        reason_ = StoreReason(database_);
        return false;
    }
    int32_t id = ObjectIdOf(record);
    // Noted before any later step can fail, so that DeleteAll also reaches a record that was
    // created but not put into the raw data.
    created_.push_back(id);
    SetU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber, nextNumber_);
    // With a line given, classId must name a class derived from VRecBase, since the cast is not
    // checked. fill runs after the parsing and so may override parsed values.
    if (line) static_cast<VRecBase*>(record)->ParseLine(line->c_str(), layout_);
    if (fill) fill(record);
    bool put = rawData_->Put(id, nullptr);
    if (!put) reason_ = StoreReason(database_);
    // Released even when Put has failed; the reason saved from Put is then kept in preference to a
    // later one.
    bool released = database_->ReleaseObject(record);
    if (!put || !released) {
        if (reason_.empty()) reason_ = StoreReason(database_);
        return false;
    }
    ++nextNumber_;
    if (!counted) return true;
    ++count_;
    // Runs 1, 2 and so on to 100, then 100 % 100 + 1 gives 1 again. It shows activity, not the
    // share of the file done.
    percent_ = static_cast<uint16_t>(percent_ % 100 + 1);
    if (!progress_) return true;
    char text[64];
    snprintf(text, sizeof text, "VQX record import %u  records", count_);
    // The record is already stored when the user cancels here, so a false result does not mean
    // that it is absent.
    cancelled_ = progress_->Progress(ProgressText(text), percent_);
    return !cancelled_;
}

bool ImportRecords::StoreNote(const std::string& derivation, const std::string& text) {
    // The note takes the next record number like any other record, but leaves the count and the
    // progress alone.
    return Store(ClassId::VRecNote, nullptr, false, [&](VObject* note) {
        SetText(note, ClassId::VRecBase, RecBaseProp::DerivationCode, derivation);
        SetText(note, ClassId::VRecNote, RecNoteProp::Note, text);
    });
}

void ImportRecords::DeleteAll() {
    RemoveRecords(database_, rawData_, created_);
}

} // namespace xchange
