/* The in-process PROJ half of the geoxform benchmark, built and run on the host by host.sh:
 * the points that the Wine half wrote go into arrays, and PROJ transforms them there with
 * proj_trans_generic, as a program that calls PROJ would, once to warm up and once timed.
 * Two runs: the benchmark's datum shift + UTM pipeline, and UTM alone on the International
 * 1924 ellipsoid (the projection kernel's cost without the datum shift).
 * Usage: proj_inprocess POINTS PIPELINE-OUT UTM-OUT; prints the two rates, one a line. */
#include <proj.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const char kPipeline[] =
    "+proj=pipeline +step +proj=cart +ellps=WGS84 "
    "+step +proj=helmert +convention=coordinate_frame +x=-89.5 +y=-93.8 +z=-123.1 +rx=0 +ry=0 +rz=-0.156 "
    "+s=-1.2 +step +inv +proj=cart +ellps=intl +step +proj=utm +zone=31 +ellps=intl";
static const char kUtmOnly[] = "+proj=utm +zone=31 +ellps=intl";

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* Reads "longitude latitude height 0" lines in degrees into radians and metres. */
static size_t ReadPoints(const char* path, double** lon, double** lat, double** h) {
    FILE* file = fopen(path, "r");
    if (!file) return 0;
    size_t capacity = 1 << 20, n = 0;
    *lon = malloc(capacity * sizeof(double));
    *lat = malloc(capacity * sizeof(double));
    *h = malloc(capacity * sizeof(double));
    double x, y, z, t;
    while (fscanf(file, "%lf %lf %lf %lf", &x, &y, &z, &t) == 4) {
        if (n == capacity) {
            capacity *= 2;
            *lon = realloc(*lon, capacity * sizeof(double));
            *lat = realloc(*lat, capacity * sizeof(double));
            *h = realloc(*h, capacity * sizeof(double));
        }
        (*lon)[n] = proj_torad(x);
        (*lat)[n] = proj_torad(y);
        (*h)[n] = z;
        ++n;
    }
    fclose(file);
    return n;
}

/* Transforms copies of the points with the definition, once warm, and answers the timed rate;
 * the results of the timed run are written to out. Negative on a failure. */
static double Run(PJ_CONTEXT* context, const char* definition, size_t n, const double* lon, const double* lat,
                  const double* h, const char* out) {
    PJ* transformation = proj_create(context, definition);
    if (!transformation) return -1;
    double* x = malloc(n * sizeof(double));
    double* y = malloc(n * sizeof(double));
    double* z = malloc(n * sizeof(double));
    double seconds = 0;
    for (int pass = 0; pass < 2; ++pass) {
        memcpy(x, lon, n * sizeof(double));
        memcpy(y, lat, n * sizeof(double));
        memcpy(z, h, n * sizeof(double));
        double start = Now();
        size_t done = proj_trans_generic(transformation, PJ_FWD, x, sizeof(double), n, y, sizeof(double), n,
                                         z, sizeof(double), n, NULL, 0, 0);
        seconds = Now() - start;
        if (done != n) return -1;
    }
    FILE* file = fopen(out, "w");
    if (!file) return -1;
    for (size_t i = 0; i < n; ++i)
        fprintf(file, "%.5f %.5f %.5f\n", x[i], y[i], z[i]);
    fclose(file);
    free(x);
    free(y);
    free(z);
    proj_destroy(transformation);
    return (double)n / seconds;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: proj_inprocess POINTS PIPELINE-OUT UTM-OUT\n");
        return 2;
    }
    double *lon, *lat, *h;
    size_t n = ReadPoints(argv[1], &lon, &lat, &h);
    if (n == 0) {
        fprintf(stderr, "proj_inprocess: no points in %s\n", argv[1]);
        return 1;
    }
    PJ_CONTEXT* context = proj_context_create();
    double pipeline = Run(context, kPipeline, n, lon, lat, h, argv[2]);
    double utm = Run(context, kUtmOnly, n, lon, lat, h, argv[3]);
    if (pipeline < 0 || utm < 0) {
        fprintf(stderr, "proj_inprocess: PROJ failed: %s\n",
                proj_context_errno_string(context, proj_context_errno(context)));
        return 1;
    }
    printf("%.1f\n%.1f\n", pipeline, utm);
    proj_context_destroy(context);
    return 0;
}
