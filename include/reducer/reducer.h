// VReducer (class 0x4600, reducer.dll): turns the raw records of one field book into reduced
// coordinates. The main program creates one object per selected field book by class id (no
// creation record), calls Reduce and deletes it; it stops reducing the remaining field books
// when Reduce answers kReduceCancelled.
//
// A run reads the field book's raw records in passes into working tables, removes the field
// book's earlier reduced points from its point list and writes the new ones as reduced
// coordinate records (VRedCoord, 0x4319) into that list and into the project's reduced point
// list. Messages are shown in boxes owned by the given window; progress and cancelling go
// through the given progress object. The object keeps nothing between runs.
//
// Azimuths in a grid project (transformation on, "Is Grid"): every azimuth the field book stores
// or the user types (back-bearings, observations measured and corrected, reduced measurements)
// and every one the reduction writes ("Calc Azimuth") is a grid bearing, the bearing at the
// station of the line's direction in the grid (its true azimuth plus the grid bearing of true
// north there, the meridian convergence with its sign turned); where a line is laid off on the
// ellipsoid its grid bearing is turned to true at the station. A GPS vector's azimuth is
// measured in the receiver's WGS84 frame and is true. In plane projects azimuths are those of the
// plane, in geodetic projects true.
#pragma once

#include "objserver/objects.h"

#include <windows.h>

#include <stdint.h>

class VDB;
class VProject;
class VProgress;

// The result of a run, and of each of its steps.
enum ReduceResult : uint32_t {
    kReduceFailed = 0,    // stopped on an error whose message has been shown
    kReduceCancelled = 1, // the user cancelled through the progress object
    kReduceDone = 2,      // completed (a step: go on)
};

// Slot order is part of the interface (0 to 2 are VObject's).
class VReducer : public VObject {
public:
    // Reduces the field book with that object id in the project's database. Every argument
    // must be valid: the caller owns them all and keeps them for the call.
    virtual uint32_t Reduce(int32_t fieldBookId, VProject* project, VDB* database, VProgress* progress,
                            HWND owner) = 0;
    virtual VObject* Impl() = 0;
};
