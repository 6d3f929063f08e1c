// CommPort: a port object on a COM port, over the driver port it owns.
//
// Timed gets and sends of single bytes wait here, calling the port's idle procedure between
// attempts (0 ends the wait) or dispatching one message; line reads and writes wait in the
// device layer, which dispatches messages but never calls the idle procedure. A byte that has
// not moved yet (nothing received, the transmit queue full) is waited for; a device that
// failed ends the wait at once with its code recorded, for the caller's message.
#pragma once

#include "driverport.h"
#include "portbase.h"

namespace serialio {

class CommPort final : public PortBase {
public:
    DriverPort* driver = nullptr; // owned; null once closed

    int IsFilePort() override { return 0; }
    void Close() override;
    int ByteAvailable() override;
    int SendBreak(uint32_t milliseconds) override;
    int PeekByte(unsigned char* byte) override;
    int GetByte(unsigned char* byte) override;
    int SendByte(int byte) override;
    int SendLine(const char* text) override;
    int GetLine(char* buffer, int size) override;
    int GetBuffer(unsigned char* buffer, int count) override;
    int SendBuffer(const unsigned char* data, int count) override;

    // Waits up to the receive time-out for one byte.
    int GetByteTimed(unsigned char* byte);
    // Retries one byte up to the receive time-out.
    int SendByteTimed(int byte);
    // Waits the time; the idle procedure may end it early.
    void Delay(uint32_t milliseconds);

    int EnableXonXoff(int on) { return Switch(&DriverOps::xonXoffFlow, on); }
    int EnableRtsCts(int on) { return Switch(&DriverOps::rtsCtsFlow, on); }
    int EnableDtrDsr(int on) { return Switch(&DriverOps::dtrDsrFlow, on); }
    int LineStatus(LlcLineStatus* lines);
    int TransmitFree() { return Count(&DriverOps::txFree); }
    int TransmitWaiting() { return Count(&DriverOps::txUsed); }
    int ReceiveFree() { return Count(&DriverOps::rxFree); }
    int ReceiveWaiting() { return Count(&DriverOps::rxUsed); }
    int ClearTransmit();
    int ClearReceive();
    uint32_t SetIdleProc(LlcIdleProc idleProc, uint32_t userData);
    // New line settings and parameters for a validated record: 1, or 0 with the code recorded.
    int ChangeParameters(const LlcPortParams& record);

private:
    // A flow-control switch of the driver: 1, or 0 on the error path.
    int Switch(int (*DriverOps::*operation)(DriverPort*, int), int on);
    // A queue count of the driver, or 0 on the error path.
    int Count(int (*DriverOps::*operation)(DriverPort*));
    // Common error path: the driver's status (or else the failing result) becomes the status
    // and, when negative, the last error; the driver's status is cleared. Answers 0.
    int Fail(int result);
    // The same with the driver's status alone, for the timed writes whose time-out is no error.
    int FailWithDriverStatus();
    // Without a driver port: -2 as status and last error; answers the given result.
    int NoDevice(int result);
    // One idle round between attempts; false when the wait must end (idle procedure answered
    // 0, or a call during the round closed this port).
    bool IdleRound();
    bool IsStillOpen();
    // Attempts until one moves its byte (1), the receive time-out passes or the idle round ends
    // the wait (0, no code), or an attempt meets a failed device (0, its code recorded). An
    // attempt answers 1 moved, 0 not yet, or the driver's negative code.
    template <class Attempt>
    int TimedWait(Attempt attempt);
    int TimedGetAttempt(unsigned char* byte);
    int TimedPutAttempt(int byte);
};

// Opens a COM port for a validated record: the handle, or null with the code in record->error.
__CDB* OpenCommPort(LlcPortParams* record);

// The parity letter of a parity code: 1 E, 2 O, 3 N, anything else E.
char ParityLetter(int32_t parityCode);

} // namespace serialio
