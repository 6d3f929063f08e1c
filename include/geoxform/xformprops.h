// The property indexes of the transformation library's classes, one scoped index set per
// class level (the level's class id in the comment). Each set converts to the 16-bit index
// the property calls take; Count is the level's number of properties.
#pragma once

#include <stdint.h>

// VXFormBase (0x1000).
namespace XFormBaseProp {
enum : uint16_t { Name, Count };
} // namespace XFormBaseProp

// VEllipsoid (0x1001).
namespace EllipsoidProp {
enum : uint16_t {
    Ellipsoid,         // enumeration 9, custom
    SemiMajorAxis,     // metres
    Flattening,        // a value above 1 is an inverse flattening
    Iterations,        // UINT16, read-only
    UseDirectSolution, // BOOL
    Count
};
} // namespace EllipsoidProp

// VDatumAndEllipsoid (0x1400): the pair is read-only, computed from the ellipsoid.
namespace DatumEllipsoidProp {
enum : uint16_t { Ellipsoid, SemiMajorAxis, Flattening, Count };
} // namespace DatumEllipsoidProp

// VDatumShift (0x1403) and VShiftXForm (0x1022): metres.
namespace ShiftProp {
enum : uint16_t { ShiftX, ShiftY, ShiftZ, Count };
} // namespace ShiftProp

// VDatumShiftRotate (0x1402) and VShiftRotateXForm (0x1021): radians.
namespace RotationProp {
enum : uint16_t { XAxisRotation, YAxisRotation, ZAxisRotation, Count };
} // namespace RotationProp

// VDatumShiftRotateScale (0x1401) and VShiftRotateScaleXForm (0x1020).
namespace ScaleProp {
enum : uint16_t { ScaleFactor, Count };
} // namespace ScaleProp

// VUserDatum (0x1404) and VCalculatedDatum (0x1405).
namespace UserDatumProp {
enum : uint16_t {
    Ellipsoid,
    SemiMajorAxis,
    Flattening,
    ShiftX,
    ShiftY,
    ShiftZ,
    RotateX,
    RotateY,
    RotateZ,
    ScaleFactor,
    Count
};
} // namespace UserDatumProp

// VProjectionBase (0x1004).
namespace ProjectionBaseProp {
enum : uint16_t { FalseEasting, FalseNorthing, OriginLatitude, OriginLongitude, Count };
} // namespace ProjectionBaseProp

// VTransverseMercator (0x1801), VDoubleStereoGraphic (0x1808) and VPlaneProjection (0x180B).
namespace MethodScaleProp {
enum : uint16_t { ScaleFactor, Count };
} // namespace MethodScaleProp

// VUTM (0x1802).
namespace UtmProp {
enum : uint16_t { Zone, Hemisphere, Count };
} // namespace UtmProp

// VObliqueMercator (0x1803).
namespace ObliqueMercatorProp {
enum : uint16_t { ScaleFactor, SkewAzimuth, Count };
} // namespace ObliqueMercatorProp

// VLambert2Parallel (0x1804).
namespace LambertProp {
enum : uint16_t { NorthParallel, SouthParallel, Count };
} // namespace LambertProp

// VHongKongXForm (0x1023).
namespace HongKongProp {
enum : uint16_t { ForwardA, ForwardB, ForwardC, ForwardD, InverseA, InverseB, InverseC, InverseD, Count };
} // namespace HongKongProp

// VXFormHelm (0x2014).
namespace HelmPlaneProp {
enum : uint16_t {
    ShiftN,
    ShiftE,
    Rotation,
    ScaleFactor,
    SlopeN,
    SlopeE,
    ConstAdj,
    OrigNorth,
    OrigEast,
    Count
};
} // namespace HelmPlaneProp

// VTransformSequence (0x1007).
namespace SequenceProp {
enum : uint16_t {
    Name,            // STRING
    Ellipsoid,       // enumeration 9, custom
    SemiMajorAxis,   // SEMIMAJORAXIS
    Flattening,      // FLATTENING
    InputSystem,     // enumeration 11: 1 or 2
    OutputSystem,    // enumeration 11, read through the chain
    OriginFile,      // STRING
    OriginFileDesc,  // STRING
    OriginDirectory, // STRING
    Count
};
} // namespace SequenceProp

// VXFormStream (0x1006).
namespace XFormStreamProp {
enum : uint16_t { Name, Description, Directory, Count };
} // namespace XFormStreamProp
