// The VORDAGPS receiver's frame link; see tcomms.h.
#include "tcomms.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "librarystrings.h"
#include "../../resource.h"

namespace {

// Builds and checks the receiver's frames and puts listing, download, delete and erase on top of
// them. SendCommand sends a frame, waits for the acknowledgement and then has ReadReply take the
// answer. The block loops share state with it: they set blockNumber before a command and find the
// answer in moreData, dataLength and data, which the next data reply overwrites. An operation
// calls OpenLink first, and a delete by name takes a new listing to find the position. The
// operations return 1 for success, but SendCommand returns 0.
const uint8_t kStx = 0x02, kEtx = 0x03;
const int kTries = 3;
const DWORD kClosePause = 1000;
// Frame lengths (type through check byte) of the replies.
const uint16_t kAcknowledgementLength = 6;
const uint16_t kIdentificationLength = 30;
const uint16_t kEraseReplyLength = 18;
// Type, length and check take 4 bytes and the fields before the data 8, which makes 12. The
// longest reply adds 256 data bytes and a pad byte: 269.
const uint16_t kShortestDataReply = 12;
const uint16_t kLongestDataReply = 13 + kVordaDataMax;
// The frame start behind the STX: the two sync bytes, the type and the length.
const size_t kStartBytes = 5;
// The listing gives sizes in whole kilobytes; a file comes within this many bytes of it.
const uint32_t kListedSlack = 1023;
// Block numbers are 16-bit: a listing or a download has at most this many blocks.
const uint16_t kLastBlock = 0xFFFF;

} // namespace

std::unique_ptr<PcFileWriter> TComms::ReceiveWriter(ReceivedFile& file) {
    return std::unique_ptr<PcFileWriter>(new HandleFileWriter(file.Handle()));
}

void TComms::RecordError(int code) {
    errorMessageId = code;
    // Smaller codes are kept as numbers and leave the error text as it was.
    if (code < 256) return;
    std::string text = LibraryString(UINT(code));
    if (Session().GetState() == LinkSession::State::kPortFailed) text = Session().WithPortError(text);
    SetError(text.empty() ? nullptr : text.c_str());
}

bool TComms::Ended() {
    return Session().Cancelled() || Session().GetState() == LinkSession::State::kPortFailed;
}

void TComms::Fail(int code) {
    // A cancel makes the running exchange fail as well, so it takes precedence over the step's own
    // code. A failed port keeps the code, and RecordError adds the port's error to the text.
    RecordError(Session().Cancelled() ? IDS_TRANSFER_CANCELLED : code);
}

std::string TComms::Frame(uint8_t type, const std::string& body) {
    // The 4 are the type, the two length bytes and the check. A command body of 6 bytes gives
    // length 10 and, with STX, the sync bytes and ETX, 14 bytes on the line.
    const uint16_t length = uint16_t(body.size() + 4);
    std::string frame =
        std::string(1, char(kStx)) + "\x66\x99" + char(type) + char(length & 0xFF) + char(length >> 8);
    frame += body;
    uint8_t check = 0;
    // Starts behind the STX and the sync bytes; ReadFrameRest computes the check over the same
    // range.
    for (size_t i = 3; i < frame.size(); ++i)
        check ^= uint8_t(frame[i]);
    return frame + char(check) + char(kEtx);
}

bool TComms::SendFrame(const std::string& frame) {
    std::string none;
    return Session().Exchange(LinkRequest::SendOnly().Sending(frame.data(), frame.size()), none) ==
           LinkResult::kDone;
}

TComms::FrameRead TComms::ReadFrameStart(uint8_t* type, uint16_t* length) {
    std::string skipped, start;
    // The bound is one more than the bytes that may be skipped, because the STX itself counts. On
    // failure type and length are not set, so the result must be tested before they are used.
    if (Session().Exchange(LinkRequest::UpTo(kStx, kMostSkipped + 1), skipped) != LinkResult::kDone ||
        Session().Exchange(LinkRequest::Bytes(kStartBytes), start) != LinkResult::kDone)
        return Ended() ? FrameRead::kEnded : FrameRead::kBad;
    *type = uint8_t(start[2]);
    *length = uint16_t(uint8_t(start[3]) | uint8_t(start[4]) << 8);
    return FrameRead::kGood;
}

TComms::FrameRead TComms::ReadFrameRest(uint8_t type, uint16_t length, std::string& body) {
    // The length must be at least 4 or this wraps to a huge size. ReadFrame sees to that, as the
    // shortest frame it is asked for has 6.
    const size_t bodyLength = size_t(length) - 4;
    std::string rest;
    if (Session().Exchange(LinkRequest::Bytes(bodyLength + 2), rest) != LinkResult::kDone)
        return Ended() ? FrameRead::kEnded : FrameRead::kBad;
    body = rest.substr(0, bodyLength);
    // The type and length were read with the frame start, so they are folded in here before the
    // body.
    uint8_t check = uint8_t(type ^ (length & 0xFF) ^ (length >> 8));
    for (char byte : body)
        check ^= uint8_t(byte);
    const bool good = uint8_t(rest[bodyLength]) == check && uint8_t(rest[bodyLength + 1]) == kEtx;
    return good ? FrameRead::kGood : FrameRead::kBad;
}

TComms::FrameRead TComms::ReadFrame(uint16_t fewest, uint16_t most, uint16_t* length, std::string& body) {
    uint8_t type = 0;
    const FrameRead start = ReadFrameStart(&type, length);
    if (start != FrameRead::kGood) return start;
    // Looked for before the length, since a refusal of another length would otherwise count as a
    // bad frame, and SendCommand tries again after a bad reply but not after a refusal.
    if (type == kVordaRefusal) return FrameRead::kRefused;
    // A length that the expected frame cannot have: its body is not read.
    if (*length < fewest || *length > most) return FrameRead::kBad;
    return ReadFrameRest(type, *length, body);
}

TComms::FrameRead TComms::ReadAcknowledgement() {
    uint16_t length = 0;
    std::string body;
    return ReadFrame(kAcknowledgementLength, kAcknowledgementLength, &length, body);
}

TComms::FrameRead TComms::ReadReply(uint8_t command) {
    uint16_t length = 0;
    std::string body;
    if (command != kVordaData) {
        const FrameRead read = ReadFrame(kIdentificationLength, kIdentificationLength, &length, body);
        if (read != FrameRead::kGood) return read;
        return body.compare(0, 2, "R2") == 0 ? FrameRead::kGood : FrameRead::kBad;
    }
    // Six bytes (the fifth the more-data flag), the data length, the data and a pad byte when
    // the frame is one byte longer than the data needs.
    const FrameRead read = ReadFrame(kShortestDataReply, kLongestDataReply, &length, body);
    if (read != FrameRead::kGood) return read;
    // A length of at least 12 means a body of at least 8 bytes, so these two can be read.
    const uint16_t count = uint16_t(uint8_t(body[6]) | uint8_t(body[7]) << 8);
    // Keeps the copy below within both buffers: count fits data, and the body holds 8 + count
    // bytes. A count of 24 needs a frame length of 36, or 37 with the pad byte.
    if (count > kVordaDataMax || (length != 12 + count && length != 13 + count)) return FrameRead::kBad;
    // Set after all the checks, so a bad reply leaves the previous block's values in place for the
    // next try.
    moreData = uint8_t(body[4]);
    dataLength = count;
    memcpy(data, body.data() + 8, count);
    return FrameRead::kGood;
}

int TComms::SendCommand(uint8_t command, uint8_t a, uint8_t b) {
    // The second parameter goes into the body before the first: a download passes 0x20 as a and
    // the file's id as b, and the id is sent first.
    const std::string body = std::string(1, char(command)) + char(4) + char(b) + char(a) +
                             char(blockNumber & 0xFF) + char(blockNumber >> 8);
    const std::string frame = Frame(kVordaCommandFrame, body);
    int failure = IDS_ERROR_GETTING_RESPONSE;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Tested before each try, so nothing more is sent after a cancel or a port failure.
        if (Ended()) break;
        if (!SendFrame(frame)) {
            failure = IDS_GPS_SEND_ERROR;
            continue;
        }
        // Clears the send error of an earlier try, so that the message tells of the last one.
        failure = IDS_ERROR_GETTING_RESPONSE;
        if (ReadAcknowledgement() != FrameRead::kGood) break;
        const FrameRead reply = ReadReply(command);
        if (reply == FrameRead::kGood) return 0;
        if (reply != FrameRead::kBad) break; // refused, cancelled, or the port failed
    }
    Fail(failure);
    return 1;
}

int TComms::OpenLink() {
    if (connected) return 1;
    // After a failed identification the port may still be open; the next call then uses it and
    // repeats the connect command.
    if (!port && !OpenPort()) return 0;
    LlcClearPortTxBuffer(port);
    if (SendCommand(kVordaConnect, 0, 0) != 0) return 0;
    connected = 1;
    return 1;
}

int TComms::CloseLink() {
    if (!connected) return 1;
    // The receiver is sent nothing and the port is not closed here; the next OpenLink identifies
    // the receiver anew.
    connected = 0;
    Session().Delay(kClosePause);
    if (port) {
        LlcClearPortRxBuffer(port);
        LlcClearPortTxBuffer(port);
    }
    return 1;
}

bool TComms::TakeRecords(DeviceFileRecord**& tail, size_t& listed) {
    // Takes whole records: a full block of 256 bytes holds ten of 24, and the 16 bytes left over
    // are ignored.
    for (int at = 0; at + kVordaRecordBytes <= dataLength; at += kVordaRecordBytes) {
        if (listed == kMostListed) return false;
        const uint8_t* record = data + at;
        DeviceFileRecord* entry = new DeviceFileRecord();
        entry->fileId = record[0];
        entry->deviceValue = record[0]; // what a receive request brings back
        // Widened before shifting and multiplying, as the product can pass 32 bits: 4194304
        // kilobytes make 4294967296 bytes, which is stored as 0xFFFFFFFF.
        const uint64_t kilobytes = uint64_t(record[4]) | uint64_t(record[5]) << 8 |
                                   uint64_t(record[6]) << 16 | uint64_t(record[7]) << 24;
        // A size past the record's 32 bits shows as the most it can hold.
        entry->size = uint32_t(std::min<uint64_t>(kilobytes * 1024u, 0xFFFFFFFFu));
        // The ninth byte ends a name of full length. Spaces become terminators, so the name stops
        // at the first one: "AB C" is listed as "AB.HX5".
        char name[9] = {};
        memcpy(name, record + 8, 8);
        for (char& c : name)
            if (c == ' ') c = '\0';
        snprintf(entry->name, sizeof entry->name, "%s.HX5", name);
        *tail = entry;
        // Appending at the tail keeps the receiver's order, which DeleteFile needs to count
        // positions.
        tail = &entry->next;
        ++listed;
    }
    return true;
}

int TComms::GetFileList(const uint32_t*, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    // Hands the records to the caller, who must free them even when the result is 0, or frees them
    // here when no list was asked for.
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        return result;
    };
    blockNumber = 0;
    dataLength = 0;
    // Lets the loop send its first request. The connect reply in OpenLink leaves this flag alone,
    // as ReadReply sets it for data replies.
    moreData = 1;
    if (!OpenLink()) return 0;
    size_t listed = 0;
    while (moreData) {
        if (Session().Cancelled()) return Fail(IDS_TRANSFER_CANCELLED), deliver(0);
        if (SendCommand(kVordaData, 0xFF, 0) != 0) return deliver(0);
        // An empty page ends the listing even if the flag promises more.
        if (dataLength == 0) break;
        // At block 65535 another increment would wrap to 0 and ask for the first page again, so a
        // listing that still goes on there is given up.
        if (!TakeRecords(tail, listed) || (moreData && blockNumber == kLastBlock)) {
            // No receiver holds that many files: what came is no listing of one.
            FreeDeviceFileRecords(head);
            head = nullptr;
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return deliver(0);
        }
        ++blockNumber;
    }
    return deliver(1);
}

int TComms::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    if (!OpenLink()) return 0;
    // The size range is checked here (see tcomms.h); the file is claimed only when it is met.
    ReceivedFile received(file->pcPath);
    std::unique_ptr<PcFileWriter> writer;
    if (!received.Open() || !(writer = ReceiveWriter(received))) return RecordError(IDS_GPS_FILE_ERROR), 0;
    const uint64_t listed = file->size;
    // A listed size of 5120 accepts 4097 to 6143 bytes; a listed 0 accepts up to 1023.
    const uint64_t fewest = listed > kListedSlack ? listed - kListedSlack : 0;
    const uint64_t most = listed + kListedSlack;
    blockNumber = 0;
    dataLength = 0;
    moreData = 1;
    uint64_t total = 0;
    while (moreData) {
        if (Session().Cancelled()) return Fail(IDS_TRANSFER_CANCELLED), 0;
        if (SendCommand(kVordaData, 0x20, uint8_t(file->deviceValue)) != 0) return 0;
        // Tested before the write, so the partial file does not grow past the accepted size.
        if (total + dataLength > most || (moreData && blockNumber == kLastBlock))
            return RecordError(kVordaReadLengthError), 0;
        if (!writer->Write(data, dataLength)) return RecordError(IDS_GPS_FILE_ERROR), 0;
        total += dataLength;
        received.Arrived(dataLength);
        // The listed size counts whole kilobytes and may be 0: the percentage stays within 100.
        if (progressProc) {
            const uint64_t percent = file->size ? total * 100 / file->size : 0;
            progressProc(int(percent > 100 ? 100 : percent), progressUserData);
        }
        ++blockNumber;
    }
    if (total < fewest) return RecordError(kVordaReadLengthError), 0;
    // The writer works on the handle that received owns, so it is let go before Commit finishes
    // the file.
    writer.reset();
    if (!received.Commit()) return RecordError(IDS_GPS_FILE_ERROR), 0;
    // A file shorter than listed stops below the end of the scale: 4097 of 5120 bytes is 80
    // percent.
    if (progressProc) progressProc(100, progressUserData);
    return 1;
}

int TComms::DeleteByPosition(uint8_t position) {
    if (!OpenLink()) return 0;
    // Positions count from 0 in listing order. For position 2 the body is 05 02 03 00 and the
    // frame length 8, and the check is 49^08^00^05^02^03^00 = 45 in hexadecimal.
    const std::string body = std::string(1, char(5)) + char(position) + char(3) + char(0);
    if (!SendFrame(Frame(kVordaDeleteFrame, body))) return Fail(IDS_GPS_SEND_ERROR), 0;
    if (ReadAcknowledgement() != FrameRead::kGood) return Fail(IDS_ERROR_GETTING_RESPONSE), 0;
    return 1;
}

int TComms::DeleteFile(const char* name) {
    DeviceFileRecord* list = nullptr;
    if (!GetFileList(nullptr, &list)) {
        // Positions of a listing that failed name no file for certain.
        FreeDeviceFileRecords(list);
        return 0;
    }
    int position = -1, matches = 0, index = 0;
    for (DeviceFileRecord* r = list; r; r = r->next, ++index) {
        if (strcmp(r->name, name ? name : "") != 0) continue;
        // Keeps the first match and goes on counting. Two files can share a listed name, since "AB
        // C" and "AB D" both show as "AB.HX5", and neither is deleted then.
        if (matches++ == 0) position = index;
    }
    FreeDeviceFileRecords(list);
    // Only a name listed once, at a position the delete frame can carry, names one file.
    if (matches != 1 || position > kVordaPositionMax) return RecordError(IDS_VQX_REMOTE_FILE_MISSING), 0;
    return DeleteByPosition(uint8_t(position));
}

int TComms::EraseAll() {
    if (!OpenLink()) return 0;
    blockNumber = 0;
    const std::string body =
        std::string(1, char(kVordaErase)) + char(4) + char(0) + char(0) + char(0) + char(0);
    // Sent once, with no second try: a failure in any of the three steps ends the erase with 0.
    if (!SendFrame(Frame(kVordaCommandFrame, body))) return Fail(IDS_GPS_SEND_ERROR), 0;
    if (ReadAcknowledgement() != FrameRead::kGood) return Fail(IDS_ERROR_GETTING_RESPONSE), 0;
    uint16_t length = 0;
    std::string reply;
    // The erase counts as done when this second frame arrives with the right length, check and end
    // byte; the contents of its body are not looked at.
    if (ReadFrame(kEraseReplyLength, kEraseReplyLength, &length, reply) != FrameRead::kGood)
        return Fail(IDS_ERROR_GETTING_RESPONSE), 0;
    return 1;
}
