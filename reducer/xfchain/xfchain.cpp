// Loading a chain from a sequence record, its preparation, and the five walks.
#include "xfnode.h"

#include "geoxform/kernel/xffile.h"

#include <new>
#include <string.h>

// Owns its nodes as a singly linked list in record order, released by XfChainFree. The pair is the
// ellipsoid in force ahead of the first node, and count equals the length of the list.
struct XfChain {
    char name[XF_CHAIN_NAME_MAX + 1];
    int32_t inputSystem;
    XfEllipsoidPair pair;
    XfNode* first;
    uint32_t count;
};

namespace {

// A record of at most 512 bytes holds far fewer nodes: each takes at least seven bytes.
constexpr uint32_t kMaxNodes = XF_RECORD_MAX / 7;

// strncpy writes no terminator when the source fills the whole length, so the last byte is set by
// hand. Longer names are cut and a null name becomes empty.
void CopyName(char (&to)[XF_CHAIN_NAME_MAX + 1], const char* from) {
    strncpy(to, from ? from : "", XF_CHAIN_NAME_MAX);
    to[XF_CHAIN_NAME_MAX] = 0;
}

// A node of the descriptor, its payload decoded; none when the record asks for what no
// handler serves or stores a payload of another size.
XfNode* NewNode(const XfNodeDescriptor& descriptor, const char* name, const uint8_t* payload) {
    const XfNodeHandler* handler = XfFindNodeHandler(descriptor.classId);
    // The family must agree with the handler because the walks choose direction and fit by
    // nodeClass alone.
    if (!handler || handler->nodeClass != descriptor.family ||
        descriptor.payloadLength != handler->payloadSize)
        return nullptr;
    // Value initialisation zeroes the node, so next is null and the newest node always ends the
    // list.
    XfNode* node = new (std::nothrow) XfNode();
    if (!node) return nullptr;
    node->nodeClass = handler->nodeClass;
    node->classId = descriptor.classId;
    node->handler = handler;
    CopyName(node->name, name);
    node->seven.scale = 1; // kinds without a scale keep 1
    // The node is not linked into a chain yet, so a failed decode has to delete it here.
    if (!handler->decode(node, payload, descriptor.payloadLength)) {
        delete node;
        return nullptr;
    }
    return node;
}

// Callback for both ways of loading. It returns 1 to accept and 0 to refuse, and writes the
// caller's pointer only on success, so that pointer stays null after a refusal.
int BuildChain(void* user, const XfParsedRecord* record) {
    XfChain** out = static_cast<XfChain**>(user);
    // The walks copy the nodes into arrays of kMaxNodes on the stack, and this limit ensures that
    // every node fits.
    if (record->length > XF_RECORD_MAX || record->nodeCount > kMaxNodes) return 0;
    XfChain* chain = new (std::nothrow) XfChain();
    if (!chain) return 0;
    CopyName(chain->name, record->name);
    chain->inputSystem = record->inputKind;
    chain->pair = record->pair;
    // tail points at the link to fill next, first chain->first and then each node's next, so the
    // first node needs no special case.
    XfNode** tail = &chain->first;
    for (uint16_t i = 0; i < record->nodeCount; ++i) {
        XfNode* node = NewNode(record->nodes[i], record->nodeNames[i], record->payloads[i]);
        if (!node) {
            // Frees the nodes linked so far along with the chain; one bad node refuses the whole
            // record.
            XfChainFree(chain);
            return 0;
        }
        *tail = node;
        tail = &node->next;
        ++chain->count;
    }
    // Runs after all nodes are linked, because each node's constants depend on the datums ahead of
    // it.
    XfChainPrepare(chain);
    *out = chain;
    return 1;
}

// The nodes in order and the ellipsoid in force ahead of each.
uint32_t Nodes(const XfChain* chain, const XfNode* nodes[kMaxNodes], XfEllipsoidPair ahead[kMaxNodes]) {
    // For [datum, UTM], ahead[0] is the pair of the record and ahead[1] the ellipsoid of the
    // datum. XfChainPrepare follows the same rule, and the two must change together, or nodes
    // would run on an ellipsoid they were not prepared for.
    XfEllipsoidPair inForce = chain->pair;
    uint32_t n = 0;
    for (const XfNode* node = chain->first; node && n < kMaxNodes; node = node->next, ++n) {
        nodes[n] = node;
        ahead[n] = inForce;
        if (node->nodeClass == XF_NODE_DATUM) inForce = node->ellipsoid;
    }
    return n;
}

// One node in the system in hand; false, nothing applied, when it does not fit. A projection
// runs forward on geodetic input and inversely on plane input, in either walk.
bool Apply(const XfNode* node, bool reverse, int32_t& system, const XfEllipsoidPair* inForce, double plane[3],
           double geodetic[3]) {
    // The fit is checked before the handler runs, so a misfit changes neither the coordinates nor
    // the system.
    const int32_t after = XfKindAfter(node->nodeClass, system);
    if (after == XF_SYSTEM_NONE) return false;
    // A projection goes by the system in hand and ignores reverse: plane input makes it run
    // inversely even in a forward walk. Datums and transforms keep their system, so only the
    // direction of the walk can decide for them.
    const bool forward = node->nodeClass == XF_NODE_PROJECTION ? system == XF_SYSTEM_GEODETIC : !reverse;
    (forward ? node->handler->forward : node->handler->inverse)(node, inForce, plane, geodetic);
    system = after;
    return true;
}

// Runs nodes[from] down to nodes[to] (reverse) on copies; writes them back on success.
bool ReverseWalk(const XfNode* const* nodes, const XfEllipsoidPair* ahead, int32_t from, int32_t to,
                 int32_t system, double plane[3], double geodetic[3]) {
    // An empty range counts as failure. It arises for a chain without nodes, for one that ends in
    // a datum in XfChainInverseToGeodetic, and for one that does not begin with a datum in
    // XfChainInverseDatums.
    if (from < to) return false;
    double p[3] = {plane[0], plane[1], plane[2]}, g[3] = {geodetic[0], geodetic[1], geodetic[2]};
    // ahead[i] is the ellipsoid in force before node i in forward order, so each node is undone
    // with the pair it was applied with.
    for (int32_t i = from; i >= to; --i)
        if (!Apply(nodes[i], true, system, &ahead[i], p, g)) return false;
    memcpy(plane, p, sizeof p);
    memcpy(geodetic, g, sizeof g);
    return true;
}

} // namespace

XfChain* XfChainLoad(XfFile* file, uint32_t position) {
    XfChain* chain = nullptr;
    return XfFileReadRecord(&chain, BuildChain, position, file) == 1 ? chain : nullptr;
}

XfChain* XfChainLoadRecord(const uint8_t* record, uint32_t available) {
    if (!record || available < 2) return nullptr;
    // The length field first: a record longer than the reader takes is refused unread.
    const uint32_t length = record[0] | (static_cast<uint32_t>(record[1]) << 8);
    // The length is little-endian: bytes 0x01 0x02 read as 513, one more than a record of 512
    // bytes.
    if (length > XF_RECORD_MAX) return nullptr;
    XfChain* chain = nullptr;
    return XfFileParseRecord(&chain, BuildChain, record, available) == 1 ? chain : nullptr;
}

void XfChainFree(XfChain* chain) {
    if (!chain) return;
    for (XfNode* node = chain->first; node;) {
        // The link is read before the node that holds it is deleted.
        XfNode* next = node->next;
        delete node;
        node = next;
    }
    delete chain;
}

// Every node is prepared with the ellipsoid in force ahead of it, whichever system it meets:
// a projection met on plane input runs inversely on the same constants.
void XfChainPrepare(XfChain* chain) {
    if (!chain) return;
    XfEllipsoidPair inForce = chain->pair;
    for (XfNode* node = chain->first; node; node = node->next) {
        // A datum is prepared with the ellipsoid it starts from; its own takes over only for the
        // nodes behind it.
        node->handler->prepare(node, &inForce);
        if (node->nodeClass == XF_NODE_DATUM) inForce = node->ellipsoid;
    }
}

// Serves both directions with one table: a datum or transform leaves the system as it is and a
// projection swaps the two, so the system after a node going forward leads back to the one before
// it in reverse.
int32_t XfKindAfter(int32_t nodeClass, int32_t system) {
    switch (nodeClass) {
    case XF_NODE_DATUM:
        return system == XF_SYSTEM_GEODETIC ? XF_SYSTEM_GEODETIC : XF_SYSTEM_NONE;
    case XF_NODE_PROJECTION:
        return system == XF_SYSTEM_GEODETIC ? XF_SYSTEM_PLANE
               : system == XF_SYSTEM_PLANE  ? XF_SYSTEM_GEODETIC
                                            : XF_SYSTEM_NONE;
    case XF_NODE_TRANSFORM:
        return system == XF_SYSTEM_PLANE ? XF_SYSTEM_PLANE : XF_SYSTEM_NONE;
    default:
        return XF_SYSTEM_NONE;
    }
}

const char* XfChainName(const XfChain* chain) {
    // The text belongs to the chain and is gone once the chain is freed.
    return chain ? chain->name : "";
}

int32_t XfChainInputSystem(const XfChain* chain) {
    return chain ? chain->inputSystem : XF_SYSTEM_NONE;
}

XfEllipsoidPair XfChainPair(const XfChain* chain) {
    return chain ? chain->pair : XfEllipsoidPair{0, 0};
}

uint32_t XfChainNodeCount(const XfChain* chain) {
    return chain ? chain->count : 0;
}

int32_t XfChainOutputSystem(const XfChain* chain) {
    if (!chain) return XF_SYSTEM_NONE;
    int32_t system = chain->inputSystem;
    // XF_SYSTEM_NONE is final, since no class leads out of it, so stopping early loses nothing. A
    // chain without nodes answers its input system.
    for (const XfNode* node = chain->first; node && system != XF_SYSTEM_NONE; node = node->next)
        system = XfKindAfter(node->nodeClass, system);
    return system;
}

bool XfChainForward(const XfChain* chain, double plane[3], double geodetic[3]) {
    if (!chain || !chain->first) return false;
    const XfNode* nodes[kMaxNodes];
    XfEllipsoidPair ahead[kMaxNodes];
    const uint32_t n = Nodes(chain, nodes, ahead);
    double p[3] = {plane[0], plane[1], plane[2]}, g[3] = {geodetic[0], geodetic[1], geodetic[2]};
    // The input system decides which triple is read first; the other one is filled once a
    // projection is met.
    int32_t system = chain->inputSystem;
    for (uint32_t i = 0; i < n; ++i)
        if (!Apply(nodes[i], false, system, &ahead[i], p, g)) return false;
    // Reached only when every node fitted, so a refusal halfway leaves the caller's values as they
    // were. Both triples are written back, the input one included.
    memcpy(plane, p, sizeof p);
    memcpy(geodetic, g, sizeof g);
    return true;
}

bool XfChainProjectOnly(const XfChain* chain, double plane[3], double geodetic[3]) {
    if (!chain || chain->inputSystem != XF_SYSTEM_GEODETIC) return false;
    const XfNode* nodes[kMaxNodes];
    XfEllipsoidPair ahead[kMaxNodes];
    const uint32_t n = Nodes(chain, nodes, ahead);
    for (uint32_t i = 0; i < n; ++i) {
        // Only the first projection runs, and datums ahead of it are skipped. For [datum, UTM] the
        // geodetic input must therefore already be on the ellipsoid of the datum, which is what
        // ahead[i] holds.
        if (nodes[i]->nodeClass != XF_NODE_PROJECTION) continue;
        int32_t system = XF_SYSTEM_GEODETIC;
        double p[3] = {plane[0], plane[1], plane[2]}, g[3] = {geodetic[0], geodetic[1], geodetic[2]};
        // The result needs no check, because a projection always fits geodetic input.
        Apply(nodes[i], false, system, &ahead[i], p, g);
        memcpy(plane, p, sizeof p);
        memcpy(geodetic, g, sizeof g);
        return true;
    }
    return false;
}

bool XfChainInverse(const XfChain* chain, double plane[3], double geodetic[3]) {
    if (!chain) return false;
    const XfNode* nodes[kMaxNodes];
    XfEllipsoidPair ahead[kMaxNodes];
    const int32_t n = static_cast<int32_t>(Nodes(chain, nodes, ahead));
    // Starts in the system where the forward walk ends. If the nodes do not fit together that is
    // XF_SYSTEM_NONE, and the first Apply refuses.
    return ReverseWalk(nodes, ahead, n - 1, 0, XfChainOutputSystem(chain), plane, geodetic);
}

bool XfChainInverseToGeodetic(const XfChain* chain, double plane[3], double geodetic[3]) {
    if (!chain) return false;
    const XfNode* nodes[kMaxNodes];
    XfEllipsoidPair ahead[kMaxNodes];
    const int32_t n = static_cast<int32_t>(Nodes(chain, nodes, ahead));
    int32_t to = n;
    // Stops just behind the last datum. For [datum, UTM], n is 2 and to is 1, so only the
    // projection is undone and the result stays on the datum's ellipsoid; without a datum the
    // whole chain is undone.
    while (to > 0 && nodes[to - 1]->nodeClass != XF_NODE_DATUM)
        --to;
    return ReverseWalk(nodes, ahead, n - 1, to, XfChainOutputSystem(chain), plane, geodetic);
}

bool XfChainInverseDatums(const XfChain* chain, double plane[3], double geodetic[3]) {
    if (!chain) return false;
    const XfNode* nodes[kMaxNodes];
    XfEllipsoidPair ahead[kMaxNodes];
    const int32_t n = static_cast<int32_t>(Nodes(chain, nodes, ahead));
    int32_t datums = 0;
    // Counts only the datums at the head of the chain. For [datum, UTM] that is 1, so node 0 alone
    // is undone, completing what XfChainInverseToGeodetic leaves.
    while (datums < n && nodes[datums]->nodeClass == XF_NODE_DATUM)
        ++datums;
    return ReverseWalk(nodes, ahead, datums - 1, 0, XF_SYSTEM_GEODETIC, plane, geodetic);
}
