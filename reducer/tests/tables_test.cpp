// The working tables, the station count lists and the raw list's order, on their own.
#include "projectfolder.h"

#include "creducer.h"
#include "pseudorawlist.h"
#include "recordaccess.h"

#include "baselib/geodesy.h"
#include "objserver/classids.h"
#include "recschema/recbase.h"

#include <gtest/gtest.h>

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct StringRef {
    explicit StringRef(const char* text) : string(text ? rdtest::NewString(text) : nullptr) {}
    ~StringRef() {
        if (string) string->Release();
    }
    VString* string;
};

PointValues Values(VString* id, double a, double b, double c,
                   int32_t pointClass = reducer::kObservationClass) {
    return {id, 1, 0, id, {a, b, c}, nullptr, pointClass, 0};
}

TEST(Tables, FindAnswersTheFirstEqualIdAndUpdateOverwritesEveryField) {
    PointTable table;
    StringRef p1("P1"), p2("P2"), lower("p1"), none(nullptr);
    EXPECT_EQ(table.Find(p1.string), -1); // never added to
    EXPECT_FALSE(table.HasArray());
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(table.Add(Values(i % 2 ? p2.string : p1.string, i, i, i)));
    ASSERT_TRUE(table.Add(Values(none.string, 99, 99, 99)));
    EXPECT_EQ(table.Count(), 12u);
    EXPECT_EQ(table.Find(p1.string), 0);
    EXPECT_EQ(table.Find(p2.string), 1);
    EXPECT_EQ(table.Find(lower.string), -1); // case counts
    EXPECT_EQ(table.Find(""), 11);           // an entry without an id equals only ""

    // Renaming the first P1 makes the next P1 the first; the new name finds the renamed one.
    StringRef p9("P9");
    ASSERT_TRUE(table.Update(0, Values(p9.string, -1, -2, -3, reducer::kStationClass)));
    EXPECT_EQ(table.Find(p1.string), 2);
    EXPECT_EQ(table.Find(p9.string), 0);
    EXPECT_EQ(table.At(0).position[2], -3);
    EXPECT_EQ(table.At(0).pointClass, reducer::kStationClass);
    EXPECT_FALSE(table.Update(12, Values(p9.string, 0, 0, 0)));
    // The table holds references of its own.
    EXPECT_GE(p1.string->GetRefCount(), 2);
    table.Clear();
    EXPECT_EQ(p1.string->GetRefCount(), 1);
    EXPECT_EQ(table.Find(p2.string), -1);
}

// Keys with chosen hashes: long runs of equal and neighbouring hashes, some at the top of the
// range so that their runs wrap round the end of the slots. Every look-up after additions,
// removals inside runs, additions again and growth answers what a plain map of the same ids
// answers.
TEST(Tables, TheIdIndexAnswersAsAMapThroughCollisionsRemovalsAndGrowth) {
    PointIdIndex index;
    std::map<std::string, int32_t> model;
    std::vector<PointKey> keys;
    for (int i = 0; i < 300; ++i) {
        const size_t hash =
            i % 4 == 0 ? SIZE_MAX - static_cast<size_t>(i % 9) : static_cast<size_t>((i * 5) % 23);
        keys.push_back({"K" + std::to_string(i), hash});
    }
    auto check = [&](const char* when) {
        for (const PointKey& key : keys) {
            auto found = model.find(key.text);
            EXPECT_EQ(index.Find(key), found == model.end() ? -1 : found->second) << key.text << " " << when;
        }
    };
    EXPECT_EQ(index.Find(keys[0]), -1) << "an empty index";
    for (int i = 0; i < 300; ++i) {
        const std::pair<int32_t*, bool> slot = index.TryEmplace(keys[i], i);
        EXPECT_TRUE(slot.second);
        model[keys[i].text] = i;
    }
    const std::pair<int32_t*, bool> again = index.TryEmplace(keys[7], 1000);
    EXPECT_FALSE(again.second) << "an id keeps its entry";
    EXPECT_EQ(*again.first, 7);
    check("after the additions");
    for (int i = 0; i < 300; i += 3) {
        index.Erase(keys[i]);
        model.erase(keys[i].text);
    }
    index.Erase({"none", 3}); // an id it does not hold
    check("after the removals");
    for (int i = 0; i < 300; i += 6) {
        index.TryEmplace(keys[i], 500 + i);
        model[keys[i].text] = 500 + i;
    }
    check("after the additions again");
    index.Reserve(5000);
    check("after growing");
    index.Clear();
    model.clear();
    check("after clearing");
}

TEST(Tables, AnLLHEntryIsKeptAsEarthCentredXYZAndReadsBack) {
    CReducer reducer;
    StringRef id("G7");
    const double lat = -0.6109, lon = 2.5307, h = 45.678;
    ASSERT_TRUE(reducer.AddLLH(Values(id.string, lat, lon, h)));
    const PointEntry& entry = reducer.LLHs().At(0);
    const LLH given = {lat, lon, h};
    XYZ centred;
    XebLLHtoXYZ(&given, &centred, nullptr, nullptr);
    EXPECT_EQ(entry.position[0], centred.x);
    EXPECT_EQ(entry.position[1], centred.y);
    EXPECT_EQ(entry.position[2], centred.z);
    LLH back;
    XebXYZtoLLH(&centred, &back, nullptr, nullptr);
    EXPECT_NEAR(back.latitude, lat, 1e-12);
    EXPECT_NEAR(back.longitude, lon, 1e-12);
    EXPECT_NEAR(back.height, h, 1e-6);
    EXPECT_EQ(reducer.FindLLH(id.string), 0);
    EXPECT_EQ(reducer.FindPoint(id.string), -1);
}

TEST(Tables, RecordTablesKeepTheirOrderAndLevelsFindTheFirstId) {
    CReducer reducer;
    ASSERT_TRUE(reducer.AddBKB(9, 1.5, 0.25));
    ASSERT_TRUE(reducer.AddBKB(4, 2.5, 0.5));
    ASSERT_TRUE(reducer.AddTarget(8, 1.65));
    StringRef bm("BM1");
    ASSERT_TRUE(reducer.AddLevel(bm.string, 10.5));
    ASSERT_TRUE(reducer.AddLevel(bm.string, 11.5));
    EXPECT_EQ(reducer.BKBs().Count(), 2u);
    EXPECT_EQ(reducer.BKBs().At(1).recordNumber, 4u);
    EXPECT_EQ(reducer.Targets().At(0).targetHeight, 1.65);
    EXPECT_EQ(reducer.Levels().Find(bm.string), 0);
    reducer.ReleaseTables();
    EXPECT_EQ(reducer.BKBs().Count(), 0u);
    EXPECT_EQ(reducer.Levels().Find(bm.string), -1);
    EXPECT_EQ(bm.string->GetRefCount(), 1);
}

// The first entry below a record number, found by halves in each run of falling numbers, is
// the one a scan from the front finds, for every number around the entries.
TEST(Tables, FirstBelowAnswersWhatAScanFromTheFrontAnswers) {
    RecordTable<TargetEntry> table;
    EXPECT_EQ(table.FirstBelow(10), nullptr);
    for (uint32_t number : {30u, 20u, 20u, 10u, 18u, 12u, 40u, 3u})
        ASSERT_TRUE(table.Add({number, number / 10.0}));
    for (uint32_t below = 0; below <= 45; ++below) {
        const TargetEntry* scanned = nullptr;
        for (size_t i = 0; i < table.Count() && !scanned; ++i)
            if (table.At(i).recordNumber < below) scanned = &table.At(i);
        EXPECT_EQ(table.FirstBelow(below), scanned) << below;
    }
}

TEST(StationCounts, CountOccurrencesByExactIdAndIgnoreEmptyIds) {
    StationCountList list;
    StringRef a("STN1"), again("STN1"), other("stn1"), empty(""), none(nullptr);
    for (VString* id : {a.string, again.string, other.string, empty.string, none.string})
        ASSERT_TRUE(list.Add(id));
    EXPECT_EQ(list.Count(a.string), 2);
    EXPECT_EQ(list.Count(other.string), 1);
    EXPECT_EQ(list.Count(empty.string), 0);
    EXPECT_EQ(list.Size(), 2u);
    for (int i = 0; i < 250; ++i) {
        StringRef id(("S" + std::to_string(i)).c_str());
        ASSERT_TRUE(list.Add(id.string));
    }
    EXPECT_EQ(list.Size(), 252u);
    StringRef s200("S200");
    EXPECT_EQ(list.Count(s200.string), 1);
}

class RawList : public rdtest::ProjectFolder {};

// The store hands a freed id out again, so object-id order is not the book's order; the list
// follows the record numbers and is walked from the last record.
TEST_F(RawList, FollowsTheRecordNumbersFromTheLastRecordBack) {
    int32_t first = AddRawRecord(1);
    int32_t second = AddRawRecord(2);
    int32_t third = AddRawRecord(3);
    VObject* rawList = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    ASSERT_TRUE(rawList);
    ASSERT_TRUE(static_cast<VDBContainerBase*>(rawList)->Remove(first));
    db->ReleaseObject(rawList);
    ASSERT_TRUE(db->DeleteObject(first));
    int32_t fourth = AddRawRecord(4); // takes the freed, smallest id
    EXPECT_EQ(fourth, first);

    PseudoRawList list(fieldBook->GetRawDataListId(), db.get());
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.First(), fourth);
    EXPECT_EQ(list.Next(), third);
    EXPECT_EQ(list.Next(), second);
    EXPECT_EQ(list.Next(), kNullObjectId);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Next(), fourth); // an empty position starts at the last record again
    EXPECT_EQ(list.GoTo(1), second);
    EXPECT_EQ(
        reducer::ReadU32(static_cast<VRtti*>(list.Current()), ClassId::VRecBase, RecBaseProp::RecordNumber),
        2u);
    EXPECT_EQ(list.GoTo(4), kNullObjectId);
    EXPECT_EQ(list.GoTo(0), kNullObjectId);
}

} // namespace
