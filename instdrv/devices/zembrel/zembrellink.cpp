// The Zembrel receiver's packet link; see zembrellink.h.
#include "zembrellink.h"

#include <string.h>

#include <algorithm>

#include "instdrv/baudconversions.h"
#include "instdrv/deviceinterfaces.h"
#include "instdrv/portsettings.h"

namespace {

// Frames commands for the line, checks what comes back and finds the baud at which the receiver
// answers. SendPacket completes the length and sum; on the way in, HuntStart finds a packet start,
// ReadPacket collects the rest through Take and checks the sum, and ReadExpected and WaitAck
// select by command id. The reads share the push-back buffer and drain it before the line, which
// keeps the bytes in order. SetReceiverBaud needs the open port that a successful Identify leaves
// behind.
const uint8_t kStart = 0x01;
const char kIdentity[] = "IMHH-119";
const char kWakeSentence[] = "$PMCAG,000,6\r\n";
const uint32_t kSearchBauds[] = {9600, 38400, 19200, 4800, 2400, 1200, 300, 9600};
// Bytes passed over before a packet start for at most this long of the line.
const DWORD kStartMilliseconds = 2000;
const DWORD kIdentifiedPause = 2000;
// What an emptying of the receive buffer drops at most: the port's receive queue.
const size_t kMostCleared = 2048;
const int kAckLargest = 9;
const int kIdentifyLargest = 14;

uint16_t Sum(const uint8_t* bytes, int count) {
    uint16_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum = uint16_t(sum + bytes[i]);
    return sum;
}

} // namespace

ZembrelLink::ZembrelLink() = default;

ZembrelLink::~ZembrelLink() {
    ClosePort();
}

HRESULT ZembrelLink::OpenPort(uint32_t baud) {
    if (portOpen) return S_OK;
    LlcPortSettings line = {};
    // The baud group is checked by the callers; here it need only name one rate.
    if (!DecodePortSettingsWord((portSettings & ~PSW_BAUD_GROUP) | PSW_BAUD_9600, line)) return E_FAIL;
    LlcPortParams params = {};
    // Port numbers count from 1 and the index from 0, so comNumber 1 gives index 0.
    params.portIndex = int32_t(comNumber) - 1;
    params.baud = int32_t(baud);
    params.dataBits = line.dataBits;
    params.parity = line.parity;
    params.stopBits = line.stopBits;
    params.sendTimeout = 2000;
    params.receiveTimeout = 5000;
    params.receiveQueueSize = 2048;
    params.transmitQueueSize = baud <= 9600 ? 2048 : 1024;
    if (!LlcIsPortAvailable(params.portIndex)) return E_FAIL;
    if (!session_.Open(params)) return E_FAIL;
    port = session_.Port();
    // Packets carry arbitrary binary bytes; with software flow control on, a 0x11 or 0x13 among
    // them would be taken as XON or XOFF.
    LlcEnableXONXOFF(port, 0);
    portOpen = true;
    return S_OK;
}

HRESULT ZembrelLink::ClosePort() {
    if (portOpen) {
        session_.Close();
        port = nullptr;
        portOpen = false;
    }
    return S_OK;
}

// 9600 / 300 is 0x20, which gives 0xA0. 38400 / 300 is 0x80, the marker bit itself, so the OR
// would lose the rate; hence its own value.
uint8_t ZembrelLink::BaudByte(uint32_t baud) {
    return baud == 38400 ? 0xFF : uint8_t((baud / 300) | 0x80);
}

// The payload may hold at most 255 bytes, as its length goes into one byte. Id 0x7E without
// payload gives 01 7E 81 00, whose sum 0x0100 follows as 00 01.
std::string ZembrelLink::Packet(uint8_t id, const std::string& payload) {
    std::string packet =
        std::string(1, char(kStart)) + char(id) + char(id ^ 0xFF) + char(payload.size()) + payload;
    const uint16_t sum = Sum(reinterpret_cast<const uint8_t*>(packet.data()), int(packet.size()));
    return packet + char(sum & 0xFF) + char(sum >> 8);
}

HRESULT ZembrelLink::SendPacket(uint8_t* packet, int length, bool clearFirst, bool evenWhenCancelled) {
    if (length < 4) return E_INVALIDARG;
    packet[3] = uint8_t(length - 4);
    if (clearFirst) session_.Discard(kMostCleared);
    // The sum must follow the writing of byte 3, since it covers the length byte too.
    const uint16_t sum = Sum(packet, length);
    std::string bytes(reinterpret_cast<const char*>(packet), size_t(length));
    bytes += char(sum & 0xFF);
    bytes += char(sum >> 8);
    LinkRequest request = LinkRequest::SendOnly().Sending(bytes.data(), bytes.size());
    if (evenWhenCancelled) request.EvenWhenCancelled();
    std::string none;
    return session_.Exchange(request, none) == LinkResult::kDone ? S_OK : E_FAIL;
}

// The receive buffer is emptied before sending so that old bytes on the line are not read as the
// answer; the acknowledgement must name the id in packet[1].
HRESULT ZembrelLink::SendAndWaitAck(uint8_t* packet, int length) {
    const HRESULT sent = SendPacket(packet, length, true);
    return FAILED(sent) ? sent : WaitAck(packet[1]);
}

bool ZembrelLink::Completed(LinkResult result) {
    if (result == LinkResult::kDone) return true;
    lastReadEnd_ = result;
    return false;
}

bool ZembrelLink::Take(uint8_t* into, int count) {
    const int pushed = std::min(count, pushBackCount);
    memcpy(into, pushBack, size_t(pushed));
    memmove(pushBack, pushBack + pushed, size_t(pushBackCount - pushed));
    pushBackCount -= pushed;
    if (pushed == count) return true;
    std::string rest;
    const LinkResult read = session_.Exchange(LinkRequest::Bytes(size_t(count - pushed)), rest);
    memcpy(into + pushed, rest.data(), rest.size());
    return Completed(read);
}

size_t ZembrelLink::MostSkipped() const {
    // The line time of a thousand bytes gives the bytes of two seconds.
    const DWORD perThousand = std::max<DWORD>(1, session_.LineTime(1000));
    // If a thousand bytes take 1042 ms, two seconds allow 2000000 / 1042 = 1919 bytes.
    return std::max<size_t>(1, size_t(kStartMilliseconds) * 1000 / perThousand);
}

bool ZembrelLink::HuntStart() {
    while (pushBackCount > 0) {
        const uint8_t byte = pushBack[0];
        memmove(pushBack, pushBack + 1, size_t(--pushBackCount));
        if (byte == kStart) return true;
    }
    std::string skipped;
    // The extra byte leaves room for the start byte itself after the longest permitted skip.
    return Completed(session_.Exchange(LinkRequest::UpTo(kStart, MostSkipped() + 1), skipped));
}

HRESULT ZembrelLink::ReadPacket(uint8_t* buffer, int largest) {
    lastReadEnd_ = LinkResult::kDone;
    size_t passedOver = 0;
    uint8_t packet[kZembrelPacketMax];
    for (;;) {
        // Damaged packets may be read again wholly from the push-back buffer, without an exchange
        // that would notice a cancel, so each round asks here. Completed keeps the cancel as the
        // read's end.
        if (session_.Cancelled()) return Completed(LinkResult::kCancelled), E_FAIL;
        if (!HuntStart()) return E_FAIL;
        packet[0] = kStart;
        if (!Take(packet + 1, 3)) return E_FAIL;
        const int length = 4 + packet[3];
        if (!Take(packet + 4, length - 4 + 2)) return E_FAIL;
        const uint16_t sum = uint16_t(packet[length] | packet[length + 1] << 8);
        if (sum == Sum(packet, length) && length <= largest + 2) {
            memcpy(buffer, packet, size_t(length + 2));
            return S_OK;
        }
        // A line that brings nothing but damaged packets ends the read.
        passedOver += size_t(length + 2);
        // Bytes read again count again. The limit is 1044, so four damaged packets of the full 261
        // bytes are still passed over and a fifth ends the read.
        if (passedOver > size_t(kZembrelMostPassedOver)) return E_FAIL;
        // Read again from the next start byte inside the packet (its sum bytes excluded).
        const uint8_t* next = std::find(packet + 1, packet + length, kStart);
        // Counts from the inner start byte through the two sum bytes: with length 9 and a start at
        // offset 5, six bytes go back.
        const int again = int(packet + length + 2 - next);
        if (next == packet + length) continue;
        if (pushBackCount + again > kZembrelPushBackMax) return E_FAIL;
        // Bytes already waiting came later on the line, so they move up and the returned ones go
        // in front.
        memmove(pushBack + again, pushBack, size_t(pushBackCount));
        memcpy(pushBack, next, size_t(again));
        pushBackCount += again;
    }
}

HRESULT ZembrelLink::ReadExpected(uint8_t* buffer, int largest, uint8_t id) {
    // Runs 17 times: 16 packets of other commands may pass, and the next must be the reply.
    for (int others = 0; others <= kZembrelMostOthers; ++others) {
        const HRESULT read = ReadPacket(buffer, largest);
        if (FAILED(read)) return read;
        if (buffer[1] == id && buffer[2] == uint8_t(id ^ 0xFF)) return S_OK;
    }
    return E_FAIL;
}

// Succeeds when the id is among the first five payload bytes. An empty acknowledgement, or one
// naming other ids, fails at once without waiting for another.
HRESULT ZembrelLink::WaitAck(uint8_t id) {
    uint8_t ack[kZembrelPacketMax];
    const HRESULT read = ReadExpected(ack, kAckLargest, kZembrelAck);
    if (FAILED(read)) return read;
    const int count = std::min<int>(5, ack[3]);
    for (int i = 0; i < count; ++i)
        if (ack[4 + i] == id) return S_OK;
    return E_FAIL;
}

HRESULT ZembrelLink::Identify() {
    uint32_t configured = 0;
    if (!BaudBitsToValue(portSettings, configured)) return E_FAIL;
    uint32_t bauds[1 + sizeof kSearchBauds / sizeof kSearchBauds[0]] = {configured};
    std::copy(std::begin(kSearchBauds), std::end(kSearchBauds), bauds + 1);
    for (uint32_t baud : bauds) {
        if (session_.Cancelled()) return E_FAIL;
        if (FAILED(OpenPort(baud))) continue;
        session_.Discard(kMostCleared);
        std::string none;
        // The sentence with its terminating zero.
        session_.Exchange(LinkRequest::SendOnly().Sending(kWakeSentence, sizeof kWakeSentence), none);
        uint8_t packet[4 + 8] = {kStart, kZembrelIdentify, uint8_t(kZembrelIdentify ^ 0xFF), 0};
        memcpy(packet + 4, kIdentity, 8);
        uint8_t answer[kZembrelPacketMax];
        if (SUCCEEDED(SendAndWaitAck(packet, sizeof packet)) &&
            SUCCEEDED(ReadExpected(answer, kIdentifyLargest, kZembrelIdentify)) && answer[3] >= 8 &&
            memcmp(answer + 4, kIdentity, 8) == 0) {
            // The port stays open at the baud that answered, ready for SetReceiverBaud.
            return session_.Delay(kIdentifiedPause) == LinkResult::kDone ? S_OK : E_FAIL;
        }
        // OpenPort does nothing while a port is open, so without this close the next rate would
        // never be set.
        ClosePort();
    }
    return E_FAIL;
}

HRESULT ZembrelLink::SetReceiverBaud() {
    uint32_t baud = 0;
    LlcPortSettings line = {};
    // Both decodings come before sending, so unusable settings leave the receiver's baud
    // untouched.
    if (!BaudBitsToValue(portSettings, baud) || !DecodePortSettingsWord(portSettings, line)) return E_FAIL;
    uint8_t packet[5] = {kStart, kZembrelBaud, uint8_t(kZembrelBaud ^ 0xFF), 0, BaudByte(baud)};
    SendAndWaitAck(packet, sizeof packet);
    // The command had to travel at the old baud; only a closed port can be opened at the new one.
    ClosePort();
    return OpenPort(baud);
}
