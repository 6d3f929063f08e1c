#include "classsupport.h"

#include "geoxform/kernel/ellipsoids.h"
#include "testkit.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>

namespace gxtest {

void RegisterLibrary() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\geoxform_" + std::to_string(GetCurrentProcessId()) + ".lst";
    testkit::WriteFileBytes(list, std::string(TESSARUN_BIN_DIR) + "\\geoxform.dll\r\n");
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

VObject* MakeObject(uint32_t classId, Made how) {
    VObject::Ctor ctor = {0};
    return SvrCreateObject(classId, how == Made::kRecord ? &ctor : nullptr);
}

const double kNull = [] {
    const uint64_t bits = 0xFFF8000000000000ull;
    double value;
    memcpy(&value, &bits, 8);
    return value;
}();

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

double GetReal(VRtti* object, uint32_t classId, uint16_t index) {
    double value = -12345.0;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value)) << std::hex << classId << " " << index;
    return value;
}

bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value) {
    return SvrSetPropValue(object, classId, index, &value);
}

uint32_t GetU32(VRtti* object, uint32_t classId, uint16_t index) {
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value)) << std::hex << classId << " " << index;
    return value;
}

bool SetU32(VRtti* object, uint32_t classId, uint16_t index, uint32_t value) {
    return SvrSetPropValue(object, classId, index, &value);
}

std::string GetText(VRtti* object, uint32_t classId, uint16_t index) {
    VString* string = nullptr;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &string));
    std::string text = string ? string->GetText() : "<none>";
    if (string) string->Release();
    return text;
}

bool SetText(VRtti* object, uint32_t classId, uint16_t index, const char* text) {
    VString* string = SvrCreateStringW(text, 0, -1);
    const bool set = SvrSetPropValue(object, classId, index, &string);
    if (string) string->Release();
    return set;
}

bool IsNull(double value) {
    return Bits(value) == 0xFFF8000000000000ull || Bits(value) == 0x7FF8000000000000ull;
}

uint64_t Bits(double value) {
    uint64_t bits;
    memcpy(&bits, &value, 8);
    return bits;
}

std::string PayloadOf(VXFormBase* node) {
    std::string bytes(node->GetPackedSize(), '\0');
    const uint16_t written = node->Pack(reinterpret_cast<uint8_t*>(&bytes[0]));
    EXPECT_EQ(written, bytes.size());
    return bytes;
}

uint32_t MemoryStream::Read(void* buffer, uint32_t length) {
    const size_t available = bytes_.size() - position_;
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(length, available));
    memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

bool MemoryStream::Write(const void* buffer, uint32_t length) {
    bytes_.append(static_cast<const char*>(buffer), length);
    return true;
}

XfEllipsoidPair TableEllipsoid(int index) {
    XfEllipsoidPair pair = {};
    XfGetEllipsoid(static_cast<int16_t>(index), &pair);
    return pair;
}

} // namespace gxtest
