// GpsRecordStream: the byte records of an HXW3A GPS data file (file kind 17, ".hxw") as they
// arrive from the receiver or a memory card. The bytes are cut into records by their type byte
// and written to the PC file whole, one phase epoch late; at the end the file is made sure to
// hold site information, with a generated StaticList record when the receiver wrote none.
#pragma once

#include <stdint.h>

#include <memory>
#include <vector>

#include "pcfilewriter.h"

// Record types and lengths in bytes (type byte and its zero byte included).
enum GpsRecordType : uint8_t {
    kGpsPhase = 1,
    kGpsEphemeris = 2,
    kGpsAlmanac = 3,
    kGpsIon = 4,
    kGpsStaticList = 5,
    kGpsKinematicList = 6,
    kGpsKinematicStart = 7,
    kGpsKinematicEnd = 9,
};
// The length of a record of that type; 0 for a byte that is no record type.
int32_t GpsRecordLength(uint8_t type);

enum : int32_t { kGpsSiteRecordLength = 62, kGpsPhaseKeptOffset = 104, kGpsPhaseKeptLength = 12 };

// One record: its length from the table, the bytes received so far and its bytes.
struct GpsRecord {
    int32_t length = 0;
    int32_t received = 0;
    uint8_t bytes[116] = {};
    bool Complete() const { return received == length; }
};

class GpsRecordStream {
public:
    // The next bytes of the file; false when they break the record framing or a write to the
    // PC file failed (WriteFailed tells which).
    bool Feed(const uint8_t* bytes, uint32_t count, PcFileWriter& file);
    // Ends the file after its last block: writes the complete records still held and, when the
    // file has no site record, asks (when ask is true) and appends a generated StaticList. False
    // when the file cannot be completed with site information or a write failed.
    bool Finish(PcFileWriter& file, bool ask);
    bool WriteFailed() const { return writeFailed_; }

private:
    bool RecordDone(PcFileWriter& file);
    bool Flush(PcFileWriter& file);
    bool WriteComplete(std::vector<std::unique_ptr<GpsRecord>>& list, PcFileWriter& file);
    void Clear();
    void BuildSiteRecord(uint8_t* out) const;

    // Both lists oldest first; the back of the current list is the record being filled.
    std::vector<std::unique_ptr<GpsRecord>> current_;
    std::vector<std::unique_ptr<GpsRecord>> pending_;
    bool siteSeen_ = false;
    uint16_t phaseFlags_ = 0; // bit 0: first time kept; bit 1: second time kept
    int16_t firstWeek_ = 0;
    uint32_t firstSeconds_ = 0;
    int16_t secondWeek_ = 0;
    uint32_t secondSeconds_ = 0;
    int16_t lastWeek_ = 0;
    uint32_t lastSeconds_ = 0;
    uint8_t kept_[kGpsPhaseKeptLength] = {};
    bool writeFailed_ = false;
};
