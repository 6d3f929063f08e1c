// The two lines that every test of a link runs on: a clean one, and a faulty one from the seed
// of the scripted instrument (ScriptedInstrument::SetFaults), so that each failure replays.
//
// On the faulty line every byte the instrument sends comes up to kFaultyDelay ms late (the
// line keeps their order), and the bytes of the link's checked frames (blocks and packets with
// a CRC or a sum, which the instrument's emulator sends through SendChecked) are dropped or
// garbled, each at kFaultyRate in 10 000: the faults that the link's checks and tries must
// ride out with the same result as on the clean line. Unchecked text (commands, listings)
// meets only the delays: nothing could tell a garbled name from a real one.
#pragma once

#include "scripted_instrument.h"

#include <gtest/gtest.h>

#include <string>

namespace instdrv_test {

enum class Line { kClean, kFaulty };
std::string LineName(const testing::TestParamInfo<Line>& info);

const DWORD kFaultyDelay = 200;
const int kFaultyRate = 1;
// The delay of the faulty line of the VQX57 links, the text link's dialogs and the QMV upload,
// whose times hold over a longer one.
const DWORD kLongFaultyDelay = 250;

class FaultyLine {
public:
    // Delays from now on when the line is faulty, each byte by up to maxDelay ms; nothing on the
    // clean line.
    FaultyLine(ScriptedInstrument& instrument, Line line, DWORD maxDelay = kFaultyDelay);
    bool Faulty() const { return line_ == Line::kFaulty; }
    // The bytes of a checked frame, reaching the program at the time: hit by the faults on the
    // faulty line.
    void SendChecked(const std::string& bytes, DWORD at);
    // Checked frames that the faults hit.
    int Hits() const { return hits_; }

private:
    ScriptedInstrument& instrument_;
    Line line_;
    DWORD maxDelay_;
    int hits_ = 0;
};

} // namespace instdrv_test
