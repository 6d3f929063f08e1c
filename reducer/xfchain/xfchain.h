// XfChain: a project's transformation sequence as the coordinate reduction walks it, read from
// one sequence record of the binary transformation file without the transformation objects.
// Each node keeps its stored payload decoded into the kernels' parameter blocks and the derived
// constants prepared from the ellipsoid in force ahead of it; the walks carry positions through
// the nodes forward or backward.
//
// Coordinate systems: 1 geodetic (latitude, longitude in radians, height in metres, on the
// ellipsoid in force), 2 plane (easting, northing, height in metres); 0 a node that does not
// fit the system in hand. Node classes: 2 datum, 3 projection, 4 plane transform.
//
// Loading refuses (no chain) a record longer than 512 bytes or damaged (a count, name or
// payload running past the record), a node class or class id without a handler, a stored
// payload whose size is not its kind's, an ellipsoid index outside 0 to 26, and a descriptor
// class other than its class id's. A record without nodes loads into an empty chain.
//
// Walks take a plane triple and a geodetic triple and answer true with both carried through
// the nodes when at least one node was applied and every node met fitted the system in hand;
// otherwise they answer false and leave both triples as they were. A chain is never changed
// by a walk. Accuracy is that of the kernels (include/geoxform/kernel/): below 0.1 mm for the
// projections within their zones, double rounding for the 3-D similarities, below 0.03 mm for
// the geodetic and earth-centred conversions. No messages; nothing throws.
#pragma once

#include "geoxform/kernel/xffile.h"
#include "geoxform/kernel/xftypes.h"

#include <stdint.h>

enum : int32_t {
    XF_SYSTEM_NONE = 0,
    XF_SYSTEM_GEODETIC = 1,
    XF_SYSTEM_PLANE = 2,
};

enum : int32_t {
    XF_NODE_DATUM = 2,
    XF_NODE_PROJECTION = 3,
    XF_NODE_TRANSFORM = 4,
};

enum : uint32_t { XF_CHAIN_NAME_MAX = 40 };

struct XfNode;
struct XfChain;

// The sequence record at the file position, or none.
XfChain* XfChainLoad(XfFile* file, uint32_t position);
// The same from record bytes in memory, of which available may be read.
XfChain* XfChainLoadRecord(const uint8_t* record, uint32_t available);
// Frees the nodes and the chain; none is accepted.
void XfChainFree(XfChain* chain);
// Prepares every node from its payload and the ellipsoid in force ahead of it; run by the load.
void XfChainPrepare(XfChain* chain);

// The system after a node of that class met in that system: datum 1 -> 1; projection 1 -> 2
// and 2 -> 1; transform 2 -> 2; anything else 0.
int32_t XfKindAfter(int32_t nodeClass, int32_t system);

// The name (at most 40 characters), the input system and its ellipsoid pair, the node count.
const char* XfChainName(const XfChain* chain);
int32_t XfChainInputSystem(const XfChain* chain);
XfEllipsoidPair XfChainPair(const XfChain* chain);
uint32_t XfChainNodeCount(const XfChain* chain);
// The system the forward walk ends in (0 when a node does not fit).
int32_t XfChainOutputSystem(const XfChain* chain);

// Every node, first to last.
bool XfChainForward(const XfChain* chain, double plane[3], double geodetic[3]);
// The first projection node alone, forward on geodetic input, the datum nodes ahead of it
// setting the ellipsoid only.
bool XfChainProjectOnly(const XfChain* chain, double plane[3], double geodetic[3]);
// Every node, last to first.
bool XfChainInverse(const XfChain* chain, double plane[3], double geodetic[3]);
// From the last node back while the nodes are projections and transforms.
bool XfChainInverseToGeodetic(const XfChain* chain, double plane[3], double geodetic[3]);
// The datum nodes ahead of the first projection or transform, from the last of them back.
bool XfChainInverseDatums(const XfChain* chain, double plane[3], double geodetic[3]);
