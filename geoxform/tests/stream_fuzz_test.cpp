// Random and truncated transformation files, binary and text, opened through the stream: each
// is read without a crash or a hang, and whatever sequences come out are whole (their records
// build and read back to the same bytes). The generator is seeded, so a failure replays.
#include "classsupport.h"

#include "geoxform/kernel/xffile.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace gxtest;

// Feeds damaged transformation files to the stream and checks that whatever it accepts is
// consistent. RandomStream builds valid sequences, the test saves them as binary or text, Mutated
// spoils the bytes, and a fresh stream opens the result before CheckWhole packs, unpacks and
// repacks each sequence. One generator is passed through all these steps, so adding or removing a
// single draw changes every file that follows.
constexpr uint32_t kSeq = ClassId::VTransformSequence;

Owned<VXFormStream> StreamOn(const std::string& folder) {
    VXFormStream::Ctor ctor = {{0}, folder.c_str()};
    return Owned<VXFormStream>(
        static_cast<VXFormStream*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VXFormStream, &ctor))));
}

// A stream of a few sequences of random chains of nodes.
Owned<VXFormStream> RandomStream(const std::string& folder, std::mt19937& random) {
    // The table sizes are repeated as the moduli 6, 6 and 5 below; a class added to a table is
    // picked only if its modulus grows too.
    static const uint32_t kDatums[] = {ClassId::VDatumAndEllipsoid, ClassId::VDatumShift,
                                       ClassId::VDatumShiftRotate,  ClassId::VDatumShiftRotateScale,
                                       ClassId::VUserDatum,         ClassId::VCalculatedDatum};
    static const uint32_t kProjections[] = {ClassId::VTransverseMercator,  ClassId::VUTM,
                                            ClassId::VObliqueMercator,     ClassId::VLambert2Parallel,
                                            ClassId::VDoubleStereoGraphic, ClassId::VPlaneProjection};
    static const uint32_t kPlanes[] = {ClassId::VShiftXForm, ClassId::VShiftRotateXForm,
                                       ClassId::VShiftRotateScaleXForm, ClassId::VHongKongXForm,
                                       ClassId::VXFormHelm};
    auto stream = StreamOn(folder);
    // A count of 0 is allowed, so some of the source files hold no sequence at all.
    const int count = static_cast<int>(random() % 4);
    for (int s = 0; s < count; ++s) {
        VObject::Ctor ctor = {0};
        auto* seq = static_cast<VTransformSequence*>(static_cast<VRtti*>(SvrCreateObject(kSeq, &ctor)));
        TextProp::Set(seq, kSeq, 0, ("S" + std::to_string(random() % 1000)).c_str());
        // The braced list is evaluated left to right, which keeps the order of the draws fixed.
        std::vector<uint32_t> chain = {kDatums[random() % 6], kProjections[random() % 6],
                                       kPlanes[random() % 5]};
        // The cut leaves the first one to three nodes. A chain therefore starts with a datum and
        // fits the geodetic start, whatever its length.
        chain.resize(1 + random() % 3);
        for (uint32_t classId : chain) {
            VObject* node = SvrCreateObject(classId, &ctor);
            seq->AppendNode(static_cast<VXFormBase*>(static_cast<VRtti*>(node)));
        }
        stream->AddSequence(seq);
    }
    return stream;
}

std::string Mutated(const std::string& original, std::mt19937& random) {
    std::string bytes = original;
    switch (random() % 4) {
    case 0: // truncated
        // The remainder is at most size - 1, so a file that has bytes loses at least one.
        bytes.resize(bytes.empty() ? 0 : random() % bytes.size());
        break;
    case 1: // bytes changed
        for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !bytes.empty(); ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        break;
    case 2: // a line or a block doubled
        if (!bytes.empty()) {
            const size_t at = random() % bytes.size();
            // Copies up to 63 bytes in front of themselves; substr stops at the end of the data
            // when fewer are left.
            bytes.insert(at, bytes.substr(at, random() % 64));
        }
        break;
    default: // garbage behind a plausible start
        // Up to 47 bytes of the real start survive, which may get the file past the check of its
        // header and into the deeper reading code.
        bytes = bytes.substr(0, random() % 48);
        // About two bytes in three fall in the range 32 to 127, and the others take any value.
        for (int i = 0, n = static_cast<int>(random() % 300); i < n; ++i)
            bytes += static_cast<char>(random() % 3 ? random() % 96 + 32 : random());
    }
    return bytes;
}

// Every sequence read is whole: its record builds and reads back to the same bytes.
void CheckWhole(VXFormStream* stream) {
    for (uint16_t i = 0; i < stream->SequenceCount(); ++i) {
        VTransformSequence* seq = stream->GetSequence(i);
        ASSERT_TRUE(seq);
        EXPECT_GE(seq->NodeCount(), 1);
        uint8_t record[XF_RECORD_MAX];
        const uint16_t length = seq->Pack(record);
        // Pack gives 0 for a sequence it cannot store, so a sequence from a file must also fit a
        // record.
        ASSERT_GT(length, 0);
        VObject::Ctor ctor = {0};
        Owned<VTransformSequence> again(
            static_cast<VTransformSequence*>(static_cast<VRtti*>(SvrCreateObject(kSeq, &ctor))));
        ASSERT_TRUE(again->Unpack(record, length));
        uint8_t second[XF_RECORD_MAX];
        ASSERT_EQ(again->Pack(second), length);
        EXPECT_EQ(memcmp(record, second, length), 0);
    }
}

TEST(StreamFuzz, RandomAndTruncatedFilesOfBothFormsReadSafely) {
    testkit::TempFolder folder;
    std::mt19937 random(0x5EED15);
    int sequences = 0;
    for (int round = 0; round < 60; ++round) {
        auto source = RandomStream(folder.Path(), random);
        // Even rounds are binary and odd rounds text, 30 of each, with 40 damaged variants per
        // round.
        const bool asText = round % 2 == 1;
        ASSERT_TRUE(source->Save("source.xfm", asText));
        const std::string original = testkit::ReadFileBytes(folder.File("source.xfm"));
        for (int variant = 0; variant < 40; ++variant) {
            ASSERT_TRUE(testkit::WriteFileBytes(folder.File("fuzz.xfm"), Mutated(original, random)));
            auto stream = StreamOn(folder.Path());
            // Variants 0, 7, 14 and so on, 6 of the 40, read the header only.
            const uint16_t added = stream->Open("fuzz.xfm", true, variant % 7 == 0);
            EXPECT_EQ(added, stream->SequenceCount());
            CheckWhole(stream.get());
            sequences += added;
        }
    }
    // Guards against an empty success: a reader that refused every file would pass all the checks
    // above.
    EXPECT_GT(sequences, 0);
}

} // namespace
