// Hong Kong and calculated Helmert plane kernels.
#include "geoxform/kernel/planexform.h"

#include <math.h>

namespace {

// Applies plane similarities, with a and b standing for scale times cosine and sine of the turn.
// The Hong Kong kernels take a separate coefficient set for each direction and leave the third
// value alone, while the Helmert kernels work about an origin in north, east, height order and
// also tilt the height.
void Similarity(double triple[3], double a, double b, double c, double d) {
    const double x = triple[0], y = triple[1];
    triple[0] = a * x - b * y + c;
    triple[1] = b * x + a * y + d;
}

} // namespace

void XfHongKongForward(double triple[3], const XfHongKongCoeffs* k) {
    Similarity(triple, k->forwardA, k->forwardB, k->forwardC, k->forwardD);
}

void XfHongKongInverse(double triple[3], const XfHongKongCoeffs* k) {
    Similarity(triple, k->inverseA, k->inverseB, k->inverseC, k->inverseD);
}

void XfHelmPlaneForward(double neh[3], const XfHelmPlaneParams* p) {
    const double dN = neh[0] - p->origNorth, dE = neh[1] - p->origEast;
    const double c = cos(p->rotation), s = sin(p->rotation);
    const double east = p->origEast + p->shiftE + p->scale * (c * dE - s * dN);
    const double north = p->origNorth + p->shiftN + p->scale * (s * dE + c * dN);
    // The slopes apply to the offsets before rotation, so the inverse must recover dN and dE
    // before it can correct the height.
    neh[2] = neh[2] + p->constAdj + p->slopeN * dN + p->slopeE * dE;
    neh[0] = north;
    neh[1] = east;
}

void XfHelmPlaneInverse(double neh[3], const XfHelmPlaneParams* p) {
    const double dNs = neh[0] - p->origNorth - p->shiftN, dEs = neh[1] - p->origEast - p->shiftE;
    const double c = cos(p->rotation), s = sin(p->rotation);
    // Undoes shift, then turn, then scale, which must not be 0.
    const double dE = (c * dEs + s * dNs) / p->scale;
    const double dN = (c * dNs - s * dEs) / p->scale;
    neh[0] = p->origNorth + dN;
    neh[1] = p->origEast + dE;
    neh[2] = neh[2] - p->constAdj - p->slopeN * dN - p->slopeE * dE;
}
