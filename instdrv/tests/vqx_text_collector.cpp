// The VQX57/55 collector in its "VQX format" mode; see vqx_text_collector.h.
#include "vqx_text_collector.h"

#include <stdio.h>

namespace instdrv_test {

// Builds and sends text job streams and, when cansOnFirstByte is set, answers the first bytes
// heard with that many CANs, once per object because canned_ stays set.
VqxTextCollector::VqxTextCollector(ScriptedInstrument& instrument) : instrument_(instrument) {
    instrument.SetListener([this](ScriptedInstrument& line, const std::string&, DWORD at) {
        if (cansOnFirstByte > 0 && !canned_) {
            canned_ = true;
            line.Send(std::string(size_t(cansOnFirstByte), '\x18'), at);
        }
    });
}

// For example, "abc" CR LF gives 97 + 98 + 99 = 294.
uint16_t VqxTextCollector::CheckNumberOf(const std::string& bytes) {
    unsigned sum = 0;
    for (unsigned char c : bytes)
        if (c != 0x0D && c != 0x0A && c != 0x02 && c != 0x03) sum += c;
    return uint16_t(sum % 65536);
}

std::string VqxTextCollector::Stream(const std::vector<std::string>& lines, long endNumber) {
    std::string body;
    for (const std::string& line : lines)
        body += line + "\r\n";
    char end[16];
    // Padded to five digits, so 294 goes out as 00294.
    snprintf(end, sizeof end, "%05u", unsigned(endNumber < 0 ? CheckNumberOf(body) : unsigned(endNumber)));
    return "\x02\r\n" + body + "\x03" + end + "\r\n";
}

std::string VqxTextCollector::JobLine(const std::string& name) {
    std::string line = "10NM" + name;
    // Four characters of "10NM" leave 16 for the name; a shorter name is padded with spaces, a
    // longer one cut.
    line.resize(20, ' ');
    return line + "121111";
}

void VqxTextCollector::Send(const std::string& bytes) {
    instrument_.Send(bytes, serialio_test::TestClock::Now());
}

} // namespace instdrv_test
