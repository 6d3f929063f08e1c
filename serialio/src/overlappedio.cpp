// Overlapped transfers with one record and one event each; see overlappedio.h.
#include "overlappedio.h"

#include <string.h>
#include <algorithm>
#include <new>

namespace serialio {

struct OverlappedTransfer {
    OVERLAPPED overlapped;
    HANDLE event = nullptr;
    std::vector<unsigned char> data;
    DWORD length = 0;
    bool pending = false;

    ~OverlappedTransfer() {
        if (event) CloseHandle(event);
    }
    bool Prepare(DWORD size) {
        if (!event) event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (!event) return false;
        if (data.size() < size) data.resize(size);
        memset(&overlapped, 0, sizeof overlapped);
        ResetEvent(event);
        overlapped.hEvent = event;
        length = size;
        pending = false;
        return true;
    }
    bool Completed() const { return !pending || HasOverlappedIoCompleted(&overlapped); }
};

namespace {

// A read or write the system holds past this, even after its cancel, has its memory left to
// the system rather than freed under it.
const DWORD kCancelWaitMilliseconds = 1000;
// Reads ask only for bytes that have arrived, so they complete at once; this only bounds a
// device that does not.
const DWORD kReadWaitMilliseconds = 200;
// At most this many writes are pending at once (and MsgWait-style waits take at most 64).
const size_t kMostPendingWrites = MAXIMUM_WAIT_OBJECTS;

// Waits for a pending transfer; cancels it when it does not end in time. Answers the bytes it
// moved, and false (transfer still held by the system) when even the cancel did not end it.
bool AwaitTransfer(HANDLE device, OverlappedTransfer* transfer, DWORD waitMilliseconds, DWORD* moved) {
    *moved = 0;
    if (WaitForSingleObject(transfer->event, waitMilliseconds) != WAIT_OBJECT_0) {
        CancelIo(device);
        if (WaitForSingleObject(transfer->event, kCancelWaitMilliseconds) != WAIT_OBJECT_0) return false;
    }
    transfer->pending = false;
    GetOverlappedResult(device, &transfer->overlapped, moved, FALSE);
    return true;
}

} // namespace

ReceiveAhead::~ReceiveAhead() {
    delete transfer_;
}

DWORD ReceiveAhead::Take(void* buffer, DWORD length) {
    DWORD moved = std::min(length, Held());
    memcpy(buffer, bytes_ + start_, moved);
    start_ += moved;
    if (start_ == end_) start_ = end_ = 0;
    return moved;
}

bool ReceiveAhead::Fill(HANDLE device, DWORD available) {
    if (start_ > 0) {
        memmove(bytes_, bytes_ + start_, Held());
        end_ -= start_;
        start_ = 0;
    }
    DWORD wanted = std::min(available, kCapacity - end_);
    if (wanted == 0) return true;
    if (!transfer_) transfer_ = new (std::nothrow) OverlappedTransfer;
    if (!transfer_ || !transfer_->Prepare(wanted)) return false;

    DWORD moved = 0;
    if (ReadFile(device, transfer_->data.data(), wanted, &moved, &transfer_->overlapped)) {
        // Completed at once; the record's own count is the one to trust.
        GetOverlappedResult(device, &transfer_->overlapped, &moved, FALSE);
    } else if (GetLastError() == ERROR_IO_PENDING) {
        transfer_->pending = true;
        if (!AwaitTransfer(device, transfer_, kReadWaitMilliseconds, &moved)) {
            transfer_ = nullptr; // still the system's: never freed, never reused
            return false;
        }
    } else {
        return false;
    }
    moved = std::min(moved, wanted);
    memcpy(bytes_ + end_, transfer_->data.data(), moved);
    end_ += moved;
    return true;
}

void ReceiveAhead::Finish(HANDLE device) {
    if (transfer_ && !transfer_->Completed()) {
        DWORD moved;
        if (!AwaitTransfer(device, transfer_, 0, &moved)) transfer_ = nullptr;
    }
}

PendingWrites::~PendingWrites() {
    for (OverlappedTransfer* transfer : idle_)
        delete transfer;
    // Writes still pending here were left to the system by Finish; their memory stays.
}

void PendingWrites::ReleaseCompleted() {
    auto done = std::stable_partition(pending_.begin(), pending_.end(),
                                      [](OverlappedTransfer* transfer) { return !transfer->Completed(); });
    for (auto it = done; it != pending_.end(); ++it) {
        (*it)->pending = false;
        idle_.push_back(*it);
    }
    pending_.erase(done, pending_.end());
}

bool PendingWrites::Full() {
    ReleaseCompleted();
    return pending_.size() >= kMostPendingWrites;
}

DWORD PendingWrites::PendingBytes() {
    ReleaseCompleted();
    DWORD bytes = 0;
    for (OverlappedTransfer* transfer : pending_)
        bytes += transfer->length;
    return bytes;
}

bool PendingWrites::Start(HANDLE device, const void* data, DWORD length, DWORD* written) {
    *written = 0;
    OverlappedTransfer* transfer = nullptr;
    if (!idle_.empty()) {
        transfer = idle_.back();
        idle_.pop_back();
    } else {
        transfer = new (std::nothrow) OverlappedTransfer;
    }
    if (!transfer || !transfer->Prepare(length)) {
        if (transfer) idle_.push_back(transfer);
        return false;
    }
    memcpy(transfer->data.data(), data, length);

    DWORD moved = 0;
    if (WriteFile(device, transfer->data.data(), length, &moved, &transfer->overlapped)) {
        GetOverlappedResult(device, &transfer->overlapped, &moved, FALSE);
        *written = std::min(moved, length);
        idle_.push_back(transfer);
        return true;
    }
    if (GetLastError() == ERROR_IO_PENDING) {
        // The system owns the copy until the write completes; it counts as written.
        transfer->pending = true;
        pending_.push_back(transfer);
        *written = length;
        return true;
    }
    GetOverlappedResult(device, &transfer->overlapped, &moved, FALSE);
    *written = std::min(moved, length);
    idle_.push_back(transfer);
    return false;
}

void PendingWrites::WaitForPending(DWORD milliseconds) {
    std::vector<HANDLE> events;
    for (OverlappedTransfer* transfer : pending_)
        events.push_back(transfer->event);
    if (!events.empty())
        WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), TRUE, milliseconds);
    ReleaseCompleted();
}

void PendingWrites::Finish(HANDLE device, DWORD graceMilliseconds) {
    ReleaseCompleted();
    const DWORD start = GetTickCount();
    while (!pending_.empty() && GetTickCount() - start < graceMilliseconds)
        WaitForPending(graceMilliseconds - (GetTickCount() - start));
    if (pending_.empty()) return;
    CancelIo(device);
    WaitForPending(kCancelWaitMilliseconds);
    // Writes the cancel did not end are still the system's: deliberately never freed.
    pending_.clear();
}

} // namespace serialio
