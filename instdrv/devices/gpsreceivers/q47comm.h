// Q47Comm: the sentence link of the WRQ-series GPS receivers. The receiver is set up and
// queried with "$PASHS" (set) and "$PASHQ" (query) sentences ended by CR LF and answers with
// "$PASHR" sentences; after "$PASHS,HOS" its recorded sessions are read with a byte protocol
// (identify: 0x02 echoed, then the session number, answered by the 80-byte session header;
// read memory: 0x04 echoed, a 32-bit little-endian word address and a 16-bit little-endian
// word count of at most 141, answered by twice that many bytes). Each session becomes one PC
// file: the header as received, the 76-byte ION block, 1121 words from word address 4010 and
// the session's words, 2398 + 2 x words bytes. Nothing is sent to or deleted on the receiver.
//
// Every sentence, echo, header and piece is one exchange on the link's session
// (instdrv/linksession.h), within the port's receive time-out of silence; the pauses of the
// protocol are the session's too, so a cancel of its token ends any wait at once and nothing is
// sent after it. A text reply ends at its line feed or its buffer; what follows a reply that is
// not the receiver's is dropped until the line falls silent, at most 1024 bytes of it (more is
// endless input, which fails the sentence at once). A port that fails ends the operation with
// the port's code behind the message. A session is claimed only whole: its file is written
// through a ReceivedFile, and a header whose word count does not give the listed size, or a
// piece longer than asked for, fails the download.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "instdrv/commbase.h"
#include "instdrv/receivedfile.h"
#include "pcfilewriter.h"

// The byte protocol's sizes.
enum : uint32_t {
    kQ47HeaderBytes = 80,
    kQ47IonBytes = 76,
    kQ47IonReplyBytes = 87,  // "$PASHR,ION," and the block
    kQ47FixedAddress = 4010, // word address of the fixed block
    kQ47FixedWords = 1121,
    kQ47PieceWords = 141, // words per read-memory request at most
    kQ47SessionFileBase = 2398,
    kQ47Sessions = 100 // session numbers 0 .. 99
};

// One session header as the listing reads it (the numbers are big-endian on the line).
struct Q47SessionHeader {
    uint32_t startAddress; // word address of the session's data
    uint32_t words;        // 16-bit words of data; 0: no such session
    std::string site;      // up to 4 characters, '?' read as '$'
    int16_t week;          // GPS week
    int32_t seconds;       // seconds into the week
};

class Q47Comm : public CommBase {
public:
    explicit Q47Comm(DevicePortSettings* settings) : CommBase(settings) {}

    int Disconnect() override { return CloseLink(); }
    int Connect() override { return OpenLink(); }
    int SendFiles(SendFileNode*) override { return 0; }
    // Downloads the session whose number the record's device value carries into its PC path.
    int ReceiveFile(DeviceFileRecord* file) override;
    int DeleteFile(const char*) override { return 0; }
    // Sessions 0 .. 99 up to the first empty one; the filter is not used. On a failure the
    // records made so far stay in the list and the answer is 0.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;
    // "$PASHQ,FLS,0": 1 with the reply's fourth field as a number.
    virtual int QueryFLS(long* number);
    // "$PASHQ,CRS": 1 with the reply's third field as a number.
    virtual int QueryCRS(long* number);
    // "$PASHS,FIL,D,999" and "$PASHS,CLM", then 15 s for the receiver to clear; whether the
    // set-up succeeded.
    virtual int ClearMemory();

    int CloseLink() { return 1; }
    // The receiver set-up: reset, no NMEA output on ports A to D, the PRT and RID queries (the
    // RID reply sets the receiver kind) and recording off. Every operation runs it again.
    int OpenLink();
    // Sends text; with a reply buffer (room for maximum bytes and a zero) reads the reply, up
    // to maximum bytes or (unless binary) its line feed, and tries five times until it starts
    // "$PASHR". 1, or 0 with the error recorded (nothing after a cancel).
    int SendSentence(const char* text, char* reply, int maximum, bool binary);
    // Sends the byte and waits (the port's receive time-out) for the receiver's first byte back:
    // 1 when it is the same.
    int SendByteEcho(uint8_t byte);
    // Ends host mode: a zero byte, 200 ms, one byte awaited, and the input dropped; always 1.
    int ResetReceiver();
    int SetHostMode();
    // The n-th field (1 is the first) of a reply: the first ends at ',' or '*', the others at
    // ','; true when the reply has it.
    static bool ReplyField(int n, const char* reply, std::string* field);
    // Keeps the message id, and for an id of 256 or more its string as the error text.
    void RecordError(int code);

    // The header fields of an 80-byte header.
    static Q47SessionHeader ParseHeader(const uint8_t* header);
    // The bytes of the PC file of a session of so many words.
    static uint64_t SessionFileSize(uint32_t words) { return kQ47SessionFileBase + 2 * uint64_t(words); }
    // The day of the year (1 .. 366) on which a session of the GPS week and seconds started.
    static int SessionDayOfYear(int week, int32_t seconds);
    // The letters of the n-th session (0 first) of one day: A .. Z, then AA, AB, ...
    static std::string SessionLetters(int index);

    int32_t receiverKind = 0; // 0 when the RID reply names an 'S' receiver: no ION block

protected:
    // The writer of a receive's PC file; a test puts its own in.
    virtual std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file) {
        return std::unique_ptr<PcFileWriter>(new HandleFileWriter(file.Handle()));
    }

private:
    // The steps of a download. kReset: it failed and the receiver is reset; kClose: it failed
    // and only the link is closed; kFailed: it failed as it stands.
    enum class ReceiveState {
        kSetUp,
        kIdentify,
        kHeader,
        kCreateFile,
        kIon,
        kFixedBlock,
        kSessionData,
        kCommit,
        kDone,
        kReset,
        kClose,
        kFailed
    };
    struct Receive;
    ReceiveState SetUp(Receive& receive);
    ReceiveState IdentifySession(Receive& receive);
    ReceiveState ReadHeader(Receive& receive);
    ReceiveState MakePcFile(Receive& receive);
    ReceiveState ReadIon(Receive& receive);
    ReceiveState ReadFixedBlock(Receive& receive);
    ReceiveState ReadSessionData(Receive& receive);
    ReceiveState Commit(Receive& receive);

    // The echo exchange: kDone with whether the byte came back as it went.
    LinkResult Echo(uint8_t byte, bool* same);
    bool Identify(uint8_t session);
    // Reads words from the address in pieces into the receive's file, progress counted from the
    // bytes before; the fixed block's echoes are checked; every piece must come as asked, no
    // shorter and no longer.
    bool ReadMemory(uint32_t address, uint32_t words, bool fixedBlock, Receive& receive);
    // Writes bytes of the receiver's into the receive's file: false with 3005 recorded.
    bool Write(Receive& receive, const void* bytes, uint32_t count);
    bool QueryNumber(const char* text, int field, long* number);
    void Progress(uint32_t done, uint32_t size);
};
