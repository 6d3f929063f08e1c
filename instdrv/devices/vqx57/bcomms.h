// BComms: the link of the VQX57/55 collector in its Z-Bin mode. Over the packet layer it lists
// the collector's files, receives them (job files as a summed text stream, every other kind
// by ZMODEM) and sends feature-code (".fcs") and transformation (".xfm") files by ZMODEM.
// After every received file the link is closed and opened again, as the collector expects.
#pragma once

#include "instdrv/zmodem.h"
#include "vqxpacketlink.h"

class BComms : public VqxPacketLink, public ZModem {
public:
    explicit BComms(DevicePortSettings* settings);
    ~BComms() override = default;

    int Connect() override;
    int SendFiles(SendFileNode* files) override;
    int ReceiveFile(DeviceFileRecord* file) override;
    void OnProgress(long total, long done) override;

    // The receive command of a kind; 0 for a kind the collector does not know.
    static uint16_t ReceiveCommand(uint32_t kind);
    // A listed name on the PC: cleaned with the kind's extension; kind 0x10 unchanged.
    static std::string ListedName(const char* name, uint16_t kind);
    // The summed job stream into a PC file: 1 when its check number held.
    int ReceiveTextStream(const char* pcPath, uint32_t records);

private:
    int SendOneFile(const char* path);
    void KeepFirstError(const char* text);

    bool failed_ = false;
    std::string firstError_;
};
