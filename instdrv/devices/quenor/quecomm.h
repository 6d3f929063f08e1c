// QueComm: the command link of the Quenor GPS receivers. Commands are short texts ended by a
// carriage return alone; the receiver answers with a prompt ("COMn" and three more bytes),
// text lines ended by CR LF (directory lines checked by the XOR of their text between '$'
// and '*') and raw file bodies. Before any work the receiver's port speed is found by probing
// with "version" and, when it differs, brought to the configured one. Log files (".pdc",
// kind 24) are listed, received and deleted; group and schedule files are deleted; nothing is
// sent to the receiver.
#pragma once

#include <stdint.h>

#include <memory>

#include "instdrv/commbase.h"
#include "../gpsreceivers/pcfilewriter.h"

enum : uint32_t { kQuenorLogKind = 24 };

// Error codes of the link (string ids).
enum : int {
    kQuenorCommsError = 2051,
    kQuenorReadLengthError = 2082,
    kQuenorUnknownError = 2599,
    kQuenorAborted = 4507,
    kQuenorNoResponse = 4508
};

class QueComm : public CommBase {
public:
    explicit QueComm(DevicePortSettings* settings) : CommBase(settings) {}

    int Disconnect() override { return CloseLink(); }
    int Connect() override { return OpenLink(); }
    int SendFiles(SendFileNode*) override { return 0; }
    // "DUMP name": the body of the listed size into the record's PC path.
    int ReceiveFile(DeviceFileRecord* file) override;
    // By extension: ".pdc" "DEL name", ".grp" "GROUP DEL stem", ".sch" "SCHEDULE DEL" and the
    // stem's text after its last '-' (the whole stem without one); others succeed unsent.
    int DeleteFile(const char* name) override;
    // The "DIR" lines up to "FREEMEM", without the file being logged into; the records made
    // stay in the list when a line fails.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // "UNLOGALL".
    int CloseLink();
    // Finds the receiver's speed (for at most 14 s) and brings it to the configured one; once
    // it succeeded it does nothing more on this object.
    int OpenLink();
    // Keeps the code; codes below 256 are the receiver's and map to their strings.
    void RecordError(int code);
    int SendCommand(const char* text);
    // A line up to CR LF (neither kept) or max bytes; count without the terminating zero.
    int ReceiveLine(char* buffer, int max, int* count);
    // A line whose hexadecimal check after its last '*' is the XOR of its text after the
    // first '$'; the '*' becomes the end of the text.
    int ReceiveCheckedLine(char* buffer, int max);
    // Exactly count bytes; progress of (before + bytes) of total while the progress flag is set.
    int ReceiveData(void* buffer, uint32_t count, uint32_t* received, uint32_t before = 0,
                    uint32_t total = 0);
    bool ProbeSpeed(uint32_t baud);
    bool FindSpeed(uint32_t* baud);
    bool SetPortBaud(uint32_t baud);
    // Seven bytes starting "COM" and the port digit; a time-out counts as success.
    int ReadPrompt();
    int Reset();

    int32_t receiverPort = 0; // the digit of the receiver's prompt
    int32_t progressFlag = 0; // set while a file body is received

    // The search order after the configured speed.
    static const uint32_t kSpeeds[9];
    static bool CheckLine(char* line);

protected:
    virtual std::unique_ptr<PcFileWriter> CreateReceiveFile(const char* path) { return CreatePcFile(path); }
    // Whole seconds of the wall clock for the 14 s limit; a test puts its own clock in.
    virtual uint32_t Seconds();

private:
    bool OneCommand(const char* text);
};
