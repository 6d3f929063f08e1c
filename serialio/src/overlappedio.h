// Overlapped reads and writes of a COM device.
//
// Every transfer has its own overlapped record and event, and a record is never reused while
// its transfer is pending: until it completes, the system may still write the record and read
// the data, so a pending write keeps its own copy of the bytes. Reads are served from a
// receive-ahead buffer that is filled only with bytes the device has already received, so no
// read ever blocks; the buffer also gives the device its one-byte look-ahead.
#pragma once

#include <windows.h>

#include <vector>

namespace serialio {

struct OverlappedTransfer;

class ReceiveAhead {
public:
    ReceiveAhead() = default;
    ReceiveAhead(const ReceiveAhead&) = delete;
    ReceiveAhead& operator=(const ReceiveAhead&) = delete;
    ~ReceiveAhead();

    DWORD Held() const { return end_ - start_; }
    // The next held byte, or -1 when none is held.
    int Front() const { return Held() ? bytes_[start_] : -1; }
    // Moves up to length held bytes into buffer; answers how many moved.
    DWORD Take(void* buffer, DWORD length);
    void Discard() { start_ = end_ = 0; }
    // Reads up to available bytes (the device's input queue) into the free room; false when
    // the system refused the read.
    bool Fill(HANDLE device, DWORD available);
    // Ends a read the system still holds; called before the device handle is closed.
    void Finish(HANDLE device);

private:
    static const DWORD kCapacity = 4096;
    unsigned char bytes_[kCapacity];
    DWORD start_ = 0;
    DWORD end_ = 0;
    OverlappedTransfer* transfer_ = nullptr;
};

class PendingWrites {
public:
    PendingWrites() = default;
    PendingWrites(const PendingWrites&) = delete;
    PendingWrites& operator=(const PendingWrites&) = delete;
    ~PendingWrites();

    // Starts an overlapped write of a copy of the data. written: the bytes the system took,
    // a write still pending counting as wholly written. False when the system refused it.
    bool Start(HANDLE device, const void* data, DWORD length, DWORD* written);
    // Bytes of the writes still pending (completed ones are released first).
    DWORD PendingBytes();
    // True when no further write can be started before one completes.
    bool Full();
    // Lets pending writes finish for up to graceMilliseconds, then cancels the rest; called
    // before the device handle is closed.
    void Finish(HANDLE device, DWORD graceMilliseconds);

private:
    void ReleaseCompleted();
    // Waits up to the time for every pending write, then releases the completed ones.
    void WaitForPending(DWORD milliseconds);
    std::vector<OverlappedTransfer*> pending_;
    std::vector<OverlappedTransfer*> idle_;
};

} // namespace serialio
