// QueComm: the command link of the Quenor GPS receivers. Commands are short texts ended by a
// carriage return alone; the receiver answers with a prompt ("COMn" and three more bytes),
// text lines ended by CR LF (directory lines checked by the XOR of their text between '$'
// and '*') and raw file bodies. Before any work the receiver's port speed is found by probing
// with "version" and, when it differs, brought to the configured one. Log files (".pdc",
// kind 24) are listed, received and deleted; group and schedule files are deleted; nothing is
// sent to the receiver.
//
// Every byte goes through the link's session: each command, prompt, line and piece of a body is
// one bounded exchange, every pause a Delay, so that a cancel ends the link within a poll round
// and a port that fails ends it at once with the port's code in the error text. Bounds: a line
// holds at most kLineBuffer bytes, a listing at most kMostListed files, a body exactly its
// listed size (a byte more fails it), and the speed search ends kLinkTime after it started.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "instdrv/commbase.h"
#include "instdrv/receivedfile.h"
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
    // "DUMP name": the body of the listed size into the record's PC path, claimed only when
    // exactly that many bytes came (a body that stops short fails on its time-out with "Error
    // getting response", one that goes on with "File read length error"; neither leaves a file).
    int ReceiveFile(DeviceFileRecord* file) override;
    // By extension: ".pdc" "DEL name", ".grp" "GROUP DEL stem", ".sch" "SCHEDULE DEL" and the
    // stem's text after its last '-' (the whole stem without one); others succeed unsent.
    int DeleteFile(const char* name) override;
    // The "DIR" lines up to "FREEMEM", without the file being logged into; the records made
    // stay in the list when a line fails. A listing of more than kMostListed files is no
    // listing of a receiver: it fails with "Unknown Error" and hands no records.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // "UNLOGALL".
    int CloseLink();
    // Finds the receiver's speed (for at most kLinkTime of the link clock) and brings it to the
    // configured one; once it succeeded it does nothing more on this object.
    int OpenLink();
    // Keeps the code; codes below 256 are the receiver's and map to their strings. After the
    // port failed the text carries the port's code.
    void RecordError(int code);
    int SendCommand(const char* text);
    // A line up to CR LF (neither kept); count without the terminating zero. A line that goes
    // on past max bytes is refused (its rest would be read as another line).
    int ReceiveLine(char* buffer, int max, int* count);
    // A line whose hexadecimal check after its last '*' is the XOR of its text after the
    // first '$'; the '*' becomes the end of the text.
    int ReceiveCheckedLine(char* buffer, int max);
    // Exactly count bytes; progress of (before + bytes) of total while the progress flag is set.
    int ReceiveData(void* buffer, uint32_t count, uint32_t* received, uint32_t before = 0,
                    uint32_t total = 0);
    bool ProbeSpeed(uint32_t baud);
    // One pass over the speeds, the configured one first; it stops at a cancel or a failed port.
    bool FindSpeed(uint32_t* baud);
    bool SetPortBaud(uint32_t baud);
    // Seven bytes starting "COM" and the port digit; a time-out counts as success, a cancel or
    // a failed port does not.
    int ReadPrompt();
    int Reset();

    int32_t receiverPort = 0; // the digit of the receiver's prompt
    int32_t progressFlag = 0; // set while a file body is received

    // The search order after the configured speed.
    static const uint32_t kSpeeds[9];
    // The line buffer of the receiver's answers, and the most files a listing may name.
    static const int kLineBuffer = 4300;
    static const size_t kMostListed = 65535;
    // How long the speed search may take, in milliseconds of the link clock.
    static const DWORD kLinkTime = 14000;
    static bool CheckLine(char* line);

protected:
    // The writer of a receive's bytes into its partial file; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file);

private:
    // The steps of the link set-up.
    enum class OpenStep { kProbe, kMoveReceiver, kFollow, kConfirm, kOpen, kFailed };
    // The steps of a download.
    enum class DumpStep { kAsk, kPrompt, kFirstByte, kBody, kEnd, kClaim, kDone, kFailed };

    // Records code, or the cancel or the port failure that made the step fail; 0.
    int Fail(int code);
    // Whether the session can go on: not cancelled, its port not failed.
    bool GoingOn();
    // The speed of the search's place: the configured one, then kSpeeds without it.
    uint32_t SpeedAt(size_t place) const;
    size_t SpeedCount() const;
    OpenStep MoveReceiver(uint32_t found);
    // After the body: nothing more, or only the receiver's prompt, within a quiet time.
    bool NothingFollows();
    bool OneCommand(const char* text);
};
