// A driver port whose received bytes, modem lines, transmit room and failures follow a
// script on a test clock, plugged into the device layer through its operation table; and the
// test clock itself (SetWaitHooks), which moves one millisecond at every pause of a wait.
#pragma once

#include "driverport.h"

#include <windows.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace serialio_test {

// The test clock: waits read it, and every pause between attempts moves it on by 1 ms.
class TestClock {
public:
    TestClock();
    ~TestClock();
    static DWORD Now();
    static void Advance(DWORD milliseconds);
    static int Pauses();
};

struct ScriptedDriverPort : serialio::DriverPort {
    struct Arrival {
        DWORD at;          // test-clock time from which the bytes are there
        std::string bytes; // empty with a code: the read fails once with it
        int code;
    };
    std::deque<Arrival> input;
    std::string sent;                               // every byte written
    int transmitRoom = 1 << 20;                     // bytes the next writes may take
    std::vector<std::pair<DWORD, int>> roomFreedAt; // (time, bytes) the queue frees up
    int modemBits = 0;                              // MS_* bits, or a negative code
    int rxUsedOverride = 0;                         // a negative code for the received count
    int setLineResult = 0;
    int flowResult = 0;
    int writeCode = 0; // a code other than -9 for every write
    // What the port layer asked for.
    long lineBaud = 0;
    char lineParity = 0;
    int lineDataBits = 0;
    int lineStopBits = 0;
    int setLineCalls = 0;
    int xonXoff = -1, rtsCts = -1, dtrDsr = -1;
    bool* closedFlag = nullptr; // set when the port is closed

    // Bytes arriving at a test-clock time (now or later).
    void Feed(DWORD at, const std::string& bytes) { input.push_back({at, bytes, 0}); }
    void FailRead(DWORD at, int code) { input.push_back({at, std::string(), code}); }
    void FreeRoomAt(DWORD at, int bytes) { roomFreedAt.push_back({at, bytes}); }
    int Available() const;
};

// A new scripted driver port, linked into the device layer's list like any driver port.
ScriptedDriverPort* NewScriptedDriverPort();

// Makes the port layer create its driver ports through the script: the next creation hands
// out the port given here (null: no memory) with the given status; the creation's arguments
// are kept. Destroying the object restores the COM driver.
class ScriptedCreation {
public:
    ScriptedCreation();
    ~ScriptedCreation();
    // The port of the next creation; a generic port (every operation -24) when none is set.
    void Next(ScriptedDriverPort* port, int status = 0);
    void NextGeneric(int status = 0);
    void NextNoMemory();

    struct Request {
        int portIndex;
        long baud;
        char parity;
        int dataBits;
        int stopBits;
        uint32_t receiveQueue;
        uint32_t transmitQueue;
    };
    const std::vector<Request>& Requests() const;
};

} // namespace serialio_test
