// PComms: the command and XMODEM link of the Wexlon data collector. A text command language
// (the attention exchange "\r\n" answered "OK\r\n", "DIR <pattern>" listings of TAB-separated
// fields, "sendxmodem" and "receivexmodem" to start a transfer) hands the line to XMODEM with
// 1024-byte blocks: received blocks start with SOH or STX and carry a CRC-16; sent blocks
// always start with SOH and carry a CRC-16 after "C" or an 8-bit sum after NAK. Only EOT ends
// a received file; a block is sent again until it is acknowledged. Nothing is deleted.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "instdrv/commbase.h"
#include "../gpsreceivers/pcfilewriter.h"

// Kinds of the collector's files: raw data (listed as 9; 13 in the first raw group of a
// listing, 12 in any other), feature-code libraries, waypoint lists, transformation files.
enum : uint32_t {
    kWexlonRawKind = 9,
    kWexlonLibKind = 10,
    kWexlonWptKind = 11,
    kWexlonOtherRawKind = 12,
    kWexlonFirstRawKind = 13,
    kWexlonXfmKind = 18
};
enum : int { kXmodemBlock = 1024, kWexlonLineMax = 2047 };

class PComms : public CommBase {
public:
    explicit PComms(DevicePortSettings* settings) : CommBase(settings) {}

    int Connect() override { return port || OpenPort(); }
    // Each PC file of the list in turn; stops at the first failure.
    int SendFiles(SendFileNode* files) override;
    int ReceiveFile(DeviceFileRecord* file) override;
    int DeleteFile(const char*) override { return 0; }
    // Records carry the kind (13, 12, 10, 11 or 18) and, for raw files, the packed date in
    // the device value.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // The attention exchange once: true when "OK\r\n" came back.
    bool SendCommand(const char* bytes, int length);
    bool SendOneFile(const char* path);
    static uint16_t Crc16(const uint8_t* data, int count);
    static uint8_t Checksum8(const uint8_t* data, int count);
    // The packed date of "a-b-c": a's low 7 bits in 9-15, b's low 4 in 5-8, c's low 5 in 0-4.
    static uint16_t PackDate(const std::string& text);
    // The name the collector is told for a PC file: "LILG.WPT" for waypoint lists, else its
    // short name (a name that already is one goes as it is).
    static std::string CollectorName(const char* path);

    int32_t crcMode = 1;
    int32_t errorCount = 0;
    int32_t blockSize = kXmodemBlock;

protected:
    virtual std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) { return CreatePcFile(path); }

private:
    void RecordError(int id);
    bool Attention();
    bool ReadLine(std::string* line);
    bool SendCommandLine(const std::string& text);
    // 1 a good block in block, 0 a bad one, -1 end of file (EOT), -2 no byte came.
    int ReadBlock(uint8_t* block, uint8_t* number);
};
