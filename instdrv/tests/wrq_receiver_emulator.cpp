// The WRQ receiver emulator; see wrq_receiver_emulator.h.
#include "wrq_receiver_emulator.h"

#include <algorithm>

namespace instdrv_test {

namespace {

// Keeps only the low bytes asked for, highest first: BigEndian(0x1234, 4) gives 00 00 12 34. The
// header uses this order, while read requests arrive low byte first.
std::string BigEndian(uint32_t value, int bytes) {
    std::string text;
    for (int i = bytes - 1; i >= 0; --i)
        text += char(value >> (8 * i));
    return text;
}

// Works down from the highest byte: AA 0F becomes 0x0F, then 0x0FAA. The cast stops bytes above
// 0x7F from sign-extending, and the caller makes sure that at + count lies within the string.
uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

} // namespace

WrqReceiverEmulator::WrqReceiverEmulator(ScriptedInstrument& instrument, uint32_t imageWords, uint32_t seed) {
    uint32_t state = seed;
    image_.resize(2 * size_t(imageWords));
    for (char& c : image_) {
        // Unsigned arithmetic wraps, so a given seed yields the same image on every run.
        state = state * 1103515245u + 12345u;
        c = char(state >> 16);
    }
    for (int i = 0; i < 76; ++i)
        ion += char(0x80 + i);
    // The listener holds this object's address, so the emulator must not move or die while the
    // instrument can still call it.
    instrument.SetListener(
        [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
}

std::string WrqReceiverEmulator::Header(uint32_t session) const {
    if (session >= sessions.size()) return std::string(80, '\0');
    const WrqSession& s = sessions[session];
    std::string header = BigEndian(s.startAddress, 4) + BigEndian(s.words, 4);
    std::string site = s.site;
    site.resize(4, ' ');
    header += site + "\x5A\xA5" + BigEndian(uint16_t(s.week), 2) + BigEndian(uint32_t(s.seconds), 4);
    // The first 20 bytes are the fields above; these 60 vary with the session number, so
    // neighbouring sessions' headers differ even when their fields match.
    for (int i = 0; i < 60; ++i)
        header += char(0x30 + session + i);
    return header;
}

std::string WrqReceiverEmulator::Words(uint32_t address, uint32_t count) const {
    // Words past the end of the memory (a garbled request) read as zeros.
    std::string words(2 * size_t(count), '\0');
    const size_t start = 2 * size_t(address);
    // Only the overlap is copied: with 10 words in the image, address 8 and count 4 copy 4 bytes
    // and leave 4 zeros.
    if (start < image_.size()) image_.copy(&words[0], std::min(words.size(), image_.size() - start), start);
    return words;
}

void WrqReceiverEmulator::Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
    for (char c : bytes) {
        const uint8_t byte = uint8_t(c);
        // The mode is checked for each byte because a sentence can switch it midway: whatever
        // follows "$PASHS,HOS" and its CR LF in one delivery already belongs to host mode.
        if (hostMode) {
            HostByte(self, byte, at);
            continue;
        }
        if (byte == 0) { // a reset outside host mode is heard and dropped
            line_.clear();
            continue;
        }
        line_ += c;
        if (line_.size() >= 2 && line_.compare(line_.size() - 2, 2, "\r\n") == 0) {
            const std::string text = line_.substr(0, line_.size() - 2);
            line_.clear();
            Sentence(self, text, at);
        }
    }
}

void WrqReceiverEmulator::Sentence(ScriptedInstrument& self, const std::string& text, DWORD at) {
    sentences.push_back(text);
    std::string reply;
    if (text == "$PASHQ,PRT")
        reply = "$PASHR,PRT,A,5\r\n";
    else if (text == "$PASHQ,RID")
        reply = "$PASHR,RID," + rid + "*2C\r\n";
    else if (text == "$PASHS,HOS")
        reply = "$PASHR,ACK*3D\r\n";
    else if (text == "$PASHQ,ION")
        reply = "$PASHR,ION," + ion;
    else if (text == "$PASHQ,CRS")
        reply = "$PASHR,CRS,12,345*1F\r\n";
    else if (text == "$PASHQ,FLS,0")
        reply = "$PASHR,FLS,07,678,0001,AB12\r\n";
    else if (text == "$PASHS,FIL,D,999")
        reply = "$PASHR,ACK*3D\r\n";
    // A silenced sentence returns before the steps below, so it uses up no junk reply and cannot
    // start host mode.
    if (reply.empty() || silent[text]) return;
    // A reference, so the countdown lasts between calls: with 2 stored, two sentences get the junk
    // reply and the third the real one. A junk answer to "$PASHS,HOS" leaves host mode off.
    int& junk = junkReplies[text];
    if (junk > 0) {
        --junk;
        reply = "#BUSY,RETRY\r\n";
    } else if (text == "$PASHS,HOS") {
        hostMode = true;
        hostState_ = HostState::kIdle;
    }
    Reply(self, "sentence " + text, reply, at + 1);
}

void WrqReceiverEmulator::Reply(ScriptedInstrument& self, const std::string& what, const std::string& reply,
                                DWORD at) {
    const std::string bytes = tamper ? tamper(what, reply) : reply;
    if (!bytes.empty()) self.Send(bytes, at);
}

// A zero ends host mode only when idle; inside an exchange it is data, such as session number 0 or
// an address byte.
void WrqReceiverEmulator::HostByte(ScriptedInstrument& self, uint8_t byte, DWORD at) {
    switch (hostState_) {
    case HostState::kIdle:
        if (byte == 0x00) {
            hostMode = false;
        } else if (byte == 0x02) {
            // The echo bypasses Reply, so tamper never sees it.
            self.Send(std::string(1, '\x02'), at + 1);
            hostState_ = HostState::kSessionNumber;
        } else if (byte == 0x04) {
            self.Send(std::string(1, '\x04'), at + 1);
            hostState_ = HostState::kReadRequest;
            request_.clear();
        }
        return;
    case HostState::kSessionNumber:
        // Idle again even if the header is withheld, so the next command is still understood.
        hostState_ = HostState::kIdle;
        if (silentFromSession < 0 || byte < silentFromSession)
            Reply(self, "header " + std::to_string(byte), Header(byte), at + 2);
        return;
    case HostState::kReadRequest:
        request_ += char(byte);
        // Four address bytes, then two of count: AA 0F 00 00 02 00 asks for 2 words at 4010 and
        // gets 4 bytes.
        if (request_.size() < 6) return;
        hostState_ = HostState::kIdle;
        {
            const uint32_t address = LittleEndian(request_, 0, 4);
            const uint32_t count = LittleEndian(request_, 4, 2);
            reads.push_back({address, count});
            Reply(self, "read " + std::to_string(address), Words(address, count), at + 2);
        }
        return;
    }
}

} // namespace instdrv_test
