// The percentage a step reports after `done` of `total` items: the division in floating point,
// truncated toward zero; 100 when there is nothing to count.
#pragma once

#include <stdint.h>

inline uint16_t StepPercent(double done, double total) {
    if (total <= 0) return 100;
    double percent = done / total * 100.0;
    return static_cast<uint16_t>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}
