// VTransformSequence (0x1007): a named chain of at most six nodes that carries coordinates from
// one coordinate system to another, starting on its own ellipsoid.
//
// The chain is valid when the coordinate kind never becomes 0 from InputSystem through the last
// node: a datum keeps geodetic coordinates, a projection turns geodetic into grid coordinates
// (and grid back into geodetic when it is met with grid coordinates), a plane transformation
// keeps grid coordinates. The accuracy of a run is that of its nodes.
#include "classes.h"
#include "datums.h"
#include "planes.h"
#include "projections.h"
#include "strings.h"

#include "baselib/readable.h"
#include "geoxform/kernel/ellipsoids.h"
#include "geoxform/kernel/xffile.h"
#include "geoxform/kernel/xfpayload.h"
#include "objserver/valuetypes.h"

#include <string.h>

#include <initializer_list>

namespace xfm {
namespace {

// Nothing here assigns it: its address goes out in gTransformSequence, and the library's
// registration node carries it on.
VMetaClass* gMeta = nullptr;

constexpr uint16_t kPlaces = 6;
// Larger than any count of places, so loops that are also bounded by the chain's count run to its
// end.
constexpr uint16_t kAllNodes = 0xFFFF;

// The kind after a node of the family, from the kind before it.
uint32_t NextSystem(uint32_t kind, uint16_t family) {
    // xkNone is never left again, whatever follows. Geodetic input through a datum, a projection
    // and a plane gives geodetic, grid, grid; a plane met with geodetic input gives xkNone.
    switch (family) {
    case XF_NODE_FAMILY_DATUM:
        return kind == xkGeodetic ? xkGeodetic : xkNone;
    case XF_NODE_FAMILY_PROJECTION:
        return kind == xkGeodetic ? xkGrid : kind == xkGrid ? xkGeodetic : xkNone;
    case XF_NODE_FAMILY_PLANE:
        return kind == xkGrid ? xkGrid : xkNone;
    default:
        return xkNone;
    }
}

// Works from the class id alone, so a chain can be checked before a node is created. A class
// without a metaclass counts as OTHER, which NextSystem turns into xkNone.
uint16_t FamilyOfClass(uint32_t classId) {
    VMetaClass* meta = SvrGetMetaClass(classId);
    if (!meta) return XF_NODE_FAMILY_OTHER;
    if (meta->IsKindOf(ClassId::VDatum)) return XF_NODE_FAMILY_DATUM;
    if (meta->IsKindOf(ClassId::VProjection)) return XF_NODE_FAMILY_PROJECTION;
    if (meta->IsKindOf(ClassId::VTransform)) return XF_NODE_FAMILY_PLANE;
    return XF_NODE_FAMILY_OTHER;
}

// This cast and the two below check nothing; the caller must already know the node's family.
VDatum* AsDatum(VXFormBase* node) {
    return static_cast<VDatum*>(node);
}
VProjection* AsProjection(VXFormBase* node) {
    return static_cast<VProjection*>(node);
}
VTransform* AsPlane(VXFormBase* node) {
    return static_cast<VTransform*>(node);
}

// Reads a payload into a node just made, through its family's serializer: false when the node
// refuses a value (such as an ellipsoid index outside the table).
bool UnpackInFamily(VXFormBase* node, uint16_t family, const uint8_t* payload, uint16_t length) {
    // The casts below go on to the implementation bases, because Serialize is reached there. They
    // presume that a node of a family is built on that base.
    XfPackReader reader(payload, length);
    switch (family) {
    case XF_NODE_FAMILY_DATUM:
        return static_cast<CDatum*>(AsDatum(node))->Serialize(&reader);
    case XF_NODE_FAMILY_PROJECTION:
        return static_cast<CProjection*>(AsProjection(node))->Serialize(&reader);
    case XF_NODE_FAMILY_PLANE:
        return static_cast<CTransform*>(AsPlane(node))->Serialize(&reader);
    default:
        return false;
    }
}

// The nodes of a chain with their families, as the sequence holds them and as Unpack builds
// them before they replace the sequence's own.
struct Chain {
    // The first count places are filled without a gap. The family is kept beside each node so that
    // walking the chain needs no class lookup.
    VXFormBase* nodes[kPlaces] = {};
    uint16_t families[kPlaces] = {};
    uint16_t count = 0;

    // Assigning a Chain copies only the pointers, and it has no destructor. Of several copies,
    // just one may therefore call this; the reset afterwards makes a second call on the same chain
    // find nothing.
    void DeleteNodes() {
        for (uint16_t i = 0; i < count; ++i)
            SvrDeleteObject(nodes[i]);
        *this = Chain();
    }
};

// The class's data block: Name, the ellipsoid's pair, InputSystem and the origin texts.
struct SequenceFields {
    // The property rows address these fields by offset, so the object server reads and writes most
    // of them directly. Each string pointer holds a reference that the destructor releases.
    VString* name = nullptr;
    XfEllipsoidPair pair = {};
    uint32_t inputSystem = 0;
    uint32_t reserved = 0;
    VString* originFile = nullptr;
    VString* originFileDesc = nullptr;
    VString* originDirectory = nullptr;
};

// Owns its nodes and carries two things along the chain during a run: the coordinate kind, which
// picks the triple and the direction of a projection, and the ellipsoid in force, which each datum
// may replace. Both are derived from the fields and the families at every call and not stored.
class CTransformSequence final : public VTransformSequence {
public:
    explicit CTransformSequence(bool toBeRead) {
        if (toBeRead) return; // every field zero: the reader fills it
        // A new sequence is usable at once: with no nodes its output kind equals its geodetic
        // input kind.
        XfDefaultEllipsoid(&fields_.pair);
        fields_.inputSystem = xkGeodetic;
    }

    bool Copy(VObject* source) override;
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gMeta; }
    bool Persist(VPersistStream*) override { return true; }

    // Answers only for the two properties that have no field of their own: Ellipsoid is worked out
    // from the pair, OutputSystem by walking the chain.
    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        if (classId != ClassId::VTransformSequence) return false;
        if (index == SequenceProp::Ellipsoid) {
            GetEllipsoidChoice(&fields_.pair, out);
            return true;
        }
        if (index != SequenceProp::OutputSystem) return false;
        const uint32_t kind = SystemAt(kAllNodes);
        memcpy(out, &kind, 4);
        return true;
    }
    bool SetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        if (classId != ClassId::VTransformSequence || index != SequenceProp::Ellipsoid) return false;
        SetEllipsoidChoice(this, ClassId::VTransformSequence, SequenceProp::SemiMajorAxis, &fields_.pair,
                           values);
        // The constants of a projection depend on the ellipsoid in force, which has just changed
        // for the nodes before the first datum.
        InvalidateProjections();
        return true;
    }
    // Refuses nothing but an Ellipsoid choice that is not valid; other properties pass.
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        return classId != ClassId::VTransformSequence || index != SequenceProp::Ellipsoid ||
               ValidEllipsoidChoice(values);
    }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VTransformSequence ? &fields_ : nullptr;
    }

    void ForwardAll(double geodetic[3], double grid[3]) override {
        XfEllipsoidPair ellipsoid;
        ForwardFirst(kAllNodes, geodetic, grid, &ellipsoid);
    }
    void InverseAll(double geodetic[3], double grid[3]) override {
        XfEllipsoidPair ellipsoid;
        InverseAfter(kAllNodes, geodetic, grid, &ellipsoid);
    }
    uint16_t Pack(uint8_t* buffer) override;
    // The length depends on the names and payloads of the nodes, so the record is really built,
    // into a scratch buffer of the largest size.
    uint16_t GetPackedSize() override {
        uint8_t scratch[XF_RECORD_MAX];
        return Pack(scratch);
    }
    bool Unpack(const uint8_t* record, uint16_t length) override;
    uint16_t NodeCount() override { return chain_.count; }
    // The sequence keeps ownership; the pointer holds until the node is deleted or the content is
    // replaced by Copy or Unpack.
    VXFormBase* GetNode(uint16_t index) override {
        return index < chain_.count ? chain_.nodes[index] : nullptr;
    }
    uint32_t GetNodeInputSystem(uint16_t index) override { return SystemAt(index); }
    // The kind after a node is the kind before the next one; for the last node that is the output
    // kind of the chain.
    uint32_t GetNodeOutputSystem(uint16_t index) override {
        return SystemAt(static_cast<uint16_t>(index + 1));
    }
    // Appending leaves the earlier nodes alone, so one step from the present output kind decides.
    // CanInsert has to walk the whole chain instead.
    bool CanAppend(uint32_t classId) override {
        return chain_.count < kPlaces && NextSystem(SystemAt(kAllNodes), FamilyOfClass(classId)) != xkNone;
    }
    bool CanInsert(uint32_t classId, uint16_t index) override;
    bool CanDelete(uint16_t index) override;
    bool AppendNode(VXFormBase* node) override { return InsertNode(node, chain_.count); }
    bool InsertNode(VXFormBase* node, uint16_t index) override;
    void DeleteNode(uint16_t index) override;
    void InvalidateProjections() override {
        for (uint16_t i = 0; i < chain_.count; ++i)
            if (chain_.families[i] == XF_NODE_FAMILY_PROJECTION) AsProjection(chain_.nodes[i])->Invalidate();
    }
    void ForwardFirst(uint16_t count, double geodetic[3], double grid[3],
                      XfEllipsoidPair* ellipsoid) override;
    void InverseAfter(uint16_t index, double geodetic[3], double grid[3],
                      XfEllipsoidPair* ellipsoid) override;
    // Visits in chain order. DeleteNode closes the gap, so a visit that deletes its own node makes
    // the loop pass over the next one.
    void ForEachNode(VNodeIterator* iterator) override {
        if (!XebReadable(iterator, sizeof(void*))) return;
        for (uint16_t i = 0; i < chain_.count; ++i)
            iterator->Visit(chain_.nodes[i]);
    }
    virtual VObject* Impl() { return this; }

private:
    // Private, so that objects end through Destroy alone.
    ~CTransformSequence() {
        chain_.DeleteNodes();
        for (VString** text :
             {&fields_.name, &fields_.originFile, &fields_.originFileDesc, &fields_.originDirectory})
            ReleaseString(text);
    }

    // The kind in force before node count (after every node for kAllNodes).
    uint32_t SystemAt(uint16_t count) const { return SystemOf(chain_, fields_.inputSystem, count); }
    // Takes the chain as a parameter so that CanInsert and CanDelete can judge a trial chain by
    // the same rule as the real one.
    static uint32_t SystemOf(const Chain& chain, uint32_t kind, uint16_t count) {
        for (uint16_t i = 0; i < chain.count && i < count && kind != xkNone; ++i)
            kind = NextSystem(kind, chain.families[i]);
        return kind;
    }
    // The ellipsoid in force before node index: the sequence's own, replaced by each datum's.
    XfEllipsoidPair EllipsoidBefore(uint16_t index) {
        // Starts afresh from the sequence's own pair at each call; the datum at index itself is
        // not applied. For datum, projection, datum and index 2, the result is the first datum's
        // ellipsoid.
        XfEllipsoidPair ellipsoid = fields_.pair;
        for (uint16_t i = 0; i < index && i < chain_.count; ++i)
            if (chain_.families[i] == XF_NODE_FAMILY_DATUM)
                AsDatum(chain_.nodes[i])->GetEllipsoidParams(&ellipsoid);
        return ellipsoid;
    }
    void StepForward(uint16_t i, uint32_t* kind, XfEllipsoidPair* ellipsoid, double geodetic[3],
                     double grid[3]);
    void StepBackward(uint16_t i, uint32_t* kind, const XfEllipsoidPair* ellipsoid, double geodetic[3],
                      double grid[3]);
    // The record callback replaces the private fields and chain directly.
    friend int TakeRecord(void* user, const XfParsedRecord* record);

    SequenceFields fields_;
    Chain chain_;
};

bool CTransformSequence::Copy(VObject* source) {
    if (!SameClass(source, this)) return false;
    if (source == this) return true;
    CTransformSequence* other = static_cast<CTransformSequence*>(source);
    // Each sequence owns node objects of its own.
    Chain copied;
    for (uint16_t i = 0; i < other->chain_.count; ++i) {
        VXFormBase* original = other->chain_.nodes[i];
        // Created by the class id of the original, so the copy has the same concrete class,
        // whatever the family.
        VObject* made = SvrCreateObject(original->GetMetaClass()->GetId(), nullptr);
        if (!made || !made->Copy(original)) {
            // Nothing of this sequence has been touched yet, so a failure leaves it as it was.
            SvrDeleteObject(made);
            copied.DeleteNodes();
            return false;
        }
        copied.nodes[i] = static_cast<VXFormBase*>(static_cast<VRtti*>(made));
        copied.families[i] = other->chain_.families[i];
        // Raised only once the node is complete, so that DeleteNodes on failure covers exactly the
        // finished nodes.
        copied.count = static_cast<uint16_t>(i + 1);
    }
    // The old nodes go first, as the assignment overwrites the only pointers to them. The copied
    // nodes then belong to this sequence.
    chain_.DeleteNodes();
    chain_ = copied;
    AssignString(&fields_.name, other->fields_.name);
    fields_.pair = other->fields_.pair;
    fields_.inputSystem = other->fields_.inputSystem;
    AssignString(&fields_.originFile, other->fields_.originFile);
    AssignString(&fields_.originFileDesc, other->fields_.originFileDesc);
    AssignString(&fields_.originDirectory, other->fields_.originDirectory);
    return true;
}

// Tells whether the chain would still be valid with such a node at index. With geodetic input and
// the chain datum, projection, a plane at 1 would meet geodetic coordinates and is refused; at 2
// it meets grid and is accepted. Index 5 is treated as 2.
bool CTransformSequence::CanInsert(uint32_t classId, uint16_t index) {
    if (index >= kPlaces || chain_.count >= kPlaces) return false;
    if (index > chain_.count) index = chain_.count;
    // Shares the node pointers with the real chain, so it must never delete them; only the
    // families are shifted, since the kinds depend on nothing else.
    Chain trial = chain_;
    // Runs from the end down, so that each family is moved on before its place is overwritten.
    for (uint16_t i = trial.count; i > index; --i)
        trial.families[i] = trial.families[i - 1];
    trial.families[index] = FamilyOfClass(classId);
    ++trial.count;
    return SystemOf(trial, fields_.inputSystem, kAllNodes) != xkNone;
}

// A node may go only if the rest stays valid: in projection, plane with geodetic input, removing
// the projection would leave the plane with geodetic coordinates. Emptying the chain is allowed
// when the input kind is set.
bool CTransformSequence::CanDelete(uint16_t index) {
    if (index >= chain_.count) return false;
    Chain trial = chain_;
    for (uint16_t i = index; i + 1 < trial.count; ++i)
        trial.families[i] = trial.families[i + 1];
    --trial.count;
    return SystemOf(trial, fields_.inputSystem, kAllNodes) != xkNone;
}

// A node goes at index, or after the last node when index lies beyond it, so the places stay
// filled from the first without a gap.
bool CTransformSequence::InsertNode(VXFormBase* node, uint16_t index) {
    // On true the sequence owns the node; on false it stays with the caller. The kinds are not
    // checked here, so CanInsert is to be asked first: a chain that does not fit yields null
    // coordinates when run.
    if (!IsKindOf(node, ClassId::VXFormBase) || index >= kPlaces || chain_.count >= kPlaces) return false;
    if (index > chain_.count) index = chain_.count;
    for (uint16_t i = chain_.count; i > index; --i) {
        chain_.nodes[i] = chain_.nodes[i - 1];
        chain_.families[i] = chain_.families[i - 1];
    }
    chain_.nodes[index] = node;
    chain_.families[index] = NodeFamily(node);
    ++chain_.count;
    return true;
}

void CTransformSequence::DeleteNode(uint16_t index) {
    if (index >= chain_.count) return;
    // The pointer is still in its place here; the shift below overwrites it, or the clearing at
    // the end when it was the last node.
    SvrDeleteObject(chain_.nodes[index]);
    for (uint16_t i = index; i + 1 < chain_.count; ++i) {
        chain_.nodes[i] = chain_.nodes[i + 1];
        chain_.families[i] = chain_.families[i + 1];
    }
    --chain_.count;
    // After the shift the old last place still repeats the last node's pointer. With three nodes
    // and index 0, nodes 1 and 2 move to 0 and 1, and place 2 is cleared.
    chain_.nodes[chain_.count] = nullptr;
    chain_.families[chain_.count] = XF_NODE_FAMILY_OTHER;
}

void CTransformSequence::StepForward(uint16_t i, uint32_t* kind, XfEllipsoidPair* ellipsoid,
                                     double geodetic[3], double grid[3]) {
    VXFormBase* node = chain_.nodes[i];
    switch (chain_.families[i]) {
    case XF_NODE_FAMILY_DATUM:
        // The datum converts from the ellipsoid in force before it, and only then puts its own in
        // place for the nodes that follow. In the other order it would be handed its own ellipsoid
        // as the source.
        AsDatum(node)->Forward(ellipsoid, geodetic);
        AsDatum(node)->GetEllipsoidParams(ellipsoid);
        break;
    case XF_NODE_FAMILY_PLANE:
        AsPlane(node)->Forward(grid);
        break;
    case XF_NODE_FAMILY_PROJECTION:
        // Met with grid coordinates a projection runs backwards.
        if (*kind == xkGeodetic)
            AsProjection(node)->Forward(ellipsoid, geodetic, grid);
        else
            AsProjection(node)->Inverse(ellipsoid, grid, geodetic);
        break;
    }
    *kind = NextSystem(*kind, chain_.families[i]);
}

// Undoes one node. On entry kind is the kind after the node in forward order, and ellipsoid must
// be the one in force before it, the same that StepForward gave it; the caller works that out with
// EllipsoidBefore.
void CTransformSequence::StepBackward(uint16_t i, uint32_t* kind, const XfEllipsoidPair* ellipsoid,
                                      double geodetic[3], double grid[3]) {
    VXFormBase* node = chain_.nodes[i];
    switch (chain_.families[i]) {
    case XF_NODE_FAMILY_DATUM:
        AsDatum(node)->Inverse(ellipsoid, geodetic);
        break;
    case XF_NODE_FAMILY_PLANE:
        AsPlane(node)->Inverse(grid);
        break;
    case XF_NODE_FAMILY_PROJECTION:
        // Met with geodetic coordinates a projection runs forward.
        if (*kind == xkGrid)
            AsProjection(node)->Inverse(ellipsoid, grid, geodetic);
        else
            AsProjection(node)->Forward(ellipsoid, geodetic, grid);
        break;
    }
    // Every family but the projection keeps its kind; a projection swaps geodetic and grid.
    if (chain_.families[i] == XF_NODE_FAMILY_PROJECTION) *kind = *kind == xkGrid ? xkGeodetic : xkGrid;
}

void NullBoth(double geodetic[3], double grid[3]) {
    XfSetNullTriple(geodetic);
    XfSetNullTriple(grid);
}

// Three doubles each. Both triples must be writable whatever the input kind, since a projection
// moves from one to the other and a failure nulls both.
bool Usable(double geodetic[3], double grid[3]) {
    return XebWritable(geodetic, 24) && XebWritable(grid, 24);
}

void CTransformSequence::ForwardFirst(uint16_t count, double geodetic[3], double grid[3],
                                      XfEllipsoidPair* ellipsoid) {
    if (!Usable(geodetic, grid)) return;
    // A running copy that the datums replace step by step, so the sequence's own pair stays
    // untouched and the caller's may be missing.
    XfEllipsoidPair inForce = fields_.pair;
    const uint32_t start = fields_.inputSystem;
    const double* input = start == xkGeodetic ? geodetic : grid;
    // A chain that is not valid up to count would compute with coordinates of the wrong kind.
    if (SystemAt(count) == xkNone || XfPassNullTriple(geodetic, input)) {
        // Both triples are nulled, so that a result left from an earlier call cannot be taken for
        // this one's.
        NullBoth(geodetic, grid);
    } else {
        uint32_t kind = start;
        for (uint16_t i = 0; i < count && i < chain_.count; ++i)
            StepForward(i, &kind, &inForce, geodetic, grid);
    }
    // Written after a refused run too; as no step was taken, it is then the sequence's own
    // ellipsoid.
    if (XebWritable(ellipsoid, sizeof(*ellipsoid))) *ellipsoid = inForce;
}

// Takes coordinates at the end of the chain back to the state just after node index, leaving that
// node and those before it applied.
void CTransformSequence::InverseAfter(uint16_t index, double geodetic[3], double grid[3],
                                      XfEllipsoidPair* ellipsoid) {
    if (!Usable(geodetic, grid)) return;
    const uint16_t count = chain_.count;
    // With four nodes, index 1 undoes two (3, then 2) and index 3 undoes none. Index 4 gives -1,
    // which wraps to 65535 and is cut to four; kAllNodes wraps to exactly four.
    uint16_t undo = static_cast<uint16_t>(count - index - 1);
    if (undo > count) undo = count; // an index at or past the end wraps: every node is undone
    const bool writeEllipsoid = XebWritable(ellipsoid, sizeof(*ellipsoid));
    // This is already the ellipsoid the loop ends with. Writing it here covers the runs that take
    // no step: nothing to undo, or null input.
    if (writeEllipsoid) *ellipsoid = EllipsoidBefore(static_cast<uint16_t>(count - undo));
    const uint32_t output = SystemAt(kAllNodes);
    const double* input = output == xkGeodetic ? geodetic : grid;
    // Undoing starts from the far end, so the whole chain must be valid, even when only its last
    // nodes are undone.
    if (output == xkNone || XfPassNullTriple(geodetic, input)) {
        NullBoth(geodetic, grid);
        return;
    }
    uint32_t kind = output;
    for (uint16_t done = 0; done < undo; ++done) {
        const uint16_t i = static_cast<uint16_t>(count - 1 - done);
        // Worked out again from the start for each node, because an ellipsoid that a datum
        // replaced is not kept anywhere on the way.
        const XfEllipsoidPair before = EllipsoidBefore(i);
        if (writeEllipsoid) *ellipsoid = before;
        StepBackward(i, &kind, &before, geodetic, grid);
    }
}

// ---- Records of transformation files. ----

struct NodeSource {
    // The cursor that NodeCallback moves along the chain; it goes on only at XF_NODE_CMD_NEXT.
    Chain* chain;
    uint16_t current;
};

// Answers the record builder's questions about the current node. The result is a number or, for
// the name, a pointer cast to an integer; only the payload goes to destination. Past the last node
// each command gives 0.
uintptr_t NodeCallback(uint32_t command, void* user, uint8_t* destination) {
    NodeSource* source = static_cast<NodeSource*>(user);
    if (source->current >= source->chain->count) return 0;
    VXFormBase* node = source->chain->nodes[source->current];
    VString** name = NameSlotOf(node);
    const char* text = name ? TextOf(*name) : "";
    switch (command) {
    case XF_NODE_CMD_FAMILY:
        return source->chain->families[source->current];
    case XF_NODE_CMD_CLASS_ID:
        return node->GetMetaClass()->GetId();
    case XF_NODE_CMD_NAME_LENGTH:
        return strlen(text);
    case XF_NODE_CMD_NAME:
        // The text is borrowed from the node, so the chain must not change while a record is being
        // built.
        return reinterpret_cast<uintptr_t>(text);
    case XF_NODE_CMD_PAYLOAD_LENGTH:
        return node->GetPackedSize();
    case XF_NODE_CMD_PAYLOAD:
        node->Pack(destination);
        return 0;
    case XF_NODE_CMD_NEXT:
        ++source->current;
        return 0;
    default:
        return 0;
    }
}

uint16_t CTransformSequence::Pack(uint8_t* buffer) {
    // Only the first byte is probed. The buffer must have room for XF_RECORD_MAX bytes, the limit
    // handed to the builder.
    if (!XebWritable(buffer, 1)) return 0;
    NodeSource source = {&chain_, 0};
    return XfFileBuildRecord(buffer, XF_RECORD_MAX, &source, NodeCallback, &fields_.pair,
                             static_cast<uint8_t>(fields_.inputSystem), chain_.count, TextOf(fields_.name));
}

struct RecordTaking {
    CTransformSequence* sequence;
    bool taken;
};

// Builds the record's nodes aside; only a record taken whole replaces the sequence's content.
int TakeRecord(void* user, const XfParsedRecord* record) {
    RecordTaking* taking = static_cast<RecordTaking*>(user);
    // Must come before the families are stored below, as the arrays of a Chain end at kPlaces.
    if (record->nodeCount > kPlaces) return 0;
    if (record->inputKind != xkGeodetic && record->inputKind != xkGrid) return 0;
    Chain built;
    for (uint16_t i = 0; i < record->nodeCount; ++i) {
        // The families of all nodes are settled before any object is created, so this return has
        // nothing to clean up.
        built.families[i] = FamilyOfClass(record->nodes[i].classId);
        if (built.families[i] == XF_NODE_FAMILY_OTHER) return 0;
    }
    uint32_t kind = static_cast<uint32_t>(record->inputKind);
    for (uint16_t i = 0; i < record->nodeCount; ++i) {
        kind = NextSystem(kind, built.families[i]);
        // A node that does not fit the kind before it is not created at all; its null pointer then
        // takes the same failure path as a failed creation.
        VObject* made = kind == xkNone ? nullptr : SvrCreateObject(record->nodes[i].classId, nullptr);
        VXFormBase* node = static_cast<VXFormBase*>(static_cast<VRtti*>(made));
        if (!made || !IsKindOf(made, ClassId::VXFormBase)) {
            SvrDeleteObject(made);
            built.DeleteNodes();
            return 0;
        }
        built.nodes[i] = node;
        // Raised before the payload is read, so that DeleteNodes also removes this node when it
        // refuses a value.
        built.count = static_cast<uint16_t>(i + 1);
        if (record->nodeNames[i][0]) SetString(NameSlotOf(node), record->nodeNames[i]);
        if (!UnpackInFamily(node, built.families[i], record->payloads[i], record->nodes[i].payloadLength)) {
            built.DeleteNodes();
            return 0;
        }
    }
    CTransformSequence* sequence = taking->sequence;
    // Nothing from here on returns failure. The old nodes are deleted before their pointers are
    // overwritten, and the built ones pass to the sequence.
    sequence->chain_.DeleteNodes();
    sequence->chain_ = built;
    sequence->fields_.pair = record->pair;
    sequence->fields_.inputSystem = static_cast<uint32_t>(record->inputKind);
    // An empty name in the record is passed on as null. The origin texts are not part of the
    // exchange and keep their values.
    SetString(&sequence->fields_.name, record->name[0] ? record->name : nullptr);
    taking->taken = true;
    return 1;
}

bool CTransformSequence::Unpack(const uint8_t* record, uint16_t length) {
    if (!XebReadable(record, length)) return false;
    RecordTaking taking = {this, false};
    // Needs both signs: the parser's own success, and the mark that TakeRecord reached its end and
    // replaced the content.
    return XfFileParseRecord(&taking, TakeRecord, record, length) == 1 && taking.taken;
}

VObject* Create(uint32_t defaultFlag, void*) {
    // A nonzero flag asks for an object whose fields are to be read in, so the constructor leaves
    // out its defaults.
    return Made(new CTransformSequence(defaultFlag != 0));
}

// The order of the rows is the index order of SequenceProp, which GetProp and SetProp compare
// against. Ellipsoid and OutputSystem have no field and go through the custom calls; SemiMajorAxis
// and Flattening point into the same pair that an Ellipsoid choice changes.
constexpr PropDescriptor kProps[] = {
    {"Name", GS_NAME, vtString, 0, offsetof(SequenceFields, name), 0},
    {"Ellipsoid", GS_ELLIPSOID, GeoEnumId::EllipsoidTypes,
     pfEnum | pfCustomGet | pfCustomSet | pfCustomValidate, kBlockStart, 0},
    {"SemiMajorAxis", GS_SEMI_MAJOR_AXIS, vtSemiMajorAxis, 0, offsetof(SequenceFields, pair.a), 0},
    {"Flattening", GS_FLATTENING, vtFlattening, 0, offsetof(SequenceFields, pair.f), 0},
    {"InputSystem", GS_INPUT_SYSTEM, GeoEnumId::CoordSystemTypes, pfEnum,
     offsetof(SequenceFields, inputSystem), 0},
    {"OutputSystem", GS_OUTPUT_SYSTEM, GeoEnumId::CoordSystemTypes, pfEnum | pfCustomGet, kBlockStart, 0},
    {"OriginFile", GS_ORIGIN_FILE, vtString, 0, offsetof(SequenceFields, originFile), 0},
    {"OriginFileDesc", GS_ORIGIN_FILE_DESC, vtString, 0, offsetof(SequenceFields, originFileDesc), 0},
    {"OriginDirectory", GS_ORIGIN_DIRECTORY, vtString, 0, offsetof(SequenceFields, originDirectory), 0},
};
static_assert(RowsFitBlock(kProps, sizeof(SequenceFields)), "transformation sequence rows");
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(sizeof(kProps) / sizeof(kProps[0]) == SequenceProp::Count, "one row per index");
constexpr PropertyTable<SequenceProp::Count> kPropTable(kProps);

ClassDescriptor gDescriptor = DescribeClass(ClassId::VTransformSequence, ClassId::VRtti, "VTransformSequence",
                                            GS_TRANSFORM_SEQUENCE, Create, kPropTable);

} // namespace

// The one name of this source visible outside it; the library's class list registers the sequence
// through it.
ConcreteClass gTransformSequence = {&gDescriptor, &gMeta};

} // namespace xfm
