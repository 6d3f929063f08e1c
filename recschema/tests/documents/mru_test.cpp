// Recently-used lists in a project folder: at most their maximum of texts, oldest first in the
// order of adding whatever ids the store gave, dropped texts deleted from the store, and all
// of it as stored when the folder is opened again.
#include "support.h"

#include "recschema/mru.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using docs::U32;

namespace {

class MruTest : public docs::StoreTest {
protected:
    VMru* NewList(uint32_t maximum) {
        VMru::Ctor record = {{0}, 0, maximum};
        return static_cast<VMru*>(NewContainer(ClassId::VMru, &record));
    }
    // Every text by index, as the search dialog loads its history.
    std::vector<std::string> Texts(VMru* list) {
        std::vector<std::string> texts;
        int32_t count = static_cast<int32_t>(U32(list, ClassId::VMru, MruProp::TextCount));
        for (int32_t i = 0; i < count; ++i) {
            VString* text = nullptr;
            EXPECT_TRUE(list->Get(&text, i, db.get())) << i;
            texts.push_back(text ? text->GetText() : "<null>");
            if (text) text->Release();
        }
        return texts;
    }
    // Rows of the store's object table: every stored object, list members or not.
    uint32_t StoredObjects() { return db->Count("Main"); }
    std::string TextOfObject(int32_t id) {
        VObject* object = db->GetObject(id, 0);
        if (!object) return "<none>";
        std::string text =
            docs::GetText(static_cast<VRtti*>(object), ClassId::VMruString, MruStringProp::String);
        db->ReleaseObject(object);
        return text;
    }
};

TEST_F(MruTest, AFullListDropsItsOldestTextFromTheStore) {
    VMru* list = NewList(3);
    ASSERT_NE(list, nullptr);
    int32_t listId = docs::IdOf(list);
    for (const char* text : {"a", "b", "c"})
        EXPECT_TRUE(list->Add(text, db.get())) << text;
    ASSERT_TRUE(list->SetIndex(kMruOrderKey));
    int32_t oldest = list->FirstId();
    EXPECT_EQ(TextOfObject(oldest), "a");
    uint32_t stored = StoredObjects();

    EXPECT_TRUE(list->Add("d", db.get()));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(U32(list, ClassId::VMru, MruProp::TextCount), 3u);
    EXPECT_EQ(list->Count(), 3u);
    // One text stored, one deleted: nothing of "a" is left.
    EXPECT_EQ(StoredObjects(), stored);
    EXPECT_NE(TextOfObject(oldest), "a");
    db->ClearError();
    EXPECT_TRUE(db->ReleaseContainer(list));

    Reopen();
    list = static_cast<VMru*>(db->GetContainer(listId, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(U32(list, ClassId::VMru, MruProp::TextCount), 3u);
    EXPECT_EQ(U32(list, ClassId::VMru, MruProp::Max), 3u);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(StoredObjects(), stored);
    // It goes on dropping the oldest after the reopening.
    EXPECT_TRUE(list->Add("e", db.get()));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_TRUE(db->ReleaseContainer(list));
}

// The store hands out the smallest freed id first, so a newer text may get a smaller id than
// an older one; the list still walks in the order of adding.
TEST_F(MruTest, TheOrderIsTheOrderOfAddingNotOfObjectIds) {
    VObject* early = NewObject(ClassId::VRecNote);
    ASSERT_NE(early, nullptr);
    int32_t freed = docs::IdOf(early);
    db->ReleaseObject(early);
    VMru* list = NewList(3);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Add("first", db.get()));
    ASSERT_TRUE(db->DeleteObject(freed));
    EXPECT_TRUE(list->Add("second", db.get()));
    ASSERT_TRUE(list->SetIndex(kMruOrderKey));
    EXPECT_EQ(list->LastId(), freed) << "the newer text takes the freed, smaller id";
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(list->Add("third", db.get()));
    EXPECT_TRUE(list->Add("fourth", db.get()));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"second", "third", "fourth"}));
    EXPECT_TRUE(db->ReleaseContainer(list));
}

TEST_F(MruTest, GetBeyondTheCountAnswersFalseAndLeavesTheOutput) {
    VMru* list = NewList(10);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Add("kerb", db.get()));
    VString* out = docs::NewString("unchanged");
    VString* kept = out;
    EXPECT_FALSE(list->Get(&out, 1, db.get()));
    EXPECT_FALSE(list->Get(&out, -1, db.get()));
    EXPECT_EQ(out, kept);
    EXPECT_STREQ(out->GetText(), "unchanged");
    // An index inside the count replaces the caller's reference by the text.
    EXPECT_TRUE(list->Get(&out, 0, db.get()));
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->GetText(), "kerb");
    out->Release();
    EXPECT_TRUE(db->ReleaseContainer(list));
}

TEST_F(MruTest, ALoweredMaximumDropsTheOldestTextsDownToIt) {
    VMru* list = NewList(5);
    ASSERT_NE(list, nullptr);
    for (const char* text : {"1", "2", "3", "4"})
        EXPECT_TRUE(list->Add(text, db.get()));
    EXPECT_TRUE(docs::SetU32(list, ClassId::VMru, MruProp::Max, 2));
    EXPECT_TRUE(list->Add("5", db.get()));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(list->Count(), 2u);
    EXPECT_TRUE(db->ReleaseContainer(list));
}

// The search dialog saves its history by emptying the list and adding every text again.
TEST_F(MruTest, AnEmptiedListStartsItsOrderAgain) {
    VMru* list = NewList(3);
    ASSERT_NE(list, nullptr);
    int32_t listId = docs::IdOf(list);
    EXPECT_TRUE(list->Add("old", db.get()));
    ASSERT_TRUE(db->EmptyContainer(listId));
    EXPECT_TRUE(docs::SetU32(list, ClassId::VMru, MruProp::TextCount, 0));
    for (const char* text : {"x", "y"})
        EXPECT_TRUE(list->Add(text, db.get()));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(db->ReleaseContainer(list));
}

TEST_F(MruTest, WithoutARecordAListKeepsTenTexts) {
    docs::Owned<VMru> list = docs::Create<VMru>(ClassId::VMru);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(U32(list.get(), ClassId::VMru, MruProp::Max), 10u);
    EXPECT_EQ(U32(list.get(), ClassId::VMru, MruProp::TextCount), 0u);
    EXPECT_FALSE(list->Add("no database", nullptr));
}

} // namespace
