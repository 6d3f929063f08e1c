// Point id proposals: the step rules of the numeric and alphanumeric managers, and the
// tracker over a real field book's raw-data list as the Insert Record dialog builds it.
#include "projectfixture.h"

#include "objserver/classids.h"
#include "pointid.h"
#include "recschema/neebase.h"
#include "recschema/recobservation.h"

namespace {

// Checks how the next point id is derived, from a single step up to a proposal for a whole field
// book. Each table row picks a manager, gives it a current id and expects the step both as the
// answer and as the new current id. The tracker tests feed ids by hand, while the Proposals tests
// store records first and then let a new tracker read them from the raw-data list.
struct StepCase {
    const char* manager; // "numeric", "letters" or "append"
    const char* current;
    const char* next;
};

// Numeric ids keep their leading zeros (0099 gives 0100) and grow when they must (99 gives 100),
// even with more digits than a 64-bit integer holds. In letter ids the letters step and the digits
// stay, so A10 gives B10; a carry past the first letter adds one, so zz gives AAA, and an id
// without letters gets an A in front.
const StepCase kSteps[] = {
    {"numeric", "12", "13"},
    {"numeric", "0099", "0100"},
    {"numeric", "99", "100"},
    {"numeric", "1234567890123456789", "1234567890123456790"},
    {"numeric", "99999999999999999999999", "100000000000000000000000"},
    {"letters", "A", "B"},
    {"letters", "AZ", "BA"},
    {"letters", "Z", "AA"},
    {"letters", "zz", "AAA"},
    {"letters", "A10", "B10"},
    {"letters", "17B", "17C"},
    {"letters", "9", "A9"},
    {"letters", "", "A"},
    {"letters", "b", "c"},
    {"append", "AB", "AB1"},
};

class NextId : public ::testing::TestWithParam<StepCase> {};

TEST_P(NextId, StepsTheCurrentId) {
    const StepCase& c = GetParam();
    // Held as a std::string so that the comparisons below compare text and not pointers.
    std::string manager = c.manager;
    std::unique_ptr<PointIDMgr> ids;
    if (manager == "numeric")
        ids.reset(new PointIDNumMgr);
    else
        ids.reset(new PointIDAlphaMgr(manager == "append"));
    ids->SetCurrent(c.current);
    EXPECT_EQ(ids->Next("1"), c.next) << manager << " " << c.current;
    EXPECT_EQ(ids->Current(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Table, NextId, ::testing::ValuesIn(kSteps));

TEST(PointIdKind, NumericIdsHoldOnlyDigitsAndBlanks) {
    EXPECT_TRUE(IsNumericPointId("12"));
    EXPECT_TRUE(IsNumericPointId(" 5"));
    // An empty id counts as not numeric, although it holds no character that would rule it out.
    EXPECT_FALSE(IsNumericPointId(""));
    EXPECT_FALSE(IsNumericPointId("P7"));
    EXPECT_FALSE(IsNumericPointId("1.5"));
}

TEST(Tracker, KeepsTheKindOfTheFirstIdAndAnswersNothingWhenEmpty) {
    PointIDTracker tracker("7", false);
    EXPECT_EQ(tracker.Track("B"), 2);
    EXPECT_EQ(tracker.Track("12"), 1);
    // One id of each kind is enough for Both, yet the proposal stays numeric because the first id,
    // 7, was: 12 is the greatest number, so 13 follows.
    EXPECT_EQ(tracker.GetMode(), PointIDTracker::Both);
    std::string next;
    EXPECT_TRUE(tracker.Next(next));
    EXPECT_EQ(next, "13");
    // A numeric id with fewer digits is padded before it is compared.
    EXPECT_EQ(tracker.Track("099"), 1);
    EXPECT_TRUE(tracker.Next(next));
    EXPECT_EQ(next, "100");
}

class Proposals : public ProjectTest {
protected:
    std::string Proposal() {
        // A new tracker for each call, so the proposal reflects the records in the list at that
        // moment.
        PointIDTracker tracker(database, RawDataListId(0), true);
        std::string next;
        EXPECT_TRUE(tracker.Next(next));
        return next;
    }
    int32_t Station(const char* id) {
        return AddRecord(0, ClassId::VRecStation, [id](VRtti* record) {
            VString* text = SvrCreateStringA(id, 0, -1);
            SvrSetPropValue(record, ClassId::VNEEBase, NEEBaseProp::PointId, &text);
            text->Release();
        });
    }
};

TEST_F(Proposals, NumericBookProposesTheGreatestIdPlusOne) {
    MakeProject({"Harbour"});
    // As text 9 sorts after 10, so the expected 11 holds only if ids are compared as numbers and
    // an observation's target counts as well as a station's id.
    Station("9");
    AddRecord(0, ClassId::VRecObservation, [](VRtti* record) {
        VString* text = SvrCreateStringA("10", 0, -1);
        SvrSetPropValue(record, ClassId::VRecObservation, RecObservationProp::TargetPointId, &text);
        text->Release();
    });
    EXPECT_EQ(Proposal(), "11");
}

TEST_F(Proposals, AlphanumericFirstIdProposesItWithTheIncrementAppended) {
    MakeProject({"Harbour"});
    // The first record decides the kind: the later 12 does not lead to 13, and P7 gets the
    // increment 1 appended, not P8.
    Station("P7");
    Station("12");
    EXPECT_EQ(Proposal(), "P71");
}

TEST_F(Proposals, EmptyBookProposesOne) {
    MakeProject({"Harbour"});
    EXPECT_EQ(Proposal(), "1");
}

} // namespace
