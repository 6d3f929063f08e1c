/*
 * Turns sequences held in memory into record bytes and files, and parsed records back into
 * sequences, so that a test can compare what it wrote with what it reads. BuildRecord wraps a
 * sequence in a NodeSource and lets the library's builder pull the nodes through NodeCallback,
 * which keeps its place in the source's current index. WriteSequences appends such records to a
 * new file, and Walk gathers them again as owned copies made by FromParsed. The sample sequences
 * are fixed, and tests rely on their exact sizes and offsets.
 */
#include "xffile_support.h"

#include <string.h>

namespace xftest {

uintptr_t NodeCallback(uint32_t command, void* sourcePointer, uint8_t* destination) {
    NodeSource* source = static_cast<NodeSource*>(sourcePointer);
    // The node is looked up before the command is examined, so current must be a valid index for
    // each command, the step to the next node included.
    const Node& node = source->sequence->nodes[source->current];
    switch (command) {
    case XF_NODE_CMD_FAMILY:
        return node.family;
    case XF_NODE_CMD_CLASS_ID:
        return node.classId;
    case XF_NODE_CMD_NAME_LENGTH:
        return node.name.size();
    case XF_NODE_CMD_NAME:
        // The pointer leads into the sequence's own string, so the sequence must outlive the build
        // and stay unchanged during it.
        if (source->answerPointers) return reinterpret_cast<uintptr_t>(node.name.c_str());
        // Copies the closing zero too, although the announced name length leaves it out.
        memcpy(destination, node.name.c_str(), node.name.size() + 1);
        return 0;
    case XF_NODE_CMD_PAYLOAD_LENGTH:
        return node.payload.size();
    case XF_NODE_CMD_PAYLOAD:
        if (source->answerPointers) return reinterpret_cast<uintptr_t>(node.payload.data());
        memcpy(destination, node.payload.data(), node.payload.size());
        return 0;
    case XF_NODE_CMD_NEXT:
        ++source->current;
        return 0;
    default:
        return 0;
    }
}

std::string BuildRecord(const Sequence& sequence, bool answerPointers, uint32_t capacity) {
    // The builder is told of capacity only; the 64 bytes behind it are spare room.
    std::vector<uint8_t> buffer(capacity + 64, 0xEE);
    NodeSource source = {&sequence, 0, answerPointers};
    const uint16_t length =
        XfFileBuildRecord(buffer.data(), capacity, &source, NodeCallback, &sequence.pair, sequence.inputKind,
                          static_cast<uint16_t>(sequence.nodes.size()), sequence.name.c_str());
    // A refused build has length 0 and so becomes an empty string.
    return std::string(reinterpret_cast<const char*>(buffer.data()), length);
}

Sequence FromParsed(const XfParsedRecord* record) {
    Sequence s;
    s.name = record->name;
    s.inputKind = static_cast<uint8_t>(record->inputKind);
    s.pair = record->pair;
    for (uint16_t i = 0; i < record->nodeCount; ++i) {
        // The payload is copied by its length because it may hold zero bytes; the name ends at its
        // first zero.
        s.nodes.push_back({record->nodes[i].family, record->nodes[i].classId, record->nodeNames[i],
                           std::string(reinterpret_cast<const char*>(record->payloads[i]),
                                       record->nodes[i].payloadLength)});
    }
    return s;
}

namespace {
struct WalkCollector {
    std::vector<Walked>* out;
    int stopAfter;
};
int Collect(void* user, uint32_t offset, const XfParsedRecord* record, const uint8_t*) {
    WalkCollector* c = static_cast<WalkCollector*>(user);
    c->out->push_back({offset, FromParsed(record)});
    // The record is stored before the limit is tested, so a limit of 1 keeps one record and then
    // answers 0 to stop. A negative limit means no limit.
    return c->stopAfter < 0 || static_cast<int>(c->out->size()) < c->stopAfter;
}
} // namespace

std::vector<Walked> Walk(XfFile* file, int* answer, int stopAfter) {
    std::vector<Walked> out;
    WalkCollector collector = {&out, stopAfter};
    *answer = XfFileForEachRecord(&collector, Collect, file);
    return out;
}

bool SameSequence(const Sequence& a, const Sequence& b) {
    // The ellipsoid values are compared bit for bit, without tolerance, since they are stored and
    // not computed.
    if (a.name != b.name || a.inputKind != b.inputKind || memcmp(&a.pair, &b.pair, sizeof(a.pair)) != 0 ||
        a.nodes.size() != b.nodes.size())
        return false;
    for (size_t i = 0; i < a.nodes.size(); ++i) {
        const Node &x = a.nodes[i], &y = b.nodes[i];
        if (x.family != y.family || x.classId != y.classId || x.name != y.name || x.payload != y.payload)
            return false;
    }
    return true;
}

bool WriteSequences(const std::string& path, const std::vector<Sequence>& sequences, const char* description,
                    uint16_t kind) {
    XfFile* file = XfFileCreate(kind, description, path.c_str());
    if (!file) return false;
    bool ok = true;
    for (const Sequence& s : sequences) {
        const std::string record = BuildRecord(s);
        // After the first failure nothing more is built or appended, yet the file is still closed
        // below.
        ok = ok && !record.empty() &&
             XfFileAppendRecord(reinterpret_cast<const uint8_t*>(record.data()), file) > 0;
    }
    XfFileClose(file);
    return ok;
}

Sequence SampleSequence(int which) {
    // With seed 1 the bytes run 31, 38, 45 and on. A step of 7 repeats no value within 256 bytes,
    // so a payload read from a shifted position compares unequal.
    auto bytes = [](int count, int seed) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s.push_back(static_cast<char>((seed * 31 + i * 7) & 0xFF));
        return s;
    };
    switch (which) {
    case 0:
        return {
            "UTM 31 N", 1, {6378137.0, 298.257223563}, {{3, 0x1802, "UTM", std::string("\x1f\x00\x01", 3)}}};
    case 1:
        return {"OSGB",
                1,
                {6377563.396, 299.3249646},
                {{2, 0x1401, "OSGB36", bytes(58, 1)}, {3, 0x1801, "British Grid", bytes(40, 2)}}};
    case 2:
        // The second node has no name, so its body starts with a lone zero followed by the
        // payload.
        return {"Hong Kong",
                2,
                {6378388.0, 297.0},
                {{4, 0x1023, "HK", bytes(64, 3)}, {4, 0x2014, "", bytes(72, 4)}}};
    default:
        // A longer version of sequence 1: three nodes and a longer name.
        return {"OSGB with local plane",
                1,
                {6377563.396, 299.3249646},
                {{2, 0x1401, "OSGB36", bytes(58, 1)},
                 {3, 0x1801, "British Grid", bytes(40, 2)},
                 {4, 0x1020, "Site plane", bytes(56, 5)}}};
    }
}

} // namespace xftest
