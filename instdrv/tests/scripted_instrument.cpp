// The scripted instrument; see scripted_instrument.h. Its port is a scripted driver port
// whose write, line, flow-control, break and close operations are wrapped so that the
// instrument sees them first.
#include "scripted_instrument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace instdrv_test {
namespace {

// Driver operations receive only the port pointer, so the wrappers use this list to get from a
// port to its instrument. PlugInto adds an entry; closing the port or destroying the instrument
// removes it.
std::vector<std::pair<serialio::DriverPort*, ScriptedInstrument*>> plugged;

// The wrappers use the result unchecked, so a port has to keep its entry for as long as its
// operations are the wrapped ones.
ScriptedInstrument* Find(serialio::DriverPort* port) {
    for (auto& entry : plugged)
        if (entry.first == port) return entry.second;
    return nullptr;
}

void Unplug(serialio::DriverPort* port) {
    plugged.erase(std::remove_if(plugged.begin(), plugged.end(),
                                 [port](const std::pair<serialio::DriverPort*, ScriptedInstrument*>& entry) {
                                     return entry.first == port;
                                 }),
                  plugged.end());
}

int WrappedWrite(serialio::DriverPort* port, const void* data, int length) {
    ScriptedInstrument* instrument = Find(port);
    // The original write runs first because port->count then tells how much was taken: if 3 of 5
    // bytes went through, the instrument hears those 3. A write that took nothing leaves no entry.
    int code = instrument->Original().writeBlock(port, data, length);
    if (port->count > 0)
        instrument->OnWrite(std::string(static_cast<const char*>(data), size_t(port->count)));
    return code;
}

int WrappedPutByte(serialio::DriverPort* port, int byte) {
    unsigned char value = static_cast<unsigned char>(byte);
    // Going through WrappedWrite makes a single byte heard and counted like a block; the port's
    // original putByte is not called.
    return WrappedWrite(port, &value, 1);
}

int WrappedSetLine(serialio::DriverPort* port, long baud, char parity, int dataBits, int stopBits) {
    ScriptedInstrument* instrument = Find(port);
    int status = instrument->Original().setLine(port, baud, parity, dataBits, stopBits);
    // A setting the port refused is not recorded, so Line() holds the last accepted one.
    if (status == 0) instrument->OnLine(baud, parity, dataBits, stopBits);
    return status;
}

int WrappedFlow(serialio::DriverPort* port, int on, ScriptedInstrument::Event event) {
    ScriptedInstrument* instrument = Find(port);
    const serialio::DriverOps& ops = instrument->Original();
    int (*flow)(serialio::DriverPort*, int) = event == ScriptedInstrument::Event::kXonXoff  ? ops.xonXoffFlow
                                              : event == ScriptedInstrument::Event::kRtsCts ? ops.rtsCtsFlow
                                                                                            : ops.dtrDsrFlow;
    int code = flow(port, on);
    if (code == 0) instrument->OnEvent(event, on);
    return code;
}
int WrappedXonXoff(serialio::DriverPort* port, int on) {
    return WrappedFlow(port, on, ScriptedInstrument::Event::kXonXoff);
}
int WrappedRtsCts(serialio::DriverPort* port, int on) {
    return WrappedFlow(port, on, ScriptedInstrument::Event::kRtsCts);
}
int WrappedDtrDsr(serialio::DriverPort* port, int on) {
    return WrappedFlow(port, on, ScriptedInstrument::Event::kDtrDsr);
}

// Records the break and reports success without calling the port's original operation.
int WrappedBreak(serialio::DriverPort* port, uint32_t milliseconds) {
    Find(port)->OnEvent(ScriptedInstrument::Event::kBreak, int(milliseconds));
    return 0;
}

int WrappedClose(serialio::DriverPort* port) {
    ScriptedInstrument* instrument = Find(port);
    // A copy, not a reference: OnClose may plug the instrument in again, and PlugInto then
    // overwrites original_ with the operations of the new port.
    serialio::DriverOps original = instrument->Original();
    instrument->OnClose(port);
    return original.close(port);
}

} // namespace

ScriptedInstrument::ScriptedInstrument(uint32_t seed) : random_(seed) {}

ScriptedInstrument::~ScriptedInstrument() {
    if (!port_) return;
    // A port still open goes on as a plain scripted port.
    port_->ops = original_;
    Unplug(port_);
}

void ScriptedInstrument::StayPluggedInto(serialio_test::ScriptedCreation& creation) {
    replug_ = &creation;
    PlugInto(creation);
}

void ScriptedInstrument::PlugInto(serialio_test::ScriptedCreation& creation) {
    port_ = serialio_test::NewScriptedDriverPort();
    // Saved before the wrappers are installed; otherwise Original() would return the wrappers and
    // they would call themselves.
    original_ = port_->ops;
    serialio::DriverOps& ops = port_->ops;
    ops.writeBlock = WrappedWrite;
    ops.putByte = WrappedPutByte;
    ops.setLine = WrappedSetLine;
    ops.xonXoffFlow = WrappedXonXoff;
    ops.rtsCtsFlow = WrappedRtsCts;
    ops.dtrDsrFlow = WrappedDtrDsr;
    ops.breakLine = WrappedBreak;
    ops.close = WrappedClose;
    // Listed before the port is handed over, so that the first operation on it already finds its
    // instrument.
    plugged.push_back({port_, this});
    creation.Next(port_);
}

// Starts the count afresh: bytes of an unfinished block under the old rules no longer count. A
// blockLength of 0 or an empty list turns the rules off.
void ScriptedInstrument::ReplyPerBlock(size_t blockLength, std::vector<Reply> replies) {
    blockLength_ = blockLength;
    replies_ = std::move(replies);
    nextReply_ = 0;
    pendingBytes_ = 0;
}

void ScriptedInstrument::SetFaults(int dropPercent, int garblePercent, DWORD maxExtraDelay, int outOf) {
    dropPercent_ = dropPercent;
    garblePercent_ = garblePercent;
    maxExtraDelay_ = maxExtraDelay;
    // Zero or less falls back to percent, which also keeps the modulo in Send from dividing by
    // zero. With outOf 10000, a dropPercent of 5 drops about one byte in 2000.
    faultsOutOf_ = outOf > 0 ? outOf : 100;
}

// A linear congruential generator: the same seed hits the same bytes on every run.
uint32_t ScriptedInstrument::NextRandom() {
    random_ = random_ * 1103515245u + 12345u;
    // Yields 0 to 32767; seed 1 gives 16838 first.
    return (random_ >> 16) & 0x7FFF;
}

void ScriptedInstrument::Send(const std::string& bytes, DWORD at) {
    if (!port_) return;
    for (char byte : bytes) {
        // The draw happens even with no faults set, and a dropped byte skips the later draws, so
        // changing one fault setting shifts which later bytes are hit. Dropped bytes never reach
        // the transcript.
        if (int(NextRandom() % uint32_t(faultsOutOf_)) < dropPercent_) continue;
        if (int(NextRandom() % uint32_t(faultsOutOf_)) < garblePercent_)
            byte = char(byte ^ (1 << (NextRandom() % 8)));
        DWORD arrival = at + (maxExtraDelay_ ? NextRandom() % (maxExtraDelay_ + 1) : 0);
        // A line keeps the order of its bytes: a delayed byte holds back those behind it.
        arrival = std::max(arrival, lastArrival_);
        // Kept between calls: after a byte due at 500, one sent for 100 also arrives at 500.
        lastArrival_ = arrival;
        // Bytes of one time go in arrivals of up to 4 KiB, so that a flood stays cheap to hold
        // and to read.
        if (!port_->input.empty() && port_->input.back().at == arrival && port_->input.back().code == 0 &&
            !port_->input.back().bytes.empty() && port_->input.back().bytes.size() < 4096)
            port_->input.back().bytes += byte;
        else
            port_->Feed(arrival, std::string(1, byte));
        // Sent bytes are logged when Send is called but carry their arrival time, so an entry may
        // be stamped later than those that follow it.
        if (!transcript_.empty() && transcript_.back().event == Event::kSent &&
            transcript_.back().at == arrival)
            transcript_.back().bytes += byte;
        else
            transcript_.push_back({arrival, Event::kSent, std::string(1, byte), 0});
    }
}

// Bytes left over count towards the next block. With blockLength 4, a write of 10 bytes brings two
// replies and leaves 2 pending, so 2 more bytes bring the third.
void ScriptedInstrument::Answer(const std::string& heard, DWORD at) {
    if (!blockLength_ || replies_.empty()) return;
    pendingBytes_ += heard.size();
    while (pendingBytes_ >= blockLength_) {
        pendingBytes_ -= blockLength_;
        // The index stops at the last reply, which therefore repeats.
        const Reply& reply = replies_[std::min(nextReply_, replies_.size() - 1)];
        ++nextReply_;
        // The cancel takes effect at once, before the reply is queued; the reply's delay applies
        // only to its bytes.
        if (reply.cancel) Cancel();
        if (!reply.bytes.empty()) Send(reply.bytes, at + reply.delay);
    }
}

void ScriptedInstrument::Cancel() {
    if (canceller_)
        canceller_();
    else
        ADD_FAILURE() << "the instrument cancels, but nothing tells it what to cancel (SetCanceller)";
}

void ScriptedInstrument::OnWrite(const std::string& bytes) {
    const DWORD now = serialio_test::TestClock::Now();
    transcript_.push_back({now, Event::kHeard, bytes, 0});
    // The listener runs after the bytes are logged and before the rules, so what it sends comes
    // ahead of the rule's reply, and rules it sets already apply to this write.
    if (listener_) listener_(*this, bytes, now);
    Answer(bytes, now);
}

void ScriptedInstrument::OnLine(long baud, char parity, int dataBits, int stopBits) {
    line_ = {baud, parity, dataBits, stopBits};
    // The entry keeps only the baud rate; parity, data bits and stop bits are found in line_, for
    // the latest setting only.
    transcript_.push_back({serialio_test::TestClock::Now(), Event::kLine, std::string(), int(baud)});
}

void ScriptedInstrument::OnEvent(Event event, int value) {
    transcript_.push_back({serialio_test::TestClock::Now(), event, std::string(), value});
}

void ScriptedInstrument::OnClose(serialio::DriverPort* port) {
    transcript_.push_back({serialio_test::TestClock::Now(), Event::kClosed, std::string(), 0});
    Unplug(port);
    if (port != port_) return; // a port closed after the instrument was plugged in again
    port_ = nullptr;
    // Stays true after a replug, so Closed() means that a current port was closed at some time,
    // not that none is open now.
    closed_ = true;
    // Comes last, since PlugInto sets port_ to the new port.
    if (replug_) PlugInto(*replug_);
}

std::string ScriptedInstrument::Heard() const {
    std::string all;
    for (const Entry& entry : transcript_)
        if (entry.event == Event::kHeard) all += entry.bytes;
    return all;
}

// Garbled bytes appear in their garbled form and dropped ones are absent.
std::string ScriptedInstrument::SentBytes() const {
    std::string all;
    for (const Entry& entry : transcript_)
        if (entry.event == Event::kSent) all += entry.bytes;
    return all;
}

std::vector<DWORD> ScriptedInstrument::HeardTimes() const {
    std::vector<DWORD> times;
    for (const Entry& entry : transcript_)
        if (entry.event == Event::kHeard) times.push_back(entry.at);
    return times;
}

int ScriptedInstrument::LineChanges() const {
    return int(std::count_if(transcript_.begin(), transcript_.end(),
                             [](const Entry& entry) { return entry.event == Event::kLine; }));
}

} // namespace instdrv_test
