// The memory-card reader.
#include "cardreader.h"

#include "cardtext.h"

#include <ctype.h>

namespace xchange {

int32_t CardBase::SetCardFormat(int32_t bits, int32_t fileMode) {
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
    firstMeasurement = true;
    currentStation = 0;
    lastPpm = 0;
    DropPending();
    return 0;
}

void CardBase::CheckPoint(long& number) {
    if (!RangeChecks() || number <= 9999) return;
    Emit(CardPrintf("13ICWarning: Value out of range: %ld", number));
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
        return std::unique_ptr<ICREC>(new ICREC_OSVH(*this));
    }
}

void MemCard::DropPending() {
    pending_.reset();
    pendingKind_ = 0;
}

bool MemCard::EmitRecord(ICREC& record) {
    return record.WriteLines() >= 0;
}

bool MemCard::EmitPending() {
    if (!pending_) return true;
    bool written = EmitRecord(*pending_);
    DropPending();
    return written;
}

int32_t MemCard::ReadRecord(const std::string& line, std::vector<std::string>& out) {
    lines.clear();
    fault = CardFault::None;
    if (line.empty()) {
        bool written = EmitPending();
        out = lines;
        return written ? (errorCode ? kDoneAfterWarning : kDone) : kFailed;
    }
    char kind = KindOf(line);
    if (!kind) {
        errorCode = kRangeWarning;
        out.clear();
        return kUnknownKind;
    }
    bool pairable = kind == 'a' || kind == 'e';
    if (pending_ && (!pairable || kind == pendingKind_) && !EmitPending()) {
        out = lines;
        return kFailed;
    }
    std::unique_ptr<ICREC> record = NewRecord(kind);
    fault = record->ReadFields(line);
    if (fault != CardFault::None) {
        out = lines;
        return kFailed;
    }
    bool written = true;
    if (mode == 0 && pairable) {
        if (!pending_) {
            pending_ = std::move(record);
            pendingKind_ = kind;
        } else if (static_cast<ICREC_MEAS&>(*pending_).Fields().target ==
                   static_cast<ICREC_MEAS&>(*record).Fields().target) {
            const ICREC_SVH& distance = static_cast<const ICREC_SVH&>(kind == 'a' ? *record : *pending_);
            const ICREC_VHTILT& angles = static_cast<const ICREC_VHTILT&>(kind == 'e' ? *record : *pending_);
            ICREC_HSVH joined(*this, distance, angles);
            written = EmitRecord(joined);
            DropPending();
        } else {
            written = EmitPending();
            pending_ = std::move(record);
            pendingKind_ = kind;
        }
    } else {
        written = EmitRecord(*record);
    }
    out = lines;
    if (!written) return kFailed;
    return errorCode ? kDoneAfterWarning : kDone;
}

} // namespace xchange
