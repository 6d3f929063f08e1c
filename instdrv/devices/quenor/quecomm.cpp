// The Quenor receivers' command link; see quecomm.h.
#include "quecomm.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "librarystrings.h"
#include "../../resource.h"

namespace {

// Drives a receiver over a serial line with short text commands and reads back prompts, checked
// lines and raw bytes through one session. OpenLink finds the speed before the file work; once it
// has succeeded, connected stays set and the later calls from listing, receiving and deleting
// return at once. SendCommand reads no answer, so each caller must read what its command brings,
// the prompt first and then the lines or the body, before it sends the next. Failures travel up as
// 0 or false, and Fail puts a cancel or a dead port before the caller's own code.
const uint8_t kCr = 13;
const uint8_t kLf = 10;
// The prompt is read as a block of this size, not up to an end mark, so this number decides where
// the bytes behind it begin.
const size_t kPromptBytes = 7;
const int kStatusBlock = 84;
const int kStatusNameOffset = 40;
const int kStatusNameBytes = 13;
// A body comes in pieces of this many bytes: one exchange, one progress call each.
const uint32_t kDumpPiece = 1024;
// The receiver sends nothing after a body; a byte within this many milliseconds of its end
// means the file is longer than it was listed.
const DWORD kTailQuiet = 200;

// The sizes are compared first because std::equal reads as many characters of b as a has, and
// would run past the end of a shorter b.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return tolower(x) == tolower(y); });
}

// Any value but 1 and 2, so 3 as well, gives 'n'.
char ParityLetter(uint8_t parity) {
    return parity == 1 ? 'e' : parity == 2 ? 'o' : 'n';
}

} // namespace

// Each speed may stand here only once: SpeedAt passes over the configured one, and the 9 and 10 in
// SpeedCount rest on this length.
const uint32_t QueComm::kSpeeds[9] = {9600, 115200, 57600, 38400, 19200, 4800, 2400, 1200, 300};

std::unique_ptr<PcFileWriter> QueComm::ReceiveWriter(ReceivedFile& file) {
    return std::unique_ptr<PcFileWriter>(new HandleFileWriter(file.Handle()));
}

// Two numbers are kept apart: errorMessageId holds the code as given, while id picks the text.
// Codes from 256 up are string ids already. Below that 83 becomes 2583, 19 and 21 share 2021, and
// a code without a case, such as 0, gives 2000.
void QueComm::RecordError(int code) {
    errorMessageId = code;
    int id = code;
    if (code < 256) {
        switch (code) {
        case 17:
            id = 2001;
            break;
        case 19:
        case 21:
            id = 2021;
            break;
        case 20:
        case 25:
        case 80:
        case 83:
        case 84:
            id = code + 2500;
            break;
        default:
            id = 2000;
        }
    }
    std::string text = LibraryString(UINT(id));
    if (Session().GetState() == LinkSession::State::kPortFailed) text = Session().WithPortError(text);
    SetError(text.empty() ? nullptr : text.c_str());
}

// The order of the tests ranks the causes: a cancel wins over a failed port, and both replace the
// caller's code, so a read that broke off because of a cancel is reported as the cancel. The
// constant 0 lets callers record and leave in one statement.
int QueComm::Fail(int code) {
    if (Session().Cancelled())
        code = kQuenorAborted;
    else if (Session().GetState() == LinkSession::State::kPortFailed)
        code = kQuenorCommsError;
    RecordError(code);
    return 0;
}

bool QueComm::GoingOn() {
    return !Session().Cancelled() && Session().GetState() != LinkSession::State::kPortFailed;
}

int QueComm::SendCommand(const char* text) {
    if (Session().Cancelled()) return Fail(kQuenorAborted);
    // Bytes left from an earlier answer are dropped first, or the next ReadPrompt could take them
    // for this command's prompt.
    if (port) LlcClearPortRxBuffer(port);
    const std::string command = std::string(text) + char(kCr);
    std::string none;
    if (Session().Exchange(LinkRequest::SendOnly().Sending(command.data(), command.size()), none) !=
        LinkResult::kDone)
        return Fail(IDS_GPS_SEND_ERROR);
    return 1;
}

// Seven bytes that do not begin with COM give 0 with no error recorded, so a caller that reports
// the failure has to record its own code.
int QueComm::ReadPrompt() {
    std::string prompt;
    switch (Session().Exchange(LinkRequest::Bytes(kPromptBytes), prompt)) {
    case LinkResult::kDone:
        break;
    case LinkResult::kTimedOut:
        return 1; // a receiver that sends no prompt still answers
    default:
        return Fail(kQuenorNoResponse);
    }
    if (prompt.compare(0, 3, "COM") != 0) return 0;
    // MoveReceiver puts this number into its command: a prompt beginning COM1 gives 1. After a
    // time-out the former value stays.
    receiverPort = prompt[3] - '0';
    return 1;
}

// The buffer needs max + 1 bytes, for the text and its zero, and holds an empty string after a
// failure.
int QueComm::ReceiveLine(char* buffer, int max, int* count) {
    buffer[0] = '\0';
    if (count) *count = 0;
    if (Session().Cancelled()) return Fail(kQuenorAborted);
    // The line is the bytes up to the first CR LF: a CR or LF alone is text of the line. Each
    // exchange ends at an LF; the line's bytes, CR LF included, are at most max + 2.
    const size_t most = size_t(max) + 2;
    std::string line;
    for (;;) {
        std::string piece;
        const LinkResult result = Session().Exchange(LinkRequest::UpTo(kLf, most - line.size()), piece);
        line += piece;
        if (result != LinkResult::kDone) return Fail(IDS_ERROR_GETTING_RESPONSE);
        // An LF without a CR before it stays in the text and the loop reads on. "A", LF, "B", CR,
        // LF arrives in two exchanges as five bytes, of which three are stored.
        if (line.size() >= 2 && uint8_t(line[line.size() - 2]) == kCr) break;
        if (line.size() >= most) return Fail(IDS_ERROR_GETTING_RESPONSE);
    }
    const size_t stored = line.size() - 2;
    memcpy(buffer, line.data(), stored);
    buffer[stored] = '\0';
    if (count) *count = int(stored);
    return 1;
}

// The sum runs from behind the first '$', or from the start of the line without one, up to the
// last '*'. For "$A,B*2F" it is 0x41 ^ 0x2C ^ 0x42 = 0x2F, so the line passes. The line is cut at
// the '*' even when the check then fails.
bool QueComm::CheckLine(char* line) {
    char* dollar = strchr(line, '$');
    const char* text = dollar ? dollar + 1 : line;
    char* star = strrchr(line, '*');
    if (!star || star < text) return false;
    *star = '\0';
    const char* digits = star + 1;
    if (!*digits) return false;
    // The number must reach to the end of the line; a character behind the digits that is not
    // hexadecimal makes the check fail.
    char* end = nullptr;
    const unsigned long check = strtoul(digits, &end, 16);
    if (*end != '\0') return false;
    uint8_t sum = 0;
    for (const char* c = text; c < star; ++c)
        sum ^= uint8_t(*c);
    return check == sum;
}

// A line with a wrong check gives 0 without recording an error, unlike a line that did not come;
// GetFileList records its own code for both.
int QueComm::ReceiveCheckedLine(char* buffer, int max) {
    int count = 0;
    if (!ReceiveLine(buffer, max, &count)) return 0;
    return CheckLine(buffer) ? 1 : 0;
}

// Splitting count into pieces keeps each exchange bounded and lets the progress move. The buffer
// must hold count bytes; what came before a failure stays in it and is counted in received.
int QueComm::ReceiveData(void* buffer, uint32_t count, uint32_t* received, uint32_t before, uint32_t total) {
    if (received) *received = 0;
    if (Session().Cancelled()) return Fail(kQuenorAborted);
    // Without a total the percentage is that of this call alone. A count of 0 never enters the
    // loop, so total is not 0 where it divides.
    if (total == 0) total = count;
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t piece = std::min(kDumpPiece, count - done);
        std::string taken;
        const LinkResult result = Session().Exchange(LinkRequest::Bytes(piece), taken);
        memcpy(bytes + done, taken.data(), taken.size());
        done += uint32_t(taken.size());
        if (received) *received = done;
        if (result != LinkResult::kDone) return Fail(IDS_ERROR_GETTING_RESPONSE);
        // The bytes before this call put its pieces on the whole file's scale: 1025 before, 1024
        // done and a total of 3000 give 2049 * 100 / 3000 = 68. The product is taken in 64 bits so
        // that a large file does not overflow it.
        if (progressFlag && progressProc)
            progressProc(int((uint64_t(before) + done) * 100 / total), progressUserData);
    }
    return 1;
}

// The present parameters are read first and only the speed is changed, so the other line settings
// stay as they are.
bool QueComm::SetPortBaud(uint32_t baud) {
    LlcPortParams params = {};
    if (!port || !LlcQueryPortParams(port, &params)) return false;
    params.baud = int32_t(baud);
    return LlcSetupPortParams(port, &params) != 0;
}

// A speed counts as right when the reply to "version" begins with OEM and the line and prompt
// behind it can be read. After a false the PC's port may still be at the speed tried, so the
// caller must set the one it wants.
bool QueComm::ProbeSpeed(uint32_t baud) {
    if (!settings) return true;
    if (port) LlcClearPortRxBuffer(port);
    if (!SetPortBaud(baud)) return false;
    if (!SendCommand("version")) return false;
    // The pause grows as the speed falls, to give a slow reply time to arrive: 130000 / 9600 + 140
    // is 153 ms, and at 300 baud it is 573 ms.
    if (Session().Delay(130000 / baud + 140) != LinkResult::kDone) return false;
    // What the delay brought must begin "OEM" (a millisecond more is allowed for it).
    std::string reply;
    if (Session().Exchange(LinkRequest::Bytes(3).Within(1), reply) != LinkResult::kDone || reply != "OEM")
        return false;
    // The rest of the version line is taken out of the way so that the prompt comes next.
    if (Session().Exchange(LinkRequest::UpTo(kLf, kLineBuffer + 2), reply) != LinkResult::kDone) return false;
    return ReadPrompt() != 0;
}

// A configured speed that is not in the table, such as 14400, adds a tenth place; one that is in
// it is not tried twice.
size_t QueComm::SpeedCount() const {
    const uint32_t configured = settings ? settings->port.baud : 0;
    const bool listed = std::find(std::begin(kSpeeds), std::end(kSpeeds), configured) != std::end(kSpeeds);
    return listed ? 9 : 10;
}

// With 19200 configured the places run 19200, 9600, 115200, 57600, 38400 and then 4800, since the
// loop passes over 19200 without counting it. A place behind the last falls back to the configured
// speed.
uint32_t QueComm::SpeedAt(size_t place) const {
    const uint32_t configured = settings ? settings->port.baud : 0;
    if (place == 0) return configured;
    for (uint32_t speed : kSpeeds) {
        if (speed == configured) continue;
        if (--place == 0) return speed;
    }
    return configured;
}

// The result is written only when a probe succeeds. Without settings the answer is true and baud
// is left as it was.
bool QueComm::FindSpeed(uint32_t* baud) {
    if (!settings) return true;
    for (size_t place = 0; place < SpeedCount() && GoingOn(); ++place) {
        if (ProbeSpeed(SpeedAt(place))) return *baud = SpeedAt(place), true;
    }
    return false;
}

// Runs while the PC's port is still at the speed found, so that the receiver can read the command,
// for example "COM1 115200,n,8,1,n,off,on". The wait depends on both speeds: from 9600 to 115200
// it is 0 + 31 + 200 = 231 ms.
QueComm::OpenStep QueComm::MoveReceiver(uint32_t found) {
    const LlcPortSettings& line = settings->port;
    char command[96];
    snprintf(command, sizeof command, "%s%1d %d,%c,%1d,%1d,%c,%s,%s", "COM", int(receiverPort),
             int(line.baud), ParityLetter(line.parity), int(line.dataBits), int(line.stopBits), 'n', "off",
             "on");
    SendCommand(command);
    // The receiver moves once the command is through; the PC follows after it.
    if (Session().Delay(100000 / line.baud + 300000 / found + 200) != LinkResult::kDone) {
        Fail(kQuenorCommsError);
        return OpenStep::kFailed;
    }
    return OpenStep::kFollow;
}

int QueComm::OpenLink() {
    if (connected) return 1;
    if (!settings) return connected = 1, 1;
    LinkClock& clock = CurrentLinkClock();
    // The elapsed time is an unsigned difference, so it stays right when the clock's count wraps
    // round to zero.
    const DWORD start = clock.Now();
    size_t place = 0;
    uint32_t found = 0;
    OpenStep step = OpenStep::kProbe;
    for (;;) {
        switch (step) {
        // Each pass tries one speed, so the time and a cancel are looked at between probes, and a
        // probe begun in time runs to its end.
        case OpenStep::kProbe: {
            // The configured speed and the search order, round and round until the time is up.
            if (!GoingOn() || clock.Now() - start >= kLinkTime) {
                Fail(kQuenorCommsError);
                step = OpenStep::kFailed;
                break;
            }
            const uint32_t speed = SpeedAt(place);
            // The place moves on before the probe and wraps at SpeedCount, so a speed that failed
            // comes round again: of nine places, 8 is followed by 0.
            place = (place + 1) % SpeedCount();
            if (!ProbeSpeed(speed)) break;
            found = speed;
            step = found == settings->port.baud ? OpenStep::kOpen : OpenStep::kMoveReceiver;
            break;
        }
        case OpenStep::kMoveReceiver:
            step = MoveReceiver(found);
            break;
        case OpenStep::kFollow:
            if (!SetPortBaud(settings->port.baud)) {
                Fail(kQuenorCommsError);
                step = OpenStep::kFailed;
                break;
            }
            step = OpenStep::kConfirm;
            break;
        case OpenStep::kConfirm:
            ProbeSpeed(settings->port.baud); // its answer is not needed
            step = OpenStep::kOpen;
            break;
        case OpenStep::kOpen:
            // A set-up that failed does not get here, so the next call starts the search afresh.
            connected = 1;
            return 1;
        case OpenStep::kFailed:
            return 0;
        }
    }
}

int QueComm::CloseLink() {
    return SendCommand("UNLOGALL");
}

// After RESET the PC's port goes through the speeds until a probe answers, and stays at that one.
// The result tells only that the command was sent, not whether a speed was found.
int QueComm::Reset() {
    if (!SendCommand("RESET")) return 0;
    uint32_t found = 0;
    FindSpeed(&found);
    return 1;
}

// The result is that of sending the text; it is taken before CloseLink, whose own outcome is not
// counted.
bool QueComm::OneCommand(const char* text) {
    OpenLink();
    const int sent = SendCommand(text);
    CloseLink();
    return sent != 0;
}

// The extension is the text from the last dot, compared without regard to case. A null name is
// treated as one without a dot: nothing is sent and the result is 1.
int QueComm::DeleteFile(const char* name) {
    const std::string text = name ? name : "";
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) return 1;
    const std::string extension = text.substr(dot);
    const std::string stem = text.substr(0, dot);
    if (SameText(extension, ".pdc")) return OneCommand(("DEL " + text).c_str()) ? 1 : 0;
    if (SameText(extension, ".grp")) return OneCommand(("GROUP DEL " + stem).c_str()) ? 1 : 0;
    if (SameText(extension, ".sch")) {
        // For "A-B-12.sch" the stem is "A-B-12" and the command becomes "SCHEDULE DEL 12".
        const size_t dash = stem.rfind('-');
        const std::string number = dash == std::string::npos ? stem : stem.substr(dash + 1);
        return OneCommand(("SCHEDULE DEL " + number).c_str()) ? 1 : 0;
    }
    return 1;
}

int QueComm::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    // All returns go through here, so the records have one owner afterwards: the caller when it
    // gave a list, otherwise they are freed. UNLOGALL is sent only after a listing that ended
    // well.
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        if (result) CloseLink();
        return result;
    };
    OpenLink();
    std::string current;
    uint8_t status[kStatusBlock];
    // Asks which log is being written so that it can be left out below. A failure here does not
    // end the listing: current stays empty and DIR is sent all the same, with leftover bytes
    // cleared by SendCommand.
    if (SendCommand("pdc log statusb") && ReadPrompt() && ReceiveData(status, sizeof status, nullptr)) {
        const char* name = reinterpret_cast<const char*>(status + kStatusNameOffset);
        // The name may fill its field without a closing zero, so it is measured within the 13
        // bytes.
        current.assign(name, strnlen(name, kStatusNameBytes));
    }
    if (!SendCommand("DIR")) return deliver(0);
    if (!ReadPrompt()) return Fail(kQuenorNoResponse), deliver(0);
    std::vector<char> line(kLineBuffer + 1);
    // The count takes in lines that are left out of the list, and the closing line is tested
    // before the limit, so 65535 files followed by FREEMEM still succeed.
    for (size_t listed = 0;; ++listed) {
        if (!ReceiveCheckedLine(line.data(), kLineBuffer)) return Fail(kQuenorUnknownError), deliver(0);
        std::vector<std::string> fields;
        std::string text = line.data();
        // The '*' and the check are cut off by now: "$DIRA,A.PDC,2048" gives three fields and a
        // size of 2048; without the third field the size is 0.
        size_t start = 0;
        for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(text.substr(start, comma - start));
        fields.push_back(text.substr(start));
        if (!SameText(fields[0], "$DIRA")) return RecordError(kQuenorUnknownError), deliver(0);
        if (fields.size() < 2 || fields[1].compare(0, 7, "FREEMEM") == 0) return deliver(1);
        if (listed == kMostListed) {
            // No receiver holds that many files: what came is no listing of one.
            FreeDeviceFileRecords(head);
            head = nullptr;
            RecordError(kQuenorUnknownError);
            return deliver(0);
        }
        if (!IsExpectedByte(acceptedKinds, kQuenorLogKind) || SameText(fields[1], current)) continue;
        DeviceFileRecord* record = new DeviceFileRecord();
        record->kind = kQuenorLogKind;
        snprintf(record->name, sizeof record->name, "%s", fields[1].c_str());
        record->size = fields.size() > 2 ? uint32_t(strtoul(fields[2].c_str(), nullptr, 10)) : 0;
        *tail = record;
        // The tail is the address of the last record's next pointer, which keeps the receiver's
        // order without walking the list.
        tail = &record->next;
    }
}

// True after 200 ms of silence, or after one whole prompt and another 200 ms of silence. A few
// bytes that do not fill a prompt end in a time-out with tail not empty, which counts as a file
// that goes on.
bool QueComm::NothingFollows() {
    std::string tail;
    const LinkResult result = Session().Exchange(LinkRequest::Bytes(kPromptBytes).Within(kTailQuiet), tail);
    if (result == LinkResult::kTimedOut) return tail.empty();
    if (result != LinkResult::kDone || tail.compare(0, 3, "COM") != 0) return false;
    // A prompt behind the body is the receiver's, not the file's; nothing may come after it.
    std::string more;
    return Session().Exchange(LinkRequest::Bytes(1).Within(kTailQuiet), more) == LinkResult::kTimedOut &&
           more.empty();
}

// Failures in all steps lead to kFailed, the one place that drops the partial file. For a listed
// size of 3000 the body comes as 1, 1024, 1024 and 951 bytes.
int QueComm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    OpenLink();
    const uint32_t size = file->size;
    // The body goes to the PC file piece by piece (a listed size is no allocation) and is
    // claimed only when exactly the listed bytes came. Its first byte tells a card error
    // before any file is made.
    ReceivedFile received(file->pcPath, size);
    std::unique_ptr<PcFileWriter> writer;
    std::vector<uint8_t> piece(kDumpPiece);
    uint32_t done = 0;
    DumpStep step = DumpStep::kAsk;
    for (;;) {
        switch (step) {
        case DumpStep::kAsk: {
            char command[300];
            snprintf(command, sizeof command, "%s %s", "DUMP", file->name);
            step = SendCommand(command) ? DumpStep::kPrompt : DumpStep::kFailed;
            break;
        }
        case DumpStep::kPrompt:
            if (ReadPrompt()) {
                step = DumpStep::kFirstByte;
                break;
            }
            // Fail comes after Reset because the probes in Reset can record errors of their own,
            // which would replace this one. A cancelled or dead link is not reset.
            if (GoingOn()) Reset();
            Fail(kQuenorNoResponse);
            step = DumpStep::kFailed;
            break;
        case DumpStep::kFirstByte:
            progressFlag = 1;
            if (size > 0 && !ReceiveData(piece.data(), 1, nullptr, 0, size)) {
                step = DumpStep::kFailed;
                break;
            }
            if (size > 0 && piece[0] == 0) {
                RecordError(0);
                step = DumpStep::kFailed;
                break;
            }
            if (!received.Open() || !(writer = ReceiveWriter(received))) {
                RecordError(IDS_GPS_FILE_ERROR);
                step = DumpStep::kFailed;
                break;
            }
            if (size == 0) {
                RecordError(kQuenorReadLengthError);
                step = DumpStep::kFailed;
                break;
            }
            // The byte read ahead is part of the body, so it is counted and written before kBody
            // goes on from offset 1.
            done = 1;
            received.Arrived(1);
            step = writer->Write(piece.data(), 1) ? DumpStep::kBody : DumpStep::kFailed;
            if (step == DumpStep::kFailed) RecordError(IDS_GPS_FILE_ERROR);
            break;
        case DumpStep::kBody: {
            if (done == size) {
                step = DumpStep::kEnd;
                break;
            }
            const uint32_t count = std::min<uint32_t>(kDumpPiece, size - done);
            // As count is at most one piece, ReceiveData makes a single exchange here, and a
            // cancel is noticed between pieces.
            if (!ReceiveData(piece.data(), count, nullptr, done, size)) {
                step = DumpStep::kFailed;
                break;
            }
            received.Arrived(count);
            done += count;
            if (!writer->Write(piece.data(), count)) {
                RecordError(IDS_GPS_FILE_ERROR);
                step = DumpStep::kFailed;
            }
            break;
        }
        case DumpStep::kEnd:
            progressFlag = 0;
            if (NothingFollows()) {
                step = DumpStep::kClaim;
                break;
            }
            // The count now stands one above the listed size, so the receive no longer looks
            // complete.
            received.Arrived(1);
            Fail(kQuenorReadLengthError);
            step = DumpStep::kFailed;
            break;
        case DumpStep::kClaim:
            // The writer works on the handle that belongs to received, so it must be gone before
            // the file is claimed or discarded.
            writer.reset();
            if (!received.Commit()) {
                RecordError(IDS_GPS_FILE_ERROR);
                step = DumpStep::kFailed;
                break;
            }
            CloseLink();
            if (progressProc) progressProc(100, progressUserData);
            step = DumpStep::kDone;
            break;
        case DumpStep::kDone:
            return 1;
        case DumpStep::kFailed:
            // The partial file goes with the receive; no cut file is left under the PC name.
            progressFlag = 0;
            writer.reset();
            received.Discard();
            return 0;
        }
    }
}
