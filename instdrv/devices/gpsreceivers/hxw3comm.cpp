// The HXW3A dot-command link; see hxw3comm.h.
#include "hxw3comm.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gpsrecordstream.h"
#include "librarystrings.h"
#include "receiverlink.h"
#include "../../resource.h"

using namespace receiverlink;

namespace {

const uint8_t kCr = 0x0D;
const DWORD kCommandPause = 200;
const int kDirectoryEntries = 16;
const int kDirectoryEntryLength = 13;
const int kDirectoryFlagOffset = 208;
const int kUploadNumber = 1000;

// The value of a hexadecimal digit; -1 for another character.
int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

char TypeLetter(uint32_t kind) {
    switch (kind) {
    case kHxw3GpsKind:
        return 'Z';
    case kHxw3Hxw4Kind:
        return 'Y';
    case kHxw3CardImageKind:
        return 'A';
    default:
        return 0;
    }
}

// The kind and PC extension of a directory type letter; false for another letter.
bool KindOfLetter(uint8_t letter, uint32_t* kind, const char** extension) {
    switch (letter) {
    case 'Z':
        *kind = kHxw3GpsKind, *extension = ".HXW";
        return true;
    case 'Y':
        *kind = kHxw3Hxw4Kind, *extension = ".HX4";
        return true;
    case 'A':
        *kind = kHxw3CardImageKind, *extension = ".ZKC";
        return true;
    default:
        return false;
    }
}

uint32_t Dword(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

} // namespace

int HXW3Comm::ErrorId(int code) {
    switch (code) {
    case 17:
        return 2001;
    case 19:
    case 21:
        return 2021;
    case 20:
        return 2520;
    case 25:
        return 2525;
    case 80:
        return 2580;
    case 83:
        return 2583;
    case 84:
        return 2584;
    default:
        return code >= 256 ? code : 2000;
    }
}

void HXW3Comm::RecordId(int id) {
    RecordFailure(*this, id, false);
}

void HXW3Comm::RecordError(int code) {
    RecordId(ErrorId(code));
}

bool HXW3Comm::SendCommand(const char* text, uint8_t* reply, int maximum, int* length) {
    LinkSession& session = Session();
    if (session.Cancelled()) return false;
    if (length) *length = 0;
    session.Discard(kMostPending);
    const std::string line = std::string(text) + char(kCr);
    std::string none;
    LinkResult result = session.Exchange(LinkRequest::SendOnly().Sending(line.data(), line.size()), none);
    if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_GPS_SEND_ERROR);
    result = session.Delay(kCommandPause);
    if (result != LinkResult::kDone)
        return ExchangeFailed(*this, result, reply ? IDS_ERROR_GETTING_RESPONSE : IDS_GPS_SEND_ERROR);
    if (!reply) return true;
    std::string hex;
    if (!ReadHexReply(maximum > 0 ? size_t(maximum) : 0, hex)) return false;
    const size_t stored = hex.size() / 2;
    for (size_t i = 0; i < stored; ++i)
        reply[i] =
            static_cast<uint8_t>(HexDigit(uint8_t(hex[2 * i])) << 4 | HexDigit(uint8_t(hex[2 * i + 1])));
    reply[stored] = 0;
    if (length) *length = int(stored);
    return true;
}

bool HXW3Comm::ReadHexReply(size_t maximum, std::string& hex) {
    LinkSession& session = Session();
    hex.clear();
    if (maximum == 0) return true;
    // The characters of a full reply and the carriage return behind them.
    const size_t characters = 2 * maximum;
    LinkResult result = session.Exchange(LinkRequest::UpTo(kCr, characters + 1), hex);
    if (result == LinkResult::kDone) {
        // The carriage return opens the pair that ends the reply; the pair's second character
        // (the line feed) is read and dropped.
        hex.pop_back();
        std::string second;
        result = session.Exchange(LinkRequest::Bytes(1), second);
        if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
    } else if (result == LinkResult::kTooLong ||
               (result == LinkResult::kTimedOut && hex.size() >= characters)) {
        // A full reply without its end: reading stops at the reply's maximum, and what follows
        // is not the reply's.
        hex.resize(characters);
    } else {
        return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
    }
    // Every character a hexadecimal digit, in pairs: anything else is line noise, no reply.
    bool digits = hex.size() % 2 == 0;
    for (char c : hex)
        digits = digits && HexDigit(uint8_t(c)) >= 0;
    if (!digits) RecordId(IDS_ERROR_GETTING_RESPONSE);
    return digits;
}

bool HXW3Comm::OpenLink() {
    if (SendCommand(".CMD", nullptr, 0, nullptr)) return true;
    // A cancelled operation fails without an error of its own.
    if (!Session().Cancelled()) RecordId(IDS_ERROR_CONNECTING);
    return false;
}

bool HXW3Comm::CloseLink() {
    uint8_t reply[kHxw3StatusReply + 1] = {};
    if (!SendCommand(".ECMD", reply, kHxw3StatusReply, nullptr)) return false;
    if (reply[0] != 0) RecordError(reply[0]);
    return reply[0] == 0;
}

// A command answered by a status byte, inside command mode.
bool HXW3Comm::StatusCommand(const char* text) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw3StatusReply + 1] = {};
    if (!SendCommand(text, reply, kHxw3StatusReply, nullptr)) return false;
    if (reply[0] != 0) RecordError(reply[0]);
    CloseLink();
    return reply[0] == 0;
}

bool HXW3Comm::SetWriteProtect(bool protect) {
    char text[16];
    snprintf(text, sizeof text, "%s%c", ".PROTECT ", protect ? 'S' : 'R');
    return StatusCommand(text);
}

bool HXW3Comm::InitCard() {
    return StatusCommand(".INIT");
}

bool HXW3Comm::GetCardStatus(const char** cardType, uint32_t* sizeK, uint32_t* freeBytes, bool* batteryLow,
                             bool* writeProtected) {
    if (!OpenLink()) return false;
    uint8_t reply[kHxw3CardStatusReply + 1] = {};
    if (!SendCommand(".CARDSTAT", reply, kHxw3CardStatusReply, nullptr)) return false;
    const uint32_t units = uint32_t(reply[0]) | uint32_t(reply[1]) << 8;
    if (sizeK) *sizeK = (units * 256 + 1024) / 1024;
    if (freeBytes) *freeBytes = Dword(reply + 4);
    if (batteryLow) *batteryLow = (reply[2] & 0x01) != 0;
    if (writeProtected) *writeProtected = (reply[2] & 0x08) != 0;
    if (cardType) *cardType = (reply[2] & 0x40) ? "EPROM Card" : "SRAM Card";
    CloseLink();
    return true;
}

int HXW3Comm::DeleteFile(const char* name) {
    if (!OpenLink()) return 0;
    const std::string text = std::string(".DEL ") + name;
    if (!SendCommand(text.c_str(), nullptr, 0, nullptr)) return 0;
    CloseLink();
    return 1;
}

int HXW3Comm::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    // The entries made so far go to the caller, also when a later page fails.
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        return result;
    };
    if (!OpenLink()) return 0;
    std::vector<uint8_t> page(kHxw3DirectoryReply + 1, 0);
    if (!SendCommand(".DIR 0", page.data(), kHxw3DirectoryReply, nullptr)) return 0;
    ListingBound bound;
    int counter = 0;
    while (page[kDirectoryEntryLength * counter] != 0) {
        if (!bound.TakeEntry()) {
            // A directory without end is no listing: nothing of it is kept.
            FreeDeviceFileRecords(head);
            RecordId(IDS_ERROR_GETTING_RESPONSE);
            return 0;
        }
        const uint8_t* entry = page.data() + kDirectoryEntryLength * counter;
        uint32_t kind = 0;
        const char* extension = nullptr;
        if (KindOfLetter(entry[7], &kind, &extension) && IsExpectedByte(acceptedKinds, kind)) {
            DeviceFileRecord* record = new DeviceFileRecord();
            record->kind = kind;
            std::string name(reinterpret_cast<const char*>(entry), 7);
            name = name.substr(0, name.find('\0'));
            name.erase(name.find_last_not_of('*') + 1);
            snprintf(record->name, sizeof record->name, "%s%s", name.c_str(), extension);
            record->size = Dword(entry + 9);
            *tail = record;
            tail = &record->next;
        }
        if (++counter == kDirectoryEntries) {
            if (page[kDirectoryFlagOffset] != 1) break;
            std::fill(page.begin(), page.end(), 0);
            if (!SendCommand(".DIR 1", page.data(), kHxw3DirectoryReply, nullptr)) return deliver(0);
            counter = 0;
        }
    }
    CloseLink();
    return deliver(1);
}

void HXW3Comm::DeviceName(const char* name, uint32_t kind, char out[9]) {
    std::string stem(name);
    stem = stem.substr(0, stem.find('.'));
    stem.resize(7, '*');
    std::replace(stem.begin(), stem.end(), '\0', '*');
    memcpy(out, stem.data(), 7);
    out[7] = TypeLetter(kind);
    out[8] = 0;
}

// The work of one receive: the listed file, its PC file and what has come of it.
struct HXW3Comm::Receive {
    explicit Receive(DeviceFileRecord& listed) : file(listed), reply(kHxw3BlockReply + 1, 0) {}
    DeviceFileRecord& file;
    std::unique_ptr<ReceivedFile> pcFile; // claimed only when the receive is whole
    std::unique_ptr<PcFileWriter> writer;
    std::unique_ptr<GpsRecordStream> stream; // kind 17 only
    bool ask = true;       // the stream asks before it adds a site, unless bad data was kept
    bool keepCut = false;  // the user chose to keep a file with bad data as far as it came
    uint32_t received = 0; // file bytes of the blocks so far
    std::vector<uint8_t> reply;
};

int HXW3Comm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, static_cast<long>(file->size), statusUserData);
    if (!OpenLink()) return 0;
    Receive receive(*file);
    using Step = receiverlink::ReceiveStep<HXW3Comm, ReceiveState, Receive>;
    static const Step kSteps[] = {
        {ReceiveState::kReady, &HXW3Comm::AskReady},
        {ReceiveState::kOpenFile, &HXW3Comm::OpenDeviceFile},
        {ReceiveState::kCreateFile, &HXW3Comm::MakePcFile},
        {ReceiveState::kBlock, &HXW3Comm::TakeBlock},
        {ReceiveState::kFinish, &HXW3Comm::Finish},
    };
    const ReceiveState state = receiverlink::RunReceive(*this, receive, ReceiveState::kReady, kSteps);
    receive.writer.reset();
    receive.pcFile.reset(); // a receive that was not committed leaves no file
    if (state == ReceiveState::kAborted) return 0;
    CloseLink();
    return state == ReceiveState::kDone ? 1 : 0;
}

HXW3Comm::ReceiveState HXW3Comm::AskReady(Receive& receive) {
    if (!SendCommand(".DRDY", receive.reply.data(), kHxw3BlockReply, nullptr)) return ReceiveState::kAborted;
    if (receive.reply[0] != 1) RecordError(receive.reply[0]);
    return ReceiveState::kOpenFile;
}

HXW3Comm::ReceiveState HXW3Comm::OpenDeviceFile(Receive& receive) {
    char deviceName[9];
    DeviceName(receive.file.name, receive.file.kind, deviceName);
    char text[32];
    snprintf(text, sizeof text, "%s%s", ".OPEN ", deviceName);
    if (!SendCommand(text, receive.reply.data(), kHxw3BlockReply, nullptr)) return ReceiveState::kAborted;
    // A refused open is recorded; the blocks that follow decide the outcome.
    if (receive.reply[0] != 0) RecordError(receive.reply[0]);
    return ReceiveState::kCreateFile;
}

HXW3Comm::ReceiveState HXW3Comm::MakePcFile(Receive& receive) {
    receive.pcFile.reset(new ReceivedFile(receive.file.pcPath, receive.file.size));
    if (!receive.pcFile->Open()) {
        RecordId(IDS_GPS_FILE_ERROR);
        return ReceiveState::kAborted;
    }
    receive.writer = ReceiveWriter(*receive.pcFile);
    if (receive.file.kind == kHxw3GpsKind) receive.stream.reset(new GpsRecordStream);
    // A listed size of 0 asks for no block and is no file.
    return receive.file.size == 0 ? ReceiveState::kFailed : ReceiveState::kBlock;
}

HXW3Comm::ReceiveState HXW3Comm::TakeBlock(Receive& receive) {
    char text[32];
    snprintf(text, sizeof text, "%s %05d", ".UPLD ", kUploadNumber);
    std::vector<uint8_t>& reply = receive.reply;
    std::fill(reply.begin(), reply.end(), 0xFF);
    int length = 0;
    if (!SendCommand(text, reply.data(), kHxw3BlockReply, &length)) return ReceiveState::kAborted;
    if (length < 2) {
        RecordId(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kFailed;
    }
    const uint8_t status = reply[length - 2];
    if (status != 0 && status != 1) {
        RecordError(status);
        return ReceiveState::kFailed;
    }
    const uint32_t data = static_cast<uint32_t>(length - 2);
    // Bytes past the listed size: the receiver's file is not the one listed.
    if (!receive.pcFile->Arrived(data)) {
        RecordId(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kFailed;
    }
    if (receive.stream) {
        if (!receive.stream->Feed(reply.data(), data, *receive.writer)) {
            if (receive.stream->WriteFailed()) {
                RecordId(IDS_GPS_FILE_ERROR);
                return ReceiveState::kFailed;
            }
            if (MessageBoxA(nullptr, LibraryString(IDS_GPS_BAD_DATA).c_str(), nullptr,
                            MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
                return ReceiveState::kFailed;
            // The user keeps the file as far as it came.
            receive.ask = false;
            receive.keepCut = true;
            return ReceiveState::kFinish;
        }
    } else if (!receive.writer->Write(reply.data(), data)) {
        RecordId(IDS_GPS_FILE_ERROR);
        return ReceiveState::kFailed;
    }
    receive.received += data;
    if (progressProc)
        progressProc(static_cast<int>(uint64_t(receive.received) * 100 / receive.file.size),
                     progressUserData);
    if (status == 1) return ReceiveState::kFinish;
    // The listed bytes came and the receiver still has more.
    if (receive.received >= receive.file.size) {
        RecordId(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kFailed;
    }
    return Session().Cancelled() ? ReceiveState::kFailed : ReceiveState::kBlock;
}

HXW3Comm::ReceiveState HXW3Comm::Finish(Receive& receive) {
    // A last block before the listed size: the file ended short.
    if (!receive.keepCut && receive.pcFile->Check() != ReceivedFile::Verdict::kWhole) {
        RecordId(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kFailed;
    }
    if (receive.stream && !receive.stream->Finish(*receive.writer, receive.ask)) {
        if (receive.stream->WriteFailed()) RecordId(IDS_GPS_FILE_ERROR);
        return ReceiveState::kFailed;
    }
    if (!receive.pcFile->Commit(receive.keepCut)) {
        RecordId(IDS_GPS_FILE_ERROR);
        return ReceiveState::kFailed;
    }
    return ReceiveState::kDone;
}
