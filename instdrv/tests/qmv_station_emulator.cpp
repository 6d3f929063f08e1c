// The QMV total station emulator; see qmv_station_emulator.h.
#include "qmv_station_emulator.h"

namespace instdrv_test {

QmvStationEmulator::QmvStationEmulator(ScriptedInstrument& instrument) : instrument_(instrument) {
    answers["Xf"] = {std::string(1, kAck)};
    answers["A"] = {"A QMV8F V1.2\r\n"};
    answers["Xt"] = {std::string(1, kAck)};
    instrument.SetListener([this](ScriptedInstrument&, const std::string& bytes, DWORD) { Hear(bytes); });
}

std::vector<std::string> QmvStationEmulator::Records() const {
    std::vector<std::string> records;
    for (const std::string& line : lines)
        if (line != "Xf" && line != "A" && line != "Xt") records.push_back(line);
    return records;
}

void QmvStationEmulator::Hear(const std::string& bytes) {
    pending_ += bytes;
    size_t end;
    while ((end = pending_.find("\r\n")) != std::string::npos) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 2);
        lines.push_back(line);
        const std::string answer = AnswerTo(line);
        // The answer to the record at which the station cancels is there at once, so that the
        // wait for it ends with the byte rather than with the cancel.
        const DWORD delay = cancelled_ ? 0 : 5;
        if (!answer.empty()) instrument_.Send(answer, serialio_test::TestClock::Now() + delay);
    }
}

std::string QmvStationEmulator::AnswerTo(const std::string& line) {
    auto command = answers.find(line);
    if (command != answers.end()) {
        const std::vector<std::string>& queue = command->second;
        if (queue.empty()) return std::string();
        size_t& next = used_[line];
        const std::string& answer = queue[std::min(next, queue.size() - 1)];
        ++next;
        return answer;
    }
    ++records_;
    if (records_ == cancelAtRecord) {
        cancelled_ = true;
        instrument_.Cancel();
    }
    auto special = recordAnswers.find(records_);
    return special != recordAnswers.end() ? special->second : std::string(1, kAck);
}

} // namespace instdrv_test
