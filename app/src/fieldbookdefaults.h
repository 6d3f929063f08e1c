// The first-run defaults of the field book settings: the three profile sections that a new
// field book takes its settings from ("FBSettings::ReductionSettings",
// "FBSettings::JobSettings", "FBSettings::Renumber").
#pragma once

class SProfile;
class TModule;

// Nothing is written when "ApplyPrismConst" of the reduction settings holds a yes/no word:
// the sections were written before. Otherwise every default whose key is missing is written,
// in a fixed order; a key that holds a value, damaged or not, keeps it. Keys named by string
// ids are loaded from the module's string table.
void WriteDefaultFieldBookSettings(SProfile& profile, const TModule& strings);
