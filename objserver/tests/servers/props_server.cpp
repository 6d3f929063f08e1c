// ostest_props.dll: a resident test class server with the shape family (every kind of
// property storage and custom operation), the flat-index classes and two enumerations, in one
// registration table as a class server of the system writes it.
#include "testclasses.h"
#include "props_strings.h"

#include "objserver/classdescription.h"
#include "objserver/classids.h"

#include <initializer_list>
#include <string.h>

namespace {

// Registration gets the address of this slot through gClassNodes, as it does for the three slots
// below. Each starts as null, and the GetMetaClass of the matching class returns whatever the slot
// holds at the time of the call.
VMetaClass* gShapeMeta = nullptr;
VMetaClass* gRecordMeta = nullptr;
VMetaClass* gLeafMeta = nullptr;
VMetaClass* gPlainMeta = nullptr;

// Data block of the kShape level.
struct ShapeData {
    VString* name;
    int32_t code;
};

// Data block of the kRecord level.
struct RecordData {
    // The rows of kRecordProperties find these fields by offset, so a field may move, but its type
    // and the flags of its row have to change together.
    int32_t objectId;
    double height;
    VString* note;
    double angles[4];
    uint32_t sampleCount; // growing array: count, then the pointer
    int32_t* samples;
    uint32_t serial;
    uint32_t style;
    // A plain pointer: the destructor of CTestRecord releases strings and samples but does not
    // touch owner or ghost.
    VObject* owner;
    int32_t kind;
    double doubledUnused;
    int32_t positive;
    int32_t watched;
    int32_t info;
    VString* point;
    uint32_t axes;
    VString* names[3];
    VObject* ghost;
};

// Root of the shape family. Derived classes override GetMetaClass and extend the data blocks,
// while Destroy, Copy, PropChanged and the call log are inherited from here.
class CTestShape : public VTestShape {
public:
    explicit CTestShape(uint32_t defaultFlag) {
        log_.defaultFlag = defaultFlag;
        shape_.code = 0;
    }

    bool Copy(VObject* source) override {
        // The comparison uses the virtual GetMetaClass, so a record does not copy from a leaf
        // although both run this code. It also has to come before the cast below, which relies on
        // the source being of the same class.
        if (!source || source->GetMetaClass() != GetMetaClass()) return false;
        shape_.code = static_cast<CTestShape*>(source)->shape_.code;
        return true;
    }
    // Works for the derived classes too, because the destructor is virtual. The destructor is
    // protected, so outside code has to end an object through Destroy.
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gShapeMeta; }

    // Name (string), then Code (4 bytes).
    bool Persist(VPersistStream* stream) override {
        if (stream->IsWriting()) {
            stream->WriteString(shape_.name);
            return stream->Write(&shape_.code, 4);
        }
        // Reading may hit an object that already has a name; without this Release the old string
        // would be lost when the pointer is overwritten.
        if (shape_.name) shape_.name->Release();
        shape_.name = stream->ReadString();
        return stream->Read(&shape_.code, 4) == 4;
    }

    // No row of the shape level asks for a custom operation, so get and set refuse here and
    // validation accepts every value.
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return false; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    // Counts the calls but keeps the arguments of the latest one only.
    void PropChanged(uint32_t classId, uint16_t index, uint32_t first, uint32_t count) override {
        ++log_.changedCalls;
        log_.changedClassId = classId;
        log_.changedIndex = index;
        log_.changedFirst = first;
        log_.changedCount = count;
    }
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    // Null means that the object has no block for that level. Property offsets count from the
    // address returned here.
    void* GetDataBlock(uint32_t classId) override { return classId == testids::kShape ? &shape_ : nullptr; }

    TestCallLog* Log() override { return &log_; }
    bool ResizeSamples(uint32_t) override { return false; }
    VObject* Impl() override { return this; }

protected:
    virtual ~CTestShape() {
        if (shape_.name) shape_.name->Release();
    }

    ShapeData shape_ = {};
    TestCallLog log_ = {};
};

class CTestRecord : public CTestShape {
public:
    // The record_ block is already zeroed when this body runs. Height, Scale and Style are then
    // set to their null values, because zero would be an ordinary value for them.
    explicit CTestRecord(uint32_t defaultFlag) : CTestShape(defaultFlag) {
        TySetNull(vtElev, &record_.height);
        TySetNull(vtReal, &scale_);
        // The row of Serial is read-only, and nothing else in this class writes the field, so a
        // reader can expect 77.
        record_.serial = 77;
        record_.style = kNullEnumValue;
    }

    VMetaClass* GetMetaClass() override { return gRecordMeta; }

    // The shape level, then Object ID, Height, Note, the samples as a count and values, Owner.
    bool Persist(VPersistStream* stream) override {
        // The base level comes first in both directions. Reading has to follow exactly the order
        // and sizes of writing, or each later field is taken from the wrong bytes.
        CTestShape::Persist(stream);
        if (stream->IsWriting()) {
            stream->Write(&record_.objectId, 4);
            stream->Write(&record_.height, 8);
            stream->WriteString(record_.note);
            // The count precedes the values so that the reader can size its array first. Three
            // samples are written as the count and then 12 bytes.
            stream->Count(record_.sampleCount);
            stream->Write(record_.samples, record_.sampleCount * 4);
            return stream->WriteObject(static_cast<VPersistent*>(record_.owner));
        }
        stream->Read(&record_.objectId, 4);
        stream->Read(&record_.height, 8);
        if (record_.note) record_.note->Release();
        record_.note = stream->ReadString();
        uint32_t count = stream->Count(1000);
        // The error check keeps a count that failed to read from replacing the present samples.
        // ResizeSamples fills the new array with its own numbers, which the stream then
        // overwrites.
        if (stream->GetError() == peNone && ResizeSamples(count)) stream->Read(record_.samples, count * 4);
        record_.owner = stream->ReadObject(testids::kShape);
        // The results of the single reads are not looked at; the error state of the stream at this
        // point is the answer for the whole level.
        return stream->GetError() == peNone;
    }

    // Serves the two rows that have no field in the block: Scale comes from scale_, and Doubled is
    // computed on each call, so a height of 2.5 gives 5. Any other class id or index returns false
    // and leaves out untouched.
    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        if (classId != testids::kRecord) return false;
        if (index == RecordProp::Scale)
            memcpy(out, &scale_, 8);
        else if (index == RecordProp::Doubled) {
            double doubled = record_.height * 2;
            memcpy(out, &doubled, 8);
        } else
            return false;
        return true;
    }
    bool SetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        // Counted before the test below, so refused calls show in the log as well. Doubled is
        // among the refused ones, as it has no stored value.
        ++log_.setCalls;
        if (classId != testids::kRecord || index != RecordProp::Scale) return false;
        memcpy(&scale_, values, 8);
        return true;
    }
    // Reads the first four bytes of values whatever the property is, so the caller must supply at
    // least that many. Only a negative Positive is rejected: -1 fails, 0 passes.
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        ++log_.validateCalls;
        int32_t value;
        memcpy(&value, values, 4);
        return !(classId == testids::kRecord && index == RecordProp::Positive && value < 0);
    }
    // Writes 42 to info even when the answer is 0, so info must always point to four writable
    // bytes. Only the Info property returns 7.
    int32_t GetPropInfo(uint32_t classId, uint16_t index, void* info) override {
        int32_t answer = 42;
        memcpy(info, &answer, 4);
        return classId == testids::kRecord && index == RecordProp::Info ? 7 : 0;
    }
    // Passing other ids to the base lets one record object hand out both its blocks: kRecord gives
    // record_, kShape gives shape_. A leaf adds no block, so asking it for kLeaf gives null.
    void* GetDataBlock(uint32_t classId) override {
        return classId == testids::kRecord ? &record_ : CTestShape::GetDataBlock(classId);
    }

    // Old values are not kept: a size of 3 always leaves 0, 1, 2, and a size of 0 leaves a null
    // pointer. The new array is allocated before the old one is deleted, so a throwing allocation
    // leaves the record unchanged.
    bool ResizeSamples(uint32_t n) override {
        int32_t* samples = n ? new int32_t[n] : nullptr;
        for (uint32_t i = 0; i < n; ++i)
            samples[i] = static_cast<int32_t>(i);
        delete[] record_.samples;
        record_.samples = samples;
        record_.sampleCount = n;
        return true;
    }

protected:
    ~CTestRecord() override {
        // Strings never assigned are still null from the zeroed block. The name belongs to the
        // shape level, whose destructor runs after this one.
        for (VString* s : {record_.note, record_.point, record_.names[0], record_.names[1], record_.names[2]})
            if (s) s->Release();
        delete[] record_.samples;
    }

    RecordData record_ = {};
    // Lies outside record_, so no block offset can reach it; this is why the Scale row uses
    // kBlockStart with custom get and set.
    double scale_ = 0;
};

// Differs from a record only in its meta class, which is enough for Copy to keep the two apart.
class CTestLeaf final : public CTestRecord {
public:
    using CTestRecord::CTestRecord;
    VMetaClass* GetMetaClass() override { return gLeafMeta; }
};

// An object of a class derived from VObject alone: it has no property operations.
class CTestPlain final : public VObject {
public:
    explicit CTestPlain(uint32_t) {}
    bool Copy(VObject* source) override { return source && source->GetMetaClass() == GetMetaClass(); }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gPlainMeta; }
};

// Make cannot serve this class, since it needs GetDataBlock and Impl from the shape family. The
// creation record is ignored.
VObject* MakePlain(uint32_t defaultFlag, void*) {
    return new CTestPlain(defaultFlag);
}

// The code is set through GetDataBlock because shape_ is protected, and that works for each class
// of the family. A null creation record leaves the code at 0.
template <typename T>
VObject* Make(uint32_t defaultFlag, void* creationRecord) {
    T* object = new T(defaultFlag);
    auto* ctor = static_cast<TestShapeCtor*>(creationRecord);
    if (ctor) static_cast<ShapeData*>(object->GetDataBlock(testids::kShape))->code = ctor->code;
    return object->Impl();
}

// Properties. Offsets are those of the data block of the declaring level.
constexpr PropDescriptor kShapeProperties[] = {
    {"Name", kLabelName, vtString, 0, offsetof(ShapeData, name), 0},
    {"Code", kLabelCode, vtInt, 0, offsetof(ShapeData, code), 0},
};
static_assert(RowsFitBlock(kShapeProperties, sizeof(ShapeData)), "shape properties");
constexpr PropertyTable<ShapeProp::Count> kShapeProps(kShapeProperties);

// GetProp, SetProp, ValidateProp and GetPropInfo compare indexes with RecordProp, so the rows must
// stay in that order. Angles and Names lie inside the block and give their lengths, 4 and 3;
// Samples gives 0 and points at its count field. For Style, Owner, Kind and Ghost the third entry
// is an enumeration or class id instead of a value type.
constexpr PropDescriptor kRecordProperties[] = {
    {"Object ID", kLabelIdentifier, vtSInt32, 0, offsetof(RecordData, objectId), 0},
    {"Height", kLabelHeight, vtElev, pfNotNull, offsetof(RecordData, height), 0},
    {"Note", kLabelNote, vtString, 0, offsetof(RecordData, note), 0},
    {"Angles", kLabelAngles, vtAngle, pfArray, offsetof(RecordData, angles), 4},
    {"Samples", kLabelSamples, vtSInt32, pfArray, offsetof(RecordData, sampleCount), 0},
    {"Serial", kLabelSerial, vtUInt32, pfReadOnly, offsetof(RecordData, serial), 0},
    {"Style", kLabelStyle, testids::kStyleEnum, pfEnum, offsetof(RecordData, style), 0},
    {"Owner", kLabelOwner, testids::kShape, pfObject, offsetof(RecordData, owner), 0},
    {"Kind", kLabelKind, testids::kShape, pfClassId, offsetof(RecordData, kind), 0},
    {"Scale", kLabelScale, vtScaleF, pfCustomGet | pfCustomSet, kBlockStart, 0},
    {"Doubled", kLabelDoubled, vtReal, pfCustomGet, kBlockStart, 0},
    {"Positive", kLabelPositive, vtSInt32, pfCustomValidate, offsetof(RecordData, positive), 0},
    {"Watched", kLabelWatched, vtInt, pfNotify, offsetof(RecordData, watched), 0},
    {"Info", kLabelInfo, vtInt, pfHasInfo, offsetof(RecordData, info), 0},
    {"Point", kLabelPoint, vtString, pfFlag512 | pfPointIdCategory, offsetof(RecordData, point), 0},
    {"Axes", kLabelAxes, 0x7EFF, pfEnum, offsetof(RecordData, axes), 0},
    {"Names", kLabelNames, vtString, pfArray, offsetof(RecordData, names), 3},
    {"Ghost", kLabelGhost, testids::kNeverRegistered, pfObject, offsetof(RecordData, ghost), 0},
};
static_assert(RowsFitBlock(kRecordProperties, sizeof(RecordData)), "record properties");
constexpr PropertyTable<RecordProp::Count> kRecordProps(kRecordProperties);

// Levels whose classes make no objects: their blocks exist only as layouts.
struct TwoData {
    double first;
    double second;
};
// Offsets start again at 0 for this level, though its class derives from kTwo: third is at 0,
// fourth at 8, fifth at 16.
struct ThreeData {
    double third;
    double fourth;
    double fifth;
};
// CTestPlain holds no such block even though its objects can be created; the struct only supplies
// the offset for the Only row.
struct PlainData {
    int32_t only;
};
constexpr PropDescriptor kTwoProperties[] = {
    {"First", kLabelFirst, vtReal, 0, offsetof(TwoData, first), 0},
    {"Second", kLabelSecond, vtReal, 0, offsetof(TwoData, second), 0},
};
constexpr PropertyTable<2> kTwoProps(kTwoProperties);
constexpr PropDescriptor kThreeProperties[] = {
    {"Third", kLabelThird, vtReal, 0, offsetof(ThreeData, third), 0},
    {"Fourth", kLabelFourth, vtReal, pfArray, offsetof(ThreeData, fourth), 0},
    {"Fifth", kLabelFifth, vtReal, pfNotNull, offsetof(ThreeData, fifth), 0},
};
constexpr PropertyTable<3> kThreeProps(kThreeProperties);
constexpr PropDescriptor kPlainProperties[] = {{"Only", kLabelOnly, vtInt, 0, offsetof(PlainData, only), 0}};
constexpr PropertyTable<1> kPlainProps(kPlainProperties);

// The public flag lets classes of another server, such as VTestCircle in ostest_derived, use this
// class as their base. VTestRecord below goes without it, so VTestBadBase there must be left out.
ClassDescriptor gShape = DescribeClass(testids::kShape, ClassId::VRtti, "VTestShape", kDescShape,
                                       Make<CTestShape>, kShapeProps, cfPublic);
ClassDescriptor gRecord = DescribeClass(testids::kRecord, testids::kShape, "VTestRecord", kDescRecord,
                                        Make<CTestRecord>, kRecordProps);
ClassDescriptor gLeaf =
    DescribeClass(testids::kLeaf, testids::kRecord, "VTestLeaf", kDescLeaf, Make<CTestLeaf>);
ClassDescriptor gTwo = DescribeClass(testids::kTwo, ClassId::VRtti, "VTestTwo", kDescTwo, nullptr, kTwoProps);
ClassDescriptor gThree =
    DescribeClass(testids::kThree, testids::kTwo, "VTestThree", kDescThree, nullptr, kThreeProps);
ClassDescriptor gPlain =
    DescribeClass(testids::kPlain, ClassId::VObject, "VTestPlain", kDescPlain, MakePlain, kPlainProps);

// The labels run parallel to the names in the descriptor below, so a new value needs an entry in
// both, at the same position.
const uint16_t kStyleLabels[] = {kValuePlain, kValueBold, kValueItalic};
// The derived server describes the same enumeration id as ImpostorStyle; whichever server is
// listed first provides the one that stays.
const EnumDescriptor gStyle = {testids::kStyleEnum,       "TestStyle",  kDescStyle,
                               "tsPlain|tsBold|tsItalic", kStyleLabels, 0};
const uint16_t kAxesLabels[] = {kValueCartesian, kValueGeographic};
const EnumDescriptor gAxes = {testids::kAxesEnum, "TestAxes",  kDescAxes,
                              "xcsXYZ|xcsLLH",    kAxesLabels, kValueNone};

// The registration table, in the order the server introduces its classes; the list handed
// over runs the other way (Plain first), so the shape family needs several passes.
EnumRegNode gEnumNodes[] = {{nullptr, &gStyle}, {nullptr, &gAxes}};
// A class that makes objects needs a slot here, because its GetMetaClass reads it. VTestTwo and
// VTestThree have no factory and pass null.
ClassRegNode gClassNodes[] = {
    {nullptr, &gShapeMeta, &gShape}, {nullptr, &gRecordMeta, &gRecord}, {nullptr, &gLeafMeta, &gLeaf},
    {nullptr, nullptr, &gTwo},       {nullptr, nullptr, &gThree},       {nullptr, &gPlainMeta, &gPlain},
};

SvrClassServerTable gServer(0, gEnumNodes, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
