// CommPort: opening, parameters, timed waits and the byte, line and buffer operations of a
// port on a COM device.
#include "commport.h"

#include "portlist.h"
#include "timedops.h"
#include "waits.h"

#include <string.h>
#include <new>

namespace serialio {
namespace {

// The parameter record of a port for the caller's record: zero fields take their defaults.
LlcPortParams WithDefaults(const LlcPortParams& record) {
    // Only zero counts as not given; a negative value passes through unchanged. Parity 0 becomes
    // 1, which ParityLetter turns into 'E'.
    LlcPortParams filled = record;
    if (!filled.baud) filled.baud = 38400;
    if (!filled.dataBits) filled.dataBits = 8;
    if (!filled.parity) filled.parity = 1;
    if (!filled.stopBits) filled.stopBits = 1;
    if (!filled.spareTimeout) filled.spareTimeout = 5000;
    if (!filled.sendTimeout) filled.sendTimeout = 3000;
    if (!filled.receiveTimeout) filled.receiveTimeout = 3000;
    if (!filled.receiveQueueSize) filled.receiveQueueSize = 1050;
    if (!filled.transmitQueueSize) filled.transmitQueueSize = 1050;
    return filled;
}

// A zero idle procedure in a record leaves the port's current one.
void KeepIdleProcUnlessGiven(LlcPortParams* filled, const LlcPortParams& current) {
    // Procedure and user data travel as a pair: user data in a record without a procedure is
    // dropped in favour of the current pair.
    if (!filled->idleProc) {
        filled->idleProc = current.idleProc;
        filled->idleUserData = current.idleUserData;
    }
}

} // namespace

char ParityLetter(int32_t parityCode) {
    switch (parityCode) {
    case 2:
        return 'O';
    case 3:
        return 'N';
    default:
        return 'E';
    }
}

__CDB* OpenCommPort(LlcPortParams* record) {
    const int32_t index = record->portIndex;
    // A slot holds 1 while its port is free; a successful open sets it to 0 and Close puts the 1
    // back.
    if (SlotValue(index) != 1) {
        record->error = LLC_ERR_PORT_IN_USE;
        return nullptr;
    }
    CommPort* port = new (std::nothrow) CommPort;
    if (!port) {
        record->error = LLC_ERR_NO_PORT_MEMORY;
        return nullptr;
    }
    LinkPort(port);

    LlcPortParams filled = WithDefaults(*record);
    KeepIdleProcUnlessGiven(&filled, port->parameters);
    filled.error = 0;
    memset(filled.reserved56, 0, sizeof filled.reserved56);
    port->parameters = filled;

    // The COM driver fetches these sizes while it opens the device, so they must be set before the
    // driver port is created.
    SetNextQueueSizes(static_cast<uint32_t>(filled.receiveQueueSize),
                      static_cast<uint32_t>(filled.transmitQueueSize));
    DriverPort* driver =
        CreateDriverPort(index, filled.baud, ParityLetter(filled.parity), filled.dataBits, filled.stopBits);
    port->driver = driver;
    // A driver port can come back non-null and still have failed: a missing COM port gives one
    // whose status is LLC_ERR_NO_SUCH_PORT. Null means that memory ran out.
    const int code = driver ? driver->status : LLC_ERR_NO_MEMORY;
    if (code != 0) {
        // The code was copied to a local because both the driver port and the port object are gone
        // by the time it goes into the caller's record.
        port->Record(code);
        if (driver) driver->ops.clearStatus(driver);
        port->Close();
        DestroyPort(port);
        record->error = code;
        return nullptr;
    }
    port->status = 0;
    // The slot is taken only now, when nothing can fail any more.
    SetSlot(index, 0);
    record->error = port->parameters.error;
    return port->Handle();
}

int CommPort::ChangeParameters(const LlcPortParams& record) {
    if (!driver) return NoDevice(0);
    LlcPortParams filled = WithDefaults(record);
    KeepIdleProcUnlessGiven(&filled, parameters);
    filled.portIndex = parameters.portIndex;
    filled.error = parameters.error;
    parameters = filled;
    // Only the line settings reach the device here; changed queue sizes are merely stored, since
    // the driver hands them to the system at opening.
    int result = driver->ops.setLine(driver, filled.baud, ParityLetter(filled.parity), filled.dataBits,
                                     filled.stopBits);
    if (result != 0) return Fail(result);
    // The stored record is the caller's own, zero fields included; the port keeps its index.
    parameters = record;
    // Close frees the slot by this index, so a different index in the caller's record must not
    // replace it.
    parameters.portIndex = filled.portIndex;
    return 1;
}

void CommPort::Close() {
    if (driver) {
        driver->ops.close(driver);
        // The driver's close has freed the driver port; with the pointer null, later operations
        // take their no-driver path and a second Close skips the driver.
        driver = nullptr;
    }
    SetSlot(parameters.portIndex, 1);
}

int CommPort::Fail(int result) {
    // The driver's status wins over the result. If a queue query is refused with
    // ERROR_ACCESS_DENIED, status and result are both -3 and -3 is recorded; a non-negative result
    // with a clear status records 0.
    int code = driver->status != 0 ? driver->status : (result < 0 ? result : 0);
    Record(code);
    driver->ops.clearStatus(driver);
    return 0;
}

int CommPort::FailWithDriverStatus() {
    Record(driver->status);
    driver->ops.clearStatus(driver);
    return 0;
}

int CommPort::NoDevice(int result) {
    Record(LLC_ERR_BAD_PORT);
    return result;
}

bool CommPort::IsStillOpen() {
    // Asks the port list instead of a flag in the object, because a callback or a dispatched
    // message may have closed the port.
    return FindPort(Handle()) == this;
}

int CommPort::ByteAvailable() {
    if (!driver) return NoDevice(0);
    int received = driver->ops.rxUsed(driver);
    if (received < 0) return Fail(received);
    return received >= 1 ? 1 : 0;
}

int CommPort::SendBreak(uint32_t milliseconds) {
    if (!driver) return 0;
    int result = driver->ops.breakLine(driver, milliseconds);
    // The driver port vanished while the break was being timed, so Fail, which reads the driver's
    // status, must not run.
    if (result == kDriverPortGone) return 0;
    return result == 0 ? 1 : Fail(result);
}

int CommPort::PeekByte(unsigned char* byte) {
    if (!driver) return NoDevice(0);
    int next = driver->ops.peekByte(driver);
    if (next >= 0) {
        *byte = static_cast<unsigned char>(next);
        return 1;
    }
    // An empty queue is an ordinary answer and records nothing; other negative codes are device
    // failures. The caller's byte is written only when the answer is 1.
    return next == LLC_ERR_NO_DATA ? 0 : Fail(next);
}

int CommPort::GetByte(unsigned char* byte) {
    if (!driver) return NoDevice(0);
    int received = driver->ops.rxUsed(driver);
    if (received < 0) return Fail(received);
    if (received == 0) return 0;
    int next = driver->ops.getByte(driver);
    if (next >= 0) {
        *byte = static_cast<unsigned char>(next);
        return 1;
    }
    return next == LLC_ERR_NO_DATA ? 0 : Fail(next);
}

int CommPort::SendByte(int byte) {
    if (!driver) return NoDevice(0);
    // The mask keeps the low eight bits, so -1 goes out as 0xFF.
    int result = TimedPutByte(driver, byte & 0xFF, parameters.sendTimeout);
    if (result == kDriverPortGone) return 0;
    return result == 0 ? 1 : FailWithDriverStatus();
}

int CommPort::SendLine(const char* text) {
    if (!driver) return NoDevice(0);
    int result = TimedWriteText(driver, text, kLineEndCrLf, parameters.sendTimeout);
    if (result == kDriverPortGone) return 0;
    return result == 0 ? 1 : FailWithDriverStatus();
}

int CommPort::GetLine(char* buffer, int size) {
    if (!driver) return NoDevice(0);
    int result = TimedReadLine(driver, buffer, size, kLineEndCrLf, parameters.receiveTimeout);
    if (result == kDriverPortGone) return 0;
    if (result == 0) return driver->count;
    if (result == LLC_ERR_NO_DATA) return 0; // time-out: the partial line stays in the buffer
    return Fail(result);
}

bool CommPort::IdleRound() {
    if (parameters.idleProc) {
        int goOn = parameters.idleProc(Handle(), parameters.idleUserData);
        // This test comes straight after the call, before anything else of the port is used. Both
        // endings answer false, so TimedWait asks IsStillOpen again to tell them apart.
        if (!IsStillOpen()) return false;
        if (goOn == 0) return false;
    } else {
        DispatchOneMessage();
        if (!IsStillOpen()) return false;
    }
    // After a dispatched message too: the clock must move on however many messages come.
    PauseBetweenAttempts();
    return true;
}

// The time-out is tested after the attempt and the idle round, so even a zero time-out gets one
// attempt, and none follows the round that crosses the limit. The conversion to unsigned makes a
// time-out of -1 last 4294967295 ms, about 49 days.
template <class Attempt>
int CommPort::TimedWait(Attempt attempt) {
    const DWORD timeout = static_cast<uint32_t>(parameters.receiveTimeout);
    const DWORD start = TickCount();
    for (;;) {
        const int moved = attempt();
        if (moved > 0) {
            // Earlier attempts may have left LLC_ERR_TX_FULL in the driver's status; left there,
            // it would be recorded by a later Fail in place of that call's own result.
            driver->ops.clearStatus(driver);
            return 1;
        }
        // A device that failed (gone, broken) will not move the byte later: its code is kept.
        if (moved < 0) return Fail(moved);
        if (!IdleRound()) {
            if (!IsStillOpen()) return 0; // closed by a call during the idle round: not touched again
            break;
        }
        if (Elapsed(start) >= timeout) break;
    }
    // Not moving yet is no failure: no code is recorded.
    driver->ops.clearStatus(driver);
    return 0;
}

int CommPort::TimedGetAttempt(unsigned char* byte) {
    const int received = driver->ops.rxUsed(driver);
    // Passes on both 0 (nothing yet) and a negative code, which TimedWait treats differently.
    if (received <= 0) return received;
    const int next = driver->ops.getByte(driver);
    if (next == LLC_ERR_NO_DATA) return 0;
    if (next < 0) return next;
    *byte = static_cast<unsigned char>(next);
    return 1;
}

int CommPort::TimedPutAttempt(int byte) {
    const int result = driver->ops.putByte(driver, byte & 0xFF);
    if (result == 0) return 1;
    // A full queue becomes 0, so TimedWait tries again; any other code ends the wait.
    return result == LLC_ERR_TX_FULL ? 0 : result;
}

int CommPort::GetByteTimed(unsigned char* byte) {
    if (!driver) return NoDevice(0);
    return TimedWait([&] { return TimedGetAttempt(byte); });
}

int CommPort::SendByteTimed(int byte) {
    if (!driver) return NoDevice(0);
    return TimedWait([&] { return TimedPutAttempt(byte); });
}

int CommPort::GetBuffer(unsigned char* buffer, int count) {
    if (!driver) return NoDevice(-1);
    // Each byte has the whole receive time-out to itself: 10 bytes at 3000 ms can take nearly 30
    // seconds. After a 0, the bytes already taken are in the buffer and no longer in the driver.
    for (int i = 0; i < count; ++i) {
        if (!TimedWait([&] { return TimedGetAttempt(buffer + i); })) return 0;
    }
    return 1;
}

int CommPort::SendBuffer(const unsigned char* data, int count) {
    if (!driver) return NoDevice(-1);
    // As many bytes at a time as the transmit queue takes; the wait for room is the one of a
    // single byte: it starts afresh whenever bytes moved.
    int sent = 0;
    while (sent < count) {
        const int sentBefore = sent;
        bool moved = TimedWait([&] {
            const int result = driver->ops.writeBlock(driver, data + sent, count - sent);
            // The count matters even when the result is an error. With 2500 bytes and 1050 free,
            // the driver can take 1050 and still answer LLC_ERR_TX_FULL; sent becomes 1050, the
            // attempt counts as moved, and the next one offers the remaining 1450.
            sent += driver->count > 0 ? driver->count : 0;
            if (sent > sentBefore) return 1;
            return result == LLC_ERR_TX_FULL ? 0 : result;
        });
        if (!moved) return 0;
    }
    return 1;
}

void CommPort::Delay(uint32_t milliseconds) {
    const DWORD start = TickCount();
    while (Elapsed(start) < milliseconds) {
        // False may mean that the port was closed during the round, so nothing of the object is
        // touched after it.
        if (!IdleRound()) return;
    }
}

int CommPort::Switch(int (*DriverOps::*operation)(DriverPort*, int), int on) {
    if (!driver) return NoDevice(0);
    int result = (driver->ops.*operation)(driver, on);
    return result == 0 ? 1 : Fail(result);
}

int CommPort::LineStatus(LlcLineStatus* lines) {
    if (!driver) return NoDevice(0);
    int bits = driver->ops.modemStatus(driver);
    if (bits < 0) return Fail(bits);
    // The fields receive the raw mask bits, not 1: status 0x30 gives carrierDetect 0, clearToSend
    // 16 and dataSetReady 32. Callers should test for non-zero.
    lines->carrierDetect = bits & 0x80;
    lines->clearToSend = bits & 0x10;
    lines->dataSetReady = bits & 0x20;
    return 1;
}

int CommPort::Count(int (*DriverOps::*operation)(DriverPort*)) {
    if (!driver) return NoDevice(0);
    int bytes = (driver->ops.*operation)(driver);
    // A 0 can be a true count or a failure; only the recorded code tells them apart.
    return bytes >= 0 ? bytes : Fail(bytes);
}

int CommPort::ClearTransmit() {
    if (!driver) return NoDevice(0);
    int result = driver->ops.purgeTx(driver);
    return result == 0 ? 1 : Fail(result);
}

int CommPort::ClearReceive() {
    if (!driver) return NoDevice(0);
    int result = DrainReceive(driver);
    return result == 0 ? 1 : Fail(result);
}

uint32_t CommPort::SetIdleProc(LlcIdleProc idleProc, uint32_t userData) {
    // IdleRound reads this field afresh every round, so a change made during a wait applies from
    // the next round; null switches to dispatching messages.
    parameters.idleProc = idleProc;
    parameters.idleUserData = idleProc ? userData : 0;
    return userData;
}

} // namespace serialio
