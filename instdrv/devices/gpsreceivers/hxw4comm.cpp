// The HXW4 frame link; see hxw4comm.h.
#include "hxw4comm.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "librarystrings.h"
#include "../../resource.h"

using namespace receiverlink;

namespace {

const uint8_t kStart = 0x02;
const uint8_t kEnd = 0x03;
// The two bytes behind a reply's start byte.
const uint8_t kHeaderFirst = 0x89, kHeaderSecond = 0x05;
const size_t kHeaderLength = 5;
// The most bytes skipped before a reply's start byte: as many as a whole frame may hold (start,
// header, 512 data bytes, sum, end).
const size_t kMostSkipped = 1 + kHeaderLength + kHxw4ReplyBuffer + 2;
const int kTries = 3;
// An entry is 13 bytes: the name at 0 to 6, the type letter of a card file at 7 and the size at 9
// to 12.
const int kEntryLength = 13;
const int kLastPageFlag = 208;
const uint32_t kGpsKind = 17, kHxw4Kind = 19, kCardImageKind = 15;

const char* Extension(uint32_t kind) {
    switch (kind) {
    case kGpsKind:
        return ".HXW";
    case kCardImageKind:
        return ".ZKC";
    default:
        return ".HX4";
    }
}

// Reads four bytes, lowest first: 58 02 00 00 gives 0x258, which is 600.
uint32_t Dword(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

void HXW4Comm::RecordError(int code) {
    RecordFailure(*this, code, false);
}

// Builds the whole frame in memory and sends it in one exchange without reading; the answer is
// left to ReceiveFrame. The length field is the data count plus four and goes out low byte first:
// two data bytes give 06 00 in a frame of ten bytes.
int HXW4Comm::SendFrame(uint8_t command, int count, const void* data) {
    const int length = count + 4;
    std::string frame;
    frame.reserve(static_cast<size_t>(count) + 8);
    frame += char(kStart);
    frame += char(kHeaderFirst);
    frame += char(kHeaderSecond);
    frame += char(command);
    frame += char(length & 0xFF);
    frame += char(length >> 8);
    frame.append(static_cast<const char*>(data), static_cast<size_t>(count));
    // The sum starts at index 3, the command, so the start byte and 0x89 0x05 stay outside it. An
    // empty kHxw4OpenLink frame has B0 + 04 + 00 = B4 as its sum.
    uint8_t sum = 0;
    for (size_t i = 3; i < frame.size(); ++i)
        sum = static_cast<uint8_t>(sum + uint8_t(frame[i]));
    frame += char(sum);
    frame += char(kEnd);
    std::string none;
    const LinkResult result =
        Session().Exchange(LinkRequest::SendOnly().Sending(frame.data(), frame.size()), none);
    if (result == LinkResult::kDone) return 0;
    ExchangeFailed(*this, result, IDS_GPS_SEND_ERROR);
    return kHxw4Failed;
}

int HXW4Comm::ReplyFailed(LinkResult result) {
    ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
    return kHxw4Failed;
}

// Reads a reply in three exchanges, since the header has to tell how many bytes follow. The buffer
// is filled only after the sum and the end byte have passed, so a failed try leaves reply and
// length as they were.
int HXW4Comm::ReceiveFrame(uint8_t* reply, int* length) {
    LinkSession& session = Session();
    std::string skipped;
    // Leftover bytes ahead of the reply are passed over here; the one added to the bound is the
    // start byte itself, making 521 bytes at most.
    LinkResult result = session.Exchange(LinkRequest::UpTo(kStart, kMostSkipped + 1), skipped);
    if (result != LinkResult::kDone) return ReplyFailed(result);
    std::string header;
    result = session.Exchange(LinkRequest::Bytes(kHeaderLength), header);
    if (result != LinkResult::kDone) return ReplyFailed(result);
    // A frame of another protocol, or a refusal.
    if (uint8_t(header[0]) != kHeaderFirst || uint8_t(header[1]) != kHeaderSecond ||
        uint8_t(header[2]) == kHxw4Refusal)
        return ReplyFailed(LinkResult::kDone);
    const int frameLength = uint8_t(header[3]) | uint8_t(header[4]) << 8;
    const int count = frameLength - 4;
    // A length below 4 would give a negative count, and one above 516 would run past the caller's
    // 512 bytes.
    if (count < 0 || count > kHxw4ReplyBuffer) return ReplyFailed(LinkResult::kDone);
    // The data, the sum and the end byte.
    std::string body;
    result = session.Exchange(LinkRequest::Bytes(size_t(count) + 2), body);
    if (result != LinkResult::kDone) return ReplyFailed(result);
    uint8_t sum = static_cast<uint8_t>(uint8_t(header[2]) + uint8_t(header[3]) + uint8_t(header[4]));
    for (int i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + uint8_t(body[size_t(i)]));
    if (uint8_t(body[size_t(count)]) != sum || uint8_t(body[size_t(count) + 1]) != kEnd)
        return ReplyFailed(LinkResult::kDone);
    memcpy(reply, body.data(), size_t(count));
    if (length) *length = count;
    return 0;
}

// Begins again with the whole frame after a failed try. 0 means only that a well-formed answer
// came; what it says, such as a status byte, is for the caller to judge.
int HXW4Comm::Transact(uint8_t command, int count, const void* data, uint8_t* reply, int* length) {
    LinkSession& session = Session();
    // A port that failed before keeps the error of the exchange that found it.
    if (session.GetState() == LinkSession::State::kPortFailed) return kHxw4Failed;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (session.Cancelled()) return kHxw4Failed;
        if (SendFrame(command, count, data) == 0 && ReceiveFrame(reply, length) == 0) return 0;
        // A dead port stays dead: no try can reach the receiver.
        if (session.GetState() == LinkSession::State::kPortFailed) break;
    }
    return kHxw4Failed;
}

bool HXW4Comm::OpenLink() {
    if (!port && !OpenPort()) {
        RecordError(IDS_ERROR_OPENING_PORT);
        return false;
    }
    uint8_t reply[kHxw4ReplyBuffer];
    return Transact(kHxw4OpenLink, 0, nullptr, reply, nullptr) == 0;
}

bool HXW4Comm::CloseLink() {
    uint8_t reply[kHxw4ReplyBuffer];
    return Transact(kHxw4CloseLink, 0, nullptr, reply, nullptr) != kHxw4Failed;
}

bool HXW4Comm::ListArea(const uint32_t* acceptedKinds, DeviceFileRecord*** tail, char area) {
    ListingBound bound;
    return ListArea(acceptedKinds, tail, area, bound);
}

// Asks for page after page until one carries the last-page flag. tail is the address of the
// caller's pointer to the link to fill next, so a second call goes on where the first stopped.
bool HXW4Comm::ListArea(const uint32_t* acceptedKinds, DeviceFileRecord*** tail, char area,
                        ListingBound& bound) {
    uint8_t page[kHxw4ReplyBuffer];
    uint8_t request[2] = {static_cast<uint8_t>(area), 0};
    for (;;) {
        if (Session().Cancelled()) return false;
        if (!bound.TakePage()) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return false;
        }
        // Transact copies only the bytes that came. Without the clearing, a short page would show
        // entries and a flag left from the page before.
        memset(page, 0, sizeof page);
        if (Transact(kHxw4ListPage, 2, request, page, nullptr) != 0) return false;
        for (size_t i = 0; i < kPageEntries; ++i) {
            const uint8_t* entry = page + kEntryLength * i;
            // An empty name ends the entries of the page, not the listing; the flag at 208 decides
            // that.
            if (entry[0] == 0) break;
            if (!bound.TakeEntry()) {
                RecordError(IDS_ERROR_GETTING_RESPONSE);
                return false;
            }
            // RAM entries all count as kind 19; only in the card area does byte 7 tell the kind.
            uint32_t kind = kHxw4Kind;
            if (area == 'C') {
                switch (entry[7]) {
                case 'Z':
                    kind = kGpsKind;
                    break;
                case 'Y':
                    kind = kHxw4Kind;
                    break;
                case 'A':
                    kind = kCardImageKind;
                    break;
                default:
                    continue;
                }
            }
            if (!IsExpectedByte(acceptedKinds, kind)) continue;
            // The seven name bytes need not end in a zero, hence the explicit length. The name is
            // cut at a zero if there is one, then loses its trailing padding: card entry TRK1***
            // of type Z is listed as CTRK1.HXW. A name of padding alone becomes empty, because
            // npos + 1 is 0.
            std::string name(reinterpret_cast<const char*>(entry), 7);
            name = name.substr(0, name.find('\0'));
            name.erase(name.find_last_not_of("* ") + 1);
            DeviceFileRecord* record = new DeviceFileRecord();
            record->kind = kind;
            record->deviceValue = area == 'C' ? uint32_t(kHxw4CardFile) : 0u;
            snprintf(record->name, sizeof record->name, "%c%s%s", area, name.c_str(), Extension(kind));
            record->size = Dword(entry + 9);
            **tail = record;
            *tail = &record->next;
        }
        if (page[kLastPageFlag] != 0) return true;
        request[1] = 1;
    }
}

// Lists both areas within one opened link and under one bound, so RAM and card entries count
// together. *list is cleared first and stays null when the link does not open or the bound is
// passed.
int HXW4Comm::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    if (list) *list = nullptr;
    if (!OpenLink()) return 0;
    ListingBound bound;
    const bool listed =
        ListArea(acceptedKinds, &tail, 'R', bound) && ListArea(acceptedKinds, &tail, 'C', bound);
    CloseLink();
    // A listing without end is no listing: nothing of it is kept.
    if (bound.Passed()) {
        FreeDeviceFileRecords(head);
        return 0;
    }
    if (list)
        *list = head;
    else
        FreeDeviceFileRecords(head);
    return listed ? 1 : 0;
}

// Only card names get a type letter from their extension, and an unknown extension leaves a space
// there. The resize both pads and cuts, so exactly seven bytes are there to copy.
void HXW4Comm::MakeDeviceName(char out[9], const char* pcName) {
    const bool card = pcName[0] == 'C';
    std::string stem(pcName);
    const size_t dot = stem.find('.');
    const std::string extension = dot == std::string::npos ? std::string() : stem.substr(dot);
    stem = stem.substr(0, dot);
    stem.resize(7, card ? '*' : ' ');
    memcpy(out, stem.data(), 7);
    char letter = ' ';
    if (card) {
        if (_stricmp(extension.c_str(), ".HXW") == 0)
            letter = 'Z';
        else if (_stricmp(extension.c_str(), ".HX4") == 0)
            letter = 'Y';
        else if (_stricmp(extension.c_str(), ".ZKC") == 0)
            letter = 'A';
    }
    out[7] = letter;
    out[8] = 0;
}

// A command answered by a status byte, inside the link's bracket.
bool HXW4Comm::StatusExchange(uint8_t command, int count, const void* data) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw4ReplyBuffer] = {};
    int length = 0;
    // The buffer starts as zeros, so an empty reply would read as status 0; the length test keeps
    // it from passing as success.
    const bool done = Transact(command, count, data, reply, &length) == 0 && length > 0 && reply[0] == 0;
    CloseLink();
    return done;
}

int HXW4Comm::DeleteFile(const char* name) {
    char device[9];
    MakeDeviceName(device, name);
    return StatusExchange(kHxw4DeleteFile, 9, device) ? 1 : 0;
}

bool HXW4Comm::SetWriteProtect(bool protect) {
    const char letter = protect ? 'S' : 'R';
    return StatusExchange(kHxw4WriteProtect, 1, &letter);
}

bool HXW4Comm::ClearCard() {
    const char letter = 'C';
    return StatusExchange(kHxw4ClearCard, 1, &letter);
}

bool HXW4Comm::GetCardStatus(const char** cardType, uint32_t* sizeK, uint32_t* freeBytes, bool* batteryLow,
                             bool* writeProtected) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw4ReplyBuffer] = {};
    int length = 0;
    const bool exchanged = Transact(kHxw4CardStatus, 0, nullptr, reply, &length) == 0;
    CloseLink();
    // Byte 8 is the status and must be 0, and bit 0x02 of byte 2 must be set. The results are
    // filled in only after these tests and the size lookup.
    if (!exchanged || length < 9 || reply[8] != 0 || !(reply[2] & 0x02)) return false;
    const int code = static_cast<int16_t>(reply[0] | reply[1] << 8);
    static const int kSizes[] = {8, 16, 32, 64, 128, 256, 512, 1024};
    int size = 0;
    // The code is four times the size less two: 126 gives 32, since 4 * 32 - 2 = 126. A code that
    // fits none of the sizes leaves 0 and fails the call.
    for (int k : kSizes) {
        if (code == 4 * k - 2) size = k;
    }
    if (size == 0) return false;
    if (sizeK) *sizeK = static_cast<uint32_t>(size);
    if (freeBytes) *freeBytes = Dword(reply + 4);
    if (batteryLow) *batteryLow = (reply[2] & 0x01) != 0;
    if (writeProtected) *writeProtected = (reply[2] & 0x08) != 0;
    if (cardType) *cardType = (reply[3] & 0x40) ? "EPROM" : "SRAM";
    return true;
}

// The work of one receive: the listed file, its PC file and what has come of it.
struct HXW4Comm::Receive {
    explicit Receive(DeviceFileRecord& listed) : file(listed) {}
    DeviceFileRecord& file;
    bool card = false;                    // the file is in the card area, not the RAM
    std::unique_ptr<ReceivedFile> pcFile; // claimed only when the receive is whole
    // Declared behind pcFile and so destroyed before it, as it writes through that file's handle.
    std::unique_ptr<PcFileWriter> writer;
    uint32_t received = 0; // file bytes of the blocks so far
    uint8_t reply[kHxw4ReplyBuffer] = {};
};

// Walks a table of steps in which each step returns the state to go on with; kDone, kFailed and
// kAborted have no step and are the ends. Once the link is open, the cleanup below is the same for
// each of them.
int HXW4Comm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, static_cast<long>(file->size), statusUserData);
    if (!OpenLink()) return 0;
    Receive receive(*file);
    receive.card = (file->deviceValue & kHxw4CardFile) != 0;
    using Step = receiverlink::ReceiveStep<HXW4Comm, ReceiveState, Receive>;
    static const Step kSteps[] = {
        {ReceiveState::kOpenFile, &HXW4Comm::OpenDeviceFile},
        {ReceiveState::kCreateFile, &HXW4Comm::MakePcFile},
        {ReceiveState::kBlock, &HXW4Comm::TakeBlock},
        {ReceiveState::kCloseFile, &HXW4Comm::CloseDeviceFile},
        {ReceiveState::kCommit, &HXW4Comm::Commit},
    };
    const ReceiveState state = receiverlink::RunReceive(*this, receive, ReceiveState::kOpenFile, kSteps);
    receive.writer.reset();
    receive.pcFile.reset(); // a receive that was not committed leaves no file
    CloseLink();
    return state == ReceiveState::kDone ? 1 : 0;
}

HXW4Comm::ReceiveState HXW4Comm::OpenDeviceFile(Receive& receive) {
    char device[9];
    MakeDeviceName(device, receive.file.name);
    char open[10];
    open[0] = receive.card ? 'C' : 'R';
    memcpy(open + 1, device, 8);
    int length = 0;
    // A nonzero status or an empty answer ends in kFailed: the receiver holds no open file that
    // would need closing.
    if (Transact(kHxw4OpenFile, 9, open, receive.reply, &length) != 0 || length < 1 || receive.reply[0] != 0)
        return ReceiveState::kFailed;
    return ReceiveState::kCreateFile;
}

HXW4Comm::ReceiveState HXW4Comm::MakePcFile(Receive& receive) {
    receive.pcFile.reset(new ReceivedFile(receive.file.pcPath, receive.file.size));
    if (!receive.pcFile->Open()) {
        RecordError(IDS_GPS_FILE_ERROR);
        return ReceiveState::kFailed;
    }
    receive.writer = ReceiveWriter(*receive.pcFile);
    return ReceiveState::kBlock;
}

// A reply is the data followed by one flag byte, so even an empty block has a length of 1.
HXW4Comm::ReceiveState HXW4Comm::TakeBlock(Receive& receive) {
    const uint32_t remaining = receive.file.size - receive.received;
    // The request is a single byte: 0 when 256 or more bytes remain, else the exact rest. For a
    // file of 600 bytes read in blocks of 256 the requests are 0, 0 and 88.
    const uint8_t wanted = remaining < 256 ? static_cast<uint8_t>(remaining) : 0;
    int length = 0;
    if (Session().Cancelled() || Transact(kHxw4ReadBlock, 1, &wanted, receive.reply, &length) != 0)
        return ReceiveState::kAborted;
    if (length < 1) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kAborted;
    }
    const uint8_t flag = receive.reply[length - 1];
    const uint32_t block = static_cast<uint32_t>(length - 1);
    if (block == 0) return ReceiveState::kCloseFile;
    // Bytes past the listed size: the receiver's file is not the one listed.
    if (!receive.pcFile->Arrived(block)) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kAborted;
    }
    if (!receive.writer->Write(receive.reply, block)) {
        RecordError(IDS_GPS_FILE_ERROR);
        return ReceiveState::kAborted;
    }
    receive.received += block;
    // Widened to 64 bits because received * 100 passes 32 bits from about 43 million bytes on.
    if (progressProc)
        progressProc(static_cast<int>(uint64_t(receive.received) * 100 / receive.file.size),
                     progressUserData);
    // The two areas end differently. A card file is over at a nonzero flag or once the listed size
    // is reached; a RAM file goes on only while the flag is 1, whatever has been received.
    const bool last = receive.card ? flag != 0 || receive.received >= receive.file.size : flag != 1;
    return last ? ReceiveState::kCloseFile : ReceiveState::kBlock;
}

// The receiver's file is closed before the PC file is claimed, so a failed close also costs the
// received file.
HXW4Comm::ReceiveState HXW4Comm::CloseDeviceFile(Receive& receive) {
    return Transact(kHxw4CloseFile, 0, nullptr, receive.reply, nullptr) == 0 ? ReceiveState::kCommit
                                                                             : ReceiveState::kFailed;
}

HXW4Comm::ReceiveState HXW4Comm::Commit(Receive& receive) {
    // The receiver ended the file before the listed size.
    if (receive.pcFile->Check() != ReceivedFile::Verdict::kWhole) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kFailed;
    }
    if (!receive.pcFile->Commit()) {
        RecordError(IDS_GPS_FILE_ERROR);
        return ReceiveState::kFailed;
    }
    return ReceiveState::kDone;
}
