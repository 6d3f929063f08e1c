// Renumbering a field book on a real project folder: each case builds a raw-data list of
// stations (S), positions (P) and observations (O, source and target), sets the field book's
// renumbering settings and reads back every reduced id (observations as "source/target").
#include "projectfixture.h"

#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/neebase.h"
#include "recschema/recobservation.h"
#include "renumber.h"

namespace {

// Renumbers small field books and compares every reduced id with a table. A case's records are
// added in order with a marker in their reduced ids, the settings are written to the book, and
// RenumberBook runs once over the stored list. Reading the records back then shows which ids were
// rewritten, which kept the marker, and that the user ids did not change. The letter cases use the
// same helpers with longer lists made in code.
struct Rec {
    char kind;          // 'S', 'P' or 'O'
    const char* id;     // the user id, for an observation its target
    const char* source; // observations only
};

// The reduced ids stand in the order of the records, one for each; an observation's single entry
// holds both of its ids.
struct RenumberCase {
    const char* name;
    uint32_t mode;
    const char* text; // the start or add text
    std::vector<Rec> records;
    std::vector<std::string> reduced;
};

// Defined before the table because the cases keep pointers into this string, and variables of one
// file are initialized in order.
const std::string k20 = "ABCDEFGHIJKLMNOPQRST";

// In mode 1 each new id takes the next number and a known one gets its number again, whatever its
// case: A1 gets 100, T5 101, P9 102, and a1 is 100 once more. Mode 2 adds to numeric ids, so 0005
// gives 1005, and appends to others, so P7 gives P71000. Mode 0 copies the user id, and mode 3
// rewrites nothing. Blank ids do not share a number: the two stations get 1 and 2, the
// observation's target gets 3 and its source keeps the marker.
const RenumberCase kCases[] = {
    {"StartFrom100",
     1,
     "100",
     {{'S', "A1", nullptr}, {'O', "T5", "A1"}, {'P', "P9", nullptr}, {'S', "a1", nullptr}, {'O', "t5", "a1"}},
     {"100", "100/101", "102", "100", "100/101"}},
    {"StartFrom007",
     1,
     "007",
     {{'S', "1", nullptr}, {'S', "2", nullptr}, {'P', "3", nullptr}, {'S', "4", nullptr}},
     {"007", "008", "009", "010"}},
    {"StartFromEmpty",
     1,
     "",
     {{'S', "K1", nullptr},
      {'S', "K2", nullptr},
      {'S', "K3", nullptr},
      {'S', "K4", nullptr},
      {'P', "K1", nullptr}},
     {"", "A", "B", "C", ""}},
    {"Add1000",
     2,
     "1000",
     {{'S', "25", nullptr},
      {'S', "0005", nullptr},
      {'P', "P7", nullptr},
      {'S', "", nullptr},
      {'O', "25", "P7"}},
     {"1025", "1005", "P71000", "1000", "P71000/1025"}},
    {"Reset", 0, "", {{'S', "5", nullptr}, {'O', "6", "5"}, {'P', "X2", nullptr}}, {"5", "5/6", "X2"}},
    {"ModeOutsideTheThree", 3, "100", {{'S', "5", nullptr}, {'O', "6", "5"}}, {"?", "?/?"}},
    {"BlankIdsNeverShare",
     1,
     "1",
     {{'S', "", nullptr}, {'S', "  ", nullptr}, {'O', "", ""}},
     {"1", "2", "?/3"}},
    {"LongIdsAreFoundWhole",
     1,
     "1",
     {{'S', k20.c_str(), nullptr},
      {'P', k20.c_str(), nullptr},
      {'O', k20.c_str(), k20.c_str()},
      {'S', "X", nullptr}},
     {"1", "1", "1/1", "2"}},
};

class Renumber : public ProjectTest, public ::testing::WithParamInterface<RenumberCase> {
protected:
    int32_t Add(const Rec& rec) {
        // Stations and positions keep their ids in the same base class, so only observations need
        // other properties below.
        uint32_t classId = rec.kind == 'S'   ? ClassId::VRecStation
                           : rec.kind == 'P' ? ClassId::VRecPosition
                                             : ClassId::VRecObservation;
        int32_t id = AddRecord(0, classId);
        if (rec.kind == 'O') {
            SetText(id, ClassId::VRecObservation, RecObservationProp::TargetPointId, rec.id);
            SetText(id, ClassId::VRecObservation, RecObservationProp::SourcePointId, rec.source);
            // The question mark stands for an id that was not written, which an empty string could
            // not show, since the empty start text makes an empty reduced id a valid result.
            SetText(id, ClassId::VRecObservation, RecObservationProp::TargetReducedId, "?");
            SetText(id, ClassId::VRecObservation, RecObservationProp::SourceReducedId, "?");
        } else {
            SetText(id, ClassId::VNEEBase, NEEBaseProp::PointId, rec.id);
            SetText(id, ClassId::VNEEBase, NEEBaseProp::ReducedPointId, "?");
        }
        return id;
    }
    std::string Reduced(const Rec& rec, int32_t id) {
        if (rec.kind != 'O') return Text(id, ClassId::VNEEBase, NEEBaseProp::ReducedPointId);
        // Source first, then target, the opposite of the order in which Rec holds them.
        return Text(id, ClassId::VRecObservation, RecObservationProp::SourceReducedId) + "/" +
               Text(id, ClassId::VRecObservation, RecObservationProp::TargetReducedId);
    }
    // Both texts are set alike, so a case needs only one, and the mode decides which of them
    // counts.
    void Settings(uint32_t mode, const char* text) {
        SetValue(bookIds[0], ClassId::VFieldBook, FieldBookProp::Renumber, mode);
        SetText(bookIds[0], ClassId::VFieldBook, FieldBookProp::StartRenumberFrom, text);
        SetText(bookIds[0], ClassId::VFieldBook, FieldBookProp::AddToExisting, text);
    }
};

TEST_P(Renumber, RewritesTheReducedIdsOnly) {
    const RenumberCase& c = GetParam();
    MakeProject({"Harbour"});
    std::vector<int32_t> ids;
    for (const Rec& rec : c.records)
        ids.push_back(Add(rec));
    Settings(c.mode, c.text);
    // Expected to succeed for each case, even for the mode that leaves all ids as they were.
    ASSERT_TRUE(RenumberBook(database, bookIds[0]));
    // Checked before the loop, which uses one index for both lists and would otherwise read past
    // the shorter one.
    ASSERT_EQ(c.records.size(), c.reduced.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(Reduced(c.records[i], ids[i]), c.reduced[i]) << c.name << ", record " << i;
        uint32_t classId = c.records[i].kind == 'O' ? ClassId::VRecObservation : ClassId::VNEEBase;
        // For an observation the target stands for the user ids; its source is not compared here.
        uint16_t user = c.records[i].kind == 'O' ? uint16_t(RecObservationProp::TargetPointId)
                                                 : uint16_t(NEEBaseProp::PointId);
        EXPECT_EQ(Text(ids[i], classId, user), c.records[i].id) << c.name << ": the user id stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Renumber, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RenumberCase>& info) { return info.param.name; });

// Gives the plain tests below the helpers of Renumber. They run without a parameter, so they must
// not call GetParam.
class RenumberLetters : public Renumber {};

TEST_F(RenumberLetters, StartFromARunsToZThenAAAndAB) {
    MakeProject({"Harbour"});
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    // 28 different ids are just enough to pass the end of the alphabet twice: index 25 is the last
    // single letter, Z, and 26 and 27 give AA and AB.
    for (int i = 0; i < 28; ++i)
        names.push_back("p" + std::to_string(i));
    for (const std::string& name : names)
        ids.push_back(Add({'S', name.c_str(), nullptr}));
    Settings(1, "A");
    ASSERT_TRUE(RenumberBook(database, bookIds[0]));
    EXPECT_EQ(Text(ids[0], ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "A");
    EXPECT_EQ(Text(ids[25], ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "Z");
    EXPECT_EQ(Text(ids[26], ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "AA");
    EXPECT_EQ(Text(ids[27], ClassId::VNEEBase, NEEBaseProp::ReducedPointId), "AB");
}

TEST_F(RenumberLetters, WithoutAFieldBookNothingHappens) {
    MakeProject({"Harbour"});
    // No object was made under this id, so the call has to answer false and not fail in some other
    // way.
    EXPECT_FALSE(RenumberBook(database, 987654));
}

} // namespace
