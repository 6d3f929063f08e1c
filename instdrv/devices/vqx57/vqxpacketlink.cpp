// The packet layer of the VQX57/55 collector links; see vqxpacketlink.h.
#include "vqxpacketlink.h"

#include "librarystrings.h"
#include "../../resource.h"

#include <ctype.h>
#include <string.h>

namespace {

// Sets up the collector link and moves acknowledged records over it. OpenPacketLink opens the
// port, trades the sync texts and then agrees on the block size; only after both is the link
// marked connected. Commands go through SendCommand, SendRecord and AwaitAnswer, where lastByte
// carries the collector's reply from one to the next, and ReceiveRecord answers each incoming
// record itself. GetFileList combines the two directions: one command out, then directory blocks
// in until the end block. Failures return 0 and in most cases leave an error text, with a cancel
// taking precedence where Fail or Failed chooses it.
const char kSync[] = "<sync57>\r\n";
const char kSunk[] = "<sunk57>\r\n";
// Eight characters of the tag plus CR LF. It must match kSunk, since exactly this many bytes are
// read and then compared whole.
const int kSunkLength = 10;
const char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789_^$~!#%&-{}()@'`";

// The fields of a directory block.
const int kDirName = 2, kDirSize = 19, kDirKind = 27, kDirFileId = 29, kDirRecords = 35;

// Low byte first: 0x0102 is stored as 02 01.
void PutWord(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void PutLong(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

} // namespace

uint16_t VqxWord(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t VqxLong(const uint8_t* bytes) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::string VqxFileHeader(const std::string& name, uint32_t size, uint16_t kind) {
    uint8_t header[kVqxFileHeaderSize] = {};
    PutWord(header, 1);
    // The name is cut to one byte less than its field, so the zeroed header always leaves a
    // terminating zero.
    memcpy(header + 2, name.data(), name.size() < kVqxNameField - 1 ? name.size() : kVqxNameField - 1);
    PutLong(header + 19, size);
    PutWord(header + 27, kind);
    return std::string(reinterpret_cast<char*>(header), sizeof header);
}

void VqxParseFileHeader(const uint8_t* header, std::string* name, uint32_t* size) {
    const char* text = reinterpret_cast<const char*>(header + 2);
    *name = std::string(text, strnlen(text, kVqxNameField));
    *size = VqxLong(header + 19);
}

// Keeps the first eight allowed characters in upper case and drops the others: "my file-01.dat"
// gives "MYFILE-0". The result is empty when no character is allowed.
std::string VqxCleanName(const char* name) {
    std::string clean;
    for (const char* at = name; *at && clean.size() < 8; ++at) {
        const char lower = char(tolower(static_cast<unsigned char>(*at)));
        if (lower != '\0' && strchr(kNameCharacters, lower))
            clean += char(toupper(static_cast<unsigned char>(lower)));
    }
    return clean;
}

// Sets bit (id - 1) for each kind, stopping at the first id outside 1 to 8, which includes the
// closing 0. The list {4, 1, 0} gives 0x09; a null list accepts all eight kinds, as kVqxFilterIds
// does.
uint16_t VqxKindMask(const uint32_t* filterIds) {
    if (!filterIds) return 0xFF;
    uint16_t mask = 0;
    for (; *filterIds >= 1 && *filterIds <= 8; ++filterIds)
        mask |= uint16_t(1u << (*filterIds - 1));
    return mask;
}

VqxPacketLink::VqxPacketLink(DevicePortSettings* settings, uint16_t endCommand, const char* firstText,
                             UINT laterTextId, int directoryBlockSize, ListedName listedName)
    : CommBase(settings), endCommand_(endCommand), firstText_(firstText), laterTextId_(laterTextId),
      directoryBlockSize_(directoryBlockSize), listedName_(listedName) {
    memset(parameters_, 0, sizeof parameters_);
}

void VqxPacketLink::SetErrorId(UINT id) {
    SetError(LibraryString(id).c_str());
}

// Chooses the text by cause: a cancel comes first, then a port failure with the port's own error
// added, and only then the plain message. It returns 0 so that a caller can return the call
// itself.
int VqxPacketLink::Fail(UINT id) {
    LinkSession& session = Session();
    if (session.Cancelled())
        SetErrorId(IDS_TRANSFER_CANCELLED);
    else if (session.GetState() == LinkSession::State::kPortFailed)
        SetPortFailure(id);
    else
        SetErrorId(id);
    return 0;
}

// Keeps the text a lower call has already set and replaces it only after a cancel.
int VqxPacketLink::Failed() {
    LinkSession& session = Session();
    if (session.Cancelled()) SetErrorId(IDS_TRANSFER_CANCELLED);
    return 0;
}

// Tells the retry loops that another try is pointless.
bool VqxPacketLink::Stopped() {
    LinkSession& session = Session();
    return session.Cancelled() || session.GetState() == LinkSession::State::kPortFailed;
}

void VqxPacketLink::SetPortFailure(UINT id) {
    SetError(Session().WithPortError(LibraryString(id)).c_str());
}

// Reads single bytes until one is an answer. The return value is 1 for EOT as well as for ACK, so
// a caller that needs the difference must look at lastByte.
int VqxPacketLink::AwaitAnswer() {
    LinkSession& session = Session();
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        lastByte = 0; // stays 0 when the read times out
        std::string answer;
        switch (session.Exchange(LinkRequest::Bytes(1), answer)) {
        case LinkResult::kDone:
            break;
        case LinkResult::kCancelled:
            return 0;
        case LinkResult::kPortFailed:
        case LinkResult::kNoPort:
            SetPortFailure(IDS_ERROR_GETTING_RESPONSE);
            return 0;
        default:
            continue; // silence uses up a try
        }
        lastByte = uint8_t(answer[0]);
        switch (lastByte) {
        case kCommEot:
        case kCommAck:
            return 1;
        case kCommNak:
            SetErrorId(IDS_COMMS_DATA_ERROR);
            return 0;
        case kCommCan:
            SetErrorId(IDS_TRANSFER_ABORTED);
            return 0;
        // An unknown byte is dropped and uses up a try, just as silence does.
        default:
            break;
        }
    }
    SetErrorId(IDS_ERROR_GETTING_RESPONSE);
    return 0;
}

int VqxPacketLink::SendRecord(const void* data, int count) {
    if (count < 0) return 0;
    LinkSession& session = Session();
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        if (session.Cancelled()) return 0;
        std::string none;
        const LinkResult sent = session.Exchange(LinkRequest::SendOnly().Sending(data, size_t(count)), none);
        if (sent == LinkResult::kCancelled) return 0;
        if (sent == LinkResult::kPortFailed || sent == LinkResult::kNoPort) {
            SetPortFailure(IDS_ERROR_GETTING_RESPONSE);
            return 0;
        }
        if (sent != LinkResult::kDone) continue; // the record did not go: that try is spent
        // The return value is not used because it does not tell EOT from ACK; lastByte decides,
        // and only an ACK counts as delivered.
        AwaitAnswer();
        if (lastByte == kCommAck) return 1;
        if (lastByte == kCommCan || Stopped()) return 0;
        // NAK, EOT or no answer: the record goes again.
    }
    return 0;
}

// Makes a single read of exactly count bytes and answers it with ACK or NAK. After a NAK it
// returns 0 without reading again, so repeating is up to the caller.
int VqxPacketLink::ReceiveRecord(void* buffer, int count) {
    LinkSession& session = Session();
    if (session.Cancelled() || count < 0) return 0;
    std::string record;
    const LinkResult result = session.Exchange(LinkRequest::Bytes(size_t(count)), record);
    if (result == LinkResult::kCancelled) return 0;
    if (result == LinkResult::kPortFailed || result == LinkResult::kNoPort) {
        SetPortFailure(IDS_ERROR_RECEIVING_BUFFER);
        return 0;
    }
    std::string none;
    if (result == LinkResult::kDone) {
        if (count > 0) memcpy(buffer, record.data(), size_t(count));
        const uint8_t ack = kCommAck;
        // The record counts as received only once the ACK has gone out; if it does not go, the
        // call fails although the buffer is already filled.
        if (session.Exchange(LinkRequest::SendOnly().Sending(&ack, 1), none) == LinkResult::kDone) return 1;
        SetPortFailure(IDS_ERROR_RECEIVING_BUFFER);
        return 0;
    }
    const uint8_t nak = kCommNak;
    session.Exchange(LinkRequest::SendOnly().Sending(&nak, 1), none);
    SetErrorId(IDS_ERROR_RECEIVING_BUFFER);
    return 0;
}

void VqxPacketLink::Progress(int percent) {
    if (progressProc) progressProc(percent, progressUserData);
}

void VqxPacketLink::Status(const char* text, long value) {
    if (statusProc) statusProc(text, value, statusUserData);
}

void VqxPacketLink::EmptyPortQueues() {
    if (!port) return;
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
}

// Three words, low byte first: command 0x0102 with argument 5 gives 03 00 02 01 05 00.
std::string VqxPacketLink::Packet(uint16_t command, uint16_t argument) {
    uint8_t packet[6];
    PutWord(packet, 3);
    PutWord(packet + 2, command);
    PutWord(packet + 4, argument);
    return std::string(reinterpret_cast<char*>(packet), sizeof packet);
}

// Each round runs SendRecord with its own tries, so with tries at 3 an unanswered command goes out
// up to nine times.
int VqxPacketLink::SendCommand(uint16_t command, uint16_t argument) {
    const std::string packet = Packet(command, argument);
    LinkSession& session = Session();
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        if (session.Cancelled()) return Failed();
        // Bytes left from an earlier exchange would otherwise be read as the answer to this
        // packet.
        EmptyPortQueues();
        if (SendRecord(packet.data(), int(packet.size()))) return 1;
        if (Stopped()) return Failed();
    }
    return 0;
}

int VqxPacketLink::Disconnect() {
    if (!connected) return 1;
    // Cleared before anything is sent, so a second call returns at once and no second end packet
    // goes out. The port itself stays open here.
    connected = 0;
    LinkSession& session = Session();
    // The collector's pause before the end packet; a cancelled transfer ends at once.
    if (!session.Cancelled()) session.Delay(1000);
    EmptyPortQueues();
    // The end packet goes after a cancel too, so that the collector knows the link is over: the
    // token lets this one send through (bounded by the port's send time-out, and ended by a
    // new Cancel) and is cancelled again afterwards. No answer is awaited.
    CancelToken& token = session.Token();
    const bool cancelled = token.Cancelled();
    token.Reset();
    const std::string packet = Packet(endCommand_, 0);
    std::string none;
    session.Exchange(LinkRequest::SendOnly().Sending(packet.data(), packet.size()), none);
    if (cancelled) token.Cancel();
    return 1;
}

int VqxPacketLink::OpenPacketLink() {
    // A port that is already open is used again. When a later step fails it stays open with
    // connected at 0, so Disconnect then sends no end packet.
    if (!port && !OpenPort()) return 0;
    LlcClearPortTxBuffer(port);
    connected = Synchronise() && ExchangeParameters() ? 1 : 0;
    return connected;
}

int VqxPacketLink::Synchronise() {
    LinkSession& session = Session();
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        std::string answer;
        LinkResult result = session.Exchange(LinkRequest::SendOnly().Sending(kSync, strlen(kSync)), answer);
        // Each step runs only if the one before it succeeded, so result afterwards tells which
        // failure ended this try.
        if (result == LinkResult::kDone) result = session.Delay(200);
        if (result == LinkResult::kDone) result = session.Exchange(LinkRequest::Bytes(kSunkLength), answer);
        if (result == LinkResult::kDone && answer == kSunk) return 1;
        // A cancel or a dead port ends the tries; silence, another answer or a send that did
        // not go uses one up.
        if (result == LinkResult::kCancelled || result == LinkResult::kPortFailed ||
            result == LinkResult::kNoPort)
            break;
    }
    return Fail(IDS_ERROR_CONNECTING);
}

// The collector's answer is read into the same array, so the record is cleared and rebuilt in full
// before it is sent again. The block size lies at byte 4, the text from byte 6, cut to 21 bytes.
void VqxPacketLink::ParameterRecord(uint16_t blockSize, const std::string& text) {
    memset(parameters_, 0, sizeof parameters_);
    PutWord(parameters_ + 4, blockSize);
    memcpy(parameters_ + 6, text.data(), text.size() < 21 ? text.size() : 21);
}

int VqxPacketLink::ExchangeParameters() {
    LlcPortParams params = {};
    LlcQueryPortParams(port, &params);
    // The block size offered is the port's transmit queue size.
    const uint16_t blockSize = uint16_t(params.transmitQueueSize);
    ParameterRecord(blockSize, firstText_);
    LinkSession& session = Session();
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        std::string answer;
        const LinkResult result = session.Exchange(
            LinkRequest::Bytes(kVqxParameterSize).Sending(parameters_, kVqxParameterSize), answer);
        if (result == LinkResult::kDone) {
            memcpy(parameters_, answer.data(), kVqxParameterSize);
            // The size is agreed only when the collector returns the same one; its answer then
            // stays in parameters_.
            if (VqxWord(parameters_ + 4) == blockSize) return 1;
        } else if (result != LinkResult::kTimedOut) {
            break; // a send that failed ends the exchange, as do a cancel and a dead port
        }
        // Another size (or no answer): the record goes again with the link's name.
        ParameterRecord(blockSize, LibraryString(laterTextId_));
    }
    return Fail(IDS_ERROR_CONNECTING);
}

// Gives 0 for a file the last listing did not hold, and also when the link's directory blocks are
// too short to carry a record count.
uint32_t VqxPacketLink::ListedRecordCount(uint16_t fileId) const {
    auto found = recordCounts_.find(fileId);
    return found == recordCounts_.end() ? 0 : found->second;
}

int VqxPacketLink::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    // Set to null first, so that a caller finds no list after any failure.
    if (list) *list = nullptr;
    if (!list) return 0;
    if (!SendCommand(kVqxListFiles, VqxKindMask(acceptedKinds))) return Failed();
    recordCounts_.clear();
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    // directoryBlockSize_ must not exceed these 41 bytes, as ReceiveRecord copies that many
    // without knowing the buffer's size.
    uint8_t block[41];
    for (size_t entries = 0;; ++entries) {
        // A listing ends with its kind-0 block: blocks that stop before it, or that go on past
        // the listing's bound, give no list at all.
        const bool read = ReceiveRecord(block, directoryBlockSize_) != 0;
        // read is tested first because a failed read leaves block without valid data. The end
        // block is tested before the bound, so a listing of exactly kMostListing files is still
        // accepted.
        if (read && VqxWord(block + kDirKind) == 0) break;
        if (!read || entries == kMostListing) {
            FreeDeviceFileRecords(head);
            recordCounts_.clear();
            return read ? Fail(IDS_ERROR_RECEIVING_BUFFER) : Failed();
        }
        const uint16_t kind = VqxWord(block + kDirKind);
        // One byte longer than the field and zeroed, so a name that fills its field is still
        // terminated.
        char name[kVqxNameField + 1] = {};
        memcpy(name, block + kDirName, kVqxNameField);
        DeviceFileRecord* record = new DeviceFileRecord();
        const std::string listed = listedName_(name, kind);
        strncpy(record->name, listed.c_str(), sizeof record->name - 1);
        record->kind = kind;
        record->size = VqxLong(block + kDirSize);
        const uint16_t fileId = VqxWord(block + kDirFileId);
        // Keeps only the low byte, so 0x0102 becomes 0x02; deviceValue is given the whole id,
        // which is also the key of recordCounts_.
        record->fileId = uint8_t(fileId);
        record->deviceValue = fileId;
        record->dialogValue = 0;
        // The count takes bytes 35 to 38, which a shorter block does not bring.
        if (directoryBlockSize_ >= 41) recordCounts_[fileId] = VqxLong(block + kDirRecords);
        *tail = record;
        // tail always points at the link to fill next, so the records keep the collector's order
        // without a walk through the list.
        tail = &record->next;
    }
    *list = head;
    return 1;
}
