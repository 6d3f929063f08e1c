// The application's own unit settings: the formatter collection (class 0x0115) with the
// program's default display precisions, then the values stored in the profile section
// "UnitSettings" over them.
#pragma once

class VFmtParseAll;

// None when the formatter class is not registered.
VFmtParseAll* CreateApplicationUnitSettings(const char* profileFile);
void DeleteUnitSettings(VFmtParseAll* units);
// The user's regional settings (the decimal separator) into the formatters.
void ReadRegionalUnitSettings(VFmtParseAll* units);
