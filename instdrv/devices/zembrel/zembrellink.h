// ZembrelLink: the packet link of the Zembrel GPS receiver. Every packet is 0x01, a command
// id, the id XOR 0xFF, the payload length, the payload and the 16-bit sum of all those bytes
// (low byte first). Received packets with a wrong sum, or too long for the reply expected, are
// read again from their next 0x01 through a push-back buffer of 300 bytes. The receiver is
// identified ("IMHH-119") at the configured baud and then at a fixed list of others, and then
// switched to the configured baud.
//
// The link talks through its own session (linksession.h), which owns the port: every read is
// one bounded exchange of it. The hunt for a packet start passes over at most the bytes that two
// seconds of the line carry; a read passes over at most kZembrelMostPassedOver bytes of damaged
// packets and a wait for a reply at most kZembrelMostOthers packets of other commands; each
// byte comes within the port's receive time-out. A cancel of the session's token ends every
// wait within a poll round, and every pause is the session's, on its clock.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

#include "instdrv/linksession.h"
#include "serialio/llc.h"

enum : uint8_t { kZembrelIdentify = 0x3F, kZembrelBaud = 0x6E, kZembrelFile = 0x46, kZembrelAck = 0x7E };
enum : int {
    kZembrelPushBackMax = 300,
    kZembrelPacketMax = 4 + 255 + 2,
    // Bytes of damaged packets one read passes over before it fails.
    kZembrelMostPassedOver = 4 * kZembrelPacketMax,
    // Packets of other commands a wait for a reply passes over before it fails.
    kZembrelMostOthers = 16,
};

class ZembrelLink {
public:
    ZembrelLink();
    virtual ~ZembrelLink();

    // At the baud, with data bits, parity and stop bits from the settings (each group exactly
    // one bit, else E_FAIL); nothing when already open.
    HRESULT OpenPort(uint32_t baud);
    HRESULT ClosePort();
    // Writes length - 4 into byte 3, empties the receive buffer when asked, sends the bytes
    // and their sum (also after a cancel when asked to). E_INVALIDARG for a length below 4.
    HRESULT SendPacket(uint8_t* packet, int length, bool clearFirst, bool evenWhenCancelled = false);
    HRESULT SendAndWaitAck(uint8_t* packet, int length);
    // One packet of at most largest bytes (without the sum) into buffer (largest + 2 bytes).
    HRESULT ReadPacket(uint8_t* buffer, int largest);
    HRESULT ReadExpected(uint8_t* buffer, int largest, uint8_t id);
    HRESULT WaitAck(uint8_t id);
    HRESULT Identify();
    HRESULT SetReceiverBaud();

    // The baud byte of the 0x6E packet: (baud / 300) OR 0x80, 38400 as 0xFF.
    static uint8_t BaudByte(uint32_t baud);
    // A packet of the id and payload with its sum, as the line carries it.
    static std::string Packet(uint8_t id, const std::string& payload);

    LinkSession& Session() { return session_; }
    // How the last failed read ended: kDone when it failed on what came (a packet of another
    // service, too many damaged packets), else the exchange's result (silence, a cancel, a
    // dead port), after which no further read can succeed.
    LinkResult LastReadEnd() const { return lastReadEnd_; }

    bool portOpen = false;
    int pushBackCount = 0;
    uint8_t pushBack[kZembrelPushBackMax] = {};
    __CDB* port = nullptr; // the session's port while it is open
    DWORD comNumber = 1;
    DWORD portSettings = 0x6A10;

private:
    // count bytes: first from the push-back buffer, the rest in one exchange of the line.
    bool Take(uint8_t* into, int count);
    // Passes over bytes up to a packet start (0x01): in the push-back buffer, then on the line.
    bool HuntStart();
    // The most bytes that the hunt for a packet start passes over: what two seconds carry.
    size_t MostSkipped() const;
    // Whether an exchange ended as asked; otherwise its result is kept as the read's end.
    bool Completed(LinkResult result);

    LinkSession session_;
    LinkResult lastReadEnd_ = LinkResult::kDone;
};
