// The hook chain: filters, the property-set message, nested writes, and hooks that are added
// or removed while a walk runs.
#include "support.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using ostest::RecordingHook;

// The nested-walk test also uses the number after this one for its inner message.
constexpr uint32_t kTestMessage = 0x7E5000;

// Creation and deletion are tied to the scope, so the object is deleted even when a failed ASSERT
// leaves the test early.
struct RecordObject {
    VTestShape* object = static_cast<VTestShape*>(SvrCreateObject(testids::kRecord, nullptr));
    ~RecordObject() { SvrDeleteObject(object); }
};

TEST(Hooks, PropertySetMessageCarriesTheWrite) {
    RecordObject record;
    ASSERT_TRUE(record.object);
    RecordingHook hook;
    std::vector<PropSetMessage> seen;
    // The message is copied while the hook runs, so the later checks do not depend on the lifetime
    // of the data pointer. The copy is shallow: Values still points where the sender pointed it.
    hook.action = [&](uint32_t, void* data) { seen.push_back(*static_cast<PropSetMessage*>(data)); };
    ASSERT_TRUE(SvrAddHook(&hook, hmPropSet));
    const double angles[2] = {1.25, 2.5};
    // Two values go in from element 1 on, so element 1 becomes 1.25 and element 2 becomes 2.5. The
    // message carries the caller's own array.
    ASSERT_TRUE(SvrSetPropArrayRange(record.object, testids::kRecord, RecordProp::Angles, 1, 2, angles));
    ASSERT_TRUE(SvrSendSetMessage(record.object, testids::kRecord, RecordProp::Angles, 2, 1));
    SvrRemoveHook(&hook, hmPropSet);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Object, record.object);
    EXPECT_EQ(seen[0].ClassId, testids::kRecord);
    EXPECT_EQ(seen[0].Index, RecordProp::Angles);
    EXPECT_EQ(seen[0].First, 1u);
    EXPECT_EQ(seen[0].Count, 2u);
    EXPECT_EQ(seen[0].Values, angles);
    // A set message for values already stored points at the stored element.
    EXPECT_EQ(seen[1].First, 2u);
    // Reading through Values is still valid here because it points into the record, which lives
    // until the test ends.
    EXPECT_EQ(*static_cast<const double*>(seen[1].Values), 2.5);
}

TEST(Hooks, TwentyFiveNestedWritesSucceedAndTheTwentySixthFails) {
    RecordObject record;
    ASSERT_TRUE(record.object);
    // Each write's message starts the next write from inside the hook; results by the write's
    // place in the nest (the outer write is the first).
    std::map<int, bool> results;
    // Starts at 1 because the outer write, made outside the hook, counts as the first.
    int writes = 1;
    RecordingHook hook;
    hook.action = [&](uint32_t, void*) {
        // Bounds the recursion at 40 writes in case the server's own depth limit does not stop it.
        if (writes >= 40) return;
        int mine = ++writes;
        int32_t value = mine;
        results[mine] = SvrSetPropValue(record.object, testids::kRecord, RecordProp::ObjectId, &value);
    };
    ASSERT_TRUE(SvrAddHook(&hook, hmPropSet));
    int32_t first = 1;
    bool outer = SvrSetPropValue(record.object, testids::kRecord, RecordProp::ObjectId, &first);
    SvrRemoveHook(&hook, hmPropSet);
    EXPECT_TRUE(outer);
    // The entries are writes 2 to 26: the outer write has none, and the refused 26th is stored as
    // false.
    ASSERT_EQ(results.size(), 25u) << "the failed 26th sent no message, so the nest ended";
    for (int write = 2; write <= 25; ++write)
        EXPECT_TRUE(results[write]) << "write " << write;
    EXPECT_FALSE(results[26]);
    int32_t stored = 0;
    SvrGetPropValue(record.object, testids::kRecord, RecordProp::ObjectId, &stored);
    // Each write stores its value before sending its message. Were it the other way round, the
    // outer writes would store last while the nest unwinds, and 1 would remain.
    EXPECT_EQ(stored, 25) << "the 26th stored nothing";

    int32_t after = 100;
    EXPECT_TRUE(SvrSetPropValue(record.object, testids::kRecord, RecordProp::ObjectId, &after))
        << "the depth came back down";
}

TEST(Hooks, FiltersAndPairs) {
    RecordingHook one, all;
    // Registration is keyed by hook and message together, so one hook may stand in the chain
    // several times, and each pair has to be removed separately.
    ASSERT_TRUE(SvrAddHook(&one, hmReduceRequest));
    EXPECT_FALSE(SvrAddHook(&one, hmReduceRequest)) << "a pair is registered once";
    ASSERT_TRUE(SvrAddHook(&one, hmReducedChanged)) << "the same hook for another message";
    ASSERT_TRUE(SvrAddHook(&all, hmAll));
    EXPECT_FALSE(SvrAddHook(nullptr, hmAll));
    int marker = 0;
    SvrCallHookChain(hmReduceRequest, &marker);
    SvrCallHookChain(hmReducedChanged, nullptr);
    SvrCallHookChain(hmFieldBookChanged, nullptr);
    SvrRemoveHook(&one, hmSelect); // never added: changes nothing
    SvrCallHookChain(hmReduceRequest, nullptr);
    SvrRemoveHook(&one, hmReduceRequest);
    SvrRemoveHook(&one, hmReducedChanged);
    SvrRemoveHook(&all, hmAll);
    // By now every pair is gone, so this call must add nothing to either list.
    SvrCallHookChain(hmReduceRequest, nullptr);

    // Of the four calls made while hooks were registered, this one gets the first, second and
    // fourth; hmFieldBookChanged matches neither of its filters. The hmAll hook gets all four.
    EXPECT_EQ(one.Messages(), (std::vector<uint32_t>{hmReduceRequest, hmReducedChanged, hmReduceRequest}));
    EXPECT_EQ(one.calls[0].data, &marker);
    EXPECT_EQ(all.Messages(), (std::vector<uint32_t>{hmReduceRequest, hmReducedChanged, hmFieldBookChanged,
                                                     hmReduceRequest}));
}

// Removal inside a walk only marks the node: the walk goes on through it, later nodes are
// still called, and the node is freed when the walk ends. If it were freed at once, the node
// added next could take its memory and cut the walk short.
TEST(Hooks, AHookRemovedDuringAWalkIsSkippedAndFreedAfterIt) {
    std::vector<char> order;
    RecordingHook a, b, c, d, e;
    // Hook a removes itself while it is running, removes c before its turn, and appends d behind
    // the node the walk stands on. New nodes join at the tail, so the same walk still reaches d,
    // and later e.
    a.action = [&](uint32_t, void*) {
        order.push_back('a');
        SvrRemoveHook(&a, kTestMessage);
        SvrRemoveHook(&c, kTestMessage);
        SvrAddHook(&d, kTestMessage);
    };
    b.action = [&](uint32_t, void*) {
        order.push_back('b');
        SvrAddHook(&e, kTestMessage);
    };
    c.action = [&](uint32_t, void*) { order.push_back('c'); };
    d.action = [&](uint32_t, void*) { order.push_back('d'); };
    e.action = [&](uint32_t, void*) { order.push_back('e'); };
    for (RecordingHook* hook : {&a, &b, &c})
        ASSERT_TRUE(SvrAddHook(hook, kTestMessage));

    SvrCallHookChain(kTestMessage, nullptr);
    EXPECT_EQ(std::string(order.begin(), order.end()), "abde")
        << "c was removed before its turn; d and e joined";
    EXPECT_TRUE(SvrAddHook(&a, kTestMessage)) << "a removed pair may be added again";
    order.clear();
    // Replaced so that b only records its turn. Hook a keeps its action: called last, it removes
    // itself again, and its attempt to add d is refused because d is already registered.
    b.action = [&](uint32_t, void*) { order.push_back('b'); };
    SvrCallHookChain(kTestMessage, nullptr);
    // The pair added again goes to the tail instead of its old place, so a now comes after e.
    EXPECT_EQ(std::string(order.begin(), order.end()), "bdea");
    // Hook c left in the first walk and a removed itself in the second; removing a once more
    // changes nothing.
    for (RecordingHook* hook : {&a, &b, &d, &e})
        SvrRemoveHook(hook, kTestMessage);
    order.clear();
    SvrCallHookChain(kTestMessage, nullptr);
    EXPECT_TRUE(order.empty());
}

// While the outer walk stands on the outer hook, the nested walk runs inner, which removes a node
// the outer walk has yet to pass. If the end of the nested walk freed it, the outer walk could
// step into freed memory, so freeing has to wait until no walk is running.
TEST(Hooks, RemovalInANestedWalkWaitsForTheOutermost) {
    std::vector<char> order;
    RecordingHook outer, inner, later;
    outer.action = [&](uint32_t message, void*) {
        if (message != kTestMessage) return;
        order.push_back('o');
        SvrCallHookChain(kTestMessage + 1, nullptr);
    };
    inner.action = [&](uint32_t, void*) {
        order.push_back('i');
        SvrRemoveHook(&later, kTestMessage);
    };
    later.action = [&](uint32_t, void*) { order.push_back('l'); };
    ASSERT_TRUE(SvrAddHook(&outer, kTestMessage));
    ASSERT_TRUE(SvrAddHook(&inner, kTestMessage + 1));
    ASSERT_TRUE(SvrAddHook(&later, kTestMessage));
    SvrCallHookChain(kTestMessage, nullptr);
    // After the nested walk returns, the outer one continues, finds later marked as removed and
    // skips it, so no l appears.
    EXPECT_EQ(std::string(order.begin(), order.end()), "oi");
    SvrRemoveHook(&outer, kTestMessage);
    SvrRemoveHook(&inner, kTestMessage + 1);
}

TEST(Hooks, ContainerAndBlockMessages) {
    RecordingHook hook;
    std::vector<ContainerMessage> containers;
    hook.action = [&](uint32_t message, void* data) {
        // The hook receives every message, but data points to a ContainerMessage only for these
        // two, so the message is checked before the cast.
        if (message == hmInserted || message == hmRemoving)
            containers.push_back(*static_cast<ContainerMessage*>(data));
    };
    ASSERT_TRUE(SvrAddHook(&hook, hmAll));
    // These made-up addresses serve only for comparison and must not be dereferenced.
    VObject* container = reinterpret_cast<VObject*>(0x1000);
    VObject* item = reinterpret_cast<VObject*>(0x2000);
    int block = 0;
    SvrSendInsertedMessage(container, item);
    SvrSendRemovingMessage(container, item);
    SvrSendBeginBlockMessage(&block);
    SvrSendEndBlockMessage(&block);
    SvrRemoveHook(&hook, hmAll);
    EXPECT_EQ(hook.Messages(), (std::vector<uint32_t>{hmInserted, hmRemoving, hmBeginBlock, hmEndBlock}));
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(containers[1].Container, container);
    EXPECT_EQ(containers[1].Item, item);
    // Block messages pass the caller's pointer itself as data, while container and item travel
    // inside a ContainerMessage.
    EXPECT_EQ(hook.calls[3].data, &block);
}

} // namespace
