// VProject (class 0x4316): the root of a project's store, a schema container kept under the
// named object "VantorProject". It holds the project's name, its unit settings (a formatter
// collection, property "FPAll"), the ids of the project's field-book list, point list and view
// list, the reduction and feature-code preferences and the description of the transformation
// file in use.
//
// The main program creates it once for a new project (VDB CreateContainer with a Ctor whose
// is-new flag is set: the preferences then come from the profile section "Preferences" over
// the built-in defaults) and reads it back on every open, where the stored values win over the
// profile. The project container has no keys: its table keeps only the member ids.
#pragma once

#include "recschema/schemacontainer.h"

// Local property indexes of the VProject level (class 0x4316).
struct ProjectProp {
    enum : uint16_t {
        Name,                   // "Name", STRING
        FPAll,                  // "FPAll", OBJECT of class 0x0115 (VFmtParseAll), read-only, owned
        FBReduction,            // "FB Reduction", ENUM: 0 manual, 1 automatic
        CalculateStation,       // "Calculate Station", BOOL
        WarnDuplicates,         // "Warn Duplicates", BOOL
        FPAllChanged,           // "FPAll Changed", BOOL, not stored
        FieldBookUsage,         // "FieldBook Usage", ENUM: 0 current field book, 1 all, 2 combination
        OutputFCOnly,           // "Output FC Only", BOOL
        OutputLayers,           // "Output Layers", ENUM: 0 all, 1 displayed
        Processing,             // "Processing", ENUM: 0 reduction only, 1 reduction and feature codes
        ReviewNotes,            // "Review Notes", BOOL
        ContinuationChar,       // "Continuation Char", STRING
        EmptyCode,              // "Empty Code", ENUM: 0 ignore, 1 prompt, 2 apply code
        EmptyCodeString,        // "Empty Code String", STRING
        AddToReport,            // "Add To Report", BOOL
        UnrecognizedCode,       // "Unrecognized Code", ENUM: 0 ignore, 1 prompt, 2 use code
        UnrecognizedCodeString, // "Unrecognized Code String", STRING
        UseExistingCodes,       // "Use Existing Codes", BOOL
        ExistingCode,           // "Existing Code", ENUM: 0 use definition, 1 prompt
        XFM,                    // "XFM", BOOL: the project uses a transformation
        Locked,                 // "Locked", BOOL, not stored
        IsGrid,                 // "Is Grid", BOOL
        HasData,                // "Has Data", BOOL
        XFMFileName,            // "XFM FileName", STRING
        XFMDescription,         // "XFM Description", STRING
        XFMDatumZone,           // "XFM DatumZone", STRING
        InitCoordSetup,         // "Init Coord Setup", enumeration 28 (0 arbitrary, 1 known), not null
        Count
    };
};

#pragma pack(push, 1)
// One element of the project's reduced point list (GetReducedPointList), kept in memory only.
struct ReducedPointEntry {
    uint32_t objectId; // the reduced point record (VRedCoord, class 0x4319)
    char pointId[17];  // at most 16 characters, NUL-terminated
};
#pragma pack(pop)
static_assert(offsetof(ReducedPointEntry, objectId) == 0 && offsetof(ReducedPointEntry, pointId) == 4 &&
                  sizeof(ReducedPointEntry) == 21,
              "ReducedPointEntry layout");

// Slot order is part of the interface: 0-120 are VSchemaContainer's.
class VProject : public VSchemaContainer {
public:
    // The creation record. It holds one reference to each string, which the caller releases
    // after the creation call; the project takes references of its own.
    struct Ctor {
        VObject::Ctor header;
        VString* name;
        uint32_t isNew; // non-zero: take the list ids and the profile's preferences
        int32_t fbListId;
        int32_t pointListId;
        int32_t viewListId;
        VDB* database; // not read
        VString* profileFile;
    };

    virtual int32_t GetFBListId() = 0;
    virtual int32_t GetPointListId() = 0;
    // Reads the profile section "Preferences" over the current values; a key that is missing
    // or not readable leaves its value. Nothing is read while the project has no profile file.
    virtual void LoadPreferences() = 0;
    virtual void SetDefaults() = 0;
    virtual void ReloadPreferences() = 0;
    // The reduced point list: ReducedPointEntry elements, owned by the project, never stored.
    virtual VLinkList* GetReducedPointList() = 0;
    virtual int32_t GetViewListId() = 0;
    virtual VObject* Impl() = 0;
};

static_assert(sizeof(VProject::Ctor) == 32 && offsetof(VProject::Ctor, name) == 4 &&
                  offsetof(VProject::Ctor, isNew) == 8 && offsetof(VProject::Ctor, fbListId) == 12 &&
                  offsetof(VProject::Ctor, pointListId) == 16 && offsetof(VProject::Ctor, viewListId) == 20 &&
                  offsetof(VProject::Ctor, database) == 24 && offsetof(VProject::Ctor, profileFile) == 28,
              "VProject::Ctor layout");
