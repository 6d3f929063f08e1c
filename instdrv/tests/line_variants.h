// The lines a link's tests run over: every test once on a clean line and once more on the
// scripted instrument's seeded faulty line, whose faults a link must ride out without a change
// in what it does: each byte of the instrument is held back by up to 300 ms (the seed decides
// which and how long; the order of the bytes stays), well within every time-out of a link.
// What a link does with bytes that are dropped or garbled is a matter of its checks, and is
// tested with the seeded drops and garbles of its own tests.
#pragma once

#include "scripted_instrument.h"

#include <gtest/gtest.h>

#include <string>

namespace instdrv_test {

enum class Line { kClean, kFaulty };

const DWORD kFaultyLineDelay = 300;

inline void ApplyLine(ScriptedInstrument& instrument, Line line) {
    if (line == Line::kFaulty) instrument.SetFaults(0, 0, kFaultyLineDelay);
}

inline std::string LineName(const testing::TestParamInfo<Line>& info) {
    return info.param == Line::kClean ? "CleanLine" : "FaultyLine";
}

} // namespace instdrv_test
