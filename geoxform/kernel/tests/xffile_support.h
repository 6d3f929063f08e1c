// Building sequence records and files for the binary file tests.
#pragma once

#include "geoxform/kernel/xffile.h"

#include <stdint.h>
#include <string>
#include <vector>

namespace xftest {

struct Node {
    uint16_t family;
    uint16_t classId;
    std::string name;
    std::string payload;
};

struct Sequence {
    std::string name;
    uint8_t inputKind;
    XfEllipsoidPair pair;
    std::vector<Node> nodes;
};

// A node source over a sequence's nodes; it writes names and payloads in place, or answers
// pointers, as chosen.
struct NodeSource {
    const Sequence* sequence;
    size_t current;
    bool answerPointers;
};
uintptr_t NodeCallback(uint32_t command, void* source, uint8_t* destination);

// The record of a sequence (empty when the build refuses it).
std::string BuildRecord(const Sequence& sequence, bool answerPointers = false,
                        uint32_t capacity = XF_RECORD_MAX);

// What a walk or a read found, decoded into owned values.
Sequence FromParsed(const XfParsedRecord* record);

struct Walked {
    uint32_t offset;
    Sequence sequence;
};
// Walks the file; answer is XfFileForEachRecord's.
std::vector<Walked> Walk(XfFile* file, int* answer, int stopAfter = -1);

bool SameSequence(const Sequence& a, const Sequence& b);

// A file of the given sequences, written with XfFileCreate and XfFileAppendRecord.
bool WriteSequences(const std::string& path, const std::vector<Sequence>& sequences,
                    const char* description = "Test", uint16_t kind = XF_FILE_KIND_PLAIN);

Sequence SampleSequence(int which);

} // namespace xftest
