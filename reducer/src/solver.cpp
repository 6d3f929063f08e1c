// The point solver: the orders in which the locate methods are tried, the calculated-station
// solve and the depth that bounds a solve's nesting. Every method answers a Located of its own;
// an order answers the first that found the point, and a method that fails leaves nothing
// behind but the table entries its nested locates made.
#include "creducer.h"

using namespace reducer;

template <size_t N>
Located CReducer::FirstLocated(Solve& solve, VString* sought, const LocateMethod (&order)[N]) {
    for (LocateMethod method : order) {
        Located located = (this->*method)(solve, sought);
        if (located.found) return located;
    }
    return NotLocated();
}

Located CReducer::ConventionalOrder(Solve& solve, VString* sought) {
    static const LocateMethod kOrder[] = {&CReducer::LocateStation,       &CReducer::LocateViaRedMeasPass2,
                                          &CReducer::LocateViaObsMCPass2, &CReducer::LocateViaObsPass2,
                                          &CReducer::LocateViaRedMeas,    &CReducer::LocateViaObsMC,
                                          &CReducer::LocateViaObs};
    return FirstLocated(solve, sought, kOrder);
}

Located CReducer::GpsOrder(Solve& solve, VString* sought) {
    static const LocateMethod kOrder[] = {&CReducer::LocateGpsStation, &CReducer::LocateViaGpsRedMeasPass2,
                                          &CReducer::LocateViaGpsObsPass2, &CReducer::LocateViaGpsRedMeas,
                                          &CReducer::LocateViaGpsObs};
    return FirstLocated(solve, sought, kOrder);
}

// A calculated station. A solve of a point that is already being solved further out fails at
// once: it could only come back to the same station record and nest until the depth limit,
// which would fail every traverse with two calculated stations; the outer solve goes on with
// its next method instead.
Located CReducer::SolvePoint(Solve& solve, VString* sought) {
    const std::string point = TextOf(sought);
    for (const std::string& underWay : solve.underWay)
        if (underWay == point) return NotLocated();
    // Above the limit it fails at once and leaves the depth raised, so the rest of the same
    // solve fails too.
    if (!EnterDepth(solve)) return NotLocated();
    solve.underWay.push_back(point);
    static const LocateMethod kOrder[] = {&CReducer::LocateViaAnyPass2,
                                          &CReducer::LocateViaRedMeasOrGpsRedMeasPass2,
                                          &CReducer::LocateViaObsMC, &CReducer::LocateViaObsOrGpsObsPass2};
    Located located = FirstLocated(solve, sought, kOrder);
    // A calibrated book locates a calculated station only from conventional or calibrated data.
    static const LocateMethod kGpsOrder[] = {&CReducer::LocateGpsStation, &CReducer::LocateViaGpsRedMeas,
                                             &CReducer::LocateViaGpsObs};
    if (!located.found && !settings_.calibrated) located = FirstLocated(solve, sought, kGpsOrder);
    solve.underWay.pop_back();
    --solve.depth;
    return located;
}

bool CReducer::SolveAt(int32_t pass, uint32_t recordNumber, Solve& solve) {
    const int32_t place = records_ ? records_->PlaceOf(recordNumber) : 0;
    if (place == 0) return false;
    solve = Solve{pass, recordNumber, place};
    return true;
}
