// The scripted driver port and the test clock; see scripted_driver.h.
#include "scripted_driver.h"

#include "waits.h"
#include "serialio/llc.h"

#include <algorithm>

namespace serialio_test {
namespace {

// Shared by the wait hooks, the script functions and TestClock, so arrivals and timeouts are
// measured on one clock; it does not follow real time.
DWORD clockNow = 1000;
int pauseCount = 0;

DWORD ClockTickCount() {
    return clockNow;
}
void ClockPause() {
    ++clockNow;
    ++pauseCount;
}
const serialio::WaitHooks kTestHooks = {ClockTickCount, ClockPause};

// The cast is unchecked: the script functions may be called only on ports made by
// NewScriptedDriverPort, which is what puts them into the operation table.
ScriptedDriverPort* Script(serialio::DriverPort* port) {
    return static_cast<ScriptedDriverPort*>(port);
}

int Fail(serialio::DriverPort* port, int code) {
    port->status = code;
    return code;
}

// An arrival whose bytes have all been read, or that was fed an empty string, has nothing left to
// deliver. Dropping it first lets the callers index bytes[0] of a front entry without a code.
void DropEmptyArrivals(ScriptedDriverPort* port) {
    while (!port->input.empty() && port->input.front().code == 0 && port->input.front().bytes.empty())
        port->input.pop_front();
}

// Just the front arrival is looked at, so input must be queued in time order: an entry due at 1050
// holds back one behind it that is due at 1010.
int ScriptGetByte(serialio::DriverPort* base) {
    ScriptedDriverPort* port = Script(base);
    DropEmptyArrivals(port);
    if (port->input.empty() || port->input.front().at > clockNow) return LLC_ERR_NO_DATA;
    ScriptedDriverPort::Arrival& next = port->input.front();
    if (next.code != 0) {
        int code = next.code;
        // The failure is removed before it is reported, so it strikes one read and the next read
        // goes on with what was queued behind it.
        port->input.pop_front();
        return Fail(port, code);
    }
    // The unsigned cast keeps byte 0xFF as 255; as a negative number it would look like an error
    // code.
    unsigned char byte = static_cast<unsigned char>(next.bytes[0]);
    next.bytes.erase(0, 1);
    return byte;
}

// A failure that is due reads as no data and stays queued, so the next ScriptGetByte still reports
// it.
int ScriptPeekByte(serialio::DriverPort* base) {
    ScriptedDriverPort* port = Script(base);
    DropEmptyArrivals(port);
    if (port->input.empty() || port->input.front().at > clockNow || port->input.front().code != 0)
        return LLC_ERR_NO_DATA;
    return static_cast<unsigned char>(port->input.front().bytes[0]);
}

// Takes bytes one at a time through ScriptGetByte until the block is full or nothing more is due.
// A short block still returns 0, with its length in count; on a failure, count keeps the bytes
// already stored in the buffer.
int ScriptReadBlock(serialio::DriverPort* base, void* buffer, int length) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    base->count = 0;
    while (base->count < length) {
        int byte = ScriptGetByte(base);
        if (byte == LLC_ERR_NO_DATA) break;
        if (byte < 0) return byte;
        bytes[base->count++] = static_cast<unsigned char>(byte);
    }
    return base->count > 0 ? 0 : LLC_ERR_NO_DATA;
}

// Room that the script frees up by now joins the transmit room.
void TakeFreedRoom(ScriptedDriverPort* port) {
    for (auto& freed : port->roomFreedAt) {
        if (freed.second && freed.first <= clockNow) {
            port->transmitRoom += freed.second;
            // Zeroing the amount makes the entry count once, however often the room is asked for
            // afterwards.
            freed.second = 0;
        }
    }
}

// Takes what fits and reports the rest as a full queue: with room for 3, a write of 5 appends 3
// bytes to sent, sets count to 3 and fails with LLC_ERR_TX_FULL. A writeCode fails the write
// before anything is taken.
int ScriptWriteBlock(serialio::DriverPort* base, const void* data, int length) {
    ScriptedDriverPort* port = Script(base);
    port->count = 0;
    if (port->writeCode) return Fail(port, port->writeCode);
    TakeFreedRoom(port);
    int amount = std::min(length, port->transmitRoom);
    port->sent.append(static_cast<const char*>(data), amount);
    port->transmitRoom -= amount;
    port->count = amount;
    return amount == length ? 0 : Fail(port, LLC_ERR_TX_FULL);
}

int ScriptPutByte(serialio::DriverPort* base, int byte) {
    unsigned char value = static_cast<unsigned char>(byte);
    return ScriptWriteBlock(base, &value, 1);
}

int ScriptClose(serialio::DriverPort* base) {
    ScriptedDriverPort* port = Script(base);
    // The flag lives outside the port, so a test can still read it once the port is deleted below.
    // The port is unlinked first, so the device layer's list does not keep a freed entry.
    if (port->closedFlag) *port->closedFlag = true;
    serialio::UnlinkDriverPort(port);
    delete port;
    return 0;
}

// The settings are recorded even when setLineResult is a failure, so a test can see what was asked
// for; status takes the result in both cases, 0 included.
int ScriptSetLine(serialio::DriverPort* base, long baud, char parity, int dataBits, int stopBits) {
    ScriptedDriverPort* port = Script(base);
    ++port->setLineCalls;
    port->lineBaud = baud;
    port->lineParity = parity;
    port->lineDataBits = dataBits;
    port->lineStopBits = stopBits;
    port->status = port->setLineResult;
    return port->status;
}

// setting selects which of the three flow members to store into. With a flowResult the member
// keeps its earlier value, which is -1 if that kind of flow was never set.
int ScriptFlow(serialio::DriverPort* base, int on, int ScriptedDriverPort::*setting) {
    ScriptedDriverPort* port = Script(base);
    if (port->flowResult) return Fail(port, port->flowResult);
    port->*setting = on;
    return 0;
}
int ScriptXonXoff(serialio::DriverPort* base, int on) {
    return ScriptFlow(base, on, &ScriptedDriverPort::xonXoff);
}
int ScriptRtsCts(serialio::DriverPort* base, int on) {
    return ScriptFlow(base, on, &ScriptedDriverPort::rtsCts);
}
int ScriptDtrDsr(serialio::DriverPort* base, int on) {
    return ScriptFlow(base, on, &ScriptedDriverPort::dtrDsr);
}

int ScriptRxUsed(serialio::DriverPort* base) {
    ScriptedDriverPort* port = Script(base);
    if (port->rxUsedOverride < 0) return Fail(port, port->rxUsedOverride);
    return port->Available();
}
int ScriptRxFree(serialio::DriverPort* base) {
    return 1050 - Script(base)->Available();
}
// Writes add to sent and no script function takes from it, so the count grows until the test
// itself clears the string.
int ScriptTxUsed(serialio::DriverPort* base) {
    return static_cast<int>(Script(base)->sent.size());
}
int ScriptTxFree(serialio::DriverPort* base) {
    TakeFreedRoom(Script(base));
    return Script(base)->transmitRoom;
}

int ScriptModemStatus(serialio::DriverPort* base) {
    ScriptedDriverPort* port = Script(base);
    return port->modemBits < 0 ? Fail(port, port->modemBits) : port->modemBits;
}

// What the next creation hands out, set through ScriptedCreation and used up by CreateFromScript;
// being file-wide, it allows for one ScriptedCreation at a time.
ScriptedDriverPort* nextPort = nullptr;
int nextStatus = 0;
enum class NextKind { kScripted, kGeneric, kNoMemory } nextKind = NextKind::kGeneric;
std::vector<ScriptedCreation::Request> requests;

serialio::DriverPort* CreateFromScript(int portIndex, long baud, char parity, int dataBits, int stopBits) {
    // Recorded before the outcome is chosen, so a creation that ends without memory shows up in
    // Requests too.
    requests.push_back({portIndex, baud, parity, dataBits, stopBits, serialio::NextReceiveQueueSize(),
                        serialio::NextTransmitQueueSize()});
    serialio::DriverPort* port = nullptr;
    switch (nextKind) {
    case NextKind::kNoMemory:
        break;
    case NextKind::kGeneric:
        port = serialio::NewDriverPort();
        break;
    case NextKind::kScripted:
        port = nextPort;
        if (port) {
            // Going through the table records the line settings in the port and counts as one
            // setLine call. The status is then setLineResult, unless Next was given a nonzero
            // status, which wins.
            port->ops.setLine(port, baud, parity, dataBits, stopBits);
            port->status = nextStatus ? nextStatus : port->status;
        }
        break;
    }
    if (port) {
        port->portIndex = portIndex;
        if (nextKind != NextKind::kScripted) port->status = nextStatus;
    }
    // The script covers one creation, and later ones get a generic port again. Clearing nextPort
    // also hands the port over: the destructor of ScriptedCreation would otherwise close it a
    // second time.
    nextPort = nullptr;
    nextStatus = 0;
    nextKind = NextKind::kGeneric;
    return port;
}

} // namespace

// Time and pause count start afresh, so arrival times in a test can be written against a start of
// 1000.
TestClock::TestClock() {
    clockNow = 1000;
    pauseCount = 0;
    serialio::SetWaitHooks(&kTestHooks);
}
TestClock::~TestClock() {
    serialio::SetWaitHooks(nullptr);
}
DWORD TestClock::Now() {
    return clockNow;
}
void TestClock::Advance(DWORD milliseconds) {
    clockNow += milliseconds;
}
int TestClock::Pauses() {
    return pauseCount;
}

// Counts what reads could take now, up to the first later arrival or failure. With "ab", a failure
// and "cd" all due the result is 2, then 1 once "ab" is read, then 2 after the failure is taken.
int ScriptedDriverPort::Available() const {
    int bytes = 0;
    for (const Arrival& arrival : input) {
        if (arrival.at > clockNow) break;
        if (arrival.code != 0) return bytes > 0 ? bytes : 1; // the failing read is reached next
        bytes += static_cast<int>(arrival.bytes.size());
    }
    return bytes;
}

ScriptedDriverPort* NewScriptedDriverPort() {
    // The port has to come from new, because ScriptClose deletes it. InitDriverPort runs before
    // the table is filled, so the scripted operations are the ones that remain.
    ScriptedDriverPort* port = new ScriptedDriverPort;
    serialio::InitDriverPort(port);
    port->kind = 99;
    serialio::DriverOps& ops = port->ops;
    ops.getByte = ScriptGetByte;
    ops.peekByte = ScriptPeekByte;
    ops.putByte = ScriptPutByte;
    ops.close = ScriptClose;
    ops.setLine = ScriptSetLine;
    ops.xonXoffFlow = ScriptXonXoff;
    ops.rtsCtsFlow = ScriptRtsCts;
    ops.dtrDsrFlow = ScriptDtrDsr;
    ops.txFree = ScriptTxFree;
    ops.txUsed = ScriptTxUsed;
    ops.rxFree = ScriptRxFree;
    ops.rxUsed = ScriptRxUsed;
    ops.writeBlock = ScriptWriteBlock;
    ops.readBlock = ScriptReadBlock;
    ops.modemStatus = ScriptModemStatus;
    return port;
}

ScriptedCreation::ScriptedCreation() {
    requests.clear();
    nextKind = NextKind::kGeneric;
    serialio::SetDriverPortCreator(CreateFromScript);
}
ScriptedCreation::~ScriptedCreation() {
    // A scripted port that no creation took is closed here, so no test leaves it behind.
    if (nextKind == NextKind::kScripted && nextPort) nextPort->ops.close(nextPort);
    nextPort = nullptr;
    nextKind = NextKind::kGeneric;
    serialio::SetDriverPortCreator(nullptr);
}

// Ownership of the port passes to the creation that takes it or, if none does, to the destructor
// of ScriptedCreation.
void ScriptedCreation::Next(ScriptedDriverPort* port, int status) {
    nextKind = NextKind::kScripted;
    nextPort = port;
    nextStatus = status;
}
void ScriptedCreation::NextGeneric(int status) {
    nextKind = NextKind::kGeneric;
    nextStatus = status;
}
void ScriptedCreation::NextNoMemory() {
    nextKind = NextKind::kNoMemory;
}

// The reference is to the file-wide list: another creation may move its elements, and the next
// ScriptedCreation clears it.
const std::vector<ScriptedCreation::Request>& ScriptedCreation::Requests() const {
    return requests;
}

} // namespace serialio_test
