// Helpers of the tests that run on a project folder.
#include "projectfolder.h"

#include "objserver/classids.h"
#include "objserver/valuetypes.h"
#include "recschema/lists.h"
#include "recschema/recbase.h"
#include "recschema/redcoord.h"
#include "storedobjects.h"

namespace rdtest {

// Builds a small project in a real store and gives tests short ways to fill and inspect it.
// RegisterServers must have run before SetUp, which creates the store, then the project and field
// book that the other fixture methods work on, and TearDown releases these before it closes the
// store. Objects are named by id: a method fetches one from the store, uses it and releases it
// again, so tests hold no references. The free functions read and write properties through the
// object server and mostly record a test failure when it refuses.
void RegisterServers() {
    // The process id keeps test programs that run at the same time from overwriting each other's
    // list.
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\reducer_" + std::to_string(GetCurrentProcessId()) + ".lst";
    // The store first: the schema's classes derive from its public classes.
    if (!testkit::WriteFileBytes(list, "dbstore.dll\r\ngeoxform.dll\r\nrecschema.dll\r\nreducer.dll\r\n"))
        return;
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

void UnregisterServers() {
    SvrUnregisterClient();
}

bool RecordingProgress::Progress(VString* text, uint16_t percent) {
    calls.push_back({text ? text->GetText() : "", percent});
    // The call takes over the caller's reference to the text, so a caller must not release it
    // again. A null text is recorded as an empty one.
    if (text) text->Release();
    // The current call is already counted: with cancelAt 3, calls 1 and 2 answer false, the third
    // and all later ones true. Clearing calls starts the count again.
    return cancelAt_ != 0 && calls.size() >= cancelAt_;
}

std::vector<uint16_t> RecordingProgress::PercentsOf(const std::string& text) const {
    std::vector<uint16_t> percents;
    for (const Call& call : calls)
        if (call.text == text) percents.push_back(call.percent);
    return percents;
}

// The caller owns the returned reference and must release it.
VString* NewString(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

// A refused read and a null string both give an empty text, without a test failure, unlike
// objtest::Prop<std::string>::Get.
std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!SvrGetPropValue(object, classId, index, &value) || !value) return "";
    std::string text = value->GetText();
    value->Release();
    return text;
}

double RealOf(VRtti* object, uint32_t classId, uint16_t index) {
    double value = 0;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value)) << classId << ":" << index;
    return value;
}

// The property must be a triple of reals, since the server writes straight into out.
void TripleOf(VRtti* object, uint32_t classId, uint16_t index, double out[3]) {
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, out)) << classId << ":" << index;
}

// Null is a value that the object server's type rules define, so it is asked of TyIsNull and not
// compared here.
bool IsNullReal(double value) {
    return TyIsNull(vtReal, &value);
}

void SetReal(VRtti* object, uint32_t classId, uint16_t index, double value) {
    EXPECT_TRUE(SvrSetPropValue(object, classId, index, &value)) << classId << ":" << index;
}

void SetText(VRtti* object, uint32_t classId, uint16_t index, const char* text) {
    VString* string = NewString(text);
    EXPECT_TRUE(SvrSetPropValue(object, classId, index, &string)) << classId << ":" << index;
    string->Release();
}

// The server gets the address of a 32-bit value, so this suits only properties of that size.
void SetU32(VRtti* object, uint32_t classId, uint16_t index, uint32_t value) {
    EXPECT_TRUE(SvrSetPropValue(object, classId, index, &value)) << classId << ":" << index;
}

void ProjectFolder::SetBook(uint16_t index, uint32_t value) {
    SetU32(static_cast<VRtti*>(static_cast<VObject*>(fieldBook)), ClassId::VFieldBook, index, value);
}

using objtest::IdOf;
using objtest::NewListId;

void ProjectFolder::SetUp() {
    db.reset(static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr)));
    ASSERT_TRUE(db);
    // A fresh folder each time, so that a case table can set the fixture up again.
    static int projects = 0;
    // The counter is static and goes on across the tests of the process: Job1.dir, then Job2.dir,
    // so a repeated SetUp never meets an existing store folder.
    storeFolder = folder.File("Job" + std::to_string(++projects) + ".dir");
    // Cleared before the checks below, any of which may leave SetUp early; TearDown then finds
    // null and releases nothing stale.
    fieldBook = nullptr;
    project = nullptr;
    profileFile = folder.File("Tessarun.INI");
    ASSERT_TRUE(CreateDirectoryA(storeFolder.c_str(), nullptr));
    ASSERT_TRUE(db->Create(storeFolder.c_str()));

    VString* name = NewString("Job.TPQ");
    VString* profile = NewString(profileFile.c_str());
    // The creation records are filled by position, so the values must keep the order of the Ctor
    // fields. Each list is created in the store first and passed by its id.
    VProject::Ctor projectRecord = {{0},
                                    name,
                                    1,
                                    NewListId(db.get(), ClassId::VFBList),
                                    NewListId(db.get(), ClassId::VPointList),
                                    NewListId(db.get(), ClassId::VViewList),
                                    db.get(),
                                    profile};
    project = static_cast<VProject*>(db->CreateContainer(ClassId::VProject, &projectRecord));
    // The field book gets a point list of its own, apart from the project's; the point helpers
    // below work on this one.
    VFieldBook::Ctor bookRecord = {{0},
                                   1,
                                   NewListId(db.get(), ClassId::VRawDataList),
                                   NewListId(db.get(), ClassId::VPointList),
                                   NewListId(db.get(), ClassId::VMru),
                                   NewListId(db.get(), ClassId::VMru),
                                   db.get(),
                                   profile};
    fieldBook = static_cast<VFieldBook*>(db->CreateObject(ClassId::VFieldBook, &bookRecord));
    // Released only now because both records use profile, and before the check so that a failure
    // does not skip it.
    name->Release();
    profile->Release();
    ASSERT_TRUE(project && fieldBook);
    VString* bookName = NewString("Harbour");
    SvrSetPropValue(static_cast<VRtti*>(static_cast<VObject*>(fieldBook)), ClassId::VFieldBook,
                    FieldBookProp::Name, &bookName);
    bookName->Release();
    // Kept for AddOldPoint, which writes it into its points to tie them to this book.
    fieldBookId = IdOf(fieldBook);
}

// Also runs after a SetUp that stopped halfway, so each object is tested for null. Both are
// released before Close, while the store is still open.
void ProjectFolder::TearDown() {
    if (!db) return;
    if (fieldBook) db->ReleaseObject(fieldBook);
    if (project) db->ReleaseObject(project);
    fieldBook = nullptr;
    project = nullptr;
    EXPECT_TRUE(db->Close());
    // With all names null this makes Windows flush its cached copy of the profile file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, profileFile.c_str());
}

// Returns the new record's id, or kNullObjectId with a test failure when the record could not be
// created.
int32_t ProjectFolder::AddRawRecord(uint32_t recordNumber, uint32_t classId,
                                    const std::function<void(VRtti*)>& fill) {
    VObject* record = db->CreateObject(classId, nullptr);
    EXPECT_NE(record, nullptr);
    if (!record) return kNullObjectId;
    // The number is set before fill runs, so fill can read or replace it.
    EXPECT_TRUE(SvrSetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber,
                                &recordNumber));
    if (fill) fill(static_cast<VRtti*>(record));
    int32_t id = IdOf(record);
    VObject* list = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    // The list takes the id, not the object, so the record can be released straight afterwards.
    EXPECT_TRUE(list && static_cast<VDBContainerBase*>(list)->Put(id, nullptr));
    if (list) db->ReleaseObject(list);
    db->ReleaseObject(record);
    return id;
}

int32_t ProjectFolder::AddOldPoint(const char* pointId) {
    VString* id = NewString(pointId);
    VString* bookName = NewString("Harbour");
    // The same string serves both point id fields, and the book name repeats the one SetUp gave
    // the field book; both strings are released once the point is made.
    VRedCoord::Ctor record = {{0}, id, {1, 2, 3}, nullptr, fieldBookId, 1, id, bookName, {0, 0, 0}};
    VObject* point = db->CreateObject(ClassId::VRedCoord, &record);
    id->Release();
    bookName->Release();
    EXPECT_NE(point, nullptr);
    int32_t objectId = IdOf(point);
    VObject* list = db->GetContainer(fieldBook->GetPointListId(), 0);
    EXPECT_TRUE(list && static_cast<VDBContainerBase*>(list)->Put(objectId, nullptr));
    if (list) db->ReleaseObject(list);
    if (point) db->ReleaseObject(point);
    return objectId;
}

std::vector<int32_t> ProjectFolder::PointListIds() {
    std::vector<int32_t> ids;
    VObject* list = db->GetContainer(fieldBook->GetPointListId(), 0);
    if (!list) return ids;
    VDBContainerBase* points = static_cast<VDBContainerBase*>(list);
    // The container itself keeps the place of the walk, and the null id ends it. The limit of
    // 1000000 ids stops a damaged list whose walk never reaches that end.
    for (int32_t id = points->FirstId(); id != kNullObjectId && ids.size() < 1000000; id = points->NextId())
        ids.push_back(id);
    db->ReleaseObject(list);
    return ids;
}

std::vector<std::string> ProjectFolder::PointListPointIds() {
    std::vector<std::string> texts;
    for (int32_t id : PointListIds()) {
        VObject* point = db->GetObject(id, 0);
        texts.push_back(point ? TextOf(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::PointId)
                              : "<none>");
        if (point) db->ReleaseObject(point);
    }
    return texts;
}

std::vector<std::string> ProjectFolder::ReducedListIds() {
    std::vector<std::string> ids;
    VLinkList* list = project->GetReducedPointList();
    // A project without a reduced list gives an empty result. The texts are copied, so they
    // outlast the list entries.
    for (XebListNode* node = list ? list->GetHead() : nullptr; node; node = node->next)
        ids.push_back(static_cast<const ReducedPointEntry*>(XebNodeElement(node))->pointId);
    return ids;
}

bool ProjectFolder::IsStored(int32_t id) {
    VObject* object = db->GetObject(id, 0);
    if (object) db->ReleaseObject(object);
    // After the release the pointer is only compared with null, never followed.
    return object != nullptr;
}

void ProjectFolder::SetProjectMode(bool xfm, bool grid) {
    // The properties are read through an address as 32-bit BOOL values; a bool is a single byte,
    // so each is widened first and true becomes 1.
    BOOL values[2] = {xfm, grid};
    VRtti* rtti = static_cast<VRtti*>(static_cast<VObject*>(project));
    EXPECT_TRUE(SvrSetPropValue(rtti, ClassId::VProject, ProjectProp::XFM, &values[0]));
    EXPECT_TRUE(SvrSetPropValue(rtti, ClassId::VProject, ProjectProp::IsGrid, &values[1]));
}

} // namespace rdtest
