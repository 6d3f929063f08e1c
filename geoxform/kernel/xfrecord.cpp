// Sequence records of the binary transformation file: parsing in place with every length
// checked, and building through a node source with the record sized before each write.
#include "geoxform/kernel/xffile.h"

#include "baselib/sharedheap.h"
#include "geoxform/kernel/ellipsoids.h"

#include <string.h>

namespace {

// Parses a sequence record in place and builds one from a node callback. A record holds a 2-byte
// total length, the node count, a kind byte, two doubles and a zero-terminated name, then one
// 6-byte descriptor per node, and after the last descriptor each node's name and payload in the
// same order. Parsing checks length, name and descriptor table before it allocates anything, then
// walks the bodies and hands pointers into the record to the callback. Building moves one cursor
// through the descriptors and another through the bodies, and stores the total length last.
enum : uint32_t {
    kCountAt = 2,
    kKindAt = 4,
    kAxisAt = 5,
    kFlatteningAt = 13,
    kNameAt = 21,
    kDescriptorSize = 6,
};

uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// The doubles lie at the odd offsets 5 and 13, so they are copied out rather than read through a
// cast pointer.
double GetF64(const uint8_t* p) {
    double v;
    memcpy(&v, p, 8); // the target is little-endian, as the file is
    return v;
}
void PutF64(uint8_t* p, double v) {
    memcpy(p, &v, 8);
}

// Length of the zero-terminated text at p when its zero lies before end, else −1.
int32_t TextLength(const uint8_t* p, const uint8_t* end) {
    // p must not lie past end, because the difference is turned into an unsigned size. With p
    // equal to end nothing is searched and the answer is −1; an empty text answers 0.
    const void* zero = memchr(p, 0, static_cast<size_t>(end - p));
    return zero ? static_cast<int32_t>(static_cast<const uint8_t*>(zero) - p) : -1;
}

// The tables a parse hands out, in one shared-heap block.
struct ParseTables {
    XfNodeDescriptor* nodes;
    const char** names;
    const uint8_t** payloads;
};

void* AllocateTables(uint16_t count, ParseTables* t) {
    // A record without nodes still gets room for one entry, so a null block means only that the
    // allocation failed.
    const uint32_t n = count ? count : 1;
    uint8_t* block = static_cast<uint8_t*>(
        XfCallocBytes(n * (sizeof(XfNodeDescriptor) + sizeof(const char*) + sizeof(const uint8_t*))));
    if (!block) return nullptr;
    // The pointer arrays come first to keep their alignment whatever the descriptor's size. With 3
    // nodes and 8-byte pointers, names start at 0, payloads at 24 and descriptors at 48.
    t->names = reinterpret_cast<const char**>(block);
    t->payloads = reinterpret_cast<const uint8_t**>(block + n * sizeof(const char*));
    t->nodes =
        reinterpret_cast<XfNodeDescriptor*>(block + n * (sizeof(const char*) + sizeof(const uint8_t*)));
    return block;
}

// Fills the tables from the record; false when a length runs past the record's end.
bool LocateNodes(const uint8_t* record, const uint8_t* end, const uint8_t* table, uint16_t count,
                 ParseTables* t) {
    // The bodies start right after the last descriptor; the caller has already checked that the
    // table ends within the record.
    const uint8_t* body = table + static_cast<uint32_t>(count) * kDescriptorSize;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* d = table + i * kDescriptorSize;
        t->nodes[i] = {GetU16(d), GetU16(d + 2), GetU16(d + 4)};
        const int32_t nameLength = TextLength(body, end);
        if (nameLength < 0) return false;
        t->names[i] = reinterpret_cast<const char*>(body);
        body += nameLength + 1;
        // The name's zero lay before end, so body is at most end and the difference is not
        // negative. With 10 bytes left a payload of 10 passes and one of 11 fails.
        if (t->nodes[i].payloadLength > end - body) return false;
        t->payloads[i] = body;
        body += t->nodes[i].payloadLength;
    }
    return true;
}

} // namespace

int XfFileParseRecord(void* user, XfParseCallback parseCallback, const uint8_t* record, uint32_t available) {
    if (!record || !parseCallback || available < 2) return XF_FILE_DAMAGED;
    const uint16_t length = GetU16(record);
    // The reads at fixed offsets below rely on this minimum. Bytes after the stated length are
    // ignored, so available may be larger than the record.
    if (length < XF_RECORD_MIN || length > available) return XF_FILE_DAMAGED;
    const uint8_t* end = record + length;
    const int32_t nameLength = TextLength(record + kNameAt, end);
    if (nameLength < 0) return XF_FILE_DAMAGED;
    const uint8_t* table = record + kNameAt + nameLength + 1;
    const uint16_t count = GetU16(record + kCountAt);
    // The product is formed in 32 bits: 65535 nodes need 393210 bytes, which 16 bits could not
    // hold.
    if (static_cast<uint32_t>(count) * kDescriptorSize > static_cast<uint32_t>(end - table))
        return XF_FILE_DAMAGED;

    ParseTables tables;
    void* block = AllocateTables(count, &tables);
    if (!block) return XF_FILE_ERROR;
    int answer = XF_FILE_DAMAGED;
    if (LocateNodes(record, end, table, count, &tables)) {
        XfParsedRecord parsed;
        parsed.name = reinterpret_cast<const char*>(record + kNameAt);
        parsed.nodeCount = count;
        parsed.pair = {GetF64(record + kAxisAt), GetF64(record + kFlatteningAt)};
        // The byte is taken as signed, so 0xFF arrives as −1.
        parsed.inputKind = static_cast<int8_t>(record[kKindAt]);
        parsed.descriptorTable = table;
        parsed.nodes = tables.nodes;
        parsed.nodeNames = tables.names;
        parsed.payloads = tables.payloads;
        parsed.length = length;
        // The parsed record and its tables live only for this call, so the callback must copy what
        // it wants to keep. Names and payloads point into the caller's record, and the callback's
        // answer becomes the result.
        answer = parseCallback(user, &parsed);
    }
    _free(block);
    return answer;
}

namespace {

// Writes one node's name and payload at pos; false when they would not fit before limit.
bool BuildNodeBody(uint8_t* buffer, uint32_t limit, uint32_t* pos, void* source, XfNodeCallback callback,
                   uint16_t payloadLength) {
    const uintptr_t nameLength = callback(XF_NODE_CMD_NAME_LENGTH, source, nullptr);
    // The first test bounds the length so that the sum in the second cannot wrap. With limit 100
    // and pos 90, a length of 9 just fits with its zero and 10 does not.
    if (nameLength >= limit || *pos + nameLength + 1 > limit) return false;
    uint8_t* nameAt = buffer + *pos;
    // The source either writes the name at nameAt and answers 0, or answers a pointer to the text.
    const uintptr_t name = callback(XF_NODE_CMD_NAME, source, nameAt);
    if (name) {
        // A pointer answer: copy exactly the announced length, so the sizing holds.
        const char* text = reinterpret_cast<const char*>(name);
        // Looking one byte beyond the announced length is enough to tell a longer text from an
        // exact one.
        if (strnlen(text, nameLength + 1) != nameLength) return false;
        memcpy(nameAt, text, nameLength);
        nameAt[nameLength] = 0;
    }
    // A name written in place must be exactly as long as announced.
    if (nameAt[nameLength] != 0 || memchr(nameAt, 0, nameLength) != nullptr) return false;
    *pos += static_cast<uint32_t>(nameLength) + 1;

    // Room is checked before the source is asked, since it may write the payload straight into the
    // buffer.
    if (*pos + payloadLength > limit) return false;
    const uintptr_t payload = callback(XF_NODE_CMD_PAYLOAD, source, buffer + *pos);
    if (payload) memcpy(buffer + *pos, reinterpret_cast<const void*>(payload), payloadLength);
    *pos += payloadLength;
    return true;
}

} // namespace

uint16_t XfFileBuildRecord(uint8_t* buffer, uint32_t capacity, void* nodeSource, XfNodeCallback nodeCallback,
                           const XfEllipsoidPair* pair, uint8_t inputKind, uint16_t nodeCount,
                           const char* name) {
    // The total length goes into a 16-bit field, so a larger buffer does not raise the limit.
    const uint32_t limit = capacity < XF_RECORD_MAX ? capacity : XF_RECORD_MAX;
    if (!buffer || (nodeCount && !nodeCallback)) return 0;
    if (!name) name = "";
    const size_t nameLength = strlen(name);
    uint32_t pos = kNameAt + static_cast<uint32_t>(nameLength) + 1;
    const uint32_t bodyAt = pos + static_cast<uint32_t>(nodeCount) * kDescriptorSize;
    // The length is compared at full width because pos holds it cut to 32 bits. An empty name with
    // two nodes gives pos 22 and bodyAt 34.
    if (nameLength >= limit || bodyAt > limit) return 0;

    XfEllipsoidPair wgs84;
    if (!pair) {
        XfDefaultEllipsoid(&wgs84);
        pair = &wgs84;
    }
    // The length stays 0 until the last node is in, so a build given up halfway leaves no finished
    // length behind.
    PutU16(buffer, 0);
    PutU16(buffer + kCountAt, nodeCount);
    buffer[kKindAt] = inputKind;
    PutF64(buffer + kAxisAt, pair->a);
    PutF64(buffer + kFlatteningAt, pair->f);
    memcpy(buffer + kNameAt, name, nameLength + 1);

    uint8_t* descriptor = buffer + pos;
    pos = bodyAt;
    for (uint16_t i = 0; i < nodeCount; ++i, descriptor += kDescriptorSize) {
        const uintptr_t payloadLength = nodeCallback(XF_NODE_CMD_PAYLOAD_LENGTH, nodeSource, nullptr);
        // Tested before the value is narrowed to 16 bits, where 65537 would turn into 1.
        if (payloadLength > XF_RECORD_MAX) return 0;
        PutU16(descriptor, static_cast<uint16_t>(nodeCallback(XF_NODE_CMD_FAMILY, nodeSource, nullptr)));
        PutU16(descriptor + 2,
               static_cast<uint16_t>(nodeCallback(XF_NODE_CMD_CLASS_ID, nodeSource, nullptr)));
        PutU16(descriptor + 4, static_cast<uint16_t>(payloadLength));
        if (!BuildNodeBody(buffer, limit, &pos, nodeSource, nodeCallback,
                           static_cast<uint16_t>(payloadLength)))
            return 0;
        // The source moves on only after all questions about the current node; this is sent after
        // the last node too.
        nodeCallback(XF_NODE_CMD_NEXT, nodeSource, nullptr);
    }
    PutU16(buffer, static_cast<uint16_t>(pos));
    return static_cast<uint16_t>(pos);
}
