// Helpers of the GPS and road record tests.
#include "family_support.h"

#include "objserver/objserver.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace rstest {

namespace {

// A byte stream in memory: writes append, reads run from the start.
class MemoryStream final : public VStream {
public:
    // Gives fewer bytes than asked at the end, and 0 once all are read. The position never passes
    // the size, so the subtraction cannot wrap.
    uint32_t Read(void* buffer, uint32_t n) override {
        uint32_t available = static_cast<uint32_t>(bytes.size()) - position;
        uint32_t count = n < available ? n : available;
        memcpy(buffer, bytes.data() + position, count);
        position += count;
        return count;
    }
    bool Write(const void* buffer, uint32_t n) override {
        const uint8_t* from = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), from, from + n);
        return true;
    }

    std::vector<uint8_t> bytes;
    uint32_t position = 0;
};

struct PersistStreamDeleter {
    void operator()(VPersistStream* stream) const {
        if (stream) stream->Destroy();
    }
};
using OwnedStream = std::unique_ptr<VPersistStream, PersistStreamDeleter>;

// The writer is destroyed on return, while the bytes stay with the caller for a reader to use.
bool WriteRecord(VRecBase* record, MemoryStream* bytes) {
    OwnedStream writer(SvrCreatePersistStream(bytes, true));
    return writer && writer->WriteObject(record) && writer->GetError() == 0;
}

std::string RealText(double value) {
    if (objsvr::IsNullReal(value)) return "null";
    char text[40];
    // The longest result, such as -1.7976931348623157e+308, has 24 characters and fits. Seventeen
    // digits tell any two different doubles apart.
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string ValueText(VRtti* object, uint32_t classId, uint16_t index, uint32_t type, bool isEnum) {
    // Must come before the switch: an enumeration's type number is the enumeration's id, not a
    // value type, and could be taken for one.
    if (isEnum) return std::to_string(GetInt(object, classId, index));
    switch (TyGetBaseType(type)) {
    case vtString: {
        std::string text = GetText(object, classId, index);
        return text == "<null>" || text.empty() ? "<null>" : "\"" + text + "\"";
    }
    case vtReal:
        return RealText(GetReal(object, classId, index));
    case vtLLH:
    case vtXYZ: {
        double parts[3] = {0, 0, 0};
        EXPECT_TRUE(SvrGetPropValue(object, classId, index, parts));
        return RealText(parts[0]) + " " + RealText(parts[1]) + " " + RealText(parts[2]);
    }
    default:
        return std::to_string(GetInt(object, classId, index));
    }
}

} // namespace

Owned<VVQXInfo> Layout(const LineSettings& settings) {
    return rctest::UnitLayout(settings.vqxType, settings.coordOrder, settings.distanceUnit,
                              settings.angleUnit);
}

Owned<VRecBase> Parsed(uint32_t classId, const std::string& line, const LineSettings& settings) {
    Owned<VVQXInfo> layout = Layout(settings);
    return rctest::Parsed(classId, line, layout.get());
}

std::string Format(VRecBase* record, const LineSettings& settings) {
    Owned<VVQXInfo> layout = Layout(settings);
    // Calls the overload that takes a layout pointer, not this function again.
    return Format(record, layout.get());
}

// The flat index runs through all levels of the class. Each line carries the level's class id and
// its own index, so properties of the same name stay apart.
std::string Values(VRtti* object) {
    VMetaClass* meta = object ? object->GetMetaClass() : nullptr;
    if (!meta) return "<no object>";
    std::string text;
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level = nullptr;
        uint16_t index = 0;
        if (!meta->ResolveFlatIndex(flat, &level, &index)) continue;
        uint32_t classId = level->GetId();
        char name[32];
        snprintf(name, sizeof name, "%04X:%u=", static_cast<unsigned>(classId), index);
        text += name +
                ValueText(object, classId, index, level->GetPropType(index), level->IsPropEnum(index)) + "\n";
    }
    return text;
}

Owned<VRecBase> StoredAndReadBack(VRecBase* record) {
    MemoryStream bytes;
    if (!WriteRecord(record, &bytes)) return nullptr;
    OwnedStream reader(SvrCreatePersistStream(&bytes, false));
    if (!reader) return nullptr;
    VPersistent* object = reader->ReadObject(ClassId::VRecBase);
    // Owned before the error check, so an object from a failed read is still released. Bytes left
    // unread also count as a failure: the object must read exactly what it wrote.
    Owned<VRecBase> copy(static_cast<VRecBase*>(object));
    if (reader->GetError() != 0 || bytes.position != bytes.bytes.size()) return nullptr;
    return copy;
}

// Skips 33 bytes. A two-character derivation code would make the base level 30 bytes long and
// leave its last two at the front of the result.
std::string OwnStoredBytes(VRecBase* record) {
    // The stream's object tag and class id, then the record base level.
    const size_t skipped = 5 + 28;
    MemoryStream bytes;
    if (!WriteRecord(record, &bytes) || bytes.bytes.size() < skipped) return "<not stored>";
    return std::string(bytes.bytes.begin() + skipped, bytes.bytes.end());
}

// A failed ASSERT returns only from this function; the calling test goes on.
void SetValuesOffTheLine(VRecBase* record) {
    VMetaClass* meta = record->GetMetaClass();
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level = nullptr;
        uint16_t index = 0;
        ASSERT_TRUE(meta->ResolveFlatIndex(flat, &level, &index));
        std::string name = level->GetPropName(index);
        // In VRecGPSObs this takes the point ids at indexes 0 and 1 but not those at 10 and 11,
        // which have no category.
        if (level->GetPropCategory(index) == 8 && level->GetPropType(index) == vtString) {
            EXPECT_TRUE(SetText(record, level->GetId(), index, "W9"));
        }
        // Found by name, as the property's index differs between classes; VRecGPSPosition calls it
        // "View".
        if (name == "Record View" || name == "View") {
            EXPECT_TRUE(SetInt(record, level->GetId(), index, 1));
        }
    }
}

// The value goes by untyped address, so the property must be one that holds a double; an integer
// property needs SetInt.
bool SetReal(VRtti* object, uint32_t classId, uint16_t index, double value) {
    return SvrSetPropValue(object, classId, index, &value);
}

bool SetInt(VRtti* object, uint32_t classId, uint16_t index, int32_t value) {
    return SvrSetPropValue(object, classId, index, &value);
}

} // namespace rstest
