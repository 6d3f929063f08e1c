// VRecJob (class 0x430C, record type 10): the job a data-collector file belongs to, and the
// corrections the job uses.
//
//   columns  width  content
//   0-3             record type "10", derivation code
//   4-19     16     job id, left-aligned, cut to 16
//   20       1      point id type (the value itself)            long layout only
//   21-25    1 each include elevation, atmosphere correction,   long layout only
//                   C&R correction, refraction constant, sea
//                   level correction (value + 1)
//
// Reading a long line also stores the six settings into the line layout context. "DOS File"
// is not part of the line: the importer sets it to the name of the file the job came from.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecJob level.
struct RecJobProp {
    enum : uint16_t {
        JobId,              // "Job ID", STRING
        PointIdType,        // "Point ID Type", PointID_Type; a new job has 1 ("Length 14")
        IncludeElevation,   // "Include Elevation", Use_Type
        AtmosCorrection,    // "Atmosphere Correction", Use_Type
        CRCorrection,       // "CR Correction", Use_Type
        RefractionConst,    // "Refraction Constant", Refract_Type
        SeaLevelCorrection, // "Sea Level Correction", Use_Type
        DosFile,            // "DOS File", STRING
        Count
    };
};

class VRecJob : public VRecBase {};
