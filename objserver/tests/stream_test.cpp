// The persistent object stream: compact counts, strings, object tags and back references,
// object lists and the sticky first error. Objects are the test shapes and records of
// ostest_props.dll.
#include "support.h"

#include "baselib/linklist.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using ostest::BytesOf;
using ostest::MemoryStream;
using ostest::RecordingHook;

// A stream ends through its own Destroy, so unique_ptr needs this deleter. Each test declares its
// MemoryStream before the StreamPtr, which makes the stream go first, while the bytes under it
// still exist. Keep that order in new tests.
struct StreamDeleter {
    void operator()(VPersistStream* stream) const { stream->Destroy(); }
};
using StreamPtr = std::unique_ptr<VPersistStream, StreamDeleter>;
using ObjectPtr = std::unique_ptr<VObject, ostest::ObjectDeleter>;

// The flag fixes the direction for the stream's whole life. A test that needs both directions
// makes a second stream over the same MemoryStream, and reading then starts at the first byte
// written.
StreamPtr Writer(MemoryStream* bytes) {
    return StreamPtr(SvrCreatePersistStream(bytes, true));
}
StreamPtr Reader(MemoryStream* bytes) {
    return StreamPtr(SvrCreatePersistStream(bytes, false));
}

// The creation record begins with a zeroed header and serves kShape, kRecord and kLeaf alike. The
// cast is unchecked, so classId must belong to the shape family. The caller owns the object: tests
// put it in an ObjectPtr.
VTestShape* NewShape(uint32_t classId, int32_t code) {
    TestShapeCtor ctor = {{0}, code};
    return static_cast<VTestShape*>(SvrCreateObject(classId, &ctor));
}

// Code is addressed by kShape and its local index, which also works for records and leaves because
// they derive from kShape. The getter's answer is ignored; if it stores nothing, the result is 0.
int32_t CodeOf(VRtti* object) {
    int32_t code = 0;
    SvrGetPropValue(object, testids::kShape, ShapeProp::Code, &code);
    return code;
}

std::string Tag(uint8_t tag) {
    return std::string(1, static_cast<char>(tag));
}

// Up to 254 the count is one byte. From 255 to 65534 it is FF and two bytes, so 255 becomes FF FF
// 00. A 16-bit FFFF announces the long form, which is why 65535 itself already needs four more
// bytes: 70000 becomes FF FF FF 70 11 01 00.
TEST(PersistStream, CountsTakeOneThreeOrSevenBytes) {
    struct Case {
        uint32_t value;
        std::string bytes;
    } cases[] = {
        {0, "\x00"},
        {254, "\xFE"},
        {255, "\xFF" + BytesOf<uint16_t>(255)},
        {65534, "\xFF" + BytesOf<uint16_t>(65534)},
        {65535, "\xFF\xFF\xFF" + BytesOf<uint32_t>(65535)},
        {70000, "\xFF\xFF\xFF" + BytesOf<uint32_t>(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MemoryStream bytes;
        StreamPtr out = Writer(&bytes);
        // Count serves both directions: on a writer it stores its argument and returns it.
        EXPECT_EQ(out->Count(c.value), c.value);
        // The table's "\x00" turns into an empty std::string, because conversion from a C string
        // stops at the first zero byte. The single zero byte is therefore built with an explicit
        // length.
        EXPECT_EQ(bytes.Bytes(), c.value == 0 ? std::string(1, '\0') : c.bytes);

        StreamPtr in = Reader(&bytes);
        // On a reader the argument is the largest count accepted. Passing the value itself shows
        // that the limit is inclusive.
        EXPECT_EQ(in->Count(c.value), c.value);
        EXPECT_EQ(in->GetError(), uint32_t(peNone));
    }
}

TEST(PersistStream, CountAboveTheMaximumSetsTheError) {
    // The trailing 05 is a valid one-byte count, there to show that a later call fails because of
    // the error and not for lack of data.
    MemoryStream bytes("\xFF\xFF\xFF" + BytesOf<uint32_t>(70000) + "\x05");
    StreamPtr in = Reader(&bytes);
    // The count that was read is returned even though it exceeds the limit, so a caller must look
    // at GetError before using it as a size.
    EXPECT_EQ(in->Count(65535), 70000u);
    EXPECT_EQ(in->GetError(), uint32_t(peCountTooLarge));
    EXPECT_EQ(in->Count(10), 0xFFFFFFFFu) << "the error sticks";
}

TEST(PersistStream, StringsAreLengthThenText) {
    MemoryStream bytes;
    StreamPtr out = Writer(&bytes);
    VString* text = SvrCreateStringW("Traverse A", 0, -1);
    VString* empty = SvrCreateStringW("", 0, -1);
    out->WriteString(text);
    out->WriteString(empty);
    out->WriteString(nullptr);
    // The length is four bytes and excludes the terminator. The eight zero bytes are two zero
    // lengths, one for the empty string and one for the null pointer, so a reader cannot tell the
    // two apart.
    EXPECT_EQ(bytes.Bytes(), BytesOf<uint32_t>(10) + "Traverse A" + std::string(8, '\0'));
    text->Release();
    empty->Release();

    StreamPtr in = Reader(&bytes);
    VString* read = in->ReadString();
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->GetText(), "Traverse A");
    read->Release();
    EXPECT_EQ(in->ReadString(), nullptr) << "an empty string reads back as none";
    EXPECT_EQ(in->ReadString(), nullptr);
    EXPECT_EQ(in->GetError(), uint32_t(peNone));
}

// A damaged length is refused with the stream's error: at once when no string could hold it,
// otherwise when the data ends, having asked the byte stream for at most one block (64 KiB)
// beyond what it holds and never for the whole claimed length.
TEST(PersistStream, DamagedStringLengthIsRefusedWithoutReadingPastTheData) {
    // Two text bytes follow each length. 0xFFFFFFFF plus a terminator wraps to 0 in 32 bits;
    // 0xFFFFFFF9 plus one wraps only when rounded up to a multiple of eight. 200000 is a plausible
    // length larger than one 64 KiB block, and 3 misses the data by a single byte.
    for (uint32_t length : {0xFFFFFFFFu, 0xFFFFFFF9u, 0x7FFFFFFFu, 200000u, 3u}) {
        SCOPED_TRACE(length);
        MemoryStream bytes(BytesOf(length) + "ab");
        StreamPtr in = Reader(&bytes);
        EXPECT_EQ(in->ReadString(), nullptr);
        EXPECT_EQ(in->GetError(), uint32_t(peShortRead));
        EXPECT_LE(bytes.AskedBeyondEnd(), 64u * 1024u);
        EXPECT_EQ(in->Count(5), 0xFFFFFFFFu);
    }
}

TEST(PersistStream, AnObjectWrittenTwiceIsANewObjectThenABackReference) {
    ObjectPtr shape(NewShape(testids::kShape, 31));
    MemoryStream bytes;
    StreamPtr out = Writer(&bytes);
    auto* persistent = static_cast<VPersistent*>(shape.get());
    ASSERT_TRUE(out->WriteObject(persistent));
    ASSERT_TRUE(out->WriteObject(persistent));
    ASSERT_TRUE(out->WriteObject(nullptr));
    // 251, class id, the shape's Persist (no name: length 0, then Code), 252 and number 0, 250.
    EXPECT_EQ(bytes.Bytes(), Tag(251) + BytesOf(testids::kShape) + BytesOf<uint32_t>(0) +
                                 BytesOf<int32_t>(31) + Tag(252) + BytesOf<uint32_t>(0) + Tag(250));

    // The hook shows that reading announces the object once, although two reads return it.
    RecordingHook hook;
    ASSERT_TRUE(SvrAddHook(&hook, hmObjectCreated));
    StreamPtr in = Reader(&bytes);
    VPersistent* first = in->ReadObject(ClassId::VObject);
    VPersistent* second = in->ReadObject(ClassId::VObject);
    EXPECT_EQ(in->ReadObject(ClassId::VObject), nullptr);
    // A failed ASSERT leaves the test at once, so the hook, a local object, is removed before the
    // next one. Otherwise it could stay registered after its lifetime.
    SvrRemoveHook(&hook, hmObjectCreated);
    ASSERT_TRUE(first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(CodeOf(static_cast<VRtti*>(first)), 31);
    EXPECT_EQ(static_cast<VTestShape*>(first)->Log()->defaultFlag, 1u) << "made to be read";
    EXPECT_EQ(hook.DataOf(hmObjectCreated), std::vector<void*>{first});
    EXPECT_EQ(in->GetError(), uint32_t(peNone));
    // The object that was read belongs to the test. Both pointers name the same object, so it is
    // deleted once.
    SvrDeleteObject(first);
}

// The graph has two kinds of sharing: both records point to one owner, and record a stands in the
// list twice. A reader that made a new object per mention would fail the pointer comparisons
// below.
TEST(PersistStream, SharedObjectsOfAGraphComeBackShared) {
    ObjectPtr owner(NewShape(testids::kShape, 5));
    ObjectPtr a(NewShape(testids::kRecord, 1)), b(NewShape(testids::kLeaf, 2));
    VObject* ownerObject = owner.get();
    for (VObject* record : {a.get(), b.get()})
        ASSERT_TRUE(
            SvrSetPropValue(static_cast<VRtti*>(record), testids::kRecord, RecordProp::Owner, &ownerObject));
    // With 300 elements the array's count no longer fits in a single byte.
    static_cast<VTestShape*>(a.get())->ResizeSamples(300);

    MemoryStream bytes;
    StreamPtr out = Writer(&bytes);
    // The list's elements are pointers, so AddTail gets the address of each pointer, not the
    // object itself. The null in second place checks that gaps keep their position.
    VLinkList* list = XebCreateLinkList(sizeof(void*), 16);
    for (VObject* record : {a.get(), static_cast<VObject*>(nullptr), b.get(), a.get()})
        list->AddTail(&record);
    out->WriteObjectList(list);
    list->Destroy();
    ASSERT_EQ(out->GetError(), uint32_t(peNone));

    StreamPtr in = Reader(&bytes);
    // Requiring kShape admits both the record and the leaf, since each derives from it.
    VLinkList* read = in->ReadObjectList(testids::kShape);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetCount(), 4u);
    std::vector<VRtti*> objects;
    for (XebListNode* node = read->GetHead(); node; node = node->next)
        objects.push_back(XebNodePointer<VRtti>(node));
    // Destroying the list leaves the objects alive; they are examined and deleted further down.
    read->Destroy();
    ASSERT_TRUE(objects[0] && objects[2]);
    EXPECT_EQ(objects[1], nullptr);
    EXPECT_EQ(objects[3], objects[0]);
    EXPECT_EQ(objects[2]->GetMetaClass()->GetId(), testids::kLeaf);
    VObject* owners[2] = {};
    SvrGetPropValue(objects[0], testids::kRecord, RecordProp::Owner, &owners[0]);
    SvrGetPropValue(objects[2], testids::kRecord, RecordProp::Owner, &owners[1]);
    ASSERT_TRUE(owners[0]);
    EXPECT_EQ(owners[1], owners[0]) << "the owner was read once";
    EXPECT_EQ(CodeOf(static_cast<VRtti*>(owners[0])), 5);
    EXPECT_EQ(SvrGetArraySize(objects[0], testids::kRecord, RecordProp::Samples), 300u);
    // Five mentions came back as three distinct objects: the record, the leaf and their common
    // owner. objects[3] is left out because it equals objects[0] and would be deleted twice.
    for (VObject* object : {static_cast<VObject*>(objects[0]), static_cast<VObject*>(objects[2]), owners[0]})
        SvrDeleteObject(object);
}

TEST(PersistStream, UnknownClassIdSetsTheErrorAndEveryLaterCallFails) {
    // A well-formed string "ok" and a count 7 follow the unknown class id, so the later calls can
    // fail only because of the error.
    MemoryStream bytes(Tag(251) + BytesOf(testids::kNeverRegistered) + BytesOf<uint32_t>(2) + "ok" + "\x07");
    StreamPtr in = Reader(&bytes);
    EXPECT_EQ(in->ReadObject(ClassId::VObject), nullptr);
    EXPECT_EQ(in->GetError(), uint32_t(peWrongClass));
    char buffer[4];
    EXPECT_EQ(in->Read(buffer, 4), 0u);
    EXPECT_EQ(in->ReadString(), nullptr);
    EXPECT_EQ(in->Count(100), 0xFFFFFFFFu);
    EXPECT_EQ(in->ReadObject(ClassId::VObject), nullptr);
    // Five bytes are the tag and the four-byte class id.
    EXPECT_EQ(bytes.Position(), 5u) << "nothing was read after the class id";
    EXPECT_EQ(in->GetError(), uint32_t(peWrongClass));
}

TEST(PersistStream, ObjectsMustBeAKindOfTheRequiredClass) {
    ObjectPtr shape(NewShape(testids::kShape, 1));
    MemoryStream bytes;
    // The temporary writer is destroyed at the end of this statement, while the bytes stay in the
    // MemoryStream.
    Writer(&bytes)->WriteObject(static_cast<VPersistent*>(shape.get()));
    StreamPtr in = Reader(&bytes);
    // A record is a kind of shape but not the reverse, so a stored shape does not meet the
    // requirement kRecord.
    EXPECT_EQ(in->ReadObject(testids::kRecord), nullptr);
    EXPECT_EQ(in->GetError(), uint32_t(peWrongClass));
}

TEST(PersistStream, OtherTagsAndBadBackReferences) {
    // Tag 7 takes only its own byte, or the 250 after it would not be read as a null object. No
    // object has been read before the 252, so number 3 refers to nothing.
    MemoryStream other(Tag(7) + Tag(250) + Tag(252) + BytesOf<uint32_t>(3));
    StreamPtr in = Reader(&other);
    EXPECT_EQ(in->ReadObject(ClassId::VObject), nullptr);
    EXPECT_EQ(in->ReadObject(ClassId::VObject), nullptr);
    EXPECT_EQ(in->GetError(), uint32_t(peNone)) << "an unknown tag is no error";
    EXPECT_EQ(in->ReadObject(ClassId::VObject), nullptr);
    EXPECT_EQ(in->GetError(), uint32_t(peBadReference));
}

TEST(PersistStream, AnObjectWhosePersistFailsIsDeleted) {
    ObjectPtr record(NewShape(testids::kRecord, 9));
    MemoryStream bytes;
    Writer(&bytes)->WriteObject(static_cast<VPersistent*>(record.get()));
    // Twelve bytes keep the tag and class id (5) and 7 bytes of the object's data. That is enough
    // to create the object, but its Persist runs out.
    MemoryStream cut(bytes.Bytes().substr(0, 12));
    RecordingHook hook;
    // The hook listens only around the read. The source record was created before and is deleted
    // at scope end, so neither event enters the messages.
    SvrAddHook(&hook, hmAll);
    StreamPtr in = Reader(&cut);
    EXPECT_EQ(in->ReadObject(testids::kShape), nullptr);
    SvrRemoveHook(&hook, hmAll);
    EXPECT_EQ(in->GetError(), uint32_t(peShortRead));
    EXPECT_EQ(hook.Messages(), std::vector<uint32_t>{hmObjectDeleting}) << "deleted, never announced";
}

TEST(PersistStream, DirectionAndWriteFailures) {
    MemoryStream bytes("abcd");
    StreamPtr in = Reader(&bytes);
    EXPECT_FALSE(in->IsWriting());
    EXPECT_FALSE(in->Write("x", 1));
    EXPECT_FALSE(in->WriteObject(nullptr));
    EXPECT_EQ(in->GetError(), uint32_t(peNone)) << "a refused direction is no error";

    MemoryStream failing;
    failing.failWrites = true;
    StreamPtr out = Writer(&failing);
    EXPECT_TRUE(out->IsWriting());
    char buffer[1];
    // Reading from a writer yields 0 bytes and records no error. Since the first error sticks, the
    // write failure could not show up below if this call had set one.
    EXPECT_EQ(out->Read(buffer, 1), 0u);
    EXPECT_FALSE(out->Write("x", 1));
    EXPECT_EQ(out->GetError(), uint32_t(peWriteFailed));
    // The byte stream would accept data again, so the next refusal comes from the object stream's
    // remembered error.
    failing.failWrites = false;
    EXPECT_FALSE(out->Write("x", 1)) << "the first error sticks";
    EXPECT_EQ(failing.Bytes(), "");
    EXPECT_EQ(SvrCreatePersistStream(nullptr, true), nullptr);
}

} // namespace
