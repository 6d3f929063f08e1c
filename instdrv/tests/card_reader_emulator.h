// A ZKC card reader behind the scripted instrument, written from the reader's frame tables:
// it takes the program's frames (STX, the command with 0x0F escapes, ETX, two check digits,
// CR LF), records each command as the reader decoded it with whether its check digits were
// right, and answers each with what the test's answer gives: a reply frame built here, or any
// bytes at all.
#pragma once

#include "scripted_instrument.h"

#include <functional>
#include <string>
#include <vector>

namespace instdrv_test {

class CardReaderEmulator {
public:
    struct Heard {
        std::string command; // unescaped
        bool checkGood;
        std::string frame; // the bytes as they came
    };
    // The reply bytes for a command; empty: the reader stays silent.
    using Answer = std::function<std::string(const std::string& command)>;

    explicit CardReaderEmulator(ScriptedInstrument& instrument);

    // A reply frame: STX, the command's first 19 characters, ",", yes, ",", the status in two
    // upper-case digits, then ETX, or a comma, the data with 0x02, 0x03 and 0x0F escaped, and
    // ETX; the check digits and CR LF. lowerCase writes the check digits in lower case.
    static std::string Reply(const std::string& command, int status, const std::string* data = nullptr,
                             char yes = 'Y', bool lowerCase = false);
    static std::string Reply(const std::string& command, int status, const std::string& data) {
        return Reply(command, status, &data);
    }
    // The two check digits of the bytes between and including STX and ETX (unescaped).
    static std::string CheckDigits(const std::string& unescapedFrame, bool lowerCase = false);

    Answer answer;
    std::vector<Heard> heard;

private:
    void Take(ScriptedInstrument& instrument, const std::string& bytes, DWORD at);
    std::string pending_;
};

// A record as the card stores it: the text, ",", its two check digits and a blank.
std::string CardRecord(const std::string& text);

} // namespace instdrv_test
