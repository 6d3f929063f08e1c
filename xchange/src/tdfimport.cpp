// The reading of a text-format data file into a field book's raw data.
#include "tdfimport.h"

#include "props.h"
#include "recordclasses.h"
#include "strings.h"
#include "texts.h"

#include "app/progress.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/recjob.h"
#include "recschema/recobservation.h"
#include "recschema/recordtypes.h"
#include "recschema/recstation.h"

#include <stdlib.h>
#include <string.h>

namespace xchange {

namespace {

// Turns the characters of a data file into stored raw records, guided by the record links and
// field entries that ProcessTDF holds. RunPass repeats one cycle: ReadRecord identifies a link and
// fills its entries' valueText, FillMissing supplies defaults, and BuildRecord creates the object,
// sets its properties and stores it. Reading goes through ReadChar, whose endOfRecord_ and
// endOfFile_ flags steer the loops above it. Run saves the project's binding before changing it
// and collects new ids in created_, so that BackOut can undo a stopped import.
constexpr uint32_t kEnumType = 10;
constexpr uint32_t kStringType = 14;
constexpr size_t kValueSize = 255;            // the longest value text a field keeps
constexpr uint16_t kGPSObsSourcePointId = 10; // "Source Point ID" of the GPS observation level
constexpr const char kDerivation[] = "XD";

// Folds ASCII letters only, independent of the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the characters read so far begin the text (lower-cased when ignoring case; the
// definition reader keeps such texts in lower case).
bool Begins(const std::string& text, const std::string& read, bool ignoreCase) {
    // More characters than the text has cannot begin it: "STN" does not begin "ST". The check also
    // keeps the index below inside the text.
    if (read.size() > text.size()) return false;
    for (size_t k = 0; k < read.size(); ++k)
        if ((ignoreCase ? Lower(read[k]) : read[k]) != text[k]) return false;
    return true;
}

std::string TrimmedRight(std::string text) {
    // A text of nothing but blanks gives npos and is erased from 0, so it becomes empty; tabs are
    // kept.
    size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

} // namespace

// The station memory is held by reference: it belongs to the caller, must outlive this object, and
// carries its stations beyond this import.
import_data::import_data(const ImportTarget& target, StationMemory& memory)
    : ProcessTDF(target.owner), target_(target), memory_(memory), block_(target.database, this) {}

import_data::~import_data() {
    Finish();
}

// Runs at the end of Run and again from the destructor, so the input and evaluator pointers are
// nulled to make the second call harmless to them. The result tells whether the store kept the
// block's changes.
bool import_data::Finish() {
    CloseInput();
    bool kept = block_.End();
    delete evaluator_;
    evaluator_ = nullptr;
    return kept;
}

uint32_t import_data::Run() {
    // The project check and the opening of the file come before the first change, so these two
    // refusals have nothing to undo.
    if (!CheckProject()) {
        Warn(owner_, OwnText(XchangeString::kProjectIsXForm));
        Warn(owner_, OwnText(DefinitionString::kImportTerminated));
        return 0;
    }
    if (!OpenInput()) return 0;
    // Read before the fresh binding is written below; both failure paths write this copy back.
    saved_ = ReadBinding(target_.project);
    block_.Begin();
    if (!saved_.hasData) {
        TransformBinding fresh;
        fresh.hasData = 1;
        fresh.isGrid = 1;
        WriteBinding(target_.project, fresh);
    }
    evaluator_ = new Equation_Calc(owner_);
    evaluator_->importing = true;
    evaluator_->fieldList = &fieldEntries;
    SvrGetPropValue(Rtti(target_.project), ClassId::VProject, ProjectProp::FPAll, &units_);
    calculateStation_ = GetU32(target_.project, ClassId::VProject, ProjectProp::CalculateStation) == 1;
    // With 41 as the highest number in the book, the job record gets 42 and the first imported
    // record 43.
    nextNumber_ = HighestRecordNumber(target_.database, target_.rawData) + 1;
    if (AddJobRecord() == Step::Stop) return BackOut();
    for (FieldEntry& entry : fieldEntries.items)
        entry.valueText.clear();
    for (uint32_t pass = 1; pass <= passCount; ++pass)
        if (RunPass(pass) == Step::Stop) return BackOut();
    // The block's end can still fail after all passes succeeded. The binding is then put back and
    // the store's reason shown, and the import counts as failed.
    if (Finish()) return 1;
    WriteBinding(target_.project, saved_);
    Warn(owner_, StoreFailureText(0, target_.path, block_.Reason()));
    return 0;
}

// Refuses a project whose data came with a transformation file; nothing is changed here.
bool import_data::CheckProject() {
    VProject* project = target_.project;
    // Both conditions are needed for a refusal: a project that has data but names no
    // transformation file is accepted.
    return !GetU32(project, ClassId::VProject, ProjectProp::HasData) ||
           GetText(project, ClassId::VProject, ProjectProp::XFMFileName).empty();
}

bool import_data::OpenInput() {
    CloseInput();
    // Binary mode keeps carriage returns and line feeds as they stand in the file, so the
    // definition's record terminators can be matched byte by byte.
    input_ = fopen(target_.path, "rb");
    // Counting starts anew with each opening, so a line number in a message refers to the current
    // pass through the file.
    lineFeeds_ = 0;
    if (!input_) Warn(owner_, OwnText(DefinitionString::kCannotOpenImport));
    return input_ != nullptr;
}

void import_data::CloseInput() {
    if (input_) fclose(input_);
    input_ = nullptr;
}

int import_data::Get() {
    int c = fgetc(input_);
    if (c == '\n') ++lineFeeds_;
    return c;
}

void import_data::Unget(int c) {
    // Undoes the count made by Get; otherwise a line feed that is put back and read again would
    // count twice.
    if (c == '\n') --lineFeeds_;
    ungetc(c, input_);
}

// A byte that follows a lone first terminator character goes back to the input.
char import_data::ReadChar() {
    // Both flags describe this one call, so a caller must test them before reading on.
    endOfRecord_ = endOfFile_ = false;
    int c = Get();
    if (c == EOF) {
        endOfFile_ = true;
        return '\0';
    }
    // With CR and LF as terminators, the pair is taken as one end of record and the CR is
    // returned. A CR followed by "A" is an ordinary character, and "A" is the next one read.
    if (!terminatorFirst.empty() && static_cast<char>(c) == terminatorFirst[0]) {
        if (terminatorSecond.empty()) {
            endOfRecord_ = true;
        } else {
            int next = Get();
            if (next != EOF && static_cast<char>(next) == terminatorSecond[0])
                endOfRecord_ = true;
            else if (next != EOF)
                Unget(next);
        }
    }
    // Stays false for a blank line or at the end of the file, and ReadRecord uses that to build no
    // record from them.
    if (!endOfRecord_) contentRead_ = true;
    return static_cast<char>(c);
}

void import_data::Skip(size_t count) {
    // Stops at the end of the record, so a short record does not make the skipping run into the
    // next one.
    for (size_t k = 0; k < count && !endOfFile_ && !endOfRecord_; ++k)
        ReadChar();
}

import_data::Step import_data::RunPass(uint32_t pass) {
    pass_ = pass;
    // Run has opened the file for the first pass; later passes read it again from the start.
    // OpenInput has already shown its message, hence the silent stop.
    if (pass > 1 && !OpenInput()) return Stop(0);
    while (!endOfFile_) {
        Step step = Step::Go;
        bool read = ReadRecord(step);
        if (step == Step::Stop) return Step::Stop;
        // Blank and unidentified input is passed over without a message.
        if (!read) continue;
        FillMissing();
        if (BuildRecord() == Step::Stop) return Step::Stop;
        for (size_t k = 0; k < entryCount_; ++k)
            fieldEntries.items[firstEntry_ + k].valueText.clear();
    }
    CloseInput();
    // Without this reset the loop of the next pass would end before reading anything.
    endOfFile_ = false;
    return Step::Go;
}

import_data::Step import_data::AddJobRecord() {
    VObject* job = target_.database->CreateObject(ClassId::VRecJob, nullptr);
    if (!job) return StoreStop(DefinitionString::kObjectSaveFailed);
    int32_t id = ObjectIdOf(job);
    // Noted before the record is filled or stored, so BackOut covers it whatever fails afterwards.
    created_.push_back(id);
    VFieldBook* book = target_.fieldBook;
    SetText(job, ClassId::VRecJob, RecJobProp::JobId,
            GetText(book, ClassId::VFieldBook, FieldBookProp::Name));
    // Pairs a job property with the field book property it is copied from. The loop moves them as
    // 32-bit values, so a setting of another width cannot simply be added here.
    const struct {
        uint16_t job, book;
    } settings[] = {
        {RecJobProp::IncludeElevation, FieldBookProp::IncludeElevation},
        {RecJobProp::AtmosCorrection, FieldBookProp::AtmosphereCorr},
        {RecJobProp::CRCorrection, FieldBookProp::CurvRefractionCorr},
        {RecJobProp::RefractionConst, FieldBookProp::RefractionConstant},
        {RecJobProp::SeaLevelCorrection, FieldBookProp::SeaLevelCorr},
    };
    for (const auto& setting : settings)
        SetU32(job, ClassId::VRecJob, setting.job, GetU32(book, ClassId::VFieldBook, setting.book));
    SetU32(job, ClassId::VRecBase, RecBaseProp::RecordNumber, nextNumber_);
    SetU32(job, ClassId::VRecBase, RecBaseProp::RecordType, RecordType::RecJob);
    SetText(job, ClassId::VRecBase, RecBaseProp::DerivationCode, kDerivation);
    SetU32(job, ClassId::VRecBase, RecBaseProp::EditEnable, 1);
    SetU32(job, ClassId::VRecBase, RecBaseProp::UseForReduction, 1);
    if (Put(job, id) == Step::Stop) return Step::Stop;
    ++nextNumber_;
    return Step::Go;
}

// True when a record was identified and its elements were read; step tells a stop.
bool import_data::ReadRecord(Step& step) {
    contentRead_ = false;
    bool identified = false;
    if (recordLinks.items.size() >= 2) {
        identified = IdentifyRecord();
    } else if (recordLinks.items.size() == 1) {
        // A lone link needs no choice, so a result of false from IdentifyRecord is ignored. At the
        // end of the file contentRead_ is still false, and no record comes of it.
        link_ = 0;
        if (!recordLinks.items[0].identifier.empty()) IdentifyRecord();
        identified = true;
    }
    bool read = false;
    if (identified) {
        recordLinks.First();
        for (size_t k = 0; k < link_; ++k)
            recordLinks.Next();
        read = ReadElements(step);
    }
    if (step == Step::Stop) return false;
    // After the last element the record's terminator is normally still unread; one ReadChar takes
    // it, even if it has two characters. It also makes a call that read no elements move forward.
    if (!endOfFile_ && !endOfRecord_) ReadChar();
    // A lone link without identifier goes straight to ReadElements, which reads nothing while this
    // flag is set; left standing, it would keep RunPass looping on the same spot.
    endOfRecord_ = false;
    return identified && read && contentRead_;
}

// Narrows the links of the pass character by character until one identifier is left.
bool import_data::IdentifyRecord() {
    bool single = recordLinks.items.size() == 1;
    std::string read;
    std::vector<size_t> matching;
    do {
        char c = ReadChar();
        if (endOfFile_) return false;
        // With "STN" and "SPT" in the pass, "S" leaves both and "T" leaves the first; the loop
        // ends with "ST" read. An identifier that begins another one of its pass cannot be singled
        // out, since both still match when it is complete.
        read += c;
        matching.clear();
        for (size_t k = 0; k < recordLinks.items.size(); ++k) {
            const RecordLink& link = recordLinks.items[k];
            if (link.pass == pass_ && Begins(link.identifier, read, link.ignoreCase != 0))
                matching.push_back(k);
        }
        if (single) break; // a lone record's identifier is consumed, not compared
    } while (matching.size() > 1);
    if (single) {
        // The first character was read in the loop. The identifier is not empty here, as
        // ReadRecord checked, so the subtraction cannot wrap.
        Skip(recordLinks.items[0].identifier.size() - 1);
        return true;
    }
    if (matching.size() != 1) return false;
    link_ = matching[0];
    // The rest is passed over by length, not compared: one more character for "STN" after "ST".
    Skip(recordLinks.items[link_].identifier.size() - read.size());
    return true;
}

bool import_data::ReadElements(Step& step) {
    EntriesOfLink(link_, firstEntry_, entryCount_);
    // In variable order fields are found by their tags, so a cross-linked field that does not
    // occur in the line would otherwise get no value.
    if (recordLinks.items[link_].variableFieldOrder)
        for (size_t k = 0; k < entryCount_; ++k)
            GiveCrossValue(fieldEntries.items[firstEntry_ + k]);
    size_t cursor = firstEntry_;
    size_t elements = 0;
    // A record ends at its terminator: a short record leaves its last fields empty rather
    // than reading them from the next record.
    while (elements < entryCount_ && !endOfFile_ && !endOfRecord_) {
        step = ReadElement(cursor);
        if (step == Step::Stop) return false;
        ++elements;
    }
    return true;
}

import_data::Step import_data::ReadElement(size_t& cursor) {
    if (recordLinks.items[link_].variableFieldOrder) {
        // Every failed try consumes at least one character, so this moves on to the next known tag
        // or to the end of the record.
        while (!IdentifyField(cursor))
            if (endOfFile_ || endOfRecord_) return Step::Go;
        ReadFieldValue(fieldEntries.items[cursor]);
        return Step::Go;
    }
    if (cursor >= firstEntry_ + entryCount_) return Step::Go;
    FieldEntry& entry = fieldEntries.items[cursor++];
    // In fixed order the tag is passed over by its length, not compared. A cross-linked field
    // takes nothing from the file, so nothing may be skipped for it.
    if (entry.isField && !entry.tag.empty() && !entry.crossLink) Skip(entry.tag.size());
    if (entry.isSeparator) {
        Skip(entry.terminator.size());
    } else if (entry.isGroup) {
        return ReadGroupSeparator(entry.fieldName);
    } else if (entry.isField && !endOfFile_) {
        ReadFieldValue(entry);
    }
    return Step::Go;
}

// Finds the field of the current record whose tag the next characters spell.
bool import_data::IdentifyField(size_t& cursor) {
    std::string read;
    std::vector<size_t> matching;
    char c = ReadChar();
    while (!endOfFile_ && !endOfRecord_) {
        read += c;
        matching.clear();
        for (size_t k = firstEntry_; k < firstEntry_ + entryCount_; ++k) {
            const FieldEntry& entry = fieldEntries.items[k];
            if (entry.isField && !entry.tag.empty() && Begins(entry.tag, read, entry.tagIgnoreCase != 0))
                matching.push_back(k);
        }
        if (matching.size() <= 1) break;
        c = ReadChar();
    }
    // Also false when the record ended while several tags still matched.
    if (matching.size() != 1) return false;
    cursor = matching[0];
    Skip(fieldEntries.items[cursor].tag.size() - read.size());
    return true;
}

import_data::Step import_data::ReadGroupSeparator(const std::string& group) {
    char c = ReadChar();
    if (endOfFile_) return Step::Go;
    // A member is recognized by its first character and the rest is skipped by length, so members
    // of one group should differ in their first character; otherwise the first in the list wins.
    for (const GroupSeparator& member : groups.items) {
        if (member.group != group || member.separator.empty() || member.separator[0] != c) continue;
        Skip(member.separator.size() - 1);
        return Step::Go;
    }
    char text[600];
    snprintf(text, sizeof text, "%s %c %s %s", OwnText(DefinitionString::kInvalidSeparator).c_str(), c,
             group.c_str(), OwnText(DefinitionString::kReviewGroup).c_str());
    return Stop(0, text);
}

// Matches like ReadGroupSeparator, but here a character that belongs to no member is simply part
// of the value. A matching separator is consumed whole.
bool import_data::EndsAtGroupMember(const std::string& group, char c) {
    for (const GroupSeparator& member : groups.items) {
        if (member.group != group || member.separator.empty() || member.separator[0] != c) continue;
        Skip(member.separator.size() - 1);
        return true;
    }
    return false;
}

void import_data::GiveCrossValue(FieldEntry& entry) {
    if (!entry.isField || !entry.crossLink) return;
    for (const SourceField& source : sources.items)
        if (source.record == entry.crossSource && source.field == entry.crossValue) {
            entry.valueText = source.extra;
            return;
        }
}

// A fixed length of 0 or less reads nothing; a value keeps its first 255 characters.
void import_data::ReadFieldValue(FieldEntry& entry) {
    if (entry.crossLink) {
        GiveCrossValue(entry);
        return;
    }
    std::string value;
    int32_t length = static_cast<int32_t>(entry.fixedLength);
    // Length and terminator can apply together. With length 5 and a comma, "12," gives "12" and
    // takes the comma, while "12345," stops after five characters and leaves the comma for the
    // next element.
    for (int32_t count = 0; !(entry.fixed && count >= length); ++count) {
        char c = ReadChar();
        if (endOfFile_ || endOfRecord_) break;
        if (entry.terminated) {
            if (entry.terminatorIsGroup ? EndsAtGroupMember(entry.terminatorGroup, c)
                                        : !entry.terminator.empty() && c == entry.terminator[0])
                break;
        }
        // Characters beyond the limit are still read, so the position in the file stays right for
        // the next element.
        if (value.size() < kValueSize) value += c;
    }
    entry.valueText = TrimmedRight(value);
    if (!recordLinks.items[link_].live) return;
    // Keeps the text for cross links of later records, as read and before FillMissing puts in a
    // default.
    for (SourceField& source : sources.items)
        if (source.record == entry.recordName && source.field == entry.fieldName)
            source.extra = entry.valueText;
}

void import_data::FillMissing() {
    for (size_t k = firstEntry_; k < firstEntry_ + entryCount_; ++k) {
        FieldEntry& entry = fieldEntries.items[k];
        // Also covers fields that a short record never reached, since their text is still empty.
        if (entry.isField && TrimmedRight(entry.valueText).empty() && entry.setMissingTo == "Value")
            entry.valueText = entry.value;
    }
}

// ENUM by its decimal text, STRING as read, any other type through the unit settings; a text
// that does not parse leaves the property as the new record has it.
void import_data::SetValue(VObject* record, uint32_t classId, uint16_t index, uint32_t valueType,
                           const std::string& text) {
    if (valueType == kEnumType) {
        // Text without a leading number gives 0, so an empty ENUM field sets the property to 0
        // rather than leaving it alone.
        SetU32(record, classId, index, static_cast<uint32_t>(strtol(text.c_str(), nullptr, 10)));
    } else if (valueType == kStringType) {
        SetText(record, classId, index, text);
    } else if (units_) {
        alignas(8) unsigned char value[64] = {};
        if (units_->Parse(valueType, text.c_str(), value))
            SvrSetPropValue(Rtti(record), classId, index, value);
    }
}

import_data::Step import_data::BuildRecord() {
    const RecordLink& link = recordLinks.items[link_];
    int32_t recordType = RecordTypeOfClass(link.classId);
    // A class with no record type is read to keep the file position but stores nothing and takes
    // no record number.
    if (!recordType) return Step::Go;
    VObject* record = target_.database->CreateObject(link.classId, nullptr);
    if (!record) return StoreStop(DefinitionString::kObjectSaveFailed);
    int32_t id = ObjectIdOf(record);
    created_.push_back(id);
    // Equations go first, so a field linked to the same property has the last word where its text
    // is usable. An empty result leaves the property as it is.
    for (const EquationLink& equation : equations.items) {
        if (equation.recordClassId != link.classId) continue;
        evaluator_->currentRecordName = link.recordName;
        evaluator_->equationText = equation.equation;
        evaluator_->Evaluate();
        if (!evaluator_->workText.empty())
            SetValue(record, equation.classId, equation.propertyIndex, equation.valueType,
                     evaluator_->workText);
    }
    for (size_t k = firstEntry_; k < firstEntry_ + entryCount_; ++k) {
        const FieldEntry& entry = fieldEntries.items[k];
        if (entry.isField && !entry.unlinked && entry.classId)
            SetValue(record, entry.classId, entry.propertyIndex, entry.valueType, entry.valueText);
    }
    // Set after the fields, so that a definition linking a field to one of these properties cannot
    // disturb the numbering or the type.
    SetU32(record, ClassId::VRecBase, RecBaseProp::RecordNumber, nextNumber_);
    SetU32(record, ClassId::VRecBase, RecBaseProp::RecordType, static_cast<uint32_t>(recordType));
    SetText(record, ClassId::VRecBase, RecBaseProp::DerivationCode, kDerivation);
    SetU32(record, ClassId::VRecBase, RecBaseProp::EditEnable, 1);
    SetU32(record, ClassId::VRecBase, RecBaseProp::UseForReduction, 1);
    // Needs the point id that the fields have just set, and must come before Put so that its own
    // changes are stored.
    KeepStations(record, recordType);
    if (Put(record, id) == Step::Stop) return Step::Stop;
    return Count();
}

// Ties observations to the station before them: after station "100", observations and back
// bearings get "100" as their source until another station follows, replacing what a field
// supplied. A station without an id leaves the remembered one, and with nothing remembered the
// record keeps its own value. GPS records use a separate memory, so the two kinds can be mixed in
// a file.
void import_data::KeepStations(VObject* record, int32_t recordType) {
    switch (recordType) {
    case RecordType::RecStation: {
        if (calculateStation_) SetU32(record, ClassId::VRecStation, RecStationProp::Calc, 1);
        std::string id = GetText(record, ClassId::VNEEBase, NEEBaseProp::PointId);
        if (!id.empty()) memory_.station = id;
        break;
    }
    case RecordType::RecBackBearing:
        if (calculateStation_) SetU32(record, ClassId::VRecBackBearing, RecBackBearingProp::Calc, 1);
        if (!memory_.station.empty())
            SetText(record, ClassId::VRecBackBearing, RecBackBearingProp::SourcePointId, memory_.station);
        break;
    case RecordType::RecObservation:
        if (!memory_.station.empty())
            SetText(record, ClassId::VRecObservation, RecObservationProp::SourcePointId, memory_.station);
        break;
    case RecordType::RecGPSStation: {
        std::string id = GetText(record, ClassId::VNEEBase, NEEBaseProp::PointId);
        if (!id.empty()) memory_.gpsStation = id;
        break;
    }
    case RecordType::RecGPSObs:
        if (!memory_.gpsStation.empty())
            SetText(record, ClassId::VRecGPSObs, kGPSObsSourcePointId, memory_.gpsStation);
        break;
    default:
        break;
    }
}

import_data::Step import_data::Put(VObject* record, int32_t id) {
    bool put = target_.rawData->Put(id, nullptr);
    // Fetched before the release, which is a store call too and might replace the reason. The
    // record is released even when storing failed.
    std::string reason = put ? std::string() : StoreReason(target_.database);
    bool released = target_.database->ReleaseObject(record);
    if (!put) return StoreStop(DefinitionString::kObjectSaveFailed, reason);
    if (!released) return StoreStop(DefinitionString::kObjectUnloadFailed);
    return Step::Go;
}

import_data::Step import_data::Count() {
    ++imported_;
    ++nextNumber_;
    if (!target_.progress) return Step::Go;
    char text[80];
    snprintf(text, sizeof text, "Defined record import -> imported  %u   records", imported_);
    // The total is unknown, so the bar simply follows the count and stays at 100 from the
    // hundredth record on.
    uint16_t percent = static_cast<uint16_t>(imported_ < 100 ? imported_ : 100);
    if (target_.progress->Progress(SvrCreateStringW(text, 0, -1), percent)) return Stop(0);
    return Step::Go;
}

// A stop with a message names the line of the data file it was met on; message 0 with no
// detail stops silently (a cancel, or a pass whose file did not open, already shown).
import_data::Step import_data::Stop(unsigned message, const std::string& detail) {
    std::string text = message ? OwnText(message) : detail;
    if (text.empty()) return Step::Stop;
    char line[600];
    snprintf(line, sizeof line, OwnText(XchangeString::kStopLine).c_str(), lineFeeds_ + 1, target_.path);
    Warn(owner_, text + "\n" + line);
    return Step::Stop;
}

import_data::Step import_data::StoreStop(unsigned message, std::string reason) {
    if (reason.empty()) reason = StoreReason(target_.database);
    // Stop shows either a message or a detail, so the two are joined here and passed as the
    // detail.
    return Stop(0, OwnText(message) + "\n" + reason);
}

uint32_t import_data::BackOut() {
    CloseInput();
    // Removal and the restored binding come before Finish, so they belong to the same block as the
    // changes they undo.
    RemoveRecords(target_.database, target_.rawData, created_);
    WriteBinding(target_.project, saved_);
    Finish();
    return 0;
}

} // namespace xchange
