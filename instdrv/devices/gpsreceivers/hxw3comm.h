// HXW3Comm: the dot-command link of the HXW3A GPS receiver. Every command is a text line
// starting with a dot, ended by a carriage return; answers come as hexadecimal character pairs
// ended by a carriage return. Each operation enters command mode (".CMD") and leaves it
// (".ECMD"); GPS data files (kind 17) pass through the record stream on their way to the PC.
// Files are never sent to the receiver.
#pragma once

#include <stdint.h>

#include <memory>

#include "instdrv/commbase.h"
#include "pcfilewriter.h"

// File kinds of the receiver's card and their type letters.
enum : uint32_t { kHxw3GpsKind = 17, kHxw3Hxw4Kind = 19, kHxw3CardImageKind = 15 };

// Reply maxima of the commands, in decoded bytes.
enum : int {
    kHxw3StatusReply = 10,
    kHxw3DirectoryReply = 1024,
    kHxw3CardStatusReply = 255,
    kHxw3BlockReply = 504
};

class HXW3Comm : public CommBase {
public:
    explicit HXW3Comm(DevicePortSettings* settings) : CommBase(settings) {}

    int Disconnect() override { return CloseLink(); }
    int Connect() override { return OpenLink(); }
    int SendFiles(SendFileNode*) override { return 0; }
    int ReceiveFile(DeviceFileRecord* file) override;
    int DeleteFile(const char* name) override;
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // ".ECMD": true when the receiver's status is 0.
    bool CloseLink();
    // ".CMD": true when it was sent.
    bool OpenLink();
    // Sends text and a carriage return after discarding pending input, waits 200 ms and, with
    // a reply buffer (room for maximum bytes and a terminating zero), reads the reply.
    bool SendCommand(const char* text, uint8_t* reply, int maximum, int* length);
    // Keeps the message id of a receiver code and its text as the last error.
    void RecordError(int code);
    bool SetWriteProtect(bool protect);
    bool InitCard();
    bool GetCardStatus(const char** cardType, uint32_t* sizeK, uint32_t* freeBytes, bool* batteryLow,
                       bool* writeProtected);

    // The 8-character name ".OPEN " carries for a listed name and kind.
    static void DeviceName(const char* name, uint32_t kind, char out[9]);
    // The message id of a receiver code.
    static int ErrorId(int code);

protected:
    // The PC file of a receive; a test puts its own file in.
    virtual std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) { return CreatePcFile(path); }

private:
    void RecordId(int id);
    bool StatusCommand(const char* text);
};
