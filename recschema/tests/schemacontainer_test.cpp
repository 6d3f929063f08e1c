// The schema container base: what it hands to its database container, its key lists, and the
// typed value slots in their places.
#include "base/schemacontainer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A database container that records what reaches it.
class RecordingContainer final : public VDBContainer {
public:
    // Kept outside the container, which deletes itself in Destroy, so a test can still read what
    // was recorded afterwards.
    struct Log {
        std::vector<uint32_t> reserved13, reserved14;
        VLinkList* putKeys = nullptr;
        int32_t putId = 0;
        const char* indexName = nullptr;
        VLinkList* indexKeys = nullptr;
        uint32_t dataBlockAsked = 0;
        bool persisted = false;
        bool destroyed = false;
    };
    explicit RecordingContainer(Log* log) : log_(log) {}

    bool Copy(VObject*) override { return false; }
    // The flag is set before the delete, because log_ is a member and must not be read once the
    // object is gone.
    void Destroy() override {
        log_->destroyed = true;
        delete this;
    }
    // The object server deletes only objects of a registered class: the root's (no server).
    VMetaClass* GetMetaClass() override { return SvrGetMetaClass(ClassId::VObject); }
    // The assignment both records the call and gives the answer true.
    bool Persist(VPersistStream*) override { return log_->persisted = true; }
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return false; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return true; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    // Answers with its own address, so that a caller sees a non-null block; the class id asked for
    // goes to the log.
    void* GetDataBlock(uint32_t classId) override {
        log_->dataBlockAsked = classId;
        return this;
    }
    VLinkList* GetKeyList() override { return nullptr; }
    void Reserved11(uint32_t) override {}
    void Reserved12(uint32_t) override {}
    // Appends instead of overwriting, so the typed slot test can match the k-th entry to the k-th
    // slot called. The value may be an argument or the address of one.
    void Reserved13(uint32_t value) override { log_->reserved13.push_back(value); }
    void Reserved14(uint32_t value) override { log_->reserved14.push_back(value); }
    // The lookups and moves answer with different numbers, 11 to 16, so a call forwarded to the
    // wrong operation shows up as a wrong result.
    int32_t FindByKey(const void*) override { return 11; }
    int32_t FindByKeys(uint16_t, const DBKeySlot*) override { return 12; }
    bool Rewind() override { return true; }
    int32_t CurrentId() override { return 13; }
    int32_t FirstId() override { return 14; }
    int32_t LastId() override { return 15; }
    int32_t NextId() override { return kNullObjectId; }
    void Reserved22() override {}
    void Reserved23() override {}
    int32_t PrevId() override { return 16; }
    bool Add(int32_t) override { return true; }
    bool Reserved26(uint32_t, uint32_t) override { return false; }
    bool Reserved27(uint32_t, uint32_t) override { return false; }
    // Keeps the list's address without reading or owning the list; the tests compare addresses to
    // see which list arrived.
    bool Put(int32_t id, VLinkList* keys) override {
        log_->putId = id;
        log_->putKeys = keys;
        return true;
    }
    bool Remove(int32_t) override { return true; }
    bool SetIndex(const char*) override { return true; }
    bool AddIndex(const char* name, VLinkList* keys) override {
        log_->indexName = name;
        log_->indexKeys = keys;
        return true;
    }
    bool SaveBookmark() override { return true; }
    bool GotoBookmark() override { return true; }
    uint32_t Count() override { return 3; }
    VObject* Impl() override { return this; }

private:
    Log* log_;
};

// A container with the point list's keys.
class TestContainer final : public CSchemaContainerT<VSchemaContainer> {
public:
    // The key list is filled here and the index list is left empty. The order of the three calls
    // is the order in which the test walks the list, with field numbers 2, 3 and 4.
    explicit TestContainer(VDBContainer* delegate) : CSchemaContainerT(delegate) {
        AppendKey(part_.keys, "PointID", 2, 0x4319, 0, vtString, 16);
        AppendKey(part_.keys, "FBName", 3, 0x4319, 5, vtString, 16);
        AppendKey(part_.keys, "RecNum", 4, 0x4312, 0, vtUInt32, 4);
    }
    bool Copy(VObject*) override { return false; }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return nullptr; }
    // Opens the inherited index list to the test, which compares its address with the one the
    // delegate received.
    VLinkList* IndexKeys() { return part_.indexKeys; }
};

// The log is a direct member and the container is destroyed in the destructor's body, before
// members go, so the recording container can still write its destroyed flag.
struct ContainerFixture : testing::Test {
    RecordingContainer::Log log;
    // The fixture keeps no pointer to the recording container; it is expected to go when the outer
    // container is destroyed.
    TestContainer* container = new TestContainer(new RecordingContainer(&log));
    ~ContainerFixture() override {
        // Null when a test has already destroyed the container itself.
        if (container) container->Destroy();
    }
};

TEST_F(ContainerFixture, PutAndAddIndexWithoutKeysPassTheContainersLists) {
    VLinkList* keys = container->GetKeyList();
    ASSERT_NE(keys, nullptr);
    // Asking again must give the same list, since the checks on Put and AddIndex below compare
    // against this address.
    EXPECT_EQ(container->GetKeyList(), keys);
    ASSERT_EQ(keys->GetCount(), 3u);
    const char* kNames[] = {"PointID", "FBName", "RecNum"};
    const uint16_t kFields[] = {2, 3, 4};
    uint32_t i = 0;
    // The count was asserted to be 3 above, so i stays within the two arrays.
    for (XebListNode* node = keys->GetHead(); node; node = node->next, ++i) {
        const KeyDescriptor* key = XebNodePointer<KeyDescriptor>(node);
        EXPECT_STREQ(key->Name, kNames[i]);
        EXPECT_EQ(key->FieldNumber, kFields[i]);
        EXPECT_EQ(key->One, 1u);
    }

    EXPECT_TRUE(container->Put(7, nullptr));
    EXPECT_EQ(log.putId, 7);
    EXPECT_EQ(log.putKeys, keys);
    // A list of the caller's own, which must be handed on in place of the container's.
    VLinkList* other = XebCreateLinkList(4, 16);
    EXPECT_TRUE(container->Put(8, other));
    EXPECT_EQ(log.putKeys, other);

    // With no keys given, the name decides: a null name selects the key list, while "ByName" below
    // selects the index list.
    EXPECT_TRUE(container->AddIndex(nullptr, nullptr));
    EXPECT_EQ(log.indexKeys, keys);
    EXPECT_TRUE(container->AddIndex("ByName", nullptr));
    EXPECT_STREQ(log.indexName, "ByName");
    EXPECT_EQ(log.indexKeys, container->IndexKeys());
    EXPECT_EQ(container->IndexKeys()->GetCount(), 0u);
    EXPECT_TRUE(container->AddIndex("Mine", other));
    EXPECT_EQ(log.indexKeys, other);
    // The list still belongs to the test, as the recording container noted just its address. The
    // log must not be followed to it after this.
    other->Destroy();
}

TEST_F(ContainerFixture, OperationsReachTheDelegate) {
    EXPECT_EQ(container->FindByKey("12"), 11);
    EXPECT_EQ(container->FindByKeys(1, nullptr), 12);
    EXPECT_EQ(container->CurrentId(), 13);
    EXPECT_EQ(container->FirstId(), 14);
    EXPECT_EQ(container->LastId(), 15);
    EXPECT_EQ(container->PrevId(), 16);
    EXPECT_EQ(container->NextId(), kNullObjectId);
    EXPECT_EQ(container->Count(), 3u);
    EXPECT_NE(container->GetDataBlock(0x4401), nullptr);
    EXPECT_EQ(log.dataBlockAsked, 0x4401u);
    // The log's address merely fills the parameter; the recording container ignores its stream.
    EXPECT_TRUE(container->Persist(reinterpret_cast<VPersistStream*>(&log)));
    EXPECT_TRUE(log.persisted);
    container->Destroy();
    // Keeps the fixture's destructor from destroying the container a second time.
    container = nullptr;
    EXPECT_TRUE(log.destroyed);
}

using TypedSlot = int32_t(__attribute__((thiscall)) *)(VSchemaContainer*, uint32_t);

// Slots 35 to 77 reach slot 13, 78 to 120 slot 14, each with the address of the argument, but
// slots 70 and 113 with the argument itself; every one answers 0.
TEST_F(ContainerFixture, TypedSlotsHandOnTheirArgument) {
    // The first word of the object, seen as a VSchemaContainer, points to its table of operations.
    // The cast to that base comes first so that the table matches the slot numbers.
    void** table = *reinterpret_cast<void***>(static_cast<VSchemaContainer*>(container));
    // Adding the slot number makes each argument unique: slot 35 gets 0x5023 and slot 120 gets
    // 0x5078.
    for (int slot = 35; slot <= 120; ++slot)
        EXPECT_EQ(reinterpret_cast<TypedSlot>(table[slot])(container, 0x5000 + slot), 0) << slot;
    // Fatal checks, because the loop below indexes both vectors up to 42.
    ASSERT_EQ(log.reserved13.size(), 43u);
    ASSERT_EQ(log.reserved14.size(), 43u);
    for (int k = 0; k < 43; ++k) {
        // One offset covers both exceptions: 35 + 35 is slot 70 and 78 + 35 is slot 113.
        bool itself = k == 35;
        // Compares two truths. For k = 35 the recorded value must be 0x5046, the argument of slot
        // 70; for other k it must differ from the argument. A recorded address is not followed,
        // since the argument it pointed to is gone after the call.
        EXPECT_EQ(log.reserved13[k] == 0x5000u + 35 + k, itself) << "set slot " << 35 + k;
        EXPECT_EQ(log.reserved14[k] == 0x5000u + 78 + k, itself) << "get slot " << 78 + k;
    }
}

} // namespace
