// The memory-card reader.
#include "cardreader.h"

#include "cardtext.h"
#include "unreadablelines.h"

#include <ctype.h>

namespace xchange {

// Turns card lines into data-collector lines, one call of ReadRecord for each. The first letters
// choose a record object, which parses the line and then writes itself into the reader's lines; in
// mode 0 an "a" or "e" record is held back until its partner or another record settles it.
// Station, ppm, target height and format bits live in CardBase and carry over between records, and
// EmitRecord puts the carried values back when a record cannot be written. SetCardFormat belongs
// before the first line of a file, and an empty line must end it, or a held record is never
// written.
int32_t CardBase::SetCardFormat(int32_t bits, int32_t fileMode) {
    // Stored before the check, so a call that returns 2 has changed the mode but not the format
    // bits or the carried values.
    if (fileMode != -1) mode = fileMode;
    if (mode != 0 && mode != 1 && fileMode != -1) return 2;
    if (bits == -1) {
        if (mode == 0)
            bits = kShortBits;
        else if (mode == 1)
            bits = kLongBits;
        else
            return 1;
    }
    formatBits = bits;
    // Also covers lastTargetHeight, which is not reset here: the first measurement replaces it in
    // Preamble.
    firstMeasurement = true;
    currentStation = 0;
    lastPpm = 0;
    DropPending();
    return 0;
}

void CardBase::CheckPoint(long& number) {
    // Only the upper end is checked: 9999 passes, 10000 gives the warning and becomes 0.
    if (!RangeChecks() || number <= 9999) return;
    Emit(CardPrintf("13ICWarning: Value out of range: %ld", number));
    // EmitRecord does not restore errorCode, so after one warning later successful calls return
    // kDoneAfterWarning as well.
    errorCode = kRangeWarning;
    number = 0;
}

void CardBase::CheckValue(double& value) {
    if (!RangeChecks() || (value >= -99999.999 && value <= 999999.999)) return;
    Emit(CardPrintf("13ICWarning: Value out of range: %f", value));
    errorCode = kRangeWarning;
    value = 0;
}

char MemCard::KindOf(const std::string& line) {
    if (line.empty()) return 0;
    char first = line[0];
    if (first == 'A' || first == 'C' || first == 'M' || first == 'N') return first;
    size_t at = 0;
    while (at < line.size() && isdigit(static_cast<unsigned char>(line[at])))
        ++at;
    // In "12, a" the digits end at index 2 and the letter is read at index 4. The length test
    // makes a shorter line yield 0.
    char kind = at + 2 < line.size() ? line[at + 2] : 0;
    return kind == 'a' || kind == 'd' || kind == 'e' || kind == 'h' || kind == 'i' ? kind : 0;
}

std::unique_ptr<ICREC> MemCard::NewRecord(char kind) {
    switch (kind) {
    case 'A':
        return std::unique_ptr<ICREC>(new ICREC_INST(*this));
    case 'C':
        return std::unique_ptr<ICREC>(new ICREC_FC(*this));
    case 'M':
        return std::unique_ptr<ICREC>(new ICREC_STN(*this));
    case 'N':
        return std::unique_ptr<ICREC>(new ICREC_NOTE(*this));
    case 'a':
        return std::unique_ptr<ICREC>(new ICREC_SVH(*this));
    case 'd':
        return std::unique_ptr<ICREC>(new ICREC_NEZ(*this));
    case 'e':
        return std::unique_ptr<ICREC>(new ICREC_VHTILT(*this));
    case 'h':
        return std::unique_ptr<ICREC>(new ICREC_NEZSVH(*this));
    default:
        // Reached for "i": ReadRecord turns away a line without a known kind before it calls this.
        return std::unique_ptr<ICREC>(new ICREC_OSVH(*this));
    }
}

void MemCard::DropPending() {
    pending_.reset();
    pendingKind_ = 0;
}

bool CardBase::Emit(const CardLine& line) {
    if (line.Fits()) {
        Emit(line.Text());
        return true;
    }
    // faultLine is left to EmitRecord, which knows the card line the record came from.
    fault = CardFault::FieldOverflow;
    faultDetail = ReasonText(static_cast<unsigned>(CardFault::FieldOverflow), line.Overflow().c_str(),
                             static_cast<unsigned>(line.OverflowWidth()));
    return false;
}

// A record that fails to write leaves no line and the reader's values as they were, so the
// records after it are written as if it had not been there.
bool MemCard::EmitRecord(ICREC& record, uint32_t lineNumber) {
    size_t written = lines.size();
    bool first = firstMeasurement;
    long station = currentStation, ppm = lastPpm;
    double height = lastTargetHeight;
    // Both 0 and 1 mean written; only a negative result undoes the record, including warnings it
    // had already emitted.
    if (record.WriteLines() >= 0) return true;
    lines.resize(written);
    firstMeasurement = first;
    currentStation = station;
    lastPpm = ppm;
    lastTargetHeight = height;
    faultLine = lineNumber;
    return false;
}

bool MemCard::EmitPending() {
    if (!pending_) return true;
    bool written = EmitRecord(*pending_, pendingLine_);
    // Dropped whether or not it could be written, so a failing record is not tried again at the
    // next line.
    DropPending();
    return written;
}

// A record that fails does not stop the others of the call: a pending record that cannot be
// written still lets the new record be read, and the first failure is the one reported.
int32_t MemCard::ReadRecord(const std::string& line, std::vector<std::string>& out, uint32_t lineNumber) {
    lines.clear();
    fault = CardFault::None;
    faultDetail.clear();
    faultLine = lineNumber;
    if (line.empty()) {
        bool written = EmitPending();
        out = lines;
        return written ? (errorCode ? kDoneAfterWarning : kDone) : kFailed;
    }
    char kind = KindOf(line);
    if (!kind) {
        // A pending record stays pending across a line of unknown kind and can still meet its
        // partner.
        errorCode = kRangeWarning;
        out.clear();
        return kUnknownKind;
    }
    Failure first;
    bool pairable = kind == 'a' || kind == 'e';
    // Writes the held record first so that the output keeps the card's order. An "e" after a held
    // "a", or the reverse, is left for the pairing below.
    if (pending_ && (!pairable || kind == pendingKind_) && !EmitPending()) first.Keep(*this);
    std::unique_ptr<ICREC> record = NewRecord(kind);
    fault = record->ReadFields(line);
    if (fault != CardFault::None) {
        faultLine = lineNumber;
        first.Keep(*this);
    } else if (mode == 0 && pairable) {
        if (!pending_) {
            pending_ = std::move(record);
            pendingKind_ = kind;
            pendingLine_ = lineNumber;
        } else if (static_cast<ICREC_MEAS&>(*pending_).Fields().target ==
                   static_cast<ICREC_MEAS&>(*record).Fields().target) {
            // The same kind was flushed above, so one record is "a" and the other "e", in either
            // order; the casts depend on that.
            const ICREC_SVH& distance = static_cast<const ICREC_SVH&>(kind == 'a' ? *record : *pending_);
            const ICREC_VHTILT& angles = static_cast<const ICREC_VHTILT&>(kind == 'e' ? *record : *pending_);
            ICREC_HSVH joined(*this, distance, angles);
            // A failure of the joined observation is reported against the card line of the record
            // that waited.
            if (!EmitRecord(joined, pendingLine_)) first.Keep(*this);
            DropPending();
        } else {
            if (!EmitPending()) first.Keep(*this);
            pending_ = std::move(record);
            pendingKind_ = kind;
            pendingLine_ = lineNumber;
        }
    } else if (!EmitRecord(*record, lineNumber)) {
        first.Keep(*this);
    }
    out = lines;
    if (first.fault == CardFault::None) return errorCode ? kDoneAfterWarning : kDone;
    // Later records of the call may have overwritten the reader's fault, so the first one is put
    // back for the caller.
    fault = first.fault;
    faultDetail = first.detail;
    faultLine = first.line;
    return kFailed;
}

void MemCard::Failure::Keep(const CardBase& reader) {
    if (fault != CardFault::None) return;
    fault = reader.fault;
    detail = reader.faultDetail;
    line = reader.faultLine;
}

} // namespace xchange
