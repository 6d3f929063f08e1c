// Test support of the transformation chain: sequence records built byte by byte from the
// record layout (length, node count, input system, ellipsoid pair, name, descriptors, then
// each node's name and payload), the reference tables of the chain tests' data/, and distances
// for comparing positions.
#pragma once

#include "xfchain.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace xfctest {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;
constexpr double kArcSecond = kPi / 648000;
constexpr double kMetresPerRadian = 6378137; // for comparing angles as distances on the ground
constexpr double kMillimetre = 1e-3;

const XfEllipsoidPair kWgs84 = {6378137, 298.257223563};
const XfEllipsoidPair kAiry = {6377563.396, 299.3249646};

// ---- records from the layout ----------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, const void* p, size_t n) {
    const uint8_t* bytes = static_cast<const uint8_t*>(p);
    b.insert(b.end(), bytes, bytes + n);
}
inline void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutDouble(Bytes& b, double v) {
    Put(b, &v, 8); // the target is little-endian, as the file
}

inline Bytes Doubles(std::initializer_list<double> values) {
    Bytes b;
    for (double v : values)
        PutDouble(b, v);
    return b;
}

inline Bytes DatumPayload(uint16_t ellipsoid, std::initializer_list<double> values) {
    Bytes b;
    PutU16(b, ellipsoid);
    for (double v : values)
        PutDouble(b, v);
    return b;
}

inline Bytes UtmPayload(uint16_t zone, uint8_t hemisphere) {
    Bytes b;
    PutU16(b, zone);
    b.push_back(hemisphere);
    return b;
}

struct Node {
    uint16_t family, classId;
    Bytes payload;
    std::string name = "node";
};

// Length, count, input system, pair, name, descriptors, then each node's name and payload.
inline Bytes Record(int8_t input, XfEllipsoidPair pair, const std::vector<Node>& nodes,
                    const char* name = "Sequence") {
    Bytes b(4);
    b.push_back(static_cast<uint8_t>(input));
    PutDouble(b, pair.a);
    PutDouble(b, pair.f);
    Put(b, name, strlen(name) + 1);
    for (const Node& n : nodes) {
        PutU16(b, n.family);
        PutU16(b, n.classId);
        PutU16(b, static_cast<uint16_t>(n.payload.size()));
    }
    for (const Node& n : nodes) {
        Put(b, n.name.c_str(), n.name.size() + 1);
        Put(b, n.payload.data(), n.payload.size());
    }
    b[0] = static_cast<uint8_t>(b.size());
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(nodes.size());
    b[3] = static_cast<uint8_t>(nodes.size() >> 8);
    return b;
}

struct ChainFree {
    void operator()(XfChain* chain) const { XfChainFree(chain); }
};
using Chain = std::unique_ptr<XfChain, ChainFree>;

inline Chain Load(const Bytes& record) {
    return Chain(XfChainLoadRecord(record.data(), static_cast<uint32_t>(record.size())));
}

// ---- reference figures ------------------------------------------------------------------------

struct Reference {
    std::string kind;
    double in[3], out[3];
};

inline std::vector<Reference> References(const std::string& table, const std::string& kind) {
    std::vector<Reference> rows;
    std::ifstream file(std::string(TEST_DATA_DIR) + "\\" + table);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Reference r;
        fields >> r.kind >> r.in[0] >> r.in[1] >> r.in[2] >> r.out[0] >> r.out[1] >> r.out[2];
        if (fields && r.kind == kind) rows.push_back(r);
    }
    return rows;
}

// The ground distance between two geodetic triples (radians, metres), in metres.
inline double GroundDistance(const double a[3], const double b[3]) {
    const double north = (a[0] - b[0]) * kMetresPerRadian,
                 east = (a[1] - b[1]) * kMetresPerRadian * cos(a[0]);
    return sqrt(north * north + east * east + (a[2] - b[2]) * (a[2] - b[2]));
}

inline double PlaneDistance(const double a[3], const double b[3]) {
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                (a[2] - b[2]) * (a[2] - b[2]));
}

// The numbers of the table's rows of that kind, in column order after the kind.
inline std::vector<std::vector<double>> Rows(const std::string& table, const std::string& kind) {
    std::vector<std::vector<double>> rows;
    std::ifstream file(std::string(TEST_DATA_DIR) + "\\" + table);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string rowKind;
        fields >> rowKind;
        if (rowKind != kind) continue;
        std::vector<double> values;
        for (double value; fields >> value;)
            values.push_back(value);
        rows.push_back(values);
    }
    return rows;
}

} // namespace xfctest
