// The file types of the text-format converters over a temporary definitions folder:
// which converter offers which definition, the description, the order, the warning for a
// file that is not a definition, and the current directory left as it was.
#include "filechoice.h"
#include "filetypes.h"
#include "xcsupport.h"

#include "nestcfg/nestcfg.h"
#include "objserver/classids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds copies of an entry's texts, so that they can be checked after the list itself has been
// freed.
struct Offered {
    std::string description;
    uint32_t kind;
    std::string folder;
};

// A definition of that file type, name and extension whose import and export passes hold a
// record when asked to (an empty pass otherwise).
void WriteDefinition(const std::string& path, const char* fileType, const char* name, const char* extension,
                     bool importRecord, bool exportRecord) {
    // The sections and entries are built in the open file and count only once it is closed, so the
    // close is asserted too: the listing reads the definitions from the folder.
    HINIFILE file = ini_OpenOrCreateFile(path.c_str());
    ASSERT_NE(file, nullptr);
    HINISECTION head = ini_CreateSection(file, "TDF Description");
    ini_CreateEntryString(head, "File Type", fileType);
    ini_CreateEntryString(head, "Name", name);
    ini_CreateEntryString(head, "Extension", extension);
    // Whether a pass holds a record shows in the section name alone: "Import::1" is an empty pass,
    // "Import::1::REC::NOTE" one with a record.
    ini_CreateSection(file, importRecord ? "Import::1::REC::NOTE" : "Import::1");
    ini_CreateSection(file, exportRecord ? "Export::1::NOTE::REC" : "Export::1");
    ASSERT_TRUE(ini_Close(file, 1));
}

// Runs the listing for one converter, whose class id is the kind, and copies the result in list
// order. A null list gives an empty vector, and a null folder an empty text.
std::vector<Offered> List(const std::string& folder, uint32_t kind) {
    const char* path = folder.c_str();
    VLinkList* list = xchange::ListDefinitionFiles(&path, kind, nullptr);
    std::vector<Offered> offered;
    for (XebListNode* node = list ? list->GetHead() : nullptr; node; node = node->next) {
        auto* entry = static_cast<const FileTypeEntry*>(XebNodeElement(node));
        offered.push_back({entry->description, entry->kind, entry->folder ? entry->folder : ""});
        // The extension field must stay null; the pattern is found only inside the description, as
        // in "Survey (*.txt) |*.txt|".
        EXPECT_EQ(entry->extension, nullptr);
    }
    // Freed only after the loop, as the nodes and their entries are read until then.
    xchange::FreeFileTypeList(list);
    return offered;
}

std::vector<std::string> Descriptions(const std::vector<Offered>& offered) {
    std::vector<std::string> texts;
    for (const Offered& o : offered)
        texts.push_back(o.description);
    return texts;
}

std::string CurrentDirectory() {
    char path[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof path, path);
    return path;
}

// Each definition tests one rule. "Survey" has records both ways and suits import and raw export.
// "Empty" has no import record, so only the raw export offers it. "Coords" is of type Coordinate
// and goes to the coordinate export alone.
TEST(DefinitionChoice, EachConverterOffersTheDefinitionsThatSuitIt) {
    testkit::TempFolder folder("xctdfs");
    WriteDefinition(folder.File("survey.tdf"), "Raw Data", "Survey", "txt", true, true);
    WriteDefinition(folder.File("coords.tdf"), "Coordinate", "Coords", "csv", false, true);
    WriteDefinition(folder.File("empty.tdf"), "Raw Data", "Empty", "dat", false, true);
    ASSERT_TRUE(testkit::WriteFileBytes(folder.File("notes.tdf"), "not a definition\r\n"));
    std::string before = CurrentDirectory();
    std::vector<std::string> boxes;
    std::vector<Offered> imports, exports, coordinates;
    {
        // One watcher covers all three listings, so its texts are those of the three in turn.
        rdtest::BoxWatcher watcher;
        imports = List(folder.Path(), ClassId::VImpTDF);
        exports = List(folder.Path(), ClassId::VExpTDF);
        coordinates = List(folder.Path(), ClassId::VExpRedTDF);
        boxes = watcher.Texts();
    }
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_EQ(Descriptions(imports), std::vector<std::string>{"Survey (*.txt) |*.txt|"});
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(imports[0].kind, ClassId::VImpTDF);
    EXPECT_EQ(imports[0].folder, folder.Path());
    std::vector<std::string> raw = Descriptions(exports);
    // Sorted because the order of the entries follows the folder search, which is the subject of
    // the next test.
    std::sort(raw.begin(), raw.end());
    EXPECT_EQ(raw, (std::vector<std::string>{"Empty (*.dat) |*.dat|", "Survey (*.txt) |*.txt|"}));
    EXPECT_EQ(Descriptions(coordinates), std::vector<std::string>{"Coords (*.csv) |*.csv|"});
    // The file that is not a definition is reported by each listing, twice: it cannot be read
    // as one, and it has no description.
    const std::vector<std::string> warnings = {"Unable to locate tdf file",
                                               "notes.tdf \n is not a valid tdf file"};
    // Three listings with two warnings each make six boxes. They alternate, so an even index must
    // hold the first warning and an odd one the second.
    ASSERT_EQ(boxes.size(), 6u);
    for (size_t k = 0; k < boxes.size(); ++k)
        EXPECT_EQ(boxes[k], warnings[k % 2]);
}

// The expected order comes from the same kind of Windows search and is not assumed to be
// alphabetical. If the search finds a.tdf and then b.tdf, the listing must give "Second" before
// "First".
TEST(DefinitionChoice, EntriesRunInTheReverseOrderOfTheSearch) {
    testkit::TempFolder folder("xctdfo");
    WriteDefinition(folder.File("a.tdf"), "Raw Data", "First", "a", true, false);
    WriteDefinition(folder.File("b.tdf"), "Raw Data", "Second", "b", true, false);
    std::vector<std::string> searched;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder.File("*.tdf").c_str(), &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
        searched.push_back(found.cFileName);
    FindClose(search);
    // Both files must have been found, or the comparison below would pass or fail for the wrong
    // reason.
    ASSERT_EQ(searched.size(), 2u);
    std::vector<std::string> expected;
    for (auto name = searched.rbegin(); name != searched.rend(); ++name)
        expected.push_back(*name == "a.tdf" ? "First (*.a) |*.a|" : "Second (*.b) |*.b|");
    EXPECT_EQ(Descriptions(List(folder.Path(), ClassId::VImpTDF)), expected);
}

} // namespace
