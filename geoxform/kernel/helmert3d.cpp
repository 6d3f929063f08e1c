// Three-dimensional similarity kernels.
#include "geoxform/kernel/helmert3d.h"

#include "geoxform/kernel/geocentric.h"

#include <math.h>

// Applies seven-parameter similarity transformations to earth-centred coordinates and chains them
// with the geodetic conversions into full datum shifts. The caller first builds the rotation
// matrix from the angles in radians, then hands it over together with the parameters, from which
// the kernels read only shifts and scale; both must therefore come from the same set.
// Six-parameter transformations run through the same code with the scale set to 1. Matrices are
// stored row by row, and the angle arguments come in the order Z, Y, X.
void XfRotationMatrix(XfMatrix3* out, const double* rotZ, const double* rotY, const double* rotX) {
    const double cx = cos(*rotX), sx = sin(*rotX);
    const double cy = cos(*rotY), sy = sin(*rotY);
    const double cz = cos(*rotZ), sz = sin(*rotZ);
    double* m = out->m;
    // The signs turn the axes, not the point: with rotZ at 90° and the others 0, the vector (1, 0,
    // 0) becomes (0, -1, 0).
    m[0] = cy * cz;
    m[1] = cx * sz + sx * sy * cz;
    m[2] = sx * sz - cx * sy * cz;
    m[3] = -cy * sz;
    m[4] = cx * cz - sx * sy * sz;
    m[5] = sx * cz + cx * sy * sz;
    m[6] = sy;
    m[7] = -sx * cy;
    m[8] = cx * cy;
}

void XfParamsRotationMatrix(XfMatrix3* out, const XfSixParams* params) {
    XfRotationMatrix(out, &params->rotZ, &params->rotY, &params->rotX);
}

void XfParamsRotationMatrix(XfMatrix3* out, const XfSevenParams* params) {
    XfRotationMatrix(out, &params->rotZ, &params->rotY, &params->rotX);
}

// Scale is a plain factor, 1.0 for no change, and must not be 0 when inverting.
void XfScaledMatrix(int invert, const double* scale, const XfMatrix3* m, XfMatrix3* out) {
    if (!invert) {
        for (int i = 0; i < 9; ++i)
            out->m[i] = *scale * m->m[i];
        return;
    }
    // The inverse of scale·R is the transpose of R over scale, which holds because R is a pure
    // rotation. Here out must not be m, since the transpose would read entries already
    // overwritten.
    const double inverse = 1.0 / *scale;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out->m[row * 3 + column] = inverse * m->m[column * 3 + row];
}

// out and v must be different arrays, because v is read again for every row; the callers copy xyz
// first for this reason.
void XfMatVec3(double out[3], const double v[3], const XfMatrix3* m) {
    for (int row = 0; row < 3; ++row)
        out[row] = m->m[row * 3] * v[0] + m->m[row * 3 + 1] * v[1] + m->m[row * 3 + 2] * v[2];
}

void XfVecAdd3(double a[3], const double b[3]) {
    for (int i = 0; i < 3; ++i)
        a[i] += b[i];
}

void XfVecSub3(double a[3], const double b[3]) {
    for (int i = 0; i < 3; ++i)
        a[i] -= b[i];
}

void XfHelmert3dForward(double xyz[3], const XfMatrix3* m, const XfSevenParams* params) {
    XfMatrix3 scaled;
    XfScaledMatrix(0, &params->scale, m, &scaled);
    const double in[3] = {xyz[0], xyz[1], xyz[2]};
    XfMatVec3(xyz, in, &scaled);
    const double shift[3] = {params->shiftX, params->shiftY, params->shiftZ};
    XfVecAdd3(xyz, shift);
}

void XfHelmert3dReverse(double xyz[3], const XfMatrix3* m, const XfSevenParams* params) {
    const double shift[3] = {params->shiftX, params->shiftY, params->shiftZ};
    // Forward scales and rotates before it shifts, so the shift has to come off first.
    XfVecSub3(xyz, shift);
    XfMatrix3 inverse;
    XfScaledMatrix(1, &params->scale, m, &inverse);
    const double in[3] = {xyz[0], xyz[1], xyz[2]};
    XfMatVec3(xyz, in, &inverse);
}

void XfSixToSeven(const XfSixParams* six, XfSevenParams* seven) {
    seven->shiftX = six->shiftX;
    seven->shiftY = six->shiftY;
    seven->shiftZ = six->shiftZ;
    seven->rotX = six->rotX;
    seven->rotY = six->rotY;
    seven->rotZ = six->rotZ;
    seven->scale = 1.0;
}

void XfShiftRotateForward(double xyz[3], const XfMatrix3* m, const XfSixParams* params) {
    XfSevenParams seven;
    XfSixToSeven(params, &seven);
    XfHelmert3dForward(xyz, m, &seven);
}

void XfShiftRotateReverse(double xyz[3], const XfMatrix3* m, const XfSixParams* params) {
    XfSevenParams seven;
    XfSixToSeven(params, &seven);
    XfHelmert3dReverse(xyz, m, &seven);
}

void XfDatumShiftForward(double llh[3], const XfEllipsoidPair* from, const XfEllipsoidPair* to,
                         const XfMatrix3* m, const XfSevenParams* params) {
    double xyz[3];
    XfLLHtoXYZ(xyz, llh, from);
    XfHelmert3dForward(xyz, m, params);
    // The height is recomputed on the target ellipsoid, so all three values of llh change.
    XfXYZtoLLHIterative(llh, xyz, to);
}

// from and to keep their forward meaning: the input lies on to and the result on from, so a caller
// passes the same arguments in both directions.
void XfDatumShiftReverse(double llh[3], const XfEllipsoidPair* from, const XfEllipsoidPair* to,
                         const XfMatrix3* m, const XfSevenParams* params) {
    double xyz[3];
    XfLLHtoXYZ(xyz, llh, to);
    XfHelmert3dReverse(xyz, m, params);
    XfXYZtoLLHIterative(llh, xyz, from);
}
