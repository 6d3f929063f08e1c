// Helpers of the plug-in's tests.
#include "xcsupport.h"

#include "boxanswerer.h"

#include "cexpred.h"
#include "cexpredtdf.h"
#include "cexptdf.h"
#include "cexpvqx.h"

#include "objserver/classids.h"
#include "objserver/valuetypes.h"
#include "objtestkit.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "recschema/recbase.h"

namespace xctest {

// Prepares a project store for the import and export tests, runs importers and exporters on it and
// reads the outcome back out of the store. Imports go through ImportWith or ImportTextWith into
// the field book's raw-data list, which Rows and the record readers then walk or search by record
// number. StoreBytes releases the project and the field book, closes the store and fetches both
// again by id, so pointers to them taken earlier must not be used afterwards. TextExportFolder
// adds a folder of export definitions, which Write fills and ExportText looks up by name.
void RegisterServers() {
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's list.
    std::string list =
        std::string(TESSARUN_TEST_DIR) + "\\xchange_" + std::to_string(GetCurrentProcessId()) + ".lst";
    // The store first: the schema's classes derive from its public classes.
    if (!testkit::WriteFileBytes(list, "dbstore.dll\r\ngeoxform.dll\r\nrecschema.dll\r\nxchange.dll\r\n"))
        return;
    // The list file has to exist during this call, so it is deleted only afterwards.
    SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
    DeleteFileA(list.c_str());
}

// std::hex stays set on a stream, so std::dec has to follow the class id. Without it the number of
// the next row printed would come out in hexadecimal, 11 as b.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.number << ", 0x" << std::hex << row.classId << std::dec << ", \""
               << row.derivation << "\"}";
}

std::ostream& operator<<(std::ostream& out, const Binding& b) {
    return out << "{xfm " << b.xfm << ", grid " << b.isGrid << ", data " << b.hasData << ", setup "
               << b.initCoordSetup << ", \"" << b.fileName << "\", \"" << b.description << "\", \""
               << b.datumZone << "\"}";
}

std::string DataFile(const char* name) {
    return std::string(TEST_DATA_DIR) + "\\" + name;
}

// The base fixture makes the project, so its id can be read only after the base SetUp. The id is
// kept because StoreBytes gives up the project pointer and needs the id to fetch the project
// again.
void ImportFolder::SetUp() {
    rdtest::ProjectFolder::SetUp();
    int32_t id = kNullObjectId;
    SvrGetPropValue(static_cast<VRtti*>(static_cast<VObject*>(project)), ClassId::VDBObject, dpObjectId, &id);
    projectId = id;
}

// The importers made by NewImporter live until here and are deleted before the base fixture takes
// its project folder down.
void ImportFolder::TearDown() {
    for (VImpVQX* importer : importers)
        SvrDeleteObject(importer);
    importers.clear();
    rdtest::ProjectFolder::TearDown();
}

// A value that cannot be read fails the test but does not stop it; the remaining values are still
// collected. The list in the return statement follows the member order of Binding, so the two must
// be changed together.
Binding ImportFolder::ProjectBinding() {
    VRtti* rtti = static_cast<VRtti*>(static_cast<VObject*>(project));
    auto u32 = [&](uint16_t index) {
        uint32_t value = 0;
        EXPECT_TRUE(SvrGetPropValue(rtti, ClassId::VProject, index, &value));
        return value;
    };
    return {u32(ProjectProp::XFM),
            u32(ProjectProp::IsGrid),
            u32(ProjectProp::HasData),
            u32(ProjectProp::InitCoordSetup),
            rdtest::TextOf(rtti, ClassId::VProject, ProjectProp::XFMFileName),
            rdtest::TextOf(rtti, ClassId::VProject, ProjectProp::XFMDescription),
            rdtest::TextOf(rtti, ClassId::VProject, ProjectProp::XFMDatumZone)};
}

// Reopening comes first, so that the comparison sees what the store holds on disk and not objects
// still in memory. The object count catches what the rows cannot show: an object left in the store
// without being in the raw-data list.
void ImportFolder::ExpectAsBefore(const Snapshot& before) {
    Reopen();
    EXPECT_EQ(Rows(), before.rows);
    EXPECT_EQ(ProjectBinding(), before.binding);
    EXPECT_EQ(ObjectCount(), before.objects);
}

// The fixture owns the importer through the importers list, so callers must not delete it. On
// failure the result is null, which ImportWith accepts and answers with 0, so Import can pass it
// straight on.
VImpVQX* ImportFolder::NewImporter() {
    VXchange::Ctor record = {{0}, nullptr, 0};
    auto* importer = static_cast<VImpVQX*>(SvrCreateObject(ClassId::VImpVQX, &record));
    EXPECT_NE(importer, nullptr);
    if (!importer) return nullptr;
    importer->SetOptionString(rdtest::NewString(TEST_DATA_DIR));
    importers.push_back(importer);
    return importer;
}

// Works for any importer that needs only a path: the entry's kind is taken from the importer's own
// class, and the folder and description stay null. A null importer or a missing raw-data list
// gives 0, the same result the tests expect of a refused file.
uint32_t ImportFolder::ImportWith(VImport* importer, const std::string& path, VProgress* progress) {
    if (!importer) return 0;
    // The entry gets a writable, zero-terminated copy of the path. The copy must outlive the
    // Import call, as the entry only points into it.
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    FileTypeEntry entry = {nullptr, text.data(), nullptr, importer->GetMetaClass()->GetId()};
    VObject* list = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    EXPECT_NE(list, nullptr);
    if (!list) return 0;
    uint32_t result = importer->Import(&entry, db.get(), static_cast<VDBContainerBase*>(list), project,
                                       fieldBook, progress);
    db->ReleaseObject(list);
    return result;
}

// The set is written through a persist stream into memory, and the writer is destroyed before the
// bytes are taken. An empty string means that no writer could be made.
std::string FormatterBytes(VFmtParseAll* units) {
    objtest::MemoryStream bytes;
    VPersistStream* writer = SvrCreatePersistStream(&bytes, true);
    if (!writer) return std::string();
    units->PersistAll(writer);
    writer->Destroy();
    return bytes.Bytes();
}

// The user's style: a decimal comma, digit groups of blanks, unit suffixes.
void UseCommaStyle(VFmtParseAll* units) {
    // Walks the value types from vtReal to vtSideSlope inclusive, so it relies on these constants
    // being consecutive. Types for which the set has no formatter are passed over.
    for (uint32_t type = vtReal; type <= vtSideSlope; ++type) {
        VFmtParse* formatter = units->GetFormatter(type);
        VMetaClass* meta = formatter ? formatter->GetMetaClass() : nullptr;
        if (!meta) continue;
        uint32_t on = 1;
        char comma = ',', blank = ' ';
        // The tests on the class are separate and not exclusive, so a formatter that is of several
        // of these kinds gets the settings of each. Every property is set under the class that
        // declares it, since the property index belongs to that class and not to the formatter's
        // own.
        if (meta->IsKindOf(ClassId::VFPReal)) {
            SvrSetPropValue(formatter, ClassId::VFPReal, FmtProp::RealDecimalChar, &comma);
            SvrSetPropValue(formatter, ClassId::VFPReal, FmtProp::RealSeparatorChar, &blank);
            SvrSetPropValue(formatter, ClassId::VFPReal, FmtProp::RealHasSeparators, &on);
        }
        for (uint32_t level :
             {ClassId::VFPDistance, ClassId::VFPArea, ClassId::VFPVolume, ClassId::VFPTemperature})
            if (meta->IsKindOf(level)) SvrSetPropValue(formatter, level, FmtProp::UnitShowSuffix, &on);
        if (meta->IsKindOf(ClassId::VFPPressure))
            SvrSetPropValue(formatter, ClassId::VFPPressure, FmtProp::PressureShowSuffix, &on);
        if (meta->IsKindOf(ClassId::VFPTime))
            SvrSetPropValue(formatter, ClassId::VFPTime, FmtProp::TimeDecimalChar, &comma);
    }
}

// Each call makes a fresh importer, so two imports in one test share the store but no importer
// state.
uint32_t ImportFolder::Import(const std::string& path, VProgress* progress) {
    return ImportWith(NewImporter(), path, progress);
}

// Has the importer list the definitions in the folder, picks the entry for the wanted name and
// hands its description back in a new entry. The description is how the definition is chosen, so a
// name that is not listed fails the test, although the import is still tried with an empty
// description.
uint32_t ImportFolder::ImportTextWith(VImport* importer, const std::string& definitions,
                                      const std::string& path, const char* name, VProgress* progress) {
    if (!importer) return 0;
    const char* folderPath = definitions.c_str();
    VLinkList* list = importer->GetFileTypes(&folderPath);
    std::string description;
    for (XebListNode* node = list ? list->GetHead() : nullptr; node; node = node->next) {
        auto* entry = static_cast<const FileTypeEntry*>(XebNodeElement(node));
        // A prefix test: rfind from position 0 can match only at the start. For the name Survey
        // the description must begin with "Survey (*.", so a definition called Survey2 is not
        // taken by mistake. If several entries match, the last one wins.
        if (std::string(entry->description).rfind(std::string(name) + " (*.", 0) == 0)
            description = entry->description;
    }
    EXPECT_FALSE(description.empty()) << name;
    std::vector<char> folderText(definitions.begin(), definitions.end()), pathText(path.begin(), path.end()),
        descriptionText(description.begin(), description.end());
    // The terminators are added before data() is called below, because push_back may move a buffer
    // and leave an earlier pointer dangling.
    folderText.push_back('\0');
    pathText.push_back('\0');
    descriptionText.push_back('\0');
    FileTypeEntry entry = {folderText.data(), pathText.data(), descriptionText.data(), ClassId::VImpTDF};
    VObject* rawData = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    EXPECT_NE(rawData, nullptr);
    if (!rawData) return 0;
    uint32_t result = importer->Import(&entry, db.get(), static_cast<VDBContainerBase*>(rawData), project,
                                       fieldBook, progress);
    db->ReleaseObject(rawData);
    return result;
}

// This importer is deleted here as soon as the run ends. It must not also be put in the importers
// list, or TearDown would delete it a second time.
uint32_t ImportFolder::ImportCard(const std::string& path, VProgress* progress) {
    VXchange::Ctor record = {{0}, nullptr, 0};
    auto* importer = static_cast<VImport*>(SvrCreateObject(ClassId::VImpZKC, &record));
    EXPECT_NE(importer, nullptr);
    if (!importer) return 0;
    importer->SetOptionString(rdtest::NewString(TEST_DATA_DIR));
    uint32_t result = ImportWith(importer, path, progress);
    SvrDeleteObject(importer);
    return result;
}

// The class id decides three things: the factory, whether the field book is handed over, and which
// list is exported. The two VQX classes take the raw data, the others the point list.
uint32_t ImportFolder::Export(uint32_t classId, const std::string& path, VProgress* progress) {
    VXchange::Ctor record = {{0}, nullptr, 0};
    // The last branch takes every id not named before it, so callers should pass only one of the
    // four exporter classes.
    SvrFactory factory = classId == ClassId::VExpVQX     ? CreateExpVQX
                         : classId == ClassId::VExpVQX57 ? CreateExpVQX57
                         : classId == ClassId::VExpRED41 ? CreateExpRED41
                                                         : CreateExpRED57;
    VObject* object = factory(0, &record);
    EXPECT_NE(object, nullptr) << classId;
    if (!object) return 0;
    bool rawData = classId == ClassId::VExpVQX || classId == ClassId::VExpVQX57;
    // SetFieldBook is called through the concrete class, hence one line for each of the two, and
    // before Export runs.
    if (classId == ClassId::VExpVQX) static_cast<VExpVQX*>(object)->SetFieldBook(fieldBook);
    if (classId == ClassId::VExpVQX57) static_cast<VExpVQX57*>(object)->SetFieldBook(fieldBook);
    std::vector<char> text(path.begin(), path.end());
    text.push_back('\0');
    FileTypeEntry entry = {nullptr, text.data(), nullptr, classId};
    VObject* list =
        db->GetContainer(rawData ? fieldBook->GetRawDataListId() : fieldBook->GetPointListId(), 0);
    // Export receives the address of this pointer, so the Release below acts on whatever string
    // the pointer holds after the call.
    VString* profile = rdtest::NewString(profileFile.c_str());
    uint32_t result = static_cast<VExport*>(object)->Export(
        &entry, db.get(), static_cast<VDBContainerBase*>(list), project, progress, &profile);
    profile->Release();
    // Unlike the imports, the export is run even if the list could not be opened, so the release
    // has to be guarded.
    if (list) db->ReleaseObject(list);
    object->Destroy();
    return result;
}

// Creates the point as an object of the store and then enters its id in the field book's point
// list. Both steps are needed: without the second the object would exist, but a walk of the point
// list would not meet it.
void ImportFolder::AddPoint(const char* pointId, const double xyz[3], const double llh[3],
                            const char* featureCode) {
    VString* id = rdtest::NewString(pointId);
    VString* bookName = rdtest::NewString("Harbour");
    VString* code = rdtest::NewString(featureCode);
    // The one id string fills two fields of the record and is still released only once, after
    // CreateObject has used the record.
    VRedCoord::Ctor record = {{0}, id,       {xyz[0], xyz[1], xyz[2]}, code, fieldBookId, 1,
                              id,  bookName, {llh[0], llh[1], llh[2]}};
    VObject* point = db->CreateObject(ClassId::VRedCoord, &record);
    id->Release();
    bookName->Release();
    code->Release();
    // ASSERT returns from the method at once, so it stands after the three releases; placed
    // earlier it would leak the strings.
    ASSERT_NE(point, nullptr);
    int32_t objectId = kNullObjectId;
    SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VDBObject, dpObjectId, &objectId);
    VObject* list = db->GetContainer(fieldBook->GetPointListId(), 0);
    EXPECT_TRUE(list && static_cast<VDBContainerBase*>(list)->Put(objectId, nullptr));
    if (list) db->ReleaseObject(list);
    db->ReleaseObject(point);
}

VFmtParseAll* ImportFolder::Units() {
    VFmtParseAll* units = nullptr;
    EXPECT_TRUE(SvrGetPropValue(static_cast<VRtti*>(static_cast<VObject*>(project)), ClassId::VProject,
                                ProjectProp::FPAll, &units));
    return units;
}

// The lines {"a", "b"} become "a\r\nb\r\n", and no lines at all give an empty file. The path is
// returned even if writing fails, with the failure recorded in the test.
std::string ImportFolder::WriteLines(const char* name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    std::string path = folder.File(name);
    EXPECT_TRUE(testkit::WriteFileBytes(path, text));
    return path;
}

// Without a raw-data list the result is empty. A record that cannot be opened is left out, so a
// test that compares whole row lists notices it as a missing row.
std::vector<Row> ImportFolder::Rows() {
    std::vector<Row> rows;
    VObject* container = db->GetContainer(fieldBook->GetRawDataListId(), 0);
    if (!container) return rows;
    VDBContainerBase* list = static_cast<VDBContainerBase*>(container);
    // The index is chosen before Rewind, so that the walk starts at the first record in
    // record-number order, the order in which tests list their expected rows.
    list->SetIndex(kRecNumKey);
    list->Rewind();
    // The limit on the rows bounds the result should the list go on yielding records without
    // reaching kNullObjectId.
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

// Searches the list record by record and stops at the first match, so with duplicate numbers the
// first one met counts. The record is released before the loop ends; only its id is handed out.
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

// The marker text returned for a record that cannot be opened differs from an empty string, so a
// test can tell a missing record from an empty property.
std::string ImportFolder::TextOfRecord(uint32_t number, uint32_t classId, uint16_t index) {
    VObject* record = db->GetObject(RecordNumbered(number), 0);
    if (!record) return "<none>";
    std::string text = rdtest::TextOf(static_cast<VRtti*>(record), classId, index);
    db->ReleaseObject(record);
    return text;
}

// The result is -1 when the record cannot be opened, so use this for properties where -1 is not an
// expected value.
double ImportFolder::RealOfRecord(uint32_t number, uint32_t classId, uint16_t index) {
    VObject* record = db->GetObject(RecordNumbered(number), 0);
    if (!record) return -1;
    double value = rdtest::RealOf(static_cast<VRtti*>(record), classId, index);
    db->ReleaseObject(record);
    return value;
}

// The value is preset to 0xFFFFFFFF, which comes back when there is no such record.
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

// Closing and opening is the work of StoreBytes; the bytes it returns are dropped here.
void ImportFolder::Reopen() {
    StoreBytes();
}

// The order matters: both objects are released before the store closes, the file is read while
// nothing holds it open, and only then is the store opened and the objects fetched by their ids.
std::string ImportFolder::StoreBytes() {
    db->ReleaseObject(fieldBook);
    db->ReleaseObject(project);
    fieldBook = nullptr;
    project = nullptr;
    EXPECT_TRUE(db->Close());
    std::string bytes = testkit::ReadFileBytes(storeFolder + "\\tables.sqlite3");
    EXPECT_TRUE(db->Open(storeFolder.c_str()));
    project = static_cast<VProject*>(db->GetContainer(projectId, 0));
    fieldBook = static_cast<VFieldBook*>(db->GetObject(fieldBookId, 0));
    EXPECT_TRUE(project && fieldBook);
    return bytes;
}

// The definitions folder lies inside the test folder, which exists only after the base SetUp.
void TextExportFolder::SetUp() {
    ImportFolder::SetUp();
    definitions = folder.File("defs");
    CreateDirectoryA(definitions.c_str(), nullptr);
}

// Destroying the documents deletes their files, which has to happen while the test folder still
// exists.
void TextExportFolder::TearDown() {
    documents.clear();
    ImportFolder::TearDown();
}

void TextExportFolder::Write(const std::vector<ExportRecord>& records, const std::vector<ExportField>& fields,
                             const char* name, const char* fileType) {
    // The document is kept until TearDown because its destructor deletes the file, which
    // ExportText still has to find after this method returns.
    documents.push_back(std::make_unique<Definition>(definitions + "\\" + name + ".tdf"));
    Definition& d = *documents.back();
    d.Text("TDF Description", "File Type", fileType);
    d.Text("TDF Description", "Name", name);
    d.Text("TDF Description", "Extension", "txt");
    d.Text("Record", "Record ID", "Terminated");
    d.Text("Record", "Terminated By", "<END>");
    d.Text("Terminators::<END>", "Value", "013010");
    d.Flag("Field", "Fields Tagged", 0);
    d.Text("Seperator::Comma", "Value", "044");
    d.Text("Seperator::Semi", "Value", ";");
    d.Text("Seperator::Nothing", "Value", "000");
    d.Text("SepGroups::Sep", "Seperators", "Comma,Semi,");
    for (const ExportRecord& r : records) {
        std::string section = std::string("Record::") + r.name;
        d.Text(section, "Identifier", r.identifier);
        d.Flag(section, "Ignorecase", 0);
        d.Flag(section, "Live", 0);
        d.Flag(section, "Variablefieldorder", 0);
        d.Text(section, "Record Layout", r.layout);
        d.Text(section, "Field Alias Layout", r.layout);
        // The pass, the class description and the record name form the section path: pass 2, class
        // Note and record N give "Export::2::Note::N".
        std::string links = "Export::" + std::to_string(r.pass) + "::" + r.classDescription + "::" + r.name;
        // Created explicitly so that a record without links still gets its export section.
        d.Section(links);
        for (const auto& link : r.links)
            d.Text(links, link.first, link.second);
    }
    for (const ExportField& f : fields) {
        std::string section = std::string("Field::") + f.name;
        d.Text(section, "Tag", "");
        d.Flag(section, "Ignorecase", 0);
        // A fixedLength of 8 writes "Fixed Length" with the length 8 and an empty terminator; 0
        // writes "Terminated by" with the name of the separator.
        d.Text(section, "FieldProp", f.fixedLength ? "Fixed Length" : "Terminated by");
        d.Text(section, "Fixed Length", std::to_string(f.fixedLength));
        d.Text(section, "Terminatedby", f.fixedLength ? "" : f.terminatedBy);
        d.Text(section, "Alignment", f.alignment);
        d.Text(section, "Left", f.left);
        d.Text(section, "Decimals", f.decimals);
        d.Text(section, "IfnullExport", f.ifNull);
        d.Text(section, "ExportValue", f.exportValue);
    }
    d.Close();
}

// Looks the definition up as ImportTextWith does, by the start of its listed description, and then
// exports the list that belongs to the kind: raw data for VExpTDF, the point list otherwise.
uint32_t TextExportFolder::ExportText(uint32_t kind, const std::string& path, VProgress* progress,
                                      const char* name, bool linked) {
    VXchange::Ctor record = {{0}, nullptr, 0};
    SvrFactory factory = kind == ClassId::VExpTDF ? CreateExportTdf : CreateExportRedTdf;
    // The factory calls the code linked into the test directly, while SvrCreateObject goes through
    // the registered servers. The owner frees the object on every return path below.
    rdtest::Owned<VObject> object(linked ? factory(0, &record) : SvrCreateObject(kind, &record));
    auto* exporter = static_cast<VExport*>(static_cast<VXchange*>(object.get()));
    EXPECT_NE(exporter, nullptr);
    if (!exporter) return 0;
    const char* folderPath = definitions.c_str();
    VLinkList* list = exporter->GetFileTypes(&folderPath);
    std::string description;
    for (XebListNode* node = list ? list->GetHead() : nullptr; node; node = node->next) {
        auto* entry = static_cast<const FileTypeEntry*>(XebNodeElement(node));
        EXPECT_EQ(entry->kind, kind);
        if (std::string(entry->description).rfind(std::string(name) + " (*.", 0) == 0)
            description = entry->description;
    }
    EXPECT_FALSE(description.empty()) << name;
    std::string folderText = definitions, pathText = path;
    // A std::string is already zero-terminated, so no terminator is added here, and
    // &description[0] stays valid even when no entry was found and the string is empty.
    FileTypeEntry entry = {&folderText[0], &pathText[0], &description[0], kind};
    bool rawData = kind == ClassId::VExpTDF;
    VObject* data =
        db->GetContainer(rawData ? fieldBook->GetRawDataListId() : fieldBook->GetPointListId(), 0);
    EXPECT_NE(data, nullptr);
    if (!data) return 0;
    VString* profile = rdtest::NewString(profileFile.c_str());
    uint32_t result =
        exporter->Export(&entry, db.get(), static_cast<VDBContainerBase*>(data), project, progress, &profile);
    profile->Release();
    db->ReleaseObject(data);
    return result;
}

} // namespace xctest
