// VVQXInfo (class 0x4301): the line layout context of one data-collector text file.
//
// It travels with a file while its records are read or written: the units and the layout in
// which the file's numbers are written, and the last value of each setting that the file's
// records carry, so that later lines are read with the settings of the header and of the
// records before them. The importer and the exporters create one per file; every record's
// ParseLine and FormatLine receives it. It holds 33 signed 32-bit values, each a value of one
// of the schema's enumerations (unchecked); a new object holds 0 in all of them (degrees,
// metres, the short layout, northing first). It is never stored and has no properties.
//
// Value k is read by the getter in slot 3 + 2k and written by the setter in slot 4 + 2k.
#pragma once

#include "objserver/objserver.h"

// The values in slot order (k), each with the enumeration it holds and the record whose line
// sets it while a file is read. One list gives the accessors and the value numbers.
#define VQXINFO_VALUES(X)                                                                                    \
    X(AngleDirection)     /* AngleLtRt_Type; header */                                                       \
    X(AngleUnit)          /* Angle_Type; header */                                                           \
    X(AtmosCorrection)    /* Use_Type; JOB */                                                                \
    X(BadMarker)          /* BadMark_Type; SET */                                                            \
    X(CoordOrder)         /* CoordPrompt_Type; header */                                                     \
    X(CRCorrection)       /* Use_Type; JOB */                                                                \
    X(DistanceUnit)       /* Distance_Type; header */                                                        \
    X(AntennaType)        /* GPSAntenna_Type; GPSINSTR */                                                    \
    X(AntennaMeasMethod)  /* GPSAntMeas_Type; GPSINSTR */                                                    \
    X(BPSPeriod)          /* GPSBpsPer_Type; GPSINSTR */                                                     \
    X(GPSModel)           /* GPSModel_Type; GPSINSTR */                                                      \
    X(StoreOBS)           /* Use_Type; GPSINSTR */                                                           \
    X(ReceiverMode)       /* GPSRcvrMode_Type; GPSINSTR */                                                   \
    X(IncludeElevation)   /* Use_Type; JOB */                                                                \
    X(InitCoordSetup)     /* InitCoordSetup_Type; XFORM */                                                   \
    X(LevelType)          /* Level_Type; LINSTR */                                                           \
    X(Method)             /* Method_Type; the GPS point and observation records */                           \
    X(MountingType)       /* Mounting_Type; INSTR */                                                         \
    X(ObsOrder)           /* ObsOrder_Type; SET */                                                           \
    X(PivotPosition)      /* Pivot_Type; APPLY SUPER */                                                      \
    X(PointIDType)        /* PointID_Type; JOB, ROAD, TEMP */                                                \
    X(PressureUnit)       /* Pressure_Type; header */                                                        \
    X(ProjMethod)         /* ProjMethod_Type; PROJ */                                                        \
    X(Quality)            /* Quality_Type; the GPS point and observation records */                          \
    X(RefractionConst)    /* Refract_Type; JOB */                                                            \
    X(ReturnSight)        /* Use_Type; SET */                                                                \
    X(VQXType)            /* VQX_Type; header (1: the long layout) */                                        \
    X(SeaLevelCorrection) /* Use_Type; JOB */                                                                \
    X(SuperElevation)     /* Use_Type; TEMP-ELEMENT */                                                       \
    X(TemperatureUnit)    /* Temperature_Type; header */                                                     \
    X(VertAdjustType)     /* VertAdjust_Type; VERTADJ */                                                     \
    X(VertAngleReference) /* VertAngle_Type; INSTR */                                                        \
    X(Widening)           /* Use_Type; TEMP-ELEMENT */

enum VQXInfoValue : uint32_t {
#define VQXINFO_VALUE_NUMBER(Name) vqx##Name,
    VQXINFO_VALUES(VQXINFO_VALUE_NUMBER)
#undef VQXINFO_VALUE_NUMBER
        kVQXInfoValueCount
};

static_assert(kVQXInfoValueCount == 33, "the line layout context holds 33 values");

// Slot order is part of the interface: the root slots, the 33 accessor pairs (Get, then Set),
// Impl (slot 69).
class VVQXInfo : public VObject {
public:
#define VQXINFO_ACCESSORS(Name)                                                                              \
    virtual int32_t Get##Name() = 0;                                                                         \
    virtual void Set##Name(int32_t value) = 0;
    VQXINFO_VALUES(VQXINFO_ACCESSORS)
#undef VQXINFO_ACCESSORS
    virtual VObject* Impl() = 0;
};
