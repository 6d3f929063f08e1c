// VFieldBook (class 0x4317): one job's set of survey records, a stored object of the project.
//
// A field book names itself, keeps its reduction settings and renumbering choices, owns a
// calculated Helmert plane transformation (property "HelmXForm", class 0x2014, the identity for
// a new field book), remembers the current transformation sequence, and holds the ids of its
// raw-data list, its point list and two recently-used lists.
//
// A new field book (Ctor with is-new set) takes its settings from the profile sections
// "FBSettings::ReductionSettings", "FBSettings::JobSettings" and "FBSettings::Renumber" over
// its built-in defaults. The stored form names the current sequence by its name and its
// transformation file; reading it back opens the file that name stands for in the program's
// one lookup of transformation files (framework/transformfolder.h).
//
// Values are in internal units: the prism constant in metres (the profile gives millimetres),
// the scale factor as a plain factor.
#pragma once

#include "geoxform/xform.h"
#include "recschema/schemaobject.h"

class VDB;

// Local property indexes of the VFieldBook level (class 0x4317).
struct FieldBookProp {
    enum : uint16_t {
        RecordNumber,       // "Record Number", UINT32: the key of the project's field-book list
        Name,               // "Name", STRING
        HorizontalAngle,    // "Horizontal Angle", ENUM: 0 right, 1 left
        ApplyPrismConstant, // "Apply Prism Constant", BOOL
        PrismConstant,      // "Prism Constant", PRISMCONST (metres)
        ApplyPPMCorrection, // "Apply PPM Correction", BOOL
        PPMCorrection,      // "PPM Correction", SINT16 (parts per million)
        ApplyTransform,     // "Apply Transfromation", BOOL: apply HelmXForm to the reduced points
        Renumber,           // "Renumber FieldBook", ENUM: 0 none, 1 start from, 2 add to existing
        StartRenumberFrom,  // "Start Renumber From", STRING
        AddToExisting,      // "Add To Existing", STRING
        AtmosphereCorr,     // "Atmosphere Correction", BOOL
        SeaLevelCorr,       // "Sea Level Correction", BOOL
        CurvRefractionCorr, // "CR Correction", BOOL
        RefractionConstant, // "Refraction Constant", ENUM: 0 constant 1 (0.14), 1 constant 2 (0.20)
        ApplyScaleFactor,   // "Apply Scale Factor", BOOL
        ScaleFactor,        // "Scale Factor", SCALEF
        IncludeElevation,   // "Include Elevation", BOOL
        Calibrated,         // "Calibrated", BOOL
        Selected,           // "Selected", BOOL: the field book takes part in reductions
        VQXType,            // "VQX Type", ENUM
        HelmXForm,          // "HelmXForm", OBJECT of class 0x2014, read-only, owned
        PlaneCurvatureCorr, // "Plane Curvature Correction", BOOL
        Count
    };
};

// Slot order is part of the interface: 0-9 are the root slots.
class VFieldBook : public VSchemaObject {
public:
    // The creation record. The profile file string is one reference of the caller's, which it
    // releases after the creation call; the field book takes a reference of its own.
    struct Ctor {
        VObject::Ctor header;
        uint32_t isNew; // non-zero: take the ids and the profile's defaults
        int32_t rawDataListId;
        int32_t pointListId;
        int32_t mruListId1;
        int32_t mruListId2;
        VDB* database; // not read
        VString* profileFile;
    };

    virtual int32_t GetRawDataListId() = 0;
    virtual int32_t GetPointListId() = 0;
    virtual int32_t GetMruListId1() = 0;
    virtual int32_t GetMruListId2() = 0;
    // The current transformation sequence, or none. A sequence given through SetSequence stays
    // its giver's; the one a field book read back from its store is the field book's own and
    // lives until the field book is destroyed or given another sequence.
    virtual VTransformSequence* GetSequence() = 0;
    virtual void SetSequence(VTransformSequence* sequence) = 0;
    // Reads the three "FBSettings::" sections of the field book's profile file over the
    // current values; a missing or unreadable key leaves its value.
    virtual void LoadDefaults() = 0;
    virtual void SetDefaults() = 0;
    virtual void ReloadDefaults() = 0;
    virtual VObject* Impl() = 0;
};

static_assert(sizeof(VFieldBook::Ctor) == 32 && offsetof(VFieldBook::Ctor, isNew) == 4 &&
                  offsetof(VFieldBook::Ctor, rawDataListId) == 8 &&
                  offsetof(VFieldBook::Ctor, pointListId) == 12 &&
                  offsetof(VFieldBook::Ctor, mruListId1) == 16 &&
                  offsetof(VFieldBook::Ctor, mruListId2) == 20 &&
                  offsetof(VFieldBook::Ctor, database) == 24 && offsetof(VFieldBook::Ctor, profileFile) == 28,
              "VFieldBook::Ctor layout");
