// The WRQ receivers' sentence link; see q47comm.h.
#include "q47comm.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "instdrv/transfercancel.h"
#include "librarystrings.h"
#include "../../resource.h"

namespace {

const DWORD kSentencePause = 200;
const DWORD kPollPause = 20;
const int kPolls = 20000;
const int kEchoReads = 1000;
const int kSentenceTries = 5;
const DWORD kClearWait = 15000;
const int kTextReply = 80;
const uint8_t kIdentifyByte = 0x02;
const uint8_t kReadMemoryByte = 0x04;
const char kReplyStart[] = "$PASHR";
const char kSet[] = "$PASHS";
const char kQuery[] = "$PASHQ";
const char kRidStart[] = "$PASHR,RID,";
const char kIonStart[] = "$PASHR,ION,";

uint32_t BigEndian32(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + int64_t(dayOfEra) - 719468;
}

int64_t YearOfDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return int64_t(yearOfEra) + era * 400 + (month <= 2);
}

} // namespace

void Q47Comm::RecordError(int code) {
    errorMessageId = code;
    if (code < 256) return;
    const std::string text = LibraryString(UINT(code));
    SetError(text.empty() ? nullptr : text.c_str());
}

int Q47Comm::SendSentence(const char* text, char* reply, int maximum, bool binary) {
    if (TransferCancelFlag) return 0;
    LlcClearPortRxBuffer(port);
    for (int attempt = 0; attempt < kSentenceTries; ++attempt) {
        if (!LlcSendBuffer(port, text, int(strlen(text)))) {
            RecordError(IDS_GPS_SEND_ERROR);
            return 0;
        }
        LlcDelayPort(port, kSentencePause);
        if (!reply) return 1;
        int stored = 0;
        while (stored < maximum) {
            uint8_t byte = 0;
            if (!LlcGetByteTimed(port, &byte)) {
                RecordError(IDS_ERROR_GETTING_RESPONSE);
                return 0;
            }
            if (!binary && byte == '\n') break;
            reply[stored++] = char(byte);
        }
        reply[stored] = '\0';
        if (stored >= 6 && memcmp(reply, kReplyStart, 6) == 0) return 1;
        uint8_t dropped = 0;
        while (LlcGetByteTimed(port, &dropped)) {
        }
    }
    return 0;
}

int Q47Comm::ResetReceiver() {
    LlcClearPortRxBuffer(port);
    LlcSendByte(port, 0);
    LlcDelayPort(port, kSentencePause);
    uint8_t byte = 0;
    LlcGetByteTimed(port, &byte);
    LlcClearPortRxBuffer(port);
    return 1;
}

int Q47Comm::SendByteEcho(uint8_t byte) {
    if (!LlcSendByteTimed(port, byte)) return 0;
    uint8_t echo = 0;
    for (int read = 0; read < kEchoReads; ++read) {
        if (LlcGetByteTimed(port, &echo)) return echo == byte ? 1 : 0;
        LlcDelayPort(port, kPollPause);
    }
    return 0;
}

int Q47Comm::SetHostMode() {
    char text[32], reply[kTextReply + 1];
    snprintf(text, sizeof text, "%s,%s\r\n", kSet, "HOS");
    return SendSentence(text, reply, kTextReply, false);
}

int Q47Comm::OpenLink() {
    ResetReceiver();
    char text[48], reply[kTextReply + 1];
    for (char outputPort : {'A', 'B', 'C', 'D'}) {
        snprintf(text, sizeof text, "%s,NME,ALL,%c,OFF\r\n", kSet, outputPort);
        if (!SendSentence(text, nullptr, 0, false)) return 0;
    }
    snprintf(text, sizeof text, "%s,%s\r\n", kQuery, "PRT");
    if (!SendSentence(text, reply, kTextReply, false)) return 0;
    snprintf(text, sizeof text, "%s,%s\r\n", kQuery, "RID");
    if (!SendSentence(text, reply, kTextReply, false)) return 0;
    const std::string rid = reply;
    char record[32];
    snprintf(record, sizeof record, "%s,%s,N\r\n", kSet, "REC");
    SendSentence(record, nullptr, 0, false);
    const size_t kRidLength = sizeof kRidStart - 1;
    receiverKind = rid.size() > kRidLength && rid[kRidLength] == 'S' ? 0 : 1;
    return 1;
}

bool Q47Comm::ReplyField(int n, const char* reply, std::string* field) {
    field->clear();
    if (!reply || n < 1) return false;
    const std::string text = reply;
    size_t start = 0;
    size_t end = text.find_first_of(",*");
    for (int i = 1; i < n; ++i) {
        if (end == std::string::npos) return false;
        start = end + 1;
        end = text.find(',', start);
    }
    *field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

bool Q47Comm::QueryNumber(const char* text, int field, long* number) {
    if (!OpenLink()) return false;
    char reply[256 + 1];
    if (!SendSentence(text, reply, 256, false)) {
        CloseLink();
        return false;
    }
    std::string value;
    const bool found = ReplyField(field, reply, &value);
    if (number) *number = strtol(value.c_str(), nullptr, 10);
    CloseLink();
    return found;
}

int Q47Comm::QueryFLS(long* number) {
    char text[32];
    snprintf(text, sizeof text, "%s,%s,0\r\n", kQuery, "FLS");
    return QueryNumber(text, 4, number) ? 1 : 0;
}

int Q47Comm::QueryCRS(long* number) {
    char text[32];
    snprintf(text, sizeof text, "%s,%s\r\n", kQuery, "CRS");
    return QueryNumber(text, 3, number) ? 1 : 0;
}

int Q47Comm::ClearMemory() {
    if (!OpenLink()) return 0;
    char text[32], reply[kTextReply + 1];
    snprintf(text, sizeof text, "%s,%s,D,999\r\n", kSet, "FIL");
    SendSentence(text, reply, kTextReply, false);
    snprintf(text, sizeof text, "%s,CLM\r\n", kSet);
    SendSentence(text, nullptr, 0, false);
    LlcDelayPort(port, kClearWait);
    CloseLink();
    return 1;
}

Q47SessionHeader Q47Comm::ParseHeader(const uint8_t* header) {
    Q47SessionHeader parsed;
    parsed.startAddress = BigEndian32(header);
    parsed.words = BigEndian32(header + 4);
    for (int i = 0; i < 4 && header[8 + i] != ' ' && header[8 + i] != '\0'; ++i)
        parsed.site += header[8 + i] == '?' ? '$' : char(header[8 + i]);
    parsed.week = int16_t(header[14] << 8 | header[15]);
    parsed.seconds = int32_t(BigEndian32(header + 16));
    return parsed;
}

int Q47Comm::SessionDayOfYear(int week, int32_t seconds) {
    const int64_t day = DaysFromCivil(1980, 1, 6) + 7 * int64_t(week) + seconds / 86400;
    return int(day - DaysFromCivil(YearOfDays(day), 1, 1) + 1);
}

std::string Q47Comm::SessionLetters(int index) {
    // Past 'Z' two letters, so that no name holds punctuation a path cannot take.
    if (index < 26) return std::string(1, char('A' + index));
    index -= 26;
    return std::string(1, char('A' + index / 26 % 26)) + char('A' + index % 26);
}

bool Q47Comm::Identify(uint8_t session) {
    return SendByteEcho(kIdentifyByte) && LlcSendByte(port, session);
}

int Q47Comm::GetFileList(const uint32_t*, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    DeviceFileRecord* head = nullptr;
    DeviceFileRecord** tail = &head;
    auto deliver = [&](int result) {
        if (list)
            *list = head;
        else
            FreeDeviceFileRecords(head);
        return result;
    };
    if (!OpenLink()) return 0;
    if (!SetHostMode()) return CloseLink(), 0;
    if (TransferCancelFlag) return ResetReceiver(), 0;
    std::string lastDay;
    int sameDay = 0;
    for (uint32_t session = 0; session < kQ47Sessions; ++session) {
        if (TransferCancelFlag) return ResetReceiver(), deliver(0);
        LlcClearPortRxBuffer(port);
        LlcClearPortTxBuffer(port);
        if (!Identify(uint8_t(session))) return ResetReceiver(), deliver(0);
        LlcDelayPort(port, kSentencePause);
        uint8_t header[kQ47HeaderBytes];
        if (!LlcGetBuffer(port, header, sizeof header)) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return ResetReceiver(), deliver(0);
        }
        const Q47SessionHeader parsed = ParseHeader(header);
        if (parsed.words == 0) break;
        char day[8];
        snprintf(day, sizeof day, "%3.3d", SessionDayOfYear(parsed.week, parsed.seconds));
        sameDay = lastDay == day ? sameDay + 1 : 0;
        lastDay = day;
        DeviceFileRecord* record = new DeviceFileRecord();
        snprintf(record->name, sizeof record->name, "%s%s%s%s", parsed.site.c_str(), day,
                 SessionLetters(sameDay).c_str(), ".WRQ");
        record->size = kQ47SessionFileBase + 2 * parsed.words;
        record->fileNumber = session;
        record->deviceValue = session; // what a receive request brings back
        *tail = record;
        tail = &record->next;
    }
    ResetReceiver();
    CloseLink();
    return deliver(1);
}

bool Q47Comm::WaitForBytes(int count) {
    for (int poll = 0; poll < kPolls; ++poll) {
        if (TransferCancelFlag) return false;
        if (LlcRxPortBufferWait(port) == count) return true;
        LlcDelayPort(port, kPollPause);
    }
    return LlcRxPortBufferWait(port) == count;
}

void Q47Comm::Progress(uint32_t done, uint32_t size) {
    if (progressProc) progressProc(int(uint64_t(done) * 100 / (uint64_t(size) + 1)), progressUserData);
}

bool Q47Comm::ReadMemory(uint32_t address, uint32_t words, bool fixedBlock, PcFileWriter& file,
                         uint32_t before, uint32_t size) {
    std::vector<uint8_t> piece(2 * kQ47PieceWords);
    uint32_t done = 0;
    while (done < words) {
        const uint32_t count = std::min<uint32_t>(kQ47PieceWords, words - done);
        const uint8_t request[6] = {uint8_t(address),       uint8_t(address >> 8), uint8_t(address >> 16),
                                    uint8_t(address >> 24), uint8_t(count),        uint8_t(count >> 8)};
        // The fixed block's requests are echoed; those of the session data are not checked,
        // but each of its pieces must arrive whole.
        const bool echoed = SendByteEcho(kReadMemoryByte) != 0;
        if (fixedBlock && !echoed) return false;
        if (!LlcSendBuffer(port, request, sizeof request)) {
            RecordError(IDS_GPS_SEND_ERROR);
            return false;
        }
        const bool complete = WaitForBytes(int(2 * count));
        if (TransferCancelFlag || (!fixedBlock && !complete)) return false;
        if (!LlcGetBuffer(port, piece.data(), int(2 * count))) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return false;
        }
        if (TransferCancelFlag) return false;
        if (!file.Write(piece.data(), 2 * count)) {
            RecordError(IDS_GPS_FILE_ERROR);
            return false;
        }
        address += count;
        done += count;
        Progress(before + 2 * done, size);
    }
    return true;
}

int Q47Comm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    if (progressProc) progressProc(0, progressUserData);
    if (!OpenLink() || !SetHostMode()) return 0;
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    if (!Identify(uint8_t(file->deviceValue))) return ResetReceiver(), 0;
    WaitForBytes(int(kQ47HeaderBytes));
    if (TransferCancelFlag) return ResetReceiver(), 0;
    uint8_t header[kQ47HeaderBytes];
    if (!LlcGetBuffer(port, header, sizeof header)) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return ResetReceiver(), 0;
    }
    if (TransferCancelFlag) return ResetReceiver(), 0;

    std::unique_ptr<PcFileWriter> pcFile = CreateReceiveFile(file->pcPath);
    if (!pcFile) {
        RecordError(IDS_GPS_FILE_ERROR);
        ResetReceiver();
        return CloseLink(), 0;
    }
    const uint32_t size = file->size;
    if (!pcFile->Write(header, sizeof header)) return RecordError(IDS_GPS_FILE_ERROR), ResetReceiver(), 0;
    uint32_t written = kQ47HeaderBytes;
    Progress(written, size);

    uint8_t ion[kQ47IonBytes] = {};
    if (receiverKind != 0) {
        ResetReceiver();
        char text[32], reply[kQ47IonReplyBytes + 1];
        snprintf(text, sizeof text, "%s,%s\r\n", kQuery, "ION");
        if (!SendSentence(text, reply, kQ47IonReplyBytes, true)) return CloseLink(), 0;
        memcpy(ion, reply + (sizeof kIonStart - 1), sizeof ion);
        SetHostMode();
    }
    if (TransferCancelFlag) return ResetReceiver(), 0;
    if (!pcFile->Write(ion, sizeof ion)) return RecordError(IDS_GPS_FILE_ERROR), ResetReceiver(), 0;
    written += kQ47IonBytes;
    Progress(written, size);

    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    if (!ReadMemory(kQ47FixedAddress, kQ47FixedWords, true, *pcFile, written, size))
        return ResetReceiver(), 0;
    written += 2 * kQ47FixedWords;

    const Q47SessionHeader parsed = ParseHeader(header);
    LlcClearPortRxBuffer(port);
    LlcClearPortTxBuffer(port);
    if (!ReadMemory(parsed.startAddress, parsed.words, false, *pcFile, written, size))
        return ResetReceiver(), 0;

    if (progressProc) progressProc(100, progressUserData);
    pcFile.reset();
    ResetReceiver();
    CloseLink();
    return 1;
}
