// The card reader emulator.
#include "card_reader_emulator.h"

#include <stdio.h>

namespace instdrv_test {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEscape = 0x0F;

// The mask keeps the value to two digits, which with the terminating zero just fill the buffer.
std::string Hex2(unsigned value, bool lowerCase) {
    char text[3];
    snprintf(text, sizeof text, lowerCase ? "%02x" : "%02X", value & 0xFF);
    return text;
}

} // namespace

CardReaderEmulator::CardReaderEmulator(ScriptedInstrument& instrument) {
    instrument.SetListener(
        [this](ScriptedInstrument& self, const std::string& bytes, DWORD at) { Take(self, bytes, at); });
}

// The digits bring the byte sum up to a multiple of 256: STX, "A" and ETX add up to 0x46, so the
// digits are BA. The bytes are read as unsigned, since a negative char would lower the sum.
std::string CardReaderEmulator::CheckDigits(const std::string& unescaped, bool lowerCase) {
    unsigned sum = 0;
    for (unsigned char c : unescaped)
        sum += c;
    // The outer mask turns 0x100 into 00 when the sum's low byte is already zero.
    return Hex2((0x100 - (sum & 0xFF)) & 0xFF, lowerCase);
}

std::string CardReaderEmulator::Reply(const std::string& command, int status, const std::string* data,
                                      char yes, bool lowerCase) {
    // Two versions are built side by side: plain feeds the check digits, sent carries the escapes.
    // They differ only in the data.
    std::string plain =
        std::string(1, kStx) + command.substr(0, 19) + "," + yes + "," + Hex2(unsigned(status), false);
    std::string sent = plain;
    // A null pointer leaves out the comma as well, while empty data still sends it.
    if (data) {
        plain += ",";
        sent += ",";
        for (char c : *data) {
            plain += c;
            if (c == kStx || c == kEtx || c == kEscape) {
                sent += kEscape;
                // A data byte 0x03 goes out as 0x0F 0x83, so a raw ETX can only be the frame's
                // end.
                sent += char(c | 0x80);
            } else {
                sent += c;
            }
        }
    }
    plain += kEtx;
    sent += kEtx;
    return sent + CheckDigits(plain, lowerCase) + "\r\n";
}

void CardReaderEmulator::Take(ScriptedInstrument& instrument, const std::string& bytes, DWORD at) {
    // Bytes may come in any portions: a partial frame waits here, and the loop takes several
    // frames out of one portion.
    pending_ += bytes;
    for (;;) {
        size_t start = pending_.find(kStx);
        if (start == std::string::npos) {
            pending_.clear();
            return;
        }
        // The frame ends with ETX, two digits, CR and LF; an escaped byte never is ETX.
        std::string command;
        size_t i = start + 1;
        bool complete = false;
        while (i < pending_.size()) {
            char c = pending_[i];
            if (c == kEtx) {
                // Four more bytes must follow ETX: two digits, CR and LF.
                complete = i + 4 < pending_.size();
                break;
            }
            if (c == kEscape) {
                if (i + 1 >= pending_.size()) break;
                command += char(pending_[i + 1] & 0x7F);
                i += 2;
                continue;
            }
            command += c;
            ++i;
        }
        // Nothing has been removed yet, so the next call decodes this frame again from its STX.
        if (!complete) return;
        std::string digits = pending_.substr(i + 1, 2);
        bool good = digits == CheckDigits(std::string(1, kStx) + command + kEtx) && pending_[i + 3] == '\r' &&
                    pending_[i + 4] == '\n';
        // A frame with bad check digits is recorded and answered as well; a test that cares looks
        // at checkGood.
        heard.push_back({command, good, pending_.substr(start, i + 5 - start)});
        pending_.erase(0, i + 5);
        std::string reply = answer ? answer(command) : std::string();
        if (!reply.empty()) instrument.Send(reply, at + 1);
    }
}

std::string CardRecord(const std::string& text) {
    // The sum starts with the comma that follows the text: "AB" gives 0x41 + 0x42 + 0x2C = 0xAF,
    // so the record is "AB,51 ".
    unsigned sum = ',';
    for (unsigned char c : text)
        sum += c;
    char digits[3];
    snprintf(digits, sizeof digits, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return text + "," + digits + " ";
}

} // namespace instdrv_test
