// Reduction runs and the reduced point list: the sorted insertion, a run of the reducer
// stand-in over the field books in use with each book's calculated plane transformation, the
// run stopped by a reducer, a rebuild cancelled, and the list rebuilt from the stored points.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/progress.h"
#include "baselib/linklist.h"
#include "dbstore/dbstore.h"
#include "geoxform/xform.h"
#include "geoxform/xformprops.h"
#include "objserver/classids.h"
#include "projectsupport.h"
#include "recschema/fieldbook.h"
#include "recschema/mru.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "reducedlist.h"
#include "resource.h"
#include "standins.h"
#include "storedobjects.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace apptest {
namespace {

std::vector<std::string> IdsOf(VLinkList* list) {
    std::vector<std::string> ids;
    for (XebListNode* node = list->GetHead(); node; node = node->next)
        ids.push_back(static_cast<const ReducedPointEntry*>(XebNodeElement(node))->pointId);
    return ids;
}

// Only CSTR_LESS_THAN counts as less, so equal ids give false both ways, as the standard sorting
// functions require. The length -1 means that the texts end at their terminator.
bool SystemLess(const std::string& a, const std::string& b) {
    return CompareStringA(GetThreadLocale(), 0, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
}

TEST(ReducedList, InsertedIdsComeOutInTheSystemsOrderWithEqualIdsTogether) {
    const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // With a fixed seed and plain remainders instead of a distribution, the same ids come out on
    // each run, so a failure can be repeated.
    std::mt19937 random(20261219);
    std::vector<std::string> ids;
    for (int i = 0; i < 300; ++i) {
        // The empty test comes first because the next line takes a remainder by the number of ids.
        if (!ids.empty() && random() % 10 == 0) {
            ids.push_back(ids[random() % ids.size()]); // about a tenth repeated
            continue;
        }
        std::string id;
        // The length is drawn once, in the loop's initialiser: remainders 0 to 7 give 1 to 8
        // characters, short enough to escape the cut at sixteen. The alphabet's size less one
        // leaves out its terminator.
        for (size_t length = 1 + random() % 8; id.size() < length;)
            id += kAlphabet[random() % (sizeof kAlphabet - 1)];
        ids.push_back(id);
    }
    VLinkList* list = XebCreateLinkList(sizeof(ReducedPointEntry), 16);
    ASSERT_TRUE(list);
    // Object ids are the position plus one, so the check below finds the text of object 1 at
    // ids[0].
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_TRUE(InsertReducedPointEntry(list, MakeReducedPointEntry(uint32_t(i + 1), ids[i].c_str())));
    std::vector<std::string> expected = ids;
    // A stable sort keeps ids that compare equal in order of arrival, so the insertion must put a
    // new one behind those already there.
    std::stable_sort(expected.begin(), expected.end(), SystemLess);
    EXPECT_EQ(IdsOf(list), expected);
    // Every entry kept its own object id.
    std::vector<bool> seen(ids.size() + 1, false);
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        const auto* entry = static_cast<const ReducedPointEntry*>(XebNodeElement(node));
        // Ends the test before an id past the end is used as an index. The seen flags then catch
        // an entry that is listed twice.
        ASSERT_LE(entry->objectId, ids.size());
        EXPECT_EQ(ids[entry->objectId - 1], entry->pointId);
        EXPECT_FALSE(seen[entry->objectId]);
        seen[entry->objectId] = true;
    }
    list->RemoveAll();
    list->Destroy();
}

TEST(ReducedList, ALongIdIsCutToSixteenCharacters) {
    // Twenty letters go in and A to P stay. The string comparison reads up to a terminator, so the
    // entry has to end the cut text itself.
    ReducedPointEntry entry = MakeReducedPointEntry(7, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(entry.objectId, 7u);
    EXPECT_STREQ(entry.pointId, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(MakeReducedPointEntry(1, "P1").pointId, "P1");
}

// Counts the hook messages 1024 that reach it while it is registered.
class ReducedChangedHook : public VServerHook {
public:
    // Registered for exactly the object's lifetime, so a test that declares the hook just before a
    // command leaves out the notices sent while the project was made.
    ReducedChangedHook() { SvrAddHook(this, hmReducedChanged); }
    ~ReducedChangedHook() { SvrRemoveHook(this, hmReducedChanged); }
    void OnMessage(uint32_t message, void*) override {
        if (message == hmReducedChanged) ++count;
    }
    int count = 0;
};

// Keeps each percentage before it answers, so the report that gets cancelled is in the list as
// well. Returning true asks the caller to stop.
class CancellingProgress : public VProgress {
public:
    bool Progress(VString* text, uint16_t percent) override {
        // The text's reference is given up here, so the caller must hand one over with each
        // report.
        if (text) text->Release();
        percents.push_back(percent);
        return cancel;
    }
    bool cancel = false;
    std::vector<uint16_t> percents;
};

// Starts each test with a new project open. bookIds follows the order of the project's list: index
// 0 is the book that New Project made, and AddBook appends the later ones.
class ReductionTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ResetStandIns();
        prompts.Choose(Path("harbour.tpq"));
        Command(CM_NEWPROJECT);
        ASSERT_TRUE(App().IsProjectOpen());
        db = App().GetDatabase();
        project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
        HeldList books(db, project->GetFBListId());
        books.ids(bookIds);
        EditorStandIn()->hasRecords = true;
    }
    void TearDown() override {
        // The books go back before the base class closes the project, while their database is
        // still open.
        for (VObject* book : heldBooks)
            db->ReleaseObject(book);
        ProjectTest::TearDown();
    }
    // Holds a container for one scope and releases it at the end. Only the destructor allows for a
    // container that did not open; the arrow operator and ids need one that did.
    struct HeldList {
        HeldList(VDB* store, int32_t id) : db(store), list(store->GetContainer(id, 0)) {}
        ~HeldList() {
            if (list) db->ReleaseContainer(list);
        }
        VDBContainerBase* operator->() { return static_cast<VDBContainerBase*>(list); }
        void ids(std::vector<int32_t>& out) {
            out.clear();
            for (int32_t id = (*this)->FirstId(); id != kNullObjectId; id = (*this)->NextId())
                out.push_back(id);
        }
        VDB* db;
        VObject* list;
    };
    int32_t NewListId(uint32_t classId, void* record = nullptr) {
        return objtest::NewListId(db, classId, record);
    }
    // A further field book at the end of the project's list.
    int32_t AddBook(const char* name) {
        VMru::Ctor mru = {{0}, 0, 10};
        VString* profile = SvrCreateStringW(App().GetProfile().GetFileName().c_str(), 0, -1);
        // Each book gets lists of its own, so that its points and records stay apart from those of
        // the other books. The one mru record serves to create two separate lists.
        VFieldBook::Ctor record = {{0},
                                   1,
                                   NewListId(ClassId::VRawDataList),
                                   NewListId(ClassId::VPointList),
                                   NewListId(ClassId::VMru, &mru),
                                   NewListId(ClassId::VMru, &mru),
                                   db,
                                   profile};
        VObject* book = db->CreateObject(ClassId::VFieldBook, &record);
        profile->Release();
        VString* text = SvrCreateStringW(name, 0, -1);
        SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &text);
        text->Release();
        int32_t id = kNullObjectId;
        SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VDBObject, dpObjectId, &id);
        // The temporary holds the project's list just for this statement and releases it at the
        // semicolon.
        HeldList(db, project->GetFBListId())->Put(id, nullptr);
        db->ReleaseObject(book);
        bookIds.push_back(id);
        return id;
    }
    // The book, held until the test ends so that changes to its transformation stay in it.
    VRtti* Book(int32_t id) {
        VObject* book = db->GetObject(id, 0);
        // Each call takes a further reference, so a book may stand here several times and is
        // released as often.
        heldBooks.push_back(book);
        return static_cast<VRtti*>(book);
    }
    void SetBool(int32_t bookId, uint16_t index, bool value) {
        // The property is set through an address and is read as a BOOL, which is wider than a C++
        // bool.
        BOOL flag = value ? TRUE : FALSE;
        EXPECT_TRUE(SvrSetPropValue(Book(bookId), ClassId::VFieldBook, index, &flag));
    }
    void Select(int32_t bookId, bool selected) { SetBool(bookId, FieldBookProp::Selected, selected); }
    // The book's calculated plane transformation moved by (dn, de).
    void ShiftHelmert(int32_t bookId, double dn, double de) {
        VXFormHelm* helmert = nullptr;
        // This yields the book's transformation object itself, so the shifts set below act on the
        // book without being written back to it.
        ASSERT_TRUE(SvrGetPropValue(Book(bookId), ClassId::VFieldBook, FieldBookProp::HelmXForm, &helmert));
        ASSERT_TRUE(helmert);
        EXPECT_TRUE(SvrSetPropValue(helmert, ClassId::VXFormHelm, HelmPlaneProp::ShiftN, &dn));
        EXPECT_TRUE(SvrSetPropValue(helmert, ClassId::VXFormHelm, HelmPlaneProp::ShiftE, &de));
    }
    // A point that cannot be opened fails the expectation and gives three zeros, so the test goes
    // on. The order is north, east, height: a shift of (10, 20) turns {1, 2, 3} into {11, 22, 3}.
    std::vector<double> XYZ(int32_t pointId) {
        VObject* point = db->GetObject(pointId, 0);
        EXPECT_TRUE(point);
        double xyz[3] = {0, 0, 0};
        if (point) {
            SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
            db->ReleaseObject(point);
        }
        return {xyz[0], xyz[1], xyz[2]};
    }
    // Queues one reducer call. The points are stored whatever the answer is; 0 lets the run go on
    // to the next book and 1 stops it.
    void Script(uint32_t answer, std::vector<ReducerStandInPoint> points) {
        ReducerStandIn()->scripts.push_back({answer, points});
    }
    std::vector<std::string> ListIds() { return IdsOf(project->GetReducedPointList()); }
    bool Sorted(const std::vector<std::string>& ids) {
        return std::is_sorted(ids.begin(), ids.end(), SystemLess);
    }
    // Finds the editor by its caption among the MDI children; null when none has it.
    HWND EditorHandle() {
        for (HWND child = GetWindow(FindWindowExA(MainFrame(), nullptr, "MDICLIENT", nullptr), GW_CHILD);
             child; child = GetWindow(child, GW_HWNDNEXT))
            if (testkit::WindowText(child) == "Field Book Editor") return child;
        return nullptr;
    }

    VDB* db = nullptr;
    VProject* project = nullptr;
    std::vector<int32_t> bookIds;
    std::vector<VObject*> heldBooks;
};

TEST_F(ReductionTest, ARunReducesTheSelectedBooksAndSortsTheList) {
    AddBook("Field Book 2");
    AddBook("Field Book 3");
    Select(bookIds[0], true);
    Select(bookIds[1], false);
    Select(bookIds[2], true);
    // Three points from the first book and two from the third make five entries. Nothing is
    // merged: A1 comes from both books and is listed twice, and P9 and p9 are separate ids.
    Script(0, {{"P9", {1, 2, 3}}, {"A1", {4, 5, 6}}, {"p9", {7, 8, 9}}});
    Script(0, {{"A1", {10, 11, 12}}, {"100", {13, 14, 15}}});
    ReducedChangedHook hook;
    EditorStandIn()->calls.clear();
    Command(CM_REDUCE);
    const ReducerStandInState& reducers = *ReducerStandIn();
    ASSERT_EQ(reducers.calls.size(), 2u);
    EXPECT_EQ(reducers.calls[0].fieldBookId, bookIds[0]);
    EXPECT_EQ(reducers.calls[1].fieldBookId, bookIds[2]);
    for (const ReducerStandInCall& call : reducers.calls) {
        EXPECT_EQ(call.owner, EditorHandle());
        EXPECT_EQ(call.project, project);
        EXPECT_EQ(call.database, db);
        EXPECT_TRUE(call.progress);
    }
    EXPECT_EQ(reducers.created, 2);
    EXPECT_EQ(reducers.destroyed, 2);
    // One notice for the whole run, not one for each of the two books.
    EXPECT_EQ(hook.count, 1);
    std::vector<std::string> ids = ListIds();
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_TRUE(Sorted(ids));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "A1"), 2);
    EXPECT_EQ(EditorStandIn()->calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
}

TEST_F(ReductionTest, EachBooksNewPointsTakeItsTransformationOnce) {
    AddBook("Field Book 2");
    Select(bookIds[0], true);
    Select(bookIds[1], true);
    SetBool(bookIds[0], FieldBookProp::ApplyTransform, true);
    SetBool(bookIds[1], FieldBookProp::ApplyTransform, false);
    ShiftHelmert(bookIds[0], 100.0, -50.0);
    ShiftHelmert(bookIds[1], 100.0, -50.0);
    // The second run meets points that the first one stored and transformed. If it transformed the
    // whole book again, the first run's point 1 would move from {1100, 1950, 30} to {1200, 1900,
    // 30}.
    for (int run = 0; run < 2; ++run) {
        Script(0, {{"1", {1000, 2000, 30}}, {"2", {1100, 2100, 31}}});
        Script(0, {{"3", {1200, 2200, 32}}});
        Command(CM_REDUCE);
    }
    const std::vector<int32_t>& stored = ReducerStandIn()->storedPoints;
    // Three points a run, so 3 * run + 2 is the point of the second book, whose ApplyTransform is
    // off: it keeps its values although its shift is set.
    ASSERT_EQ(stored.size(), 6u);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(XYZ(stored[3 * run + 0]), (std::vector<double>{1100, 1950, 30})) << run;
        EXPECT_EQ(XYZ(stored[3 * run + 1]), (std::vector<double>{1200, 2050, 31})) << run;
        EXPECT_EQ(XYZ(stored[3 * run + 2]), (std::vector<double>{1200, 2200, 32})) << run; // kept
    }
}

TEST_F(ReductionTest, AStopFromAReducerSendsNoNoticeAndLeavesEarlierPointsTransformed) {
    AddBook("Field Book 2");
    AddBook("Field Book 3");
    // All three books are selected, so only the stop can explain why the third is not reduced.
    for (int32_t id : bookIds)
        Select(id, true);
    SetBool(bookIds[0], FieldBookProp::ApplyTransform, true);
    ShiftHelmert(bookIds[0], 10.0, 20.0);
    Script(0, {{"B", {1, 2, 3}}, {"A", {4, 5, 6}}});
    Script(1, {{"C", {7, 8, 9}}});
    ReducedChangedHook hook;
    EditorStandIn()->calls.clear();
    Command(CM_REDUCE);
    EXPECT_EQ(ReducerStandIn()->calls.size(), 2u); // the third book is not reduced
    EXPECT_EQ(hook.count, 0);
    // B still stands before A, which shows that the sorting was skipped.
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"B", "A", "C"})); // as the reducers left it
    EXPECT_EQ(XYZ(ReducerStandIn()->storedPoints[0]), (std::vector<double>{11, 22, 3}));
    EXPECT_EQ(XYZ(ReducerStandIn()->storedPoints[1]), (std::vector<double>{14, 25, 6}));
    // The editor's update is ended after a stopped run too.
    EXPECT_EQ(EditorStandIn()->calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
}

TEST_F(ReductionTest, ACancelledRebuildLeavesTheListAndThePointsAsTheRunLeftThem) {
    Select(bookIds[0], true);
    SetBool(bookIds[0], FieldBookProp::ApplyTransform, true);
    ShiftHelmert(bookIds[0], 10.0, 20.0);
    Script(1, {{"B", {1, 2, 3}}, {"A", {4, 5, 6}}}); // stopped: the list stays as it is
    Command(CM_REDUCE);
    ASSERT_EQ(ListIds(), (std::vector<std::string>{"B", "A"}));
    CancellingProgress progress;
    progress.cancel = true;
    App().RebuildReducedPoints(&progress);
    // Each of the two points is half of the work: the report after the first says 50, and the
    // cancel there prevents the one for 100.
    EXPECT_EQ(progress.percents, (std::vector<uint16_t>{50}));
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"B", "A"}));
    // The book whose reducer stopped the run has its points transformed all the same: 1 + 10 and 2
    // + 20.
    EXPECT_EQ(XYZ(ReducerStandIn()->storedPoints[0]), (std::vector<double>{11, 22, 3}));
    EXPECT_EQ(XYZ(ReducerStandIn()->storedPoints[1]), (std::vector<double>{14, 25, 6}));
    progress.cancel = false;
    progress.percents.clear();
    App().RebuildReducedPoints(&progress);
    EXPECT_EQ(progress.percents, (std::vector<uint16_t>{50, 100}));
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"A", "B"}));
    // A finished rebuild sorts the list but does not move the points again, which would give {21,
    // 42, 3}.
    EXPECT_EQ(XYZ(ReducerStandIn()->storedPoints[0]), (std::vector<double>{11, 22, 3}));
}

TEST_F(ReductionTest, ARefreshCollectsTheStoredPointsOfTheBooksInUse) {
    AddBook("Field Book 2");
    AddBook("Field Book 3");
    for (int32_t id : bookIds)
        Select(id, true);
    Script(0, {{"K", {0, 0, 0}}, {"b", {0, 0, 0}}, {"3", {0, 0, 0}}});
    // The ids mix letter case, repeat "3" from the first book and include "20", which sorts before
    // "3" because ids are compared as text and not as numbers.
    Script(0, {{"a", {0, 0, 0}}, {"B", {0, 0, 0}}, {"20", {0, 0, 0}}, {"k", {0, 0, 0}}, {"3", {0, 0, 0}}});
    Script(0, {{"X", {0, 0, 0}}});
    Command(CM_REDUCE);
    ASSERT_EQ(ListIds().size(), 9u);
    Select(bookIds[2], false);
    // With the list emptied, whatever comes back must have been read from the store. Of the nine
    // points, the deselected third book's X stays out, which leaves eight.
    project->GetReducedPointList()->RemoveAll();

    ReducedChangedHook hook;
    CancellingProgress progress;
    App().CollectReducedPointsForTest(&progress);
    std::vector<std::string> ids = ListIds();
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_TRUE(Sorted(ids));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "X"), 0);
    // One report for each collected point, never falling and ending at 100.
    ASSERT_EQ(progress.percents.size(), 8u);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    EXPECT_EQ(progress.percents.back(), 100);

    project->GetReducedPointList()->RemoveAll();
    App().RefreshReducedPointsForTest();
    EXPECT_EQ(ListIds(), ids);
    // The hook has been registered during both the collection and the refresh, so just one of the
    // two may send the notice.
    EXPECT_EQ(hook.count, 1);
}

TEST_F(ReductionTest, TheReduceCommandNeedsRecordsAndARequestWithoutAPageDoesNothing) {
    Select(bookIds[0], true);
    EditorStandIn()->hasRecords = false;
    EXPECT_FALSE(MenuItemEnabled(CM_REDUCE));
    EditorStandIn()->hasRecords = true;
    EXPECT_TRUE(MenuItemEnabled(CM_REDUCE));
    EditorStandIn()->currentPage = -1;
    EXPECT_FALSE(MenuItemEnabled(CM_REDUCE));
    // The request does not pass through the menu, so a greyed item cannot hold it back; the
    // handler has to check for a current page itself.
    SvrCallHookChain(hmReduceRequest, nullptr);
    EXPECT_TRUE(ReducerStandIn()->calls.empty());
    EditorStandIn()->currentPage = 0;
    SvrCallHookChain(hmReduceRequest, nullptr);
    EXPECT_EQ(ReducerStandIn()->calls.size(), 1u);
    // A reducer that cannot be made stops nothing and adds nothing.
    ReducerStandIn()->refuseCreation = true;
    ReducedChangedHook hook;
    Command(CM_REDUCE);
    // Still the one call from the request above, since no reducer was made to receive another.
    EXPECT_EQ(ReducerStandIn()->calls.size(), 1u);
    // The notice is sent because the run reached its end, unlike a run that a reducer stopped.
    EXPECT_EQ(hook.count, 1);
}

} // namespace
} // namespace apptest
