// betest_objects.dll: the survey-thing class of the tree grid's tests, its properties kept in
// one data block.
#include "gridtest_objects.h"

#include <stddef.h>
#include <string.h>

#include "objserver/objserver.h"

namespace {

using namespace gridtest;

// Serves two test classes and one enumeration through GetClassServerInfo, which fills the caller's
// info from a table of static descriptors. Each class node leads to a descriptor, and that to a
// factory and a property list. Every property but Code is described by a type and an offset into
// the block that GetDataBlock returns; Code goes through GetProp and SetProp. A struct's layout,
// its descriptors and the header's property indexes therefore have to change together.
VMetaClass* gThingMeta = nullptr;

struct ThingData {
    double distance;
    VString* name;
    uint32_t mount;
    int32_t active;
    int32_t serial;
    VObject* partner;
    double heights[3];
    // kWhen gives only the offset of whenDate, so whenTime has to follow it directly.
    int32_t whenDate; // DATETIME: the date, then the time
    uint32_t whenTime;
    uint32_t fix;
    double origin[3];
};

class CThing final : public VRtti {
public:
    CThing() {
        // Zero is a valid distance, so the zeroed block is not enough: these members need the null
        // of their type. active stays 0, and name and partner stay null pointers.
        TySetNull(vtDist, &data_.distance);
        data_.mount = kNullEnumValue;
        data_.serial = 17; // read-only: the instrument says so
        for (double& height : data_.heights)
            TySetNull(vtDist, &height);
        TySetNull(vtDate, &data_.whenDate);
        TySetNull(vtTime, &data_.whenTime);
        TySetNull(vtGpsSecond, &data_.fix);
        for (double& coordinate : data_.origin)
            TySetNull(vtDist, &coordinate);
    }
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        if (data_.name) data_.name->Release();
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gThingMeta; }
    bool Persist(VPersistStream*) override { return false; }
    // Answers for Code alone, the one property whose descriptor asks for a custom read.
    bool GetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, void* out) override {
        if (classId != kThingClass || index != tpCode) return false;
        memcpy(out, &code_, sizeof code_);
        return true;
    }
    // The code 13 cannot be stored: the write fails after the value was accepted.
    bool SetProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        int32_t code;
        memcpy(&code, values, sizeof code);
        // A refused write leaves code_ as it was. ValidateProp lets 13 pass, so the failure shows
        // up only here.
        if (classId != kThingClass || index != tpCode || code == 13) return false;
        code_ = code;
        return true;
    }
    // A distance is never negative; a date and time is not before 2000.
    bool ValidateProp(uint32_t classId, uint16_t index, uint32_t, uint32_t, const void* values) override {
        // A date and time begins with its day, so the first four bytes suffice: 7299 is refused,
        // 7300 and null pass.
        if (classId == kThingClass && index == tpWhen) {
            int32_t day;
            memcpy(&day, values, sizeof day);
            return TyIsNull(vtDate, &day) || day >= kFirstWhenDay;
        }
        if (classId != kThingClass || index != tpDistance) return true;
        double value;
        memcpy(&value, values, sizeof value);
        // Null is tested apart from the range so that a distance can be cleared: null and 0 pass,
        // -0.5 does not.
        return TyIsNull(vtDist, &value) || value >= 0;
    }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override { return classId == kThingClass ? &data_ : nullptr; }

private:
    ThingData data_ = {};
    int32_t code_ = 1;
};

VObject* MakeThing(uint32_t, void*) {
    return new CThing;
}

VMetaClass* gRecordMeta = nullptr;

// Mirrors the block of level 0x4401; reserved is there to keep the two members after it at their
// offsets.
struct DBLevel {
    uint32_t reserved;
    int32_t objectId;
    VObject* database;
};
struct RecordData {
    double offset;
    int32_t station;
};

class CRecord final : public VRtti {
public:
    CRecord() {
        db_.objectId = INT32_MIN;
        TySetNull(vtDist, &data_.offset);
        data_.station = INT32_MIN;
    }
    bool Copy(VObject*) override { return false; }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gRecordMeta; }
    bool Persist(VPersistStream*) override { return false; }
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return false; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t classId) override {
        // A record has two blocks, one for its own class and one for level 0x4401, so the class id
        // decides which offsets apply.
        if (classId == kRecordClass) return &data_;
        return classId == 0x4401 ? &db_ : nullptr;
    }

private:
    DBLevel db_ = {};
    RecordData data_ = {};
};

VObject* MakeRecord(uint32_t, void*) {
    return new CRecord;
}

const PropDescriptor kDistance = {
    "Distance", kLabelDistance, vtDist, pfCustomValidate, uint16_t(offsetof(ThingData, distance)), 0};
const PropDescriptor kName = {"Name", kLabelName, vtString, 0, uint16_t(offsetof(ThingData, name)), 0};
const PropDescriptor kMount = {"Mount", kLabelMount, kMountEnum, pfEnum, uint16_t(offsetof(ThingData, mount)),
                               0};
const PropDescriptor kActive = {"Active", kLabelActive, vtBool, 0, uint16_t(offsetof(ThingData, active)), 0};
const PropDescriptor kSerial = {
    "Serial", kLabelSerial, vtInt, pfReadOnly, uint16_t(offsetof(ThingData, serial)), 0};
const PropDescriptor kPartner = {
    "Partner", kLabelPartner, kThingClass, pfObject, uint16_t(offsetof(ThingData, partner)), 0};
const PropDescriptor kHeights = {
    "Heights", kLabelHeights, vtDist, pfArray, uint16_t(offsetof(ThingData, heights)), 3};
// The offset 0 is no place in ThingData: the value is kept in code_, outside the block.
const PropDescriptor kCode = {"Code", kLabelCode, vtInt, pfCustomGet | pfCustomSet, 0, 0};
const PropDescriptor kWhen = {
    "When", kLabelWhen, vtDateTime, pfCustomValidate, uint16_t(offsetof(ThingData, whenDate)), 0};
const PropDescriptor kFix = {"Fix", kLabelFix, vtGpsSecond, 0, uint16_t(offsetof(ThingData, fix)), 0};
const PropDescriptor kOrigin = {"Origin", kLabelOrigin, vtXYZ, 0, uint16_t(offsetof(ThingData, origin)), 0};
// The position is the property index: kCode is entry 7, as tpCode is, and kWhen entry 8, as tpWhen
// is. A new property needs the same place in ThingProperty, and gThing repeats the length, 11.
const PropDescriptor* const kThingProps[] = {&kDistance, &kName, &kMount, &kActive, &kSerial, &kPartner,
                                             &kHeights,  &kCode, &kWhen,  &kFix,    &kOrigin};

const PropDescriptor kOffset = {"Offset", kLabelOffset, vtDist, 0, uint16_t(offsetof(RecordData, offset)), 0};
const PropDescriptor kStation = {
    "Station", kLabelStation, kRecordClass, pfClassId, uint16_t(offsetof(RecordData, station)), 0};
const PropDescriptor* const kRecordProps[] = {&kOffset, &kStation};
ClassDescriptor gRecord = {kRecordClass, 0, 0x4401, 0, "VSurveyRecord", kDescRecord, 0, MakeRecord,
                           kRecordProps, 2};

ClassDescriptor gThing = {kThingClass, 0, 0x0102,    0,           "VSurveyThing",
                          kDescThing,  0, MakeThing, kThingProps, 11};

// In the order of the names in gMount: entry 1, kValuePole, labels smPole.
const uint16_t kMountLabels[] = {kValueTripod, kValuePole, kValueRover};
const EnumDescriptor gMount = {kMountEnum, "SurveyMount", kDescMount, "smTripod|smPole|smRover", kMountLabels,
                               0};

EnumRegNode gEnumNodes[] = {{nullptr, &gMount}};
// The nodes hold the addresses of gThingMeta and gRecordMeta, not their values, so that the
// metaclasses can be filled in later; GetMetaClass returns null until then.
ClassRegNode gClassNodes[] = {{nullptr, &gThingMeta, &gThing}, {nullptr, &gRecordMeta, &gRecord}};
SvrClassServerTable gServer(0, gEnumNodes, gClassNodes);

} // namespace

// C linkage keeps C++ mangling out of the exported name.
extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}
