/*
 * Cuts a byte stream that arrives in blocks of any size into fixed-length records and passes them
 * on to a PC file. Feed fills the newest record of current_, and a finished phase or site record
 * triggers Flush, which writes pending_ and puts current_ in its place. Finish belongs after the
 * last Feed: it writes what both lists still hold and, if no site record came, appends one built
 * from times and bytes saved out of the phase records. A failed write sets writeFailed_, which
 * separates it from broken framing.
 */
#include "gpsrecordstream.h"

#include <windows.h>

#include <string.h>

#include <algorithm>

#include "librarystrings.h"
#include "objserver/valuetypes.h"
#include "../../resource.h"

namespace {

const uint32_t kSecondsPerWeek = 604800;

uint32_t EpochSecond(int16_t week, uint32_t seconds) {
    // The product is formed in 64 bits and then cut to 32. Week 1000 and second 10 give 604800010.
    return static_cast<uint32_t>(static_cast<int64_t>(week) * kSecondsPerWeek + seconds);
}

void PutWord(uint8_t* at, uint16_t value) {
    // Low byte first whatever the host's order: 0x8000 is stored as 00 80.
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

// Feed fills GpsRecord::bytes up to this length, so no entry may exceed that array's 116 bytes.
int32_t GpsRecordLength(uint8_t type) {
    switch (type) {
    case kGpsPhase:
        return 116;
    case kGpsEphemeris:
        return 72;
    case kGpsAlmanac:
        return 38;
    case kGpsIon:
        return 32;
    case kGpsStaticList:
        return 62;
    case kGpsKinematicList:
        return 62;
    case kGpsKinematicStart:
        return 8;
    case kGpsKinematicEnd:
        return 24;
    default:
        return 0;
    }
}

bool GpsRecordStream::Feed(const uint8_t* bytes, uint32_t count, PcFileWriter& file) {
    while (count > 0) {
        // A record left unfinished by one call is continued by the next, so block borders need not
        // match record borders.
        if (current_.empty() || current_.back()->Complete()) {
            const int32_t length = GpsRecordLength(*bytes);
            if (length == 0) return false;
            std::unique_ptr<GpsRecord> record(new GpsRecord);
            record->length = length;
            record->bytes[0] = *bytes;
            record->received = 1;
            current_.push_back(std::move(record));
            ++bytes;
            --count;
            continue;
        }
        GpsRecord& record = *current_.back();
        // The byte after the type must be 0. It is tested only while the type byte alone is held,
        // and catches a stream that has lost its place.
        if (record.received == 1 && *bytes != 0) return false;
        // Never takes more than the record lacks: with 100 of 116 bytes held and 40 arriving, 16
        // complete it and 24 go on to the next.
        const uint32_t take =
            std::min<uint32_t>(count, static_cast<uint32_t>(record.length - record.received));
        memcpy(record.bytes + record.received, bytes, take);
        record.received += static_cast<int32_t>(take);
        bytes += take;
        count -= take;
        if (record.Complete() && !RecordDone(file)) return false;
    }
    return true;
}

bool GpsRecordStream::RecordDone(PcFileWriter& file) {
    const GpsRecord& record = *current_.back();
    switch (record.bytes[0]) {
    case kGpsPhase: {
        int16_t week;
        uint32_t seconds;
        memcpy(&week, record.bytes + 2, 2);
        memcpy(&seconds, record.bytes + 4, 4);
        // The first two phase times are kept once, to give the epoch interval; the last time is
        // overwritten by every phase record.
        if (!(phaseFlags_ & 1)) {
            firstWeek_ = week;
            firstSeconds_ = seconds;
            phaseFlags_ |= 1;
        } else if (!(phaseFlags_ & 2)) {
            secondWeek_ = week;
            secondSeconds_ = seconds;
            phaseFlags_ |= 2;
        }
        lastWeek_ = week;
        lastSeconds_ = seconds;
        memcpy(kept_, record.bytes + kGpsPhaseKeptOffset, kGpsPhaseKeptLength);
        return Flush(file);
    }
    case kGpsStaticList:
    case kGpsKinematicList:
        siteSeen_ = true;
        // The first Flush moves the site record into pending_ and the second writes it, so nothing
        // is held back afterwards.
        return Flush(file) && Flush(file);
    default:
        // Other types wait in current_ until the next phase or site record flushes them.
        return true;
    }
}

bool GpsRecordStream::WriteComplete(std::vector<std::unique_ptr<GpsRecord>>& list, PcFileWriter& file) {
    for (const std::unique_ptr<GpsRecord>& record : list) {
        // A record cut off by the end of the data is skipped here and dropped by the clear below.
        if (!record->Complete()) continue;
        if (!file.Write(record->bytes, static_cast<uint32_t>(record->length))) {
            writeFailed_ = true;
            return false;
        }
    }
    list.clear();
    return true;
}

bool GpsRecordStream::Flush(PcFileWriter& file) {
    if (!WriteComplete(pending_, file)) return false;
    // pending_ is empty at this point, so the swap also empties current_ and the next byte fed
    // must be a record type.
    pending_.swap(current_);
    return true;
}

void GpsRecordStream::Clear() {
    pending_.clear();
    current_.clear();
}

void GpsRecordStream::BuildSiteRecord(uint8_t* out) const {
    memset(out, 0, kGpsSiteRecordLength);
    out[0] = kGpsStaticList;
    const std::string name = LibraryString(IDS_GPS_MISSED_SITE_INFO);
    // At most 16 characters, bytes 2 to 17, so the name cannot run into the year at 18.
    memcpy(out + 2, name.data(), std::min<size_t>(name.size(), 16));

    const uint32_t first = EpochSecond(firstWeek_, firstSeconds_);
    const uint32_t second = EpochSecond(secondWeek_, secondSeconds_);
    const uint32_t last = EpochSecond(lastWeek_, lastSeconds_);
    int32_t date = 0;
    uint32_t time = 0;
    TyFromGpsSecond(first, &date, &time);
    DateParts day = {};
    TimeParts clock = {};
    TyUnpackDate(date, &day);
    TyUnpackTime(time, &clock);
    PutWord(out + 18, day.year);
    out[20] = clock.minute;
    out[21] = clock.hour;
    out[22] = day.day;
    out[23] = day.month;

    // Two epochs at one time give no interval: the file is then counted as one epoch.
    const uint32_t interval = second - first;
    // Times 100, 115 and 160 give an interval of 15 and 60 / 15 + 1 = 5 epochs, both ends counted.
    const uint32_t epochs = interval == 0 ? 1 : (last - first) / interval + 1;
    PutWord(out + 32, static_cast<uint16_t>(epochs));
    out[34] = static_cast<uint8_t>(interval);
    // Four words fill bytes 35 to 42, right up to the kept phase bytes at 43.
    for (int i = 0; i < 4; ++i)
        PutWord(out + 35 + 2 * i, 0x8000);
    memcpy(out + 43, kept_, kGpsPhaseKeptLength);
    out[59] = 3;
}

bool GpsRecordStream::Finish(PcFileWriter& file, bool ask) {
    if (siteSeen_) return WriteComplete(pending_, file) && WriteComplete(current_, file);

    if (ask && MessageBoxA(nullptr, LibraryString(IDS_GPS_ADD_DUMMY_SITE).c_str(), nullptr,
                           MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
        Clear();
        return false;
    }
    // Without two phase times there is no interval to compute, so no site record can be built and
    // the held records are dropped.
    if (!(phaseFlags_ & 2)) {
        Clear();
        MessageBoxA(nullptr, LibraryString(IDS_GPS_NO_DUMMY_SITE).c_str(), nullptr,
                    MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // pending_ holds the older records and must be written first to keep the order of arrival.
    if (!WriteComplete(pending_, file) || !WriteComplete(current_, file)) return false;
    uint8_t site[kGpsSiteRecordLength];
    BuildSiteRecord(site);
    if (!file.Write(site, kGpsSiteRecordLength)) {
        writeFailed_ = true;
        return false;
    }
    return true;
}
