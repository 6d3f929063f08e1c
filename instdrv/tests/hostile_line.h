// The hostile-instrument cases of the link tests, in one form for every link: what the
// instrument does wrong (Hostility), what the link must do then (HostileCase: fail with its
// failure text within a time of the test clock, claim no file, take at most so many bytes of an
// endless line) and what a run of it did (HostileOutcome), checked by ExpectHostileOutcome.
//
// A link's test gives a table of HostileCase rows and a function that runs the link's
// operation under one row on the scripted instrument (with the helpers below for the line's
// side) and fills a HostileOutcome; TEST_P or a loop then checks each row. The times are
// test-clock milliseconds from the start of the operation, or from the cancel for kCancel.
#pragma once

#include "instdrv/commbase.h"
#include "link_clock.h"
#include "message_flood.h"
#include "scripted_instrument.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace instdrv_test {

enum class Hostility {
    kSilence,        // never answers
    kNoFrameStart,   // bytes without end, none of them a frame's first byte
    kNoFrameEnd,     // a frame's start, then bytes without end and never the frame's end
    kCutLine,        // the answer stops part way, then silence
    kVanishedPort,   // the port fails under the link (the device layer reports a code)
    kCancel,         // the user cancels while the link waits
    kShortFile,      // a file ends before the size its listing gave
    kLongFile,       // a file goes on past the size its listing gave
    kEndlessListing, // a listing that never ends
};
const char* HostilityName(Hostility hostility);

struct HostileCase {
    Hostility hostility;
    std::string failure; // the failure text shown (a part of it)
    DWORD within;        // the operation ends within this many test-clock milliseconds
    size_t mostBytes;    // the most bytes the link may take from the line; 0: no limit checked
};
std::ostream& operator<<(std::ostream& out, const HostileCase& row);

struct HostileOutcome {
    bool failed = false;      // the operation answered failure
    std::string text;         // the failure text it showed or recorded
    DWORD took = 0;           // test-clock milliseconds (from the cancel for kCancel)
    size_t bytesTaken = 0;    // bytes the link read from the line
    bool fileClaimed = false; // a file under the target's name
    bool partialLeft = false; // another new file in the target's folder
};

void ExpectHostileOutcome(const HostileCase& row, const HostileOutcome& outcome);

// One run of a link's operations over the seeded faulty line (ScriptedInstrument::SetFaults):
// the seed, the faults in percent of the instrument's bytes, the longest extra delay, and
// whether every operation must still succeed (a line that only delays within the time-outs).
struct FaultyRun {
    uint32_t seed;
    int dropPercent, garblePercent;
    DWORD maxDelay;
    bool whole;
};
std::ostream& operator<<(std::ostream& out, const FaultyRun& run);

// Puts a fixture's link over the run's own instrument (made with the run's seed): the link
// closed, the instrument taking the port creations, a new link with its port open, and the
// run's faults on the instrument's bytes from then on. Call it under ASSERT_NO_FATAL_FAILURE.
template <class Link>
void OpenOverFaultyRun(std::unique_ptr<Link>& link, ScriptedInstrument& faulty,
                       serialio_test::ScriptedCreation& creation, DevicePortSettings& settings,
                       const FaultyRun& run) {
    link.reset();
    faulty.PlugInto(creation);
    link.reset(new Link(&settings));
    ASSERT_EQ(1, link->OpenPort());
    faulty.SetFaults(run.dropPercent, run.garblePercent, run.maxDelay);
}

// Receives every record of a listing into the folder through the link, checks each, and frees
// the listing: a file received is the instrument's body byte for byte (bodyOf gives it for a
// device name; null: a name the instrument never listed, a failure), one that failed says why
// (the link's error text) and left no file. Answers how many arrived whole.
int ReceiveEachListed(CommBase& link, DeviceFileRecord* list, const std::string& folder,
                      const std::function<const std::string*(const std::string& name)>& bodyOf);
// Expects no file in the folder but the given names (no partial file of a receive left).
void ExpectOnlyFiles(const std::string& folder, const std::vector<std::string>& names);

// The line's side.
// Bytes without end: far more than any bound of a link, all there at once.
const size_t kEndlessBytes = 1 << 20;
std::string EndlessBytes(char filler);
// The bytes the instrument sent that the program has read (sent less what its port still holds).
size_t BytesTaken(const ScriptedInstrument& instrument);
// Makes the instrument's port fail with the code at the time (the device layer's read error).
void VanishAt(ScriptedInstrument& instrument, DWORD at, int code);

// The load under which a wait that counts only its quiet rounds never ends (the serial tests').
using serialio_test::MessageFlood;

// The user's Cancel at a time of the test clock, as it reaches a link that waits: at the first
// turn it gets at or after the time it cancels the token, or does what the test gives (presses a
// window's Cancel button; a press that answers false, its window not there yet, is tried again
// at the next turn). Armed, it tells the link clock to wake at the time, and gets its turns
// - OnPortIdle: as the idle procedure of the link's port (LlcSetPortIdleProc), from within the
//   port's waits; an idle procedure of the link's own (a transfer dialog's) is called after it;
// - OnMessages: from a window that keeps a message waiting, as MessageFlood does, for a link
//   whose port has no idle procedure or that opens its port anew during the operation;
// - OnPauses: from the pauses of the link sessions' waits, standing in front of the link clock
//   while it lives, for a press posted to a window that the wait's next round dispatches (the
//   press asks the clock to wake a millisecond later, before it goes on to the wait's end).
// A cancel made without a time is due once the test gives it one (DueAt), while the operation
// runs (when the instrument hears a command). The token, and the object, outlive the operation.
class CancelAt {
public:
    CancelAt(DWORD at, CancelToken& token);
    CancelAt(DWORD at, std::function<bool()> press);
    explicit CancelAt(CancelToken& token);
    CancelAt(const CancelAt&) = delete;
    CancelAt& operator=(const CancelAt&) = delete;

    void OnPortIdle(LinkTestClock& clock, __CDB* port, LlcIdleProc then = nullptr, uint32_t thenData = 0);
    void OnMessages(LinkTestClock& clock);
    void OnPauses(LinkTestClock& clock);
    // Makes it due at the time, and tells the clock it is armed on to wake there.
    void DueAt(DWORD at);
    DWORD At() const { return at_; }
    // The test-clock time it cancelled or pressed; 0 while it has not.
    DWORD DoneAt() const { return doneAt_; }
    bool Done() const { return doneAt_ != 0; }

private:
    class PauseTurns : public LinkClock {
    public:
        PauseTurns(CancelAt& cancel, LinkTestClock& clock) : cancel_(cancel), clock_(clock) {
            SetLinkClock(this);
        }
        ~PauseTurns() { SetLinkClock(&clock_); }
        PauseTurns(const PauseTurns&) = delete;
        PauseTurns& operator=(const PauseTurns&) = delete;
        DWORD Now() override { return clock_.Now(); }
        void Pause(DWORD until) override {
            cancel_.Turn();
            clock_.Pause(until);
        }

    private:
        CancelAt& cancel_;
        LinkTestClock& clock_;
    };

    static int Idle(__CDB* port, uint32_t data);
    void Turn();

    void Arm(LinkTestClock& clock);

    DWORD at_;
    bool timed_ = true;
    LinkTestClock* clock_ = nullptr;
    std::function<bool()> press_;
    DWORD doneAt_ = 0;
    LlcIdleProc then_ = nullptr;
    uint32_t thenData_ = 0;
    std::unique_ptr<MessageFlood> flood_;
    std::unique_ptr<PauseTurns> pauses_;
};

// The Cancel button of a top-level window, pressed (BM_CLICK) when called, as a CancelAt press;
// the window is painted and kept as a screenshot first. One try: it answers true whether the
// window was there or not (found tells).
struct PressCancel {
    const char* caption;
    const char* screenshot;
    bool found = false, visible = false;
    bool operator()();
};

// The names in a folder (not "." and ".."), in the order the system lists them.
std::vector<std::string> FolderNames(const std::string& folder);

// The files of a folder, to tell a claimed or partial file from what was there before.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder);
    // Whether target (a name in the folder) is there and was not before.
    bool Claimed(const std::string& target) const;
    // Whether a file other than target is there that was not before.
    bool OtherNewFile(const std::string& target) const;

private:
    std::string folder_;
    std::vector<std::string> before_;
};

} // namespace instdrv_test
