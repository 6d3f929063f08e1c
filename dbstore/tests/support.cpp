// Helpers of the database store's tests.
#include "support.h"

#include <algorithm>

namespace dbtest {

// Gives the tests short ways to set up a project and reach record properties. RegisterClasses has
// to run before the first Project, because that constructor creates its database through the
// object server by class id. The property getters preset a default and pass its address to the
// server, so the default comes back when nothing is written. Project, Fetched, KeyList and
// MessageLog undo in their destructors what their constructors did; a Fetched uses the database
// pointer again at its end, so it must not outlive the Project.
std::string ClassListFile(DWORD processId) {
    std::string folder = std::string(TESSARUN_TEST_DIR) + "\\dbstore_scratch";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + std::to_string(processId) + "_classes.lst";
}

void RegisterClasses() {
    std::string list = ClassListFile(GetCurrentProcessId());
    // The store first: the test classes derive from its public classes.
    std::string text = "dbstore.dll\r\n" + std::string(TESSARUN_TEST_DIR) + "\\dbtest_classes.dll\r\n";
    if (!testkit::WriteFileBytes(list, text)) return;
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

// A failed creation is recorded as a test failure but does not stop the test; db_ then stays null,
// and the destructor skips it.
Project::Project() {
    db_ = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    EXPECT_NE(db_, nullptr) << "the database class is not registered";
    if (db_) {
        EXPECT_TRUE(db_->Create(folder_.Path().c_str()));
    }
}

Project::~Project() {
    // This body runs before folder_ is destroyed, so the database object is gone before its folder
    // is removed.
    if (db_) SvrDeleteObject(db_);
}

// A failed assertion returns from this method only. The calling test runs on, and after a failed
// Close no Open is tried.
void Project::Reopen() {
    ASSERT_TRUE(db_->Close());
    ASSERT_TRUE(db_->Open(folder_.Path().c_str()));
}

VRtti* AsRtti(VObject* object) {
    return static_cast<VRtti*>(object);
}
VDBContainerBase* AsList(VObject* object) {
    return static_cast<VDBContainerBase*>(object);
}

int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    SvrGetPropValue(AsRtti(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

VDB* DatabaseOf(VObject* object) {
    VDB* database = nullptr;
    SvrGetPropValue(AsRtti(object), ClassId::VDBObject, dpDatabase, &database);
    return database;
}

// The two failures read differently: "(no property)" means that the server refused the read,
// "(null)" that the property holds no string. The text is copied before the string is released.
std::string TextOf(VObject* record, uint16_t prop) {
    VString* string = nullptr;
    if (!SvrGetPropValue(AsRtti(record), testids::kRecord, prop, &string)) return "(no property)";
    if (!string) return "(null)";
    std::string text = string->GetText();
    string->Release();
    return text;
}

bool SetText(VObject* record, uint16_t prop, const char* text) {
    // A null text sets the property to a null string pointer, which TextOf reads back as "(null)".
    VString* string = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    bool set = SvrSetPropValue(AsRtti(record), testids::kRecord, prop, &string);
    if (string) string->Release();
    return set;
}

double HeightOf(VObject* record) {
    double height = 0;
    SvrGetPropValue(AsRtti(record), testids::kRecord, rpHeight, &height);
    return height;
}

uint32_t UIntOf(VObject* record, uint16_t prop) {
    uint32_t value = 0;
    SvrGetPropValue(AsRtti(record), testids::kRecord, prop, &value);
    return value;
}

bool SetUInt(VObject* record, uint16_t prop, uint32_t value) {
    return SvrSetPropValue(AsRtti(record), testids::kRecord, prop, &value);
}

bool SetHeight(VObject* record, double height) {
    return SvrSetPropValue(AsRtti(record), testids::kRecord, rpHeight, &height);
}

VObject* NewRecord(VDB* db, const char* pointId, const char* fbName, uint32_t recNum, double height) {
    VObject* record = db->CreateObject(testids::kRecord, nullptr);
    if (!record) return nullptr;
    SetText(record, rpPointId, pointId);
    SetText(record, rpFBName, fbName);
    SetUInt(record, rpRecNum, recNum);
    SetHeight(record, height);
    return record;
}

VObject* NewList(VDB* db, TestKeySet keySet) {
    TestListCtor ctor = {{0}, keySet};
    return db->CreateContainer(testids::kList, &ctor);
}

KeyList::KeyList() : list_(XebCreateLinkList(4, 16)) {}

KeyList::~KeyList() {
    // The descriptors go first, while the nodes that lead to them still exist.
    for (XebListNode* node = list_->GetHead(); node; node = node->next)
        delete XebNodePointer<KeyDescriptor>(node);
    list_->Destroy();
}

KeyList& KeyList::Add(const char* name, uint16_t field, uint16_t prop, uint32_t type, uint16_t size) {
    KeyDescriptor* key = new KeyDescriptor(RecordKey(name, field, prop, type, size));
    // The list is given the address of the pointer: a node holds the pointer, and the descriptor
    // stays on the heap until ~KeyList.
    list_->AddTail(&key);
    return *this;
}

Fetched::Fetched(VDB* db, int32_t id) : db_(db), object_(db->GetObject(id, 0)) {}

Fetched::~Fetched() {
    if (object_) db_->ReleaseObject(object_);
}

MessageLog::MessageLog(std::vector<uint32_t> messages) : messages_(std::move(messages)) {
    // The hook asks for all messages; OnMessage does the filtering by messages_.
    SvrAddHook(this, hmAll);
}

MessageLog::~MessageLog() {
    SvrRemoveHook(this, hmAll);
}

void MessageLog::OnMessage(uint32_t message, void* data) {
    if (std::find(messages_.begin(), messages_.end(), message) != messages_.end())
        calls_.push_back({message, data});
}

// The pointers are those the messages carried, with no reference taken, so an object may be gone
// by the time a test looks.
std::vector<void*> MessageLog::Of(uint32_t message) const {
    std::vector<void*> objects;
    for (const auto& call : calls_)
        if (call.first == message) objects.push_back(call.second);
    return objects;
}

} // namespace dbtest
