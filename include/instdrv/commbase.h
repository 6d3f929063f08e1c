// CommBase: the serial link base of every device link of the instrument library.
//
// A device family derives its link from CommBase and gets the serial port, the block exchange
// with acknowledgement bytes (bounded by the try count), the text of the last error, the
// status and progress callbacks of the transfer dialog that drives it and the idle procedure
// that keeps that dialog alive during waits. Every operation answers 1 for success and 0 for
// failure and leaves the reason in the error text; nothing here shows a message. Runs on the
// user-interface thread only.
//
// The link's session (linksession.h) holds the port that OpenPort opens, and the cancel token
// that the transfer dialog's Cancel sets: a link talks to its instrument only through
// Session().Exchange. The port field stays the session's port for the links that still call
// the serial library themselves; a link that closes or replaces that port on its own leaves
// the session, which then lets go of it without closing it. A link may also run on the
// session of a port that another object owns (UseSession), which it then never closes.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "instdrv/devicefile.h"
#include "instdrv/linksession.h"
#include "serialio/llc.h"

// Acknowledgement bytes of the block exchange.
enum : uint8_t { kCommEot = 4, kCommAck = 6, kCommNak = 21, kCommCan = 24 };

// A device's port settings as its link sees them: the short port record, followed by the list
// of file kinds the device accepts (zero-ended; null accepts every kind), which the file-list
// dialog hands to GetFileList. 12 bytes.
#pragma pack(push, 1)
struct DevicePortSettings {
    LlcPortSettings port;
    const uint32_t* acceptedKinds;
};
#pragma pack(pop)
static_assert(offsetof(DevicePortSettings, acceptedKinds) == 8, "accepted kinds behind the port record");
static_assert(sizeof(DevicePortSettings) == 12, "DevicePortSettings is 12 bytes");

// The transfer dialog's callbacks: the current file (text; the long is not used) and its
// percentage, each with the user data the dialog stored beside it.
typedef void(WINAPI* CommStatusProc)(const char* text, long value, uint32_t userData);
typedef void(WINAPI* CommProgressProc)(int percent, uint32_t userData);

class CommBase {
public:
    explicit CommBase(DevicePortSettings* settings);

    // The link's operations; a derived link may add its own behind these six.
    virtual int Disconnect(); // 1 in the base
    virtual int Connect();    // 1 in the base
    virtual int SendFiles(SendFileNode* files) = 0;
    virtual int ReceiveFile(DeviceFileRecord* file) = 0;
    virtual int DeleteFile(const char* deviceName) = 0;
    // Answers a new list of records (the caller frees each) of the kinds accepted.
    virtual int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) = 0;
    // Closes the port when it is open (not a port of a borrowed session).
    virtual ~CommBase();

    // Opens the port of the settings into the session: 1, or 0 with the error text set.
    int OpenPort();
    // The session the link talks through: its own, or the one given to UseSession.
    LinkSession& Session();
    // Runs the link on the session of a port that its owner keeps open and closes.
    void UseSession(LinkSession& session);
    // Copies text (cut to 127 characters) into the error text; null gives "Unknown Error".
    void SetError(const char* text);
    // Reads answer bytes until EOT or ACK (1), NAK or CAN (0), or tries reads without one (0).
    int ReceiveByte();
    // Reads count bytes and acknowledges them (ACK, 1) or refuses them (NAK, 0).
    int ReceiveBlockAck(void* buffer, int count);
    // Sends the block until it is acknowledged (1), refused with CAN or tries run out (0).
    int SendBuffer(const void* data, int count);
    void EnableRTSCTS();
    void DisableRTSCTS();
    // Kept for the next OpenPort.
    void SetIdleProc(LlcIdleProc procedure, uint32_t userData);
    // True when list is null or holds value or 27 (which accepts every value).
    static int IsExpectedByte(const uint32_t* list, uint32_t value);

    uint8_t lastByte;    // the byte of the last ReceiveByte try; 0 when none came
    char errorText[128]; // the last error, zero-terminated
    __CDB* port;         // null while no port is open
    CommStatusProc statusProc;
    uint32_t statusUserData;
    CommProgressProc progressProc;
    uint32_t progressUserData;
    int32_t tries;                // tries of ReceiveByte and SendBuffer; 3 at construction
    DevicePortSettings* settings; // the device's; not owned
    int32_t connected;            // set by the family while a connection with the device stands
    int32_t errorMessageId;       // 3002 after a failed OpenPort
    LlcIdleProc idleProc;
    uint32_t idleUserData;

private:
    // The own session lets go of a port that the link closed or replaced by itself.
    void ForgetForeignPort();

    LinkSession ownSession_;
    LinkSession* session_ = &ownSession_;

    CommBase(const CommBase&) = delete;
    CommBase& operator=(const CommBase&) = delete;
    void SetErrorString(UINT id);
};
