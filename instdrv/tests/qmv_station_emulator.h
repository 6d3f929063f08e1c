// A QMV total station on the scripted instrument, written from its command table: every
// command ends with CR LF; "Xf" is answered by one byte (ACK 0x06 or NAK 0x15), "A" by the
// byte 'A' and an identity line (or NAK), "Xt" by ACK or NAK, and each uploaded record line by
// ACK. Answers come from per-command queues (the last one repeats; an empty answer is
// silence); the station keeps every line it heard.
#pragma once

#include "scripted_instrument.h"

#include <map>
#include <string>
#include <vector>

namespace instdrv_test {

class QmvStationEmulator {
public:
    static const char kAck = 0x06;
    static const char kNak = 0x15;

    explicit QmvStationEmulator(ScriptedInstrument& instrument);

    // Answers by command ("Xf", "A", "Xt"); by default ACK, 'A' with " QMV8F V1.2" CR LF, ACK.
    std::map<std::string, std::vector<std::string>> answers;
    // The answer to the record lines by their number from 1 (default ACK), and the record at
    // which the station cancels the transfer as it answers (through the instrument's
    // canceller, as a user's Cancel would), its answer there at once (0 for none).
    std::map<int, std::string> recordAnswers;
    int cancelAtRecord = 0;

    std::vector<std::string> lines; // every line heard, without its CR LF
    std::vector<std::string> Records() const;

private:
    void Hear(const std::string& bytes);
    std::string AnswerTo(const std::string& line);

    ScriptedInstrument& instrument_;
    std::string pending_;
    std::map<std::string, size_t> used_;
    int records_ = 0;
    bool cancelled_ = false;
};

} // namespace instdrv_test
