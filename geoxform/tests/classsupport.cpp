/*
 * Registers geoxform.dll with the object server and gives the tests objects made by class id,
 * copies sent through an object stream, and payload bytes to compare. RegisterLibrary has to run
 * before the library's objects can be made. Created and reread objects are returned as raw
 * pointers that the caller must delete or wrap.
 */
#include "classsupport.h"

#include "geoxform/kernel/ellipsoids.h"
#include "objtestkit.h"
#include "testkit.h"

#include <gtest/gtest.h>
#include <string.h>

namespace gxtest {

void RegisterLibrary() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\geoxform_" + std::to_string(GetCurrentProcessId()) + ".lst";
    objtest::RegisterClassServers(list, {std::string(TESSARUN_BIN_DIR) + "\\geoxform.dll"});
}

VObject* MakeObject(uint32_t classId, Made how) {
    VObject::Ctor ctor = {0};
    return SvrCreateObject(classId, how == Made::kRecord ? &ctor : nullptr);
}

VPersistent* ThroughObjectStream(VPersistent* object, uint32_t requiredClassId) {
    MemoryStream bytes;
    VPersistStream* writer = SvrCreatePersistStream(&bytes, true);
    EXPECT_TRUE(writer && writer->WriteObject(object));
    if (writer) writer->Destroy();
    MemoryStream input(bytes.Bytes());
    VPersistStream* reader = SvrCreatePersistStream(&input, false);
    VPersistent* read = reader ? reader->ReadObject(requiredClassId) : nullptr;
    if (reader) {
        EXPECT_EQ(reader->GetError(), 0u);
        reader->Destroy();
    }
    return read;
}

// Comparing bits tells 0.0 from -0.0 and matches identical not-a-number values, which == does not.
uint64_t Bits(double value) {
    uint64_t bits;
    memcpy(&bits, &value, 8);
    return bits;
}

std::string PayloadOf(VXFormBase* node) {
    // The buffer has exactly the announced size, so Pack must agree with GetPackedSize.
    std::string bytes(node->GetPackedSize(), '\0');
    const uint16_t written = node->Pack(reinterpret_cast<uint8_t*>(&bytes[0]));
    EXPECT_EQ(written, bytes.size());
    return bytes;
}

XfEllipsoidPair TableEllipsoid(int index) {
    XfEllipsoidPair pair = {};
    XfGetEllipsoid(static_cast<int16_t>(index), &pair);
    return pair;
}

} // namespace gxtest
