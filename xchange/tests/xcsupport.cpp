// Helpers of the plug-in's tests.
#include "xcsupport.h"

#include "objserver/classids.h"
#include "recschema/lists.h"
#include "recschema/recbase.h"

namespace xctest {

void RegisterServers() {
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\xchange_" + std::to_string(GetCurrentProcessId()) + ".lst";
    // The store first: the schema's classes derive from its public classes.
    if (!testkit::WriteFileBytes(list, "dbstore.dll\r\ngeoxform.dll\r\nrecschema.dll\r\nxchange.dll\r\n"))
        return;
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.number << ", 0x" << std::hex << row.classId << std::dec << ", \""
               << row.derivation << "\"}";
}

std::string DataFile(const char* name) {
    return std::string(TEST_DATA_DIR) + "\\" + name;
}

void ImportFolder::SetUp() {
    rdtest::ProjectFolder::SetUp();
    int32_t id = kNullObjectId;
    SvrGetPropValue(static_cast<VRtti*>(static_cast<VObject*>(project)), ClassId::VDBObject, dpObjectId, &id);
    projectId = id;
}

void ImportFolder::TearDown() {
    for (VImpVQX* importer : importers)
        SvrDeleteObject(importer);
    importers.clear();
    rdtest::ProjectFolder::TearDown();
}

VImpVQX* ImportFolder::NewImporter() {
    VXchange::Ctor record = {{0}, nullptr, 0};
    auto* importer = static_cast<VImpVQX*>(SvrCreateObject(ClassId::VImpVQX, &record));
    EXPECT_NE(importer, nullptr);
    if (!importer) return nullptr;
    importer->SetOptionString(rdtest::NewString(TEST_DATA_DIR));
    importers.push_back(importer);
    return importer;
}

uint32_t ImportFolder::ImportWith(VImpVQX* importer, const std::string& path, VProgress* progress) {
    if (!importer) return 0;
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    FileTypeEntry entry = {nullptr, text.data(), nullptr, ClassId::VImpVQX};
    VObject* list = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    EXPECT_NE(list, nullptr);
    if (!list) return 0;
    uint32_t result = importer->Import(&entry, db.get(), static_cast<VDBContainerBase*>(list), project,
                                       fieldBook, progress);
    db->ReleaseObject(list);
    return result;
}

uint32_t ImportFolder::Import(const std::string& path, VProgress* progress) {
    return ImportWith(NewImporter(), path, progress);
}

std::string ImportFolder::WriteLines(const char* name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    std::string path = folder.File(name);
    EXPECT_TRUE(testkit::WriteFileBytes(path, text));
    return path;
}

std::vector<Row> ImportFolder::Rows() {
    std::vector<Row> rows;
    VObject* container = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    if (!container) return rows;
    VDBContainerBase* list = static_cast<VDBContainerBase*>(container);
    list->SetIndex(kRecNumKey);
    list->Rewind();
    for (int32_t id = list->NextId(); id != kNullObjectId && rows.size() < 100000; id = list->NextId()) {
        VObject* record = db->GetObject(id, 0);
        if (!record) continue;
        VRtti* rtti = static_cast<VRtti*>(record);
        uint32_t number = 0;
        SvrGetPropValue(rtti, ClassId::VRecBase, RecBaseProp::RecordNumber, &number);
        rows.push_back({number, record->GetMetaClass()->GetId(),
                        rdtest::TextOf(rtti, ClassId::VRecBase, RecBaseProp::DerivationCode)});
        db->ReleaseObject(record);
    }
    db->ReleaseObject(container);
    return rows;
}

int32_t ImportFolder::RecordNumbered(uint32_t number) {
    VObject* container = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    if (!container) return kNullObjectId;
    VDBContainerBase* list = static_cast<VDBContainerBase*>(container);
    int32_t found = kNullObjectId;
    list->Rewind();
    for (int32_t id = list->NextId(); id != kNullObjectId && found == kNullObjectId; id = list->NextId()) {
        VObject* record = db->GetObject(id, 0);
        if (!record) continue;
        uint32_t value = 0;
        SvrGetPropValue(static_cast<VRtti*>(record), ClassId::VRecBase, RecBaseProp::RecordNumber, &value);
        if (value == number) found = id;
        db->ReleaseObject(record);
    }
    db->ReleaseObject(container);
    return found;
}

std::string ImportFolder::TextOfRecord(uint32_t number, uint32_t classId, uint16_t index) {
    VObject* record = db->GetObject(RecordNumbered(number), 0);
    if (!record) return "<none>";
    std::string text = rdtest::TextOf(static_cast<VRtti*>(record), classId, index);
    db->ReleaseObject(record);
    return text;
}

double ImportFolder::RealOfRecord(uint32_t number, uint32_t classId, uint16_t index) {
    VObject* record = db->GetObject(RecordNumbered(number), 0);
    if (!record) return -1;
    double value = rdtest::RealOf(static_cast<VRtti*>(record), classId, index);
    db->ReleaseObject(record);
    return value;
}

uint32_t ImportFolder::U32OfRecord(uint32_t number, uint32_t classId, uint16_t index) {
    VObject* record = db->GetObject(RecordNumbered(number), 0);
    uint32_t value = 0xFFFFFFFF;
    if (!record) return value;
    SvrGetPropValue(static_cast<VRtti*>(record), classId, index, &value);
    db->ReleaseObject(record);
    return value;
}

uint32_t ImportFolder::ObjectCount() {
    return db->Count(kObjectTable);
}

void ImportFolder::Reopen() {
    db->ReleaseObject(fieldBook);
    db->ReleaseObject(project);
    fieldBook = nullptr;
    project = nullptr;
    ASSERT_TRUE(db->Close());
    ASSERT_TRUE(db->Open(storeFolder.c_str()));
    project = static_cast<VProject*>(db->GetContainer(projectId, 0));
    fieldBook = static_cast<VFieldBook*>(db->GetObject(fieldBookId, 0));
    ASSERT_TRUE(project && fieldBook);
}

} // namespace xctest
