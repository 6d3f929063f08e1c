// Objects and property access on the test records of ostest_props.dll: storage of every kind,
// ranges, read-only and not-null properties, the custom operations, strings and creation.
#include "support.h"

#include "objserver/propvalues.h"

#include <gtest/gtest.h>
#include <memory>
#include <string.h>
#include <windows.h>

namespace {

using ostest::RecordingHook;

// Writes and reads properties of live test objects through the server's functions, and checks the
// values, the reference counts and the messages sent. Each Properties test gets a new Record
// object with code 12 and a hook that records property-set messages. Set and Get work on the
// Record level, while tests of other levels, ranges and lists call the server directly. The
// Objects tests at the end make their own objects and use no fixture.
class Properties : public testing::Test {
protected:
    void SetUp() override {
        TestShapeCtor ctor = {{0}, 12};
        object_ = static_cast<VTestShape*>(SvrCreateObject(testids::kRecord, &ctor));
        // When this fails, gtest skips the test body but still runs TearDown. object_ is null
        // then, which SvrDeleteObject accepts.
        ASSERT_TRUE(object_);
        ASSERT_TRUE(SvrAddHook(&hook_, hmPropSet));
    }
    void TearDown() override {
        // The hook is a member of the fixture, so it must be unregistered before the fixture is
        // destroyed. Taking it out first also keeps it out of the deletion.
        SvrRemoveHook(&hook_, hmPropSet);
        SvrDeleteObject(object_);
    }

    // value is the address of the value. For a string or an object that is the address of the
    // pointer, not the pointer itself.
    bool Set(uint16_t index, const void* value) {
        return SvrSetPropValue(object_, testids::kRecord, index, value);
    }
    bool Get(uint16_t index, void* value) { return SvrGetPropValue(object_, testids::kRecord, index, value); }
    // Counts from SetUp on, so a test must allow for the writes that prepare its values.
    size_t PropSetCount() const { return hook_.DataOf(hmPropSet).size(); }

    VTestShape* object_ = nullptr;
    RecordingHook hook_;
};

TEST_F(Properties, SingleValuesOfEveryStorage) {
    int32_t id = 4711;
    double height = 102.375;
    uint32_t style = 2;
    // The object serves as its own owner. That spares a second object and fits the property's
    // type, since a Record is a Shape.
    VObject* owner = object_;
    int32_t kind = testids::kLeaf;
    ASSERT_TRUE(Set(RecordProp::ObjectId, &id));
    ASSERT_TRUE(Set(RecordProp::Height, &height));
    ASSERT_TRUE(Set(RecordProp::Style, &style));
    ASSERT_TRUE(Set(RecordProp::Owner, &owner));
    ASSERT_TRUE(Set(RecordProp::Kind, &kind));
    int32_t idOut = 0, kindOut = 0;
    double heightOut = 0;
    uint32_t styleOut = 0;
    VObject* ownerOut = nullptr;
    ASSERT_TRUE(Get(RecordProp::ObjectId, &idOut));
    ASSERT_TRUE(Get(RecordProp::Height, &heightOut));
    ASSERT_TRUE(Get(RecordProp::Style, &styleOut));
    ASSERT_TRUE(Get(RecordProp::Owner, &ownerOut));
    ASSERT_TRUE(Get(RecordProp::Kind, &kindOut));
    EXPECT_EQ(idOut, 4711);
    EXPECT_EQ(heightOut, 102.375);
    EXPECT_EQ(styleOut, 2u);
    EXPECT_EQ(ownerOut, owner);
    EXPECT_EQ(kindOut, int32_t(testids::kLeaf));
    // One message for each of the five writes; the reads add none.
    EXPECT_EQ(PropSetCount(), 5u);

    int32_t code = 0;
    // A property is addressed by the class that declares it and its index there, so Code is asked
    // for at the Shape level although the object is a Record.
    EXPECT_TRUE(SvrGetPropValue(object_, testids::kShape, ShapeProp::Code, &code))
        << "a base level's property";
    EXPECT_EQ(code, 12) << "the creation record's code";
}

TEST_F(Properties, ReadOnlyAndNotNullAreRefused) {
    uint32_t serial = 5;
    EXPECT_FALSE(Set(RecordProp::Serial, &serial));
    // serial still holds the refused 5, so reading 77 shows both that the write stored nothing and
    // that the read filled the variable.
    ASSERT_TRUE(Get(RecordProp::Serial, &serial));
    EXPECT_EQ(serial, 77u);

    double height = 3.5, null;
    // The null is made for vtElev because that is the type of Height.
    TySetNull(vtElev, &null);
    ASSERT_TRUE(Set(RecordProp::Height, &height));
    // Validation gives the same refusal as the write without trying to store anything.
    EXPECT_FALSE(SvrValidatePropValue(object_, testids::kRecord, RecordProp::Height, &null));
    EXPECT_FALSE(Set(RecordProp::Height, &null));
    ASSERT_TRUE(Get(RecordProp::Height, &height));
    EXPECT_EQ(height, 3.5) << "a refused write stores nothing";
    EXPECT_EQ(PropSetCount(), 1u) << "and sends nothing";
}

TEST_F(Properties, ASingleValueIsOnlyElementZeroOfOne) {
    // Two elements, so that the range of two has real memory behind it and is refused for its
    // extent, not for its buffer.
    int32_t values[2] = {1, 2};
    // A single value behaves as an array of size 1. In 32 bits 0xFFFFFFFF + 1 wraps to 0, so a
    // check of the sum alone would let that range through. An empty range is refused too.
    struct Range {
        uint32_t first, count;
        bool valid;
    } ranges[] = {{0, 1, true}, {1, 1, false}, {0, 2, false}, {0xFFFFFFFF, 1, false}, {0, 0, false}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.first << " " << r.count);
        // Writing, reading and announcing must accept the same ranges, so all three are held
        // against one expected answer.
        EXPECT_EQ(
            SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::ObjectId, r.first, r.count, values),
            r.valid);
        EXPECT_EQ(
            SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::ObjectId, r.first, r.count, values),
            r.valid);
        EXPECT_EQ(SvrSendSetMessage(object_, testids::kRecord, RecordProp::ObjectId, r.first, r.count),
                  r.valid);
    }
    EXPECT_EQ(SvrGetArraySize(object_, testids::kRecord, RecordProp::ObjectId), 1u);
}

TEST_F(Properties, FixedArrayRanges) {
    const double angles[4] = {0.1, 0.2, 0.3, 0.4};
    ASSERT_TRUE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 0, 4, angles));
    const double replacement[2] = {1.5, 2.5};
    // Replaces elements 1 and 2. The read of the whole array below shows that 0 and 3 kept their
    // values.
    ASSERT_TRUE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 1, 2, replacement));
    double out[4] = {};
    ASSERT_TRUE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 0, 4, out));
    EXPECT_EQ(out[0], 0.1);
    EXPECT_EQ(out[1], 1.5);
    EXPECT_EQ(out[2], 2.5);
    EXPECT_EQ(out[3], 0.4);

    // 3 + 2 = 5 passes the size of 4, although element 3 itself exists.
    EXPECT_FALSE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 3, 2, replacement));
    EXPECT_FALSE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 4, 1, out));
    // 2 + 0xFFFFFFFF wraps to 1, which would look like an end inside the array.
    EXPECT_FALSE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 2, 0xFFFFFFFF, out))
        << "a range whose end passes 32 bits";
    EXPECT_FALSE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Angles, 1, 0, replacement))
        << "a count of 0";
    EXPECT_EQ(SvrGetArraySize(object_, testids::kRecord, RecordProp::Angles), 4u);
}

TEST_F(Properties, GrowingArraysUseTheirCountWord) {
    EXPECT_EQ(SvrGetArraySize(object_, testids::kRecord, RecordProp::Samples), 0u);
    int32_t out[3] = {};
    // A new object has no samples, so even element 0 is out of range.
    EXPECT_FALSE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Samples, 0, 1, out));
    ASSERT_TRUE(object_->ResizeSamples(5));
    EXPECT_EQ(SvrGetArraySize(object_, testids::kRecord, RecordProp::Samples), 5u);
    ASSERT_TRUE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Samples, 2, 3, out));
    // Each new sample holds its own index, so a read from element 2 gives 2, 3, 4.
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 4);
    int32_t values[2] = {-7, -8};
    // Writing does not grow the array: 4 + 2 = 6 passes the size of 5. The size is changed through
    // the object, here by ResizeSamples.
    EXPECT_FALSE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Samples, 4, 2, values));
    ASSERT_TRUE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Samples, 4, 1, values));
    ASSERT_TRUE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Samples, 4, 1, out));
    EXPECT_EQ(out[0], -7);
}

TEST_F(Properties, StringsAreReferencesOwnedByTheObject) {
    // The new string starts with one reference, which belongs to the test and is released at the
    // end.
    VString* note = SvrCreateStringW("Check shot", 0, -1);
    ASSERT_TRUE(Set(RecordProp::Note, &note));
    EXPECT_EQ(note->GetRefCount(), 2) << "the object keeps a reference of its own";

    VString* held = SvrCreateStringW("old", 0, -1);
    held->AddRef(); // one for the slot, one to watch it
    VString* slot = held;
    // A read releases the string that the slot holds and puts the new one in its place. A slot
    // must therefore hold null or a valid string before the call, never an uninitialised pointer.
    ASSERT_TRUE(Get(RecordProp::Note, &slot));
    EXPECT_EQ(slot, note);
    EXPECT_EQ(held->GetRefCount(), 1) << "the string the slot held was released";
    // The three are the test's, the object's and the slot's.
    EXPECT_EQ(note->GetRefCount(), 3) << "the reader got a reference of its own";
    slot->Release();
    held->Release();

    VString* replacement = SvrCreateStringW("Resection", 0, -1);
    ASSERT_TRUE(Set(RecordProp::Note, &replacement));
    // The slot's reference went above and the object's goes with the replacement, which leaves the
    // test's own.
    EXPECT_EQ(note->GetRefCount(), 1) << "the old value was given up";
    VString* none = nullptr;
    // Writing a null pointer is a valid write that clears the property and releases the string it
    // held.
    ASSERT_TRUE(Set(RecordProp::Note, &none));
    EXPECT_EQ(replacement->GetRefCount(), 1);
    VString* read = nullptr;
    ASSERT_TRUE(Get(RecordProp::Note, &read));
    EXPECT_EQ(read, nullptr);
    note->Release();
    replacement->Release();

    VString* names[3] = {SvrCreateStringW("A", 0, -1), SvrCreateStringW("B", 0, -1), nullptr};
    ASSERT_TRUE(SvrSetPropArrayRange(object_, testids::kRecord, RecordProp::Names, 0, 3, names));
    // Starts as nulls because the read releases what it finds in the slots.
    VString* namesOut[2] = {};
    ASSERT_TRUE(SvrGetPropArrayRange(object_, testids::kRecord, RecordProp::Names, 1, 2, namesOut));
    EXPECT_STREQ(namesOut[0]->GetText(), "B");
    EXPECT_EQ(namesOut[1], nullptr);
    // Only B brought a reference with it; the null in the second slot has nothing to release.
    namesOut[0]->Release();
    names[0]->Release();
    names[1]->Release();
}

TEST_F(Properties, CustomGetAndSetGoThroughTheObject) {
    double scale = 0.9996;
    ASSERT_TRUE(Set(RecordProp::Scale, &scale));
    // The log counts calls of the object's custom set, so 1 shows that the write went through it.
    EXPECT_EQ(object_->Log()->setCalls, 1u);
    double out = 0;
    ASSERT_TRUE(Get(RecordProp::Scale, &out));
    EXPECT_EQ(out, 0.9996);
}

TEST_F(Properties, ACustomGetWithoutCustomSetStoresNothingAnswersTrueAndAnnounces) {
    double height = 10.0;
    ASSERT_TRUE(Set(RecordProp::Height, &height));
    double doubled = 99.0;
    EXPECT_TRUE(Set(RecordProp::Doubled, &doubled));
    EXPECT_EQ(object_->Log()->setCalls, 0u);
    ASSERT_TRUE(Get(RecordProp::Doubled, &doubled));
    // Twice the height of 10.0, worked out at the read. The 99.0 that was written left no trace.
    EXPECT_EQ(doubled, 20.0);
    ASSERT_TRUE(Get(RecordProp::Height, &height));
    EXPECT_EQ(height, 10.0);
    // One message belongs to Height, the other to the write that stored nothing. A receiver cannot
    // conclude from the message that the value changed.
    EXPECT_EQ(PropSetCount(), 2u) << "message 5 still goes out";
}

TEST_F(Properties, CustomValidationRefusesAndStoresNothing) {
    int32_t value = 5;
    ASSERT_TRUE(Set(RecordProp::Positive, &value));
    value = -1;
    EXPECT_FALSE(SvrValidatePropValue(object_, testids::kRecord, RecordProp::Positive, &value));
    EXPECT_FALSE(Set(RecordProp::Positive, &value));
    ASSERT_TRUE(Get(RecordProp::Positive, &value));
    EXPECT_EQ(value, 5);
    // Validation ran for the accepted write of 5, for the direct check and for the refused write.
    EXPECT_EQ(object_->Log()->validateCalls, 3u);
}

TEST_F(Properties, NotifyCallsPropChangedBeforeTheMessage) {
    uint32_t changedWhenAnnounced = 99;
    // Copies the call count at the moment the message arrives: 1 means that the object was told
    // first, 0 would mean the opposite order. The action refers to a local variable, so it must
    // not run after the test body has ended.
    hook_.action = [&](uint32_t, void*) { changedWhenAnnounced = object_->Log()->changedCalls; };
    int32_t value = 3;
    ASSERT_TRUE(Set(RecordProp::Watched, &value));
    // A reference to the live log, so the check after the second write sees the current count.
    const TestCallLog& log = *object_->Log();
    EXPECT_EQ(log.changedCalls, 1u);
    EXPECT_EQ(log.changedClassId, testids::kRecord);
    EXPECT_EQ(log.changedIndex, RecordProp::Watched);
    EXPECT_EQ(log.changedFirst, 0u);
    EXPECT_EQ(log.changedCount, 1u);
    EXPECT_EQ(changedWhenAnnounced, 1u);
    ASSERT_TRUE(Set(RecordProp::ObjectId, &value));
    EXPECT_EQ(log.changedCalls, 1u) << "only properties that ask for it";
}

TEST_F(Properties, InformationOnlyForPropertiesThatHaveIt) {
    int32_t info = 0;
    EXPECT_EQ(SvrGetPropInfo(object_, testids::kRecord, RecordProp::Info, &info), 7);
    EXPECT_EQ(info, 42);
    // The output pointer is good here, so the -1 is due to the property. In the next line it is
    // the other way round.
    EXPECT_EQ(SvrGetPropInfo(object_, testids::kRecord, RecordProp::Watched, &info), -1);
    EXPECT_EQ(SvrGetPropInfo(object_, testids::kRecord, RecordProp::Info, nullptr), -1);
}

TEST_F(Properties, PropertiesThatKeptNoTargetCanStillBeReadAndWritten) {
    uint32_t axes = 1;
    ASSERT_TRUE(Set(RecordProp::Axes, &axes));
    VObject* ghost = object_;
    ASSERT_TRUE(Set(RecordProp::Ghost, &ghost));
    // Both outputs are cleared first, so the values compared below must come from the object.
    axes = 0;
    ghost = nullptr;
    ASSERT_TRUE(Get(RecordProp::Axes, &axes));
    ASSERT_TRUE(Get(RecordProp::Ghost, &ghost));
    EXPECT_EQ(axes, 1u);
    EXPECT_EQ(ghost, object_);
}

TEST_F(Properties, AccessThatCannotFindThePropertyFails) {
    int32_t value = 1;
    VTestShape* shape = static_cast<VTestShape*>(SvrCreateObject(testids::kShape, nullptr));
    ASSERT_TRUE(shape);
    // A Shape lacks the Record level. An object can be reached at its own class and at the classes
    // above it, not at those below.
    EXPECT_FALSE(SvrSetPropValue(shape, testids::kRecord, RecordProp::ObjectId, &value))
        << "not a kind of the level";
    SvrDeleteObject(shape);
    EXPECT_FALSE(SvrGetPropValue(object_, testids::kRecord, RecordProp::Count, &value)) << "beyond the level";
    // Two has a property 0, but the object is not a kind of Two.
    EXPECT_FALSE(SvrGetPropValue(object_, testids::kTwo, 0, &value));
    EXPECT_FALSE(SvrGetPropValue(nullptr, testids::kRecord, RecordProp::ObjectId, &value));
    EXPECT_FALSE(
        SvrGetPropValue(reinterpret_cast<VRtti*>(&value), testids::kRecord, RecordProp::ObjectId, &value))
        << "not an object";
    EXPECT_FALSE(SvrGetPropValue(object_, testids::kRecord, RecordProp::ObjectId, nullptr));
    // An address this low is never mapped in a Windows process. The call must answer false instead
    // of crashing on it.
    EXPECT_FALSE(
        SvrSetPropValue(object_, testids::kRecord, RecordProp::ObjectId, reinterpret_cast<void*>(0x30)));
    // The failure value differs from 0, which is the valid size of an empty growing array.
    EXPECT_EQ(SvrGetArraySize(nullptr, testids::kRecord, RecordProp::Angles), 0xFFFFFFFFu);
    EXPECT_EQ(PropSetCount(), 0u);
}

TEST_F(Properties, SeveralValuesReadInOneCallAsSingleReadsReadThem) {
    int32_t id = 4711;
    double height = 102.375;
    VString* note = SvrCreateStringW("Check shot", 0, -1);
    ASSERT_TRUE(Set(RecordProp::ObjectId, &id));
    ASSERT_TRUE(Set(RecordProp::Height, &height));
    ASSERT_TRUE(Set(RecordProp::Note, &note));
    // Kept before the reads, so that the three preparing writes do not count against them.
    const size_t announced = PropSetCount();

    int32_t idOut = 0, code = 0;
    double heightOut = 0, doubled = 0;
    uint32_t serial = 0;
    VString* held = SvrCreateStringW("old", 0, -1);
    held->AddRef(); // one for the slot, one to watch it
    VString* noteOut = held;
    const PropRead reads[] = {
        {testids::kRecord, RecordProp::ObjectId, &idOut},  {testids::kRecord, RecordProp::Height, &heightOut},
        {testids::kRecord, RecordProp::Note, &noteOut},    {testids::kRecord, RecordProp::Serial, &serial},
        {testids::kRecord, RecordProp::Doubled, &doubled}, // a custom get
        {testids::kShape, ShapeProp::Code, &code},         // a base level's property
    };
    // The result is the number of entries read, so a full success equals the length of the list.
    EXPECT_EQ(SvrGetPropValues(object_, reads, 6), 6u);
    EXPECT_EQ(idOut, 4711);
    EXPECT_EQ(heightOut, 102.375);
    EXPECT_EQ(noteOut, note);
    EXPECT_EQ(note->GetRefCount(), 3) << "the reader got a reference of its own";
    EXPECT_EQ(held->GetRefCount(), 1) << "the string the slot held was released";
    EXPECT_EQ(serial, 77u);
    // Twice the height: 2 * 102.375.
    EXPECT_EQ(doubled, 204.75);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(PropSetCount(), announced) << "a read announces nothing";
    noteOut->Release();
    held->Release();
    note->Release();
}

TEST_F(Properties, AnEntryThatCannotBeReadLeavesItsOutAndTheOthersAreRead) {
    int32_t id = 12;
    ASSERT_TRUE(Set(RecordProp::ObjectId, &id));
    const int32_t untouched = -99;
    int32_t beyond = untouched, otherLevel = untouched, notAKind = untouched, first = 0, last = 0;
    const PropRead reads[] = {
        {testids::kRecord, RecordProp::ObjectId, &first},
        {testids::kRecord, RecordProp::Count, &beyond},    // beyond the level
        {testids::kTwo, 0, &otherLevel},                   // a level the object is not a kind of
        {testids::kRecord, RecordProp::ObjectId, nullptr}, // nowhere to put it
        {testids::kLeaf, 0, &notAKind},
        {testids::kRecord, RecordProp::ObjectId, &last},
    };
    // Only the first and the last entry succeed. The four failures between them neither stop the
    // call nor make it report an error, so a caller has to compare the count to notice them.
    EXPECT_EQ(SvrGetPropValues(object_, reads, 6), 2u);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(last, 12);
    EXPECT_EQ(beyond, untouched);
    EXPECT_EQ(otherLevel, untouched);
    EXPECT_EQ(notAKind, untouched);
}

// The reads go back and forth between levels, with a custom get between reads of one level:
// each value is its own property's.
TEST_F(Properties, SeveralValuesAcrossLevelsAndACustomGetReadTheirOwnProperties) {
    int32_t id = 31;
    double height = 7.25;
    ASSERT_TRUE(Set(RecordProp::ObjectId, &id));
    ASSERT_TRUE(Set(RecordProp::Height, &height));
    int32_t idOut = 0, code = 0, idAgain = 0;
    double doubled = 0, heightOut = 0;
    uint32_t serial = 0;
    // ObjectId and Code belong to different levels, so anything kept from the entry before would
    // show up as a wrong value. ObjectId is read again at the end, after the detour through Shape
    // and the custom get.
    const PropRead reads[] = {
        {testids::kRecord, RecordProp::ObjectId, &idOut},
        {testids::kRecord, RecordProp::Doubled, &doubled},
        {testids::kRecord, RecordProp::Height, &heightOut},
        {testids::kShape, ShapeProp::Code, &code},
        {testids::kRecord, RecordProp::Serial, &serial},
        {testids::kRecord, RecordProp::ObjectId, &idAgain},
    };
    EXPECT_EQ(SvrGetPropValues(object_, reads, 6), 6u);
    EXPECT_EQ(idOut, 31);
    // Twice the height: 2 * 7.25.
    EXPECT_EQ(doubled, 14.5);
    EXPECT_EQ(heightOut, 7.25);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(serial, 77u);
    EXPECT_EQ(idAgain, 31);
}

// The outs sit on a writable page followed by a read-only one: a value that reaches into the
// read-only page, or lies in it, is left untouched even after values on the writable page were
// read, and a value back on the writable page is read.
TEST_F(Properties, SeveralValuesOnePageWritableTheNextReadOnly) {
    int32_t id = 5;
    double height = 1.5;
    ASSERT_TRUE(Set(RecordProp::ObjectId, &id));
    ASSERT_TRUE(Set(RecordProp::Height, &height));
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const size_t page = system.dwPageSize;
    char* pages =
        static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_TRUE(pages);
    // The pattern must be written before the second page becomes read-only, since a write there
    // would fault afterwards.
    memset(pages, 0x5A, 2 * page);
    DWORD was;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_READONLY, &was));
    char* first = pages;                  // an int on the writable page
    // Two bytes of the four lie on the writable page and two on the read-only one.
    char* straddling = pages + page - 2;  // an int across the boundary
    char* inReadOnly = pages + page + 16; // a double on the read-only page
    char* last = pages + page - 64;       // a double on the writable page again
    const PropRead reads[] = {
        {testids::kRecord, RecordProp::ObjectId, first},
        {testids::kRecord, RecordProp::ObjectId, straddling},
        {testids::kRecord, RecordProp::Height, inReadOnly},
        {testids::kRecord, RecordProp::Height, last},
    };
    // The first and the last entry are read.
    EXPECT_EQ(SvrGetPropValues(object_, reads, 4), 2u);
    int32_t firstValue;
    double lastValue;
    // Copied out as bytes, since the page is plain memory with no typed objects in it.
    memcpy(&firstValue, first, sizeof firstValue);
    memcpy(&lastValue, last, sizeof lastValue);
    EXPECT_EQ(firstValue, 5);
    EXPECT_EQ(lastValue, 1.5);
    // These two bytes could have been written. Storing 5 would have made them 05 00, so finding
    // the pattern shows that the output was checked in full before any byte was stored.
    EXPECT_EQ(static_cast<unsigned char>(straddling[0]), 0x5A);
    EXPECT_EQ(static_cast<unsigned char>(straddling[1]), 0x5A);
    EXPECT_EQ(static_cast<unsigned char>(inReadOnly[0]), 0x5A);
    // MEM_RELEASE requires a size of 0 and gives back the whole reservation, both pages together.
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(Properties, SeveralValuesOfAnUnreachableObjectOrListReadNothing) {
    int32_t value = -99;
    const PropRead reads[] = {{testids::kRecord, RecordProp::ObjectId, &value}};
    EXPECT_EQ(SvrGetPropValues(nullptr, reads, 1), 0u);
    EXPECT_EQ(SvrGetPropValues(reinterpret_cast<VRtti*>(&value), reads, 1), 0u) << "not an object";
    EXPECT_EQ(SvrGetPropValues(object_, nullptr, 1), 0u);
    EXPECT_EQ(SvrGetPropValues(object_, reads, 0), 0u);
    // The first entry alone would be readable. The list is refused as a whole, so value stays at
    // -99.
    EXPECT_EQ(SvrGetPropValues(object_, reads, 0x7FFFFFFF), 0u) << "a list longer than memory";
    EXPECT_EQ(value, -99);
    VObject* plain = SvrCreateObject(testids::kPlain, nullptr);
    ASSERT_TRUE(plain);
    const PropRead plainRead[] = {{testids::kPlain, 0, &value}};
    // Plain does not derive from VRtti, so a static_cast would not compile. The server has to
    // recognise from the object itself that it has no such level.
    EXPECT_EQ(SvrGetPropValues(reinterpret_cast<VRtti*>(plain), plainRead, 1), 0u) << "outside VRtti";
    SvrDeleteObject(plain);
    EXPECT_EQ(value, -99);
}

TEST(Objects, PropertiesOfAClassOutsideVRttiCannotBeReached) {
    VObject* plain = SvrCreateObject(testids::kPlain, nullptr);
    ASSERT_TRUE(plain);
    int32_t value = 5;
    EXPECT_FALSE(SvrSetPropValue(reinterpret_cast<VRtti*>(plain), testids::kPlain, 0, &value));
    EXPECT_FALSE(SvrGetPropValue(reinterpret_cast<VRtti*>(plain), testids::kPlain, 0, &value));
    // Failure shows as 0xFFFFFFFF here, where the reads and writes answer false.
    EXPECT_EQ(SvrGetArraySize(reinterpret_cast<VRtti*>(plain), testids::kPlain, 0), 0xFFFFFFFFu);
    SvrDeleteObject(plain);
}

TEST(Objects, CreationAndDeletionAreAnnounced) {
    RecordingHook hook;
    // Listens to all messages, so an unexpected one would also raise the count checked below.
    ASSERT_TRUE(SvrAddHook(&hook, hmAll));
    VObject* object = SvrCreateObject(testids::kLeaf, nullptr);
    ASSERT_TRUE(object);
    EXPECT_EQ(static_cast<VTestShape*>(object)->Log()->defaultFlag, 0u);
    SvrDeleteObject(object);
    // Deleting null is allowed and announces nothing, and neither do the three failed creations
    // after it. That leaves two messages.
    SvrDeleteObject(nullptr);
    EXPECT_EQ(SvrCreateObject(testids::kNeverRegistered, nullptr), nullptr) << "not registered";
    EXPECT_EQ(SvrCreateObject(testids::kTwo, nullptr), nullptr) << "no factory";
    EXPECT_EQ(SvrCreateObject(testids::kBadBase, nullptr), nullptr) << "left out at registration";
    SvrRemoveHook(&hook, hmAll);
    // Must hold before the two entries are indexed, hence an assertion that ends the test.
    ASSERT_EQ(hook.calls.size(), 2u);
    EXPECT_EQ(hook.calls[0].message, uint32_t(hmObjectCreated));
    EXPECT_EQ(hook.calls[0].data, object);
    EXPECT_EQ(hook.calls[1].message, uint32_t(hmObjectDeleting));
    // The object is gone by now. Its address is compared but never followed.
    EXPECT_EQ(hook.calls[1].data, object);
}

} // namespace
