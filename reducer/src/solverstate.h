// What a nested locate call saves of its caller's working state and puts back on every exit:
// the ids and measured values of the record being reduced, its orientation and heights, and
// its point class. The station and target coordinates are a locate's result and are put back
// only where a computation must not disturb them (a back-bearing worked out mid-reduction).
// Kept small: one lives on the stack at every level of a solve.
#pragma once

#include "creducer.h"

struct CReducer::CallerState {
    explicit CallerState(CReducer& reducer);
    ~CallerState();
    CallerState(const CallerState&) = delete;
    CallerState& operator=(const CallerState&) = delete;

    void Restore();
    void RestorePositions();

private:
    struct Observation {
        double azimuth, horizontalAngle, horizontalDistance, rawHorizontal, slopeDistance, verticalDistance,
            rawVertical, zenithAngle, targetAntennaHeight;
    };
    struct SetUp {
        double backsightAzimuth, backsightReading, targetHeight, instrumentHeight, stationAntennaHeight,
            recordedStationAntennaHeight;
    };

    CReducer& reducer_;
    VString* sought_ = nullptr;
    VString* target_ = nullptr;
    VString* feature_ = nullptr;
    VString* recorded_ = nullptr;
    Observation observation_;
    SetUp setUp_;
    NEE station_, targetPoint_;
    int32_t pointClass_, face_;
};
