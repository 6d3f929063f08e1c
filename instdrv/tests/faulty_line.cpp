// The clean and the faulty line of the link tests; see faulty_line.h.
#include "faulty_line.h"

namespace instdrv_test {

std::string LineName(const testing::TestParamInfo<Line>& info) {
    return info.param == Line::kClean ? "CleanLine" : "FaultyLine";
}

FaultyLine::FaultyLine(ScriptedInstrument& instrument, Line line, DWORD maxDelay)
    : instrument_(instrument), line_(line), maxDelay_(maxDelay) {
    if (Faulty()) instrument_.SetFaults(0, 0, maxDelay_);
}

void FaultyLine::SendChecked(const std::string& bytes, DWORD at) {
    if (!Faulty()) {
        instrument_.Send(bytes, at);
        return;
    }
    const size_t before = instrument_.SentBytes().size();
    // Dropping and garbling are on for this one Send alone and return to zero below, so bytes sent
    // outside SendChecked meet only the delay.
    instrument_.SetFaults(kFaultyRate, kFaultyRate, maxDelay_, 10000);
    instrument_.Send(bytes, at);
    instrument_.SetFaults(0, 0, maxDelay_);
    // One hit per frame, however many bytes differ; a delay alone leaves the bytes equal.
    if (instrument_.SentBytes().substr(before) != bytes) ++hits_;
}

} // namespace instdrv_test
