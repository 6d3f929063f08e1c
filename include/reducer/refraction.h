// The coefficients of refraction a field book chooses from. The field book's "Refraction
// Constant" (property 14, an enumeration) is the index into the table; the reduction takes its
// coefficient k, the "Field Book Settings" dialog shows its caption on the radio button of the
// same index, and the profile's "RefractiveConst" key keeps its name. The curvature and
// refraction correction lowers a zenith angle by (1 - k) s / 2R.
#pragma once

#include <stdint.h>

namespace reducer {

struct RefractionConstant {
    double k;                // dimensionless coefficient of refraction
    const char* caption;     // as the settings dialog shows it
    const char* profileName; // the value of "RefractiveConst" in the profile
};

constexpr RefractionConstant kRefractionConstants[] = {
    {0.14, "0.14", "Constant1"},
    {0.20, "0.20", "Constant2"},
};
constexpr uint32_t kRefractionConstantCount = sizeof kRefractionConstants / sizeof kRefractionConstants[0];

// The entry of a field book's setting: 0 is the first; any other value the second, as the
// field book's enumeration has only the two.
inline const RefractionConstant& RefractionConstantOf(uint32_t setting) {
    return kRefractionConstants[setting == 0 ? 0 : 1];
}

} // namespace reducer
