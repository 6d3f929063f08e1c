// FComms: the link of the VQX57/55 collector in its feature-code mode. Over the packet layer
// it moves file data in blocks of the agreed block size, each announced by a 6-byte block
// header {2, length, CRC-16/XMODEM of the data}; every record goes with the base's
// acknowledged exchange. A send announces each file by the name in its own feature-code
// header; a receive writes every file the collector announces into the one PC file, which is
// claimed (ReceivedFile) only when the last announced file brought exactly the size of its
// file header: a short or long file, a CRC error, silence, a dead port or a cancel leave no
// file under the target's name.
#pragma once

#include "instdrv/receivedfile.h"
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
    // How one announced file ended: whole, without its header (the next one follows), or
    // stopped (the whole receive ends).
    enum class FileEnd { kWhole, kNoHeader, kStopped };
    FileEnd ReceiveOneFile(ReceivedFile& out);

    uint16_t crcTable_[256];
};
