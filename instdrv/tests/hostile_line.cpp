// The hostile-instrument cases; see hostile_line.h.
#include "hostile_line.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>

namespace instdrv_test {

// The switch has no default, so a compiler can warn when a new Hostility has no text here; the
// last return serves only values outside the enumeration.
const char* HostilityName(Hostility hostility) {
    switch (hostility) {
    case Hostility::kSilence:
        return "silence";
    case Hostility::kNoFrameStart:
        return "endless input without a frame start";
    case Hostility::kNoFrameEnd:
        return "endless input without a frame end";
    case Hostility::kCutLine:
        return "a cut line";
    case Hostility::kVanishedPort:
        return "a vanished port";
    case Hostility::kCancel:
        return "Cancel while waiting";
    case Hostility::kShortFile:
        return "a file short of its listing";
    case Hostility::kLongFile:
        return "a file longer than its listing";
    case Hostility::kEndlessListing:
        return "an endless listing";
    }
    return "?";
}

// gtest prints a test parameter through this operator, so a failed row shows by its name and not
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const HostileCase& row) {
    return out << HostilityName(row.hostility);
}

// The seed comes first because it is what a failed run is repeated with.
std::ostream& operator<<(std::ostream& out, const FaultyRun& run) {
    return out << "seed " << run.seed << ", " << run.dropPercent << "% lost, " << run.garblePercent
               << "% garbled, delays up to " << run.maxDelay << " ms";
}

// The checks are EXPECTs, so a failure neither ends the loop nor skips the freeing. The list is
// gone on return, and the caller must not touch it again. A name without a body is reported and
// passed over, and does not count as whole.
int ReceiveEachListed(CommBase& link, DeviceFileRecord* list, const std::string& folder,
                      const std::function<const std::string*(const std::string& name)>& bodyOf) {
    int whole = 0;
    for (DeviceFileRecord* record = list; record; record = record->next) {
        const std::string* body = bodyOf(record->name);
        EXPECT_NE(nullptr, body) << "a checked listing names only listed files: " << record->name;
        if (!body) continue;
        const std::string path = folder + "\\" + record->name;
        // The record carries the target path to ReceiveFile, so it is filled in before the call.
        snprintf(record->pcPath, sizeof record->pcPath, "%s", path.c_str());
        if (link.ReceiveFile(record)) {
            ++whole;
            EXPECT_EQ(*body, testkit::ReadFileBytes(path)) << record->name;
        } else {
            EXPECT_NE('\0', link.errorText[0]) << record->name;
            // These attributes are what the system answers for a path with no file.
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << record->name;
        }
    }
    FreeDeviceFileRecords(list);
    return whole;
}

// Only extra files are reported; a given name that is missing passes. Names must match in case,
// unlike in FolderWatch.
void ExpectOnlyFiles(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : FolderNames(folder))
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << "no partial file: " << name;
}

void ExpectHostileOutcome(const HostileCase& row, const HostileOutcome& outcome) {
    SCOPED_TRACE(HostilityName(row.hostility));
    EXPECT_TRUE(outcome.failed) << "the operation fails";
    // The row gives a part of the text, so a row with an empty failure fits any outcome.
    EXPECT_NE(std::string::npos, outcome.text.find(row.failure)) << "shown: \"" << outcome.text << "\"";
    EXPECT_LE(outcome.took, row.within) << "test-clock milliseconds";
    EXPECT_FALSE(outcome.fileClaimed) << "no file is claimed as received";
    EXPECT_FALSE(outcome.partialLeft) << "no partial file is left";
    if (row.mostBytes) {
        EXPECT_LE(outcome.bytesTaken, row.mostBytes) << "an endless line is read no further than the bounds";
    }
}

std::string EndlessBytes(char filler) {
    return std::string(kEndlessBytes, filler);
}

// If 1000 bytes were sent and 400 still wait in the port's input, the link took 600. Without a
// port nothing is pending, and all that was sent counts as taken.
size_t BytesTaken(const ScriptedInstrument& instrument) {
    size_t pending = 0;
    if (const serialio_test::ScriptedDriverPort* port = instrument.Port())
        for (const auto& arrival : port->input)
            pending += arrival.bytes.size();
    return instrument.SentBytes().size() - pending;
}

void VanishAt(ScriptedInstrument& instrument, DWORD at, int code) {
    // Does nothing while the instrument has no port, so call it once the port is there.
    if (instrument.Port()) instrument.Port()->FailRead(at, code);
}

// The token is held by reference. The press answers true, so one turn is enough.
CancelAt::CancelAt(DWORD at, CancelToken& token)
    : CancelAt(at, [&token] {
          token.Cancel();
          return true;
      }) {}

CancelAt::CancelAt(DWORD at, std::function<bool()> press) : at_(at), press_(std::move(press)) {}

// The time 0 only fills the place: with timed_ off, Turn does nothing until DueAt gives a real
// time.
CancelAt::CancelAt(CancelToken& token) : CancelAt(0, token) {
    timed_ = false;
}

// The clock is kept even when no time is set yet, so that a later DueAt can still have it wake.
void CancelAt::Arm(LinkTestClock& clock) {
    clock_ = &clock;
    if (timed_) clock.WakeAt(at_);
}

// Works on either side of arming: before it the time is only stored and Arm passes it to the
// clock, after it the clock is told here.
void CancelAt::DueAt(DWORD at) {
    at_ = at;
    timed_ = true;
    if (clock_) clock_->WakeAt(at);
}

// The link's own procedure is stored before Idle is installed, so the first call already finds it.
// The object's address travels as a 32-bit number, which needs a build with 32-bit pointers.
void CancelAt::OnPortIdle(LinkTestClock& clock, __CDB* port, LlcIdleProc then, uint32_t thenData) {
    then_ = then;
    thenData_ = thenData;
    Arm(clock);
    LlcSetPortIdleProc(port, &CancelAt::Idle, uint32_t(uintptr_t(this)));
}

void CancelAt::OnMessages(LinkTestClock& clock) {
    Arm(clock);
    flood_.reset(new MessageFlood([this] { Turn(); }));
}

void CancelAt::OnPauses(LinkTestClock& clock) {
    Arm(clock);
    pauses_.reset(new PauseTurns(*this, clock));
}

// The link's own procedure runs after the turn and its answer is the one the port gets; without
// one the answer is 1.
int CancelAt::Idle(__CDB* port, uint32_t data) {
    CancelAt& self = *reinterpret_cast<CancelAt*>(uintptr_t(data));
    self.Turn();
    return self.then_ ? self.then_(port, self.thenData_) : 1;
}

void CancelAt::Turn() {
    const DWORD now = serialio_test::TestClock::Now();
    // The unsigned difference tells early from due, even where the clock wraps. With at_ 100, a
    // now of 90 gives 0xFFFFFFF6 and waits, and 105 gives 5 and presses. A press that answers
    // false leaves doneAt_ at 0, so the next turn tries again.
    if (doneAt_ || !timed_ || now - at_ >= 0x80000000u) return;
    if (press_()) doneAt_ = now;
}

// A std::function keeps a copy of what it is given, so found and visible reach the test only if
// the CancelAt gets a reference to this object or a lambda that calls it.
bool PressCancel::operator()() {
    HWND window = FindWindowA(nullptr, caption);
    found = window != nullptr;
    if (!window) return true;
    visible = IsWindowVisible(window) != FALSE;
    // Painted now: the waiting loop's messages come before any paint.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testkit::SaveScreenshot(window, screenshot);
    // Sent and not posted, so the click has been handled when the call returns.
    SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    return true;
}

// A folder that cannot be searched gives an empty list, the same as an empty folder. Subfolders
// are listed along with the files.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

namespace {
// Case is ignored, as Windows does for file names: SITE01.HXW and site01.hxw are one file.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& other) { return lstrcmpiA(other.c_str(), name.c_str()) == 0; });
}
} // namespace

// The names are taken once, here, so the watch must be made before the operation it judges.
FolderWatch::FolderWatch(const std::string& folder) : folder_(folder), before_(FolderNames(folder)) {}

// A target that was there before is not claimed, even if the operation wrote over it: only names
// are compared, not contents.
bool FolderWatch::Claimed(const std::string& target) const {
    return Holds(FolderNames(folder_), target) && !Holds(before_, target);
}

bool FolderWatch::OtherNewFile(const std::string& target) const {
    for (const std::string& name : FolderNames(folder_))
        if (lstrcmpiA(name.c_str(), target.c_str()) != 0 && !Holds(before_, name)) return true;
    return false;
}

} // namespace instdrv_test
