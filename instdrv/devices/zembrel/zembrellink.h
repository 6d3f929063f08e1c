// ZembrelLink: the packet link of the Zembrel GPS receiver. Every packet is 0x01, a command
// id, the id XOR 0xFF, the payload length, the payload and the 16-bit sum of all those bytes
// (low byte first). Received packets with a wrong sum, or too long for the reply expected, are
// read again from their next 0x01 through a push-back buffer of 300 bytes. The receiver is
// identified ("IMHH-119") at the configured baud and then at a fixed list of others, and then
// switched to the configured baud. Every read ends early once the transfer cancel flag is set.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

#include "serialio/llc.h"

enum : uint8_t { kZembrelIdentify = 0x3F, kZembrelBaud = 0x6E, kZembrelFile = 0x46, kZembrelAck = 0x7E };
enum : int { kZembrelPushBackMax = 300, kZembrelPacketMax = 4 + 255 + 2 };

class ZembrelLink {
public:
    ZembrelLink();
    virtual ~ZembrelLink();

    // At the baud, with data bits, parity and stop bits from the settings (each group exactly
    // one bit, else E_FAIL); nothing when already open.
    HRESULT OpenPort(uint32_t baud);
    HRESULT ClosePort();
    // Writes length - 4 into byte 3, empties the receive buffer when asked, sends the bytes
    // and their sum. E_INVALIDARG for a length below 4.
    HRESULT SendPacket(uint8_t* packet, int length, bool clearFirst);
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

    bool portOpen = false;
    int pushBackCount = 0;
    uint8_t pushBack[kZembrelPushBackMax] = {};
    __CDB* port = nullptr;
    DWORD comNumber = 1;
    DWORD portSettings = 0x6A10;

protected:
    // Whole seconds of the wall clock for the 2 s wait for a packet start; a test puts its
    // own clock in.
    virtual uint32_t Seconds();
    // A wait with no port to wait on; a test moves its own clock instead.
    virtual void Pause(DWORD milliseconds) { Sleep(milliseconds); }

private:
    bool ReadByte(uint8_t* byte);
};
