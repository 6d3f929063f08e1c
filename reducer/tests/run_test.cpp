// The reduction run through the object server, as the main program drives it: the class,
// a field book without raw records, a walk over raw records, and a cancel in the first pass.
#include "projectfolder.h"

#include "objserver/classids.h"
#include "reducer/reducer.h"

#include <gtest/gtest.h>

namespace {

using rdtest::Owned;
using rdtest::RecordingProgress;

// These three texts pick one phase's calls out of the recorded progress, so they must match what
// the reducer sends, trailing space included.
const char kPass1[] = "Reduction:  Reading Raw Data -- Pass 1 ";
const char kRemoving[] = "Reduction:  Removing Old Points ";
const char kAdding[] = "Reduction:  Adding Points ";

// The cast is unchecked: it relies on the class id to give a VReducer. A failed creation comes
// back as an empty Owned, which callers test before use.
Owned<VReducer> NewReducer() {
    return Owned<VReducer>(static_cast<VReducer*>(SvrCreateObject(ClassId::VReducer, nullptr)));
}

TEST(ReducerClass, IsCreatedByClassIdAndCopiesOnlyFromItsOwnClass) {
    Owned<VReducer> reducer = NewReducer();
    ASSERT_TRUE(reducer);
    ASSERT_TRUE(reducer->GetMetaClass());
    EXPECT_EQ(reducer->GetMetaClass()->GetId(), ClassId::VReducer);
    EXPECT_EQ(reducer->Impl(), reducer.get());
    // A zeroed construction record is the other way to create the object; a reducer made this way
    // must be as good a copy source as one made with null.
    VObject::Ctor record = {0};
    Owned<VReducer> withRecord(static_cast<VReducer*>(SvrCreateObject(ClassId::VReducer, &record)));
    ASSERT_TRUE(withRecord);
    EXPECT_TRUE(reducer->Copy(withRecord.get()));
    Owned<VObject> other(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_TRUE(other);
    EXPECT_FALSE(reducer->Copy(other.get()));
    EXPECT_FALSE(reducer->Copy(nullptr));
}

class Run : public rdtest::ProjectFolder {
protected:
    // Each call makes its own reducer, so no reducer state passes from one run to the next. The
    // check is EXPECT because gtest's ASSERT cannot be used in a function that returns a value; 99
    // marks a run without a reducer.
    uint32_t Reduce(RecordingProgress& progress) {
        Owned<VReducer> reducer = NewReducer();
        EXPECT_TRUE(reducer);
        if (!reducer) return 99;
        return reducer->Reduce(fieldBookId, project, db.get(), &progress, nullptr);
    }
};

TEST_F(Run, ABookWithoutRawRecordsSaysSoAndStillRemovesItsOldPoints) {
    // The ids are kept because an empty point list alone would not show that the objects
    // themselves left the database.
    std::vector<int32_t> old;
    for (const char* id : {"P1", "P2", "P3", "P4"})
        old.push_back(AddOldPoint(id));
    ASSERT_EQ(PointListIds().size(), 4u);
    RecordingProgress progress;
    rdtest::BoxWatcher boxes;
    EXPECT_EQ(Reduce(progress), kReduceFailed);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No Raw Data to read."});
    EXPECT_EQ(progress.PercentsOf(kPass1), std::vector<uint16_t>{0});
    // Four old points give steps of 100 / 4 = 25 after the opening 0.
    EXPECT_EQ(progress.PercentsOf(kRemoving), (std::vector<uint16_t>{0, 25, 50, 75, 100}));
    EXPECT_TRUE(progress.PercentsOf(kAdding).empty());
    EXPECT_TRUE(PointListIds().empty());
    for (int32_t id : old)
        EXPECT_FALSE(IsStored(id)) << id;
}

// Counts the block messages a run sends.
class BlockCounter final : public VServerHook {
public:
    BlockCounter() {
        SvrAddHook(this, hmBeginBlock);
        SvrAddHook(this, hmEndBlock);
    }
    ~BlockCounter() {
        SvrRemoveHook(this, hmBeginBlock);
        SvrRemoveHook(this, hmEndBlock);
    }
    // Whatever is not a begin counts as an end, which holds only while the constructor hooks just
    // these two messages.
    void OnMessage(uint32_t message, void*) override { (message == hmBeginBlock ? begins : ends)++; }
    int begins = 0, ends = 0;
};

TEST_F(Run, RawRecordsAreWalkedWithProgressAndARunWithNothingLocatedAddsNothing) {
    for (uint32_t number = 1; number <= 3; ++number)
        AddRawRecord(number);
    AddOldPoint("OLD");
    RecordingProgress progress;
    rdtest::BoxWatcher boxes;
    BlockCounter blocks;
    EXPECT_EQ(Reduce(progress), kReduceDone);
    // The removal of the old points and the new points are one block of changes.
    EXPECT_EQ(blocks.begins, 1);
    EXPECT_EQ(blocks.ends, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    // After the opening 0 comes one call per record, with the percentage cut to a whole number:
    // 100 / 3 gives 33 and 200 / 3 gives 66.
    EXPECT_EQ(progress.PercentsOf(kPass1), (std::vector<uint16_t>{0, 33, 66, 100}));
    EXPECT_EQ(progress.PercentsOf(kRemoving), (std::vector<uint16_t>{0, 100}));
    EXPECT_EQ(progress.PercentsOf(kAdding), std::vector<uint16_t>{0});
    EXPECT_TRUE(PointListIds().empty());
}

TEST_F(Run, ACancelInTheFirstPassKeepsThePreviousReduction) {
    AddRawRecord(1);
    AddRawRecord(2);
    std::vector<int32_t> old = {AddOldPoint("P1"), AddOldPoint("P2")};
    ReducedPointEntry element = {static_cast<uint32_t>(old[0]), "P1"};
    project->GetReducedPointList()->AddTail(&element);
    // Two records would give the calls 0, 50 and 100, so stopping at call 1 or 2 falls within the
    // first pass. The second round also relies on the first having left both lists as they were.
    for (size_t cancelAt : {1u, 2u}) {
        RecordingProgress progress(cancelAt);
        EXPECT_EQ(Reduce(progress), kReduceCancelled) << cancelAt;
        EXPECT_EQ(progress.calls.size(), cancelAt);
        EXPECT_TRUE(progress.PercentsOf(kRemoving).empty());
        EXPECT_EQ(PointListIds(), old);
        EXPECT_EQ(ReducedListIds(), std::vector<std::string>{"P1"});
    }
}

} // namespace
