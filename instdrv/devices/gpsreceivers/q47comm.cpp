// The WRQ receivers' sentence link; see q47comm.h.
#include "q47comm.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "librarystrings.h"
#include "receiverlink.h"
#include "../../resource.h"

using namespace receiverlink;

namespace {

const DWORD kSentencePause = 200;
const int kSentenceTries = 5;
// The most bytes dropped after a reply that is not the receiver's while waiting for the line to
// fall silent: a dozen full replies; more is a line that never falls silent.
const size_t kMostDropped = 1024;
const DWORD kClearWait = 15000;
const int kTextReply = 80;
const uint8_t kIdentifyByte = 0x02;
const uint8_t kReadMemoryByte = 0x04;
const char kReplyStart[] = "$PASHR";
const char kSet[] = "$PASHS";
const char kQuery[] = "$PASHQ";
const char kRidStart[] = "$PASHR,RID,";
const char kIonStart[] = "$PASHR,ION,";

// Reads a text reply that ends at its line feed (kept as its last byte) or once it holds most
// bytes, whichever comes first: kDone either way, else the session's failure. Input behind a
// full reply is not the reply's (one byte of it may be taken).
LinkResult ReadTextReply(LinkSession& session, size_t most, std::string& reply) {
    reply.clear();
    if (most == 0) return LinkResult::kDone;
    const LinkResult result = session.Exchange(LinkRequest::UpTo('\n', most), reply);
    // The bound was met: the byte behind a full reply ended the wait, or silence came after it.
    if ((result == LinkResult::kTooLong || result == LinkResult::kTimedOut) && reply.size() == most)
        return LinkResult::kDone;
    return result;
}

uint32_t BigEndian32(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // January and February are counted as the last months of the year before, so the leap day
    // falls at the end of a year.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    // Days before the month in a year that starts in March: April is month 1 and (153 * 1 + 2) / 5
    // = 31, May is month 2 and gives 61. The unsigned sum wraps to the right value for -3.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 days lie between 0000-03-01 and 1970-01-01, so
    // the latter comes out as 0.
    return era * 146097 + int64_t(dayOfEra) - 719468;
}

// The year part of the inverse calculation. Day 0 lies in era 4, year 369, day 306 of a year from
// March; that is shifted month 10, January, so one is added: 1600 + 369 + 1 = 1970.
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
    RecordFailure(*this, code, false);
}

// Sends a sentence and takes the answer, returning 1 once it starts with $PASHR. With no reply
// buffer it returns after the pause without reading; otherwise reply needs room for maximum bytes
// and a zero. The buffer is filled before the start is checked, so it may hold a foreign answer
// when 0 comes back.
int Q47Comm::SendSentence(const char* text, char* reply, int maximum, bool binary) {
    LinkSession& session = Session();
    if (session.Cancelled()) return 0;
    session.Discard(kMostPending);
    const size_t length = strlen(text);
    const size_t most = maximum > 0 ? size_t(maximum) : 0;
    for (int attempt = 0; attempt < kSentenceTries; ++attempt) {
        std::string answer;
        LinkResult result = session.Exchange(LinkRequest::SendOnly().Sending(text, length), answer);
        if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_GPS_SEND_ERROR);
        result = session.Delay(kSentencePause);
        if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
        if (!reply) return 1;
        // Binary data can hold a line feed, so it is read by count; a text answer ends at its line
        // feed, which is then dropped while a carriage return before it stays.
        result = binary ? session.Exchange(LinkRequest::Bytes(most), answer)
                        : ReadTextReply(session, most, answer);
        if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
        if (!binary && !answer.empty() && answer.back() == '\n') answer.pop_back();
        memcpy(reply, answer.data(), answer.size());
        reply[answer.size()] = '\0';
        if (answer.compare(0, 6, kReplyStart) == 0) return 1;
        // Not the receiver's reply: the rest is dropped until the line falls silent.
        std::string dropped;
        // Silence is the good outcome here: a time-out means the line is quiet and the sentence
        // may be sent again, while 1024 bytes without one end the attempts.
        result = session.Exchange(LinkRequest::Bytes(kMostDropped), dropped);
        if (result == LinkResult::kDone)
            return ExchangeFailed(*this, LinkResult::kTooLong, IDS_ERROR_GETTING_RESPONSE);
        if (result != LinkResult::kTimedOut) return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
    }
    RecordError(IDS_ERROR_GETTING_RESPONSE);
    return 0;
}

// Sends a zero byte, waits and throws away what comes back. The result is 1 whatever happens, so
// it can serve as cleanup after a failure without changing the outcome; no error is recorded here.
int Q47Comm::ResetReceiver() {
    LinkSession& session = Session();
    session.Discard(kMostPending);
    const uint8_t zero = 0;
    std::string answer;
    if (session.Exchange(LinkRequest::SendOnly().Sending(&zero, 1), answer) == LinkResult::kDone &&
        session.Delay(kSentencePause) == LinkResult::kDone)
        session.Exchange(LinkRequest::Bytes(1), answer); // whatever comes, or nothing
    session.Discard(kMostPending);
    return 1;
}

// Sends one byte and reads one back. A failed exchange and a wrong byte are told apart by the
// result, since ReadMemory tolerates silence in one case; same is true only for the matching byte.
LinkResult Q47Comm::Echo(uint8_t byte, bool* same) {
    std::string echo;
    const LinkResult result = Session().Exchange(LinkRequest::Bytes(1).Sending(&byte, 1), echo);
    *same = result == LinkResult::kDone && uint8_t(echo[0]) == byte;
    return result;
}

int Q47Comm::SendByteEcho(uint8_t byte) {
    bool same = false;
    Echo(byte, &same);
    return same ? 1 : 0;
}

// The single-byte commands of Identify and ReadMemory are sent after this sentence; ReadIon resets
// the receiver before it sends a text query and then comes back here.
int Q47Comm::SetHostMode() {
    char text[32], reply[kTextReply + 1];
    snprintf(text, sizeof text, "%s,%s\r\n", kSet, "HOS");
    return SendSentence(text, reply, kTextReply, false);
}

// Resets the receiver, sends the four NME sentences, then requires proper answers to PRT and RID.
// The PRT answer serves only as proof that the receiver replies; the RID answer sets receiverKind,
// on which ReadIon depends.
int Q47Comm::OpenLink() {
    ResetReceiver();
    char text[48], reply[kTextReply + 1];
    // No answers are read for these; the next SendSentence drops what they left pending.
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
    // Looks at the character behind $PASHR,RID, at index 11: S gives kind 0; another letter or a
    // shorter answer gives 1.
    receiverKind = rid.size() > kRidLength && rid[kRidLength] == 'S' ? 0 : 1;
    return 1;
}

// Fields count from 1, with the $PASHR start as the first. Only the first search stops at a star,
// so a last field keeps its star and what follows: in $PASHR,FLS,12,345*5A field 4 is 345*5A.
// Asking past the last comma gives false and an empty field.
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
    // strtol stops at the first character that is no digit, so 345*5A gives 345. A missing field
    // gives 0 along with the false result.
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
    // The receiver's time to clear; a cancel ends the wait.
    Session().Delay(kClearWait);
    CloseLink();
    return 1;
}

// The numbers are stored highest byte first: start address at 0, word count at 4, week at 14,
// seconds at 16. The site name is at 8, up to four characters, ended early by a space or a zero.
// header must hold at least 20 bytes.
Q47SessionHeader Q47Comm::ParseHeader(const uint8_t* header) {
    Q47SessionHeader parsed;
    parsed.startAddress = BigEndian32(header);
    parsed.words = BigEndian32(header + 4);
    // A question mark cannot stand in a Windows file name, and the site becomes part of one.
    for (int i = 0; i < 4 && header[8 + i] != ' ' && header[8 + i] != '\0'; ++i)
        parsed.site += header[8 + i] == '?' ? '$' : char(header[8 + i]);
    parsed.week = int16_t(header[14] << 8 | header[15]);
    parsed.seconds = int32_t(BigEndian32(header + 16));
    return parsed;
}

// Week 0 starts on 1980-01-06. Week 1 with 86400 seconds is 6 + 7 + 1, the 14th of January, and
// gives 14; the added one makes the first of January day 1.
int Q47Comm::SessionDayOfYear(int week, int32_t seconds) {
    const int64_t day = DaysFromCivil(1980, 1, 6) + 7 * int64_t(week) + seconds / 86400;
    return int(day - DaysFromCivil(YearOfDays(day), 1, 1) + 1);
}

std::string Q47Comm::SessionLetters(int index) {
    // Past 'Z' two letters, so that no name holds punctuation a path cannot take.
    if (index < 26) return std::string(1, char('A' + index));
    // Index 25 is Z, 26 is AA, 27 is AB and 52 is BA.
    index -= 26;
    return std::string(1, char('A' + index / 26 % 26)) + char('A' + index % 26);
}

// Only the command byte's echo is awaited; the session number follows without a read. The caller
// then reads the header.
bool Q47Comm::Identify(uint8_t session) {
    bool same = false;
    const LinkResult echoed = Echo(kIdentifyByte, &same);
    if (echoed != LinkResult::kDone) return ExchangeFailed(*this, echoed, IDS_ERROR_GETTING_RESPONSE);
    if (!same) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return false;
    }
    std::string none;
    const LinkResult sent = Session().Exchange(LinkRequest::SendOnly().Sending(&session, 1), none);
    return sent == LinkResult::kDone || ExchangeFailed(*this, sent, IDS_GPS_SEND_ERROR);
}

// Asks for the sessions in number order until one has no words. A failure on the way still hands
// over the records read so far, with 0 as the result; before the first session is asked, *list
// stays null.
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
    LinkSession& link = Session();
    if (link.Cancelled()) return ResetReceiver(), 0;
    std::string lastDay;
    int sameDay = 0;
    for (uint32_t session = 0; session < kQ47Sessions; ++session) {
        if (link.Cancelled()) return ResetReceiver(), deliver(0);
        link.Discard(kMostPending);
        if (!Identify(uint8_t(session))) return ResetReceiver(), deliver(0);
        std::string header;
        LinkResult result = link.Delay(kSentencePause);
        if (result == LinkResult::kDone) result = link.Exchange(LinkRequest::Bytes(kQ47HeaderBytes), header);
        if (result != LinkResult::kDone) {
            ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
            return ResetReceiver(), deliver(0);
        }
        const Q47SessionHeader parsed = ParseHeader(reinterpret_cast<const uint8_t*>(header.data()));
        if (parsed.words == 0) break;
        char day[8];
        snprintf(day, sizeof day, "%3.3d", SessionDayOfYear(parsed.week, parsed.seconds));
        // Sessions in a row with the same day number get rising letters, and a new day starts
        // again at A: days 045, 045, 046 of site BASE give BASE045A.WRQ, BASE045B.WRQ and
        // BASE046A.WRQ.
        sameDay = lastDay == day ? sameDay + 1 : 0;
        lastDay = day;
        DeviceFileRecord* record = new DeviceFileRecord();
        snprintf(record->name, sizeof record->name, "%s%s%s%s", parsed.site.c_str(), day,
                 SessionLetters(sameDay).c_str(), ".WRQ");
        record->size = uint32_t(SessionFileSize(parsed.words));
        record->fileNumber = session;
        record->deviceValue = session; // what a receive request brings back
        *tail = record;
        tail = &record->next;
    }
    ResetReceiver();
    CloseLink();
    return deliver(1);
}

// The one added to the size avoids a division by zero and keeps the figure below 100; Commit
// reports 100.
void Q47Comm::Progress(uint32_t done, uint32_t size) {
    if (progressProc) progressProc(int(uint64_t(done) * 100 / (uint64_t(size) + 1)), progressUserData);
}

// The work of one download: the listed session, its PC file and what has come of it.
struct Q47Comm::Receive {
    explicit Receive(DeviceFileRecord& listed) : file(listed) {}
    DeviceFileRecord& file;
    std::string header; // the session's 80 bytes as received
    Q47SessionHeader parsed = {};
    std::unique_ptr<ReceivedFile> pcFile; // claimed only when the download is whole
    // Destroyed before pcFile, whose handle it writes through.
    std::unique_ptr<PcFileWriter> writer;
    uint32_t written = 0; // bytes of the file so far
};

// The steps write the file in a fixed order: header, ION block, fixed block, session data. The end
// state picks the cleanup: kDone and kReset reset the receiver and close the link, kClose only
// closes it, and kFailed, where the setup did not succeed, does neither.
int Q47Comm::ReceiveFile(DeviceFileRecord* file) {
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    if (progressProc) progressProc(0, progressUserData);
    Receive receive(*file);
    using Step = receiverlink::ReceiveStep<Q47Comm, ReceiveState, Receive>;
    static const Step kSteps[] = {
        {ReceiveState::kSetUp, &Q47Comm::SetUp},
        {ReceiveState::kIdentify, &Q47Comm::IdentifySession},
        {ReceiveState::kHeader, &Q47Comm::ReadHeader},
        {ReceiveState::kCreateFile, &Q47Comm::MakePcFile},
        {ReceiveState::kIon, &Q47Comm::ReadIon},
        {ReceiveState::kFixedBlock, &Q47Comm::ReadFixedBlock},
        {ReceiveState::kSessionData, &Q47Comm::ReadSessionData},
        {ReceiveState::kCommit, &Q47Comm::Commit},
    };
    const ReceiveState state = receiverlink::RunReceive(*this, receive, ReceiveState::kSetUp, kSteps);
    receive.writer.reset();
    receive.pcFile.reset(); // a download that was not committed leaves no file
    if (state == ReceiveState::kDone || state == ReceiveState::kReset) ResetReceiver();
    if (state != ReceiveState::kFailed) CloseLink();
    return state == ReceiveState::kDone ? 1 : 0;
}

Q47Comm::ReceiveState Q47Comm::SetUp(Receive&) {
    return OpenLink() && SetHostMode() ? ReceiveState::kIdentify : ReceiveState::kFailed;
}

Q47Comm::ReceiveState Q47Comm::IdentifySession(Receive& receive) {
    Session().Discard(kMostPending);
    return Identify(uint8_t(receive.file.deviceValue)) ? ReceiveState::kHeader : ReceiveState::kReset;
}

Q47Comm::ReceiveState Q47Comm::ReadHeader(Receive& receive) {
    const LinkResult result = Session().Exchange(LinkRequest::Bytes(kQ47HeaderBytes), receive.header);
    if (result != LinkResult::kDone) {
        ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kReset;
    }
    receive.parsed = ParseHeader(reinterpret_cast<const uint8_t*>(receive.header.data()));
    // The session the receiver holds now is not the one listed: its file would end short or long.
    if (SessionFileSize(receive.parsed.words) != receive.file.size) {
        RecordError(IDS_ERROR_GETTING_RESPONSE);
        return ReceiveState::kReset;
    }
    return ReceiveState::kCreateFile;
}

Q47Comm::ReceiveState Q47Comm::MakePcFile(Receive& receive) {
    receive.pcFile.reset(new ReceivedFile(receive.file.pcPath, receive.file.size));
    if (!receive.pcFile->Open()) {
        RecordError(IDS_GPS_FILE_ERROR);
        return ReceiveState::kReset;
    }
    receive.writer = ReceiveWriter(*receive.pcFile);
    if (!Write(receive, receive.header.data(), kQ47HeaderBytes)) return ReceiveState::kReset;
    return ReceiveState::kIon;
}

Q47Comm::ReceiveState Q47Comm::ReadIon(Receive& receive) {
    // Receiver kind 0 is not asked and gets a block of zeros, which keeps the later parts at the
    // same place in the file.
    uint8_t ion[kQ47IonBytes] = {};
    if (receiverKind != 0) {
        ResetReceiver();
        char text[32], reply[kQ47IonReplyBytes + 1];
        snprintf(text, sizeof text, "%s,%s\r\n", kQuery, "ION");
        if (!SendSentence(text, reply, kQ47IonReplyBytes, true)) return ReceiveState::kClose;
        // The data starts behind the 11 characters of $PASHR,ION, in the reply.
        memcpy(ion, reply + (sizeof kIonStart - 1), sizeof ion);
        SetHostMode();
    }
    if (Session().Cancelled()) return ReceiveState::kReset;
    return Write(receive, ion, sizeof ion) ? ReceiveState::kFixedBlock : ReceiveState::kReset;
}

Q47Comm::ReceiveState Q47Comm::ReadFixedBlock(Receive& receive) {
    Session().Discard(kMostPending);
    return ReadMemory(kQ47FixedAddress, kQ47FixedWords, true, receive) ? ReceiveState::kSessionData
                                                                       : ReceiveState::kReset;
}

Q47Comm::ReceiveState Q47Comm::ReadSessionData(Receive& receive) {
    Session().Discard(kMostPending);
    return ReadMemory(receive.parsed.startAddress, receive.parsed.words, false, receive)
               ? ReceiveState::kCommit
               : ReceiveState::kReset;
}

Q47Comm::ReceiveState Q47Comm::Commit(Receive& receive) {
    if (receive.pcFile->Check() != ReceivedFile::Verdict::kWhole || !receive.pcFile->Commit()) {
        RecordError(IDS_GPS_FILE_ERROR);
        return ReceiveState::kReset;
    }
    if (progressProc) progressProc(100, progressUserData);
    return ReceiveState::kDone;
}

// Every part of the file goes through here, so written and the count kept by pcFile stay in step.
bool Q47Comm::Write(Receive& receive, const void* bytes, uint32_t count) {
    if (!receive.pcFile->Arrived(count) || !receive.writer->Write(bytes, count)) {
        RecordError(IDS_GPS_FILE_ERROR);
        return false;
    }
    receive.written += count;
    Progress(receive.written, receive.file.size);
    return true;
}

// Reads 16-bit words in pieces and appends each to the file. The address moves by words, not
// bytes: a piece of count words takes 2 * count bytes but advances it by count. With words at 0 it
// reads nothing and succeeds.
bool Q47Comm::ReadMemory(uint32_t address, uint32_t words, bool fixedBlock, Receive& receive) {
    LinkSession& session = Session();
    uint32_t done = 0;
    while (done < words) {
        const uint32_t count = std::min<uint32_t>(kQ47PieceWords, words - done);
        // Address and count go out lowest byte first, unlike the numbers in the session header:
        // address 0x00012345 becomes 45 23 01 00, a count of 5 becomes 05 00.
        const uint8_t request[6] = {uint8_t(address),       uint8_t(address >> 8), uint8_t(address >> 16),
                                    uint8_t(address >> 24), uint8_t(count),        uint8_t(count >> 8)};
        // The fixed block's requests are echoed; the echo of the session data's is not checked.
        bool same = false;
        LinkResult result = Echo(kReadMemoryByte, &same);
        // For session data, silence instead of the echo is accepted and the request is sent
        // anyway.
        if (result == LinkResult::kTimedOut && !fixedBlock) result = LinkResult::kDone;
        if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
        if (fixedBlock && !same) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return false;
        }
        std::string piece;
        result = session.Exchange(LinkRequest::Bytes(2 * count).Sending(request, sizeof request), piece);
        if (result != LinkResult::kDone) return ExchangeFailed(*this, result, IDS_ERROR_GETTING_RESPONSE);
        // More than was asked for: the receiver's memory is not read as it answers.
        if (session.Discard(kMostPending) > 0) {
            RecordError(IDS_ERROR_GETTING_RESPONSE);
            return false;
        }
        if (!Write(receive, piece.data(), 2 * count)) return false;
        address += count;
        done += count;
    }
    return true;
}
