// The settings of one field book as the dialog edits them: read from and written to the field
// book's properties, the factory defaults, and the saved defaults in the three "FBSettings::"
// sections of a profile file.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

class SProfile;
class TModule;
class VRtti;

struct FBSettings {
    uint32_t horizontalAngle = 0; // 0 right, 1 left
    BOOL applyPrismConstant = FALSE;
    double prismConstant = 0.0; // metres
    BOOL applyPPM = FALSE;
    int16_t ppm = 0;
    BOOL applyTransform = FALSE;
    uint32_t renumber = 0; // 0 none, 1 start from, 2 add to existing
    std::string startFrom = "1000";
    std::string addToExisting = "1000";
    BOOL atmosphere = FALSE;
    BOOL seaLevel = FALSE;
    BOOL curvRefraction = FALSE;
    uint32_t refractionConstant = 0; // 0 for 0.14, 1 for 0.20
    BOOL applyScaleFactor = FALSE;
    double scaleFactor = 1.0;
    BOOL includeElevation = TRUE;
    BOOL planeCurvature = TRUE;
};

// The built-in values: right angles, no prism, PPM or transformation, the corrections off but
// plane curvature on, refraction 0.14, scale factor 1 (off), elevations included, no
// renumbering, both renumber texts "1000".
FBSettings FactoryDefaults();

// The field book's properties over the record; a property the book does not give leaves its
// field.
void ReadFieldBook(VRtti* fieldBook, FBSettings& settings);
// The record into the field book's properties, in the order 2, 3, 4, 5, 6, 7, 9, 10, 8, 11-17,
// 22.
void WriteFieldBook(VRtti* fieldBook, const FBSettings& settings);

// The saved defaults over the record: a key the profile lacks leaves its field as it is.
// Choices are read without regard to case. The key names come from the module's strings.
void ReadSavedDefaults(const SProfile& profile, const TModule& module, FBSettings& settings);
void WriteSavedDefaults(SProfile& profile, const TModule& module, const FBSettings& settings);
