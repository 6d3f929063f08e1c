// Random and truncated transformation files: every one is opened, walked and read at random
// offsets without a crash, a hang or a read beyond its data. The generator is seeded, so a
// failure replays.
#include "geoxform/kernel/xffile.h"

#include "testkit.h"
#include "xffile_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace xftest;

// Checks that everything a parse hands out lies inside the record it came from.
struct Bounds {
    // First byte of the record under check, and below it the byte just past its last. The
    // callbacks move both for each record, while records and inside carry on across a whole walk.
    const uint8_t* begin;
    const uint8_t* end;
    int records;
    // Starts true and can only turn false, because each check is joined to the earlier ones; one
    // stray pointer early in a walk still shows at its end.
    bool inside;
};

// A size of 0 passes even at the end pointer, as for an empty payload that closes a record.
bool Within(const Bounds& b, const void* p, size_t size) {
    const uint8_t* at = static_cast<const uint8_t*>(p);
    return at >= b.begin && at + size <= b.end;
}

// Counts the record, then checks its length, its name with the closing zero, and its descriptor
// table at six bytes a node: family, class id and payload length, 16 bits each.
void CheckParsed(Bounds* b, const XfParsedRecord* r) {
    ++b->records;
    b->inside = b->inside && r->length >= XF_RECORD_MIN && Within(*b, r->name, strlen(r->name) + 1) &&
                Within(*b, r->descriptorTable, 6u * r->nodeCount);
    // The loop ends at the first node outside the record, so strlen is not run on the names after
    // it.
    for (uint16_t i = 0; i < r->nodeCount && b->inside; ++i) {
        b->inside = Within(*b, r->nodeNames[i], strlen(r->nodeNames[i]) + 1) &&
                    Within(*b, r->payloads[i], r->nodes[i].payloadLength);
    }
}

int OnWalk(void* user, uint32_t, const XfParsedRecord* r, const uint8_t* raw) {
    Bounds* b = static_cast<Bounds*>(user);
    b->begin = raw;
    b->end = raw + r->length;
    CheckParsed(b, r);
    return 1;
}

int OnRead(void* user, const XfParsedRecord* r) {
    Bounds* b = static_cast<Bounds*>(user);
    // A single read hands over no raw pointer, so the start is worked back from the name, which
    // follows 21 bytes: length 2, node count 2, input kind 1 and two doubles of 8.
    b->begin = reinterpret_cast<const uint8_t*>(r->name) - 21;
    b->end = b->begin + r->length;
    CheckParsed(b, r);
    return 1;
}

std::string ValidFile(std::mt19937& random, const std::string& path) {
    std::vector<Sequence> sequences;
    const int count = std::uniform_int_distribution<int>(0, 6)(random);
    for (int i = 0; i < count; ++i)
        sequences.push_back(SampleSequence(random() % 4));
    // XfFileCreate refuses a path that exists, so the file of the previous round has to go first.
    DeleteFileA(path.c_str());
    WriteSequences(path, sequences, "Fuzz");
    return testkit::ReadFileBytes(path);
}

std::string Mutate(std::mt19937& random, std::string bytes) {
    switch (random() % 4) {
    case 0: // truncate
        // The remainder is below the size, so at least one byte is cut off.
        return bytes.substr(0, bytes.empty() ? 0 : random() % bytes.size());
    case 1: // flip a few bytes
        for (int i = 0, n = 1 + random() % 8; i < n && !bytes.empty(); ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        return bytes;
    case 2: // damage the lengths most of all: 16-bit values at random places behind the header
        for (int i = 0, n = 1 + random() % 3; i < n && bytes.size() > 50; ++i) {
            // Keeps at + 1 on the last byte at most: with 51 bytes, at runs from 45 to 49.
            const size_t at = 45 + random() % (bytes.size() - 46);
            bytes[at] = static_cast<char>(random());
            // A high byte of 0 to 3 keeps the value under 1024, so it falls on both sides of the
            // 512-byte record limit instead of being far too large nearly every time.
            bytes[at + 1] = static_cast<char>(random() % 4);
        }
        return bytes;
    default: { // random bytes behind a valid-looking header
        std::string out = bytes.substr(0, 45);
        for (int i = 0, n = random() % 700; i < n; ++i)
            out.push_back(static_cast<char>(random()));
        return out;
    }
    }
}

TEST(XfFileFuzz, RandomAndTruncatedFilesAreReadSafely) {
    testkit::TempFolder folder("xfz");
    const std::string path = folder.File("fuzz.xfm");
    std::mt19937 random(20240611u);
    int opened = 0, walkedRecords = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = ValidFile(random, path);
        // Even rounds stay valid unless 11 divides them: round 2 is untouched, 22 is mutated once
        // by the next line, and 33 is mutated twice.
        if (round % 2) bytes = Mutate(random, bytes);
        if (round % 11 == 0) bytes = Mutate(random, bytes);
        ASSERT_TRUE(testkit::WriteFileBytes(path, bytes));

        char description[64];
        XfFile* file = XfFileOpen(sizeof(description), description, path.c_str());
        // Refusing to open is a proper answer to a damaged header; the count of opened files at
        // the end keeps this from hiding a test that checks nothing.
        if (!file) continue;
        ++opened;
        EXPECT_LT(strlen(description), sizeof(description));
        Bounds bounds = {nullptr, nullptr, 0, true};
        const int answer = XfFileForEachRecord(&bounds, OnWalk, file);
        EXPECT_TRUE(bounds.inside) << "round " << round;
        EXPECT_LE(answer, static_cast<int>(file->recordCount)) << "round " << round;
        // OnWalk never stops the walk, so an answer that is not an error must equal the number of
        // callbacks. A negative answer may still follow some intact records.
        if (answer >= 0) {
            EXPECT_EQ(answer, bounds.records) << "round " << round;
        }
        walkedRecords += bounds.records;
        for (int i = 0; i < 4; ++i) {
            Bounds read = {nullptr, nullptr, 0, true};
            // Offsets fall in the header, inside records and up to 15 bytes past the end. The read
            // may refuse them, so its answer is ignored and only the bounds count. Adding 16 also
            // keeps the divisor above zero for an empty file.
            const uint32_t offset = static_cast<uint32_t>(random() % (bytes.size() + 16));
            XfFileReadRecord(&read, OnRead, offset, file);
            EXPECT_TRUE(read.inside) << "round " << round << " offset " << offset;
        }
        char out[32];
        XfFileGetDescription(sizeof(out), out, file);
        EXPECT_LT(strlen(out), sizeof(out));
        XfFileClose(file);
    }
    // The mix must reach the record code, not stop at the header.
    EXPECT_GT(opened, 1500);
    // Files hold three records on average, so the 1363 untouched rounds alone give about 4000.
    EXPECT_GT(walkedRecords, 3000);
}

// The parser itself on random buffers of exactly the size it is given.
TEST(XfFileFuzz, ParsingRandomBuffersStaysInsideThem) {
    std::mt19937 random(7u);
    for (int round = 0; round < 20000; ++round) {
        const size_t size = random() % 200;
        std::vector<uint8_t> buffer(size);
        for (auto& b : buffer)
            b = static_cast<uint8_t>(random() % 5 == 0 ? 0 : random());
        if (size >= 2) {
            // The length is the buffer size or up to 7 less. Small sizes wrap: 3 - 5 gives 254, a
            // length far beyond the buffer.
            buffer[0] = static_cast<uint8_t>(size - random() % 8);
            buffer[1] = 0;
            if (size >= 4) {
                buffer[2] = static_cast<uint8_t>(random() % 4);
                buffer[3] = 0;
            }
        }
        // Here the limits are those of the whole buffer, not of the record's own length as in
        // OnWalk.
        Bounds bounds = {buffer.data(), buffer.data() + size, 0, true};
        XfFileParseRecord(
            &bounds,
            [](void* user, const XfParsedRecord* r) {
                Bounds* b = static_cast<Bounds*>(user);
                CheckParsed(b, r);
                return 1;
            },
            buffer.data(), static_cast<uint32_t>(size));
        ASSERT_TRUE(bounds.inside) << "round " << round;
    }
}

} // namespace
