// FComms: the link of the VQX57/55 collector in its feature-code mode. Over the packet layer
// it moves file data in blocks of the agreed block size, each announced by a 6-byte block
// header {2, length, CRC-16/XMODEM of the data}; every record goes with the base's
// acknowledged exchange. A send announces each file by the name in its own feature-code
// header; a receive writes every file the collector announces into the one PC file.
#pragma once

#include "vqxpacketlink.h"

class FComms : public VqxPacketLink {
public:
    explicit FComms(DevicePortSettings* settings);
    ~FComms() override = default;

    int Connect() override;
    int SendFiles(SendFileNode* files) override;
    int ReceiveFile(DeviceFileRecord* file) override;

    static std::string ListedName(const char* name, uint16_t kind);
    // The name in a feature-code file's header: bytes 6 to 5 + L (L at byte 1) without
    // trailing blanks when byte 0 is 3, else empty.
    static std::string FeatureCodeName(const uint8_t* bytes, size_t count);
    uint16_t BlockCrc(const uint8_t* data, uint32_t count) const;

private:
    int SendOneFile(const char* path);
    // One announced file into out: 1 when all of its bytes came.
    int ReceiveOneFile(FILE* out);

    uint16_t crcTable_[256];
};
