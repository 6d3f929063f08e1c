// The plug-in as a class server: its classes, the main program's walk over the importers and
// the file-type entry it finds, creation with and without a creation record, and Copy.
#include "xcsupport.h"

#include "objserver/classids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// One expected row of a class's registration. The name is compared with the server's answer and
// also labels the failing row.
struct ClassCase {
    uint32_t id;
    uint32_t base;
    const char* name;
    const char* description;
    bool isAbstract;
};

// Descriptions are compared character for character, so several classes sharing "VQX Import" is
// part of what is checked. Changing a registered description means changing its row here.
const ClassCase kClasses[] = {
    {ClassId::VXchange, ClassId::VObject, "VXchange", "Import Export", true},
    {ClassId::VImport, ClassId::VXchange, "VImport", "Import", true},
    {ClassId::VExport, ClassId::VXchange, "VExport", "Export", true},
    {ClassId::VImpVQX, ClassId::VImport, "VImpVQX", "VQX Import", false},
    {ClassId::VImpTDF, ClassId::VImport, "VImpTDF", "VQX Import", false},
    {ClassId::VExpVQX, ClassId::VExport, "VExpVQX", "VQX Export", false},
    {ClassId::VExpVQX57, ClassId::VExport, "VExpVQX57", "VQX Export", false},
    {ClassId::VExpRED41, ClassId::VExport, "VExpRED41", "Reduced Coord Export", false},
    {ClassId::VExpRED57, ClassId::VExport, "VExpRED57", "Reduced Coord Export", false},
    {ClassId::VExpTDF, ClassId::VExport, "VExpTDF", "VQX Import", false},
    {ClassId::VExpRedTDF, ClassId::VExport, "VExpRedTDF", "VQX Import", false},
    {ClassId::VImpZKC, ClassId::VImport, "VImpZKC", "", false},
};

TEST(XchangeServer, RegistersItsClasses) {
    for (const ClassCase& c : kClasses) {
        VMetaClass* meta = SvrGetMetaClass(c.id);
        // ASSERT ends the test at the first class that isn't registered, since the checks below
        // dereference the pointer.
        ASSERT_NE(meta, nullptr) << c.name;
        EXPECT_STREQ(meta->GetName(), c.name);
        EXPECT_STREQ(meta->GetDescription(), c.description) << c.name;
        ASSERT_NE(meta->GetBase(), nullptr);
        EXPECT_EQ(meta->GetBase()->GetId(), c.base) << c.name;
        EXPECT_EQ(meta->IsAbstract(), c.isAbstract) << c.name;
        EXPECT_EQ(meta->GetPropCount(), 0) << c.name;
    }
}

TEST(XchangeServer, TheProgramsListNamesIt) {
    std::string list = testkit::ReadFileBytes(std::string(TESSARUN_BIN_DIR) + "\\Tesrun32.osc");
    // The line end belongs to the search text, so the name must close its line: "xchange.dll.bak"
    // would not match.
    EXPECT_NE(std::string::npos, list.find("xchange.dll\r\n")) << list;
}

// A copy of one file type entry that outlives its converter. Only the presence of folder and
// extension is kept, because their pointers may not be used once the object is deleted.
struct Listed {
    std::string description;
    uint32_t kind;
    bool hasFolder, hasExtension;
};

// The main program's listing of converters: every concrete kind of 0x4501 (or 0x4502) made
// with the creation record, asked for its file types and deleted.
std::vector<Listed> ListConverters(uint32_t kind, const char* folder = "C:\\Tessarun\\Tdf") {
    // With the default folder the two walk tests expect no entry from the text-format converters,
    // so their results depend on that folder offering no definitions.
    std::vector<Listed> entries;
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (!meta->IsKindOf(kind) || meta->GetId() == kind) continue;
        // A fresh record for each class keeps anything a constructor writes into it from reaching
        // the next one.
        VXchange::Ctor record = {{0}, nullptr, 0};
        VObject* object = meta->CreateObject(&record);
        // Abstract classes below the requested kind answer null here and are passed over.
        if (!object) continue;
        VLinkList* list = static_cast<VXchange*>(object)->GetFileTypes(&folder);
        for (XebListNode* node = list ? list->GetHead() : nullptr; node; node = node->next) {
            const auto* entry = static_cast<const FileTypeEntry*>(XebNodeElement(node));
            entries.push_back({entry->description ? entry->description : "<none>", entry->kind,
                               entry->folder != nullptr, entry->extension != nullptr});
        }
        // Deleted only after the loop has copied what it needs from the list.
        SvrDeleteObject(object);
    }
    return entries;
}

TEST(XchangeServer, TheImporterWalkFindsTheDataCollectorEntry) {
    std::vector<Listed> entries = ListConverters(ClassId::VImport);
    // Sorting by class id makes the result independent of the order in which the classes are
    // registered.
    std::sort(entries.begin(), entries.end(),
              [](const Listed& a, const Listed& b) { return a.kind < b.kind; });
    // Must stop the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, "VQX Files (*.VQX)|*.VQX|");
    EXPECT_EQ(entries[0].kind, ClassId::VImpVQX);
    EXPECT_FALSE(entries[0].hasFolder);
    EXPECT_FALSE(entries[0].hasExtension);
    EXPECT_EQ(entries[1].description, "ZKC Files (*.ZKC)|*.ZKC|");
    EXPECT_EQ(entries[1].kind, ClassId::VImpZKC);
}

TEST(XchangeServer, TheExporterWalkFindsTheDataCollectorEntries) {
    std::vector<Listed> entries = ListConverters(ClassId::VExport);
    std::vector<std::pair<uint32_t, std::string>> found;
    for (const Listed& entry : entries)
        found.push_back({entry.kind, entry.description});
    // Pairs sort by id first, so the expected rows must stand in ascending id order. Comparing
    // whole vectors also catches an extra or repeated entry.
    std::sort(found.begin(), found.end());
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {ClassId::VExpVQX, "VQX 41 Files (*.VQX)|*.VQX|"},
        {ClassId::VExpRED41, "VQX-41 Reduced Coordinate Files (*.VQX)|*.VQX|"},
        {ClassId::VExpRED57, "VQX-57 Reduced Coordinate Files (*.VQX)|*.VQX|"},
        {ClassId::VExpVQX57, "VQX 57 Files (*.VQX)|*.VQX|"},
    };
    EXPECT_EQ(found, expected);
}

// With a raw-data and a coordinate definition in the folder, every converter offers its
// entries: three importers and six exporters.
TEST(XchangeServer, EveryConverterIsListed) {
    testkit::TempFolder folder("xcdefs");
    // One string serves as file name, file type and name, giving "Raw Data.tdf" and
    // "Coordinate.tdf".
    for (const char* fileType : {"Raw Data", "Coordinate"}) {
        HINIFILE file = ini_OpenOrCreateFile(folder.File(std::string(fileType) + ".tdf").c_str());
        ASSERT_NE(file, nullptr);
        HINISECTION head = ini_CreateSection(file, "TDF Description");
        ini_CreateEntryString(head, "File Type", fileType);
        ini_CreateEntryString(head, "Name", fileType);
        ini_CreateEntryString(head, "Extension", "txt");
        // Each definition gets an import and an export section, so it can count for both
        // directions.
        ini_CreateSection(file, "Import::1::REC::NOTE");
        ini_CreateSection(file, "Export::1::NOTE::REC");
        // Both files must be closed before the walks below read the folder.
        ASSERT_TRUE(ini_Close(file, 1));
    }
    // Repeated ids are not removed, so the comparisons also prove one entry per converter: the two
    // definitions together add a single VImpTDF entry.
    auto kinds = [&](uint32_t kind) {
        std::vector<uint32_t> found;
        for (const Listed& entry : ListConverters(kind, folder.Path().c_str()))
            found.push_back(entry.kind);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(kinds(ClassId::VImport),
              (std::vector<uint32_t>{ClassId::VImpVQX, ClassId::VImpTDF, ClassId::VImpZKC}));
    EXPECT_EQ(kinds(ClassId::VExport),
              (std::vector<uint32_t>{ClassId::VExpVQX, ClassId::VExpTDF, ClassId::VExpRedTDF,
                                     ClassId::VExpRED41, ClassId::VExpRED57, ClassId::VExpVQX57}));
}

TEST(XchangeServer, AbstractInterfacesMakeNoObject) {
    for (uint32_t id : {ClassId::VXchange, ClassId::VImport, ClassId::VExport}) {
        VXchange::Ctor record = {{0}, nullptr, 0};
        // A valid record is passed, so the null answer comes from the class being abstract and not
        // from a missing argument.
        EXPECT_EQ(SvrCreateObject(id, &record), nullptr) << id;
    }
}

TEST(XchangeServer, WithoutACreationRecordTheListIsBuiltToo) {
    auto* importer = static_cast<VImpVQX*>(SvrCreateObject(ClassId::VImpVQX, nullptr));
    ASSERT_NE(importer, nullptr);
    // Neither a creation record nor a folder is given, and the importer must still offer its one
    // entry.
    VLinkList* list = importer->GetFileTypes(nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 1u);
    SvrDeleteObject(importer);
}

TEST(XchangeServer, CopyTakesOverAnImporterOnly) {
    VXchange::Ctor record = {{0}, nullptr, 0};
    auto* first = static_cast<VImpVQX*>(SvrCreateObject(ClassId::VImpVQX, &record));
    auto* second = static_cast<VImpVQX*>(SvrCreateObject(ClassId::VImpVQX, &record));
    auto* foreign = SvrCreateObject(ClassId::VVQXInfo, nullptr);
    ASSERT_TRUE(first && second && foreign);
    // Fetched before the copy, so that the check after it can recognise the very same list by its
    // pointer, not merely one with equal content.
    VLinkList* list = second->GetFileTypes(nullptr);
    EXPECT_TRUE(first->Copy(second));
    EXPECT_EQ(first->GetFileTypes(nullptr), list);
    // An object of another class and a null source are both refused with false.
    EXPECT_FALSE(first->Copy(foreign));
    EXPECT_FALSE(first->Copy(nullptr));
    SvrDeleteObject(foreign);
    // Both importers are deleted after the copy, so the list they have both answered with must not
    // be freed twice.
    SvrDeleteObject(second);
    SvrDeleteObject(first);
}

} // namespace
