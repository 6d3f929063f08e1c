// The VQX57/55 collector in its "VQX format" mode on the scripted instrument, written from the
// text link's wire table: a job stream is STX CR LF, text lines each ending in CR LF, then ETX,
// the check number as five decimal digits and CR LF; the check number sums every byte of the
// lines but CR, LF, STX and ETX, modulo 65536. It sends streams that way, answers what it
// hears with CAN bytes when told, and collects the streams it hears.
#pragma once

#include "scripted_instrument.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace instdrv_test {

class VqxTextCollector {
public:
    explicit VqxTextCollector(ScriptedInstrument& instrument);

    // The check number of the lines as the collector counts it.
    static uint16_t CheckNumberOf(const std::string& bytes);
    // The stream of the lines (each given without its line end); endNumber < 0 for the right
    // check number.
    static std::string Stream(const std::vector<std::string>& lines, long endNumber = -1);
    // A job line "10NM" with the name in the job id columns (characters 5 to 20).
    static std::string JobLine(const std::string& name);

    // Puts the stream on the line now.
    void Send(const std::string& bytes);
    // CAN bytes sent as the first byte of a file is heard.
    int cansOnFirstByte = 0;

private:
    ScriptedInstrument& instrument_;
    bool canned_ = false;
};

} // namespace instdrv_test
