// Metaclasses of the root classes and of the test servers registered by main.lst (ostest_props
// then ostest_derived): registration order, names and descriptions, property lookups, flat
// indexes, the class-server records and what registration must leave out.
#include "support.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using ostest::ServerNamed;

// Looks classes up in the registry that the parent run filled before the first test, and compares
// links, texts and property records with what the test servers declare. Most tests fetch a
// metaclass by class id, then question it directly or through its server. A failed lookup is
// recorded here but the null is still handed back, so a caller that goes on to call a method
// through it crashes. The tests register nothing themselves and delete what they create, so they
// can run in any order.
VMetaClass* Meta(uint32_t id) {
    VMetaClass* meta = SvrGetMetaClass(id);
    EXPECT_TRUE(meta) << std::hex << id;
    return meta;
}

// Follows the server's own chain, so the ids come out in the order of registration, not in the
// order of the server's list. A server without classes gives an empty vector.
std::vector<uint32_t> IdsOfServer(VClassServer* server) {
    std::vector<uint32_t> ids;
    for (VMetaClass* meta = server->GetFirstMetaClass(); meta; meta = meta->GetNextOfServer())
        ids.push_back(meta->GetId());
    return ids;
}

TEST(MetaClasses, RootClassesComeFirstAndBelongToNoServer) {
    VMetaClass* first = SvrFirstMetaClass();
    ASSERT_TRUE(first);
    const char* names[] = {"VObject", "VPersistent", "VRtti"};
    VMetaClass* meta = first;
    // The three root ids are consecutive and the global chain runs in the same order, so i serves
    // both as the offset from VObject and as the index of the name.
    for (uint32_t i = 0; i < 3; ++i, meta = meta->GetNext()) {
        // Ends the test before a chain shorter than three is followed through null.
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->GetId(), ClassId::VObject + i);
        EXPECT_STREQ(meta->GetName(), names[i]);
        EXPECT_STREQ(meta->GetDescription(), names[i]);
        EXPECT_EQ(meta->GetClassServer(), nullptr);
        EXPECT_TRUE(meta->IsAbstract());
        EXPECT_EQ(meta->GetPropCount(), 0);
        EXPECT_EQ(meta->CreateObject(nullptr), nullptr);
    }
    EXPECT_EQ(SvrGetMetaClass(ClassId::VRtti)->GetBase(), SvrGetMetaClass(ClassId::VPersistent));
    // The null base of VObject is what ends a walk up the ancestors.
    EXPECT_EQ(SvrGetMetaClass(ClassId::VObject)->GetBase(), nullptr);
}

TEST(MetaClasses, TheObjectServerIsTheFirstClassServer) {
    VClassServer* own = SvrFirstClassServer();
    ASSERT_TRUE(own);
    std::string file = own->GetFileName();
    // The name may carry a path, so just the part after the last backslash is compared. Without a
    // backslash rfind gives npos, npos + 1 wraps to 0, and the whole name is compared.
    EXPECT_EQ(file.substr(file.rfind('\\') + 1), "objserver.dll");
    EXPECT_EQ(own->GetFlags(), 0u);
    EXPECT_EQ(SvrGetVersion(), 512);
    EXPECT_TRUE(SvrIsValidClassServer(own));
    EXPECT_FALSE(SvrIsValidClassServer(nullptr));

    // GetProcAddress returns a generic function pointer. Going through void (*)() keeps compilers
    // from warning about a cast between unlike function types.
    auto info = reinterpret_cast<GetClassServerInfoProc>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("objserver.dll"), "GetClassServerInfo")));
    ASSERT_TRUE(info);
    // The record starts zeroed, so the check of Flags would pass even if nothing were written. The
    // two 512s below prove that the call filled it.
    ClassServerInfo record = {};
    EXPECT_EQ(info(&record), &record);
    EXPECT_EQ(record.Flags, 0u);
    EXPECT_EQ(record.Version, 512);
    EXPECT_EQ(record.Version2, 512);
}

// Three waits for Two, and Record for Shape, which come after them in the list. Leaf stands before
// its base Record, so the second pass reaches it while Record is still absent, and it needs a
// third.
TEST(MetaClasses, AClassWhoseBaseComesLaterInTheListRegistersInALaterPass) {
    VClassServer* props = ServerNamed("ostest_props.dll");
    ASSERT_TRUE(props);
    // The list runs Plain, Three, Two, Leaf, Record, Shape: Plain, Two and Shape register in the
    // first pass, Three and Record in the second, Leaf in the third.
    EXPECT_EQ(IdsOfServer(props), (std::vector<uint32_t>{testids::kPlain, testids::kTwo, testids::kShape,
                                                         testids::kThree, testids::kRecord, testids::kLeaf}));
    EXPECT_EQ(props->GetMetaClassCount(), 6u);
    EXPECT_EQ(Meta(testids::kLeaf)->GetClassServer(), props);
}

TEST(MetaClasses, RegistrationLeavesOutWhatItMustAndKeepsFirstRegistrations) {
    VClassServer* derived = ServerNamed("ostest_derived.dll");
    ASSERT_TRUE(derived);
    // The braces make a list of one id. Parentheses would make a vector of that many zeros.
    EXPECT_EQ(IdsOfServer(derived), std::vector<uint32_t>{testids::kCircle});
    // Shape is already registered when Circle needs it, because main.lst names ostest_props before
    // ostest_derived.
    EXPECT_EQ(Meta(testids::kCircle)->GetBase(), Meta(testids::kShape)) << "a public base of another server";
    // The classes left out must be unknown to the lookup by id as well, not just absent from the
    // server's chain.
    for (uint32_t id : {testids::kBadBase, testids::kBadVersion, testids::kOrphan})
        EXPECT_EQ(SvrGetMetaClass(id), nullptr) << std::hex << id;

    // Name and server are still those of the first registration under this id.
    EXPECT_STREQ(Meta(testids::kRecord)->GetName(), "VTestRecord");
    EXPECT_EQ(Meta(testids::kRecord)->GetClassServer(), ServerNamed("ostest_props.dll"));
    auto slots = reinterpret_cast<OsTestDerivedSlotsProc>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("ostest_derived.dll"), "OsTestDerivedSlots")));
    ASSERT_TRUE(slots);
    // impostor starts as a non-null dummy, so that the null found below proves the slot was read.
    // circle starts null because it must come back set.
    VMetaClass *circle = nullptr, *impostor = reinterpret_cast<VMetaClass*>(1);
    slots(&circle, &impostor);
    EXPECT_EQ(circle, Meta(testids::kCircle));
    EXPECT_EQ(impostor, nullptr) << "the second registration's slot stays unset";
}

// The two searches differ in what they compare: SvrFindMetaClassI takes the class name,
// SvrFindMetaClass the description. The flag asks either one to ignore case.
TEST(MetaClasses, NamesDescriptionsAndLookups) {
    VMetaClass* record = Meta(testids::kRecord);
    EXPECT_STREQ(record->GetDescription(), "Test Record");
    EXPECT_EQ(record->GetVersion(), 0);
    EXPECT_EQ(SvrFindMetaClassI("vtestrecord", true), record);
    EXPECT_EQ(SvrFindMetaClassI("vtestrecord", false), nullptr);
    EXPECT_EQ(SvrFindMetaClassI("VTestRecord", false), record);
    EXPECT_EQ(SvrFindMetaClass("TEST RECORD", true), record);
    EXPECT_EQ(SvrFindMetaClass("TEST RECORD", false), nullptr);
    EXPECT_EQ(SvrFindMetaClassI(nullptr, true), nullptr);
    EXPECT_TRUE(SvrIsValidMetaClass(record));
    // The address of the local pointer is readable memory that holds no metaclass, so being
    // readable is not enough to pass.
    EXPECT_FALSE(SvrIsValidMetaClass(reinterpret_cast<VMetaClass*>(&record)));
    EXPECT_EQ(SvrGetMetaClass(0x12345678), nullptr);
    // The failed lookup just before must not disturb an id that was found earlier.
    EXPECT_EQ(SvrGetMetaClass(testids::kRecord), record) << "a repeated lookup";
}

// The line of descent is VObject, VPersistent, VRtti, Shape, Record, Leaf. Two stands on another
// branch.
TEST(MetaClasses, KindsAncestorsAndChildren) {
    VMetaClass* leaf = Meta(testids::kLeaf);
    VMetaClass* shape = Meta(testids::kShape);
    EXPECT_TRUE(leaf->IsKindOf(testids::kShape));
    EXPECT_TRUE(leaf->IsKindOf(ClassId::VObject));
    EXPECT_FALSE(shape->IsKindOf(testids::kLeaf));
    EXPECT_EQ(leaf->FindAncestor(testids::kShape), shape);
    // The search for an ancestor starts with the class itself.
    EXPECT_EQ(leaf->FindAncestor(testids::kLeaf), leaf);
    EXPECT_EQ(leaf->FindAncestor(testids::kTwo), nullptr);
    EXPECT_EQ(shape->ChildToward(leaf), Meta(testids::kRecord));
    // ChildToward gives the class directly below the one asked, on the way to its argument. From
    // VRtti towards Leaf that is Shape, not Leaf's own base Record. If the argument is not below,
    // as in the next line, the answer is null.
    EXPECT_EQ(Meta(ClassId::VRtti)->ChildToward(leaf), shape);
    EXPECT_EQ(leaf->ChildToward(shape), nullptr);
    EXPECT_FALSE(Meta(testids::kRecord)->IsAbstract());
    EXPECT_TRUE(Meta(testids::kTwo)->IsAbstract()) << "no factory";
}

// IsAbstract does not say whether CreateObject works. Callers must test the object returned
// instead of relying on the flag.
TEST(MetaClasses, APublicClassWithAFactoryIsAbstractAndStillCreatesObjects) {
    VMetaClass* shape = Meta(testids::kShape);
    EXPECT_TRUE(shape->IsAbstract());
    TestShapeCtor ctor = {{0}, 64};
    VObject* object = shape->CreateObject(&ctor);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetMetaClass(), shape);
    // Starts at 0, so the 64 can only have come from the creation record by way of the object.
    int32_t code = 0;
    EXPECT_TRUE(SvrGetPropValue(static_cast<VRtti*>(object), testids::kShape, ShapeProp::Code, &code));
    EXPECT_EQ(code, 64) << "the creation record reaches the factory";
    SvrDeleteObject(object);
}

TEST(MetaClasses, PropertyRecordsByLocalIndex) {
    VMetaClass* record = Meta(testids::kRecord);
    EXPECT_EQ(record->GetPropCount(), RecordProp::Count);
    EXPECT_STREQ(record->GetPropName(RecordProp::ObjectId), "Object ID");
    EXPECT_STREQ(record->GetPropLabel(RecordProp::ObjectId), "Identifier");
    // Count is the first index past the end. The texts are then empty rather than null, so they
    // can be used without a check.
    EXPECT_STREQ(record->GetPropName(RecordProp::Count), "");
    EXPECT_STREQ(record->GetPropLabel(RecordProp::Count), "");

    uint16_t index = 99;
    EXPECT_TRUE(record->FindPropI("object id", &index));
    EXPECT_EQ(index, RecordProp::ObjectId);
    EXPECT_TRUE(record->FindProp("identifier", &index)) << "labels compare without regard to case";
    EXPECT_FALSE(record->FindProp("Object ID", &index)) << "FindProp compares labels, not names";
    EXPECT_TRUE(record->FindPropI("Note", nullptr)) << "no index pointer";

    // The type comes back as recorded, whether or not it can be resolved: Ghost answers its class
    // id although that class is never registered. The index past the end answers 0.
    struct TypeCase {
        uint16_t index;
        uint32_t type;
    } types[] = {
        {RecordProp::Height, vtElev},
        {RecordProp::Style, testids::kStyleEnum},
        {RecordProp::Owner, testids::kShape},
        {RecordProp::Kind, testids::kShape},
        {RecordProp::Axes, 0x7EFF},
        {RecordProp::Ghost, testids::kNeverRegistered},
        {RecordProp::Count, 0},
    };
    for (const TypeCase& c : types)
        EXPECT_EQ(record->GetPropType(c.index), c.type) << c.index;

    EXPECT_EQ(record->GetPropFlags(RecordProp::Point), pfFlag512 | pfPointIdCategory);
    // The category is one part of the flags word compared above, given here as a number of its
    // own.
    EXPECT_EQ(record->GetPropCategory(RecordProp::Point), 8);
    EXPECT_TRUE(record->IsPropFlag512(RecordProp::Point));
    EXPECT_TRUE(record->IsPropArray(RecordProp::Angles));
    EXPECT_TRUE(record->IsPropObject(RecordProp::Owner));
    EXPECT_TRUE(record->IsPropEnum(RecordProp::Style));
    EXPECT_TRUE(record->IsPropReadOnly(RecordProp::Serial));
    EXPECT_TRUE(record->IsPropClassId(RecordProp::Kind));
    EXPECT_TRUE(record->IsPropNotNull(RecordProp::Height));
    EXPECT_FALSE(record->IsPropNotNull(RecordProp::Note));

    // The answers past the end do not agree with each other: the not-null test says true while the
    // flags word is 0. Neither can be derived from the other there.
    uint16_t beyond = RecordProp::Count + 3;
    EXPECT_TRUE(record->IsPropNotNull(beyond)) << "an index beyond the count answers not null";
    EXPECT_FALSE(record->IsPropArray(beyond));
    EXPECT_FALSE(record->IsPropObject(beyond));
    EXPECT_FALSE(record->IsPropEnum(beyond));
    EXPECT_FALSE(record->IsPropReadOnly(beyond));
    EXPECT_FALSE(record->IsPropFlag512(beyond));
    EXPECT_FALSE(record->IsPropClassId(beyond));
    EXPECT_EQ(record->GetPropFlags(beyond), 0);

    // The size tells four cases apart: 1 for a single value, 0 for a growing array, the declared
    // length for a fixed one, and kNoArraySize for a property that does not exist.
    EXPECT_EQ(record->GetPropArraySize(RecordProp::Note), 1u);
    EXPECT_EQ(record->GetPropArraySize(RecordProp::Samples), 0u) << "a growing array";
    EXPECT_EQ(record->GetPropArraySize(RecordProp::Angles), 4u);
    EXPECT_EQ(record->GetPropArraySize(beyond), kNoArraySize);
}

// Two has two properties and Three adds three. A flat index is the number of properties on the
// levels above plus the local index, so Three's local 1 is 2 + 1 = 3.
TEST(MetaClasses, FlatIndexesNumberEveryLevelFromVRttiDown) {
    VMetaClass* three = Meta(testids::kThree);
    VMetaClass* two = Meta(testids::kTwo);
    EXPECT_EQ(three->GetTotalPropCount(), 5);
    struct Case {
        uint16_t flat;
        VMetaClass* level;
        uint16_t index;
    } cases[] = {{0, two, 0}, {1, two, 1}, {2, three, 0}, {3, three, 1}, {4, three, 2}};
    for (const Case& c : cases) {
        VMetaClass* level = nullptr;
        uint16_t index = 99;
        ASSERT_TRUE(three->ResolveFlatIndex(c.flat, &level, &index)) << c.flat;
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(index, c.index);
        uint16_t flat = 99;
        // The way back is asked of the level that was found. Numbering starts at the top, so Two
        // gives its properties the same flat indexes that they have in Three.
        EXPECT_TRUE(c.level->ToFlatIndex(c.index, &flat));
        EXPECT_EQ(flat, c.flat);
    }
    // Flat index 5 is the first past the five properties, and local index 3 the first past Three's
    // own three.
    EXPECT_FALSE(three->ResolveFlatIndex(5, nullptr, nullptr));
    EXPECT_FALSE(three->ToFlatIndex(3, nullptr));

    EXPECT_STREQ(three->GetPropNameFlat(1), "Second");
    EXPECT_STREQ(three->GetPropLabelFlat(4), "Fifth");
    EXPECT_STREQ(three->GetPropNameFlat(5), "");
    EXPECT_EQ(three->GetPropTypeFlat(2), uint32_t(vtReal));
    EXPECT_TRUE(three->IsPropArrayFlat(3));
    EXPECT_EQ(three->GetPropArraySizeFlat(3), 0u);
    EXPECT_EQ(three->GetPropArraySizeFlat(0), 1u);
    EXPECT_EQ(three->GetPropArraySizeFlat(9), kNoArraySize);
    EXPECT_TRUE(three->IsPropNotNullFlat(4));
    // The local form answers true past the end, so the two forms must not be swapped without a
    // range check.
    EXPECT_FALSE(three->IsPropNotNullFlat(9)) << "an unresolvable flat index answers false";
    uint16_t flat = 0;
    EXPECT_TRUE(three->FlatIndexOfPropI("FIFTH", &flat));
    EXPECT_EQ(flat, 4);
    // The search covers the base levels too: asked of Three, it finds a property of Two and gives
    // its flat index 1.
    EXPECT_TRUE(three->FlatIndexOfProp("second", &flat));
    EXPECT_EQ(flat, 1);

    VMetaClass* record = Meta(testids::kRecord);
    // Shape's properties come first and VRtti has none, so Record's own begin at ShapeProp::Count.
    EXPECT_EQ(record->GetTotalPropCount(), ShapeProp::Count + RecordProp::Count);
    EXPECT_TRUE(record->FlatIndexOfPropI("Height", &flat));
    EXPECT_EQ(flat, ShapeProp::Count + RecordProp::Height);
}

TEST(MetaClasses, AClassDerivedFromVObjectOnlyHasNoFlatIndexes) {
    VMetaClass* plain = Meta(testids::kPlain);
    // 77 shows that a failed call leaves the caller's index as it was.
    uint16_t flat = 77;
    EXPECT_FALSE(plain->ToFlatIndex(0, &flat));
    EXPECT_EQ(flat, 77);
    EXPECT_FALSE(plain->ResolveFlatIndex(0, nullptr, nullptr));
    EXPECT_EQ(plain->GetPropCount(), 1);
}

TEST(MetaClasses, ServerLoadsTextsFromItsOwnStringTable) {
    VClassServer* props = ServerNamed("ostest_props.dll");
    ASSERT_TRUE(props);
    VString* text = props->LoadString(203);
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->GetText(), "Test Leaf");
    // _msize needs the start of a heap block, so this holds only while the text is allocated from
    // the C runtime heap that the test shares with the server.
    EXPECT_GE(_msize(const_cast<char*>(text->GetText())), 500u) << "room for 500 bytes";
    // The single reference belongs to the caller, who must release it.
    EXPECT_EQ(text->GetRefCount(), 1);
    text->Release();
    VString* missing = props->LoadString(9999);
    // An unknown id gives an empty string object, not null, and that must be released as well.
    EXPECT_STREQ(missing->GetText(), "");
    missing->Release();
}

} // namespace
