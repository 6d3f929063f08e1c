// The field book settings' first-run defaults, in the order they are written.
#include "fieldbookdefaults.h"

#include <string>

#include "framework/profile.h"
#include "resource.h"
#include "winlib/module.h"

namespace {

const char kReduction[] = "FBSettings::ReductionSettings";
const char kJob[] = "FBSettings::JobSettings";
const char kRenumber[] = "FBSettings::Renumber";

// The array ends in a null pointer, and Write passes index 0, so the first name is the default:
// "Right" here and "Constant1" below.
const char* const kHorizontalAngleNames[] = {"Right", "Left", nullptr};
const char* const kRefractiveConstNames[] = {"Constant1", "Constant2", nullptr};

enum class Kind { Bool, Real, Integer, Choice, Text };

// One profile key and its default. The kind decides which of flag, number, names and text Write
// reads; the rest are fillers. A row with keyId 0 must have a literal key, since a string is built
// from it.
struct Default {
    const char* section;
    unsigned keyId;  // a string id, or 0 for the literal key
    const char* key; // the literal key
    Kind kind;
    bool flag;
    double number;            // Real and Integer
    const char* const* names; // Choice: the names; the first is the default
    const char* text;
};

// The prism constant is kept in millimetres; its default is 0 in any unit.
const Default kDefaults[] = {
    {kReduction, 0, "Horizontal Angle", Kind::Choice, false, 0, kHorizontalAngleNames, nullptr},
    {kReduction, IDS_APPLYPRISMCONST, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kReduction, IDS_PRISMCONSTANT, nullptr, Kind::Real, false, 0.0, nullptr, nullptr},
    {kReduction, IDS_APPLYPPMCORR, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kReduction, IDS_PPMCORRECTION, nullptr, Kind::Integer, false, 0, nullptr, nullptr},
    {kReduction, IDS_APPLYTRANSFORM, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kJob, IDS_ATMOSCORRECTION, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kJob, IDS_SEALEVELCORRECTION, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kJob, IDS_CURVREFRACTION, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kJob, 0, "RefractiveConst", Kind::Choice, false, 0, kRefractiveConstNames, nullptr},
    {kJob, IDS_APPLYSCALEFACT, nullptr, Kind::Bool, false, 0, nullptr, nullptr},
    {kJob, IDS_SCALEFACTOR, nullptr, Kind::Real, false, 1.0, nullptr, nullptr},
    {kJob, IDS_INCLUDEELEV, nullptr, Kind::Bool, true, 0, nullptr, nullptr},
    {kJob, IDS_PLANECURVCORRECTION, nullptr, Kind::Bool, true, 0, nullptr, nullptr},
    {kRenumber, 0, "Renumber", Kind::Text, false, 0, nullptr, "None"},
    {kRenumber, IDS_STARTFROM, nullptr, Kind::Text, false, 0, nullptr, "1000"},
    {kRenumber, IDS_ADDTOEXISTING, nullptr, Kind::Text, false, 0, nullptr, "1000"},
};

bool KeyExists(const SProfile& profile, const char* section, const char* key) {
    // Room for the reader's marker of a missing key, which a shorter buffer would cut.
    char value[64];
    // The result tells whether the key is there; the text read into the buffer is dropped.
    return profile.ReadStringBuf(section, key, value, sizeof value);
}

void Write(SProfile& profile, const Default& entry, const char* key) {
    switch (entry.kind) {
    case Kind::Bool:
        profile.WriteBool(entry.section, key, entry.flag);
        break;
    case Kind::Real:
        profile.WriteDouble(entry.section, key, entry.number);
        break;
    case Kind::Integer:
        // Real and Integer rows share one double, so the cast drops any fraction of an Integer
        // default.
        profile.WriteLong(entry.section, key, long(entry.number));
        break;
    case Kind::Choice:
        profile.WriteChoice(entry.section, key, entry.names, 0);
        break;
    case Kind::Text:
        profile.WriteString(entry.section, key, entry.text);
        break;
    }
}

} // namespace

void WriteDefaultFieldBookSettings(SProfile& profile, const TModule& strings) {
    bool applyPrismConstant = false;
    // Only the result of the read counts: a stored "no" ends the call just as a stored "yes" does.
    // The loop below writes this same key as its second row, so a later call stops here.
    if (profile.ReadBool(kReduction, strings.LoadString(IDS_APPLYPRISMCONST).c_str(), applyPrismConstant))
        return;
    for (const Default& entry : kDefaults) {
        // The string is a local copy, so its c_str() stays valid for both the check and the write.
        std::string key = entry.keyId ? strings.LoadString(entry.keyId) : std::string(entry.key);
        // Each key is checked by itself. If the profile already has a scale factor of 0.9996 but
        // no scale flag, the flag is written and 0.9996 stays instead of becoming 1.0.
        if (!KeyExists(profile, entry.section, key.c_str())) Write(profile, entry, key.c_str());
    }
}
