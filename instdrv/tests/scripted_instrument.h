// The scripted instrument of the link tests: a scripted driver port of the serial library
// (on its test clock) with an instrument behind it. The instrument hears every byte the
// program writes, with its test-clock time, and answers by rules or a callback after a delay,
// stays silent, or cancels (what SetCanceller gives: a session's token). It records the line
// settings, breaks and flow-control changes and a transcript of both directions, and can drop, garble or
// delay the bytes it sends from a seed, so that every failure replays.
#pragma once

#include "instdrv/linksession.h"
#include "scripted_driver.h"

#include <windows.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace instdrv_test {

class ScriptedInstrument {
public:
    // One reply: bytes that reach the program delay ms after the block that caused it ended,
    // and whether the instrument cancels the transfer as it answers (as a user's Cancel would).
    struct Reply {
        std::string bytes; // empty: silence
        DWORD delay = 0;
        bool cancel = false;
    };
    // One event of the transcript.
    enum class Event { kHeard, kSent, kLine, kBreak, kXonXoff, kRtsCts, kDtrDsr, kClosed };
    struct Entry {
        DWORD at;
        Event event;
        std::string bytes; // heard or sent bytes
        int value;         // the setting of a flow-control change, the ms of a break
    };
    struct LineSettings {
        long baud = 0;
        char parity = 0;
        int dataBits = 0;
        int stopBits = 0;
    };
    // Called with the bytes of each write as the port took them and their test-clock time.
    using Listener = std::function<void(ScriptedInstrument&, const std::string& bytes, DWORD at)>;

    explicit ScriptedInstrument(uint32_t seed = 1);
    ~ScriptedInstrument();
    ScriptedInstrument(const ScriptedInstrument&) = delete;
    ScriptedInstrument& operator=(const ScriptedInstrument&) = delete;

    // Hands the instrument's port to the next port creation of the serial library.
    void PlugInto(serialio_test::ScriptedCreation& creation);
    // From here on a closed port is followed by a new one for the next creation, so that a
    // device or link that opens and closes its port several times in one operation meets the
    // same instrument every time (null: no more).
    void ReplugOnClose(serialio_test::ScriptedCreation* creation) { replug_ = creation; }
    // Both: plugged into the next creation now and again whenever its port is closed.
    void StayPluggedInto(serialio_test::ScriptedCreation& creation);

    // Rules: after every blockLength bytes heard, the next reply (the last one repeats).
    void ReplyPerBlock(size_t blockLength, std::vector<Reply> replies);
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    // What a reply's cancel (or Cancel) does: as a user's Cancel, it cancels the transfer's
    // session through its token. A cancel with nothing set fails the test.
    void SetCanceller(std::function<void()> canceller) { canceller_ = std::move(canceller); }
    void CancelSession(LinkSession& session) {
        SetCanceller([&session] { session.Token().Cancel(); });
    }
    // Cancels the transfer now, as SetCanceller says.
    void Cancel();
    // Sends bytes that reach the program at the given test-clock time (now or later).
    void Send(const std::string& bytes, DWORD at);
    // Faults on the bytes the instrument sends, in percent (or, with outOf, in so many parts:
    // 10000 for the rare faults that a line with long checked blocks survives), and the longest
    // extra delay in ms; the seed decides which bytes are hit.
    void SetFaults(int dropPercent, int garblePercent, DWORD maxExtraDelay, int outOf = 100);

    const std::vector<Entry>& Transcript() const { return transcript_; }
    // Every byte heard, in order, and every byte sent as the program got it.
    std::string Heard() const;
    std::string SentBytes() const;
    // The times at which writes were heard.
    std::vector<DWORD> HeardTimes() const;
    const LineSettings& Line() const { return line_; }
    int LineChanges() const;
    bool Closed() const { return closed_; }
    serialio_test::ScriptedDriverPort* Port() const { return port_; }

    // Driver-port hooks (internal).
    const serialio::DriverOps& Original() const { return original_; }
    void OnWrite(const std::string& bytes);
    void OnLine(long baud, char parity, int dataBits, int stopBits);
    void OnEvent(Event event, int value);
    void OnClose(serialio::DriverPort* port);

private:
    uint32_t NextRandom();
    void Answer(const std::string& heard, DWORD at);

    serialio_test::ScriptedDriverPort* port_ = nullptr;
    serialio::DriverOps original_ = {}; // the scripted port's own operations
    uint32_t random_;
    int dropPercent_ = 0, garblePercent_ = 0;
    int faultsOutOf_ = 100;
    DWORD maxExtraDelay_ = 0;
    DWORD lastArrival_ = 0;
    size_t blockLength_ = 0;
    size_t pendingBytes_ = 0;
    std::vector<Reply> replies_;
    size_t nextReply_ = 0;
    Listener listener_;
    std::function<void()> canceller_;
    std::vector<Entry> transcript_;
    LineSettings line_;
    bool closed_ = false;
    serialio_test::ScriptedCreation* replug_ = nullptr;
};

} // namespace instdrv_test
