// HXW3Comm: the dot-command link of the HXW3A GPS receiver. Every command is a text line
// starting with a dot, ended by a carriage return; answers come as hexadecimal character pairs
// ended by a carriage return. Each operation enters command mode (".CMD") and leaves it
// (".ECMD"); GPS data files (kind 17) pass through the record stream on their way to the PC.
// Files are never sent to the receiver.
//
// Every command is one exchange on the link's session (instdrv/linksession.h): the pending input
// is dropped, the line goes out, the 200 ms pause of the protocol passes, and the reply is read
// up to its carriage return or its reply maximum, within the port's receive time-out of
// silence. A cancel of the session's token ends any command at once and nothing more is sent;
// a port that fails ends it with the port's code behind the message. A directory of more than
// 65 535 entries is refused. A receive is claimed only whole: its file is written through a
// ReceivedFile and fails when the receiver's blocks end short of the listed size (a last block
// too early) or go past it, unless the user chose to keep a file with bad data.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "instdrv/commbase.h"
#include "instdrv/receivedfile.h"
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
    // a reply buffer (room for maximum bytes and a terminating zero), reads the reply: at most
    // maximum bytes, ended by a pair that starts with a carriage return; a character that is no
    // hexadecimal digit fails it (3080).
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
    // The writer of a receive's PC file; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file) {
        return std::unique_ptr<PcFileWriter>(new HandleFileWriter(file.Handle()));
    }

private:
    // The steps of a receive. kAborted: a command exchange failed (or the PC file could not be
    // made), and the receive ends at once without ".ECMD"; kFailed ends it after ".ECMD".
    enum class ReceiveState { kReady, kOpenFile, kCreateFile, kBlock, kFinish, kDone, kFailed, kAborted };
    struct Receive;
    ReceiveState AskReady(Receive& receive);
    ReceiveState OpenDeviceFile(Receive& receive);
    ReceiveState MakePcFile(Receive& receive);
    ReceiveState TakeBlock(Receive& receive);
    ReceiveState Finish(Receive& receive);

    void RecordId(int id);
    bool StatusCommand(const char* text);
    // The hexadecimal digits of a reply of at most maximum bytes, its end taken from the line.
    bool ReadHexReply(size_t maximum, std::string& hex);
};
