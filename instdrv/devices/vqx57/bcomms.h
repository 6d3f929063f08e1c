// BComms: the link of the VQX57/55 collector in its Z-Bin mode. Over the packet layer it lists
// the collector's files, receives them (job files as a summed text stream, every other kind
// by ZMODEM) and sends feature-code (".fcs") and transformation (".xfm") files by ZMODEM.
// After every received file the link is closed and opened again, as the collector expects.
//
// A received file is claimed only when it came whole (ReceivedFile): a ZMODEM file must bring
// the size of the collector's file header, a job stream must end with its ETX line after as
// many lines as the listing gave the job (when it gave a count), each line within its bound.
// Any other end (silence, a cut, a line or a skip past its bound, more or fewer than listed, a
// dead port, a cancel) deletes the partial file and fails with "Error receiving buffer" (or
// "Transfer cancelled by user."). A whole stream whose check number differs is kept with the
// warning note line at its end and answers "Bad checksum", as the collector's format has it.
#pragma once

#include "instdrv/receivedfile.h"
#include "instdrv/zmodem.h"
#include "vqxpacketlink.h"

class BComms : public VqxPacketLink, public ZModem {
public:
    // The most bytes a line of the job stream may have, its LF included (the collector's text
    // line buffer), and the most bytes skipped before the stream's STX.
    static const size_t kStreamLineBound = 2048;
    static const size_t kMostSkippedBeforeStart = 2048;
    // The most lines of a job stream whose count no listing gave.
    static const uint32_t kMostUnlistedLines = 1u << 20;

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
    // The summed job stream into a PC file: 1 when its check number held. listedLines: the
    // job's line count from the listing, 0 when none was listed.
    int ReceiveTextStream(const char* pcPath, uint32_t listedLines);

private:
    // The steps of a job stream's receive, each answering the next: the STX, the two bytes
    // behind it, the data lines, the check number's line, and the ends.
    enum class StreamState { kAwaitStart, kStartBytes, kLine, kCheckNumber, kWhole, kBadCheck, kFailed };
    struct JobStream;
    StreamState AwaitStart(JobStream& stream);
    StreamState SkipStartBytes(JobStream& stream);
    StreamState TakeLine(JobStream& stream);
    StreamState ReadCheckNumber(JobStream& stream);
    // A step whose exchange ended otherwise than kDone: "Transfer cancelled by user." after a
    // cancel, else "Error receiving buffer" (with the port's code when the port failed).
    StreamState StreamFailed();
    int FinishStream(JobStream& stream, StreamState end);

    int ReceiveByZModem(const DeviceFileRecord& file, uint32_t headerSize);
    int SendOneFile(const char* path);
    void KeepFirstError(const char* text);
    // "File error." with the system's text of the code.
    void SetFileError(DWORD systemError);

    bool failed_ = false;
    std::string firstError_;
};
