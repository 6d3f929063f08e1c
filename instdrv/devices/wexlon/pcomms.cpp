// The Wexlon collector's command and XMODEM link; see pcomms.h.
#include "pcomms.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "instdrv/receivedfile.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

// Lists the collector's files and moves files both ways over a serial line, with text commands
// first and XMODEM blocks after them. The waits and sends go through Session().Exchange, whose
// LinkResult the callers turn into a bool and a recorded error. ReceiveFile loops over a
// ReceiveState: a step method reads or answers one piece and sets the next step, until the file
// ends or a step returns false. Sending nests its retries: SendOneFile repeats SendBlock, which
// repeats ReadAnswer. lastByte and errorCount carry results between these methods, so neither may
// be changed without looking at the others.
const uint8_t kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06, kNak = 0x15, kCan = 0x18, kCrcRequest = 'C';
const DWORD kBlockPause = 1000;
// A received block behind its first byte: number, complement, data and CRC.
const size_t kBlockBody = 2 + kXmodemBlock + 2;
// What a clearing of the line drops at most: the port's receive queue.
const size_t kMostCleared = 2048;

// Ties a kind to its DIR pattern and to the extension that GetFileList appends to each name listed
// under that pattern.
struct KindRow {
    uint32_t kind;
    const char* pattern;
    const char* extension;
};
// The listing goes through these rows from top to bottom, so raw files come first in the record
// list whatever the order of the accepted kinds.
const KindRow kKinds[] = {{kWexlonRawKind, "*.RAW", ".RAW"},
                          {kWexlonLibKind, "*.LIB", ".LIB"},
                          {kWexlonWptKind, "*.WPT", ".WPT"},
                          {kWexlonXfmKind, "*.XFM", ".XFM"}};

// Splits at every TAB and keeps empty fields, so a field's position keeps its meaning: "A\t\tB"
// gives "A", "" and "B". What follows the last TAB is pushed even when empty, so the result has at
// least one field and fields[0] can be read without a check.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Widens the bytes into the 16-bit values the serial library's check function takes.
std::vector<uint16_t> Widened(const uint8_t* data, int count) {
    // The range constructor converts byte by byte, 0xFF to 0x00FF. Casting the pointer instead
    // would join neighbouring bytes into one value and change the check.
    return std::vector<uint16_t>(data, data + count);
}

} // namespace

void PComms::RecordError(int id) {
    errorMessageId = id;
    const std::string text = LibraryString(UINT(id));
    // The temporary string lives until the end of this statement, so its pointer is good for the
    // length of the call only. An id without a text passes null.
    SetError(text.empty() ? nullptr : Session().WithPortError(text).c_str());
}

uint16_t PComms::Crc16(const uint8_t* data, int count) {
    uint32_t value = 0;
    const std::vector<uint16_t> words = Widened(data, count);
    // The count is the number of data bytes, one value for each, not the doubled size the widened
    // copy has in memory.
    LlcCheckSumBuffer16(LLC_CHECK_CRC16, &value, words.data(), uint32_t(count));
    return uint16_t(value);
}

uint8_t PComms::Checksum8(const uint8_t* data, int count) {
    uint32_t value = 0;
    const std::vector<uint16_t> words = Widened(data, count);
    LlcCheckSumBuffer16(LLC_CHECK_SUM8, &value, words.data(), uint32_t(count));
    return uint8_t(value);
}

// Parts that are missing or not numeric count as 0, and larger numbers lose their high bits.
// "24-5-17" gives 24 << 9 | 5 << 5 | 17 = 12288 + 160 + 17 = 12465; an empty text gives 0.
uint16_t PComms::PackDate(const std::string& text) {
    int numbers[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const size_t dash = text.find('-', start);
        numbers[i] =
            atoi(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start).c_str());
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return uint16_t((numbers[0] & 0x7F) << 9 | (numbers[1] & 0x0F) << 5 | (numbers[2] & 0x1F));
}

void PComms::ClearLine() {
    Session().Discard(kMostCleared);
}

void PComms::SendControl(uint8_t byte) {
    std::string none;
    // The result is dropped on purpose of the callers' flow: SendControl records no error, so the
    // text a failing caller has already set stays in place.
    Session().Exchange(LinkRequest::SendOnly().Sending(&byte, 1).EvenWhenCancelled(), none);
}

bool PComms::SendCommand(const char* bytes, int length) {
    std::string answer;
    // "OK\r\n" is exactly four bytes, so the read ends as soon as it is in. Four other bytes are a
    // send error, while a shorter answer runs into the time-out and counts as a receiving error. A
    // negative length sends nothing but still waits for the answer.
    const LinkResult result =
        Session().Exchange(LinkRequest::Bytes(4).Sending(bytes, size_t(length > 0 ? length : 0)), answer);
    if (!answer.empty()) lastByte = uint8_t(answer.back());
    switch (result) {
    case LinkResult::kDone:
        if (answer == "OK\r\n") return true;
        RecordError(IDS_GPS_SEND_ERROR);
        return false;
    case LinkResult::kSendFailed:
        RecordError(IDS_GPS_SEND_ERROR);
        return false;
    case LinkResult::kCancelled:
        RecordError(IDS_TRANSFER_CANCELLED);
        return false;
    default: // silence, a cut answer, a dead port
        RecordError(IDS_ERROR_RECEIVING_BUFFER);
        return false;
    }
}

// tries exchanges in a row; the last one decides. A cancel or a dead port ends them: no later
// exchange could answer.
bool PComms::Attention() {
    bool answered = false;
    for (int i = 0; i < tries; ++i) {
        answered = SendCommand("\r\n", 2);
        // Returning here keeps the cancel text that SendCommand recorded; going on to the end
        // would replace it with the connecting error.
        if (Session().Cancelled()) return false;
        if (Session().GetState() == LinkSession::State::kPortFailed) break;
    }
    if (!answered) RecordError(IDS_ERROR_CONNECTING);
    return answered;
}

// True means only that the line went out. Whether the collector accepts it shows in what the
// caller reads next: listing lines, a block or a start signal.
bool PComms::SendCommandLine(const std::string& text) {
    std::string none;
    const LinkResult result =
        Session().Exchange(LinkRequest::SendOnly().Sending(text.data(), text.size()), none);
    if (result == LinkResult::kDone) return true;
    RecordError(result == LinkResult::kCancelled ? IDS_TRANSFER_CANCELLED : IDS_GPS_SEND_ERROR);
    return false;
}

int PComms::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    // tail points at the link to fill next, at first head itself, so records are appended in
    // listing order without a special case for the first.
    DeviceFileRecord** tail = &head;
    int listed = 0;
    // Once the attention exchange has succeeded, the exits go through here, so the chain is either
    // handed to the caller, complete or partial, or freed when no list was asked for.
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        return result;
    };
    ClearLine();
    SendControl(' ');
    if (!Attention()) return 0;
    bool haveFirstGroup = false;
    std::string firstGroup;
    for (const KindRow& row : kKinds) {
        // The filter sees the row's kind. Raw files are therefore asked for with 9, although their
        // records later carry 13 or 12.
        if (!IsExpectedByte(acceptedKinds, row.kind)) continue;
        if (!SendCommandLine(std::string("DIR ") + row.pattern + "\r\n")) return deliver(0);
        for (;;) {
            // A line up to its LF, no longer than the line buffer.
            std::string line;
            const LinkResult read = Session().Exchange(LinkRequest::UpTo('\n', size_t(kWexlonLineMax)), line);
            if (!line.empty()) lastByte = uint8_t(line.back());
            if (read != LinkResult::kDone) {
                RecordError(read == LinkResult::kCancelled ? IDS_TRANSFER_CANCELLED
                                                           : IDS_ERROR_RECEIVING_BUFFER);
                return deliver(0);
            }
            // An empty line ends the listing of this pattern. The test must come before the line
            // end is stripped, since afterwards the CR it looks for would be gone.
            if (line[0] == '\r') break;
            // A listing that never ends is refused at its bound.
            if (listed == kWexlonMostListed) {
                RecordError(IDS_ERROR_RECEIVING_BUFFER);
                return deliver(0);
            }
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            const std::vector<std::string> fields = Fields(line);
            DeviceFileRecord* record = new DeviceFileRecord();
            snprintf(record->name, sizeof record->name, "%s%s", fields[0].c_str(), row.extension);
            record->kind = row.kind;
            size_t sizeField = 1;
            if (row.kind == kWexlonRawKind) {
                const std::string group = fields.size() > 1 ? fields[1] : std::string();
                // The group of the first raw line becomes the reference; groups A, A, B, A give
                // kinds 13, 13, 12, 13. The flag is separate from the string because a missing
                // group field is itself an empty group and must still count as the first.
                if (!haveFirstGroup) haveFirstGroup = true, firstGroup = group;
                record->kind = group == firstGroup ? kWexlonFirstRawKind : kWexlonOtherRawKind;
                record->deviceValue = PackDate(fields.size() > 2 ? fields[2] : std::string());
                sizeField = 3;
            }
            // Raw lines hold name, group, date and size; the others hold name and size. A line
            // without the size field gives 0, which ReceiveFile treats as an unknown length.
            record->size =
                fields.size() > sizeField ? uint32_t(strtoul(fields[sizeField].c_str(), nullptr, 10)) : 0;
            *tail = record;
            tail = &record->next;
            ++listed;
        }
    }
    return deliver(1);
}

// Receiving.

bool PComms::ReceiveFailed(LinkResult result, int id) {
    RecordError(result == LinkResult::kCancelled ? IDS_TRANSFER_CANCELLED : id);
    // The collector is told that the transfer is over, unless the line can take nothing more.
    if (result != LinkResult::kPortFailed && result != LinkResult::kSendFailed) SendControl(kCan);
    return false;
}

void PComms::Progress(uint32_t done, uint32_t size) {
    // The product needs 64 bits: 50,000,000 bytes times 100 is 5,000,000,000, beyond a 32-bit
    // value. An unknown size of 0 reports 100 instead of dividing by it.
    if (progressProc) progressProc(size ? int(uint64_t(done) * 100 / size) : 100, progressUserData);
}

// A silent wait returns true and leaves the step as it is, so ReceiveFile simply waits again.
// errorCount is shared with refused and repeated blocks, and among the block steps only a new good
// block clears it: with tries at 3, the fourth such failure without one ends the receive, whatever
// the mix.
bool PComms::ReadBlockStart(ReceiveState& state) {
    std::string first;
    const LinkResult read = Session().Exchange(LinkRequest::Bytes(1), first);
    if (read == LinkResult::kTimedOut) {
        // Only EOT ends a file: a collector that stays silent fails the receive.
        if (++errorCount > tries) return ReceiveFailed(read, IDS_ERROR_GETTING_RESPONSE);
        return true;
    }
    if (read != LinkResult::kDone) return ReceiveFailed(read, IDS_ERROR_GETTING_RESPONSE);
    lastByte = uint8_t(first[0]);
    if (lastByte == kEot) {
        state.step = ReceiveStep::kEndOfFile;
        return true;
    }
    // SOH or STX announce 1024 bytes; any other byte is read on as a block of the current size
    // (which its checks then refuse).
    if (lastByte == kSoh || lastByte == kStx) blockSize = kXmodemBlock;
    state.step = ReceiveStep::kBlockBody;
    return true;
}

// Needs a block of full length, as the CRC is read from its last two bytes. ReadBlockBody calls it
// only after kDone, so a block cut short never gets here.
bool PComms::BlockChecks(const std::string& block) const {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.data());
    // The complement is computed as an int, so it must be cut to 8 bits before comparing: number
    // 0x05 goes with 0xFA, and ~0xFA is 0x05 only after the cast.
    if (uint8_t(~bytes[1]) != bytes[0]) return false;
    // The CRC arrives high byte first, behind the number, the complement and 1024 data bytes, at
    // offsets 1026 and 1027.
    const uint16_t crc = uint16_t(bytes[2 + kXmodemBlock] << 8 | bytes[3 + kXmodemBlock]);
    return Crc16(bytes + 2, kXmodemBlock) == crc;
}

bool PComms::ReadBlockBody(ReceiveState& state) {
    const LinkResult read = Session().Exchange(LinkRequest::Bytes(kBlockBody), state.block);
    if (!state.block.empty()) lastByte = uint8_t(state.block.back());
    // A block that does not arrive whole within the time-out is a bad one.
    if (read == LinkResult::kDone && BlockChecks(state.block))
        state.step = ReceiveStep::kGoodBlock;
    else if (read == LinkResult::kDone || read == LinkResult::kTimedOut)
        state.step = ReceiveStep::kBadBlock;
    else
        return ReceiveFailed(read, IDS_ERROR_GETTING_RESPONSE);
    return true;
}

// The line is cleared on both sides of the pause: first of what is already here, then of what was
// still on its way. Bytes left over would otherwise be taken by ReadBlockStart for the start of
// the block sent again.
bool PComms::RefuseBlock(ReceiveState& state) {
    if (++errorCount > tries) {
        return ReceiveFailed(LinkResult::kDone, IDS_COMMS_DATA_ERROR);
    }
    // The rest of the damaged block goes before the collector is asked again.
    ClearLine();
    const LinkResult paused = Session().Delay(kBlockPause);
    if (paused != LinkResult::kDone) return ReceiveFailed(paused, IDS_ERROR_GETTING_RESPONSE);
    ClearLine();
    std::string none;
    const LinkResult sent = Session().Exchange(LinkRequest::SendOnly().Sending(&kNak, 1), none);
    if (sent != LinkResult::kDone) return ReceiveFailed(sent, IDS_GPS_SEND_ERROR);
    state.step = ReceiveStep::kBlockStart;
    return true;
}

bool PComms::TakeBlock(ReceiveState& state, DeviceFileRecord& file, ReceivedFile& pcFile) {
    const uint8_t number = uint8_t(state.block[0]);
    // With block 5 expected, a block 4 is a repeat. The cast keeps this working when the number
    // wraps: with 0 expected, expected - 1 is the int -1, which becomes 255.
    const bool again = number == uint8_t(state.expected - 1) && state.expected != 1;
    if (!again) {
        // The block just written, sent again because our ACK was lost, is only acknowledged; a
        // block out of the sequence ends the receive.
        if (number != state.expected) {
            return ReceiveFailed(LinkResult::kDone, IDS_COMMS_DATA_ERROR);
        }
        // The last block is cut to the bytes the listing still expects; a block beyond them
        // makes the file longer than listed.
        uint32_t count = kXmodemBlock;
        if (pcFile.ListedSize() != ReceivedFile::kUnlisted) {
            // A listed size of 2500 takes 1024, 1024 and then 452 bytes, so the filler of the last
            // block stays out of the PC file.
            const uint64_t left = pcFile.ListedSize() - pcFile.ArrivedBytes();
            if (left == 0) {
                return ReceiveFailed(LinkResult::kDone, IDS_COMMS_DATA_ERROR);
            }
            if (left < count) count = uint32_t(left);
        }
        blockSize = int32_t(count);
        pcFile.Arrived(count);
        if (!pcFile.Write(state.block.data() + 2, count)) {
            RecordError(IDS_GPS_FILE_ERROR);
            return false;
        }
        // Counts new blocks only and wraps from 255 to 0, as the block number on the line does.
        ++state.expected;
    }
    // A block sent again counts against the tries of the block in hand: a collector that
    // repeats one without end is refused after them.
    if (!again)
        errorCount = 0;
    else if (++errorCount > tries)
        return ReceiveFailed(LinkResult::kDone, IDS_COMMS_DATA_ERROR);
    std::string none;
    // The ACK goes after the write, so the collector does not move on to the next block before
    // this one has been handed to the file.
    const LinkResult sent = Session().Exchange(LinkRequest::SendOnly().Sending(&kAck, 1), none);
    if (sent != LinkResult::kDone) return ReceiveFailed(sent, IDS_GPS_SEND_ERROR);
    Progress(uint32_t(pcFile.ArrivedBytes()), file.size);
    state.step = ReceiveStep::kBlockStart;
    return true;
}

int PComms::ReceiveFile(DeviceFileRecord* file) {
    errorCount = 0;
    blockSize = kXmodemBlock;
    // A listed size of 0 is unknown: whole blocks are kept.
    ReceivedFile pcFile(file->pcPath, file->size ? uint64_t(file->size) : ReceivedFile::kUnlisted);
    // The PC file is opened before the collector hears anything, so a path that cannot be written
    // fails without a transfer to call off.
    if (!pcFile.Open()) return RecordError(IDS_GPS_FILE_ERROR), 0;
    ClearLine();
    if (!SendCommandLine(std::string("sendxmodem\t") + file->name + "\r\n")) return 0;
    std::string none;
    // The "C" asks the collector for blocks with a CRC, the only form BlockChecks accepts.
    const LinkResult asked = Session().Exchange(LinkRequest::SendOnly().Sending(&kCrcRequest, 1), none);
    if (asked != LinkResult::kDone) return ReceiveFailed(asked, IDS_GPS_SEND_ERROR), 0;
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    ReceiveState state;
    // Each pass runs one step, which sets state.step for the next pass. A step that returns false
    // has already recorded its error, so the loop only leaves.
    for (;;) {
        bool goOn = false;
        switch (state.step) {
        case ReceiveStep::kBlockStart:
            goOn = ReadBlockStart(state);
            break;
        case ReceiveStep::kBlockBody:
            goOn = ReadBlockBody(state);
            break;
        case ReceiveStep::kBadBlock:
            goOn = RefuseBlock(state);
            break;
        case ReceiveStep::kGoodBlock:
            goOn = TakeBlock(state, *file, pcFile);
            break;
        // The EOT is acknowledged before the size is judged, so the collector's side ends properly
        // even when the file turns out short. Only a file that passes the check reaches Commit.
        case ReceiveStep::kEndOfFile: {
            errorCount = 0;
            const LinkResult sent = Session().Exchange(LinkRequest::SendOnly().Sending(&kAck, 1), none);
            if (sent != LinkResult::kDone) return ReceiveFailed(sent, IDS_GPS_SEND_ERROR), 0;
            Progress(uint32_t(pcFile.ArrivedBytes()), file->size);
            // A file that ended before its listed size is not received.
            if (pcFile.Check() != ReceivedFile::Verdict::kWhole) return RecordError(IDS_COMMS_DATA_ERROR), 0;
            Session().Delay(kBlockPause);
            if (!pcFile.Commit()) return RecordError(IDS_GPS_FILE_ERROR), 0;
            return 1;
        }
        }
        if (!goOn) return 0;
    }
}

// Only ".wpt" and ".WPT" are recognised; a mixed-case ".Wpt" goes on to the short name. That
// lookup needs an existing file, and a failure gives back the plain base name.
std::string PComms::CollectorName(const char* path) {
    const char* slash = strrchr(path, '\\');
    const std::string base = slash ? slash + 1 : path;
    if (base.find(".wpt") != std::string::npos || base.find(".WPT") != std::string::npos) return "LILG.WPT";
    char shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(path, shortPath, sizeof shortPath);
    // A length of 0 is a failure, and one as large as the buffer or larger is the room the call
    // would have needed; in neither case does shortPath hold a usable name.
    if (length == 0 || length >= sizeof shortPath) return base;
    const char* shortSlash = strrchr(shortPath, '\\');
    return shortSlash ? shortSlash + 1 : shortPath;
}

// Sending.

bool PComms::ReadAnswer() {
    for (int attempt = 0; attempt < tries; ++attempt) {
        // Cleared for each read, so a wait that times out goes to the default case and not to the
        // answer left from an earlier one. Other bytes are passed over too, each using up a try.
        lastByte = 0;
        std::string answer;
        const LinkResult read = Session().Exchange(LinkRequest::Bytes(1), answer);
        if (read == LinkResult::kDone) lastByte = uint8_t(answer[0]);
        // A cancel or a dead port ends the reads: no later one can bring the answer.
        if (read != LinkResult::kDone && read != LinkResult::kTimedOut) break;
        switch (lastByte) {
        case kEot:
        case kAck:
            return true;
        case kNak:
            RecordError(IDS_COMMS_DATA_ERROR);
            return false;
        case kCan:
            RecordError(IDS_TRANSFER_ABORTED);
            return false;
        default:
            break;
        }
    }
    RecordError(IDS_ERROR_GETTING_RESPONSE);
    return false;
}

// With tries at 3, one call sends the block up to three times. SendOneFile makes up to three such
// calls for a block, so it can go out nine times before the send fails.
bool PComms::SendBlock(const uint8_t* block, size_t length) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        std::string none;
        const LinkResult sent = Session().Exchange(LinkRequest::SendOnly().Sending(block, length), none);
        if (sent == LinkResult::kSendFailed) continue; // the port took it not in time: a try
        if (sent != LinkResult::kDone) return false;
        // ReadAnswer is also true for EOT, so lastByte has to be checked for ACK before the block
        // counts as delivered.
        if (ReadAnswer() && lastByte == kAck) return true;
        if (lastByte == kCan || Session().Cancelled() ||
            Session().GetState() == LinkSession::State::kPortFailed)
            return false;
        // NAK, EOT or no answer: the block goes again.
    }
    return false;
}

// Always returns false, so SendOneFile can leave through it in one return. It closes the handle if
// there is one; exits before the file is opened pass INVALID_HANDLE_VALUE.
bool PComms::EndSend(HANDLE file, int id, bool sendCan) {
    if (id) RecordError(id);
    if (sendCan) SendControl(kCan);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return false;
}

bool PComms::SendOneFile(const char* path) {
    uint8_t number = 1;
    uint32_t sent = 0;
    errorCount = 0;
    blockSize = kXmodemBlock;
    ClearLine();
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &attributes))
        return RecordError(IDS_GPS_FILE_ERROR), false;
    const uint32_t size = attributes.nFileSizeLow;
    const char* slash = strrchr(path, '\\');
    const char* base = slash ? slash + 1 : path;
    if (!Attention()) return false;
    if (statusProc) statusProc(base, long(size), statusUserData);
    char command[300];
    snprintf(command, sizeof command, "receivexmodem\t%s %ld\r\n", CollectorName(path).c_str(), long(size));
    if (!SendCommandLine(command)) return false;
    // The collector's start signal: NAK for checksum blocks, "C" for CRC blocks.
    bool started = false;
    // Timed-out waits and unknown bytes each use up a try. The signal sets crcMode, which decides
    // the trailer of every block of this file.
    for (int i = 0; i < tries && !started; ++i) {
        std::string signal;
        const LinkResult read = Session().Exchange(LinkRequest::Bytes(1), signal);
        if (read == LinkResult::kTimedOut) continue;
        if (read == LinkResult::kCancelled)
            return EndSend(INVALID_HANDLE_VALUE, IDS_TRANSFER_CANCELLED, true);
        if (read != LinkResult::kDone) break;
        lastByte = uint8_t(signal[0]);
        if (lastByte == kNak) crcMode = 0, started = true;
        if (lastByte == kCrcRequest) crcMode = 1, started = true;
    }
    if (!started) return RecordError(IDS_ERROR_GETTING_RESPONSE), false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return RecordError(IDS_GPS_FILE_ERROR), false;
    std::vector<uint8_t> block(3 + kXmodemBlock + 2);
    while (sent < size) {
        if (Session().Cancelled()) return EndSend(file, IDS_TRANSFER_CANCELLED, true);
        // Clearing the buffer pads a short last block with zeros: a file of 2500 bytes ends with
        // 452 bytes of data and 572 zeros. The collector has the true size from the command.
        std::fill(block.begin(), block.end(), 0);
        DWORD read = 0;
        if (!ReadFile(file, block.data() + 3, kXmodemBlock, &read, nullptr) || read == 0)
            return EndSend(file, IDS_GPS_FILE_ERROR, true); // the file ended before its announced size
        block[0] = kSoh;
        block[1] = number;
        block[2] = uint8_t(~number);
        int length = 3 + kXmodemBlock;
        // The CRC makes a block of 1029 bytes, high byte first, and the sum one of 1028. Both
        // cover the padding as well, since the collector checks the whole 1024 bytes.
        if (crcMode) {
            const uint16_t crc = Crc16(block.data() + 3, kXmodemBlock);
            block[length++] = uint8_t(crc >> 8);
            block[length++] = uint8_t(crc);
        } else {
            block[length++] = Checksum8(block.data() + 3, kXmodemBlock);
        }
        // A block is delivered only when acknowledged.
        while (!SendBlock(block.data(), size_t(length))) {
            if (Session().Cancelled()) return EndSend(file, IDS_TRANSFER_CANCELLED, true);
            if (Session().GetState() == LinkSession::State::kPortFailed)
                return EndSend(file, IDS_ERROR_GETTING_RESPONSE, false);
            if (++errorCount >= tries)
                return EndSend(file, lastByte == kCan ? IDS_TRANSFER_CANCELLED : IDS_ERROR_GETTING_RESPONSE,
                               false);
            const LinkResult paused = Session().Delay(kBlockPause);
            if (paused == LinkResult::kCancelled) return EndSend(file, IDS_TRANSFER_CANCELLED, true);
            ClearLine();
        }
        // The count is for one block; without this, scattered failures over a long file would add
        // up and end it.
        errorCount = 0;
        ++number;
        // Adds the bytes read, not the block size, so the progress does not count padding.
        sent += read;
        Progress(sent, size);
    }
    // EOT uses the same resending as a block. An empty file skips the loop above and sends only
    // this.
    SendBlock(&kEot, 1);
    CloseHandle(file);
    return true;
}

int PComms::SendFiles(SendFileNode* files) {
    for (SendFileNode* node = files; node; node = node->next)
        if (!SendOneFile(node->path)) return 0;
    return 1;
}
